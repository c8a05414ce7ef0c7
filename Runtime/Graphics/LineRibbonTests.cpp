/*
 * Checks the ribbon builder on the CPU by comparing single vertices with positions worked out by
 * hand. Most cases set up RibbonParameters, pass a short line through Build and index the returned
 * vertices in strip order: start cap, pairs point by point, end cap. Build itself checks the
 * vertex count and the end of the buffer, so every case that uses it covers those as well. With
 * half-width 1 and a line along x, the expected edges are simply y -1 with v 1 and y 1 with v 0.
 */
#include "Runtime/Graphics/LineRibbon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/LineParameters.h"

namespace
{
// An absolute tolerance, used for positions and texture coordinates alike.
constexpr float kRibbonEpsilon = 1e-4f;

Matrix4x4f Identity()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

// Parameters held by the test: width 2 (half-width 1) unless changed, lying in the XY plane.
struct RibbonParameters
{
    LineParameters* p = VANTO_NEW(LineParameters, kMemTest)(kMemTest);
    RibbonParameters()
    {
        p->widthMultiplier = 2.0f;
        // In this mode the side comes from the segment's x and y alone, so points at z 0 give
        // exact sides with no line of sight involved.
        p->alignment = LineParameters::kFaceLocalXY;
    }
    ~RibbonParameters() { p->Release(); }
    // A copy would hold the same pointer and release it a second time.
    RibbonParameters(const RibbonParameters&) = delete;
    RibbonParameters& operator=(const RibbonParameters&) = delete;
};

// Builds into a buffer one vertex longer than the count, whose last vertex must stay untouched.
std::vector<LineRibbonVertex> Build(const LineParameters& parameters, const std::vector<Vector3f>& points,
                                    const Matrix4x4f& build = Identity(), const Matrix4x4f& output = Identity())
{
    // Computed from the same counts the builder reads, so a test that changes the parameters needs
    // no size of its own.
    const size_t expected =
        LineRibbonVertexCount(points.size(), parameters.numCornerVertices, parameters.numCapVertices);
    std::vector<LineRibbonVertex> vertices(expected + 1);
    // The fill gives the extra vertex a known pattern. It is compared as raw bytes, since a float
    // comparison could be misled by a NaN.
    std::memset(static_cast<void*>(vertices.data()), 0x5A, vertices.size() * sizeof(LineRibbonVertex));
    LineRibbonVertex guard;
    std::memcpy(&guard, &vertices.back(), sizeof(guard));
    LineRibbonVertex* cursor = vertices.data();
    BuildLineRibbon(cursor, parameters, build, output, points.data(), points.size());
    // Catches writing too few vertices as well as too many.
    EXPECT_EQ(static_cast<ptrdiff_t>(expected), cursor - vertices.data());
    EXPECT_EQ(0, std::memcmp(&guard, &vertices.back(), sizeof(guard))) << "written past the count";
    // Drops the extra vertex, so size() is the number of vertices built.
    vertices.pop_back();
    return vertices;
}

// Looks at x, y and v only; u, z and colour are left to the caller.
void ExpectAt(const LineRibbonVertex& vertex, float x, float y, float v, const char* what)
{
    EXPECT_NEAR(x, vertex.x, kRibbonEpsilon) << what;
    EXPECT_NEAR(y, vertex.y, kRibbonEpsilon) << what;
    EXPECT_NEAR(v, vertex.v, kRibbonEpsilon) << what;
}

// Traced: the backward direction (-10, 0) gives the side (0, 1), and the first vertex of a pair is
// the point minus the side, so y is -1 and v is 1.
TEST(LineRibbon, TwoPointsAreTwoEndPairs)
{
    RibbonParameters params;
    const std::vector<LineRibbonVertex> v = Build(*params.p, {Vector3f(0, 0, 0), Vector3f(10, 0, 0)});
    ASSERT_EQ(4u, v.size());
    ExpectAt(v[0], 0, -1, 1, "start, v 1");
    ExpectAt(v[1], 0, 1, 0, "start, v 0");
    ExpectAt(v[2], 10, -1, 1, "end, v 1");
    ExpectAt(v[3], 10, 1, 0, "end, v 0");
    EXPECT_EQ(0.0f, v[0].u);
    EXPECT_EQ(1.0f, v[3].u);
    for (const LineRibbonVertex& vertex : v)
        EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), vertex.color);
}

// Both offsets at the middle point are (0, -1), so MitreOffset finds parallel edges and returns
// the first one unchanged. The point lies at 5 of 10, hence u 0.5.
TEST(LineRibbon, CollinearMiddlePointSitsAtTheHalfWidth)
{
    RibbonParameters params;
    const std::vector<LineRibbonVertex> v =
        Build(*params.p, {Vector3f(0, 0, 0), Vector3f(5, 0, 0), Vector3f(10, 0, 0)});
    ASSERT_EQ(6u, v.size());
    ExpectAt(v[2], 5, -1, 1, "middle, v 1");
    ExpectAt(v[3], 5, 1, 0, "middle, v 0");
    EXPECT_NEAR(0.5f, v[2].u, kRibbonEpsilon);
}

// The offsets are (0, -1) and about (0.17, 0.98). Their sum has a squared length near 0.03, above
// the 0.02 where fading starts, so the full mitre of 11.5 reaches the length limit and it is the
// limit that gives 4.
TEST(LineRibbon, SharpTurnMitreReachesAtMostFourHalfWidths)
{
    RibbonParameters params;
    // 170 degrees of turn: the plain mitre would reach out 1 / cos(85°) ≈ 11.5 half-widths.
    const float angle = 10.0f * 3.14159265f / 180.0f;
    const std::vector<LineRibbonVertex> v =
        Build(*params.p,
              {Vector3f(0, 0, 0), Vector3f(10, 0, 0), Vector3f(10 - 10 * std::cos(angle), 10 * std::sin(angle), 0)});
    ASSERT_EQ(6u, v.size());
    for (int k = 2; k < 4; ++k)
        EXPECT_NEAR(4.0f, std::hypot(v[k].x - 10.0f, v[k].y), kRibbonEpsilon) << k;

    // A right angle keeps its true mitre, √2 half-widths.
    const std::vector<LineRibbonVertex> square =
        Build(*params.p, {Vector3f(0, 0, 0), Vector3f(10, 0, 0), Vector3f(10, 10, 0)});
    // Offsets (0, -1) and (1, 0) meet at (1, -1), whose length √2 is well under the limit.
    EXPECT_NEAR(std::sqrt(2.0f), std::hypot(square[2].x - 10.0f, square[2].y), kRibbonEpsilon);
}

TEST(LineRibbon, MitreOffsetOfStraightAndCornerOffsets)
{
    const Vector2f straight = MitreOffset(Vector2f(0, 1), Vector2f(0, 1));
    // An exact comparison holds because equal slopes return the first offset untouched.
    EXPECT_EQ(Vector2f(0, 1), straight);
    const Vector2f corner = MitreOffset(Vector2f(0, -1), Vector2f(1, 0));
    // The second offset has y 0, so its slope is clamped to -100000 and x comes out as 100001 /
    // 100000 = 1.00001, within the tolerance.
    EXPECT_NEAR(1.0f, corner.x, 1e-4f);
    EXPECT_NEAR(-1.0f, corner.y, 1e-4f);
    // Reversed segments fade back to the first offset instead of shooting off.
    const Vector2f reversed = MitreOffset(Vector2f(0.6f, 0.8f), Vector2f(-0.6f, -0.8f));
    // Opposite offsets have the same slope, here -0.75, so the parallel check answers before any
    // fading weight is computed.
    EXPECT_NEAR(0.6f, reversed.x, 1e-5f);
    EXPECT_NEAR(0.8f, reversed.y, 1e-5f);
}

TEST(LineRibbon, RepeatedPointsTakeTheNextOrLastGoodDirection)
{
    RibbonParameters params;
    // The three lines take different ways to a direction: the first looks ahead to the next
    // segment, the second has none ahead and keeps the last good one, and the third needs both, as
    // point 2 finds the next segment empty too.
    const std::vector<std::vector<Vector3f>> lines = {
        {Vector3f(0, 0, 0), Vector3f(0, 0, 0), Vector3f(10, 0, 0)},
        {Vector3f(0, 0, 0), Vector3f(10, 0, 0), Vector3f(10, 0, 0)},
        {Vector3f(0, 0, 0), Vector3f(5, 0, 0), Vector3f(5, 0, 0), Vector3f(5, 0, 0), Vector3f(10, 0, 0)},
    };
    for (const std::vector<Vector3f>& line : lines)
    {
        const std::vector<LineRibbonVertex> v = Build(*params.p, line);
        // Without corners or caps each point has exactly two vertices, so k / 2 is the point's
        // index.
        for (size_t k = 0; k < v.size(); ++k)
        {
            // Every pair straddles the x axis at the half-width.
            EXPECT_NEAR(k % 2 == 0 ? -1.0f : 1.0f, v[k].y, kRibbonEpsilon) << line.size() << " " << k;
            EXPECT_NEAR(line[k / 2].x, v[k].x, kRibbonEpsilon) << line.size() << " " << k;
        }
    }
    // All points in one place: no direction anywhere, still finite.
    const std::vector<LineRibbonVertex> still = Build(*params.p, {Vector3f(1, 1, 1), Vector3f(1, 1, 1)});
    // The length sum of 0 is raised to 1e-6, so the fraction is 0 rather than 0 / 0, and the
    // initial direction still yields a side.
    for (const LineRibbonVertex& vertex : still)
    {
        EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y) && std::isfinite(vertex.u));
    }
}

TEST(LineRibbon, TextureModesRunOverTheLengthOrTheWholeLine)
{
    RibbonParameters params;
    const std::vector<Vector3f> line = {Vector3f(0, 0, 0), Vector3f(4, 0, 0), Vector3f(10, 0, 0)};
    // The middle point lies 4 along a line of length 10: 0.4 of the whole, or 4 in units of
    // length.
    const float whole[] = {0.0f, 0.4f, 1.0f};
    const float perUnit[] = {0.0f, 4.0f, 10.0f};
    std::vector<LineRibbonVertex> v = Build(*params.p, line);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(whole[i], v[2 * i].u, kRibbonEpsilon) << i;
    params.p->textureMode = LineParameters::kPerUnitLength;
    v = Build(*params.p, line);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(perUnit[i], v[2 * i].u, kRibbonEpsilon) << i;
        // Both edges take u from the point itself, so it must be identical across a pair and not
        // just close.
        EXPECT_EQ(v[2 * i].u, v[2 * i + 1].u);
    }
}

TEST(LineRibbon, WidthAndColourFollowTheCurveAndGradient)
{
    RibbonParameters params;
    // The added key brings the width to 0 at the end of the line, so the last pair collapses onto
    // the point.
    params.p->widthCurve.AddKey(Keyframe(1.0f, 0.0f, 0.0f, 0.0f));
    const GradientColorKey colors[2] = {{1, 0, 0, 1, 0}, {0, 0, 1, 1, 1}};
    params.p->colorGradient.SetColorKeys(colors, 2);
    const std::vector<LineRibbonVertex> v =
        Build(*params.p, {Vector3f(0, 0, 0), Vector3f(5, 0, 0), Vector3f(10, 0, 0)});
    EXPECT_NEAR(-1.0f, v[0].y, kRibbonEpsilon);
    // A multiplier of 2 and the halving cancel out, which leaves the curve's value as the
    // half-width.
    EXPECT_NEAR(-params.p->widthCurve.Evaluate(0.5f), v[2].y, kRibbonEpsilon);
    EXPECT_NEAR(0.0f, v[4].y, kRibbonEpsilon);
    // Points at 0, 5 and 10 of 10 sample the gradient at 0, 0.5 and 1; indices 0, 3 and 5 each
    // fall in a different pair.
    EXPECT_EQ(params.p->colorGradient.EvaluateSingle(0.0f), v[0].color);
    EXPECT_EQ(params.p->colorGradient.EvaluateSingle(0.5f), v[3].color);
    EXPECT_EQ(params.p->colorGradient.EvaluateSingle(1.0f), v[5].color);
}

TEST(LineRibbon, CapOfOneVertexTurnsHalfARoundInTwoSteps)
{
    RibbonParameters params;
    params.p->numCapVertices = 1;
    const std::vector<LineRibbonVertex> v = Build(*params.p, {Vector3f(0, 0, 0), Vector3f(10, 0, 0)});
    // Two end pairs plus two caps of 3 pairs each. Vertices 0 to 5 are the start cap, 6 to 9 the
    // end pairs and 10 to 15 the end cap.
    ASSERT_EQ(4u + 12u, v.size());
    // Start cap: the rim from the side vector through a quarter turn each, paired with the end point.
    ExpectAt(v[0], 0, 1, 0, "start rim 0");
    ExpectAt(v[1], 0, 0, 0.5f, "start centre");
    ExpectAt(v[2], -1, 0, 0.5f, "start rim 1");
    ExpectAt(v[4], 0, -1, 1, "start rim 2");
    ExpectAt(v[5], 0, 0, 0.5f, "start centre");
    // End cap, turning the other way with the centre first.
    ExpectAt(v[10], 10, 0, 0.5f, "end centre");
    // The side (0, 1) turns clockwise through (1, 0) to (0, -1), so the middle rim vertex lies
    // beyond the end at x 11. At the start the opposite turn puts it at x -1.
    ExpectAt(v[11], 10, 1, 0, "end rim 0");
    ExpectAt(v[13], 11, 0, 0.5f, "end rim 1");
    ExpectAt(v[15], 10, -1, 1, "end rim 2");
}

TEST(LineRibbon, RoundedJoinOfFourSweepsFromTheIncomingToTheOutgoingSide)
{
    RibbonParameters params;
    params.p->numCornerVertices = 4;
    const std::vector<LineRibbonVertex> v =
        Build(*params.p, {Vector3f(0, 0, 0), Vector3f(10, 0, 0), Vector3f(10, 10, 0)});
    // The interior point gets 4 + 1 pairs, one for each end of the sweep and three between, 22.5
    // degrees apart.
    ASSERT_EQ(2u + 10u + 2u, v.size());
    // The inner point stays, the outer ones sweep around it at twice the half-width.
    for (int k = 0; k <= 4; ++k)
    {
        const LineRibbonVertex& outer = v[2 + 2 * k];
        const LineRibbonVertex& inner = v[3 + 2 * k];
        ExpectAt(inner, 9, 1, 0, "inner");
        EXPECT_NEAR(2.0f, std::hypot(outer.x - 9.0f, outer.y - 1.0f), 1e-3f) << k;
        EXPECT_EQ(1.0f, outer.v);
    }
    // Traced: the mitre (1, -1) with the sign -1 puts the pivot at (9, 1) and makes the radius -2.
    // The incoming side (0, 1) then gives (9, -1) and the outgoing side (-1, 0) gives (11, 1).
    ExpectAt(v[2], 9, -1, 1, "outer on the incoming side");
    ExpectAt(v[10], 11, 1, 1, "outer on the outgoing side");
}

TEST(LineRibbon, VertexCountMatchesTheFormulaForEveryCornerAndCapCount)
{
    // Includes bends both ways to the builder's join code and a repeated last point, whose segment
    // has length 0.
    RibbonParameters params;
    const std::vector<Vector3f> line = {Vector3f(0, 0, 0), Vector3f(3, 1, 0), Vector3f(3, 4, 0), Vector3f(-2, 2, 0),
                                        Vector3f(-2, 2, 0)};
    for (int c = 0; c <= 90; ++c)
    {
        // For corner counts divisible by ten each cap count from 0 to 90 is built, for the others
        // every seventh.
        for (int q = 0; q <= 90; q += (c % 10 == 0 ? 1 : 7))
        {
            params.p->numCornerVertices = c;
            params.p->numCapVertices = q;
            // The formula is written out again for 5 points, 3 of them interior: with c = 4 and q
            // = 7 it is 10 + 24 + 36 = 70.
            EXPECT_EQ(2u * 5 + 2u * 3 * c + (q > 0 ? 4u * (q + 2) : 0u), LineRibbonVertexCount(5, c, q));
            const std::vector<LineRibbonVertex> v = Build(*params.p, line);
            // Also sees failures recorded inside Build, and stops with the pair of counts that
            // caused them.
            if (::testing::Test::HasFailure())
                FAIL() << "c " << c << " q " << q;
        }
    }
    // Two points have no interior point, so the corner count adds nothing.
    EXPECT_EQ(4u, LineRibbonVertexCount(2, 90, 0));
}

TEST(LineRibbon, FacingTheViewerTheRibbonIsPerpendicularToTheLineOfSight)
{
    RibbonParameters params;
    params.p->alignment = LineParameters::kFaceView;
    // Camera space: the viewer at the origin looking down -z, the line across the view at depth 10.
    const std::vector<LineRibbonVertex> v = Build(*params.p, {Vector3f(-3, 2, -10), Vector3f(3, 2, -10)});
    ASSERT_EQ(4u, v.size());
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_NEAR(k < 2 ? -3.0f : 3.0f, v[k].x, kRibbonEpsilon) << k;
        // The line of sight (-3, 2, -10) crossed with the backward direction (-6, 0, 0) has x 0
        // and y 60, so the side is (0, 1) and the edges lie 1 above and below y 2.
        EXPECT_NEAR(1.0f, std::fabs(v[k].y - 2.0f), kRibbonEpsilon) << k;
        EXPECT_EQ(-10.0f, v[k].z);
    }
    // A segment straight along the line of sight has no side of its own: its points take the side of
    // the first point that has one, and every pair is still a full width across.
    const std::vector<LineRibbonVertex> along =
        Build(*params.p, {Vector3f(2, 2, -2), Vector3f(1, 1, -1), Vector3f(5, 1, -1)});
    // The first segment runs through the origin, so its cross product is zero at points 0 and 1.
    // The second gives (0, 1), which both then take over.
    ASSERT_EQ(6u, along.size());
    for (size_t k = 0; k < along.size(); k += 2)
    {
        ASSERT_TRUE(std::isfinite(along[k].x) && std::isfinite(along[k].y)) << k;
        EXPECT_NEAR(2.0f, std::hypot(along[k].x - along[k + 1].x, along[k].y - along[k + 1].y), kRibbonEpsilon) << k;
    }
    // The start and end pairs must have the same offset, not just the same width, because the side
    // was copied.
    EXPECT_NEAR(along[0].x - along[1].x, along[4].x - along[5].x, kRibbonEpsilon);
    EXPECT_NEAR(along[0].y - along[1].y, along[4].y - along[5].y, kRibbonEpsilon);
}

TEST(LineRibbon, OutputMatrixMapsTheBuiltVertices)
{
    RibbonParameters params;
    Matrix4x4f output;
    // The move is applied to finished vertices: the edge at (0, -1, 0) in build space ends up at
    // (100, 199, 300).
    output.SetTranslate(Vector3f(100, 200, 300));
    const std::vector<LineRibbonVertex> v =
        Build(*params.p, {Vector3f(0, 0, 0), Vector3f(10, 0, 0)}, Identity(), output);
    ExpectAt(v[0], 100, 199, 1, "moved");
    EXPECT_EQ(300.0f, v[0].z);
}
} // namespace
