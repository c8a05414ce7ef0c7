// Path splines: control points with mirrored and wrapped ends, the curve through every point, its
// sampled length, the point and the placement at a fraction, and the errors of paths too short or
// fractions below 0.

#include <gtest/gtest.h>

#include "Game/Tween/PathSpline.h"
#include "Game/Tween/TweenTestSupport.h"

namespace pathsplinetests
{
using Game::TweenEngine;
using gametestsupport::RaisedBy;
using tweentestsupport::NearVector;
using tweentestsupport::SameVector;
using VantoEngine::Vector3;

// Checks the spline functions against values worked out by hand. A path first gets its two extra
// control points from BuildSplinePoints, and SplinePoint, PathPointAt, MeasurePath, PlaceOnPath
// and PathSpline then all evaluate the same curve. Exact comparison is used where the arithmetic
// comes out exact, a tolerance where sampling or rounding enters.
class PathSplineTest : public tweentestsupport::TweenEngineTest
{
protected:
    // Makes one object per position, in the order given, for the overloads that take a path of
    // transforms.
    scriptrt::TypedArray<VantoEngine::Transform*>* TransformsAt(std::initializer_list<Vector3> positions)
    {
        auto* transforms = scriptrt::NewArray<VantoEngine::Transform*>(positions.size());
        size_t at = 0;
        for (const Vector3& position : positions)
        {
            VantoEngine::Transform* transform = TransformOf(MakeObject("Point"));
            transform->set_position(position);
            (*transforms)[at++] = transform;
        }
        return transforms;
    }
};

TEST_F(PathSplineTest, TheCurveRunsThroughEachPointAtItsFractionBetweenMirroredEnds)
{
    // Small whole numbers, so that the curve's arithmetic is exact at the points.
    const Vector3 p[] = {{0.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 0.0f}, {6.0f, 4.0f, 2.0f}, {8.0f, 0.0f, 2.0f}};
    scriptrt::TypedArray<Vector3>* path = Points({p[0], p[1], p[2], p[3]});
    scriptrt::TypedArray<Vector3>* c = TweenEngine::BuildSplinePoints(path);
    ASSERT_EQ(6u, c->Length());
    // The mirrored ends are (-2, -4, 0) and (10, -4, 2): each lies as far beyond its end point as
    // the neighbour lies before it.
    EXPECT_TRUE(SameVector(p[0] + (p[0] - p[1]), (*c)[0]));
    EXPECT_TRUE(SameVector(p[3] + (p[3] - p[2]), (*c)[5]));
    for (int k = 0; k < 4; ++k)
    {
        // Six control points make three sections, so the points fall at thirds. At t = 1 the floor
        // gives section 3, which is held to the last one, 2, and the fraction within it becomes 1:
        // the end of the curve.
        const float t = static_cast<float>(k) / 3.0f;
        EXPECT_TRUE(SameVector(p[k], TweenEngine::SplinePoint(c, t))) << k;
        EXPECT_TRUE(SameVector(p[k], TweenEngine::PathPointAt(path, t))) << k;
        // New takes the finished control points c, not the path, since it adds no ends of its own.
        EXPECT_TRUE(SameVector(p[k], Game::PathSpline::New(c)->PointAt(t))) << k;
    }
}

TEST_F(PathSplineTest, AStraightTwoPointPathIsItsSegmentAtUniformSpeedAndGoesOnPastItsEnd)
{
    scriptrt::TypedArray<Vector3>* path = Points({{1.0f, 2.0f, 3.0f}, {4.0f, 6.0f, 3.0f}});
    // The segment is (3, 4, 0), of length 5. The tolerance allows for the rounding of 40 summed
    // chords.
    EXPECT_NEAR(5.0f, TweenEngine::MeasurePath(path), 5e-5f);
    EXPECT_TRUE(SameVector(Vector3{2.5f, 4.0f, 3.0f}, TweenEngine::PathPointAt(path, 0.5f)));
    EXPECT_TRUE(SameVector(Vector3{4.0f, 6.0f, 3.0f}, TweenEngine::PathPointAt(path, 1.0f)));
    // Mirroring spaces the four control points evenly, which makes the curve linear in t: a
    // quarter of the way is 1 + 0.75 and 2 + 1. The same formula simply runs on for t = 1.5, as
    // the section index is held at 0.
    EXPECT_TRUE(NearVector(Vector3{1.75f, 3.0f, 3.0f}, TweenEngine::PathPointAt(path, 0.25f), 1e-6f));
    // Not clamped: half a segment past the last point.
    EXPECT_TRUE(SameVector(Vector3{5.5f, 8.0f, 3.0f}, TweenEngine::PathPointAt(path, 1.5f)));
}

TEST_F(PathSplineTest, AClosedPathWrapsItsEndsSoTheCurveIsSmoothThroughTheJoint)
{
    const Vector3 p[] = {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 0.0f}, {0.0f, 4.0f, 0.0f}};
    // The path is closed because its last point equals its first; there is no separate flag for
    // it.
    scriptrt::TypedArray<Vector3>* path = Points({p[0], p[1], p[2], p[3], p[0]});
    scriptrt::TypedArray<Vector3>* c = TweenEngine::BuildSplinePoints(path);
    ASSERT_EQ(7u, c->Length());
    // The end before the joint is the second-last point, p[3], and the end after it is the second
    // point, p[1].
    EXPECT_TRUE(SameVector(p[3], (*c)[0]));
    EXPECT_TRUE(SameVector(p[1], (*c)[6]));
    // Leaving and reaching the joint, the curve runs along the line from the point before it to the
    // point after it: here (4, -4, 0), the same direction at both ends.
    const float step = 1e-3f;
    // Difference quotients over a small step stand in for the curve's direction on either side of
    // the joint.
    const Vector3 leaving = (TweenEngine::SplinePoint(c, step) - p[0]) / step;
    const Vector3 reaching = (p[0] - TweenEngine::SplinePoint(c, 1.0f - step)) / step;
    for (const Vector3& direction : {leaving, reaching})
    {
        EXPECT_NEAR(0.0f, direction.z, 1e-4f);
        // Only the slope is compared: from p[3] to p[1] it is -4 / 4 = -1. With mirrored ends the
        // curve would leave along the x axis, with a slope near 0. The tolerance is there because
        // the step is small but not zero.
        EXPECT_NEAR(-1.0f, direction.y / direction.x, 2e-2f);
    }
}

TEST_F(PathSplineTest, TransformPathsAreReadAtTheirWorldPositionsAndObjectsArePlacedOnThePath)
{
    scriptrt::TypedArray<VantoEngine::Transform*>* transforms =
        TransformsAt({{0.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 0.0f}, {6.0f, 4.0f, 2.0f}});
    scriptrt::TypedArray<Vector3>* points = Points({{0.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 0.0f}, {6.0f, 4.0f, 2.0f}});
    // Exact equality holds because the transform overload copies the positions into an array and
    // measures that.
    EXPECT_EQ(TweenEngine::MeasurePath(points), TweenEngine::MeasurePath(transforms));
    EXPECT_TRUE(SameVector(TweenEngine::PathPointAt(points, 0.3f), TweenEngine::PathPointAt(transforms, 0.3f)));

    VantoEngine::GameObject* object = MakeObject("Placed");
    // Three points make two sections, so 0.5 is exactly the middle point. The four placements go
    // to the middle, end, start and middle again, so each must really move the object for its
    // check to pass.
    TweenEngine::PlaceOnPath(object, points, 0.5f);
    EXPECT_TRUE(SameVector(Vector3{2.0f, 4.0f, 0.0f}, Position(object)));
    TweenEngine::PlaceOnPath(TransformOf(object), transforms, 1.0f);
    EXPECT_TRUE(SameVector(Vector3{6.0f, 4.0f, 2.0f}, Position(object)));
    TweenEngine::PlaceOnPath(object, transforms, 0.0f);
    EXPECT_TRUE(SameVector(Vector3{}, Position(object)));
    TweenEngine::PlaceOnPath(TransformOf(object), points, 0.5f);
    EXPECT_TRUE(SameVector(Vector3{2.0f, 4.0f, 0.0f}, Position(object)));
}

TEST_F(PathSplineTest, PathsTooShortFractionsBelowZeroAndMissingPointsAreTheRuntimesErrors)
{
    scriptrt::TypedArray<Vector3>* two = Points({{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}});
    // An empty path fails while its ends are mirrored: there are two control points, and index 2
    // is read. The fraction -0.01 on two points gives section floor(-0.01) = -1, which the checked
    // access refuses.
    const struct
    {
        const char* name;
        std::function<void()> call;
        const char* error;
    } cases[] = {
        {"empty path", [] { TweenEngine::MeasurePath(Points({})); }, "IndexOutOfRangeException"},
        {"one point",
         [] {
             // One point gives three control points and so 3 - 3 = 0 sections; the section index
             // is held to 0 - 1 = -1 and the first read fails.
             TweenEngine::MeasurePath(Points({{1.0f, 1.0f, 1.0f}}));
         },
         "IndexOutOfRangeException"},
        {"one point placed",
         [] {
             TweenEngine::PathPointAt(Points({{1.0f, 1.0f, 1.0f}}), 0.5f);
         },
         "IndexOutOfRangeException"},
        {"below zero", [&] { TweenEngine::PathPointAt(two, -0.01f); }, "IndexOutOfRangeException"},
        {"three control points",
         [] {
             // Three control points given directly also leave no section, whatever t is.
             Game::PathSpline::New(Points({{}, {}, {}}))->PointAt(0.5f);
         },
         "IndexOutOfRangeException"},
        {"null path", [] { TweenEngine::MeasurePath(static_cast<scriptrt::TypedArray<Vector3>*>(nullptr)); },
         "NullReferenceException"},
        {"null transform", [] { TweenEngine::MeasurePath(scriptrt::NewArray<VantoEngine::Transform*>(2)); },
         "NullReferenceException"},
        {"null object", [&] { TweenEngine::PlaceOnPath(static_cast<VantoEngine::GameObject*>(nullptr), two, 0.5f); },
         "NullReferenceException"},
    };
    // The error's name is matched as a prefix, and the call is run a second time only to build the
    // message of a failed check.
    for (const auto& entry : cases)
        EXPECT_TRUE(RaisedBy(entry.call).starts_with(entry.error)) << entry.name << ": " << RaisedBy(entry.call);
}
} // namespace pathsplinetests
