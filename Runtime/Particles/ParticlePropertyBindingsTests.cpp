#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Particles/ParticlePropertyBindings.h"
#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"

namespace
{
using particletests::ParticleWorldTest;
using ParticlePropertyBindingTest = ParticleWorldTest;

// Binds a name on a system as the animation module does and gives the curve to read and write through.
BoundCurve ParticleBindName(const ParticleSystemPropertyBinding& binding, ParticleSystem& system, const char* name)
{
    GenericBinding generic;
    EXPECT_TRUE(binding.MatchAttribute(name, false, generic)) << name;
    BoundCurve curve;
    curve.targetObject = &system;
    EXPECT_NE(binding.BindCurve(&system, generic, curve.customBindIndex), -1) << name;
    return curve;
}

TEST(ParticlePropertyBinding, TheListIsSortedBySignedHashAndFindsEveryName)
{
    const ParticleSystemPropertyBinding binding;
    const auto& entries = binding.GetEntries();
    ASSERT_FALSE(entries.empty());
    for (size_t i = 1; i < entries.size(); ++i)
        EXPECT_LT(static_cast<int32_t>(entries[i - 1].nameHash), static_cast<int32_t>(entries[i].nameHash));
    for (const char* name : {"looping", "EmissionModule.rateOverTime.scalar", "EmissionModule.m_BurstCount",
                             "InitialModule.gravityModifier.scalar"})
    {
        const PropertyBindingEntry* entry = binding.Find(CRC32OfText(name));
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->valueType,
                  std::strcmp(name, "looping") == 0 ? kParticleBoolValueType : kParticleFloatValueType);
    }
    EXPECT_EQ(binding.Find(CRC32OfText("EmissionModule.nothing")), nullptr);
    GenericBinding generic;
    EXPECT_FALSE(binding.MatchAttribute("EmissionModule.nothing", false, generic));
    EXPECT_FALSE(binding.MatchAttribute("looping", true, generic));
}

TEST_F(ParticlePropertyBindingTest, ValuesConvertByTheirKindAndAreNotClamped)
{
    ParticleSystem& system = MakeSystem();
    const ParticleSystemPropertyBinding binding;
    const BoundCurve looping = ParticleBindName(binding, system, "looping");
    binding.WriteFloat(looping, 0.0f);
    EXPECT_FALSE(system.GetSettings().looping);
    binding.WriteFloat(looping, 0.5f);
    EXPECT_TRUE(system.GetSettings().looping);
    EXPECT_EQ(binding.ReadFloat(looping), 1.0f);

    const BoundCurve burst = ParticleBindName(binding, system, "EmissionModule.cnt2");
    binding.WriteFloat(burst, 2.9f);
    EXPECT_EQ(system.GetEmissionModule().burstCount[2], 2);
    binding.WriteFloat(burst, -2.9f);
    EXPECT_EQ(system.GetEmissionModule().burstCount[2], -2);
    EXPECT_EQ(binding.ReadFloat(burst), -2.0f);

    const BoundCurve rate = ParticleBindName(binding, system, "EmissionModule.rateOverTime.scalar");
    binding.WriteFloat(rate, -4.0f);
    EXPECT_EQ(system.GetEmissionModule().rateOverTime.scalar, -4.0f);
    const BoundCurve gravity = ParticleBindName(binding, system, "InitialModule.gravityModifier.scalar");
    binding.WriteFloat(gravity, 0.25f);
    EXPECT_EQ(system.GetInitialModule().gravityModifier.scalar, 0.25f);
    EXPECT_EQ(binding.ReadFloat(gravity), 0.25f);

    // A curve given a scalar is prepared again: one that can no longer be falls back to its keys.
    MinMaxCurve& startLifetime = system.GetInitialModule().startLifetime;
    startLifetime.minMaxState = kMinMaxCurveCurve;
    const BoundCurve lifetime = ParticleBindName(binding, system, "InitialModule.startLifetime.scalar");
    binding.WriteFloat(lifetime, 3.0f);
    EXPECT_TRUE(startLifetime.isOptimized);
    EXPECT_FLOAT_EQ(startLifetime.Evaluate(0.5f, 0.0f), 3.0f);
    binding.WriteFloat(lifetime, std::numeric_limits<float>::infinity());
    EXPECT_FALSE(startLifetime.isOptimized);
}

TEST_F(ParticlePropertyBindingTest, UnknownIndicesReadZeroAndChangeNothing)
{
    ParticleSystem& system = MakeSystem();
    const ParticleSystemPropertyBinding binding;
    const PropertyBindingEntry* entry = binding.Find(CRC32OfText("InitialModule.randomizeRotationDirection"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->index, 19);
    IParticleSystemModulePropertyBindings& initial = *entry->bindings;
    for (const int32_t index : {-1, 21, 1000})
    {
        EXPECT_EQ(initial.GetFloatValue(system, index), 0.0f) << index;
        initial.SetFloatValue(system, index, 7.0f);
    }
    EXPECT_EQ(system.GetInitialModule().randomizeRotationDirection, 0.0f);
    EXPECT_EQ(system.GetInitialModule().maxNumParticles, 1000);
    // Every index reads back what it takes.
    for (int32_t index = 0; index <= 20; ++index)
    {
        initial.SetFloatValue(system, index, 1.0f);
        EXPECT_EQ(initial.GetFloatValue(system, index), 1.0f) << index;
    }
}

TEST_F(ParticlePropertyBindingTest, ColourChannelsKeepTheLowEightBitsAndTheMaterialIndexItsWholePart)
{
    ParticleSystem& system = MakeSystem();
    const ParticleSystemPropertyBinding binding;
    const BoundCurve alpha = ParticleBindName(binding, system, "InitialModule.startColor.maxColor.a");
    binding.WriteFloat(alpha, 300.0f);
    EXPECT_EQ(system.GetInitialModule().startColor.maxColor.a, 44);
    EXPECT_EQ(binding.ReadFloat(alpha), 44.0f);
    const BoundCurve red = ParticleBindName(binding, system, "InitialModule.startColor.minColor.r");
    binding.WriteFloat(red, 12.9f);
    EXPECT_EQ(system.GetInitialModule().startColor.minColor.r, 12);
    EXPECT_EQ(system.GetInitialModule().startColor.maxColor.r, 255) << "one channel of one colour";
    EXPECT_EQ(binding.Find(CRC32OfText("InitialModule.startColor.minColor.r"))->index, 11);
    EXPECT_EQ(binding.Find(CRC32OfText("InitialModule.startColor.maxColor.a"))->index, 18);

    const BoundCurve material = ParticleBindName(binding, system, "ShapeModule.m_MeshMaterialIndex");
    binding.WriteFloat(material, 2.7f);
    EXPECT_EQ(system.GetShapeModule().meshMaterialIndex, 2);
    binding.WriteFloat(material, -4.0f);
    EXPECT_EQ(system.GetShapeModule().meshMaterialIndex, -4) << "not clamped";
}
} // namespace
