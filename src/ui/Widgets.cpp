#include "Widgets.h"

#include <QFocusEvent>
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

} // namespace bkd::ui
