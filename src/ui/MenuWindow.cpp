#include "MenuWindow.h"

#include <QCloseEvent>

namespace bkd::ui {

void MenuWindow::leave() {
    cleanUp(Ending::Back);
    hide();
    emit finished();
}

void MenuWindow::cleanUp(Ending) {}

bool MenuWindow::mayClose() {
    return true;
}

void MenuWindow::closeEvent(QCloseEvent* event) {
    // A hidden window was left already (or handed over): closing it finishes nothing.
    if (!isVisible()) {
        event->accept();
        return;
    }
    if (!mayClose()) {
        event->ignore();
        return;
    }
    event->accept();
    cleanUp(Ending::Closed);
    emit finished();
}

} // namespace bkd::ui
