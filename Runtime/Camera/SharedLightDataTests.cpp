/*
 * Exercises the shared record behind a light: how its settings are validated, which values are
 * derived from them, and who keeps it alive. Lights and textures are made under a null graphics
 * device that the fixture installs, so no real device is needed. The record is reference counted
 * and copied on change: when someone else holds a reference, changing the light gives it a new
 * record and leaves the held one as it was. Several tests rest on that rule, one of them with
 * reader threads running while the light changes. Command buffers follow the same counting, and a
 * counter bumped by their destructor shows when they go.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/CommandBuffer/RenderingCommandBuffer.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Testing/LogCapture.h"

namespace
{
// Compared with the logged text as a whole, so a change of wording on either side fails the cookie
// test.
const char* const kSpotCookieMessage = "Spotlight cookies must be square (width and height must be equal)";

// A reference-counted stand-in for a command buffer; counts its own destruction.
class SharedLightTestBuffer final : public RenderingCommandBuffer
{
public:
    explicit SharedLightTestBuffer(int* destroyed)
        : RenderingCommandBuffer(kMemTest, "Light test"), m_Destroyed(destroyed)
    {
    }

protected:
    // Protected, so a buffer cannot live on the stack or be deleted directly by a test; it goes
    // when its last reference is released.
    ~SharedLightTestBuffer() override { ++*m_Destroyed; }

private:
    int* m_Destroyed;
};

// The caller owns the first reference and has to release it, also after adding the buffer to a
// record, which takes a reference of its own.
SharedLightTestBuffer* MakeSharedLightTestBuffer(int* destroyed)
{
    return VANTO_NEW(SharedLightTestBuffer, kMemTest)(destroyed);
}

class SharedLightDataTest : public LightTestBase
{
protected:
    void SetUp() override
    {
        // Types come first because the helpers below create objects and some code checks their
        // type.
        EnsureAllTypesInitialized();
        // Textures take an identifier from the device they are made with: this test's own.
        m_DeviceSwap.Install(m_Device);
        LightTestBase::SetUp();
    }
    void TearDown() override
    {
        // The lights go before the textures they name as cookies, and the device is put back last,
        // since the textures took their identifiers from it.
        LightTestBase::TearDown();
        for (Object* texture : m_Textures)
            DestroyAndFreeObject(texture);
        m_DeviceSwap.Restore();
    }

    // Returns the instance ID rather than the object, as a light record stores its cookie by ID.
    // The fixture keeps the texture and frees it in TearDown.
    int32_t MakeTexture2D(int width, int height)
    {
        auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32));
        m_Textures.push_back(texture);
        return texture->GetInstanceID();
    }
    int32_t MakeCubemap(int size)
    {
        auto* cube = static_cast<Cubemap*>(Object::AssignNewInstanceID(VANTO_NEW(Cubemap, kMemTest)(kMemTest)));
        cube->Reset();
        EXPECT_TRUE(cube->InitTexture(size, size, kTexFormatRGBA32));
        m_Textures.push_back(cube);
        return cube->GetInstanceID();
    }

    // A render texture of cube shape: cube-shaped, yet not a cube map.
    int32_t MakeCubeRenderTexture(int size)
    {
        auto* texture =
            static_cast<RenderTexture*>(Object::AssignNewInstanceID(VANTO_NEW(RenderTexture, kMemTest)(kMemTest)));
        texture->Reset();
        texture->SetWidth(size);
        texture->SetHeight(size);
        texture->SetDimension(kTexDimCube);
        m_Textures.push_back(texture);
        return texture->GetInstanceID();
    }

    // Owns the textures made by the helpers; tests must not free them.
    std::vector<Object*> m_Textures;
    // Declared before the swap, so it is destroyed after it and outlives the time it can be
    // installed.
    NullGfxDevice m_Device;
    GfxDeviceTestSwap m_DeviceSwap;
};

TEST_F(SharedLightDataTest, CookiesOfTheWrongKindOrShapeAreDropped)
{
    const int32_t square = MakeTexture2D(64, 64);
    const int32_t wide = MakeTexture2D(256, 128);
    const int32_t cube = MakeCubemap(32);
    const int32_t cubeTarget = MakeCubeRenderTexture(32);
    struct Case
    {
        int32_t type;
        int32_t cookie;
        bool kept;
        bool message;
    };
    // Shape matters for spot lights only: the 256 × 128 texture is dropped there with an error but
    // kept for a directional light. A cookie of the wrong kind is dropped without a message. The
    // cube-shaped render texture passes for a spot light, being 32 × 32 and not a cube map.
    const Case cases[] = {
        {kLightPoint, square, false, false},
        {kLightPoint, cube, true, false},
        {kLightSpot, cube, false, false},
        {kLightSpot, wide, false, true},
        {kLightSpot, square, true, false},
        {kLightDirectional, wide, true, false},
        {kLightDirectional, cube, false, false},
        // Only a cube map is a point light's cookie; a cube-shaped render texture is not one.
        {kLightPoint, cubeTarget, false, false},
        {kLightSpot, cubeTarget, true, false},
    };
    for (const Case& test : cases)
    {
        Light& light = MakeLight("Cookie", test.type);
        SharedLightData& data = light.GetLightData();
        // The owner is what ties a logged error to the light; the instance ID of the message is
        // checked against it below.
        data.m_Owner = light.GetInstanceID();
        data.m_Cookie = test.cookie;
        LogCapture log;
        // Validation runs before the derived values are computed, and the checks look at the
        // outcome of both: a dropped cookie reads 0 and m_HasCookie is false.
        data.Validate();
        Light::Precalc(data);
        EXPECT_EQ(test.kept ? test.cookie : 0, data.m_Cookie) << test.type << " " << test.cookie;
        EXPECT_EQ(test.kept, data.m_HasCookie);
        EXPECT_EQ(test.message ? 1u : 0u, log.Count());
        if (test.message)
        {
            const LogCapture::Message message = log.Messages().front();
            EXPECT_EQ(kSpotCookieMessage, message.text);
            EXPECT_EQ(kLogModeError, message.mode & kLogModeError);
            EXPECT_EQ(light.GetInstanceID(), message.instanceID);
        }
    }
}

TEST_F(SharedLightDataTest, ValidateClampsToTheRules)
{
    struct Case
    {
        const char* name;
        // Plain function pointers are enough because none of the lambdas captures anything.
        void (*set)(SharedLightData&);
        bool (*check)(const SharedLightData&);
    };
    // Lightmapping values 0, 3 and 8 all become 4, while 1 and 2 stay. The near plane results fit
    // a lower bound of 1% of the range, at most 0.1: a range of 5 gives 0.05, and a range of 50
    // would give 0.5 but stops at 0.1. The upper bound is 10, so 12 comes down to it.
    const Case cases[] = {
        {"lightmapping 3", [](SharedLightData& d) { d.m_Lightmapping = 3; },
         [](const SharedLightData& d) { return d.m_Lightmapping == 4; }},
        {"lightmapping 8", [](SharedLightData& d) { d.m_Lightmapping = 8; },
         [](const SharedLightData& d) { return d.m_Lightmapping == 4; }},
        {"lightmapping 0", [](SharedLightData& d) { d.m_Lightmapping = 0; },
         [](const SharedLightData& d) { return d.m_Lightmapping == 4; }},
        {"lightmapping 2", [](SharedLightData& d) { d.m_Lightmapping = 2; },
         [](const SharedLightData& d) { return d.m_Lightmapping == 2; }},
        {"lightmapping 1", [](SharedLightData& d) { d.m_Lightmapping = 1; },
         [](const SharedLightData& d) { return d.m_Lightmapping == 1; }},
        {"spot 0.5", [](SharedLightData& d) { d.m_SpotAngle = 0.5f; },
         [](const SharedLightData& d) { return d.m_SpotAngle == 1.0f; }},
        {"spot 200", [](SharedLightData& d) { d.m_SpotAngle = 200.0f; },
         [](const SharedLightData& d) { return d.m_SpotAngle == 179.0f; }},
        {"type -3", [](SharedLightData& d) { d.m_Type = -3; },
         [](const SharedLightData& d) { return d.m_Type == kLightSpot; }},
        {"near range 5", [](SharedLightData& d) { d.m_Range = 5.0f, d.m_Shadows.m_NearPlane = 0.01f; },
         [](const SharedLightData& d) { return std::abs(d.m_Shadows.m_NearPlane - 0.05f) < 1e-7f; }},
        {"near range 50", [](SharedLightData& d) { d.m_Range = 50.0f, d.m_Shadows.m_NearPlane = 0.01f; },
         [](const SharedLightData& d) { return d.m_Shadows.m_NearPlane == 0.1f; }},
        {"near 12", [](SharedLightData& d) { d.m_Range = 50.0f, d.m_Shadows.m_NearPlane = 12.0f; },
         [](const SharedLightData& d) { return d.m_Shadows.m_NearPlane == 10.0f; }},
        // The lower bound uses the range after its own clamp: a negative range makes it 0.
        {"near negative range", [](SharedLightData& d) { d.m_Range = -5.0f, d.m_Shadows.m_NearPlane = -1.0f; },
         [](const SharedLightData& d) { return d.m_Range == 0.0f && d.m_Shadows.m_NearPlane == 0.0f; }},
        {"near kept", [](SharedLightData& d) { d.m_Range = 5.0f, d.m_Shadows.m_NearPlane = 0.3f; },
         [](const SharedLightData& d) { return d.m_Shadows.m_NearPlane == 0.3f; }},
    };
    for (const Case& test : cases)
    {
        // A new record for every case, so no setting carries over from the one before. It lives on
        // the heap because Release ends its life.
        SharedLightData* data = VANTO_NEW(SharedLightData, kMemTest)(kMemTest);
        data->Reset();
        test.set(*data);
        data->Validate();
        EXPECT_TRUE(test.check(*data)) << test.name;
        data->Release();
    }
}

TEST_F(SharedLightDataTest, PrecalcDerivesLinearColourSpotTermsAndAreaRange)
{
    SharedLightData* data = VANTO_NEW(SharedLightData, kMemTest)(kMemTest);
    data->Reset();
    // The colour channels go through the sRGB curve, 0.5 becoming about 0.214, while alpha stays
    // linear at 0.5.
    data->m_Color = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    Light::Precalc(*data);
    EXPECT_NEAR(0.214f, data->m_LinearColor.r, 1e-3f);
    EXPECT_NEAR(0.214f, data->m_LinearColor.b, 1e-3f);
    EXPECT_FLOAT_EQ(0.5f, data->m_LinearColor.a);

    data->m_Color = ColorRGBAf(1.0f, 1.0f, 0.02f, 1.0f);
    // Intensity is applied before the conversion: 1 × 2 = 2 lies above 1 and follows a plain power
    // of 2.2, giving about 4.595, and 0.02 × 2 = 0.04 is divided by 12.92. Alpha is multiplied as
    // well, 1 × 2 = 2, but not converted.
    data->m_Intensity = 2.0f;
    Light::Precalc(*data);
    EXPECT_NEAR(std::pow(2.0f, 2.2f), data->m_LinearColor.r, 1e-4f);
    EXPECT_NEAR(4.595f, data->m_LinearColor.g, 1e-3f);
    EXPECT_NEAR(0.04f / 12.92f, data->m_LinearColor.b, 1e-6f); // 0.04 is on the straight part
    EXPECT_FLOAT_EQ(2.0f, data->m_LinearColor.a);

    data->m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    data->m_Intensity = 1.0f;
    data->m_SpotAngle = 30.0f;
    // Zeroed so that a value left by the earlier Precalc calls cannot satisfy the checks. For 30
    // degrees the half angle is 15: its cotangent is about 3.732 and 1 ÷ cos about 1.0353.
    data->m_CotanHalfSpotAngle = 0.0f;
    data->m_InvCosHalfSpotAngle = 0.0f;
    data->m_Type = kLightArea;
    data->m_AreaSize = Vector2f(2.0f, 1.0f);
    Light::Precalc(*data);
    EXPECT_EQ(1.0f, data->m_LinearColor.r);
    EXPECT_NEAR(3.7320507f, data->m_CotanHalfSpotAngle, 1e-5f);
    EXPECT_NEAR(1.0352762f, data->m_InvCosHalfSpotAngle, 1e-6f);
    // Both lines pin the same number, √199 ≈ 14.107, for an area of 2 × 1.
    EXPECT_NEAR(std::sqrt(199.0f), data->m_AreaRange, 1e-4f);
    EXPECT_NEAR(14.107f, data->m_AreaRange, 1e-3f);
    data->Release();
}

TEST_F(SharedLightDataTest, TheTransformGivesScaleFreeMatrices)
{
    Light& light = MakeLight("Moved", kLightSpot, Vector3f(1.0f, 2.0f, 3.0f), Vector3f(1.0f, 0.0f, 0.0f));
    Transform& transform = *light.GetGameObject().QueryTransform();
    // With this scale a matrix taken straight from the transform would have an axis of length 4;
    // the record's axis must keep length 1 and still point along x.
    transform.SetLocalScale(Vector3f(4.0f, 4.0f, 4.0f));
    SharedLightData& data = light.GetLightData();
    data.UpdateTransform(transform);
    EXPECT_NEAR(1.0f, Magnitude(data.m_LightToWorld.GetAxisZ()), 1e-5f);
    EXPECT_NEAR(1.0f, data.m_LightToWorld.GetAxisZ().x, 1e-5f);
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), data.m_LightToWorld.GetPosition());
    // Taking a point to world space and back shows that the two matrices are inverses of each
    // other, position included.
    const Vector3f back = data.m_WorldToLight.MultiplyPoint3(data.m_LightToWorld.MultiplyPoint3(Vector3f(5, -6, 7)));
    EXPECT_NEAR(5.0f, back.x, 1e-4f);
    EXPECT_NEAR(-6.0f, back.y, 1e-4f);
    EXPECT_NEAR(7.0f, back.z, 1e-4f);
}

TEST_F(SharedLightDataTest, EffectiveShadowResolutionFallsBackToTheQualityLevel)
{
    QualitySettings quality(kMemTest);
    quality.Reset();
    // Differs from the values 0 and 2 set on the light below, so each result shows where it came
    // from.
    quality.GetCurrent().shadowResolution = 3;
    Object* previous = GetManagerByIndex(ManagerContext::kQualitySettings);
    SetManagerByIndex(ManagerContext::kQualitySettings, &quality);
    SharedLightData* data = VANTO_NEW(SharedLightData, kMemTest)(kMemTest);
    data->Reset();
    // A reset record names no resolution of its own and takes the quality level's 3.
    EXPECT_EQ(3, GetEffectiveShadowResolution(*data));
    // Zero is a real choice and not a sign for "unset", so it must not fall back to 3.
    data->m_Shadows.m_Resolution = 0;
    EXPECT_EQ(0, GetEffectiveShadowResolution(*data));
    data->m_Shadows.m_Resolution = 2;
    EXPECT_EQ(2, GetEffectiveShadowResolution(*data));
    data->Release();
    // The quality settings live on this stack frame, so the table has to let go of them before the
    // test returns.
    SetManagerByIndex(ManagerContext::kQualitySettings, previous);
}

// Buffers attached to a light live as long as some record lists them, and go with the light.
TEST_F(SharedLightDataTest, CommandBuffersAreReleasedWithTheLightEvenWhileAJobHoldsTheRecord)
{
    int destroyed = 0;
    Light& light = MakeLight("Buffers", kLightSpot);
    SharedLightTestBuffer* before = MakeSharedLightTestBuffer(&destroyed);
    SharedLightTestBuffer* after = MakeSharedLightTestBuffer(&destroyed);
    SharedLightData& data = light.GetLightData();
    EXPECT_TRUE(data.m_CommandBuffers.Add(0, *before));
    EXPECT_TRUE(data.m_CommandBuffers.Add(1, *after));
    // Events 4 and −1 are out of range. A refused Add must not keep a reference either, or the
    // count of destroyed buffers would stop short of 2 at the end.
    EXPECT_FALSE(data.m_CommandBuffers.Add(4, *after));
    EXPECT_FALSE(data.m_CommandBuffers.Add(-1, *after));
    // From here on the record's lists alone keep the two buffers alive.
    before->Release();
    after->Release();
    EXPECT_EQ(0, destroyed);

    // A job holds the record; a change gives the light a copy that lists the same buffers.
    SharedLightData* held = &light.GetLightData();
    // The second reference is what makes the record shared; it forces SetRange to work on a copy
    // instead of changing this one in place.
    held->AddRef();
    light.SetRange(3.0f);
    ASSERT_NE(held, &light.GetLightData());
    EXPECT_EQ(1, light.GetLightData().m_CommandBuffers.GetCount(0));
    EXPECT_EQ(1, light.GetLightData().m_CommandBuffers.GetCount(1));
    // One reference from the held record and one from the light's new copy; the test gave up its
    // own above.
    EXPECT_EQ(2, before->GetRefCount());

    DestroyGameObjectHierarchy(light.GetGameObject());
    EXPECT_EQ(0, destroyed); // still listed by the held record
    // The light already let go of this record when it copied it, so only the test's reference is
    // left.
    EXPECT_EQ(1, held->GetRefCount());
    // Empties the lists while the record itself lives on, and with them go the last references to
    // both buffers.
    held->ReleaseCommandBuffers();
    EXPECT_EQ(2, destroyed);
    EXPECT_EQ(0, held->m_CommandBuffers.GetCount(0));
    held->Release();
}

// Readers on threads of their own, each holding a reference on `record`, check that what they read stays what
// it was (settings, position and both event lists) while `onMain` runs; each lets its reference go at the end.
int CountChangesSeenByRecordReaders(SharedLightData& record, float range, const Vector3f& position,
                                    void (*onMain)(Light&), Light& light)
{
    constexpr int kReaders = 2;
    // Taken here and not inside the threads, so the record is shared before the light can change
    // and cannot die before a reader starts.
    for (int i = 0; i < kReaders; ++i)
        record.AddRef();
    std::atomic<bool> mainDone{false};
    std::atomic<int> started{0};
    std::atomic<int> changes{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < kReaders; ++i)
        readers.emplace_back(
            [&]
            {
                auto check = [&]
                {
                    bool same = record.m_Range == range && record.GetWorldPosition() == position &&
                                record.m_CommandBuffers.GetCount(0) == 1 && record.m_CommandBuffers.GetCount(1) == 1;
                    // The loop stops as soon as something differs, so a list that is not of size 1
                    // is never indexed.
                    for (int event = 0; same && event < 2; ++event)
                        same = record.m_CommandBuffers.GetBuffers(event)[0]->GetRefCount() >= 1;
                    if (!same)
                        changes.fetch_add(1);
                };
                started.fetch_add(1);
                while (!mainDone.load())
                    check();
                // One more check after the main thread is done, so the final state is looked at
                // even if the loop never ran.
                check();
                // Comes after the reader's last look at the record, since this may be the release
                // that destroys it.
                record.Release();
            });
    // Waits until both readers run; otherwise the change could be over before either had looked at
    // the record.
    while (started.load() < kReaders)
        std::this_thread::yield();
    onMain(light);
    mainDone.store(true);
    // The threads use this function's locals by reference, so they must end before it returns.
    for (std::thread& reader : readers)
        reader.join();
    return changes.load();
}

// Jobs that took their references on a light's record keep reading that record, buffers included, while the
// light changes, moves and is destroyed; the buffers go when the last holder lets the record go.
TEST_F(SharedLightDataTest, ALightChangedAndDestroyedWhileJobsHoldItsRecordLeavesTheRecordWhole)
{
    int destroyed = 0;
    Light& light = MakeLight("Held", kLightSpot, Vector3f(1.0f, 2.0f, 3.0f));
    light.SetRange(7.0f);
    SharedLightTestBuffer* buffer = MakeSharedLightTestBuffer(&destroyed);
    // The same buffer is listed for both events, with a reference for each, but it is one object:
    // the counter ends at 1, not 2.
    light.GetLightData().m_CommandBuffers.Add(0, *buffer);
    light.GetLightData().m_CommandBuffers.Add(1, *buffer);
    buffer->Release();

    EXPECT_EQ(0, CountChangesSeenByRecordReaders(
                     light.GetLightData(), 7.0f, Vector3f(1.0f, 2.0f, 3.0f),
                     [](Light& changed)
                     {
                         // The last pass has i = 199, which leaves a range of 20 + 199 = 219 and
                         // the position (199, 0, 0). The second half of the test expects these
                         // numbers.
                         for (int i = 0; i < 200; ++i)
                         {
                             changed.SetRange(20.0f + static_cast<float>(i));
                             changed.SetColor(ColorRGBAf(0.1f, 0.2f, 0.3f, 1.0f));
                             Place(changed, Vector3f(static_cast<float>(i), 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f));
                         }
                     },
                     light));
    // The first record is gone by now, yet the copy that the light moved on to still lists the
    // buffer.
    EXPECT_EQ(0, destroyed);
    // Now the record the light still has when it is destroyed.
    EXPECT_EQ(0, CountChangesSeenByRecordReaders(
                     light.GetLightData(), 219.0f, Vector3f(199.0f, 0.0f, 0.0f),
                     [](Light& gone) { DestroyGameObjectHierarchy(gone.GetGameObject()); }, light));
    EXPECT_EQ(1, destroyed); // the last holder released the record and its buffers
}

// A light switched off does not follow its transform; switched on again, what the lighting uploads (the
// direction of a directional light, a spot light's position and axis) is that of where it is now.
TEST_F(SharedLightDataTest, ALightMovedWhileDisabledLightsFromItsNewPlaceWhenEnabled)
{
    for (int32_t type : {kLightDirectional, kLightSpot, kLightPoint})
    {
        // Starts at the origin facing z and is moved to face x, so constants left from before the
        // move would fail the checks on both axes.
        Light& light = MakeLight("Moved while off", type, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f));
        light.SetEnabled(false);
        Place(light, Vector3f(4.0f, 5.0f, 6.0f), Vector3f(1.0f, 0.0f, 0.0f));
        light.SetEnabled(true);
        const SharedLightData& data = light.GetLightData();
        const LightRenderConstants& constants = data.m_RenderConstants;
        if (type == kLightDirectional)
        {
            // For a directional light the position holds the direction, marked by w = 0; the new
            // place (4, 5, 6) must not show up in it.
            EXPECT_NEAR(1.0f, constants.position.x, 1e-5f);
            EXPECT_NEAR(0.0f, constants.position.z, 1e-5f);
            EXPECT_EQ(0.0f, constants.position.w);
        }
        else
        {
            EXPECT_NEAR(4.0f, constants.position.x, 1e-5f) << type;
            EXPECT_NEAR(6.0f, constants.position.z, 1e-5f) << type;
        }
        if (type == kLightSpot)
        {
            EXPECT_NEAR(1.0f, constants.spotDirection.x, 1e-5f);
            EXPECT_NEAR(0.0f, constants.spotDirection.z, 1e-5f);
        }
    }
}

TEST_F(SharedLightDataTest, TheLightUnitsPropertyIdsAreResolvedOnce)
{
    // An ASSERT, because the lookups by name below make no sense without the table.
    ASSERT_TRUE(GetShaderPropertyNameTable().Exists());
    const LightShaderPropertyIds& ids = GetLightShaderPropertyIds();
    const std::pair<int32_t, const char*> expected[] = {
        {ids.lightTextureB0, "_LightTextureB0"},
        {ids.lightTexture0, "_LightTexture0"},
        {ids.shadowMapTexture, "_ShadowMapTexture"},
        {ids.haloFalloff, "_HaloFalloff"},
        {ids.lightPos, "_LightPos"},
        {ids.lightDir, "_LightDir"},
        {ids.lightColor, "_LightColor"},
        {ids.lightAsQuad, "_LightAsQuad"},
        {ids.lightmapHDR, "vanto_Lightmap_HDR"},
        {ids.dynamicLightmapHDR, "vanto_DynamicLightmap_HDR"},
    };
    for (const auto& [id, name] : expected)
    {
        // Checked on its own, since two failed lookups would compare equal in the next line and
        // hide a missing name.
        EXPECT_NE(kShaderPropertyNoName, id) << name;
        EXPECT_EQ(GetPropertyID(name), id) << name;
    }
}
} // namespace
