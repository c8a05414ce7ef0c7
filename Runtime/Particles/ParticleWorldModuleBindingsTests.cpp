// The animatable values of the wind, noise, collision, trigger and lights modules: their names, value types and
// indices, written as given (no clamping until the next read of stored data).
#include <gtest/gtest.h>

#include <functional>

#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Particles/ParticlePropertyBindings.h"
#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"

namespace
{
using particletests::ParticleWorldTest;
using ParticleWorldModuleBindingTest = ParticleWorldTest;

// Every row runs the same round trip: find the entry by its hashed name, write through it, then
// read the value back from the module's field and through the binding. The rows share one system,
// so the written values pile up, and the checks after the loop depend on them.
TEST_F(ParticleWorldModuleBindingTest, EachNameReachesItsFieldAndKeepsWhatIsWritten)
{
    struct Case
    {
        const char* name;
        // Counts within one module's bindings, not across the table: 0 stands for a value of the
        // wind, trigger and lights modules alike. It means something only together with the
        // entry's own bindings object.
        int32_t index;
        // The type the binding reports, which need not be the field's own: collidesWithDynamic is
        // a flag but is expected as a float.
        int32_t valueType;
        // Often outside the range the module keeps, such as 9 for an octaveScale that ends at 4,
        // so a setter that clamped would fail the comparison.
        float written;
        // Reads the module directly, so a getter and setter that agreed on the wrong field would
        // still be caught.
        std::function<float(ParticleSystem&)> field;
    };
    const auto flag = [](bool value) { return value ? 1.0f : 0.0f; };
    const Case cases[] = {
        {"ExternalForcesModule.multiplier", 0, kParticleFloatValueType, -3.0f,
         [](ParticleSystem& s) { return s.GetExternalForcesModule().multiplier; }},
        {"NoiseModule.strengthZ.scalar", 2, kParticleFloatValueType, 200000.0f,
         [](ParticleSystem& s) { return s.GetNoiseModule().strengthZ.scalar; }},
        {"NoiseModule.frequency", 3, kParticleFloatValueType, 0.0f,
         [](ParticleSystem& s) { return s.GetNoiseModule().frequency; }},
        {"NoiseModule.damping", 4, kParticleBoolValueType, 0.0f,
         [flag](ParticleSystem& s) { return flag(s.GetNoiseModule().damping); }},
        {"NoiseModule.octaveScale", 6, kParticleFloatValueType, 9.0f,
         [](ParticleSystem& s) { return s.GetNoiseModule().octaveScale; }},
        {"NoiseModule.remapZ.scalar", 10, kParticleFloatValueType, 0.5f,
         [](ParticleSystem& s) { return s.GetNoiseModule().remapZ.scalar; }},
        {"CollisionModule.m_Bounce.scalar", 1, kParticleFloatValueType, 5.0f,
         [](ParticleSystem& s) { return s.GetCollisionModule().bounce.scalar; }},
        {"CollisionModule.maxKillSpeed", 4, kParticleFloatValueType, -1.0f,
         [](ParticleSystem& s) { return s.GetCollisionModule().maxKillSpeed; }},
        {"CollisionModule.collidesWithDynamic", 5, kParticleFloatValueType, 0.0f,
         [flag](ParticleSystem& s) { return flag(s.GetCollisionModule().collidesWithDynamic); }},
        {"CollisionModule.interiorCollisions", 6, kParticleBoolValueType, 0.0f,
         [flag](ParticleSystem& s) { return flag(s.GetCollisionModule().interiorCollisions); }},
        {"CollisionModule.radiusScale", 7, kParticleFloatValueType, 0.0f,
         [](ParticleSystem& s) { return s.GetCollisionModule().radiusScale; }},
        {"TriggerModule.radiusScale", 0, kParticleFloatValueType, 0.0f,
         [](ParticleSystem& s) { return s.GetTriggerModule().radiusScale; }},
        {"LightsModule.ratio", 0, kParticleFloatValueType, 1.5f,
         [](ParticleSystem& s) { return s.GetLightsModule().ratio; }},
        {"LightsModule.alphaAffectsIntensity", 4, kParticleBoolValueType, 0.0f,
         [flag](ParticleSystem& s) { return flag(s.GetLightsModule().alphaAffectsIntensity); }},
        {"LightsModule.intensityCurve.scalar", 6, kParticleFloatValueType, -2.0f,
         [](ParticleSystem& s) { return s.GetLightsModule().intensityCurve.scalar; }},
    };
    ParticleSystem& system = MakeSystem();
    const ParticleSystemPropertyBinding binding;
    for (const Case& c : cases)
    {
        const PropertyBindingEntry* entry = binding.Find(CRC32OfText(c.name));
        // Stops the test on an unknown name, because the entry is dereferenced right below.
        ASSERT_NE(nullptr, entry) << c.name;
        EXPECT_EQ(c.index, entry->index) << c.name;
        EXPECT_EQ(c.valueType, entry->valueType) << c.name;
        entry->bindings->SetFloatValue(system, entry->index, c.written);
        EXPECT_EQ(c.written, c.field(system)) << c.name;
        EXPECT_EQ(c.written, entry->bindings->GetFloatValue(system, entry->index)) << c.name;
        // No row uses index 99; an index without a value has to read as 0.
        EXPECT_EQ(0.0f, entry->bindings->GetFloatValue(system, 99)) << c.name;
    }
    // Read from stored data, the next consistency check brings them back in range.
    system.CheckConsistency();
    // Lower limits: the 0 written to both radius scales becomes 0.01, and the 0 written to
    // frequency becomes 0.0001.
    EXPECT_EQ(0.01f, system.GetCollisionModule().radiusScale);
    EXPECT_EQ(0.01f, system.GetTriggerModule().radiusScale);
    EXPECT_EQ(0.0001f, system.GetNoiseModule().frequency);
    // Upper limits: 9 comes down to 4 here, and the bounce of 5 to 2 below.
    EXPECT_EQ(4.0f, system.GetNoiseModule().octaveScale);
    EXPECT_EQ(2.0f, system.GetCollisionModule().bounce.scalar);
    // A negative speed of -1 rises to 0, as does the light intensity of -2; the lights ratio of
    // 1.5 drops to 1.
    EXPECT_EQ(0.0f, system.GetCollisionModule().maxKillSpeed);
    EXPECT_EQ(1.0f, system.GetLightsModule().ratio);
    EXPECT_EQ(0.0f, system.GetLightsModule().intensityCurve.scalar);
}
} // namespace
