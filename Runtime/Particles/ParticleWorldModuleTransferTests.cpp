// The wind, noise, collision, trigger and lights modules through every stream kind, and collision data of older
// layouts: the plain bounce factors and the world radius of version 2.
#include <gtest/gtest.h>

#include "Runtime/Particles/Modules/ParticleModules.h"
#include "Runtime/Particles/TestData/ParticleTransferTestSupport.h"

namespace
{
using particletests::ExpectEveryKindReadsWhatWasWritten;

// Each module gets a mix of flags, numbers, curves and references before the round trip, so that a
// field lost in one stream kind has a set value to differ by.
TEST(ParticleWorldModuleTransfer, EachModuleReadsBackWhatWasWrittenInEveryKind)
{
    ExternalForcesModule forces;
    forces.enabled = true;
    forces.multiplier = -2.5f;
    ExpectEveryKindReadsWhatWasWritten(forces);

    NoiseModule noise;
    noise.enabled = true;
    noise.strengthY.SetConstant(4.0f);
    noise.separateAxes = true;
    noise.frequency = 3.0f;
    noise.damping = false;
    noise.octaves = 3;
    noise.octaveScale = 1.5f;
    noise.quality = 1;
    noise.scrollSpeed.SetConstant(-1.0f);
    noise.remapEnabled = true;
    ExpectEveryKindReadsWhatWasWritten(noise);

    CollisionModule collision;
    collision.enabled = true;
    collision.type = CollisionModule::kWorld;
    collision.collisionMode = CollisionModule::kCollision2D;
    // One slot in the middle of the array is set, so its position has to survive as well as its
    // number. The test creates no object for the identifier; the same goes for the trigger shape
    // and the light below.
    collision.planes[3] = PPtr<Transform>(4242);
    collision.bounce.SetConstant(0.5f);
    collision.minKillSpeed = 1.0f;
    collision.collidesWith.m_Bits = 0x00F0u;
    collision.quality = CollisionModule::kQualityLow;
    collision.voxelSize = 2.0f;
    collision.interiorCollisions = false;
    ExpectEveryKindReadsWhatWasWritten(collision);

    TriggerModule trigger;
    trigger.enabled = true;
    trigger.shapes[5] = PPtr<Vanto::Component>(77);
    trigger.exit = kParticleTriggerCallback;
    trigger.radiusScale = 3.0f;
    ExpectEveryKindReadsWhatWasWritten(trigger);

    LightsModule lights;
    lights.enabled = true;
    lights.ratio = 0.25f;
    lights.light = PPtr<Light>(31);
    lights.randomDistribution = false;
    lights.sizeAffectsRange = false;
    lights.rangeCurve.SetConstant(3.0f);
    lights.maxLights = 7;
    ExpectEveryKindReadsWhatWasWritten(lights);
}

// A collision node as versions 1 and 2 wrote it: plain factors in version 1, curves after it.
struct OldCollisionNode
{
    // The node carries the name of the real module, since its bytes and type tree are later read
    // into a CollisionModule.
    static const char* GetTypeString() { return "CollisionModule"; }
    int32_t version = 1;
    int32_t type = CollisionModule::kWorld;
    // Applies to version 1 only; the curve layout writes its bounce regardless.
    bool hasBounce = true;

    // One function serves both the byte writer and the tree generator, so the two describe the
    // same layout for a given version and hasBounce.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        bool enabled = true;
        transfer.Transfer(enabled, "enabled");
        // Pads after the single-byte flag, so the integer that follows starts on an aligned
        // offset.
        transfer.Align();
        transfer.Transfer(type, "type");
        int32_t mode = CollisionModule::kCollision3D;
        transfer.Transfer(mode, "collisionMode");
        if (version <= 1)
        {
            // Three different values, so a factor read into the wrong curve shows up. All are
            // powers of two and therefore exact in a float, which allows comparing with EXPECT_EQ.
            float dampen = 0.25f, bounce = 0.5f, energy = 0.125f;
            transfer.Transfer(dampen, "dampen");
            if (hasBounce)
                transfer.Transfer(bounce, "bounce");
            transfer.Transfer(energy, "energyLossOnCollision");
        }
        else
        {
            // Left as constructed; the version 2 rows expect each of them to read back with a
            // scalar of 1.
            MinMaxCurve dampen, bounce, energy;
            transfer.Transfer(dampen, "m_Dampen");
            transfer.Transfer(bounce, "m_Bounce");
            transfer.Transfer(energy, "m_EnergyLossOnCollision");
        }
        // Written the same in every case, so a different value after reading comes from the
        // reader's handling of version and type.
        float radiusScale = 0.75f;
        transfer.Transfer(radiusScale, "radiusScale");
    }
};

TEST(ParticleWorldModuleTransfer, OldCollisionFactorsBecomeCurveScalarsAndAMissingOneKeepsTheDefault)
{
    struct Case
    {
        int32_t version;
        int32_t type;
        bool hasBounce;
        // What the module must hold after reading, not what is stored: the third row stores a
        // radius scale of 0.75 and expects 0.01, while the planes row of the same version keeps
        // 0.75.
        float dampen, bounce, energy, radiusScale;
    };
    const Case cases[] = {
        {1, CollisionModule::kPlanes, true, 0.25f, 0.5f, 0.125f, 0.75f},
        {1, CollisionModule::kPlanes, false, 0.25f, 1.0f, 0.125f, 0.75f}, // no "bounce": the default 1
        {2, CollisionModule::kWorld, true, 1.0f, 1.0f, 1.0f, 0.01f},      // 3D world radius of version 2
        {2, CollisionModule::kPlanes, true, 1.0f, 1.0f, 1.0f, 0.75f},
    };
    for (const Case& c : cases)
    {
        OldCollisionNode old;
        old.version = c.version;
        old.type = c.type;
        old.hasBounce = c.hasBounce;
        // The old fields have to be set before this point, because the bytes and the tree are both
        // produced from the same node and must match.
        const dynamic_array<uint8_t> bytes = WriteAnimationRecord(old);
        TypeTree tree(kMemTest);
        GenerateAnimationRecordTree(old, tree);
        CollisionModule read;
        ASSERT_TRUE(ReadAnimationRecordChecked(tree, bytes, read));
        EXPECT_EQ(c.dampen, read.dampen.scalar) << c.version << c.hasBounce;
        EXPECT_EQ(c.bounce, read.bounce.scalar) << c.version << c.hasBounce;
        EXPECT_EQ(c.energy, read.energyLossOnCollision.scalar) << c.version << c.hasBounce;
        EXPECT_EQ(c.radiusScale, read.radiusScale) << c.version << " " << c.type;
        // Holds for every row, whether the scalar came from a plain factor, a stored curve or the
        // default.
        EXPECT_TRUE(read.bounce.isOptimized);
    }
}
} // namespace
