/*
 * Checks in one table that the client rectangle is the screen area minus the frame's margins, so
 * that frame and client together fill the area, and that a frame too large for the area gives size
 * zero, never a negative one.
 */
#include "platform/DisplaySettings.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenArea, TheClientLeavesRoomForTheWholeFrame)
{
    struct Case {
        const char* what;
        QRect area;
        QMargins frame;
        QRect client;
    };
    const Case cases[] = {
        {"no frame: the whole area", {0, 0, 1920, 1200}, {}, {0, 0, 1920, 1200}},
        {"a title bar only", {0, 0, 1920, 1200}, {0, 20, 0, 0}, {0, 20, 1920, 1180}},
        {"title bar and borders", {0, 0, 1920, 1200}, {1, 20, 1, 1}, {1, 20, 1918, 1179}},
        {"a panel keeps the top of the screen", {0, 30, 1024, 738}, {4, 22, 4, 4}, {4, 52, 1016, 712}},
        {"a frame larger than the area", {0, 0, 10, 10}, {8, 20, 8, 8}, {8, 20, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::clientRectWithin(c.area, c.frame), c.client) << c.what;
}

} // namespace
