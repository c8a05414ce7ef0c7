/*
 * Checks how animated attribute names reach particle system values through the binding table: a
 * name is hashed by MatchAttribute, BindCurve turns the key into an index held by a BoundCurve,
 * and ReadFloat and WriteFloat then go through that index to the module's field. The first tests
 * cover lookup and conversion, including truncation, wrapping to a byte and the absence of
 * clamping. Later ones cover keys and indices that lead nowhere, which must read 0 and leave the
 * system as it was. The last fixture drives the same path through the animation module's registry
 * and judges it by the number of particles emitted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>

#include "Runtime/Animation/AnimationModuleTestSupport.h"
#include "Runtime/Core/Math/AnimationCurve.h"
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
    // The two steps depend on each other: MatchAttribute puts the key into generic, and BindCurve
    // looks that key up and writes the index through its last argument. The curve holds a plain
    // pointer to the system, so it is usable only while the system lives.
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
    // An empty list would let the loop below pass without comparing anything.
    ASSERT_FALSE(entries.empty());
    // The signed order matters: a hash of 0x80000000 or above is negative as int32_t and sorts
    // ahead of 0, so a search comparing unsigned values would miss entries. Strictly less also
    // rules out two names sharing one hash.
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
    // The name is known here, so the refusal comes from the object-reference flag alone.
    EXPECT_FALSE(binding.MatchAttribute("looping", true, generic));
}

TEST_F(ParticlePropertyBindingTest, ValuesConvertByTheirKindAndAreNotClamped)
{
    ParticleSystem& system = MakeSystem();
    const ParticleSystemPropertyBinding binding;
    const BoundCurve looping = ParticleBindName(binding, system, "looping");
    binding.WriteFloat(looping, 0.0f);
    EXPECT_FALSE(system.GetSettings().looping);
    // 0.5 tells a test against zero from a conversion through an integer, which would give 0 and
    // leave looping off. It reads back as 1, not as the 0.5 written.
    binding.WriteFloat(looping, 0.5f);
    EXPECT_TRUE(system.GetSettings().looping);
    EXPECT_EQ(binding.ReadFloat(looping), 1.0f);

    const BoundCurve burst = ParticleBindName(binding, system, "EmissionModule.cnt2");
    binding.WriteFloat(burst, 2.9f);
    EXPECT_EQ(system.GetEmissionModule().burstCount[2], 2);
    // The negative value separates rounding toward zero from rounding down, which would store -3.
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
    // Assigning the state directly does not prepare the curve for its new mode; the write through
    // the scalar's binding below does that.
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
    // Valid indices run from 0 to 20, so 21 is the first one past the end and -1 the nearest one
    // before the start.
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
        // 1 is a value that each storage kind returns unchanged. The 7 used above would come back
        // as 1 from a boolean, and a fraction would lose its decimals in an integer or a colour
        // byte.
        initial.SetFloatValue(system, index, 1.0f);
        EXPECT_EQ(initial.GetFloatValue(system, index), 1.0f) << index;
    }
}

TEST_F(ParticlePropertyBindingTest, ColourChannelsKeepTheLowEightBitsAndTheMaterialIndexItsWholePart)
{
    ParticleSystem& system = MakeSystem();
    const ParticleSystemPropertyBinding binding;
    const BoundCurve alpha = ParticleBindName(binding, system, "InitialModule.startColor.maxColor.a");
    // 300 is 256 + 44, so keeping the low eight bits leaves 44, where saturating would give 255.
    binding.WriteFloat(alpha, 300.0f);
    EXPECT_EQ(system.GetInitialModule().startColor.maxColor.a, 44);
    EXPECT_EQ(binding.ReadFloat(alpha), 44.0f);
    const BoundCurve red = ParticleBindName(binding, system, "InitialModule.startColor.minColor.r");
    binding.WriteFloat(red, 12.9f);
    EXPECT_EQ(system.GetInitialModule().startColor.minColor.r, 12);
    EXPECT_EQ(system.GetInitialModule().startColor.maxColor.r, 255) << "one channel of one colour";
    // Indices 11 to 18 span eight rows, as many as two colours of four channels need. Moving a row
    // in the module's table shifts these numbers.
    EXPECT_EQ(binding.Find(CRC32OfText("InitialModule.startColor.minColor.r"))->index, 11);
    EXPECT_EQ(binding.Find(CRC32OfText("InitialModule.startColor.maxColor.a"))->index, 18);

    const BoundCurve material = ParticleBindName(binding, system, "ShapeModule.m_MeshMaterialIndex");
    binding.WriteFloat(material, 2.7f);
    EXPECT_EQ(system.GetShapeModule().meshMaterialIndex, 2);
    binding.WriteFloat(material, -4.0f);
    EXPECT_EQ(system.GetShapeModule().meshMaterialIndex, -4) << "not clamped";
}

// The names' keys and value types as the animation module sees them: a name binds only whole, the value type follows
// the property's kind, and an object-reference curve never binds.
TEST(ParticlePropertyBinding, NamesBindWholeWithTheirValueTypes)
{
    const ParticleSystemPropertyBinding binding;
    // The total changes whenever a bound name is added or removed in any module, so this number
    // has to be updated along with the tables.
    EXPECT_EQ(binding.GetEntries().size(), 138u) << "every module's names";
    const struct
    {
        const char* name;
        int32_t valueType; // -1: unbound
    } cases[] = {
        {"InitialModule.startLifetime.scalar", 100002},
        {"looping", 100001},
        {"InitialModule.startLifetime", -1},
        {"CollisionModule.collidesWithDynamic", 100002},
        {"CollisionModule.interiorCollisions", 100001},
        {"TrailModule.ratio", 100002},
        {"TrailModule.dieWithParticles", 100001},
        {"TrailModule.inheritParticleColor", 100001},
        {"TrailModule.colorOverTrail.maxColor.a", 100002},
        {"UVModule.frameOverTime.scalar", 100002},
        {"UVModule.startFrame.scalar", 100002},
        {"UVModule.cycles", -1},
    };
    for (const auto& c : cases)
    {
        GenericBinding generic;
        const bool bound = binding.MatchAttribute(c.name, false, generic);
        EXPECT_EQ(bound, c.valueType != -1) << c.name;
        // Because the key is written even on a failed match, the lookup below works for bound and
        // unbound names alike. A prefix such as InitialModule.startLifetime hashes to a different
        // key than the name ending in .scalar, hence no partial matches.
        EXPECT_EQ(generic.attribute, CRC32OfText(c.name)) << c.name << ": the key is written either way";
        const PropertyBindingEntry* entry = binding.Find(generic.attribute);
        EXPECT_EQ(entry != nullptr ? entry->valueType : -1, c.valueType) << c.name;
    }
}

TEST_F(ParticlePropertyBindingTest, AnObjectReferenceCurveOrAnUnboundKeyReachesNothing)
{
    ParticleSystem& system = MakeSystem();
    const ParticleSystemPropertyBinding binding;
    GenericBinding reference;
    reference.attribute = CRC32OfText("InitialModule.startLifetime.scalar");
    reference.isPPtrCurve = 1;
    // 7 is an arbitrary marker: finding it unchanged shows that a refused bind does not touch the
    // caller's index.
    int32_t index = 7;
    EXPECT_EQ(binding.BindCurve(&system, reference, index), -1) << "a known key, but an object-reference curve";
    EXPECT_EQ(index, 7);

    // A curve whose attribute never bound reads 0 and writes nothing.
    GenericBinding unbound;
    EXPECT_FALSE(binding.MatchAttribute("InitialModule.startLifetime", false, unbound));
    BoundCurve curve;
    curve.targetObject = &system;
    // The assignment takes effect after the call returns, so the index ends up as the returned -1
    // whatever it held before.
    curve.customBindIndex = binding.BindCurve(&system, unbound, curve.customBindIndex);
    EXPECT_EQ(curve.customBindIndex, -1);
    EXPECT_EQ(binding.ReadFloat(curve), 0.0f);
    binding.WriteFloat(curve, 3.0f);
    // 5 is the lifetime the system started with, so the 3 written above did not arrive.
    EXPECT_EQ(system.GetInitialModule().startLifetime.scalar, 5.0f);
}

// The animation module's side: it finds the particle binding registered for class 198 under kind 27, binds a clip's
// curve by its attribute name once and writes the sampled value every frame.
class ParticleAnimatedPropertyTest : public ParticleWorldTest
{
protected:
    void SetUp() override
    {
        // The recording module is created before the world and released after it, so it is present
        // for whatever the world registers or looks up during its own set-up and tear-down.
        m_Animation = std::make_unique<RecordingAnimationModule>();
        ParticleWorldTest::SetUp();
    }
    void TearDown() override
    {
        ParticleWorldTest::TearDown();
        m_Animation.reset();
    }

    // Frames of a second at 30 per second, the curve written before each; the particles the system made.
    size_t PlayWithRate(const AnimationCurve* rate)
    {
        ParticleSystem& system = MakeSystem();
        // With a constant rate of 0, emission over time can come only from the curve. The lifetime
        // of 100 seconds far outlasts the one second played, so no particle expires and the final
        // count equals the number emitted.
        system.GetEmissionModule().rateOverTime.SetConstant(0.0f);
        system.GetInitialModule().startLifetime.SetConstant(100.0f);
        IAnimationBinding* binding = m_Animation->Find(198, kParticleSystemBindingKind);
        EXPECT_NE(binding, nullptr);
        // EXPECT_NE records the failure but carries on, and the fatal ASSERT forms cannot be used
        // in a function that returns a value, so the null case leaves by hand.
        if (binding == nullptr)
            return 0;
        GenericBinding generic;
        EXPECT_TRUE(binding->MatchAttribute("EmissionModule.rateOverTime.scalar", false, generic));
        BoundCurve curve;
        curve.targetObject = &system;
        EXPECT_EQ(binding->BindCurve(&system, generic, curve.customBindIndex), kAnimatedFloatValueType);
        AnimationCurve::Cache cache;
        for (int frame = 0; frame < 30; ++frame)
        {
            // The write comes before the frame runs, so each frame emits at the rate sampled at
            // its start. The last sample is taken at 29/30 of a second, where the ramp gives 116.
            if (rate != nullptr)
                binding->WriteFloat(curve, rate->Evaluate(float(frame) / 30.0f, &cache));
            RunFrame(1.0f / 30.0f);
        }
        if (rate != nullptr)
        {
            EXPECT_EQ(binding->ReadFloat(curve), system.GetEmissionModule().rateOverTime.scalar);
        }
        return system.GetParticleCount();
    }

    std::unique_ptr<RecordingAnimationModule> m_Animation;
};

TEST_F(ParticleAnimatedPropertyTest, AClipCurveOnTheEmissionRateChangesTheEmittedCount)
{
    // A ramp from 0 to 120 particles a second: about 60 over the second.
    AnimationCurve ramp;
    // Both tangents equal the slope between the keys, 120 over one second, which makes the segment
    // a straight line.
    const Keyframe keys[2] = {Keyframe(0.0f, 0.0f, 120.0f, 120.0f), Keyframe(1.0f, 120.0f, 120.0f, 120.0f)};
    ramp.Assign(keys, keys + 2);
    const size_t animated = PlayWithRate(&ramp);
    // Sampling at frame starts gives rates 0, 4, 8 up to 116, which sum to 1740; at 1/30 second
    // each that is 58 particles, a little under the ramp's area of 60. The bounds leave room for
    // rounding and for how emission falls within frames.
    EXPECT_GE(animated, 50u);
    EXPECT_LE(animated, 62u);
    // This run uses a new system and writes no curve, so a count of 0 shows that the particles
    // above came from the animated rate.
    EXPECT_EQ(PlayWithRate(nullptr), 0u) << "the rate the system was given";
}
} // namespace
