/*
 * Checks the box overlap test against four unit boxes spaced ten apart on the x axis, one listed
 * box at a time and then as a list.
 */
#include "Runtime/Core/Math/BoxLanes.h"

#include <gtest/gtest.h>

namespace
{
// Unit boxes centred at x = 0, 10, 20, 30 on the x axis.
BoxLanes FourUnitBoxes()
{
    // Zeroing the lanes leaves the y and z centres at 0.
    BoxLanes lanes{};
    for (int i = 0; i < 4; ++i)
    {
        lanes.centreX[i] = 10.0f * static_cast<float>(i);
        lanes.extentX[i] = lanes.extentY[i] = lanes.extentZ[i] = 1.0f;
    }
    return lanes;
}

TEST(BoxLanes, OverlapOnEveryAxisTouchingCounts)
{
    struct Case
    {
        float box[6];
        bool overlaps;
    };
    // For the lane at 10, a unit box at 12 is exactly 1 + 1 = 2 away and touches, while one at
    // 12.01 is apart.
    const Case cases[] = {
        {{30.5f, 0, 0, 0.1f, 0.1f, 0.1f}, true},                                              // inside the last lane
        {{12.0f, 0, 0, 1.0f, 1.0f, 1.0f}, true},                                              // faces touch
        {{12.01f, 0, 0, 1.0f, 1.0f, 1.0f}, false},                                            // just apart on x
        {{10.0f, 2.5f, 0, 1.0f, 1.0f, 1.0f}, false},                                          // x overlaps, y does not
        {{10.0f, 0, -2.0f, 1.0f, 1.0f, 1.0f}, true}, {{5.0f, 0, 0, 1.0f, 1.0f, 1.0f}, false}, // between two lanes
    };
    const BoxLanes lanes = FourUnitBoxes();
    for (const Case& c : cases)
        EXPECT_EQ(AnyBoxOverlapsLanes(lanes, c.box, 1), c.overlaps) << c.box[0] << "," << c.box[1] << "," << c.box[2];
}

TEST(BoxLanes, AnyOfTheListAndNeverAnEmptyList)
{
    const BoxLanes lanes = FourUnitBoxes();
    // The first box is 5 from its nearest lanes and misses; only the second hits, so the answer
    // depends on the count passed.
    const float boxes[12] = {5.0f, 0, 0, 1, 1, 1, 20.0f, 0, 0, 0.5f, 0.5f, 0.5f};
    EXPECT_TRUE(AnyBoxOverlapsLanes(lanes, boxes, 2));
    EXPECT_FALSE(AnyBoxOverlapsLanes(lanes, boxes, 1));
    EXPECT_FALSE(AnyBoxOverlapsLanes(lanes, nullptr, 0));
}
} // namespace
