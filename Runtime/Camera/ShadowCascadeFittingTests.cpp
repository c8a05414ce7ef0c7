/*
 * Checks RunShadowMapJob and ApplyReversedDepth on small scenes whose planes, tiles and matrices
 * can be worked out by hand. The fixture sets up one camera, one light and a baked caster
 * material; a test adjusts the light, cull data or receivers, builds a header with MakeHeader,
 * runs the job and reads the results from that header. Those adjustments come before MakeHeader,
 * while options of the header itself, such as reversedDepth, are set between MakeHeader and the
 * run. One header lives at a time: the next MakeHeader call frees the previous one and ends every
 * reference to it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ShadowCascadeFitting.h"
#include "Runtime/Camera/ShadowMapJobHeader.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/SharedMaterialData.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
// A camera at the origin looking down −z (60°, near 0.5, far 100, shadows to 40), a directional light shining
// down and a little forward, and casters drawn with the unlit shader's caster pass.
class ShadowFittingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The caster passes come from a baked shader, which loads onto a device.
        m_Device = std::make_unique<GLESTestDevice>(3);
        VANTO_REQUIRE_GLES_DEVICE(*m_Device);
        std::string error;
        m_Shader = LoadAuthoredShader("Unlit", error);
        ASSERT_NE(nullptr, m_Shader) << error;
        m_Material = VANTO_NEW(SharedMaterialData, kMemMaterialData)();
        m_Material->shader = m_Shader;

        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, 0.5f, 100.0f);
        // With the camera at the origin looking down −z, world space is already view space, so the
        // projection alone serves as world-to-clip. Both frusta reach to 100; the shadow limit of
        // 40 enters only through shadowDistance below.
        m_Cull.cameraWorldToClip = m_Cull.shadowWorldToClip = projection;
        EXPECT_TRUE(projection.Invert(m_Cull.shadowClipToWorld));
        ExtractProjectionPlanes(projection, m_Cull.cameraFrustumPlanes);
        ExtractProjectionPlanes(projection, m_Cull.shadowFrustumPlanes);
        m_Cull.projection = projection;
        m_Cull.projectionNear = m_Cull.nearDistance = 0.5f;
        m_Cull.projectionFar = m_Cull.farDistance = 100.0f;
        m_Cull.fieldOfView = 60.0f;
        m_Cull.shadowDistance = 40.0f;
        m_Light = VANTO_NEW(SharedLightData, kMemTest)(kMemTest);
        m_Light->m_Type = kLightDirectional;
        m_Light->m_Shadows.m_Type = 1;
        PlaceLight(Vector3f(0, 20, 0), Normalize(Vector3f(0.0f, -1.0f, -0.3f)));
    }
    void TearDown() override
    {
        // The header was built over the light and its nodes point at the material, so it goes
        // before either is released.
        m_Header.reset();
        // The null checks matter when SetUp stops early: googletest still runs TearDown after a
        // fatal failure there, for example when the shader did not load and no light was made.
        if (m_Light != nullptr)
            m_Light->Release();
        if (m_Material != nullptr)
            m_Material->Release();
        if (m_Shader != nullptr)
            DestroyAndFreeObject(m_Shader);
        // Last, because the shader was loaded onto this device and has to be destroyed while it
        // exists.
        m_Device.reset();
    }

    // Builds an orthonormal light frame from the forward axis alone, so `forward` must be unit
    // length and must not be parallel to z, where the cross product vanishes. The default
    // direction (0, -1, -0.3) gives right = (1, 0, 0) and up of about (0, -0.29, 0.96).
    void PlaceLight(const Vector3f& position, const Vector3f& forward)
    {
        const Vector3f right = Normalize(Cross(Vector3f(0, 0, 1), forward));
        const Vector3f up = Cross(forward, right);
        Matrix4x4f lightToWorld;
        lightToWorld.SetBasisAndPosition(position, right, up, forward);
        Matrix4x4f worldToLight;
        EXPECT_TRUE(lightToWorld.Invert(worldToLight));
        m_Light->SetTransform(lightToWorld, worldToLight);
    }

    // A header over the receiver box with one caster per box, each drawn with one part.
    ShadowMapJobHeader& MakeHeader(const std::vector<AABB>& casters, int cascades, int width, int height)
    {
        // The new header is constructed before the old one is freed, and after this line
        // references from an earlier call are dangling.
        m_Header = std::make_unique<ShadowMapJobHeader>(*m_Light, m_Cull, &m_Receivers);
        ShadowMapJobHeader& header = *m_Header;
        header.width = width;
        header.height = height;
        header.cascadeCount = cascades;
        // Rows for one, two and four cascades; a count other than 1 or 2 takes the last row.
        // Entries behind the used cascades run past 1: with one cascade the shadow range ends at
        // entry 1 and the others lie just outside it.
        const float splits[3][5] = {
            {0, 1, 1.01f, 1.0201f, 1.030301f}, {0, 0.3f, 1, 1.01f, 1.0201f}, {0, 0.1f, 0.25f, 0.5f, 1}};
        const float* percentages = splits[cascades == 1 ? 0 : cascades == 2 ? 1 : 2];
        for (int k = 0; k < 5; ++k)
        {
            header.splitPercentages[k] = percentages[k];
            // Maps a fraction onto the range from the near plane at 0.5 to a shadow distance of
            // 40: 0.1 gives 4.45, 0.25 gives 10.375 and 1 gives 40. The 40 is fixed here and does
            // not follow m_Cull.shadowDistance.
            header.splitDistances[k] = 0.5f + 39.5f * percentages[k];
        }
        // Sized before the loop because the nodes keep pointers to the elements; growing the
        // vector while nodes are being filled would leave the earlier pointers dangling.
        m_NodeMaterials.resize(casters.size());
        for (size_t i = 0; i < casters.size(); ++i)
        {
            RenderNode& node = header.nodeQueue.GetNode(header.nodeQueue.AddNode());
            node.worldAABB = casters[i];
            // Each node takes a reference of its own, apart from the fixture's, which TearDown
            // gives back.
            m_Material->AddRef();
            m_NodeMaterials[i].sharedData = m_Material;
            node.materials = &m_NodeMaterials[i];
            node.materialCount = 1;
        }
        return header;
    }

    std::unique_ptr<GLESTestDevice> m_Device;
    Shader* m_Shader = nullptr;
    SharedMaterialData* m_Material = nullptr;
    SharedLightData* m_Light = nullptr;
    ShadowCullData m_Cull;
    AABB m_Receivers{Vector3f(0, 0, -15), Vector3f(4, 1, 4)};
    std::vector<RenderNodeMaterial> m_NodeMaterials;
    std::unique_ptr<ShadowMapJobHeader> m_Header;
};

// The camera looks down −z, so the box at z = 30 is behind it. Both boxes are listed as casters,
// yet only the visible one sets the bounds, (-1, -1, -11) to (1, 1, -9). When the box behind is
// the only caster, the bounds fall back to it instead of staying empty.
TEST_F(ShadowFittingTest, CastersInViewDefineTheCasterBoxAndOthersOnlyWithoutThem)
{
    const AABB inside(Vector3f(0, 0, -10), Vector3f(1, 1, 1));
    const AABB behind(Vector3f(0, 0, 30), Vector3f(2, 2, 2));
    ShadowMapJobHeader& mixed = MakeHeader({behind, inside}, 1, 1024, 1024);
    RunShadowMapJob(mixed);
    ASSERT_EQ(2u, mixed.casters.size());
    EXPECT_EQ(inside.GetMin(), mixed.casterBoundsMin);
    EXPECT_EQ(inside.GetMax(), mixed.casterBoundsMax);
    ShadowMapJobHeader& outside = MakeHeader({behind}, 1, 1024, 1024);
    RunShadowMapJob(outside);
    EXPECT_EQ(behind.GetMin(), outside.casterBoundsMin);
    EXPECT_EQ(behind.GetMax(), outside.casterBoundsMax);
    EXPECT_EQ(1u, outside.casterParts.size());
}

TEST_F(ShadowFittingTest, CascadesArePackedIntoTheAtlasTiles)
{
    // Receivers through the whole shadow range, so every cascade's slice meets them.
    m_Receivers = AABB(Vector3f(0, 0, -20), Vector3f(30, 5, 20));
    const std::vector<AABB> casters = {AABB(Vector3f(0, 0, -10), Vector3f(1, 1, 1))};
    ShadowMapJobHeader& four = MakeHeader(casters, 4, 2048, 2048);
    RunShadowMapJob(four);
    EXPECT_EQ(2, four.cascadeColumns);
    EXPECT_EQ(2, four.cascadeRows);
    EXPECT_EQ(1024, four.tileWidth);
    EXPECT_EQ(1024, four.tileHeight);
    // An arbitrary point will do: the tile matrix is the whole-map matrix followed by a scale and
    // an offset, and that relation holds for points outside a cascade too.
    const Vector4f p(0.3f, -0.2f, -12.0f, 1.0f);
    for (int k = 0; k < 4; ++k)
    {
        ASSERT_TRUE(four.cascades[k].valid) << k;
        const Vector4f tile = four.worldToShadow[k].MultiplyVector4(p);
        const Vector4f whole = four.cascades[k].worldToShadowTexture.MultiplyVector4(p);
        const float column = static_cast<float>(k % 2) * 0.5f;
        const float row = static_cast<float>(k / 2) * 0.5f;
        // The offset is multiplied by w because it is added before the perspective divide. Cascade
        // 3 sits in column 1, row 1, so a whole-map coordinate of 0.4 becomes 0.5 * 0.4 + 0.5 =
        // 0.7 in the atlas.
        EXPECT_NEAR(0.5f * whole.x + column * whole.w, tile.x, 1e-5f) << k;
        EXPECT_NEAR(0.5f * whole.y + row * whole.w, tile.y, 1e-5f) << k;
        EXPECT_NEAR(whole.z, tile.z, 1e-5f) << k;
    }
    ShadowMapJobHeader& two = MakeHeader(casters, 2, 2048, 1024);
    RunShadowMapJob(two);
    EXPECT_EQ(2, two.cascadeColumns);
    EXPECT_EQ(1, two.cascadeRows);
    EXPECT_EQ(1024, two.tileWidth);
    EXPECT_EQ(1024, two.tileHeight);
    EXPECT_TRUE(two.cascades[0].valid && two.cascades[1].valid);
    // Without reversed depth an unused cascade has an all-zero matrix, so every point maps to
    // depth 0.
    for (int k = 2; k < 4; ++k)
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(0.0f, two.worldToShadow[k][i]) << "unused cascade " << k;
}

// A shadow distance equal to the near plane leaves no depth to cover. MakeHeader still writes
// splits up to 40, so the empty range shows only in the cull data. The cascade must then be marked
// invalid and hold exact defaults, an identity camera and a zero matrix, rather than values from a
// division by zero.
TEST_F(ShadowFittingTest, AShadowRangeAtTheNearPlaneGivesAnInvalidCascade)
{
    m_Cull.shadowDistance = 0.5f; // fraction 0
    ShadowMapJobHeader& header = MakeHeader({AABB(Vector3f(0, 0, -10), Vector3f(1, 1, 1))}, 1, 1024, 1024);
    RunShadowMapJob(header);
    EXPECT_FALSE(header.cascades[0].valid);
    EXPECT_TRUE(CompareApproximately(Matrix4x4f::identity, header.cascades[0].lightToWorld, 0.0f));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(0.0f, header.worldToShadow[0][i]);
}

// Moving the receivers by a fraction of a texel along the light's right axis keeps the cascade camera on the same
// texel grid: its positions differ by whole texels along right and up.
TEST_F(ShadowFittingTest, SubTexelMovesKeepTheCameraOnTheTexelGrid)
{
    m_Receivers = AABB(Vector3f(0.0f, 0.0f, -15.0f), Vector3f(1.0f, 1.0f, 1.0f));
    const std::vector<AABB> casters = {AABB(Vector3f(0, 0, -12), Vector3f(1, 1, 1))};
    ShadowMapJobHeader& first = MakeHeader(casters, 1, 1024, 1024);
    RunShadowMapJob(first);
    ASSERT_TRUE(first.cascades[0].valid);
    // Copied by value, since the MakeHeader calls in the loop free the header that `first` refers
    // to.
    const ShadowCascadeInfo start = first.cascades[0];
    const Vector3f right = m_Light->m_LightToWorld.GetAxisX();
    const Vector3f up = m_Light->m_LightToWorld.GetAxisY();
    for (float step : {0.1f, 0.37f, 0.5f, 0.93f, 2.4f})
    {
        // Each step starts from the original centre, so the steps do not add up. They are in
        // texels of the first fit: 0.37 is about a third of a texel and 2.4 crosses at least two.
        m_Receivers.m_Center = Vector3f(0.0f, 0.0f, -15.0f) + right * (step * start.texelSizeX);
        ShadowMapJobHeader& moved = MakeHeader(casters, 1, 1024, 1024);
        RunShadowMapJob(moved);
        const ShadowCascadeInfo& now = moved.cascades[0];
        ASSERT_TRUE(now.valid);
        // Counting in texels only makes sense if the texel size itself stayed the same, so this is
        // checked first.
        EXPECT_NEAR(start.texelSizeX, now.texelSizeX, start.texelSizeX * 1e-3f) << step;
        const Vector3f delta = now.lightToWorld.GetPosition() - start.lightToWorld.GetPosition();
        const float texelsAcross = Dot(delta, right) / start.texelSizeX;
        const float texelsDown = Dot(delta, up) / start.texelSizeY;
        EXPECT_NEAR(std::round(texelsAcross), texelsAcross, 0.02f) << step;
        EXPECT_NEAR(std::round(texelsDown), texelsDown, 0.02f) << step;
        // The camera also has to follow the receivers. A margin of one texel leaves the rounding
        // direction open: for a step of 2.4 the camera may move 1, 2 or 3 texels, but not stay
        // behind.
        EXPECT_NEAR(std::floor(step), std::round(texelsAcross), 1.0f) << step;
    }
}

TEST_F(ShadowFittingTest, TheNearPlaneOffsetPullsTheNearPlaneTowardsTheLight)
{
    const std::vector<AABB> casters = {AABB(Vector3f(0, 0, -10), Vector3f(1, 1, 1))};
    float nearPlanes[3];
    const float offsets[3] = {0.0f, 2.0f, -3.0f};
    for (int i = 0; i < 3; ++i)
    {
        ShadowMapJobHeader& header = MakeHeader(casters, 1, 1024, 1024);
        header.nearPlaneOffset = offsets[i];
        RunShadowMapJob(header);
        ASSERT_TRUE(header.cascades[0].valid);
        nearPlanes[i] = header.cascades[0].projectionNear;
    }
    // One unit of offset moves the plane by ten units of distance, so an offset of 2 lowers the
    // near distance by 20.
    EXPECT_NEAR(nearPlanes[0] - 20.0f, nearPlanes[1], 1e-3f);
    EXPECT_EQ(nearPlanes[0], nearPlanes[2]) << "a negative offset counts as 0";
}

TEST_F(ShadowFittingTest, PointLightFacesUseTheLightsRangeForTheirPlanes)
{
    m_Light->m_Type = kLightPoint;
    m_Light->m_Shadows.m_NearPlane = 0.01f;
    struct Case
    {
        float range, znear, zfar;
    };
    // The far plane is 1.01 times the range in both cases. The expected near plane is above the
    // light's own 0.01: for range 5 it is a hundredth of the range, 0.05, while for range 50 that
    // would be 0.5 and the expected value stays at 0.1.
    for (const Case& test : {Case{5.0f, 0.05f, 5.05f}, Case{50.0f, 0.1f, 50.5f}})
    {
        m_Light->m_Range = test.range;
        ShadowMapJobHeader& header = MakeHeader({AABB(Vector3f(0, 18, 0), Vector3f(1, 1, 1))}, 1, 512, 512);
        RunShadowMapJob(header);
        for (int f = 0; f < 6; ++f)
        {
            Matrix4x4f expected;
            expected.SetPerspective(90.0f, 1.0f, test.znear, test.zfar);
            EXPECT_TRUE(CompareApproximately(expected, header.cubeFaceProjections[f])) << test.range << " face " << f;
            // The light's position is the origin of every face's view.
            EXPECT_NEAR(0.0f, Magnitude(header.cubeFaceViews[f].MultiplyPoint3(Vector3f(0, 20, 0))), 1e-4f);
        }
    }
}

TEST_F(ShadowFittingTest, ReversedDepthNegatesTheDepthRowAndParksUnusedCascadesAtTheFarEnd)
{
    Matrix4x4f projection;
    projection.SetOrtho(-1, 1, -1, 1, 0.1f, 10.0f);
    Matrix4x4f reversed;
    ApplyReversedDepth(true, projection, reversed);
    // The matrix is stored by columns, so the elements with i % 4 == 2 form the z row; the other
    // twelve must come through unchanged.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(i % 4 == 2 ? -projection[i] : projection[i], reversed[i]) << i;
    ApplyReversedDepth(false, projection, reversed);
    EXPECT_TRUE(CompareApproximately(projection, reversed, 0.0f));

    ShadowMapJobHeader& header = MakeHeader({AABB(Vector3f(0, 0, -10), Vector3f(1, 1, 1))}, 2, 2048, 1024);
    header.reversedDepth = true;
    RunShadowMapJob(header);
    ASSERT_TRUE(header.cascades[0].valid);
    for (int k = 2; k < 4; ++k)
    {
        // An arbitrary point lands at depth 1 here, where the same cascades without reversed depth
        // give 0.
        const Vector4f p = header.worldToShadow[k].MultiplyVector4(Vector4f(3, -7, 11, 1));
        EXPECT_EQ(1.0f, p.z) << k;
        EXPECT_EQ(0.0f, p.x) << k;
    }
    // The used cascades' clip matrices carry the negated projection.
    Matrix4x4f expected;
    // The depth flip belongs to the projection, so it is applied before the view matrix is
    // multiplied in on the right.
    ApplyReversedDepth(true, header.cascades[0].projection, expected);
    expected *= header.cascades[0].worldToView;
    EXPECT_TRUE(CompareApproximately(expected, header.cascades[0].worldToClip));
}

// A spot light's map looks down its own axis: a point on the axis lands in the middle of the map, and one at the
// edge of the cone on the map's edge.
TEST_F(ShadowFittingTest, ASpotLightsMapLooksDownItsAxis)
{
    m_Light->m_Type = kLightSpot;
    m_Light->m_Range = 20.0f;
    m_Light->m_SpotAngle = 60.0f;
    // The light keeps the cotangent beside the full cone angle. The fields are written directly
    // here, so the two must be kept in step by hand: a 60° cone has a half angle of 30° and a
    // cotangent of about 1.732.
    m_Light->m_CotanHalfSpotAngle = 1.0f / std::tan(30.0f * 3.14159265f / 180.0f);
    // The caster's centre lies on the light's axis: from (0, 20, 0) along (0, -1, -0.3) it is
    // about 10.4 units away, inside the range of 20.
    ShadowMapJobHeader& header = MakeHeader({AABB(Vector3f(0, 10, -3), Vector3f(1, 1, 1))}, 1, 512, 512);
    RunShadowMapJob(header);
    const Vector3f origin = m_Light->m_LightToWorld.GetPosition();
    const Vector3f forward = m_Light->m_LightToWorld.GetAxisZ();
    const Vector3f right = m_Light->m_LightToWorld.GetAxisX();
    const Vector4f centre = header.worldToShadow[0].MultiplyVector4(Vector4f(origin + forward * 8.0f, 1.0f));
    EXPECT_NEAR(0.5f, centre.x / centre.w, 1e-4f);
    EXPECT_NEAR(0.5f, centre.y / centre.w, 1e-4f);
    // At 8 units along the axis the 30° half angle is 8 * tan 30°, about 4.62 units, off the axis.
    // That should give 0 or 1 after the divide; the absolute value below accepts either side.
    const Vector3f edge = origin + forward * 8.0f + right * (8.0f * std::tan(30.0f * 3.14159265f / 180.0f));
    const Vector4f side = header.worldToShadow[0].MultiplyVector4(Vector4f(edge, 1.0f));
    EXPECT_NEAR(0.5f, std::fabs(side.x / side.w - 0.5f), 1e-3f);
}
} // namespace
