/*
 * Covers the registration with the animation module, the matching of attributes, and the
 * conversion between curve values and the enabled flag. Registration works on process-wide state,
 * so its test cleans up both before and after.
 */
#include "Runtime/Scripting/NovaBehaviourPropertyBinding.h"

#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationModuleTestSupport.h"
#include "Runtime/Core/Interfaces/IAnimation.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/NovaBehaviour.h"

namespace
{
TEST(NovaBehaviourPropertyBindingTest, RegistersOnceForScriptedBehavioursOnlyWhenAnimationIsPresent)
{
    EnsureAllTypesInitialized();
    // A binding left by earlier code would turn the registrations below into calls that do
    // nothing.
    CleanupNovaBehaviourPropertyBinding();
    IAnimation* previous = GetIAnimation();
    SetIAnimation(nullptr);
    // Must leave no instance behind when there is no module. Otherwise the recording module below
    // would never receive its registration.
    RegisterNovaBehaviourPropertyBinding();
    SetIAnimation(previous);

    {
        RecordingAnimationModule animation;
        RegisterNovaBehaviourPropertyBinding();
        // Finds the instance made by the first call and returns, so the count stays at 1.
        RegisterNovaBehaviourPropertyBinding();
        ASSERT_EQ(1u, animation.registrations.size());
        EXPECT_EQ(114, animation.registrations[0].classID);
        EXPECT_EQ(24, animation.registrations[0].bindingKind);
        EXPECT_NE(nullptr, animation.registrations[0].binding);
    }
    CleanupNovaBehaviourPropertyBinding();
}

TEST(NovaBehaviourPropertyBindingTest, OnlyFloatCurvesOfTheEnabledFlagBindAsBooleans)
{
    const NovaBehaviourPropertyBinding binding;
    GenericBinding generic;
    EXPECT_TRUE(binding.MatchAttribute("m_Enabled", false, generic));
    EXPECT_FALSE(binding.MatchAttribute("m_Enabled", true, generic));
    EXPECT_FALSE(binding.MatchAttribute("m_EnabledX", false, generic));
    EXPECT_FALSE(binding.MatchAttribute(nullptr, false, generic));
    int32_t index = -1;
    EXPECT_EQ(100001, binding.BindCurve(nullptr, generic, index));
}

TEST(NovaBehaviourPropertyBindingTest, ValuesAwayFromZeroEnableTheBehaviour)
{
    EnsureAllTypesInitialized(); // run first or alone, nothing else has
    auto* behaviour =
        static_cast<NovaBehaviour*>(Object::Produce(&TypeOf::NovaBehaviour, 0, kMemTest, kCreateObjectDefault));
    ASSERT_NE(nullptr, behaviour);
    const NovaBehaviourPropertyBinding binding;
    BoundCurve curve;
    curve.targetObject = behaviour;
    // The values lie on both sides of the 0.001 threshold and of zero, so 0.0005 must disable
    // although it is not zero.
    const struct
    {
        float value;
        bool enabled;
    } cases[] = {{0.0f, false}, {0.002f, true}, {0.0005f, false}, {-0.002f, true}, {-0.0005f, false}, {1.0f, true}};
    for (const auto& c : cases)
    {
        // The expected states alternate, so every write after the first has to flip the flag.
        binding.WriteFloat(curve, c.value);
        EXPECT_EQ(c.enabled, behaviour->GetEnabled()) << c.value;
        EXPECT_EQ(c.enabled ? 1.0f : 0.0f, binding.ReadFloat(curve)) << c.value;
    }
    DestroyAndFreeObject(behaviour);
}
} // namespace
