// The debug drawing of paths through the gizmo natives (fakes that record each line and colour): how
// many lines a polyline and a spline draw, that a two-point spline is the straight segment, that the
// transform and gizmo forms draw the same, the editor forms' errors, and empty and null paths.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Tween/TweenTestSupport.h"
#include "ScriptingAPI/Graphics/Gizmos.h"
#include "Testing/LogCapture.h"

namespace pathdrawingtests
{
using Game::TweenEngine;
using gametestsupport::RaisedBy;
using tweentestsupport::NearVector;
using tweentestsupport::s_TweenGizmos;
using tweentestsupport::TweenGizmoLine;
using tweentestsupport::TweenGizmoRecord;
using VantoEngine::Color;
using VantoEngine::Vector3;

// Draws paths through TweenEngine and checks what reaches the gizmo fakes. The fakes add each line
// and colour to the shared record s_TweenGizmos, which the assertions read back. Draws pile up in
// that record, so a test that compares separate draws puts a fresh record in place before each of
// them. The fixture supplies the paths, as points or as transforms standing on the same points,
// and turns a record into plain numbers for exact comparison.
class PathDrawingTest : public tweentestsupport::TweenEngineTest
{
protected:
    // The base fixture is set up first and the recording begins on top of it, before a test body
    // draws anything.
    void SetUp() override
    {
        TweenEngineTest::SetUp();
        RecordGizmos();
    }

    // The first `count` points of a zigzag.
    static scriptrt::TypedArray<Vector3>* Zigzag(size_t count)
    {
        // Zigzag(4) is (0, 0, 0), (1, 1, 0), (2, 0, 0), (3, 1, 0). As x grows with the index,
        // first and last point differ from two points on, so such a path is never taken for a
        // closed one.
        auto* points = scriptrt::NewArray<Vector3>(count);
        for (size_t i = 0; i < count; ++i)
            (*points)[i] = Vector3{static_cast<float>(i), static_cast<float>(i % 2), 0.0f};
        return points;
    }
    // Objects standing on the points, as a path of transforms.
    scriptrt::TypedArray<VantoEngine::Transform*>* Standing(scriptrt::TypedArray<Vector3>* points)
    {
        // One object per point in the same order, so that a draw of the transforms can be compared
        // number for number with a draw of the points.
        auto* path = scriptrt::NewArray<VantoEngine::Transform*>(points->Length());
        for (size_t i = 0; i < points->Length(); ++i)
        {
            (*path)[i] = TransformOf(MakeObject("Point"));
            (*path)[i]->set_position((*points)[i]);
        }
        return path;
    }
    // Six numbers per line, then four per colour: three lines and one colour give 22. Start and
    // end keep their places, so two records that run the same lines in opposite directions compare
    // as different.
    static std::vector<float> Flat(const TweenGizmoRecord& record)
    {
        std::vector<float> values;
        for (const TweenGizmoLine& line : record.lines)
            values.insert(values.end(), {line.from.x, line.from.y, line.from.z, line.to.x, line.to.y, line.to.z});
        for (const Color& colour : record.colours)
            values.insert(values.end(), {colour.r, colour.g, colour.b, colour.a});
        return values;
    }
};

TEST_F(PathDrawingTest, APolylineOfNPointsDrawsNMinusOneLinesAndAnEmptyOneSetsNothing)
{
    for (size_t count : {0u, 1u, 2u, 5u})
    {
        s_TweenGizmos = TweenGizmoRecord{};
        TweenEngine::DrawPolyline(Zigzag(count));
        // The empty path needs its own case because count is unsigned: 0 - 1 would wrap round to a
        // huge number.
        EXPECT_EQ(count == 0 ? 0u : count - 1, s_TweenGizmos.lines.size()) << count;
        // A single point has no line to draw but still sets the colour once; only the empty path
        // leaves it alone.
        EXPECT_EQ(count == 0 ? 0u : 1u, s_TweenGizmos.colours.size()) << count;
    }
    TweenEngine::DrawPolyline(Zigzag(3));
    // Point 1 of a zigzag is (1, 1, 0), where the first line ends and the second begins: a
    // polyline runs forward from each point to the next.
    EXPECT_TRUE(NearVector(Vector3{1, 1, 0}, s_TweenGizmos.lines[0].to, 0.0f));
    EXPECT_TRUE(NearVector(Vector3{1, 1, 0}, s_TweenGizmos.lines[1].from, 0.0f));
}

TEST_F(PathDrawingTest, ATwoPointSplineIsTheStraightSegmentInFortyLines)
{
    const Color orange{1.0f, 0.5f, 0.0f, 1.0f};
    TweenEngine::DrawSpline(Points({{0, 0, 0}, {4, 0, 0}}), orange);
    // Two points at kPathSamplesPerPoint = 20 chords each make 40 lines. The assertion stops the
    // test here if there are none, before front() and back() are used.
    ASSERT_EQ(40u, s_TweenGizmos.lines.size());
    ASSERT_EQ(1u, s_TweenGizmos.colours.size());
    // The default white has a green of 1, so 0.5 shows that the given colour was the one set.
    EXPECT_EQ(0.5f, s_TweenGizmos.colours[0].g);
    // Each line from the new point back to the previous one, along the x axis, from 0 to 4.
    EXPECT_TRUE(NearVector(Vector3{0, 0, 0}, s_TweenGizmos.lines.front().to, 1e-6f));
    EXPECT_TRUE(NearVector(Vector3{4, 0, 0}, s_TweenGizmos.lines.back().from, 1e-5f));
    for (size_t i = 0; i < s_TweenGizmos.lines.size(); ++i)
    {
        const TweenGizmoLine& line = s_TweenGizmos.lines[i];
        EXPECT_GT(line.from.x, line.to.x) << i;
        EXPECT_NEAR(0.0f, line.from.y, 1e-6f) << i;
        EXPECT_NEAR(0.0f, line.from.z, 1e-6f) << i;
        if (i > 0)
        {
            // With a tolerance of 0, each chord must end exactly where the one before it started,
            // so the drawn curve has no gaps.
            EXPECT_TRUE(NearVector(s_TweenGizmos.lines[i - 1].from, line.to, 0.0f)) << i;
        }
    }
}

TEST_F(PathDrawingTest, EveryFormOfAShapeDrawsTheSameInTheDefaultWhiteUnlessGivenAColour)
{
    scriptrt::TypedArray<Vector3>* points = Zigzag(4);
    scriptrt::TypedArray<VantoEngine::Transform*>* path = Standing(points);
    using Draw = std::function<void()>;
    // One row per shape, and in each row the first form is the reference for the other three.
    const std::vector<std::vector<Draw>> shapes = {
        {[&] { TweenEngine::DrawPolyline(points); }, [&] { TweenEngine::DrawPolylineGizmo(points); },
         [&] { TweenEngine::DrawPolyline(path); }, [&] { TweenEngine::DrawPolylineGizmo(path); }},
        {[&] { TweenEngine::DrawSpline(points); }, [&] { TweenEngine::DrawSplineGizmo(points); },
         [&] { TweenEngine::DrawSpline(path); }, [&] { TweenEngine::DrawSplineGizmo(path); }},
    };
    for (const std::vector<Draw>& forms : shapes)
    {
        std::vector<std::vector<float>> drawn;
        for (const Draw& draw : forms)
        {
            s_TweenGizmos = TweenGizmoRecord{};
            draw();
            ASSERT_EQ(1u, s_TweenGizmos.colours.size());
            // With channels between 0 and 1 the product is 1 only if all four are 1, which is
            // opaque white.
            EXPECT_EQ(1.0f, s_TweenGizmos.colours[0].r * s_TweenGizmos.colours[0].g * s_TweenGizmos.colours[0].b *
                                s_TweenGizmos.colours[0].a);
            drawn.push_back(Flat(s_TweenGizmos));
        }
        for (size_t i = 1; i < drawn.size(); ++i)
            EXPECT_EQ(drawn[0], drawn[i]) << i;
    }
    s_TweenGizmos = TweenGizmoRecord{};
    TweenEngine::DrawSplineGizmo(path, Color{0.0f, 0.0f, 1.0f, 1.0f});
    // Four points at 20 chords each.
    EXPECT_EQ(80u, s_TweenGizmos.lines.size());
    EXPECT_EQ(0.0f, s_TweenGizmos.colours[0].r);
}

TEST_F(PathDrawingTest, TheEditorFormsDrawNothingAndReportEachSegment)
{
    LogCapture log;
    TweenEngine::DrawPolylineEditor(Zigzag(4));
    TweenEngine::DrawSplineEditor(Zigzag(2), Color{1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(s_TweenGizmos.lines.empty());
    // Each editor call still sets its colour once, although no line follows.
    EXPECT_EQ(2u, s_TweenGizmos.colours.size());
    // Four points have three segments, each logged once; the two-point spline below logs its 2 ×
    // 20 chords.
    EXPECT_EQ(3u, Logged(log, Game::Keys::kTweenPolylineEditorText));
    EXPECT_EQ(40u, Logged(log, Game::Keys::kTweenSplineEditorText));
}

TEST_F(PathDrawingTest, NullPathsAreTheNullReferenceErrorAndAOnePointSplineCannotBeEvaluated)
{
    // Only the first 22 characters, the length of the error's name, are compared, so any text
    // after it does not matter. The cast picks the overload, as a bare nullptr would fit both the
    // point and the transform form.
    EXPECT_EQ("NullReferenceException",
              RaisedBy([] { TweenEngine::DrawPolyline(static_cast<scriptrt::TypedArray<Vector3>*>(nullptr)); })
                  .substr(0, 22));
    EXPECT_EQ(
        "NullReferenceException",
        RaisedBy([] { TweenEngine::DrawSpline(static_cast<scriptrt::TypedArray<VantoEngine::Transform*>*>(nullptr)); })
            .substr(0, 22));
    EXPECT_EQ("IndexOutOfRangeException", RaisedBy([] { TweenEngine::DrawSpline(Points({{1, 2, 3}})); }).substr(0, 24));
    // All three calls fail before a first line is recorded.
    EXPECT_TRUE(s_TweenGizmos.lines.empty());
}
} // namespace pathdrawingtests
