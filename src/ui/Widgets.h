#pragma once

#include <QList>
#include <QObject>
#include <QWidget>
#include <QPair>
#include <QString>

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

// Shows the busy cursor from now until the program waits for the user again: for work that runs
// right after a click or a dialog (an upload, a download, hashing a password, reading a sheet).
void busyUntilIdle();

// Makes a window fit the screen's free room (a smaller size where it is larger: its content
// scrolls) and centres it on the window it came from, inside the screen.
void fitAndCentre(QWidget* window, const QWidget* from);
// The same within a given free room of a screen (logical pixels).
void fitAndCentre(QWidget* window, const QWidget* from, const QRect& screenRoom);

// Places every window it watches when it shows: fitted to the screen and centred on the window
// that was active (the one it came from), else on `home`.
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
// `back` (the window's "Kembali" or "Tutup").
void bindWindowKeys(QWidget* window, const QList<QAbstractButton*>& main, QAbstractButton* back);
// "caption : value" lines one under the other, the values in the labels given.
QGridLayout* captionedLines(const QList<QPair<QString, QLabel*>>& lines, QWidget* parent);
// A window that has no title-bar buttons.
void removeTitleBarButtons(QWidget* window);

} // namespace bkd::ui
