#include "ui/ProgressWindow.h"

#include <QApplication>
#include <QLabel>
#include <QThread>
#include <QWidget>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace bkd;

namespace {

// The work runs beside the window's thread, which keeps handling its events (drawing, timers)
// until the work is done; the window cannot be closed half-way.
TEST(ProgressWindowTest, WorkRunsOffTheWindowThreadWhichKeepsGoing) {
    ui::ProgressWindow window;
    std::atomic<bool> windowThreadRan{false};
    bool visibleMeanwhile = false;
    bool closedMeanwhile = true;
    QTimer::singleShot(0, &window, [&] {
        visibleMeanwhile = window.isVisible() && window.isRunning();
        window.close();
        closedMeanwhile = !window.isVisible();
        windowThreadRan = true;
    });
    bool offThread = false;
    const Result result =
        window.run(QStringLiteral("PROSES MEMBUKA DATABASE"), [&](const dossier::Progress& p) {
            offThread = QThread::currentThread() != qApp->thread();
            // Waits for the window's thread, which could not run if the work blocked it.
            for (int i = 0; i < 500 && !windowThreadRan; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            for (int percent = 0; percent <= 100; percent += 25)
                p(percent);
            return windowThreadRan ? Result::with(Result::Status::NoSpace, "penuh")
                                   : Result::failure("the window's thread stood still");
        });
    EXPECT_TRUE(offThread);
    EXPECT_EQ(result.status(), Result::Status::NoSpace) << result.error().toStdString();
    EXPECT_EQ(result.error(), "penuh") << "the work's result comes back as it was";
    EXPECT_TRUE(visibleMeanwhile);
    EXPECT_FALSE(closedMeanwhile) << "closing half-way is refused";
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.findChild<QLabel*>("progressText")->text(), "PROSES MEMBUKA DATABASE");
    EXPECT_EQ(window.trail(), (QList<int>{10, 20, 40, 60, 80, 100}));
    EXPECT_TRUE(window.close()) << "once the work is done, closing is the window's own";
}

// With no window active (at start), it stands over the window that shows, not in a corner.
TEST(ProgressWindowTest, WithoutAnActiveWindowItStandsOverTheOneShown) {
    QWidget shown;
    shown.setGeometry(40, 60, 600, 400);
    shown.show();
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    ui::ProgressWindow window;
    QPoint centre;
    QTimer::singleShot(0, &window, [&] { centre = window.geometry().center(); });
    (void)window.run(QStringLiteral("PROSES"), [](const dossier::Progress&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return Result::success();
    });
    const QPoint wanted = shown.geometry().center();
    EXPECT_LE((centre - wanted).manhattanLength(), 4)
        << centre.x() << "," << centre.y() << " against " << wanted.x() << "," << wanted.y();
}

} // namespace
