// Run under a window manager (tests/support/with-window-manager.sh): every window of the program,
// with the title bar and borders the system adds, stays inside the screen's free room.
#include "dossier/Passwords.h"
#include "support/AppHarness.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace bkd;
using test::AppHarness;

namespace {

// The frame is known once the window manager has decorated the window.
bool framed(const QWidget* window) {
    return window->frameGeometry().size() != window->geometry().size();
}

TEST(WindowFrameTest, EveryWindowWithItsFrameFitsTheScreen) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs a window manager: run through with-window-manager.sh";
    AppHarness h;
    ASSERT_TRUE(test::makeDossierPackage(
        h.packagePath(), {test::lecturerIdentity({{"pt", "UNIVERSITAS CONTOH"},
                                                  {"aj", "DR. BUDI, M.T."},
                                                  {"x", "2016/2017"},
                                                  {"y", "Ganjil"},
                                                  {"id", "0011223344"},
                                                  {"b1", "1"}})}));
    h.start();
    h.login("BUDI", "RAHASIA");
    QWidget& main = h.main();
    // The window manager frames a window once it is mapped: seconds on a loaded machine.
    ASSERT_TRUE(AppHarness::waitFor([&] { return framed(&main); }, 30000));
    const QRect room = main.screen()->availableGeometry();
    // 40 pixels, fewer points on an enlarged screen.
    const qreal scale = main.screen()->devicePixelRatio();
    EXPECT_EQ(room.height(), main.screen()->geometry().height() - qRound(40 / scale))
        << "the taskbar's room";
    EXPECT_TRUE(room.contains(main.frameGeometry()));

    for (QWidget* window : h.root->windows()) {
        if (window == &main || window->objectName() == QLatin1String("packageChooser"))
            continue;
        SCOPED_TRACE(window->objectName().toStdString());
        // Opened from the menu, as the user does: on top of the main window.
        main.activateWindow();
        window->show();
        ASSERT_TRUE(AppHarness::waitFor([&] { return framed(window); }, 30000));
        AppHarness::waitFor([] { return false; }, 700); // the placer's second look
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(room.contains(frame))
            << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
            << frame.height() << " in " << room.width() << "x" << room.height();
        // Where the screen has the room (not enlarged), the workload items' columns are all in
        // sight; else they scroll sideways under their header.
        // The identity form scrolls on a short screen, and shows all of itself where it is not.
        if (const auto* entry = window->findChild<QScrollArea*>("identityEntryArea");
            entry && scale == 1.0) {
            EXPECT_EQ(entry->verticalScrollBar()->maximum(), 0);
        }
        if (window->objectName() == QLatin1String("workloadEditor") && scale == 1.0) {
            const auto* blocks = window->findChild<QScrollArea*>("blocksArea");
            EXPECT_EQ(blocks->horizontalScrollBar()->maximum(), 0);
        }
        window->hide();
    }
}

} // namespace
