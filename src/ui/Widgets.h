#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QObject>
#include <QWidget>
#include <QPair>
#include <QString>
#include <QStyle>
#include <functional>

class QLineEdit;
class QAbstractButton;
class QLabel;
class QRect;
class QEvent;
class QGridLayout;
class QObject;
class QWidget;

namespace bkd::ui {

// Typed letters turn into capitals, as on every name and password field of the program.
void forceCapitals(QLineEdit* edit);
// A password field: masked with "*", capitals only, at most 50 characters.
void makePasswordField(QLineEdit* edit);
// Shows JPEG (or other picture) bytes scaled into the label, keeping the aspect ratio.
bool showPicture(QLabel* label, const QByteArray& bytes);
// True when the event is the focus leaving `box` for another control (not for the box's own
// drop-down list).
bool isFocusLeaving(const QObject* watched, const QWidget* box, const QEvent* event);
// A bold title, a few points larger than the window's text.
QLabel* makeTitle(const QString& text, QWidget* parent);
// The application style's icon, made once for the whole run: the style reads and decodes its
// pictures anew for every icon it makes, and the workload editor alone shows 150 of them.
QIcon standardIcon(QStyle::StandardPixmap which);

// Shows the busy cursor from now until the program waits for the user again: for work that runs
// right after a click or a dialog (an upload, a download, hashing a password, reading a sheet).
void busyUntilIdle();

// Where a window goes on a screen: its client size, made smaller where the window and the frame
// the system adds (title bar, borders) would not fit the room, but never below `least`; the
// frame centred on `centre` and kept inside the room, its title bar first where it cannot fit.
struct Placement {
    QSize client;
    QPoint frameTopLeft;
};
Placement placeWindow(const QSize& client, const QSize& least, const QMargins& frame,
                      const QRect& room, const QPoint& centre);

// The frame the system adds to a window: its own once it has one, else that of `like` (the
// program's windows share their decoration), else a usual title bar and border.
QMargins frameOf(const QWidget* window, const QWidget* like = nullptr);

// Makes a window fit the screen's free room (the taskbar left out; a smaller size where it is
// larger: its content scrolls) with its frame, and centres it on the window it came from, inside
// the screen.
void fitAndCentre(QWidget* window, const QWidget* from);
// The same within a given free room of a screen (logical pixels).
void fitAndCentre(QWidget* window, const QWidget* from, const QRect& screenRoom);

// Places every window it watches when it shows: fitted to the screen and centred on the window
// that was active (the one it came from), else on `home`. Where the system tells the frame only
// once the window shows (X11 window managers), the window is placed again when it is known.
class WindowPlacer : public QObject {
public:
    explicit WindowPlacer(QWidget* home) : QObject(home), m_home(home) {}
    void watch(QWidget* window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_home;
};

// The keys of a window, wherever its focus is: Enter presses the first of `main` that shows and
// is enabled (give none where Enter belongs to the fields, as in multi-line text), Escape presses
// `back` (the window's "Kembali" or "Tutup") when `mayGoBack`, if given, agrees.
void bindWindowKeys(QWidget* window, const QList<QAbstractButton*>& main, QAbstractButton* back,
                    std::function<bool()> mayGoBack = {});
// Escape closes a window that has no button to leave it by, as its title bar's close does.
void closeOnEscape(QWidget* window);
// Enter (and the keypad's Enter) presses the focused push or tool button in every window, as
// Windows does and as Qt does only in dialogs; it takes precedence over a window's own Enter key.
// Text fields keep Enter as they have it. Lives as long as `owner`.
void pressFocusedButtonsOnEnter(QObject* owner);
// "caption : value" lines one under the other, the values in the labels given.
QGridLayout* captionedLines(const QList<QPair<QString, QLabel*>>& lines, QWidget* parent);
// A window that has no title-bar buttons.
void removeTitleBarButtons(QWidget* window);

} // namespace bkd::ui
