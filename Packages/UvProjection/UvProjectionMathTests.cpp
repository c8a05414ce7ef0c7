// The projection's arithmetic on plain arrays: camera-view coordinates with flips, scale and a fitted
// texture, spherical coordinates ahead, right and up (x = 0 without a division by zero), points the
// camera cannot place, and the seam split of triangles whose u wraps.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Packages/UvProjection/SphereCoords.h"
#include "Packages/UvProjection/UvProjectionMath.h"

namespace uvprojectionmathtests
{
using namespace Packages::UvProjection;
using VantoEngine::Vector2;
using VantoEngine::Vector3;

// Absolute tolerance, so it allows the same error at 0 as at 2.
constexpr float kTolerance = 1e-5f;

// A clip matrix that maps (x, y) in -1..1 at w = 1 to themselves: viewport = (x + 1) / 2.
VantoEngine::Matrix4x4 IdentityClip()
{
    return VantoEngine::Matrix4x4::get_identity();
}

// Projects a single vertex and returns its coordinates. The start value of -7 is one no case
// expects, so an output left unwritten shows up as a mismatch. The result of ProjectUvs is the
// number of points it could not place, so 0 also asserts that this vertex was placed.
Vector2 ProjectOne(const UvProjectionSettings& settings, Vector3 vertex)
{
    Vector2 uv{-7.0f, -7.0f};
    EXPECT_EQ(0, ProjectUvs(settings, std::span<const Vector3>(&vertex, 1), std::span<Vector2>(&uv, 1)));
    return uv;
}

struct CameraViewCase
{
    const char* name;
    // Passed in as the mesh vertex; with the identity matrix it is also the clip position.
    Vector3 clipPoint;
    bool flipU;
    bool flipV;
    float uvScale;
    Vector2 expected;
};

TEST(UvProjectionMathTest, CameraViewCoordinatesFollowTheViewportWithFlipsAndScale)
{
    // The corner cases fix the order of the steps. Lower left has v = (-1 + 1) / 2 = 0; flipped it
    // is 1 - 0 = 1, and scaled by 2 it is 2. Scaling before the flip would give 1 - 0 * 2 = 1 and
    // fail. The centre cases show that a flip mirrors about 0.5.
    const CameraViewCase cases[] = {
        {"centre", {0.0f, 0.0f, 0.5f}, false, false, 1.0f, {0.5f, 0.5f}},
        {"centre mirrored", {0.0f, 0.0f, 0.5f}, true, true, 1.0f, {0.5f, 0.5f}},
        {"lower left", {-1.0f, -1.0f, 0.5f}, false, false, 1.0f, {0.0f, 0.0f}},
        {"lower left, v flipped", {-1.0f, -1.0f, 0.5f}, false, true, 1.0f, {0.0f, 1.0f}},
        {"lower left, v flipped, scale 2", {-1.0f, -1.0f, 0.5f}, false, true, 2.0f, {0.0f, 2.0f}},
        {"upper right, u flipped", {1.0f, 1.0f, 0.5f}, true, false, 1.0f, {0.0f, 1.0f}},
    };
    for (const CameraViewCase& c : cases)
    {
        UvProjectionSettings settings;
        settings.meshToClip = IdentityClip();
        settings.flipU = c.flipU;
        settings.flipV = c.flipV;
        settings.uvScale = c.uvScale;
        const Vector2 uv = ProjectOne(settings, c.clipPoint);
        EXPECT_NEAR(c.expected.x, uv.x, kTolerance) << c.name;
        EXPECT_NEAR(c.expected.y, uv.y, kTolerance) << c.name;
    }
}

TEST(UvProjectionMathTest, ATwoToOneTextureFitsAcrossTheWidthOfASixteenByNineView)
{
    // At full width a 2:1 texture is 1920 / 2 = 960 pixels high in a view of 1080. The v scale is
    // therefore 1080 / 960 = 1.125, and the 120 pixels left over are shared by both edges, which
    // makes the offset 60 / 1080.
    const TextureFit fit = FitTexture(1920.0f, 1080.0f, 2.0f);
    EXPECT_NEAR(1.0f, fit.scale.x, kTolerance);
    EXPECT_NEAR(1.125f, fit.scale.y, kTolerance);
    EXPECT_NEAR(0.0f, fit.offset.x, kTolerance);
    EXPECT_NEAR(120.0f * 0.5f / 1080.0f, fit.offset.y, kTolerance);
    // A tall texture fills the height instead; an equal one changes nothing.
    const TextureFit tall = FitTexture(1920.0f, 1080.0f, 1.0f);
    // At full height a 1:1 texture is 1080 pixels wide, so the scaling moves to u: 1920 / 1080.
    EXPECT_NEAR(1920.0f / 1080.0f, tall.scale.x, kTolerance);
    EXPECT_NEAR(1.0f, tall.scale.y, kTolerance);
    const TextureFit same = FitTexture(200.0f, 100.0f, 2.0f);
    EXPECT_NEAR(1.0f, same.scale.x, kTolerance);
    EXPECT_NEAR(1.0f, same.scale.y, kTolerance);

    UvProjectionSettings settings;
    settings.fitted = true;
    settings.fit = fit;
    // The view's centre must stay the texture's centre: (0.5 - 60 / 1080) * 1.125 = 0.5. Scaling
    // before taking off the offset would give about 0.507, well outside the tolerance.
    const Vector2 centre = ProjectOne(settings, {0.0f, 0.0f, 0.5f});
    EXPECT_NEAR(0.5f, centre.x, kTolerance);
    EXPECT_NEAR(0.5f, centre.y, kTolerance);
}

struct SphericalCase
{
    const char* name;
    Vector3 cameraPoint;
    Vector2 expected;
};

TEST(UvProjectionMathTest, SphericalCoordinatesTakeTheDirectionFromTheCamera)
{
    // The expected values follow u = 1 - polar / 2pi and v = 0.5 + elevation / pi. Ahead has polar
    // pi/2, so u = 0.75; right has polar 0, so u = 1; left has polar pi, so u = 0.5. Up has x and
    // z both 0 and still gets a defined u of 1. The far point rises at 45 degrees, which gives v =
    // 0.5 + 0.25.
    const SphericalCase cases[] = {
        {"ahead", {0.0f, 0.0f, 5.0f}, {0.75f, 0.5f}},
        {"right", {5.0f, 0.0f, 0.0f}, {1.0f, 0.5f}},
        {"left", {-5.0f, 0.0f, 0.0f}, {0.5f, 0.5f}},
        {"up", {0.0f, 5.0f, 0.0f}, {1.0f, 1.0f}},
        // Farther than the radius limit: the elevation is still the point's own.
        {"far up and ahead", {0.0f, 400.0f, 400.0f}, {0.75f, 0.75f}},
    };
    for (const SphericalCase& c : cases)
    {
        // The matrices keep their defaults here, so each vertex is given directly as a
        // camera-space point.
        UvProjectionSettings settings;
        settings.type = UVProjectionType::Spherical;
        const Vector2 uv = ProjectOne(settings, c.cameraPoint);
        EXPECT_NEAR(c.expected.x, uv.x, kTolerance) << c.name;
        EXPECT_NEAR(c.expected.y, uv.y, kTolerance) << c.name;
    }
}

TEST(UvProjectionMathTest, APointOnTheCameraAxisPlaneTakesTheSmallestPositiveXInstead)
{
    SphereCoords s;
    s.minRadius = kMinSphereRadius;
    s.maxRadius = 50.0f;
    s.maxPolar = 2.0f * std::numbers::pi_v<float>;
    s.minElevation = -std::numbers::pi_v<float>;
    s.maxElevation = std::numbers::pi_v<float>;
    // With x = 0 the quotient z / x has no value; a tiny positive x makes it huge, and its arc
    // tangent comes out as pi/2.
    s.FromPoint({0.0f, 0.0f, 3.0f});
    EXPECT_NEAR(std::numbers::pi_v<float> / 2.0f, s.polar, kTolerance);
    s.FromPoint({0.0f, 0.0f, -3.0f});
    EXPECT_TRUE(std::isfinite(s.polar));
    // At the camera itself there is no direction at all: the radius comes out as the minimum
    // instead of 0, and the elevation as 0.
    s.FromPoint({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(std::isfinite(s.polar));
    EXPECT_FLOAT_EQ(kMinSphereRadius, s.radius);
    EXPECT_EQ(0.0f, s.elevation);
    // The polar angle wraps around its range.
    s.SetPolar(-std::numbers::pi_v<float> / 2.0f);
    // -pi/2 lies below the range and comes back one full turn higher, at 1.5 pi.
    EXPECT_NEAR(1.5f * std::numbers::pi_v<float>, s.polar, kTolerance);
    // The way back from angles to a point: at elevation pi/2 the whole radius of 2 points up, so y
    // = 2.
    const Vector3 back = SphereCoords(2.0f, 0.0f, std::numbers::pi_v<float> / 2.0f, 0.1f, 50.0f, 0.0f,
                                      2.0f * std::numbers::pi_v<float>, -3.2f, 3.2f)
                             .ToPoint();
    EXPECT_NEAR(2.0f, back.y, kTolerance);
}

TEST(UvProjectionMathTest, APointTheCameraCannotPlaceGetsZeroAndIsCounted)
{
    UvProjectionSettings settings;
    settings.meshToClip = IdentityClip();
    settings.meshToClip.m33 = 0.0f; // w = 0 for every point at the origin plane
    const Vector3 vertices[] = {{0.3f, 0.2f, 0.0f}, {0.1f, 0.1f, 0.0f}};
    // Filled with 9 so that the zeros checked below must have been written by the call.
    Vector2 uvs[2] = {{9.0f, 9.0f}, {9.0f, 9.0f}};
    EXPECT_EQ(2, ProjectUvs(settings, vertices, uvs));
    for (const Vector2& uv : uvs)
    {
        EXPECT_EQ(0.0f, uv.x);
        EXPECT_EQ(0.0f, uv.y);
    }
    // Behind the camera (negative w) a point is projected through its w, as the camera places it.
    settings.meshToClip = IdentityClip();
    // Here w = -1, so x = 0.5 / -1 = -0.5 and u = (-0.5 + 1) / 2 = 0.25. Dividing by the size of w
    // alone would give 0.75. ProjectOne also checks that the point is not counted as unplaced.
    settings.meshToClip.m33 = -1.0f;
    const Vector2 behind = ProjectOne(settings, {0.5f, 0.0f, 0.0f});
    EXPECT_NEAR(0.25f, behind.x, kTolerance);
}

TEST(UvProjectionMathTest, ATriangleAcrossTheSeamGetsLoweredCopiesOfItsHighCorners)
{
    const Vector3 vertices[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
    const Vector3 normals[] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    // The first triangle wraps: 0.95 and 0.97 lie just before the seam, 0.02 just after it. In the
    // second the corners differ by at most 0.20, so it keeps its indices.
    const Vector2 uvs[] = {{0.95f, 0.1f}, {0.02f, 0.2f}, {0.97f, 0.3f}, {0.10f, 0.4f}, {0.20f, 0.5f}, {0.30f, 0.6f}};
    const int32_t triangles[] = {0, 1, 2, 3, 4, 5};
    const SeamSplitResult split = SplitSeams(triangles, vertices, normals, uvs, 0.25f, 1.0f);

    ASSERT_EQ(8u, split.vertices.size());
    ASSERT_EQ(8u, split.uvs.size());
    ASSERT_EQ(8u, split.normals.size());
    // Copies are appended after the six originals, as 6 and 7, and just the wrapping triangle is
    // pointed at them.
    EXPECT_EQ((std::vector<int32_t>{6, 1, 7, 3, 4, 5}), split.triangles);
    // Corner 0 copied for pair 1-0, corner 2 for pair 2-1; pair 0-2 then sees -0.05 and -0.03.
    EXPECT_NEAR(-0.05f, split.uvs[6].x, kTolerance);
    EXPECT_FLOAT_EQ(0.1f, split.uvs[6].y);
    EXPECT_NEAR(-0.03f, split.uvs[7].x, kTolerance);
    EXPECT_FLOAT_EQ(0.3f, split.uvs[7].y);
    EXPECT_EQ(vertices[0].x, split.vertices[6].x);
    EXPECT_EQ(vertices[2].x, split.vertices[7].x);
    // Normal 2 is the only one with x = 1, so this shows that a copy takes the normal of its own
    // source corner.
    EXPECT_EQ(normals[2].x, split.normals[7].x);
    // The originals keep their place and u, so another triangle sharing such a vertex would be
    // unaffected.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(uvs[i].x, split.uvs[static_cast<size_t>(i)].x) << i;
}

TEST(UvProjectionMathTest, SplittingAMeshWithoutNormalsCarriesNone)
{
    const Vector3 vertices[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    // The jump from 0.9 to 0.1 forces at least one copy. The size check below asks for more than
    // three vertices without fixing how many.
    const Vector2 uvs[] = {{0.9f, 0.0f}, {0.1f, 0.0f}, {0.5f, 0.0f}};
    const int32_t triangles[] = {0, 1, 2};
    const SeamSplitResult split = SplitSeams(triangles, vertices, {}, uvs, 0.25f, 1.0f);
    EXPECT_TRUE(split.normals.empty());
    EXPECT_EQ(split.vertices.size(), split.uvs.size());
    EXPECT_GT(split.vertices.size(), 3u);
}

TEST(UvProjectionMathTest, ATriangleNamingAMissingVertexIsDropped)
{
    const Vector3 vertices[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const Vector2 uvs[] = {{0.1f, 0.0f}, {0.2f, 0.0f}, {0.3f, 0.0f}};
    // Index 3 is one past the last of the three vertices and -1 lies before the first. Either one
    // drops its whole triangle, while the valid triangle before them keeps its indices.
    const int32_t triangles[] = {0, 1, 2, 0, 1, 3, -1, 0, 1};
    const SeamSplitResult split = SplitSeams(triangles, vertices, {}, uvs, 0.25f, 1.0f);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), split.triangles);
}
} // namespace uvprojectionmathtests
