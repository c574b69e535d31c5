#pragma once

#include <QWidget>

namespace bkd::ui {

// A window that the main menu opens in its place. It is finished when it is left with its
// "Kembali" or closed from the title bar; the menu comes back then, and what the window made for
// itself while it was open (pictures written for the sheets, a preview) goes with it.
class MenuWindow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    void finished();

protected:
    enum class Ending { Back, Closed };
    // Hides the window and goes back to the menu.
    void leave();
    // Hides the window without finishing it: another window takes its place.
    void handOver() { hide(); }
    // What goes with the window; nothing by default.
    virtual void cleanUp(Ending ending);
    // Whether a close from the title bar may go on; true by default.
    virtual bool mayClose();

    void closeEvent(QCloseEvent* event) override;
};

} // namespace bkd::ui
