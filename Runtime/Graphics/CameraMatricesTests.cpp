/*
 * Checks the camera's matrices, pixel rectangles and coordinate conversions against results
 * obtained another way: reference projections computed in double precision, hand-worked positions,
 * or a round trip back to the input. Tests build cameras through the fixture, change them by their
 * setters and compare what the getters return. Since the getters cache, several tests read a
 * matrix before changing the camera, so that a missing invalidation would show. The table-driven
 * tests reuse one camera across their rows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Core/Math/Random.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Graphics/CameraTestSupport.h"

namespace
{
// The expected numbers rest on an 800 by 600 screen and on new cameras having near 0.3, far 1000,
// a field of view of 60 and orthographic size 5. Changing those defaults breaks many of the tests
// below.
class CameraMatricesTest : public CameraTestBase
{
};

// Written out from the textbook forms, independently of the math library: the clip z runs from -1 at
// the near plane to 1 at the far plane.
Matrix4x4f CameraReferenceFrustum(double l, double r, double b, double t, double n, double f)
{
    // The elements are given row by row. The last row (0, 0, -1, 0) makes w the distance ahead of
    // the camera, as view space looks down negative z.
    return Matrix4x4f(float(2 * n / (r - l)), 0, float((r + l) / (r - l)), 0, 0, float(2 * n / (t - b)),
                      float((t + b) / (t - b)), 0, 0, 0, float(-(f + n) / (f - n)), float(-2 * f * n / (f - n)), 0, 0,
                      -1, 0);
}

Matrix4x4f CameraReferencePerspective(double fovDegrees, double aspect, double n, double f)
{
    // Dividing by 360 instead of 180 halves the angle while converting to radians: 90 degrees
    // gives tan(pi / 4) = 1, so top equals n.
    const double top = n * std::tan(fovDegrees * std::numbers::pi / 360.0);
    return CameraReferenceFrustum(-top * aspect, top * aspect, -top, top, n, f);
}

Matrix4x4f CameraReferenceOrtho(double l, double r, double b, double t, double n, double f)
{
    // The last row is (0, 0, 0, 1), so w stays 1 and size does not depend on distance.
    return Matrix4x4f(float(2 / (r - l)), 0, 0, float(-(r + l) / (r - l)), 0, float(2 / (t - b)), 0,
                      float(-(t + b) / (t - b)), 0, 0, float(-2 / (f - n)), float(-(f + n) / (f - n)), 0, 0, 0, 1);
}

// The tolerance is absolute for elements up to 1 in magnitude and relative above that: at 1e-5 an
// expected 200 may be off by 0.002.
void ExpectMatrixNear(const Matrix4x4f& expected, const Matrix4x4f& actual, float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected[i], actual[i], tolerance * std::max(1.0f, std::abs(expected[i]))) << "element " << i;
}

// The tolerance is absolute for each component, so callers choose it to suit the size of their
// coordinates.
void ExpectVectorNear(const Vector3f& expected, const Vector3f& actual, float tolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

TEST_F(CameraMatricesTest, ProjectionsMatchTheTextbookForms)
{
    Camera& camera = MakeCamera("camera");
    camera.SetNear(0.5f);
    camera.SetFar(200.0f);
    camera.SetFov(70.0f);
    // No aspect has been set yet, so it follows the 800 by 600 target.
    ExpectMatrixNear(CameraReferencePerspective(70.0, 800.0 / 600.0, 0.5, 200.0), camera.GetProjectionMatrix());

    camera.SetOrthographic(true);
    camera.SetOrthographicSize(4.0f);
    camera.SetAspect(2.0f);
    // Size 4 is half the height, and aspect 2 makes half the width 8.
    ExpectMatrixNear(CameraReferenceOrtho(-8, 8, -4, 4, 0.5, 200), camera.GetProjectionMatrix());

    // The shadow code's projection with other planes and angle; orthographic cameras keep their size.
    ExpectMatrixNear(CameraReferenceOrtho(-8, 8, -4, 4, 1, 10), camera.CalculateProjectionMatrix(1, 10, 30, 5));
    // The same arguments now count in full: angle 30 and aspect 5 replace the camera's own 70 and
    // 2.
    camera.SetOrthographic(false);
    ExpectMatrixNear(CameraReferencePerspective(30, 5, 1, 10), camera.CalculateProjectionMatrix(1, 10, 30, 5));
}

TEST_F(CameraMatricesTest, ViewIsTheMirroredInverseOfTheTransformWithoutScale)
{
    Camera& camera = MakeCamera("camera");
    Transform& transform = TransformOf(camera);
    transform.SetPosition(Vector3f(1, 2, 3));
    transform.SetRotation(EulerToQuaternion(Vector3f(0.3f, 1.1f, -0.4f), kOrderZXY));
    // Must leave no trace in the view. If the scale got in, the point below would come out at z =
    // -7/9 instead of -7/3.
    transform.SetLocalScale(Vector3f(3, 3, 3));
    const Matrix4x4f view = camera.GetWorldToCameraMatrix();
    // A point ahead of the camera is at negative z in view space, at its distance.
    const Vector3f ahead = transform.GetPosition() + transform.TransformDirection(Vector3f(0, 0, 1)) * 7.0f / 3.0f;
    ExpectVectorNear(Vector3f(0, 0, -7.0f / 3.0f), view.MultiplyPoint3(ahead), 1e-4f);
    // The inverse of the view takes the view-space origin back to the camera's position.
    ExpectVectorNear(transform.GetPosition(), camera.GetCameraToWorldMatrix().GetPosition(), 1e-4f);

    Matrix4x4f clip = camera.GetProjectionMatrix();
    clip *= view;
    ExpectMatrixNear(clip, camera.GetWorldToClipMatrix());
    ExpectMatrixNear(clip, camera.GetCullingWorldToClipMatrix());

    // Scales by 2 and shifts x by 1, which no transform without scale could produce, so a rebuilt
    // view cannot be mistaken for it.
    const Matrix4x4f custom(2, 0, 0, 1, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1);
    camera.SetWorldToCameraMatrix(custom);
    // Moving the transform normally makes the view stale; here the custom matrix has to survive
    // it.
    transform.SetPosition(Vector3f(9, 9, 9));
    ExpectMatrixNear(custom, camera.GetWorldToCameraMatrix());
    clip = camera.GetProjectionMatrix();
    clip *= custom;
    ExpectMatrixNear(clip, camera.GetWorldToClipMatrix());
}

TEST_F(CameraMatricesTest, ParameterChangesRecomputeTheCachedProjectionUnlessCustom)
{
    Camera& camera = MakeCamera("camera");
    camera.SetAspect(1.0f);
    // A copy, because the getter returns a reference to the cache that the next call overwrites.
    // Reading it here also leaves the cache clean, so SetFov has to invalidate it.
    const Matrix4x4f before = camera.GetWorldToClipMatrix();
    camera.SetFov(90.0f);
    EXPECT_FALSE(CompareApproximately(before, camera.GetWorldToClipMatrix()));
    ExpectMatrixNear(CameraReferencePerspective(90, 1, 0.3, 1000), camera.GetProjectionMatrix());

    const Matrix4x4f custom = CameraReferenceFrustum(-1, 3, -1, 1, 2, 50);
    camera.SetProjectionMatrix(custom);
    // Has no visible effect while the custom matrix is in force, but the value is kept: after the
    // reset the projection has an angle of 10, not 90.
    camera.SetFov(10.0f);
    ExpectMatrixNear(custom, camera.GetProjectionMatrix());
    camera.ResetProjectionMatrix();
    ExpectMatrixNear(CameraReferencePerspective(10, 1, 0.3, 1000), camera.GetProjectionMatrix());
}

TEST_F(CameraMatricesTest, SkyboxProjectionTakesANewNearAndIgnoresAnObliqueProjection)
{
    Camera& camera = MakeCamera("camera");
    camera.SetAspect(1.5f);
    camera.SetNear(1.0f);
    camera.SetFar(100.0f);
    // The requested near of 0.25 replaces the camera's 1, while angle, aspect and far stay.
    ExpectMatrixNear(CameraReferencePerspective(60, 1.5, 0.25, 100), camera.GetSkyboxProjectionMatrix(0.25f));

    // Off-centre: the slopes and the shift are kept.
    camera.SetProjectionMatrix(CameraReferenceFrustum(-1, 3, -2, 1, 1, 100));
    // Moving near from 1 to 2 doubles the window, -1..3 to -2..6 and -2..1 to -4..2, which leaves
    // the slopes as they were.
    ExpectMatrixNear(CameraReferenceFrustum(-2, 6, -4, 2, 2, 100), camera.GetSkyboxProjectionMatrix(2.0f));

    // An oblique near plane tilts the z row: the skybox keeps the projection it had.
    Matrix4x4f oblique = CameraReferenceFrustum(-1, 1, -1, 1, 1, 100);
    // Non-zero x and y elements in the z row are what SetProjectionMatrix recognises as oblique.
    oblique.Get(2, 0) = 0.3f;
    oblique.Get(2, 1) = -0.2f;
    camera.SetProjectionMatrix(oblique);
    ExpectMatrixNear(oblique, camera.GetProjectionMatrix());
    // Still the off-centre matrix set before, although the camera itself now uses the oblique one.
    ExpectMatrixNear(CameraReferenceFrustum(-2, 6, -4, 2, 2, 100), camera.GetSkyboxProjectionMatrix(2.0f));

    camera.ResetProjectionMatrix();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(2.0f);
    // Half the width is 2 * 1.5 = 3. Unlike the perspective case, a new near changes only the
    // depth terms and leaves the window alone.
    ExpectMatrixNear(CameraReferenceOrtho(-3, 3, -2, 2, 5, 100), camera.GetSkyboxProjectionMatrix(5.0f));
}

TEST_F(CameraMatricesTest, NearAndFarAreReadBackFromAPlainCustomProjection)
{
    Camera& camera = MakeCamera("camera");
    EXPECT_FLOAT_EQ(0.3f, camera.GetProjectionNear()) << "no custom projection: the fields";
    // The camera's fields remain 0.3 and 1000, so 2 and 50 can only have come out of the matrix.
    camera.SetProjectionMatrix(CameraReferencePerspective(50, 1.25, 2, 50));
    EXPECT_NEAR(2.0f, camera.GetProjectionNear(), 1e-4f);
    // The tolerance is wider than for near because far results from the small difference 52/48 -
    // 1, which magnifies rounding.
    EXPECT_NEAR(50.0f, camera.GetProjectionFar(), 1e-2f);
    camera.SetProjectionMatrix(CameraReferenceOrtho(-1, 1, -1, 1, 3, 40));
    EXPECT_NEAR(3.0f, camera.GetProjectionNear(), 1e-4f);
    EXPECT_NEAR(40.0f, camera.GetProjectionFar(), 1e-3f);
    // The window from -1 to 3 puts (3 - 1) / 4 = 0.5 into element (0, 2), which rules out reading
    // the planes back.
    camera.SetProjectionMatrix(CameraReferenceFrustum(-1, 3, -1, 1, 2, 50));
    EXPECT_FLOAT_EQ(0.3f, camera.GetProjectionNear()) << "off-centre: the fields";
    EXPECT_EQ(1000.0f, camera.GetProjectionFar());
}

TEST_F(CameraMatricesTest, PixelRectanglesFollowTheTargetAndRound)
{
    Camera& camera = MakeCamera("camera");
    // Reaches from 400 to 1040 and is cut at the screen's right edge, 800.
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.8f, 1.0f));
    EXPECT_EQ(Rectf(400, 0, 400, 600), camera.GetScreenViewportRect());
    // Spans -400 to -200 horizontally, wholly off the left side, so the width becomes 0 while y
    // and height keep their 150 and 300.
    camera.SetNormalizedViewportRect(Rectf(-0.5f, 0.25f, 0.25f, 0.5f));
    EXPECT_EQ(Rectf(0, 150, 0, 300), camera.GetScreenViewportRect()) << "clipped to the target";
    // From here on fractions refer to the 100 by 40 texture instead of the screen.
    camera.SetTargetTexture(&MakeTargetTexture(100, 40));
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Rectf(50, 20, 50, 20), camera.GetScreenViewportRect());

    struct Case
    {
        Rectf in, out;
    };
    // In the first row the left edge is floor(1.0) = 1 and the right edge trunc(11.4) = 11, so the
    // width is 10. The second row grows from 1.2 to 2 because its edges round apart, and the third
    // is already whole and must not change.
    const Case cases[] = {
        {Rectf(0.5f, 0.5f, 10.4f, 10.4f), Rectf(1, 1, 10, 10)},
        {Rectf(0.4f, 1.5f, 1.2f, 0.0f), Rectf(0, 2, 2, 0)},
        {Rectf(2.0f, 3.0f, 4.0f, 5.0f), Rectf(2, 3, 4, 5)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.out, RoundPixelRect(c.in)) << c.in.x << " " << c.in.width;
}

TEST_F(CameraMatricesTest, ValidityRefusesEmptyOrDegenerateViews)
{
    struct Case
    {
        const char* what;
        Rectf rect;
        bool orthographic;
        float nearPlane, farPlane, fov, size;
        bool valid;
    };
    // Rows vary the default just enough to cross one limit. The two off-screen rectangles touch
    // the target's edge exactly, and near 0 appears twice because it is refused for perspective
    // but accepted for orthographic.
    const Case cases[] = {
        {"default", Rectf(0, 0, 1, 1), false, 0.3f, 1000, 60, 5, true},
        {"width 0", Rectf(0, 0, 0, 1), false, 0.3f, 1000, 60, 5, false},
        {"off the right", Rectf(1, 0, 1, 1), false, 0.3f, 1000, 60, 5, false},
        {"off the bottom", Rectf(0, -1, 1, 1), false, 0.3f, 1000, 60, 5, false},
        {"far equals near", Rectf(0, 0, 1, 1), false, 2, 2, 60, 5, false},
        {"perspective near 0", Rectf(0, 0, 1, 1), false, 0, 1000, 60, 5, false},
        {"orthographic near 0", Rectf(0, 0, 1, 1), true, 0, 1000, 60, 5, true},
        {"fov 0", Rectf(0, 0, 1, 1), false, 0.3f, 1000, 0, 5, false},
        {"size 0", Rectf(0, 0, 1, 1), true, 0.3f, 1000, 60, 0, false},
    };
    Camera& camera = MakeCamera("camera");
    for (const Case& c : cases)
    {
        // Every parameter is set for each row, so nothing carries over from the row before.
        camera.SetNormalizedViewportRect(c.rect);
        camera.SetOrthographic(c.orthographic);
        camera.SetNear(c.nearPlane);
        camera.SetFar(c.farPlane);
        camera.SetFov(c.fov);
        camera.SetOrthographicSize(c.size);
        EXPECT_EQ(c.valid, camera.IsValidToRender()) << c.what;
    }
}

TEST_F(CameraMatricesTest, WorldAndScreenRoundTripForBothProjections)
{
    Camera& camera = MakeCamera("camera");
    TransformOf(camera).SetPosition(Vector3f(3, -2, 5));
    TransformOf(camera).SetRotation(EulerToQuaternion(Vector3f(0.2f, -0.7f, 0.1f), kOrderZXY));
    // On 800 by 600 this comes to 80, 120, 560 and 360. Whole pixels make the rounded and
    // unrounded rectangles agree, which the viewport round trip below needs, since it passes
    // through both.
    camera.SetNormalizedViewportRect(Rectf(0.1f, 0.2f, 0.7f, 0.6f));
    // A fixed seed gives the same points on each run, so a failure can be repeated.
    Rand random{123456789u, 362436069u, 521288629u, 98u};
    for (bool orthographic : {false, true})
    {
        camera.SetOrthographic(orthographic);
        const Rectf rect = camera.GetScreenPixelRect();
        for (int i = 0; i < 200; ++i)
        {
            // The third component is a distance from 1 to 201, beyond the near plane of 0.3.
            const Vector3f screen(rect.x + random.GetFloat() * rect.width, rect.y + random.GetFloat() * rect.height,
                                  1.0f + random.GetFloat() * 200.0f);
            const Vector3f world = camera.ScreenToWorldPoint(screen);
            bool ok = false;
            const Vector3f back = camera.WorldToScreenPoint(world, &ok);
            // Stops the test at once, as comparing a failed conversion's (0, 0, 0) would only add
            // misleading errors.
            ASSERT_TRUE(ok);
            ExpectVectorNear(screen, back, 2e-2f);
            const Vector3f viewport = camera.WorldToViewportPoint(world);
            // The viewport trip starts from the world point, so it also covers the two conversions
            // that chain through screen coordinates.
            ExpectVectorNear(world, camera.ViewportToWorldPoint(viewport), 2e-2f);
        }
    }
}

TEST_F(CameraMatricesTest, ScreenCentreAtADistanceLiesThatFarAhead)
{
    Camera& camera = MakeCamera("camera");
    TransformOf(camera).SetPosition(Vector3f(1, 1, 1));
    // A quarter turn about y makes the camera look along +x, so 10 units ahead of (1, 1, 1) is
    // (11, 1, 1).
    TransformOf(camera).SetRotation(EulerToQuaternion(Vector3f(0, std::numbers::pi_v<float> / 2, 0), kOrderZXY));
    for (bool orthographic : {false, true})
    {
        camera.SetOrthographic(orthographic);
        // Pixel (400, 300) is the middle of the screen. The result is the same for both
        // projections because z is a distance along the view axis, not a projected depth.
        ExpectVectorNear(Vector3f(11, 1, 1), camera.ScreenToWorldPoint(Vector3f(400, 300, 10)), 1e-3f);
        ExpectVectorNear(Vector3f(11, 1, 1), camera.ViewportToWorldPoint(Vector3f(0.5f, 0.5f, 10)), 1e-3f);
    }
}

TEST_F(CameraMatricesTest, PointInTheCameraPlaneHasNoScreenPoint)
{
    Camera& camera = MakeCamera("camera");
    // Starts out true, so the check below proves that the call wrote false.
    bool ok = true;
    // The camera has not been moved from the origin and looks along z, so a point with z = 0 has
    // clip w 0.
    EXPECT_EQ(Vector3f::zero, camera.WorldToScreenPoint(Vector3f(5, 3, 0), &ok));
    EXPECT_FALSE(ok);
}

// Cameras that cannot render still answer scripts: never NaN; an unprojection fails, giving (0, 0, 0) and the ray
// from the camera position straight ahead.
TEST_F(CameraMatricesTest, DegenerateCamerasFailTheirConversionsInsteadOfAnsweringNaN)
{
    struct Case
    {
        const char* what;
        bool orthographic;
        float size, nearPlane, farPlane, fov;
        Rectf rect;
    };
    // The first three rows spoil the projection matrix; in the last the matrix is sound and the
    // division by the rectangle's size fails instead.
    const Case cases[] = {
        {"orthographic size 0", true, 0.0f, 0.3f, 1000.0f, 60.0f, Rectf(0, 0, 1, 1)},
        {"near equal to far", false, 5.0f, 5.0f, 5.0f, 60.0f, Rectf(0, 0, 1, 1)},
        {"field of view 0", false, 5.0f, 0.3f, 1000.0f, 0.0f, Rectf(0, 0, 1, 1)},
        {"empty rectangle", false, 5.0f, 0.3f, 1000.0f, 60.0f, Rectf(0.5f, 0.5f, 0, 0)},
    };
    Camera& camera = MakeCamera("camera");
    TransformOf(camera).SetPosition(Vector3f(1, 2, 3));
    for (const Case& c : cases)
    {
        camera.SetOrthographic(c.orthographic);
        camera.SetOrthographicSize(c.size);
        camera.SetNear(c.nearPlane);
        camera.SetFar(c.farPlane);
        camera.SetFov(c.fov);
        camera.SetNormalizedViewportRect(c.rect);
        // Some of them still place a point on the screen (the depth row plays no part); none answers NaN.
        bool ok = true;
        // The point lies 13 units behind the camera, which by itself is no reason to fail.
        const Vector3f screen = camera.WorldToScreenPoint(Vector3f(2, 3, -10), &ok);
        EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.y) && std::isfinite(screen.z)) << c.what;
        // Either outcome is accepted, but a failure must come with exactly (0, 0, 0).
        EXPECT_TRUE(ok || screen == Vector3f::zero) << c.what;
        EXPECT_EQ(Vector3f::zero, camera.ScreenToWorldPoint(Vector3f(100, 100, 10))) << c.what;
        EXPECT_EQ(Vector3f::zero, camera.ViewportToWorldPoint(Vector3f(0.5f, 0.5f, 10))) << c.what;
        const Ray ray = camera.ScreenPointToRay(Vector2f(100, 100));
        EXPECT_EQ(Vector3f(1, 2, 3), ray.m_Origin) << c.what;
        // The camera is not rotated, so the fallback's fixed +z is also straight ahead.
        EXPECT_EQ(Vector3f(0, 0, 1), ray.m_Direction) << c.what;
    }
}

TEST_F(CameraMatricesTest, RaysStartOnTheNearPlaneAndOrthographicRaysAreParallel)
{
    Camera& camera = MakeCamera("camera");
    TransformOf(camera).SetPosition(Vector3f(0, 0, -10));
    const Ray centre = camera.ScreenPointToRay(Vector2f(400, 300));
    // Near 0.3 in front of z = -10 is z = -9.7.
    ExpectVectorNear(Vector3f(0, 0, -9.7f), centre.m_Origin, 1e-4f);
    ExpectVectorNear(Vector3f(0, 0, 1), centre.m_Direction, 1e-5f);
    const Ray corner = camera.ViewportPointToRay(Vector2f(1, 1));
    EXPECT_NEAR(1.0f, Magnitude(corner.m_Direction), 1e-5f);
    // The top edge is half of the 60 degree angle above the centre, so the slope is tan(30
    // degrees). Taking y over z keeps the sideways part of the corner ray out of it.
    EXPECT_NEAR(std::tan(std::numbers::pi / 6), corner.m_Direction.y / corner.m_Direction.z, 1e-4f);

    camera.SetOrthographic(true);
    // Two opposite corners and an arbitrary pixel: the direction and the starting depth must not
    // depend on the position.
    for (const Vector2f& screen : {Vector2f(0, 0), Vector2f(800, 600), Vector2f(123, 456)})
    {
        const Ray ray = camera.ScreenPointToRay(screen);
        ExpectVectorNear(Vector3f(0, 0, 1), ray.m_Direction, 1e-6f);
        EXPECT_NEAR(-9.7f, ray.m_Origin.z, 1e-4f);
    }
    // Pixel (0, 0) is the lower left corner: half the height is 5 and half the width 5 * 800 /
    // 600.
    ExpectVectorNear(Vector3f(-5 * 800.0f / 600.0f, -5, -9.7f), camera.ScreenPointToRay(Vector2f(0, 0)).m_Origin,
                     1e-3f);
}

TEST_F(CameraMatricesTest, ViewportAndScreenMapThroughTheFloatRectangle)
{
    Camera& camera = MakeCamera("camera");
    camera.SetNormalizedViewportRect(Rectf(0.25f, 0.5f, 0.5f, 0.5f));
    // The rectangle is x 200, y 300, 400 wide and 300 high, so x = 200 + 0.5 * 400 = 400 and y =
    // 300 + 0.25 * 300 = 375. The 7 passes through.
    ExpectVectorNear(Vector3f(400, 375, 7), camera.ViewportToScreenPoint(Vector3f(0.5f, 0.25f, 7)), 1e-4f);
    ExpectVectorNear(Vector3f(0.5f, 0.25f, 7), camera.ScreenToViewportPoint(Vector3f(400, 375, 7)), 1e-6f);
}

TEST_F(CameraMatricesTest, FrustumPlanesFaceInwardAndFollowTheCamera)
{
    Camera& camera = MakeCamera("camera");
    TransformOf(camera).SetPosition(Vector3f(0, 0, 5));
    camera.SetNear(1.0f);
    camera.SetFar(20.0f);
    Plane planes[6];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), planes);
    for (const Plane& plane : planes)
    {
        EXPECT_NEAR(1.0f, Magnitude(plane.m_Normal), 1e-5f);
        // With the camera at z = 5, near 1 and far 20, the view runs from z = 6 to z = 25, and 15
        // lies well inside. A positive distance to each plane shows that the normals point inward.
        EXPECT_GT(plane.GetDistanceToPoint(Vector3f(0, 0, 15)), 0.0f) << "inside";
    }
    EXPECT_NEAR(0.0f, planes[4].GetDistanceToPoint(Vector3f(0, 0, 6)), 1e-4f);
    EXPECT_NEAR(0.0f, planes[5].GetDistanceToPoint(Vector3f(0, 0, 25)), 1e-3f);

    float distance = 0.0f;
    // The far distance of 12 is shorter than the camera's 20, so the far plane has to move from z
    // = 25 to 5 + 12 = 17, while near stays at 6.
    camera.CalculateFrustumPlanes(planes, camera.GetWorldToClipMatrix(), distance, false, 12.0f);
    EXPECT_NEAR(0.0f, planes[4].GetDistanceToPoint(Vector3f(0, 0, 6)), 1e-5f);
    EXPECT_NEAR(0.0f, planes[5].GetDistanceToPoint(Vector3f(0, 0, 17)), 1e-5f) << "the given far distance";
    // The camera's position measured along its view direction, not the distance of a plane.
    EXPECT_NEAR(5.0f, distance, 1e-5f);
}

TEST_F(CameraMatricesTest, MatrixStateRestoresCustomMatricesAndFlags)
{
    Camera& camera = MakeCamera("camera");
    // Saved with no custom matrices, so restoring must clear the custom flags set below, not just
    // copy matrices back.
    const CameraMatrixState saved = camera.GetMatrixState();
    camera.SetProjectionMatrix(CameraReferenceOrtho(-1, 1, -1, 1, 1, 2));
    camera.SetWorldToCameraMatrix(Matrix4x4f(1, 0, 0, 4, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
    camera.SetMatrixState(saved);
    ExpectMatrixNear(CameraReferencePerspective(60, 800.0 / 600.0, 0.3, 1000), camera.GetProjectionMatrix());
    // A camera at the origin without rotation has just the z mirror as its view.
    ExpectMatrixNear(Matrix4x4f(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1), camera.GetWorldToCameraMatrix());
}

// The inverses the conversions use are kept between calls: every change of the view or the projection must
// reach them.
TEST_F(CameraMatricesTest, KeptInversesFollowEveryChangeOfTheMatricesTheyInvert)
{
    Camera& camera = MakeCamera("camera");
    Camera& source = MakeCamera("source");
    TransformOf(source).SetPosition(Vector3f(-3, 1, 8));
    source.SetFov(30.0f);
    // A third camera produces the state, so camera itself is not touched before its changes are
    // applied.
    const CameraMatrixState custom = [&]
    {
        Camera& other = MakeCamera("custom");
        other.SetWorldToCameraMatrix(Matrix4x4f(1, 0, 0, 2, 0, 1, 0, -1, 0, 0, -1, 5, 0, 0, 0, 1));
        other.SetProjectionMatrix(CameraReferenceOrtho(-2, 2, -1, 1, 0.5, 20));
        return other.GetMatrixState();
    }();
    struct Change
    {
        const char* name;
        std::function<void()> apply;
    };
    // The changes pile up on one camera, so their order matters: moving and turning come before
    // the custom view, after which the transform would no longer affect the view, and the field of
    // view comes before orthographic mode and the custom projection.
    const Change changes[] = {
        {"moved", [&] { TransformOf(camera).SetPosition(Vector3f(4, 5, 6)); }},
        {"turned", [&] { TransformOf(camera).SetRotation(EulerToQuaternion(Vector3f(0.3f, 1.0f, 0.0f), kOrderZXY)); }},
        {"field of view", [&] { camera.SetFov(45.0f); }},
        {"orthographic", [&] { camera.SetOrthographic(true); }},
        {"custom view",
         [&] { camera.SetWorldToCameraMatrix(Matrix4x4f(1, 0, 0, 7, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1)); }},
        {"custom projection", [&] { camera.SetProjectionMatrix(CameraReferencePerspective(70, 2, 1, 50)); }},
        {"matrix state", [&] { camera.SetMatrixState(custom); }},
        {"copied", [&] { camera.CopyFrom(source); }},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.name);
        // Fills both caches first. Without this an inverse could still be stale from before, get
        // rebuilt anyway, and hide a change that forgot to mark it.
        static_cast<void>(camera.GetCameraToWorldMatrix());
        static_cast<void>(camera.GetClipToWorldMatrix());
        change.apply();
        Matrix4x4f cameraToWorld;
        // Inverts the current matrix afresh, so the expected value does not depend on the cached
        // inverse under test.
        ASSERT_TRUE(camera.GetWorldToCameraMatrix().Invert(cameraToWorld));
        ExpectMatrixNear(cameraToWorld, camera.GetCameraToWorldMatrix());
        Matrix4x4f clipToWorld;
        ASSERT_TRUE(camera.GetWorldToClipMatrix().Invert(clipToWorld));
        ExpectMatrixNear(clipToWorld, camera.GetClipToWorldMatrix());
    }
}

TEST_F(CameraMatricesTest, ViewportToCameraPointUnprojectsAtTheGivenDepth)
{
    Camera& camera = MakeCamera("camera");
    camera.SetAspect(1.0f);
    camera.SetFov(90.0f);
    const Vector3f centre = camera.ViewportToCameraPoint(Vector3f(0.5f, 0.5f, 10.0f));
    EXPECT_NEAR(0.0f, centre.x, 1e-5f);
    EXPECT_NEAR(0.0f, centre.y, 1e-5f);
    // Exact, because the distance is handed back without going through the matrices.
    EXPECT_EQ(10.0f, centre.z);
    // Fov 90, aspect 1: a corner lies as far to the side as the distance, near, in between and at the far plane.
    for (const float distance : {camera.GetNear(), 10.0f, 500.0f, camera.GetFar()})
    {
        SCOPED_TRACE(distance);
        // Viewport (1, 0) is the lower right corner, hence x positive and y negative.
        const Vector3f corner = camera.ViewportToCameraPoint(Vector3f(1.0f, 0.0f, distance));
        // The tolerance grows with the distance, which runs from 0.3 to 1000.
        EXPECT_NEAR(distance, corner.x, distance * 1e-4f);
        EXPECT_NEAR(-distance, corner.y, distance * 1e-4f);
        EXPECT_EQ(distance, corner.z);
    }
    EXPECT_NEAR(2.0f * 1000.0f, camera.GetFarPlaneWorldWidth(), 1.0f) << "fov 90, aspect 1: twice the distance";
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5.0f);
    // Half the width is 5 * 1 at whatever distance, in contrast to the perspective corners above.
    for (const float distance : {camera.GetNear(), 10.0f, camera.GetFar()})
        EXPECT_NEAR(5.0f, camera.ViewportToCameraPoint(Vector3f(1.0f, 0.0f, distance)).x, 1e-3f) << distance;
}
} // namespace
