// The nation-condition kinds whose subjects the game now has: the stage record, component totals, the
// main state, items, blocs, relations, the world cycle's value and level entries, unhappiness and the
// special flag, each measured with its subject absent and present; the bloc-bound event targets.

#include <gtest/gtest.h>

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Events/EventTargetSelector.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/CapabilityModule.h"
#include "Game/Rules/Conditions/NationCondition.h"
#include "Game/Rules/Items/ItemTestSupport.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Testing/LogCapture.h"

namespace nationconditionsubjecttests
{
using Game::NationCondition;
using nationtestsupport::Text;
using nationtestsupport::Utf8;

class NationConditionSubjectTest : public itemtestsupport::ItemWorldTest
{
protected:
    void SetUp() override
    {
        ItemWorldTest::SetUp();
        Link("p2", "p3");
        a->RebuildNeighbours();
        b->RebuildNeighbours();
    }

    static NationCondition* Condition(int32_t kind, int32_t comparison)
    {
        NationCondition* condition = NationCondition::New();
        condition->kind = kind;
        condition->comparison = comparison;
        return condition;
    }

    static bool Truth(int32_t kind, Game::Nation* nation, Game::Nation* other = nullptr, bool expected = true)
    {
        NationCondition* condition = Condition(kind, 0);
        condition->expectedFlag = expected;
        return condition->EvaluatePair(nation, other);
    }
};

TEST_F(NationConditionSubjectTest, FlagsAndBlocs)
{
    // Absent: no special flag, no bloc.
    EXPECT_FALSE(Truth(22, a));
    EXPECT_FALSE(Truth(26, a));
    EXPECT_FALSE(Truth(27, a));
    EXPECT_FALSE(Truth(44, a, b));
    EXPECT_TRUE(Truth(44, a, b, false)) << "not a fellow member, as expected";
    // Present.
    a->SetSpecialFlag(true);
    EXPECT_TRUE(Truth(22, a));
    Game::Bloc* bloc = Game::Bloc::New();
    bloc->AssignLeader(a);
    bloc->AddMember(b, true);
    EXPECT_TRUE(Truth(26, b));
    EXPECT_TRUE(Truth(27, a));
    EXPECT_FALSE(Truth(27, b));
    EXPECT_TRUE(Truth(44, a, b));
    EXPECT_FALSE(Truth(44, a, nullptr)) << "kind 44 needs the other nation";

    // Bloc-bound event targets are the bloc's own member list; without a bloc there are none.
    Game::EventTargetSelector* selector = Game::EventTargetSelector::New();
    selector->withinBloc = true;
    selector->ResolveCandidates(b);
    EXPECT_EQ(&bloc->GetMembers(), &selector->GetCandidates());
    bloc->RemoveMember(b, false);
    b->SetBloc(nullptr);
    selector->ResolveCandidates(b);
    EXPECT_TRUE(selector->GetCandidates().empty());
}

TEST_F(NationConditionSubjectTest, KindFortyTwoNeedsTheSpecialFlagAndMatchesLiveProvinces)
{
    a->ClaimProvince(a->FindProvince(Text("p2")));
    NationCondition* claimed = Condition(42, 0);
    claimed->expectedFlag = true;
    EXPECT_FALSE(claimed->EvaluatePair(a, b)) << "without the special flag";
    a->SetSpecialFlag(true);
    EXPECT_TRUE(claimed->EvaluatePair(a, b));
    EXPECT_EQ(Utf8(a->FindProvince(Text("p2"))->GetName()), Utf8(claimed->foundName));
    EXPECT_FALSE(claimed->EvaluatePair(a, nullptr));
}

TEST_F(NationConditionSubjectTest, ItemsTheCycleLevelsAndStages)
{
    Category({Node("farm"), Node("mill")});
    Build();
    // 25: an item key; a key no item has is logged and false.
    NationCondition* item = Condition(25, 0);
    item->key = Text("farm");
    EXPECT_TRUE(item->Evaluate(a));
    LogCapture log;
    item->key = Text("nothing");
    EXPECT_FALSE(item->Evaluate(a));
    EXPECT_EQ(1u, log.CountOf(std::string(Game::Keys::kConditionUnknownKey) + "25, key \"nothing\""));
    // 36: an item id.
    NationCondition* byId = Condition(36, 0);
    byId->intThreshold = Item(moduleA, "mill")->GetIdentifier();
    EXPECT_TRUE(byId->Evaluate(a));
    byId->intThreshold = 98765;
    EXPECT_FALSE(byId->Evaluate(a));

    // 31: the world cycle's value, compared as it stands.
    NationCondition* cycleValue = Condition(31, 0);
    cycleValue->floatThreshold = cycle->GetCycleValue();
    EXPECT_TRUE(cycleValue->Evaluate(a));
    cycleValue->floatThreshold += 1.0f;
    EXPECT_FALSE(cycleValue->Evaluate(a));

    // 43: the level entry's number; none without entries; the other nation's when given.
    NationCondition* level = Condition(43, 0);
    level->intThreshold = 1;
    cycle->entries = scriptrt::List<Game::KeyedEntry*>::New();
    EXPECT_FALSE(level->Evaluate(a));
    cycle->entries->Add(Game::KeyedEntry::New("l0", 0));
    cycle->entries->Add(Game::KeyedEntry::New("l1", 1));
    b->GetStateSet()->SetLevelForced(1);
    a->GetStateSet()->SetLevelForced(0);
    EXPECT_FALSE(level->Evaluate(a));
    EXPECT_TRUE(level->EvaluatePair(a, b));

    // 12: the name of the tier record the kind-26 module points at; equal and not equal only.
    NationCondition* tier = Condition(12, 0);
    tier->textValue = Text("tier.low");
    cycle->tierRecords = scriptrt::List<Game::EconomicTierRecord*>::New();
    EXPECT_FALSE(tier->Evaluate(a)) << "no tier record";
    tier->comparison = 1;
    EXPECT_FALSE(tier->Evaluate(a)) << "no tier record is no answer either way";
    tier->comparison = 0;
    Game::EconomicTierRecord* record = Game::EconomicTierRecord::New(0.0f, 0.0f, 0);
    cycle->tierRecords->Add(record);
    EXPECT_FALSE(tier->Evaluate(a)) << "a record without a name";
    record->name = Text("tier.low");
    EXPECT_TRUE(tier->Evaluate(a));
    tier->comparison = 1;
    EXPECT_FALSE(tier->Evaluate(a));
    tier->comparison = 2;
    EXPECT_FALSE(tier->Evaluate(a)) << "a text kind has no order";

    // 0: the stage record's name.
    NationCondition* stage = Condition(0, 0);
    stage->textValue = Text("stage.first");
    EXPECT_FALSE(stage->Evaluate(a));
    (*table->stages)[a->GetTierIndex()]->titleKey = Text("stage.first");
    EXPECT_TRUE(stage->Evaluate(a));
}

TEST_F(NationConditionSubjectTest, TotalsRelationsAndUnhappiness)
{
    // 17: the capability total (never below 0).
    Game::CapabilityModule* capability = Game::CapabilityModule::Of(a->GetModuleOfKind(12));
    ASSERT_NE(nullptr, capability);
    capability->base = -5;
    NationCondition* total = Condition(17, 0);
    total->intThreshold = 0;
    EXPECT_TRUE(total->Evaluate(a));
    capability->base = 6;
    total->intThreshold = 6;
    EXPECT_TRUE(total->Evaluate(a));
    // 9: the economy's total rate, as its module answers it.
    NationCondition* growth = Condition(9, 0);
    growth->floatThreshold = a->GetModuleOfKind(8)->GetRate();
    EXPECT_TRUE(growth->Evaluate(a));

    // 28: the relation toward the named nation; 0 without relations.
    NationCondition* relation = Condition(28, 0);
    relation->key = Text("b");
    EXPECT_TRUE(relation->Evaluate(a));
    MakeRelations();
    relation->floatThreshold = relations->GetRelation(a, b);
    EXPECT_TRUE(relation->Evaluate(a));
    relation->floatThreshold += 1.0f;
    EXPECT_FALSE(relation->Evaluate(a));

    // 41: a province's unhappiness; the other nation's when given.
    NationCondition* unhappy = Condition(41, 2);
    unhappy->floatThreshold = 0.5f;
    EXPECT_FALSE(unhappy->Evaluate(a));
    a->FindProvince(Text("p2"))->SetUnhappiness(0.75f);
    EXPECT_TRUE(unhappy->Evaluate(a));
    EXPECT_EQ(Utf8(a->FindProvince(Text("p2"))->GetName()), Utf8(unhappy->foundName));
    EXPECT_FALSE(unhappy->EvaluatePair(a, b));
}
} // namespace nationconditionsubjecttests
