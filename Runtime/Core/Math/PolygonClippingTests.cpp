/*
 * Checks the polygon clipper and the screen rectangle built from clipped, projected polygons, on
 * shapes whose results can be worked out by hand. The clipping tests pass vertices of one square
 * to planes perpendicular to x, and size their buffers from the vertex count: six output vertices
 * and four cap points for four vertices. The last two tests use a near plane that faces down
 * negative z, so geometry at positive z is behind it.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/PolygonClipping.h"

namespace
{
// Vertices 0 and 3 lie at x = -1 and vertices 1 and 2 at x = 1, so the plane x = 0 cuts edges 0-1
// and 2-3 at their midpoints.
const Vector3f kSquare[4] = {{-1.0f, -1.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}};

TEST(PolygonClipping, HalfBehindSquareKeepsFourVerticesAndTwoCaps)
{
    const Plane plane(Vector3f(1.0f, 0.0f, 0.0f), 0.0f); // keeps x >= 0
    Vector3f out[6];
    Vector3f caps[4];
    int outCount = -1;
    int capCount = 0;
    ASSERT_TRUE(ClipPolygonAgainstPlane(4, kSquare, plane, outCount, out, capCount, caps));
    ASSERT_EQ(outCount, 4);
    ASSERT_EQ(capCount, 2);
    // Vertex 0 is behind the plane, so the output opens with the crossing on edge 0-1 and closes
    // with the one on edge 2-3.
    EXPECT_EQ(out[0], Vector3f(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(out[1], Vector3f(1.0f, -1.0f, 0.0f));
    EXPECT_EQ(out[2], Vector3f(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(out[3], Vector3f(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(caps[0], Vector3f(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(caps[1], Vector3f(0.0f, 1.0f, 0.0f));
}

TEST(PolygonClipping, CapCountAccumulates)
{
    const Plane plane(Vector3f(1.0f, 0.0f, 0.0f), 0.0f);
    Vector3f out[6];
    Vector3f caps[4];
    int outCount = 0;
    int capCount = 0;
    ASSERT_TRUE(ClipPolygonAgainstPlane(4, kSquare, plane, outCount, out, capCount, caps));
    ASSERT_TRUE(ClipPolygonAgainstPlane(4, kSquare, plane, outCount, out, capCount, caps));
    EXPECT_EQ(capCount, 4);
}

TEST(PolygonClipping, WhollyBehindClipsToNothing)
{
    // The signed distance is x - 5, at most -4 on the square.
    const Plane plane(Vector3f(1.0f, 0.0f, 0.0f), -5.0f);
    Vector3f out[6];
    Vector3f caps[4];
    int outCount = -1;
    int capCount = 0;
    EXPECT_FALSE(ClipPolygonAgainstPlane(4, kSquare, plane, outCount, out, capCount, caps));
    EXPECT_EQ(outCount, 0);
    EXPECT_EQ(capCount, 0);
}

TEST(PolygonClipping, WhollyInFrontOrOnThePlaneIsKept)
{
    // The distance is x + 1, exactly 0 for vertices 0 and 3, so no edge changes side and no cap
    // point is written.
    const Plane plane(Vector3f(1.0f, 0.0f, 0.0f), 1.0f); // the left edge lies on the plane
    Vector3f out[6];
    Vector3f caps[4];
    int outCount = 0;
    int capCount = 0;
    ASSERT_TRUE(ClipPolygonAgainstPlane(4, kSquare, plane, outCount, out, capCount, caps));
    EXPECT_EQ(outCount, 4);
    EXPECT_EQ(capCount, 0);
}

TEST(PolygonClipping, FewerThanThreeVerticesClipToNothing)
{
    // Both vertices are well in front, so their count alone causes the refusal.
    const Plane plane(Vector3f(1.0f, 0.0f, 0.0f), 10.0f);
    Vector3f out[3];
    Vector3f caps[2];
    int outCount = -1;
    int capCount = 0;
    EXPECT_FALSE(ClipPolygonAgainstPlane(2, kSquare, plane, outCount, out, capCount, caps));
    EXPECT_EQ(outCount, 0);
}

TEST(PolygonClipping, ScreenRectClampsXYButNotZ)
{
    // A quad at z = -2 spanning x in [-1, 8]; near plane keeps z <= -1.
    const Vector3f quads[] = {{-1.0f, -0.5f, -2.0f}, {8.0f, -0.5f, -2.0f}, {8.0f, 0.5f, -2.0f}, {-1.0f, 0.5f, -2.0f},
                              {0.0f, 0.0f, 5.0f},    {1.0f, 0.0f, 5.0f},   {1.0f, 1.0f, 5.0f}};
    const uint8_t counts[] = {4, 3};
    Matrix4x4f projection;
    projection.SetPerspective(90.0f, 1.0f, 1.0f, 100.0f);
    const Plane nearPlane(Vector3f(0.0f, 0.0f, -1.0f), -1.0f);
    MinMaxAABB rect;
    CalculatePolygonsScreenRect(quads, counts, 2, nearPlane, projection, rect);
    EXPECT_FLOAT_EQ(rect.m_Min.x, -0.5f);
    EXPECT_FLOAT_EQ(rect.m_Max.x, 1.0f); // 4 clamped to 1
    EXPECT_FLOAT_EQ(rect.m_Min.y, -0.25f);
    EXPECT_FLOAT_EQ(rect.m_Max.y, 0.25f);
    EXPECT_GT(rect.m_Min.z, -1.0f);
    // The quad has a single depth. The triangle at z = 5 would add another if it were not clipped
    // away, although its projected x and y would stay within the rectangle.
    EXPECT_EQ(rect.m_Min.z, rect.m_Max.z);
}

TEST(PolygonClipping, ScreenRectOfPolygonsBehindTheNearPlaneOnlyClamps)
{
    const Vector3f triangle[] = {{0.0f, 0.0f, 5.0f}, {1.0f, 0.0f, 5.0f}, {1.0f, 1.0f, 5.0f}};
    const uint8_t counts[] = {3};
    const Plane nearPlane(Vector3f(0.0f, 0.0f, -1.0f), -1.0f);
    // The box starts larger than the screen, which shows that the clamp runs even when no polygon
    // contributes.
    MinMaxAABB rect(Vector3f(-5.0f, -5.0f, -5.0f), Vector3f(5.0f, 5.0f, 5.0f));
    CalculatePolygonsScreenRect(triangle, counts, 1, nearPlane, Matrix4x4f::identity, rect);
    EXPECT_EQ(rect.m_Min, Vector3f(-1.0f, -1.0f, -5.0f));
    EXPECT_EQ(rect.m_Max, Vector3f(1.0f, 1.0f, 5.0f));
}
} // namespace
