/*
 * Checks how a light stores its settings and what it hands on to rendering, halos, flares and the
 * light list. The shared fixture makes each light on its own game object and clears away what is
 * left after a test, so a test may destroy a light itself. Some tests go through the setters,
 * others write the light's shared record directly to get past them, and both then read the record
 * back. The later ones fill a light from bytes, or from an object posing as older light data that
 * takes the reader through its version upgrades.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/Graphics/HaloManager.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/LightWriter.h"

namespace
{
using LightTest = LightTestBase;

TEST_F(LightTest, ResetGivesAWhitePointLightOfRangeTen)
{
    Light& light = MakeLight("Default", kLightPoint);
    light.Reset();
    const SharedLightData& data = light.GetLightData();
    EXPECT_EQ(kLightPoint, data.m_Type);
    EXPECT_EQ(ColorRGBAf(1, 1, 1, 1), data.m_Color);
    EXPECT_EQ(1.0f, data.m_Intensity);
    EXPECT_EQ(10.0f, data.m_Range);
    EXPECT_EQ(30.0f, data.m_SpotAngle);
    EXPECT_EQ(10.0f, data.m_CookieSize);
    EXPECT_EQ(0xFFFFFFFFu, data.m_CullingMask);
    EXPECT_EQ(4, data.m_Lightmapping);
    EXPECT_EQ(kLightRenderModeAuto, data.m_RenderMode);
    EXPECT_EQ(1.0f, data.m_AreaSize.x);
    EXPECT_EQ(1.0f, data.m_AreaSize.y);
    EXPECT_EQ(0, data.m_Shadows.m_Type);
    EXPECT_EQ(-1, data.m_Shadows.m_Resolution);
    EXPECT_EQ(1.0f, data.m_Shadows.m_Strength);
    EXPECT_EQ(0.05f, data.m_Shadows.m_Bias);
    EXPECT_EQ(0.4f, data.m_Shadows.m_NormalBias);
    EXPECT_EQ(0.2f, data.m_Shadows.m_NearPlane);
    // These two come from the 30 degree cone: half of it is 15 degrees, whose cotangent is about
    // 3.732 and whose inverse cosine is about 1.0353. Reset has to recompute them together with
    // the angle.
    EXPECT_FLOAT_EQ(3.7320507f, data.m_CotanHalfSpotAngle);
    EXPECT_FLOAT_EQ(1.0352762f, data.m_InvCosHalfSpotAngle);
    EXPECT_FLOAT_EQ(7.0533681f, data.m_AreaRange);
    EXPECT_EQ(-1, data.m_BakedIndex);
    EXPECT_EQ(0, data.m_Cookie);
    EXPECT_FALSE(data.m_DrawHalo);
    EXPECT_EQ(1.0f, light.GetBounceIntensity());
    // The two marks for "none" differ: a halo handle is 0, a flare slot is -1.
    EXPECT_EQ(0, light.GetHaloHandle());
    EXPECT_EQ(-1, light.GetFlareSlot());
}

// A render thread holds the record and reads it while the main thread changes the light: it keeps the
// values it started with, and the light writes only a copy of its own.
TEST_F(LightTest, TheRenderThreadKeepsItsRecordWhileTheLightChanges)
{
    Light& light = MakeLight("Shared", kLightPoint);
    SharedLightData* held = &light.GetLightData();
    // This reference stands for the render thread's hold. With two holders the light's next write
    // must go to a new record, because the reader looks at this one without a lock.
    held->AddRef();
    std::atomic<bool> started{false};
    std::atomic<int> mismatches{0};
    std::thread reader(
        [&]
        {
            started = true;
            for (int i = 0; i < 20000; ++i)
            {
                if (!(held->m_Color == ColorRGBAf(1, 1, 1, 1)) || held->m_Intensity != 1.0f)
                    ++mismatches;
            }
        });
    // Waits for the reader to be running, so the writes below can overlap its reads; otherwise the
    // loop could be over before the thread starts.
    while (!started)
        std::this_thread::yield();
    for (int i = 0; i < 200; ++i)
    {
        light.SetColor(ColorRGBAf(0.5f, 0.25f, static_cast<float>(i) / 200.0f, 1.0f));
        light.SetIntensity(2.0f);
    }
    reader.join();
    EXPECT_EQ(0, mismatches.load());
    EXPECT_NE(held, &light.GetLightData());
    // One holder means the new record belongs to the light alone. The first write moves the light
    // off the shared record, and later writes can then change the new one in place.
    EXPECT_EQ(1, light.GetLightData().GetRefCount());
    EXPECT_EQ(1, held->GetRefCount()) << "the light let go of the record the thread holds";
    EXPECT_EQ(0.5f, light.GetColor().r);
    held->Release();
}

TEST_F(LightTest, ARecordHeldByARenderThreadOutlivesItsLight)
{
    Light& light = MakeLight("Doomed", kLightSpot);
    light.SetRange(7.0f);
    SharedLightData* held = &light.GetLightData();
    held->AddRef();
    std::atomic<bool> destroyed{false};
    std::atomic<int> mismatches{0};
    std::thread reader(
        [&]
        {
            // Reads until the flag is set and then looks once more, so the record is read at least
            // once after the light is gone, even if the thread starts late.
            while (!destroyed)
                if (held->m_Range != 7.0f || held->m_Type != kLightSpot)
                    ++mismatches;
            if (held->m_Range != 7.0f)
                ++mismatches;
        });
    // Serialising the light reads its record without writing it, while the thread reads.
    WriteObjectBytes(light);
    DestroyGameObjectHierarchy(light.GetGameObject());
    EXPECT_EQ(0u, GetLightManager().CountLights());
    EXPECT_EQ(1, held->GetRefCount());
    // Raised after the destruction and its checks, so the reader's loop can span the whole
    // teardown.
    destroyed = true;
    reader.join();
    EXPECT_EQ(0, mismatches.load());
    held->Release();
}

TEST_F(LightTest, IntensityIsClampedToZeroToEight)
{
    Light& light = MakeLight("Clamp", kLightPoint);
    const std::pair<float, float> cases[] = {{9.0f, 8.0f}, {-1.0f, 0.0f}, {12.0f, 8.0f}, {0.5f, 0.5f}, {8.0f, 8.0f}};
    for (const auto& [given, stored] : cases)
    {
        light.SetIntensity(given);
        EXPECT_EQ(stored, light.GetIntensity()) << given;
    }
}

TEST_F(LightTest, SetShadowsChangesOnlyTheShadowType)
{
    Light& light = MakeLight("Shadows", kLightPoint);
    light.SetDrawHalo(true);
    const int32_t halo = light.GetHaloHandle();
    SharedLightData& data = light.GetLightData();
    // A derived value made stale on purpose: a refresh would put it back.
    data.m_LinearColor = ColorRGBAf(9, 9, 9, 9);
    data.m_RenderConstants.range = -5.0f;
    // The setter stores the type and stops there: no derived value is recomputed and the halo
    // entry keeps its handle.
    light.SetShadows(2);
    EXPECT_EQ(2, light.GetShadows());
    EXPECT_EQ(ColorRGBAf(9, 9, 9, 9), light.GetLightData().m_LinearColor);
    EXPECT_EQ(-5.0f, light.GetLightData().m_RenderConstants.range);
    EXPECT_EQ(halo, light.GetHaloHandle());
}

TEST_F(LightTest, AnAreaLightReachesSqrt199TimesHalfItsSide)
{
    EXPECT_NEAR(std::sqrt(199.0f) * 0.5f, ComputeAreaLightRange(1.0f, Vector2f(1.0f, 1.0f)), 1e-5f);
    EXPECT_NEAR(7.05337f, ComputeAreaLightRange(1.0f, Vector2f(1.0f, 1.0f)), 1e-5f);
    Light& light = MakeLight("Area", kLightArea);
    // Half the longer side counts. For 2 by 0.5 that is 1, so the range is sqrt(199), about
    // 14.107, and the short side does not reduce it.
    light.SetAreaSize(Vector2f(2.0f, 0.5f));
    EXPECT_NEAR(std::sqrt(199.0f), light.GetLightData().m_AreaRange, 1e-4f);
    EXPECT_NEAR(std::sqrt(199.0f), light.GetLightData().m_RenderConstants.range, 1e-4f);
}

TEST_F(LightTest, RenderConstantsFollowTheType)
{
    Light& spot = MakeLight("Spot", kLightSpot, Vector3f(1, 2, 3), Vector3f(0, -1, 0));
    spot.SetRange(5.0f);
    const LightRenderConstants& s = spot.GetLightData().m_RenderConstants;
    // w tells the two meanings of this vector apart: 1 for a place in the world, 0 for a
    // direction, as in the directional light below.
    EXPECT_EQ(Vector4f(1, 2, 3, 1), s.position);
    EXPECT_NEAR(-1.0f, s.spotDirection.y, 1e-5f);
    // The factor is 25 / range², here 25 / 25 = 1, matching the falloff 1 / (1 + 25 d² / r²).
    EXPECT_FLOAT_EQ(1.0f, s.attenuationFactor);
    EXPECT_EQ(30.0f, s.spotAngle);

    Light& sun = MakeLight("Sun", kLightDirectional, Vector3f(4, 5, 6), Vector3f(0, 0, 1));
    const LightRenderConstants& d = sun.GetLightData().m_RenderConstants;
    // The sun stands at (4, 5, 6), yet z is 1: the vector holds its forward axis, not its place.
    EXPECT_NEAR(1.0f, d.position.z, 1e-6f);
    EXPECT_EQ(0.0f, d.position.w);
    EXPECT_EQ(Vector4f(1, 0, 0, 0), d.spotDirection);
    EXPECT_EQ(0.0f, d.attenuationFactor);
    EXPECT_EQ(-1.0f, d.spotAngle);

    {
        // The colour is converted when it is set, so the setter has to run inside the scope that
        // names the colour space. In linear space 0.5 decodes to ((0.5 + 0.055) / 1.055)^2.4,
        // about 0.214.
        ScopedLightColorSpace linear(1);
        sun.SetColor(ColorRGBAf(0.5f, 1.0f, 0.0f, 1.0f));
        EXPECT_NEAR(0.21404114f, sun.GetLightData().m_RenderConstants.color.r, 1e-5f);
    }
    {
        ScopedLightColorSpace gamma(0);
        // Setting the same colour again must redo the conversion; in gamma space 0.5 passes
        // through unchanged.
        sun.SetColor(ColorRGBAf(0.5f, 1.0f, 0.0f, 1.0f));
        EXPECT_EQ(0.5f, sun.GetLightData().m_RenderConstants.color.r);
    }

    LogCapture log;
    // Written straight into the record so that an unknown type reaches Refresh, which has to
    // report it once and carry on.
    sun.GetLightData().m_Type = 7;
    sun.Refresh();
    EXPECT_EQ(1u, log.CountOf("Unsupported light type"));
}

// Only a flare asset gives the light a flare slot; a directional light's slot holds its direction.
TEST_F(LightTest, AFlareSlotNeedsAFlareAsset)
{
    Light& sun = MakeLight("Sun", kLightDirectional, Vector3f(4, 5, 6), Vector3f(0, 0, 1));
    // The id names a live object of another class, so finding an object is not enough: the light
    // must check its type too.
    Object* notAFlare = Object::Produce(&TypeOf::TextAsset, 0, kMemTest, kCreateObjectDefault);
    sun.SetFlare(notAFlare->GetInstanceID());
    EXPECT_EQ(-1, sun.GetFlareSlot());
    auto* flare = static_cast<Flare*>(Object::Produce(&TypeOf::Flare, 0, kMemTest, kCreateObjectDefault));
    sun.SetFlare(flare->GetInstanceID());
    ASSERT_NE(-1, sun.GetFlareSlot());
    const FlareManager::Flare& slot = *GetFlareManager().GetFlare(sun.GetFlareSlot());
    EXPECT_TRUE(slot.directional);
    EXPECT_NEAR(1.0f, slot.position.z, 1e-6f);
    EXPECT_EQ(6u, slot.ignoredLayers);
    EXPECT_EQ(flare->GetInstanceID(), slot.flare);
    sun.SetFlare(0);
    EXPECT_EQ(-1, sun.GetFlareSlot());
    DestroyAndFreeObject(flare);
    DestroyAndFreeObject(notAFlare);
}

TEST_F(LightTest, AHaloEntryExistsOnlyWhileTheLightIsEnabled)
{
    Light& light = MakeLight("Halo", kLightPoint, Vector3f(1, 2, 3));
    light.SetEnabled(false);
    // While disabled, the light just remembers the wish for a halo; enabling it then makes the
    // entry from that flag.
    light.SetDrawHalo(true);
    EXPECT_EQ(0, light.GetHaloHandle());
    light.SetEnabled(true);
    const int32_t handle = light.GetHaloHandle();
    ASSERT_NE(0, handle);
    const HaloManager::Halo* halo = GetHaloManager().FindHalo(handle);
    ASSERT_NE(nullptr, halo);
    EXPECT_EQ(Vector3f(1, 2, 3), halo->position);
    EXPECT_NEAR(0.5f * 10.0f, halo->size, 1e-5f);
    EXPECT_EQ(1u, halo->layerMask);
    light.SetEnabled(false);
    EXPECT_EQ(0, light.GetHaloHandle());
    // Asking the manager with the old handle shows that the entry itself is gone, not merely the
    // light's note of it.
    EXPECT_EQ(nullptr, GetHaloManager().FindHalo(handle));
}

// As a script destroying a light mid-frame does: its halo entry and flare slot go with it.
TEST_F(LightTest, DestroyingALightGivesBackItsHaloAndFlareSlot)
{
    auto* flare = static_cast<Flare*>(Object::Produce(&TypeOf::Flare, 0, kMemTest, kCreateObjectDefault));
    Light& light = MakeLight("Glow", kLightPoint, Vector3f(1, 2, 3));
    light.SetDrawHalo(true);
    light.SetFlare(flare->GetInstanceID());
    const int32_t handle = light.GetHaloHandle();
    const int32_t slot = light.GetFlareSlot();
    ASSERT_NE(0, handle);
    ASSERT_NE(-1, slot);
    DestroyGameObjectHierarchy(light.GetGameObject());
    EXPECT_EQ(nullptr, GetHaloManager().FindHalo(handle));
    // A freed slot can still be looked up by its number; it is marked unused rather than removed.
    ASSERT_NE(nullptr, GetFlareManager().GetFlare(slot));
    EXPECT_FALSE(GetFlareManager().GetFlare(slot)->used);
    EXPECT_EQ(slot, GetFlareManager().AddFlare()) << "the freed slot is taken first";
    // Gives back the slot that the check above took. The fixture does not reset the flare manager,
    // so the slot would otherwise stay occupied.
    GetFlareManager().DeleteFlare(slot);
    DestroyAndFreeObject(flare);
}

TEST_F(LightTest, TheListFollowsEnablingAndDestruction)
{
    Light& a = MakeLight("A", kLightPoint);
    Light& b = MakeLight("B", kLightSpot);
    EXPECT_EQ(2u, GetLightManager().CountLights());
    a.SetEnabled(false);
    EXPECT_EQ(1u, GetLightManager().CountLights());
    EXPECT_EQ(&b, &GetLightManager().GetAllLights().front());
    a.SetEnabled(true);
    // Enabling appends the light instead of restoring its old place, so the order has gone from A,
    // B to B, A.
    EXPECT_EQ(&a, &GetLightManager().GetAllLights().back());
    EXPECT_EQ(1u, GetLightManager().GetLightsOfTypeInLayer(kLightSpot, 32).size());
    DestroyGameObjectHierarchy(b.GetGameObject());
    EXPECT_EQ(1u, GetLightManager().CountLights());
}

TEST_F(LightTest, ConsistencyClampsEveryLimit)
{
    Light& light = MakeLight("Limits", kLightSpot);
    // The values go into the record directly because some setters limit their input themselves,
    // while CheckConsistency must cope with whatever is stored.
    SharedLightData& data = light.GetLightData();
    data.m_Type = 9;
    data.m_Lightmapping = 3;
    data.m_Range = -2.0f;
    data.m_AreaSize = Vector2f(-1.0f, 2.0f);
    data.m_CookieSize = -4.0f;
    data.m_SpotAngle = 200.0f;
    data.m_Shadows.m_Strength = 2.0f;
    data.m_Shadows.m_Bias = -1.0f;
    data.m_Shadows.m_NormalBias = 5.0f;
    data.m_Shadows.m_NearPlane = 0.0f;
    light.CheckConsistency();
    const SharedLightData& checked = light.GetLightData();
    EXPECT_EQ(kLightArea, checked.m_Type);
    EXPECT_EQ(4, checked.m_Lightmapping);
    EXPECT_EQ(0.0f, checked.m_Range);
    EXPECT_EQ(0.0f, checked.m_AreaSize.x);
    EXPECT_EQ(0.0f, checked.m_CookieSize);
    // The limit stays below 180 degrees, where the half angle would be 90 and its inverse cosine
    // would have no finite value.
    EXPECT_EQ(179.0f, checked.m_SpotAngle);
    EXPECT_EQ(1.0f, checked.m_Shadows.m_Strength);
    EXPECT_EQ(0.0f, checked.m_Shadows.m_Bias);
    EXPECT_EQ(3.0f, checked.m_Shadows.m_NormalBias);
    EXPECT_EQ(0.0f, checked.m_Shadows.m_NearPlane);
}

TEST_F(LightTest, CorruptNonFiniteValuesLoadAsDefaultsAndScriptNaNsAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    LightRecord record;
    record.type = kLightSpot;
    record.color = ColorRGBAf(nan, 0.5f, inf, 1.0f);
    record.intensity = nan;
    record.range = nan;
    record.spotAngle = nan;
    record.cookieSize = inf;
    record.areaSize = Vector2f(nan, -inf);
    record.shadows.m_Strength = nan;
    record.shadows.m_NearPlane = nan;
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteLight(record, false, bytes);
    Light& light = MakeLight("Corrupt", kLightPoint);
    ReadObjectBytes(light, bytes);
    // The repair must come before the refresh, or the cotangent and the attenuation would be
    // computed from NaN and stay NaN.
    light.CheckConsistency();
    light.Refresh();
    const SharedLightData& data = light.GetLightData();
    EXPECT_EQ(ColorRGBAf(1.0f, 0.5f, 1.0f, 1.0f), data.m_Color);
    EXPECT_EQ(1.0f, data.m_Intensity);
    EXPECT_EQ(10.0f, data.m_Range);
    EXPECT_EQ(30.0f, data.m_SpotAngle);
    EXPECT_EQ(10.0f, data.m_CookieSize);
    EXPECT_EQ(Vector2f(1.0f, 1.0f), data.m_AreaSize);
    EXPECT_EQ(1.0f, data.m_Shadows.m_Strength);
    EXPECT_EQ(0.2f, data.m_Shadows.m_NearPlane);
    EXPECT_TRUE(std::isfinite(data.m_RenderConstants.attenuationFactor));
    EXPECT_TRUE(std::isfinite(data.m_CotanHalfSpotAngle));

    // Setters treat NaN differently from loading: intensity, range, cookie size and an area side
    // become 0, while the spot angle ends at 30. Every ordered comparison with NaN is false, so a
    // clamp has to be written with that in mind.
    light.SetIntensity(nan);
    EXPECT_EQ(0.0f, light.GetIntensity());
    light.SetRange(nan);
    EXPECT_EQ(0.0f, light.GetLightData().m_Range);
    light.SetSpotAngle(nan);
    EXPECT_EQ(30.0f, light.GetLightData().m_SpotAngle);
    light.SetCookieSize(nan);
    EXPECT_EQ(0.0f, light.GetLightData().m_CookieSize);
    light.SetAreaSize(Vector2f(nan, 2.0f));
    EXPECT_EQ(Vector2f(0.0f, 2.0f), light.GetLightData().m_AreaSize);
}

TEST_F(LightTest, SettingsRoundTripThroughStreamAndTypeTree)
{
    Light& written = MakeLight("Written", kLightSpot);
    written.SetColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    written.SetIntensity(3.0f);
    written.SetRange(12.0f);
    written.SetSpotAngle(45.0f);
    written.SetRenderMode(kLightRenderModeImportant);
    written.SetCullingMask(0x0000F00Fu);
    written.SetShadows(2);
    written.SetBakedIndex(3);
    written.SetBounceIntensity(0.5f);
    // Both targets start as point lights with other settings, so a field that reading misses fails
    // the checks below. This one takes the raw bytes in field order, while the next is read with
    // the help of the type tree.
    Light& streamed = MakeLight("Streamed", kLightPoint);
    ReadObjectBytes(streamed, WriteObjectBytes(written));
    Light& checked = MakeLight("Checked", kLightPoint);
    ASSERT_TRUE(SafeReadObject(written, checked));
    for (Light* read : {&streamed, &checked})
    {
        const SharedLightData& data = read->GetLightData();
        EXPECT_EQ(kLightSpot, data.m_Type);
        EXPECT_EQ(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f), data.m_Color);
        EXPECT_EQ(3.0f, data.m_Intensity);
        EXPECT_EQ(12.0f, data.m_Range);
        EXPECT_EQ(45.0f, data.m_SpotAngle);
        EXPECT_EQ(kLightRenderModeImportant, data.m_RenderMode);
        EXPECT_EQ(0x0000F00Fu, data.m_CullingMask);
        EXPECT_EQ(2, data.m_Shadows.m_Type);
        EXPECT_EQ(3, data.m_BakedIndex);
        EXPECT_EQ(0.5f, read->GetBounceIntensity());
    }
}

TEST_F(LightTest, TheToolWriterWritesWhatTheLightReads)
{
    LightRecord record;
    record.type = kLightDirectional;
    record.color = ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f);
    record.intensity = 1.5f;
    record.shadows.m_Type = 1;
    record.renderMode = kLightRenderModeNotImportant;
    record.cullingMask = 0x10u;
    record.drawHalo = true;
    record.areaSize = Vector2f(2.0f, 3.0f);
    for (const bool bigEndian : {false})
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteLight(record, bigEndian, bytes);
        Light& light = MakeLight("Written", kLightPoint);
        Light& reference = MakeLight("Reference", kLightPoint);
        ReadObjectBytes(light, bytes);
        // Matching the length of what a light writes itself catches a field or padding that the
        // tool leaves out or adds, even one not compared below.
        EXPECT_EQ(WriteObjectBytes(reference).size(), bytes.size());
        const SharedLightData& data = light.GetLightData();
        EXPECT_EQ(kLightDirectional, data.m_Type);
        EXPECT_EQ(record.color, data.m_Color);
        EXPECT_EQ(1.5f, data.m_Intensity);
        EXPECT_EQ(1, data.m_Shadows.m_Type);
        EXPECT_EQ(kLightRenderModeNotImportant, data.m_RenderMode);
        EXPECT_EQ(0x10u, data.m_CullingMask);
        EXPECT_TRUE(data.m_DrawHalo);
        EXPECT_EQ(3.0f, data.m_AreaSize.y);
    }
}

// Light data as an old version stored it: only the fields named here.
class OldLight final : public Object
{
public:
    OldLight(MemLabelIdentifier label, int version) : Object(label), m_Version(version) {}
    // Reporting the light's type lets the reader take this data as a light's, although the C++
    // class is not a Light.
    const TypeRecord* GetType() const override { return &TypeOf::Light; }
    // The tree and the bytes come from the same Transfer template, so they agree on order, version
    // and alignment.
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "Light", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }

    float intensity = 1.0f;
    float spotAngle = 30.0f;
    bool actuallyLightmapped = false;

private:
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(m_Version);
        int32_t type = kLightSpot;
        transfer.Transfer(type, "m_Type");
        transfer.Transfer(intensity, "m_Intensity");
        transfer.Transfer(spotAngle, "m_SpotAngle");
        // Version 2 has no cookie size, versions 3 to 6 have both it and the bake flag, and from 7
        // on the flag is gone.
        if (m_Version > 2)
        {
            float cookieSize = 3.0f;
            transfer.Transfer(cookieSize, "m_CookieSize");
        }
        if (m_Version <= 6)
        {
            transfer.Transfer(actuallyLightmapped, "m_ActuallyLightmapped");
            transfer.Align();
        }
    }
    int m_Version;
};

struct OldIntensityCase
{
    float stored;
    int colorSpace;
    float expected;
};

TEST_F(LightTest, VersionFourIntensityIsDoubledAndEncodedInLinearSpace)
{
    // Doubling comes first, then linear space encodes the result: 0.25 becomes 0.5 and then 1.055
    // × 0.5^(1/2.4) - 0.055, about 0.7354, while gamma space keeps 0.5. A stored 0.5 doubles to 1,
    // which the curve leaves alone, so both spaces agree.
    const OldIntensityCase cases[] = {{0.5f, 1, 1.0f}, {0.5f, 0, 1.0f}, {0.25f, 0, 0.5f}, {0.25f, 1, 0.7353569f}};
    for (const OldIntensityCase& test : cases)
    {
        // Has to be in place during the read, since the upgrade depends on the active colour
        // space.
        ScopedLightColorSpace space(test.colorSpace);
        OldLight old(kMemTest, 4);
        old.intensity = test.stored;
        Light& light = MakeLight("Old", kLightPoint);
        ASSERT_TRUE(SafeReadObject(old, light));
        EXPECT_NEAR(test.expected, light.GetIntensity(), 1e-4f) << test.stored << " in space " << test.colorSpace;
    }
}

TEST_F(LightTest, VersionTwoCookieSizeIsTwiceTheSpotAngle)
{
    OldLight old(kMemTest, 2);
    old.spotAngle = 40.0f;
    Light& light = MakeLight("Old", kLightPoint);
    ASSERT_TRUE(SafeReadObject(old, light));
    // Version 2 stores no cookie size, so it is derived from the spot angle: 2 × 40 = 80.
    EXPECT_EQ(80.0f, light.GetLightData().m_CookieSize);

    OldLight newer(kMemTest, 3);
    Light& other = MakeLight("Newer", kLightPoint);
    ASSERT_TRUE(SafeReadObject(newer, other));
    // The stored 3 wins here; twice the default spot angle would have given 60.
    EXPECT_EQ(3.0f, other.GetLightData().m_CookieSize);
}

TEST_F(LightTest, VersionSixBakeFlagBecomesABakedIndex)
{
    for (const bool lightmapped : {true, false})
    {
        OldLight old(kMemTest, 6);
        old.actuallyLightmapped = lightmapped;
        Light& light = MakeLight("Old", kLightPoint);
        ASSERT_TRUE(SafeReadObject(old, light));
        // A set flag becomes -1 and a cleared one -2. Reset also gives -1, so the cleared case is
        // the one that shows the flag was read.
        EXPECT_EQ(lightmapped ? -1 : -2, light.GetLightData().m_BakedIndex);
    }
}
} // namespace
