/*
 * Shows a modal window without title-bar buttons, holding a caption and a bar, while work runs on
 * a thread of its own. run resets the bar, places the window, starts the worker and spins a local
 * event loop, so the program keeps painting until the worker ends. The worker's positions are
 * mapped onto 20..100 and posted back to this thread, where setValue records each change in the
 * trail.
 */
#include "ProgressWindow.h"

#include "Widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>

namespace bkd::ui {

ProgressWindow::ProgressWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("progressWindow"));
    setWindowTitle(QStringLiteral("BKD"));
    removeTitleBarButtons(this);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    m_text = new QLabel(QStringLiteral("PROSES MENYIMPAN DATABASE"), this);
    m_text->setObjectName(QStringLiteral("progressText"));
    m_text->setAlignment(Qt::AlignCenter);
    QFont bold = m_text->font();
    bold.setBold(true);
    m_text->setFont(bold);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("progressBar"));
    m_bar->setRange(0, 100);
    layout->addWidget(m_text);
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
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
    // Half-way there is no way back: the window goes when the work is done.
    if (m_running)
        event->ignore();
    else
        event->accept();
}

Result ProgressWindow::run(const QString& text,
                           const std::function<Result(const dossier::Progress&)>& work) {
    m_text->setText(text);
    m_trail.clear();
    m_bar->setValue(0);
    m_running = true;
    // Centred on the window the work came from (or the first one shown), before it shows.
    const QWidget* over = QApplication::activeWindow();
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (!over && w != this && w->isVisible())
            over = w;
    fitAndCentre(this, over);
    show();
    raise();
    // The first two positions show that the work has begun before it reports anything; both land
    // in the trail.
    setValue(10);
    setValue(20);
    Result result;
    QEventLoop loop;
    // Each new position is handed to this thread in order; the end of the work comes after them.
    QThread* worker = QThread::create([&] {
        int last = -1;
        result = work([&](int p) {
            // Integer mapping of 0..100 onto 20..100: 50 gives 60 and 100 gives 100, while 1 gives
            // 20, which setValue drops because the bar already shows it.
            const int value = 20 + std::clamp(p, 0, 100) * 80 / 100;
            if (value == last)
                return;
            last = value;
            QMetaObject::invokeMethod(this, [this, value] { setValue(value); },
                                      Qt::QueuedConnection);
        });
    });
    // Queued, so the quit is posted after every setValue that the worker posted before it
    // finished, and the loop handles them first.
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    worker->start();
    loop.exec();
    // The loop has ended on the thread's finished signal; waiting ensures that the thread is done
    // before it is deleted.
    worker->wait();
    delete worker;
    m_running = false;
    hide();
    return result;
}

} // namespace bkd::ui
