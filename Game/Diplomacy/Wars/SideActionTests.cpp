// The special action's sizing and the template copy.

#include <gtest/gtest.h>

#include <cstdint>

#include "Game/Diplomacy/Wars/SideAction.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
using Game::SideAction;

TEST(SideAction, RescaleRoundsHalvesToEvenAndKeepsTheBaseWithoutASize)
{
    struct Case
    {
        float factor;
        int32_t size;
        int32_t base;
        int32_t cost1;
        int32_t cost2;
    };
    // Each case starts from a base of 9 left by an earlier rescale.
    for (const Case& c :
         {Case{0.5f, 5, 2, 20, 200}, Case{0.5f, 7, 4, 40, 400}, Case{0.3f, 10, 3, 30, 300}, Case{0.3f, 5, 2, 20, 200},
          Case{0.3f, 15, 4, 40, 400}, Case{0.5f, 0, 9, 0, 0}, Case{0.5f, -4, 9, 0, 0}, Case{0.0f, 10, 9, 0, 0}})
    {
        SideAction* action = SideAction::New();
        action->rewardFactor = 1.0f;
        // Leaves a base of 9 and costs of 90 and 900, so the last three cases prove that the base
        // is kept while the costs are cleared.
        action->Rescale(9);
        action->rewardFactor = c.factor;
        action->Rescale(c.size);
        EXPECT_EQ(c.base, action->GetRewardBase()) << c.factor << " x " << c.size;
        EXPECT_EQ(c.cost1, action->GetCost1()) << c.factor << " x " << c.size;
        EXPECT_EQ(c.cost2, action->GetCost2()) << c.factor << " x " << c.size;
    }
}

TEST(SideAction, CostsSaturateInsteadOfWrapping)
{
    SideAction* action = SideAction::New();
    action->rewardFactor = 1.0f;
    // With a base of 1000 the true product is far beyond 32 bits, so the clamp has to act.
    action->cost2PerUnit = INT32_MAX;
    action->Rescale(1000);
    EXPECT_EQ(INT32_MAX, action->GetCost2());
}

TEST(SideAction, TickCountsDownToZeroAndRescales)
{
    SideAction* action = SideAction::New();
    action->SetCooldown(1);
    action->Tick(10);
    EXPECT_EQ(0, action->GetCooldown());
    // The default factor of 0.3 on size 10 gives 3.
    EXPECT_EQ(3, action->GetRewardBase());
    // A second tick at 0 must not take the cooldown below zero.
    action->Tick(10);
    EXPECT_EQ(0, action->GetCooldown());
}

TEST(SideAction, CopyFromTakesSettingsAndRewardCopiesButNotTheActionsOwnState)
{
    SideAction* source = SideAction::New();
    source->cooldownReset = 12;
    source->chance = 0.25f;
    source->rewardFactor = 0.7f;
    source->cost1PerUnit = 3;
    source->cost2PerUnit = 4;
    source->successTitleKey = scriptrt::StringNew("won");
    auto* reward = static_cast<Game::ActionReward*>(scriptrt::ObjectNew(Game::ActionReward::StaticClass()));
    reward->key = scriptrt::StringNew("infantry");
    // Negative on purpose: the copy must read 0 while the template keeps -0.5.
    reward->fraction = -0.5f;
    source->rewards->Add(reward);
    // The source gets a cooldown of 8 and a base of 7, so the zeros expected on the copy show that
    // neither was taken over.
    source->SetCooldown(8);
    source->Rescale(10);

    SideAction* action = SideAction::New();
    action->CopyFrom(*source);
    EXPECT_EQ(12, action->cooldownReset);
    EXPECT_FLOAT_EQ(0.25f, action->chance);
    EXPECT_FLOAT_EQ(0.7f, action->rewardFactor);
    EXPECT_EQ(3, action->cost1PerUnit);
    EXPECT_EQ(4, action->cost2PerUnit);
    EXPECT_EQ(source->successTitleKey, action->successTitleKey);
    ASSERT_EQ(1, action->rewards->Count());
    EXPECT_NE(reward, (*action->rewards)[0]) << "a copy, not the template's reward";
    EXPECT_FLOAT_EQ(0.0f, (*action->rewards)[0]->fraction);
    EXPECT_FLOAT_EQ(-0.5f, reward->fraction);
    EXPECT_EQ(0, action->GetCooldown());
    EXPECT_EQ(0, action->GetRewardBase());
}
} // namespace
