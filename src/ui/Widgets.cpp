#include "Widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

namespace bkd::ui {

void forceCapitals(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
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
    if (bytes.isEmpty() || !picture.loadFromData(bytes)) {
        label->clear();
        return false;
    }
    label->setPixmap(picture.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}

void removeTitleBarButtons(QWidget* window) {
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

bool isFocusLeaving(const QObject* watched, const QWidget* box, const QEvent* event) {
    return watched == box && event->type() == QEvent::FocusOut &&
           static_cast<const QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
}

void busyUntilIdle() {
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

void fitAndCentre(QWidget* window, const QWidget* from) {
    const QScreen* screen = from ? from->screen() : window->screen();
    if (screen)
        fitAndCentre(window, from, screen->availableGeometry());
}

void fitAndCentre(QWidget* window, const QWidget* from, const QRect& screenRoom) {
    // Room for the title bar and the frame, which the window's own size does not count.
    const QRect room = screenRoom.adjusted(8, 32, -8, -8);
    const QSize size = window->size().boundedTo(room.size()).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(from && from->isVisible() && from != window ? from->geometry().center()
                                                                   : room.center());
    placed.moveLeft(qBound(room.left(), placed.left(), qMax(room.left(), room.right() - size.width())));
    placed.moveTop(qBound(room.top(), placed.top(), qMax(room.top(), room.bottom() - size.height())));
    window->move(placed.topLeft());
}

bool WindowPlacer::eventFilter(QObject* watched, QEvent* event) {
    auto* window = qobject_cast<QWidget*>(watched);
    if (window && window->isWindow() && event->type() == QEvent::Show && !event->spontaneous()) {
        const QWidget* active = QApplication::activeWindow();
        fitAndCentre(window, active && active != window ? active : m_home);
    }
    return QObject::eventFilter(watched, event);
}

void bindWindowKeys(QWidget* window, const QList<QAbstractButton*>& main, QAbstractButton* back) {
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
    if (back) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, back, [back, press] { press(back); });
    }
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
    auto* grid = new QGridLayout;
    for (int r = 0; r < lines.size(); ++r) {
        grid->addWidget(new QLabel(lines[r].first, parent), r, 0);
        grid->addWidget(new QLabel(QStringLiteral(":"), parent), r, 1);
        grid->addWidget(lines[r].second, r, 2);
    }
    grid->setColumnStretch(2, 1);
    return grid;
}

} // namespace bkd::ui
