#include "ui/Widgets.h"

#include <QRect>
#include <gtest/gtest.h>

using namespace bkd;

namespace {

// The windows of the program on laptops as they are: the frame the system adds counts, the
// taskbar's room is not the window's, and the window that came before may sit anywhere.
TEST(PlacementTest, TheFrameStaysInsideTheScreensFreeRoom) {
    const QMargins wine(8, 31, 8, 8); // a title bar and borders as Windows draws them at 96 dpi
    const QRect laptop(0, 0, 1366, 728);        // 1366x768 less a taskbar of 40
    const QRect scaled(0, 0, 1280, 693);        // 1920x1080 at 150 %, less the taskbar
    const QRect besideAPanel(120, 30, 1246, 738); // a panel on the left and on top
    struct Case {
        const char* what;
        QSize client, least;
        QRect room;
        QPoint centre;
        QSize expected;
    };
    const Case cases[] = {
        {"identity form centred low", {900, 640}, {300, 200}, laptop, {683, 520}, {900, 640}},
        {"workload editor", {1220, 680}, {400, 300}, laptop, {683, 384}, {1220, 680}},
        {"preview taller than the room", {1000, 760}, {400, 300}, laptop, {683, 384},
         {1000, 728 - 39}},
        {"preview at 150 %", {1000, 760}, {400, 300}, scaled, {640, 346}, {1000, 693 - 39}},
        {"editor wider than the scaled screen", {1400, 680}, {400, 300}, scaled, {640, 346},
         {1280 - 16, 680 - 26}},
        {"came from a window at the bottom right", {640, 520}, {100, 100}, laptop, {1300, 700},
         {640, 520}},
        {"room away from the origin", {900, 640}, {100, 100}, besideAPanel, {0, 0}, {900, 640}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ui::Placement placed = ui::placeWindow(c.client, c.least, wine, c.room, c.centre);
        EXPECT_EQ(placed.client, c.expected);
        const QRect frame(placed.frameTopLeft,
                          placed.client.grownBy(wine));
        EXPECT_TRUE(c.room.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    }
    // A window that cannot be smaller than the room keeps its title bar on the screen.
    const ui::Placement big =
        ui::placeWindow({900, 900}, {900, 900}, wine, laptop, {683, 600});
    EXPECT_EQ(big.client, QSize(900, 900));
    EXPECT_EQ(big.frameTopLeft.y(), 0);
    // Centred on the window it came from where the room allows.
    const ui::Placement centred =
        ui::placeWindow({400, 200}, {0, 0}, wine, laptop, {683, 364});
    EXPECT_EQ(QRect(centred.frameTopLeft, centred.client.grownBy(wine)).center(), QPoint(683, 364));
}

} // namespace
