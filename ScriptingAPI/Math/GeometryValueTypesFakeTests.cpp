// Rectangles, rays, planes and integer ranges: pure scripting-side arithmetic.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "ScriptingAPI/Math/IntRange.h"
#include "ScriptingAPI/Math/Plane.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Rect.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace geometryvaluetypesfaketests
{
using VantoEngine::IntRange;
using VantoEngine::Plane;
using VantoEngine::Ray;
using VantoEngine::Rect;
using VantoEngine::Vector2;
using VantoEngine::Vector3;

TEST(RectFakeTest, ContainsTakesTheLeftAndBottomEdgesButNotTheRightAndTop)
{
    // Covers x from 1 up to but not including 4, and y from 2 up to but not including 6.
    const Rect r = Rect::New(1.0f, 2.0f, 3.0f, 4.0f);
    struct Case
    {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {{1.0f, 2.0f}, true},   // own corner
        {{4.0f, 2.0f}, false},  // right edge
        {{1.0f, 6.0f}, false},  // top edge
        {{3.99f, 5.99f}, true}, // just inside the far corner
        {{0.99f, 3.0f}, false}, // left of it
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.inside, r.Contains(c.point)) << c.point.x << "," << c.point.y;
        // The Vector3 overload must agree with the Vector2 one for the same x and y, even with z
        // far from zero.
        EXPECT_EQ(c.inside, r.Contains(Vector3{c.point.x, c.point.y, 100.0f})) << "z is ignored";
    }
}

TEST(RectFakeTest, OverlapsIsStrictAndOrdersInvertedRectanglesOnlyWhenAsked)
{
    const Rect left = Rect::New(0.0f, 0.0f, 2.0f, 2.0f);
    EXPECT_FALSE(left.Overlaps(Rect::New(2.0f, 0.0f, 2.0f, 2.0f))); // sharing an edge
    EXPECT_FALSE(left.Overlaps(Rect::New(0.0f, 2.0f, 2.0f, 2.0f)));
    EXPECT_TRUE(left.Overlaps(Rect::New(1.99f, 1.99f, 2.0f, 2.0f)));
    // Starts at 3 with size -2, so its maximum, 1, lies below its minimum on both axes. Once
    // ordered it shares the square (1,1)-(2,2) with `left`.
    const Rect inverted = Rect::New(3.0f, 3.0f, -2.0f, -2.0f); // covers (1,1)-(3,3)
    EXPECT_FALSE(left.Overlaps(inverted));
    // Passing false must give the same answer as leaving the argument out.
    EXPECT_FALSE(left.Overlaps(inverted, false));
    EXPECT_TRUE(left.Overlaps(inverted, true));
}

TEST(RectFakeTest, MovingAnEdgeKeepsTheOppositeOneAndOrderMinMaxTurnsANegativeSizeBack)
{
    Rect r = Rect::New(1.0f, 2.0f, 3.0f, 4.0f);
    // The right edge stays at 1 + 3 = 4, so moving the left edge to 0 widens the rectangle to 4.
    r.set_xMin(0.0f);
    EXPECT_EQ(4.0f, r.get_xMax());
    EXPECT_EQ(4.0f, r.get_width());
    // The right edge still stays at 4, so the width becomes 4 - 6 = -2; the setter neither swaps
    // the edges nor clamps the size.
    r.set_xMin(6.0f); // past xMax
    EXPECT_EQ(-2.0f, r.get_width());
    EXPECT_EQ(6.0f, r.get_x());
    r.set_yMax(1.0f); // below yMin
    EXPECT_EQ(-1.0f, r.get_height());
    // By now r is x 6, y 2, width -2, height -1. Ordering moves the corner to (6 - 2, 2 - 1) = (4,
    // 1) and makes the size (2, 1).
    const Rect ordered = Rect::OrderMinMax(r);
    EXPECT_TRUE(ordered == Rect::New(4.0f, 1.0f, 2.0f, 1.0f));
    // Ordering a rectangle that is already in order changes nothing.
    EXPECT_TRUE(Rect::OrderMinMax(ordered) == ordered);

    // Setting the size keeps the minimum corner (6, 2), not the centre, so the centre moves to (6
    // + 2.5, 2 + 3) = (8.5, 5).
    r.set_size(Vector2{5.0f, 6.0f});
    EXPECT_EQ(5.0f, r.get_max().x - r.get_min().x);
    EXPECT_EQ(8.5f, r.get_center().x);
    EXPECT_EQ(5.0f, r.get_center().y);
}

TEST(RectFakeTest, EqualityIsExactAndNaNIsNeverEqualButEqualsTakesItAsEqual)
{
    // The runtime is started before the first ValueBox call, because Equals is tested here on
    // boxed managed values.
    scriptrt::Initialize();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Rect a = Rect::New(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_TRUE(a == Rect::New(1.0f, 2.0f, 3.0f, 4.0f));
    // 4.0000005f is the next float above 4, so even the smallest possible difference in height
    // counts.
    EXPECT_TRUE(a != Rect::New(1.0f, 2.0f, 3.0f, 4.0000005f));
    const Rect withNaN = Rect::New(1.0f, 2.0f, nan, 4.0f);
    EXPECT_FALSE(withNaN == withNaN);
    EXPECT_TRUE(withNaN != withNaN);
    EXPECT_TRUE(withNaN.Equals(scriptrt::ValueBox(Rect::StaticClass(), &withNaN)));
    EXPECT_FALSE(a.Equals(scriptrt::ValueBox(Rect::StaticClass(), &withNaN)));
    EXPECT_FALSE(a.Equals(nullptr));
    // A box of another value type must compare unequal, whatever numbers it holds.
    const Vector3 notARect{1.0f, 2.0f, 3.0f};
    EXPECT_FALSE(a.Equals(scriptrt::ValueBox(Vector3::StaticClass(), &notARect)));
    // Width and height swap places in the hash, so a transposed rectangle hashes apart.
    EXPECT_NE(Rect::New(0.0f, 0.0f, 1.0f, 2.0f).GetHashCode(), Rect::New(0.0f, 0.0f, 2.0f, 1.0f).GetHashCode());
    // Equal rectangles must hash alike, or lookups by hash would miss them.
    EXPECT_EQ(a.GetHashCode(), Rect::New(1.0f, 2.0f, 3.0f, 4.0f).GetHashCode());
}

TEST(RayFakeTest, TheConstructorNormalisesAndAZeroDirectionStaysAtTheOrigin)
{
    // The direction has length 10 and is stored with length 1, so a distance of 2 moves z from 3
    // to 5, not to 23.
    const Ray ray = Ray::New(Vector3{1.0f, 2.0f, 3.0f}, Vector3{0.0f, 0.0f, 10.0f});
    EXPECT_EQ(1.0f, ray.get_direction().z);
    EXPECT_EQ(5.0f, ray.GetPoint(2.0f).z);

    // A zero vector has no unit form; it must stay zero and not turn into NaN through a division
    // by its length. Each distance then gives the origin back.
    const Ray still = Ray::New(Vector3{1.0f, 2.0f, 3.0f}, Vector3{0.0f, 0.0f, 0.0f});
    EXPECT_EQ(0.0f, Vector3::SqrMagnitude(still.get_direction()));
    for (float distance : {0.0f, 1.0f, -1e6f})
        EXPECT_EQ(0.0f, Vector3::SqrMagnitude(still.GetPoint(distance) - still.get_origin())) << distance;
    // Below the normalising threshold a direction counts as none.
    EXPECT_EQ(0.0f, Vector3::SqrMagnitude(Ray::New(Vector3{}, Vector3{5e-6f, 0.0f, 0.0f}).get_direction()));
}

TEST(PlaneFakeTest, ConstructorsNormaliseAndKeepThePointOnThePlane)
{
    // The normal becomes (0, 1, 0) and the distance is minus its dot product with the point: -3.
    // The unscaled normal would have given -6.
    const Plane fromPoint = Plane::FromNormalPoint(Vector3{0.0f, 2.0f, 0.0f}, Vector3{5.0f, 3.0f, -1.0f});
    EXPECT_EQ(1.0f, fromPoint.get_normal().y);
    EXPECT_EQ(-3.0f, fromPoint.get_distance()); // from the stored, unit normal
    // Here the given distance is kept as passed: normalising the length-4 normal doesn't divide
    // the 7.
    EXPECT_EQ(7.0f, Plane::FromNormalDistance(Vector3{0.0f, 0.0f, 4.0f}, 7.0f).get_distance());
    // The point order sets the side the normal faces: the edges (1, 0, 0) and (0, 1, 0) from the
    // first point have the cross product (0, 0, 1). Swapping the last two points would flip it.
    const Plane fromPoints =
        Plane::FromPoints(Vector3{0.0f, 0.0f, 1.0f}, Vector3{1.0f, 0.0f, 1.0f}, Vector3{0.0f, 1.0f, 1.0f});
    EXPECT_EQ(1.0f, fromPoints.get_normal().z);
    EXPECT_EQ(-1.0f, fromPoints.get_distance());
}

TEST(PlaneFakeTest, RaycastWritesTheDistanceEvenWhenTheHitIsBehind)
{
    // The plane y = 0 with its normal up. A ray from height 5 going straight down meets it at
    // distance 5; going up, the solution is -5, and a hit needs a distance above zero.
    const Plane floor = Plane::FromNormalPoint(Vector3{0.0f, 1.0f, 0.0f}, Vector3{0.0f, 0.0f, 0.0f});
    struct Case
    {
        Vector3 origin;
        Vector3 direction;
        bool hit;
        float enter;
    };
    const Case cases[] = {
        {{0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, true, 5.0f},  // in front
        {{0.0f, 5.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, false, -5.0f}, // behind: distance still written
        {{0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, false, 0.0f}, // at the origin
        {{0.0f, 5.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, false, 0.0f},  // parallel
        {{0.0f, 5.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, false, 0.0f},  // no direction
    };
    for (const Case& c : cases)
    {
        // Starts from a value that no case expects, so a Raycast that returned without writing
        // would fail the comparison below.
        float enter = 123.0f;
        EXPECT_EQ(c.hit, floor.Raycast(Ray::New(c.origin, c.direction), &enter))
            << c.direction.x << "," << c.direction.y;
        EXPECT_EQ(c.enter, enter) << c.direction.x << "," << c.direction.y;
    }
}

TEST(IntRangeFakeTest, EndWrapsAtTheIntegerLimit)
{
    EXPECT_EQ(7, (IntRange{3, 4}.get_end()));
    // The largest int32 plus 1 wraps to the smallest. The sum is made on unsigned values, as
    // signed overflow would be undefined in C++.
    EXPECT_EQ(std::numeric_limits<int32_t>::min(), (IntRange{std::numeric_limits<int32_t>::max(), 1}.get_end()));
    // A negative length is accepted and puts the end before the start: 2 - 3 = -1.
    EXPECT_EQ(-1, (IntRange{2, -3}.get_end()));
}
} // namespace geometryvaluetypesfaketests
