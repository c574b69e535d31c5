#include "ProgressWindow.h"

#include "Widgets.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace bkd::ui {

ProgressWindow::ProgressWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("progressWindow"));
    removeTitleBarButtons(this);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("PROSES MENYIMPAN DATABASE"), this);
    text->setAlignment(Qt::AlignCenter);
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("progressBar"));
    m_bar->setRange(0, 100);
    layout->addWidget(text);
    layout->addWidget(m_bar);
    setFixedSize(360, 90);
}

int ProgressWindow::value() const {
    return m_bar->value();
}

void ProgressWindow::setValue(int percent) {
    if (percent == m_bar->value())
        return;
    m_bar->setValue(percent);
    m_trail.append(percent);
    // The work runs on this thread: paint now rather than waiting for the event loop.
    if (isVisible())
        repaint();
}

Result ProgressWindow::run(const std::function<Result(const dossier::Progress&)>& work) {
    m_trail.clear();
    m_bar->setValue(0);
    show();
    setValue(10);
    setValue(20);
    Result result = work([this](int p) { setValue(20 + p * 80 / 100); });
    hide();
    return result;
}

} // namespace bkd::ui
