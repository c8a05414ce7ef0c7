// The sub-emitter list: which children are used, in what groups and order, what old data converts to, and the birth
// emission each parent particle runs on its own clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Particles/TestData/ParticleTransferTestSupport.h"
#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
using particletests::AddParticles;
using particletests::ParticleWorldTest;
using ParticleSubModuleTest = ParticleWorldTest;

SubEmitterData Entry(const ParticleSystem* system, int32_t type, int32_t properties = 0)
{
    return SubEmitterData{PPtr<ParticleSystem>(system), type, properties};
}

struct Groups
{
    std::vector<ParticleSystem*> systems;
    std::vector<int32_t> properties;
    int32_t counts[3] = {-1, -1, -1};
};

Groups Collect(const SubModule& module)
{
    Groups groups;
    groups.systems.resize(module.subEmitters.size() + 1);
    groups.properties.resize(module.subEmitters.size() + 1);
    const size_t total = module.GetSubEmitters(groups.systems.data(), groups.properties.data(), groups.counts[0],
                                               groups.counts[1], groups.counts[2]);
    groups.systems.resize(total);
    groups.properties.resize(total);
    return groups;
}

TEST_F(ParticleSubModuleTest, ANewModuleHasOneEmptyEntryAndUsesNothing)
{
    SubModule module;
    ASSERT_EQ(module.subEmitters.size(), 1u);
    EXPECT_EQ(module.subEmitters[0].emitter.GetInstanceID(), 0);
    EXPECT_EQ(module.subEmitters[0].type, kSubEmitterBirth);
    EXPECT_EQ(module.GetSubEmittersCount(), 0u);
    module.enabled = true;
    const Groups groups = Collect(module);
    EXPECT_TRUE(groups.systems.empty());
    EXPECT_EQ(groups.counts[0] + groups.counts[1] + groups.counts[2], 0);

    // A longer list is cut to its first entry, which keeps its values.
    ParticleSystem& child = MakeSystem("Child");
    module.subEmitters.clear();
    module.subEmitters.push_back(Entry(&child, kSubEmitterDeath, kSubEmitterInheritSize));
    module.subEmitters.push_back(Entry(&child, kSubEmitterBirth));
    EXPECT_EQ(module.GetSubEmittersCount(), 2u);
    module.Reset();
    ASSERT_EQ(module.subEmitters.size(), 1u);
    EXPECT_EQ(module.subEmitters[0].type, kSubEmitterDeath);
    EXPECT_EQ(module.subEmitters[0].properties, kSubEmitterInheritSize);
    EXPECT_FALSE(module.enabled);
}

TEST_F(ParticleSubModuleTest, ChildrenComeGroupedByTriggerInIdentifierOrderWithoutRepeats)
{
    ParticleSystem& a = MakeSystem("A");
    ParticleSystem& b = MakeSystem("B");
    ParticleSystem& c = MakeSystem("C");
    SubModule module;
    module.enabled = true;
    module.subEmitters.clear();
    module.subEmitters.push_back(Entry(&a, kSubEmitterDeath));
    module.subEmitters.push_back(Entry(&b, kSubEmitterBirth, kSubEmitterInheritColor));
    module.subEmitters.push_back(Entry(&b, kSubEmitterBirth, kSubEmitterInheritColor));
    module.subEmitters.push_back(Entry(&c, kSubEmitterCollision));
    Groups groups = Collect(module);
    EXPECT_EQ(groups.systems, (std::vector<ParticleSystem*>{&b, &c, &a}));
    EXPECT_EQ(groups.properties, (std::vector<int32_t>{kSubEmitterInheritColor, 0, 0}));
    EXPECT_EQ(groups.counts[0], 1);
    EXPECT_EQ(groups.counts[1], 1);
    EXPECT_EQ(groups.counts[2], 1);

    // One child as birth and as death is used in both groups; within a group the lower identifier comes first.
    module.subEmitters.clear();
    module.subEmitters.push_back(Entry(&c, kSubEmitterBirth));
    module.subEmitters.push_back(Entry(&a, kSubEmitterDeath));
    module.subEmitters.push_back(Entry(&a, kSubEmitterBirth));
    module.subEmitters.push_back(Entry(&c, kSubEmitterDeath));
    groups = Collect(module);
    ParticleSystem* lower = a.GetInstanceID() < c.GetInstanceID() ? &a : &c;
    ParticleSystem* higher = lower == &a ? &c : &a;
    EXPECT_EQ(groups.systems, (std::vector<ParticleSystem*>{lower, higher, lower, higher}));
    EXPECT_EQ(groups.counts[0], 2);
    EXPECT_EQ(groups.counts[1], 0);
    EXPECT_EQ(groups.counts[2], 2);

    module.enabled = false;
    groups = Collect(module);
    EXPECT_TRUE(groups.systems.empty());
    EXPECT_EQ(groups.counts[0] + groups.counts[2], 0);
}

TEST_F(ParticleSubModuleTest, AnInactiveChildIsLeftOutUntilItIsActiveAgain)
{
    ParticleSystem& child = MakeSystem("Child");
    SubModule module;
    module.enabled = true;
    module.subEmitters[0] = Entry(&child, kSubEmitterCollision);
    child.GetGameObject().SetActive(false);
    EXPECT_TRUE(Collect(module).systems.empty());
    child.GetGameObject().SetActive(true);
    const Groups groups = Collect(module);
    EXPECT_EQ(groups.systems, (std::vector<ParticleSystem*>{&child}));
    EXPECT_EQ(groups.counts[1], 1);
}

// A type the data never holds: a negative one is reported by the check and never used, one past death counts as a
// death.
TEST_F(ParticleSubModuleTest, ANegativeTypeIsReportedAndIgnoredAndALargeOneIsADeath)
{
    ParticleSystem& a = MakeSystem("A");
    ParticleSystem& b = MakeSystem("B");
    SubModule module;
    module.enabled = true;
    module.subEmitters[0] = Entry(&a, -1);
    module.subEmitters.push_back(Entry(&b, 5));
    LogCapture log;
    module.CheckConsistency();
    EXPECT_TRUE(log.Contains("A sub-emitter of type -1 is ignored: the types are birth 0, collision 1 and death 2"));
    const Groups groups = Collect(module);
    EXPECT_EQ(groups.systems, (std::vector<ParticleSystem*>{&b}));
    EXPECT_EQ(groups.counts[0], 0);
    EXPECT_EQ(groups.counts[1], 0);
    EXPECT_EQ(groups.counts[2], 1);
}

// The module as version 1 stored it: three pairs of references by trigger.
struct ParticleOldSubModule
{
    static const char* GetTypeString() { return "SubModule"; }
    int32_t references[6] = {};
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[6] = {"subEmitterBirth",      "subEmitterBirth1", "subEmitterCollision",
                                              "subEmitterCollision1", "subEmitterDeath",  "subEmitterDeath1"};
        transfer.SetVersion(1);
        bool enabled = true;
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        for (int k = 0; k < 6; ++k)
        {
            PPtr<ParticleSystem> reference(references[k]);
            transfer.Transfer(reference, kNames[k]);
        }
    }
};

TEST_F(ParticleSubModuleTest, OldPairsOfReferencesBecomeEntriesOfTheirTrigger)
{
    const struct
    {
        int32_t references[6];
        std::vector<std::pair<int32_t, int32_t>> expected; // (instance identifier, type)
    } cases[] = {
        {{11, 0, 0, 0, 0, 12}, {{11, kSubEmitterBirth}, {12, kSubEmitterDeath}}},
        {{0, 0, 0, 0, 0, 0}, {{0, kSubEmitterBirth}}},
        {{0, 21, 22, 23, 0, 0}, {{21, kSubEmitterBirth}, {22, kSubEmitterCollision}, {23, kSubEmitterCollision}}},
    };
    for (const auto& c : cases)
    {
        ParticleOldSubModule old;
        std::copy(std::begin(c.references), std::end(c.references), old.references);
        TypeTree tree(kMemTest);
        GenerateAnimationRecordTree(old, tree);
        SubModule read;
        ASSERT_TRUE(ReadAnimationRecordChecked(tree, WriteAnimationRecord(old), read));
        EXPECT_TRUE(read.enabled);
        std::vector<std::pair<int32_t, int32_t>> got;
        for (const SubEmitterData& entry : read.subEmitters)
        {
            got.emplace_back(entry.emitter.GetInstanceID(), entry.type);
            EXPECT_EQ(entry.properties, 0);
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(ParticleSubModuleTest, EveryKindReadsTheListBackAndTheRemapperVisitsEachChild)
{
    SubModule written;
    written.enabled = true;
    written.subEmitters.clear();
    written.subEmitters.push_back(SubEmitterData{PPtr<ParticleSystem>(41), kSubEmitterDeath, kSubEmitterInheritColor});
    written.subEmitters.push_back(SubEmitterData{PPtr<ParticleSystem>(42), kSubEmitterBirth, 7});
    particletests::ExpectEveryKindReadsWhatWasWritten(written);
    // Flag, padding, count and per entry a 12-byte reference and two integers.
    EXPECT_EQ(WriteAnimationRecord(written).size(), 4u + 4u + 2u * 20u);
    particletests::ParticleRecordingRemap remap;
    ReferenceRemapper remapper(0, true);
    remapper.SetGenerateIDFunctor(&remap);
    written.Transfer(remapper);
    EXPECT_EQ(remap.visited, (std::vector<int32_t>{41, 42}));
}

// A birth child fires only once its parent particle is older than the child's start delay, and a looping child for
// the parent's whole life.
TEST_F(ParticleSubModuleTest, ABirthChildWaitsForItsStartDelayOnTheParentsClock)
{
    ParticleSystem& parent = MakeSystem("Parent");
    parent.GetEmissionModule().rateOverTime.SetConstant(0.0f);
    ParticleSystem& child = MakeSystem("Child");
    child.Stop(kParticleStopEmittingAndClear);
    child.GetEmissionModule().rateOverTime.SetConstant(30.0f);
    child.GetInitialModule().startLifetime.SetConstant(100.0f);
    child.GetSettings().startDelay.SetConstant(0.5f);
    child.GetSettings().looping = true;
    parent.GetSubModule().enabled = true;
    parent.GetSubModule().subEmitters[0] = Entry(&child, kSubEmitterBirth);
    AddParticles(parent, 1, 10.0f);
    for (int frame = 0; frame < 14; ++frame)
        RunFrame(1.0f / 30.0f);
    EXPECT_EQ(child.GetParticleCount(), 0u) << "the parent is younger than the delay";
    for (int frame = 14; frame < 45; ++frame)
        RunFrame(1.0f / 30.0f);
    // One second past the delay at 30 a second, give or take the carried fraction.
    EXPECT_GE(child.GetParticleCount(), 29u);
    EXPECT_LE(child.GetParticleCount(), 31u);
}

// A birth child's emission lasts its duration along each parent's life: a looping child for the whole life, a child
// of half a second for the first half second only.
TEST_F(ParticleSubModuleTest, ABirthChildEmitsForItsDurationOrForTheWholeLifeWhenItLoops)
{
    const struct
    {
        bool looping;
        size_t low, high;
    } cases[] = {{true, 44, 46}, {false, 14, 16}};
    for (const auto& c : cases)
    {
        ParticleSystem& parent = MakeSystem("Parent");
        parent.GetEmissionModule().rateOverTime.SetConstant(0.0f);
        ParticleSystem& child = MakeSystem("Child");
        child.Stop(kParticleStopEmittingAndClear);
        child.GetEmissionModule().rateOverTime.SetConstant(30.0f);
        child.GetInitialModule().startLifetime.SetConstant(100.0f);
        child.GetSettings().lengthInSec = 0.5f;
        child.GetSettings().looping = c.looping;
        parent.GetSubModule().enabled = true;
        parent.GetSubModule().subEmitters[0] = Entry(&child, kSubEmitterBirth);
        AddParticles(parent, 1, 10.0f);
        for (int frame = 0; frame < 45; ++frame)
            RunFrame(1.0f / 30.0f);
        EXPECT_GE(child.GetParticleCount(), c.low) << c.looping;
        EXPECT_LE(child.GetParticleCount(), c.high) << c.looping;
    }
}
// Saved and loaded in place (every module scrambled in between), a parent using sub-emitters, trails and a texture
// sheet keeps its birth child, whose start delay still holds on the parent's clock; its trails still keep their
// lifetime on the trail clock, and its sheet settings come back.
TEST_F(ParticleSubModuleTest, ASavedAndLoadedSystemKeepsItsChildsDelayItsTrailsAndItsSheet)
{
    ParticleSystem& parent = MakeSystem("Parent");
    parent.GetEmissionModule().rateOverTime.SetConstant(0.0f);
    ParticleSystem& child = MakeSystem("Child");
    child.Stop(kParticleStopEmittingAndClear);
    child.GetEmissionModule().rateOverTime.SetConstant(30.0f);
    child.GetInitialModule().startLifetime.SetConstant(100.0f);
    child.GetSettings().startDelay.SetConstant(0.5f);
    child.GetSettings().looping = true;
    parent.GetSubModule().enabled = true;
    parent.GetSubModule().subEmitters[0] = Entry(&child, kSubEmitterBirth, 3);
    TrailModule& trails = parent.GetTrailModule();
    trails.enabled = true;
    trails.lifetime.SetConstant(0.2f);
    trails.minVertexDistance = 0.0f;
    trails.dieWithParticles = false;
    UVModule& sheet = parent.GetUVModule();
    sheet.enabled = true;
    sheet.tilesX = 4;
    sheet.tilesY = 2;
    sheet.animationType = UVModule::kSingleRow;
    sheet.rowIndex = 1;
    sheet.randomRow = false;
    sheet.cycles = 3.0f;
    const dynamic_array<uint8_t> parentBytes = WriteObjectBytes(parent);
    const dynamic_array<uint8_t> childBytes = WriteObjectBytes(child);
    parent.GetSubModule().Reset();
    parent.GetTrailModule().Reset();
    parent.GetTrailModule().enabled = false;
    parent.GetUVModule().Reset();
    parent.GetUVModule().enabled = false;
    child.GetSettings().startDelay.SetConstant(0.0f);
    ReadObjectBytes(parent, parentBytes);
    ReadObjectBytes(child, childBytes);
    parent.AwakeFromLoad(kDefaultAwakeFromLoad);
    child.AwakeFromLoad(kDefaultAwakeFromLoad);
    child.Stop(kParticleStopEmittingAndClear);

    ASSERT_EQ(parent.GetSubModule().subEmitters.size(), 1u);
    EXPECT_EQ(parent.GetSubModule().subEmitters[0].emitter.GetInstanceID(), child.GetInstanceID());
    EXPECT_EQ(parent.GetSubModule().subEmitters[0].type, kSubEmitterBirth);
    EXPECT_EQ(parent.GetSubModule().subEmitters[0].properties, 3);
    EXPECT_TRUE(parent.GetTrailModule().enabled);
    EXPECT_FALSE(parent.GetTrailModule().dieWithParticles);
    EXPECT_EQ(parent.GetTrailModule().minVertexDistance, 0.0f);
    EXPECT_EQ(parent.GetUVModule().tilesX, 4);
    EXPECT_EQ(parent.GetUVModule().animationType, UVModule::kSingleRow);
    EXPECT_EQ(parent.GetUVModule().rowIndex, 1);
    EXPECT_FALSE(parent.GetUVModule().randomRow);
    EXPECT_EQ(parent.GetUVModule().cycles, 3.0f);
    EXPECT_EQ(child.GetSettings().startDelay.scalar, 0.5f);

    // One parent particle of 10 s moving along x: 14 frames are below the child's delay.
    AddParticles(parent, 1, 10.0f);
    parent.GetStore().velocityX[0] = 1.0f;
    for (int frame = 0; frame < 14; ++frame)
        RunFrame(1.0f / 30.0f);
    EXPECT_EQ(child.GetParticleCount(), 0u) << "the loaded child waits for its delay";
    for (int frame = 14; frame < 45; ++frame)
        RunFrame(1.0f / 30.0f);
    EXPECT_GE(child.GetParticleCount(), 29u);
    EXPECT_LE(child.GetParticleCount(), 31u);
    // Past 2 s of trail (a fifth of 10 s), a point at least every frame: the oldest is just under 2 s old on the
    // trail clock, which has run with the 90 frames since the load, and the newest is the particle's place.
    for (int frame = 45; frame < 90; ++frame)
        RunFrame(1.0f / 30.0f);
    const ParticleStore& store = parent.GetStore();
    ASSERT_EQ(parent.GetParticleCount(), 1u);
    const int32_t points = store.trailCount[0];
    ASSERT_GE(points, 60);
    const float clock = parent.GetTrailModule().clock;
    EXPECT_NEAR(clock, 3.0f, 1e-3f);
    EXPECT_LE(clock - store.TrailPoint(0, 0).value[3], 2.0f + 1e-3f);
    EXPECT_GE(clock - store.TrailPoint(0, 0).value[3], 2.0f - 1.0f / 30.0f);
    EXPECT_EQ(store.TrailPoint(0, points - 1).value[3], clock);
    EXPECT_NEAR(store.TrailPoint(0, points - 1).value[0], store.positionX[0], 1e-5f);
}
} // namespace

namespace
{
// A system listing itself, or two systems listing each other, as birth and death children: each frame's requests
// land on systems already simulated, so the chains end with the frame, within the particle caps.
TEST_F(ParticleSubModuleTest, ASystemThatIsItsOwnChildOrItsChildsChildStaysWithinItsCap)
{
    ParticleSystem& self = MakeSystem("Self");
    ParticleSystem& a = MakeSystem("A");
    ParticleSystem& b = MakeSystem("B");
    for (ParticleSystem* system : {&self, &a, &b})
    {
        system->GetEmissionModule().rateOverTime.SetConstant(50.0f);
        system->GetInitialModule().startLifetime.SetConstant(0.3f);
        system->GetInitialModule().maxNumParticles = 500;
        system->GetSubModule().enabled = true;
    }
    self.GetSubModule().subEmitters[0] = Entry(&self, kSubEmitterBirth);
    self.GetSubModule().subEmitters.push_back(Entry(&self, kSubEmitterDeath));
    a.GetSubModule().subEmitters[0] = Entry(&b, kSubEmitterDeath);
    b.GetSubModule().subEmitters[0] = Entry(&a, kSubEmitterBirth);
    // A child emits only on its parents' requests (a death child its bursts): A and B, each the other's child, start
    // from particles of A's.
    for (ParticleSystem* system : {&self, &b})
    {
        system->GetEmissionModule().burstCountInUse = 1;
        system->GetEmissionModule().burstCount[0] = 3;
        system->GetEmissionModule().burstCountMax[0] = 3;
    }
    AddParticles(a, 20, 0.3f);
    size_t most[3] = {};
    for (int frame = 0; frame < 60; ++frame)
    {
        RunFrame(1.0f / 30.0f);
        int k = 0;
        for (ParticleSystem* system : {&self, &a, &b})
        {
            ASSERT_LE(system->GetParticleCount(), 500u);
            for (size_t i = 0; i < system->GetParticleCount(); ++i)
                ASSERT_TRUE(std::isfinite(system->GetStore().positionX[i]));
            most[k] = std::max(most[k], system->GetParticleCount());
            ++k;
        }
    }
    EXPECT_GT(most[0], 0u);
    EXPECT_GT(most[2], 0u) << "A's deaths reach B";
}
} // namespace
