/*
 * Tests the light's animation binding from property name to stored value: which names bind and as
 * what type, how writes are limited and carried into derived values, when an animated colour
 * reaches culled lights, and how the binding is registered. Most tests use the fixture's own
 * binding object, with Bind performing the name and curve steps before a read or write. The last
 * test works on the shared registered binding instead and depends on whether an animation module
 * is present.
 */
#include "Runtime/Camera/LightPropertyBinding.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/AnimationModuleTestSupport.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Graphics/CameraProjection.h"

namespace
{
class LightPropertyBindingTest : public LightTestBase
{
protected:
    // A curve of the property on the light, bound as the animation module binds it.
    BoundCurve Bind(Light& light, const char* property, int32_t expectedType = 100002)
    {
        // The name becomes a hash in generic, and BindCurve then puts that hash into
        // customBindIndex; a read or write needs both steps. The default type 100002 is the float
        // one, and the halo flag gives 100001.
        GenericBinding generic;
        EXPECT_TRUE(binding.MatchAttribute(property, false, generic)) << property;
        BoundCurve curve;
        curve.targetObject = &light;
        EXPECT_EQ(expectedType, binding.BindCurve(&light, generic, curve.customBindIndex)) << property;
        return curve;
    }

    // Separate from the registered binding. It holds nothing but the keys, so these tests need no
    // animation module.
    const LightPropertyBinding binding;
};

TEST_F(LightPropertyBindingTest, OnlyTheThirteenPropertiesBindAndEveryNameLeavesItsHash)
{
    const char* const floats[] = {"m_Color.r",
                                  "m_Color.g",
                                  "m_Color.b",
                                  "m_Color.a",
                                  "m_CookieSize",
                                  "m_Intensity",
                                  "m_Range",
                                  "m_Shadows.m_Strength",
                                  "m_Shadows.m_Bias",
                                  "m_Shadows.m_NormalBias",
                                  "m_Shadows.m_NearPlane",
                                  "m_SpotAngle"};
    int32_t bound = 0;
    for (const char* name : floats)
    {
        GenericBinding generic;
        ASSERT_TRUE(binding.MatchAttribute(name, true, generic)) << "the flag is not looked at: " << name;
        EXPECT_EQ(CRC32OfText(name), generic.attribute) << name;
        // The null target does no harm because BindCurve decides from the attribute and the curve
        // kind alone.
        EXPECT_EQ(100002, binding.BindCurve(nullptr, generic, bound)) << name;
        EXPECT_EQ(int32_t(generic.attribute), bound);
        generic.isPPtrCurve = true;
        EXPECT_EQ(-1, binding.BindCurve(nullptr, generic, bound)) << "a reference curve: " << name;
    }
    GenericBinding halo;
    ASSERT_TRUE(binding.MatchAttribute("m_DrawHalo", false, halo));
    EXPECT_EQ(100001, binding.BindCurve(nullptr, halo, bound));
    // Near misses: a whole colour, fields that are not animated and a colour component that does
    // not exist.
    for (const char* name : {"m_Color", "m_Type", "m_Shadows.m_Type", "m_Color.x"})
    {
        GenericBinding generic;
        EXPECT_FALSE(binding.MatchAttribute(name, false, generic)) << name;
        EXPECT_EQ(CRC32OfText(name), generic.attribute) << "stored also when unknown: " << name;
        EXPECT_EQ(-1, binding.BindCurve(nullptr, generic, bound)) << name;
    }
}

TEST_F(LightPropertyBindingTest, WritesGoThroughTheLightsLimitsAndRefreshWhatDependsOnThem)
{
    Light& point = MakeLight("Point", kLightPoint);
    const BoundCurve green = Bind(point, "m_Color.g");
    // The light starts white and one component is replaced, so the others must still be 1.
    binding.WriteFloat(green, 0.5f);
    EXPECT_EQ(ColorRGBAf(1.0f, 0.5f, 1.0f, 1.0f), point.GetColor());
    EXPECT_EQ(0.5f, binding.ReadFloat(green));
    EXPECT_EQ(0.5f, point.GetLightData().m_RenderConstants.color.g) << "refreshed";

    const BoundCurve range = Bind(point, "m_Range");
    // A negative range is raised to 0 on the way in.
    binding.WriteFloat(range, -3.0f);
    EXPECT_EQ(0.0f, point.GetLightData().m_Range);
    binding.WriteFloat(range, 6.0f);
    EXPECT_EQ(6.0f, binding.ReadFloat(range));
    EXPECT_EQ(6.0f, point.GetLightData().m_RenderConstants.range);

    const BoundCurve intensity = Bind(point, "m_Intensity");
    // 12 is over the upper limit, so 8 is stored.
    binding.WriteFloat(intensity, 12.0f);
    EXPECT_EQ(8.0f, binding.ReadFloat(intensity));

    // Shadow values are stored as they come; the next consistency check clamps them.
    const BoundCurve bias = Bind(point, "m_Shadows.m_Bias");
    binding.WriteFloat(bias, 20.0f);
    EXPECT_EQ(20.0f, binding.ReadFloat(bias));
    point.CheckConsistency();
    EXPECT_EQ(10.0f, binding.ReadFloat(bias));

    Light& spot = MakeLight("Spot", kLightSpot);
    const BoundCurve angle = Bind(spot, "m_SpotAngle");
    // 200 is cut to 179, so the half angle is 89.5 degrees and its cotangent about 0.0087.
    // Deriving the terms before applying the limit would give other values here.
    binding.WriteFloat(angle, 200.0f);
    EXPECT_EQ(179.0f, binding.ReadFloat(angle));
    EXPECT_EQ(179.0f, spot.GetLightData().m_RenderConstants.spotAngle);
    const float halfAngle = 89.5f * 0.017453292f;
    EXPECT_NEAR(std::cos(halfAngle) / std::sin(halfAngle), spot.GetLightData().m_CotanHalfSpotAngle, 1e-6f)
        << "the spot terms follow";

    const BoundCurve halo = Bind(spot, "m_DrawHalo", 100001);
    binding.WriteFloat(halo, 0.25f);
    EXPECT_TRUE(spot.GetLightData().m_DrawHalo);
    EXPECT_EQ(1.0f, binding.ReadFloat(halo));
    binding.WriteFloat(halo, 0.0f);
    EXPECT_EQ(0.0f, binding.ReadFloat(halo));

    // An area light's range is the one its intensity and size give, whatever is stored.
    Light& area = MakeLight("Area", kLightArea);
    area.SetRange(10.0f);
    EXPECT_NEAR(7.05337f, binding.ReadFloat(Bind(area, "m_Range")), 1e-5f);

    // What is no light reads 0 and takes nothing.
    BoundCurve elsewhere = green;
    // The copy keeps the key for green and changes the target alone, so the type check is what
    // stops the write. Had it reached the light, green would be 0 below.
    elsewhere.targetObject = point.GetGameObjectPtr();
    binding.WriteFloat(elsewhere, 0.0f);
    EXPECT_EQ(0.0f, binding.ReadFloat(elsewhere));
    EXPECT_EQ(0.5f, point.GetColor().g);
}

// The frame that culled the light keeps the constants it culled; the next frame's cull sees the new colour.
TEST_F(LightPropertyBindingTest, AnAnimatedColourReachesTheNextFramesLightConstants)
{
    // With this setting the constants equal the colour as set, so 0.25 can be compared exactly.
    ScopedLightColorSpace gamma(0);
    // On the view axis at depth 5, between near 0.3 and far 100, so both culls keep the light.
    Light& light = MakeLight("Lamp", kLightPoint, Vector3f(0.0f, 0.0f, -5.0f));
    Plane planes[6];
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    ExtractProjectionPlanes(projection, planes);
    LightCullingInput input;
    input.cullingPlanes = planes;
    input.cullingPlaneCount = 6;
    input.worldToClip = projection;
    input.viewDirection = Vector3f(0.0f, 0.0f, -1.0f);
    input.projectionNear = input.nearDistance = 0.3f;
    input.farDistance = 100.0f;

    ActiveLights thisFrame;
    CullLights(GetLightManager(), input, thisFrame);
    ASSERT_EQ(1u, thisFrame.lights.size());
    // The write comes while thisFrame still holds the culled record. The light's new red goes into
    // another record, and the held one keeps 1.
    binding.WriteFloat(Bind(light, "m_Color.r"), 0.25f);
    EXPECT_EQ(1.0f, thisFrame.lights[0].lightData->m_RenderConstants.color.r) << "this frame draws what it culled";

    ActiveLights nextFrame;
    CullLights(GetLightManager(), input, nextFrame);
    ASSERT_EQ(1u, nextFrame.lights.size());
    EXPECT_EQ(0.25f, nextFrame.lights[0].lightData->m_RenderConstants.color.r);
}

TEST_F(LightPropertyBindingTest, TheLightClassRegistersOneBindingWhenAnimationIsPresent)
{
    // A binding that already exists would make registration return early, so it is removed first.
    CleanupLightPropertyBinding();
    {
        RecordingAnimationModule animation;
        Light::InitializeClass();
        // The second start finds the binding made and registers nothing more.
        Light::InitializeClass();
        ASSERT_EQ(1u, animation.registrations.size());
        EXPECT_EQ(108, animation.registrations[0].classID);
        EXPECT_EQ(25, animation.registrations[0].bindingKind);
        EXPECT_NE(nullptr, dynamic_cast<LightPropertyBinding*>(animation.registrations[0].binding));
    }
    Light::CleanupClass();
    ASSERT_EQ(nullptr, GetIAnimation());
    // The first module is out of scope by now, so this start makes no binding. That leaves the
    // explicit call below, with a module present, free to register one.
    Light::InitializeClass();
    RecordingAnimationModule later;
    RegisterLightPropertyBinding();
    EXPECT_EQ(1u, later.registrations.size()) << "nothing was made without a module";
    // Frees the binding while its module still exists and leaves none behind for the next test.
    CleanupLightPropertyBinding();
}
} // namespace
