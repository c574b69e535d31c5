/*
 * Gathers helpers that the program's windows share: text-field behaviour, pictures, the busy
 * cursor, window placement and keys. For placement, fitAndCentre picks the screen room, the frame
 * margins and a centre, and placeWindow fits and clamps the window to them; WindowPlacer applies
 * this to each window the program shows, and again once the window manager has added the frame.
 * The keys rest on window shortcuts for Return, Enter and Escape, with application-wide filters
 * that let an open list or a focused button take those keys first.
 */
#include "Widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QWindow>
#include <QScreen>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QTimer>

#include <QFocusEvent>
#include <QGridLayout>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

namespace bkd::ui {

void forceCapitals(QLineEdit* edit) {
    // Runs on the user's edits only, so the setText below does not trigger it again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText moves the cursor to the end; the old position is put back so that typing in
            // the middle stays in place.
            int cursor = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(cursor);
        }
    });
}

void makePasswordField(QLineEdit* edit) {
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    edit->setMaxLength(50);
    forceCapitals(edit);
}

bool showPicture(QLabel* label, const QByteArray& bytes) {
    QPixmap picture;
    // An empty array or bytes that Qt cannot decode clear the label, so an earlier picture never
    // stays behind.
    if (bytes.isEmpty() || !picture.loadFromData(bytes)) {
        label->clear();
        return false;
    }
    // Scaled once to the label's current size, keeping the aspect ratio; a later resize of the
    // label does not rescale it.
    label->setPixmap(picture.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}

void removeTitleBarButtons(QWidget* window) {
    // CustomizeWindowHint with only the title hint asks for a title bar without minimise, maximise
    // and close buttons.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

bool isFocusLeaving(const QObject* watched, const QWidget* box, const QEvent* event) {
    // Focus moving into a popup, such as the box's own drop-down list, does not count as leaving.
    return watched == box && event->type() == QEvent::FocusOut &&
           static_cast<const QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
}

void busyUntilIdle() {
    // Prevents a second override before the restore: override cursors stack, and exactly one
    // restore per set keeps them balanced.
    static bool pending = false;
    if (pending)
        return;
    pending = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restored as soon as the event loop runs again, that is when the work is done.
    QTimer::singleShot(0, qApp, [] {
        QApplication::restoreOverrideCursor();
        pending = false;
    });
}

// With frame 8,32,8,8 and room 1024x768 at 0,0, a 1200x900 client is cut to 1008x728 and its
// 1024x768 frame is placed at 0,0. A least width of 1100 makes the frame 1116 wide, wider than the
// room, and its left edge is held at 0.
Placement placeWindow(const QSize& client, const QSize& least, const QMargins& frame,
                      const QRect& room, const QPoint& centre) {
    const QSize inner(room.width() - frame.left() - frame.right(),
                      room.height() - frame.top() - frame.bottom());
    Placement placed;
    // The minimum wins over the room: a window is never made smaller than least, even when it then
    // overflows.
    placed.client = client.boundedTo(inner).expandedTo(least);
    const QSize outer(placed.client.width() + frame.left() + frame.right(),
                      placed.client.height() + frame.top() + frame.bottom());
    QRect box(QPoint(0, 0), outer);
    box.moveCenter(centre);
    // Inside the room; where the window is larger than the room, its left edge and title bar.
    box.moveLeft(qMax(room.left(), qMin(box.left(), room.left() + room.width() - outer.width())));
    box.moveTop(qMax(room.top(), qMin(box.top(), room.top() + room.height() - outer.height())));
    placed.frameTopLeft = box.topLeft();
    return placed;
}

namespace {
QMargins knownFrame(const QWidget* window) {
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    // A window that is hidden or has no native handle reports no frame, so null margins come back.
    if (!handle || !window->isVisible())
        return {};
    return handle->frameMargins();
}
} // namespace

QMargins frameOf(const QWidget* window, const QWidget* like) {
    if (const QMargins own = knownFrame(window); !own.isNull())
        return own;
    if (const QMargins shared = knownFrame(like); !shared.isNull())
        return shared;
    // No frame is known before the first window shows: a usual title bar and border (a platform
    // without frames, as the offscreen one, has none).
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return {};
    return QMargins(8, 32, 8, 8);
}

void fitAndCentre(QWidget* window, const QWidget* from) {
    // Uses the screen of the window the new one comes from, otherwise its own; without a screen
    // nothing moves.
    const QScreen* screen = from ? from->screen() : window->screen();
    if (screen)
        fitAndCentre(window, from, screen->availableGeometry());
}

void fitAndCentre(QWidget* window, const QWidget* from, const QRect& screenRoom) {
    // from counts only while it is shown and is not the window itself; otherwise the window
    // centres on the screen room.
    const bool fromShown = from && from->isVisible() && from != window;
    const QMargins frame = frameOf(window, fromShown ? from : nullptr);
    const QPoint centre = fromShown ? from->frameGeometry().center() : screenRoom.center();
    const Placement placed = placeWindow(window->size(), window->minimumSize(), frame,
                                         screenRoom, centre);
    if (placed.client != window->size())
        window->resize(placed.client);
    window->move(placed.frameTopLeft); // a window's position is that of its frame
}

bool WindowPlacer::eventFilter(QObject* watched, QEvent* event) {
    auto* window = qobject_cast<QWidget*>(watched);
    // Only shows made by the program: a spontaneous Show comes from the window system and leaves
    // the window where it is.
    if (window && window->isWindow() && event->type() == QEvent::Show && !event->spontaneous()) {
        const QWidget* active = QApplication::activeWindow();
        // Centred on the active window, or on m_home when none is active or the shown window is
        // itself the active one.
        const QWidget* from = active && active != window ? active : m_home;
        fitAndCentre(window, from);
        if (knownFrame(window).isNull() &&
            QGuiApplication::platformName() != QLatin1String("offscreen")) {
            // The frame comes with the window manager's decoration, a moment after showing.
            const QPointer<QWidget> shown(window);
            const QPointer<const QWidget> origin(from);
            // The 50 ms retry refits in any case; those at 200 and 600 ms refit only if the frame
            // sticks out of the screen's room. The guarded pointers skip windows and origins
            // deleted in the meantime.
            for (int ms : {50, 200, 600})
                QTimer::singleShot(ms, this, [shown, origin, ms] {
                    if (!shown || !shown->isVisible())
                        return;
                    const QRect room = shown->screen()->availableGeometry();
                    if (!room.contains(shown->frameGeometry()) || ms == 50)
                        fitAndCentre(shown, origin && origin->isVisible() ? origin.data() : nullptr,
                                     room);
                });
        }
    }
    return QObject::eventFilter(watched, event);
}

namespace {
// Escape pressed while a list is dropped down (a box's, a completer's) closes the list and is
// not the window's. A drop-down closes its list on the key's shortcut check without claiming the
// key, and the window's Escape, its "Kembali", would then run as well and drop what was typed.
class EscapeClosesOpenListOnly : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Only while a popup is open: accepting the override makes the key reach the popup as a
        // key press instead of firing the window's Escape shortcut.
        if (event->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget() &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            event->accept(); // the list still sees the key and closes
        return false;
    }
};

void keepEscapeForOpenLists() {
    // One filter per application; the guarded pointer lets a new one be made once the old one has
    // gone with its application object.
    static QPointer<EscapeClosesOpenListOnly> filter;
    if (!filter) {
        filter = new EscapeClosesOpenListOnly(qApp);
        qApp->installEventFilter(filter);
    }
}

// Escape anywhere in `window` runs `act` (while `owner` lives), an open list's Escape excepted.
void onEscape(QWidget* window, QObject* owner, std::function<void()> act) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    shortcut->setContext(Qt::WindowShortcut);
    // owner is the connection's context, so Escape does nothing once owner is destroyed.
    QObject::connect(shortcut, &QShortcut::activated, owner, std::move(act));
    keepEscapeForOpenLists();
}
} // namespace

void bindWindowKeys(QWidget* window, const QList<QAbstractButton*>& main, QAbstractButton* back,
                    std::function<bool()> mayGoBack) {
    auto press = [](QAbstractButton* button) {
        if (button && button->isVisible() && button->isEnabled()) {
            button->click();
            return true;
        }
        return false;
    };
    if (!main.isEmpty())
        for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
            auto* shortcut = new QShortcut(key, window);
            shortcut->setContext(Qt::WindowShortcut);
            QObject::connect(shortcut, &QShortcut::activated, window, [main, press] {
                for (QAbstractButton* button : main)
                    if (press(button))
                        return;
            });
        }
    if (back)
        onEscape(window, back, [back, press, mayGoBack = std::move(mayGoBack)] {
            // An empty mayGoBack always lets Escape go back; one that returns false, as
            // leaveUnsaved does when declined, keeps the window open.
            if (!mayGoBack || mayGoBack())
                press(back);
        });
}

void closeOnEscape(QWidget* window) {
    // close() goes through the window's closeEvent, just as a close from the title bar does.
    onEscape(window, window, [window] { window->close(); });
}

namespace {
class EnterOnButtons : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Apart from the keypad modifier, any held modifier leaves the key to others.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        // Only a focused, visible, enabled push or tool button takes the key; other buttons keep
        // their own handling.
        if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)) ||
            !button->hasFocus() || !button->isVisible() || !button->isEnabled())
            return false;
        // Because the override is accepted, the window's Return shortcut does not fire, and the
        // KeyPress that follows arrives here and clicks the button.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept(); // the button takes the key, not the window's shortcut
            return true;
        }
        button->click();
        return true;
    }
};
} // namespace

void pressFocusedButtonsOnEnter(QObject* owner) {
    // The filter is a child of owner and goes with it.
    qApp->installEventFilter(new EnterOnButtons(owner));
}

QIcon standardIcon(QStyle::StandardPixmap which) {
    // Held by an object of the application, so that the pictures go while it is still there.
    struct Made : QObject {
        QHash<int, QIcon> icons;
    };
    static QPointer<Made> made;
    if (!made) {
        made = new Made;
        made->setParent(qApp);
    }
    // Each standard pixmap is asked of the style once; later calls return the cached icon.
    auto found = made->icons.constFind(int(which));
    if (found == made->icons.constEnd())
        found = made->icons.insert(int(which), QApplication::style()->standardIcon(which));
    return *found;
}

QLabel* makeTitle(const QString& text, QWidget* parent) {
    auto* title = new QLabel(text, parent);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    title->setFont(big);
    return title;
}

QGridLayout* captionedLines(const QList<QPair<QString, QLabel*>>& lines, QWidget* parent) {
    // The grid is returned without a widget; the caller sets it on one or nests it.
    auto* grid = new QGridLayout;
    for (int r = 0; r < lines.size(); ++r) {
        grid->addWidget(new QLabel(lines[r].first, parent), r, 0);
        grid->addWidget(new QLabel(QStringLiteral(":"), parent), r, 1);
        grid->addWidget(lines[r].second, r, 2);
    }
    // Only the value column stretches, so the captions and colons keep their width and the values
    // line up after them.
    grid->setColumnStretch(2, 1);
    return grid;
}

} // namespace bkd::ui
