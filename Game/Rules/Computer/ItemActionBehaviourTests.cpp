// The computer rule of kind 7 as its constructor leaves it, and the owner's kind it reads through its
// controller.

#include <gtest/gtest.h>

#include "Game/Data/Keys.h"
#include "Game/Modules/ModuleWorldTestSupport.h"
#include "Game/Rules/Computer/ItemActionBehaviour.h"
#include "Game/Rules/Computer/NationController.h"
#include "Game/Rules/Stages/NationStageTable.h"

namespace itemactionbehaviourtests
{
using Game::ItemActionBehaviour;

class ItemActionBehaviourTest : public moduleworldtestsupport::ModuleWorldTest
{
protected:
    ItemActionBehaviour* MakeRule()
    {
        return static_cast<ItemActionBehaviour*>(
            MakeBehaviour(ItemActionBehaviour::StaticClass(), "ItemActions").GetInstance());
    }
};

TEST_F(ItemActionBehaviourTest, TheConstructorSetsTheDefaults)
{
    ItemActionBehaviour* rule = MakeRule();
    ASSERT_NE(nullptr, rule);
    EXPECT_EQ(5, rule->GetLeadingPlaces());
    EXPECT_EQ(10, rule->GetPeriod());
    EXPECT_EQ(7, rule->GetKind());
    ASSERT_NE(nullptr, rule->GetEntries());
    EXPECT_EQ(0, rule->GetEntries()->Count());
    EXPECT_EQ(0, rule->GetEntriesByKind().Count());
    EXPECT_TRUE(rule->IsFirstRun());
    EXPECT_EQ(Game::Keys::kItemActionRuleName, nationtestsupport::Utf8(rule->GetName()));
    EXPECT_EQ(nullptr, rule->GetController());
    EXPECT_EQ(nullptr, rule->GetNation());
    EXPECT_EQ(0, rule->GetCountdown());
    // Each rule has its own designer list.
    EXPECT_NE(rule->GetEntries(), MakeRule()->GetEntries());
}

TEST_F(ItemActionBehaviourTest, TheAccessorsKeepWhatTheyAreGiven)
{
    ItemActionBehaviour* rule = MakeRule();
    rule->SetLeadingPlaces(3);
    rule->SetPeriod(30);
    rule->SetCountdown(-2);
    rule->SetIndexManager(cycle);
    rule->SetWorldRegistry(registry);
    auto* list = scriptrt::List<Game::ItemActionDefinition*>::New();
    rule->SetEntries(list);
    EXPECT_EQ(3, rule->GetLeadingPlaces());
    EXPECT_EQ(30, rule->GetPeriod());
    EXPECT_EQ(-2, rule->GetCountdown()) << "the countdown may run below 0";
    EXPECT_EQ(cycle, rule->GetIndexManager());
    EXPECT_EQ(registry, rule->GetWorldRegistry());
    EXPECT_EQ(list, rule->GetEntries());
}

TEST_F(ItemActionBehaviourTest, TheOwnerKindIsItsStageRecordsCategory)
{
    ItemActionBehaviour* rule = MakeRule();
    EXPECT_EQ(-1, ItemActionBehaviour::GetOwnerKind(rule)) << "no controller";
    EXPECT_EQ(-1, ItemActionBehaviour::GetOwnerKind(nullptr));
    auto* controller = static_cast<Game::NationController*>(
        MakeBehaviour(Game::NationController::StaticClass(), "Controller").GetInstance());
    rule->SetController(controller);
    EXPECT_EQ(-1, ItemActionBehaviour::GetOwnerKind(rule)) << "a controller without its nation";
    controller->SetNation(a);
    Game::NationStage* record = a->GetIndexedRecord();
    ASSERT_NE(nullptr, record);
    record->category = 2;
    EXPECT_EQ(a, rule->GetNation());
    EXPECT_EQ(2, ItemActionBehaviour::GetOwnerKind(rule));
}
} // namespace itemactionbehaviourtests
