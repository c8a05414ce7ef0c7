// The council's force cut: set not added, lifted on revert, missing nations skipped, and a resolution
// in force that cuts its nations' forces until it expires.

#include <gtest/gtest.h>

#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Council/ModulePenaltyEffect.h"
#include "Game/Rules/Council/Resolution.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"

namespace modulepenaltyeffecttests
{
using Game::GameList;
using Game::ModulePenaltyEffect;
using Game::Nation;

// Nations whose forces are 20 infantry at a capacity of 20.
class ModulePenaltyEffectTest : public worldtestsupport::WorldEngineTest
{
protected:
    void SetUp() override
    {
        WorldEngineTest::SetUp();
        database = worldtestsupport::NewSmallDatabase();
        infantry = (*database->unitTypes)[0];
    }

    // Base count and stock are both 20, so the nation starts exactly full and a cut of the
    // capacity has to show in the unit count as well.
    Nation* ArmedNation(const char* name)
    {
        Nation* nation = MakeNation(name);
        nation->SetModuleHost(Game::NationModuleHost::New(nation, database, nullptr));
        nation->GetModuleHost()->GetMainState()->baseCount = 20;
        nation->GetModuleHost()->AddStock(infantry, 20, true);
        return nation;
    }
    int32_t Forces(const Nation* nation) const { return nation->GetModuleHost()->GetTotal(infantry); }
    static int32_t Capacity(const Nation* nation) { return nation->GetModuleHost()->GetMainState()->GetCapacity(); }

    Game::DefinitionDatabase* database = nullptr;
    Game::UnitType* infantry = nullptr;
};

// With a fraction of 0.25 the cut is 20 * 0.25 = 5, which leaves 15. If the second apply added to
// the first, the offset would be -10 and the capacity 10.
TEST_F(ModulePenaltyEffectTest, ApplyingTwiceCutsOnceRevertLiftsItAndMissingNationsAreSkipped)
{
    Nation* first = ArmedNation("first");
    Nation* second = ArmedNation("second");
    ModulePenaltyEffect* effect = ModulePenaltyEffect::New();
    EXPECT_EQ(1, effect->EffectKind);
    EXPECT_FLOAT_EQ(0.2f, effect->GetFraction());
    effect->SetFraction(0.25f);
    // The null sits between the two nations, so the second one is cut only if the loop carries on
    // past it.
    GameList<Nation*> nations{first, nullptr, second};
    effect->ApplyTo(nations);
    effect->ApplyTo(nations);
    for (const Nation* nation : {first, second})
    {
        EXPECT_EQ(-5, nation->GetModuleHost()->GetMainState()->capacityOffset) << "set, not added";
        EXPECT_EQ(15, Capacity(nation));
        EXPECT_EQ(15, Forces(nation)) << "units go down to the cut capacity";
    }
    // After the revert only offset and capacity are checked; the test makes no claim about the
    // units that were removed.
    effect->RevertFrom(nations);
    for (const Nation* nation : {first, second})
    {
        EXPECT_EQ(0, nation->GetModuleHost()->GetMainState()->capacityOffset);
        EXPECT_EQ(20, Capacity(nation));
    }
    // The council's factory must map the number 1 to this class, since scene data names an effect
    // by its kind.
    EXPECT_NE(nullptr, dynamic_cast<ModulePenaltyEffect*>(Game::ResolutionManager::CreateEffect(1)));
}

TEST_F(ModulePenaltyEffectTest, AResolutionInForceCutsItsNationsUntilItExpires)
{
    MakeBehaviour(Game::WorldCycleManager::StaticClass(), "Cycle");
    auto* council = static_cast<Game::ResolutionManager*>(
        MakeBehaviour(Game::ResolutionManager::StaticClass(), "Council").GetInstance());
    Nation* proposer = ArmedNation("proposer");
    Nation* target = ArmedNation("target");
    Game::ResolutionDefinition* definition = Game::ResolutionDefinition::New("disarm");
    definition->HasDuration = true;
    definition->Duration = 1;
    // The default fraction of 0.2 applies here: 20 * 0.2 = 4, so the target drops to 16.
    definition->Effects->Add(ModulePenaltyEffect::New());
    Game::Resolution* resolution = definition->CreateResolution();
    resolution->Proposer = proposer;
    resolution->Candidates.push_back(target);
    // Enact applies the effects but does not enter the resolution in InForce. The test does that
    // itself, so that TickInForce has something to count down.
    resolution->Enact();
    council->InForce.push_back(resolution);
    EXPECT_EQ(16, Capacity(target));
    EXPECT_EQ(16, Forces(target));
    EXPECT_EQ(20, Capacity(proposer)) << "the proposer is no candidate";
    // The limit of three rounds keeps a resolution that never expires from hanging the test; the
    // assertion after the loop then reports it.
    for (int32_t cycle = 0; cycle < 3 && !council->InForce.empty(); ++cycle)
        council->TickInForce();
    ASSERT_TRUE(council->InForce.empty());
    EXPECT_EQ(20, Capacity(target)) << "the cut is lifted on expiry";
}
} // namespace modulepenaltyeffecttests
