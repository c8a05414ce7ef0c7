#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <new>

#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/Camera/RenderLoops/SkyboxRendering.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
Vector3f SkyCorner(int index)
{
    const SkyboxVertex& v = kSkyboxCubeVertices[index];
    return Vector3f(v.position[0], v.position[1], v.position[2]);
}

float MaxAbsY(const dynamic_array<SkySphereVertex>& vertices, size_t triangle)
{
    return std::max({std::fabs(vertices[triangle * 3].position.y), std::fabs(vertices[triangle * 3 + 1].position.y),
                     std::fabs(vertices[triangle * 3 + 2].position.y)});
}

size_t CountTrianglesWithin(const dynamic_array<SkySphereVertex>& vertices, float limit)
{
    size_t count = 0;
    for (size_t t = 0; t < vertices.size() / 3; ++t)
        count += MaxAbsY(vertices, t) <= limit ? 1 : 0;
    return count;
}
} // namespace

TEST(SkyboxTables, EachCubeFaceLiesOnItsAxisWithItsCornersInOrder)
{
    const Vector3f axes[kSkyboxFaceCount] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    // A, B, C, A, C, D with UVs (0,1) (1,1) (1,0) (0,1) (1,0) (0,0).
    const float uvs[kSkyboxFaceVertexCount][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 0}};
    EXPECT_EQ(864u, sizeof(kSkyboxCubeVertices));
    for (int face = 0; face < kSkyboxFaceCount; ++face)
    {
        for (int i = 0; i < kSkyboxFaceVertexCount; ++i)
        {
            const int index = face * kSkyboxFaceVertexCount + i;
            const SkyboxVertex& v = kSkyboxCubeVertices[index];
            const Vector3f p = SkyCorner(index);
            EXPECT_EQ(1.0f, Dot(p, axes[face])) << "face " << face << " vertex " << i;
            EXPECT_EQ(uvs[i][0], v.uv[0]) << "face " << face << " vertex " << i;
            EXPECT_EQ(uvs[i][1], v.uv[1]) << "face " << face << " vertex " << i;
            for (uint8_t c : v.color)
                EXPECT_EQ(255, c);
        }
        // The repeated corners are the same points.
        const int base = face * kSkyboxFaceVertexCount;
        EXPECT_EQ(SkyCorner(base), SkyCorner(base + 3));
        EXPECT_EQ(SkyCorner(base + 2), SkyCorner(base + 4));
    }
    // The +Z face as seen from inside, looking down +z with +y up: A is the top left corner.
    EXPECT_EQ(Vector3f(-1, 1, 1), SkyCorner(0));
    EXPECT_EQ(Vector3f(-1, -1, 1), SkyCorner(5));
}

TEST(SkyboxTables, CubemapFaceBasesAreRightHandedAndLookAlongTheirAxis)
{
    const Vector3f looks[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int face = 0; face < 6; ++face)
    {
        const float* basis = kCubemapFaceBases[face];
        const Vector3f right(basis[0], basis[1], basis[2]);
        const Vector3f up(basis[3], basis[4], basis[5]);
        const Vector3f backward(basis[6], basis[7], basis[8]);
        EXPECT_EQ(looks[face], -backward) << face;
        EXPECT_EQ(0.0f, Dot(right, up)) << face;
        EXPECT_EQ(backward, Cross(right, up)) << face;
    }
}

TEST(SkyboxSphere, OctahedronSplitsToFiveHundredTwelveUnitTrianglesFacingOut)
{
    dynamic_array<SkySphereVertex> vertices(kMemTest);
    BuildSkyboxSphereVertices(vertices, 0);
    ASSERT_EQ(512u * 3, vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        EXPECT_NEAR(1.0f, Magnitude(vertices[i].position), 1e-6f) << i;
        EXPECT_EQ(vertices[i].position, vertices[i].direction) << i;
        EXPECT_EQ(255, vertices[i].color[0]);
        EXPECT_EQ(255, vertices[i].color[3]);
    }
    // Every triangle winds the same way around the outward direction, as the octahedron's did.
    for (size_t t = 0; t < 512; ++t)
    {
        const Vector3f a = vertices[t * 3].position, b = vertices[t * 3 + 1].position, c = vertices[t * 3 + 2].position;
        EXPECT_LT(Dot(Cross(b - a, c - a), a + b + c), 0.0f) << t;
    }
}

// Each horizon pass turns every triangle lying within its band into three and copies the others.
TEST(SkyboxSphere, HorizonPassesSplitOnlyTrianglesWithinTheirBand)
{
    dynamic_array<SkySphereVertex> base(kMemTest), once(kMemTest), twice(kMemTest);
    BuildSkyboxSphereVertices(base, 0);
    BuildSkyboxSphereVertices(once, 1);
    BuildSkyboxSphereVertices(twice, 2);
    const size_t baseCount = base.size() / 3;
    const size_t inHalf = CountTrianglesWithin(base, 0.5f);
    EXPECT_GT(inHalf, 0u);
    EXPECT_LT(inHalf, baseCount);
    EXPECT_EQ(baseCount + 2 * inHalf, once.size() / 3);
    const size_t inQuarter = CountTrianglesWithin(once, 0.25f);
    EXPECT_EQ(once.size() / 3 + 2 * inQuarter, twice.size() / 3);

    // Triangles touching a pole are never split: the refined sphere keeps every one of them as it was.
    size_t polarBefore = 0, polarAfter = 0;
    for (size_t t = 0; t < baseCount; ++t)
        polarBefore += MaxAbsY(base, t) == 1.0f ? 1 : 0;
    for (size_t t = 0; t < twice.size() / 3; ++t)
        polarAfter += MaxAbsY(twice, t) == 1.0f ? 1 : 0;
    EXPECT_EQ(8u, polarBefore);
    EXPECT_EQ(polarBefore, polarAfter);
    for (const SkySphereVertex& v : twice)
        EXPECT_NEAR(1.0f, Magnitude(v.position), 1e-6f);
}

class SkyboxProjectionTest : public CameraTestBase
{
};

TEST_F(SkyboxProjectionTest, FarPlaneGoesToInfinityAndOrthographicCamerasGetASquareRightAngle)
{
    Camera& camera = MakeCamera("sky");
    camera.SetNear(0.5f);
    camera.SetFar(200.0f);
    camera.SetFov(60.0f);
    camera.SetAspect(2.0f);
    const float skyNear = 0.5f * 0.01f;
    for (const bool orthographic : {false, true})
    {
        camera.SetOrthographic(orthographic);
        const Matrix4x4f projection = CalculateSkyboxProjectionMatrix(camera);
        EXPECT_EQ(0xBF7FFFEFu, std::bit_cast<uint32_t>(projection.Get(2, 2)));
        EXPECT_EQ(-1.0f, projection.Get(3, 2));
        EXPECT_FLOAT_EQ(skyNear * -1.999999f, projection.Get(2, 3));
        if (orthographic)
        {
            // x and y pass through and w is the distance (plus the identity's 1): 45 degrees each way.
            Matrix4x4f expected = Matrix4x4f::identity;
            expected.Get(2, 2) = projection.Get(2, 2);
            expected.Get(3, 2) = -1.0f;
            expected.Get(2, 3) = projection.Get(2, 3);
            for (int i = 0; i < 16; ++i)
                EXPECT_EQ(expected[i], projection[i]) << i;
        }
        else
        {
            const Matrix4x4f camera60 = camera.GetSkyboxProjectionMatrix(skyNear);
            for (int row : {0, 1})
                for (int column = 0; column < 4; ++column)
                    EXPECT_EQ(camera60.Get(row, column), projection.Get(row, column)) << row << "," << column;
            EXPECT_FLOAT_EQ(1.0f / std::tan(30.0f * 0.017453292f), projection.Get(1, 1));
            EXPECT_EQ(0.0f, projection.Get(3, 3));
        }
    }
}

class SkyboxLightingTest : public LightTestBase
{
protected:
    void SetUp() override
    {
        LightTestBase::SetUp();
        m_Previous = GetManagerByIndex(ManagerContext::kRenderSettings);
        m_Settings.Reset();
        SetManagerByIndex(ManagerContext::kRenderSettings, &m_Settings);
    }
    void TearDown() override
    {
        SetManagerByIndex(ManagerContext::kRenderSettings, m_Previous);
        LightTestBase::TearDown();
    }

    RenderSettings m_Settings{kMemTest};
    Object* m_Previous = nullptr;
};

TEST_F(SkyboxLightingTest, TheSunLightsTheSkyUnlessNoneOrACubemapRenderIsInProgress)
{
    ScopedLightColorSpace gamma(0);
    NullGfxDevice device;
    ShaderPassContext context;
    const Vector4f junk(7, 7, 7, 7);
    auto dirty = [&]
    {
        for (int i = 0; i < 8; ++i)
            device.SetBuiltinVector(i, junk); // vertex-light colours
        device.SetBuiltinVector(34, junk);
        device.SetBuiltinVector(35, junk);
        for (int i = 63; i < 70; ++i)
            device.SetBuiltinVector(i, junk); // the ambient probe's constants
    };

    // No light at all: straight down the view axis, black.
    dirty();
    SetupSkyboxLighting(device);
    EXPECT_EQ(Vector4f(0, 0, -1, 0), device.GetBuiltinVector(34));
    EXPECT_EQ(Vector4f(0, 0, 0, 0), device.GetBuiltinVector(35));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Vector4f(0, 0, 0, 0), device.GetBuiltinVector(i)) << "vertex light " << i;
    for (int i = 63; i < 70; ++i)
        EXPECT_EQ(Vector4f(0, 0, 0, 0), device.GetBuiltinVector(i)) << "ambient probe constant " << i;

    // A sun shining along -y lights from +y with its colour times intensity.
    Light& sun = MakeLight("Sun", kLightDirectional, Vector3f(0, 0, 0), Vector3f(0, -1, 0));
    sun.SetColor(ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f));
    sun.SetIntensity(0.5f);
    m_Settings.m_Sun = sun.GetInstanceID();
    dirty();
    SetupSkyboxLighting(device);
    const Vector4f toSun = device.GetBuiltinVector(34);
    EXPECT_NEAR(0.0f, toSun.x, 1e-6f);
    EXPECT_NEAR(1.0f, toSun.y, 1e-6f);
    EXPECT_NEAR(0.0f, toSun.z, 1e-6f);
    EXPECT_EQ(0.0f, toSun.w);
    EXPECT_EQ(Vector4f(0.5f, 0.25f, 0.125f, 0.5f), device.GetBuiltinVector(35));

    // While a camera renders into a cube map the sky keeps the sun's direction but not its colour.
    Camera::BeginCubemapRender();
    Camera::BeginCubemapRender();
    Camera::EndCubemapRender();
    dirty();
    SetupSkyboxLighting(device);
    Camera::EndCubemapRender();
    EXPECT_EQ(0, Camera::GetCubemapRenderDepth());
    EXPECT_NEAR(1.0f, device.GetBuiltinVector(34).y, 1e-6f);
    EXPECT_EQ(Vector4f(0, 0, 0, 0), device.GetBuiltinVector(35));
}

// A device made where the last one lived, after that one ended, must not be handed the buffers the last one
// freed: it makes its own the first time it draws the sky.
TEST(SkyboxBuffers, ADeviceMadeWhereTheLastOneLivedMakesItsOwnBuffers)
{
    EnsureAllTypesInitialized();
    Material* material = Material::NewRuntimeMaterial();
    GfxDeviceTestSwap swap;
    alignas(LoggingGfxDevice) unsigned char storage[sizeof(LoggingGfxDevice)];
    GfxBuffer* const fakeBuffer = reinterpret_cast<GfxBuffer*>(&storage[0]); // never read through
    for (int round = 0; round < 2; ++round)
    {
        auto* device = new (storage) LoggingGfxDevice();
        device->Answer(kGfxSlotCreateVertexBuffer, fakeBuffer);
        if (round == 0)
            swap.Install(*device);
        else
            SetGfxDevice(device);
        DrawSkyboxCubeFace(*material, 0);
        DrawSkyboxSphere(*material);
        EXPECT_EQ(2u, device->CallTexts({kGfxSlotCreateVertexBuffer}).size()) << "round " << round;
        // The device ends as the current one does: its end is announced once it is gone.
        std::destroy_at(device);
        GetGfxDeviceDestroyedCallbacks().Invoke();
    }
    swap.Restore();
    DestroyAndFreeObject(material);
}
