// A nation arming its spawned rebel nation (the army module's scenario action "ArmRebelNation"): the
// rebels' side of their first war is marked reinforced, gets round(fraction x owned) more units of
// every type in the rebels' stock and on the side, and its special action; the mark is saved but not
// hashed.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <span>
#include <vector>

#include "Game/Diplomacy/Wars/SideAction.h"
#include "Game/Diplomacy/Wars/WarTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/WarNotificationSource.h"

namespace wartests
{
namespace
{
int32_t refreshedFronts = 0;
} // namespace

class RebelArmingTest : public WarTest
{
protected:
    void TearDown() override
    {
        Game::SetSessionlessModuleWorld({});
        WarManager::Screens = {};
        WarTest::TearDown();
    }

    // `count` nations, n0 the player's, and a notification manager with its sources.
    void MakeArmingWorld(int32_t count)
    {
        MakeWarWorld(count);
        N(0)->SetIsPlayer(true);
        NovaBehaviour& native = Make(Game::NotificationManager::StaticClass(), true, "Notifications");
        notifications = static_cast<Game::NotificationManager*>(native.GetInstance());
        Game::SetSessionlessModuleWorld(
            {nullptr, nullptr, registry, N(0), nullptr, relations, blocs, wars, nullptr, 0, notifications});
        ASSERT_TRUE(notifications->SetUpSources(Game::GameSession::kStatePlaying, N(0), registry));
        refreshedFronts = 0;
        WarManager::Screens.isFrontScreenShown = [] { return true; };
        WarManager::Screens.refreshFrontScreen = [](WarFront*) { ++refreshedFronts; };
    }

    // The rebel nation, spawned from the owner with `rebelUnits` infantry of its own, at war with it
    // in a mobilising rebellion war.
    War* MakeRebellion(int32_t owner, int32_t rebel, int32_t rebelUnits)
    {
        N(rebel)->SetIsRebel(true);
        N(rebel)->SetIsSpawned(true);
        N(owner)->SetRebelNation(N(rebel));
        Game::NationModuleHost* host = N(rebel)->GetModuleHost();
        host->RemoveStock(infantry, host->GetTotal(infantry));
        host->AddStock(infantry, rebelUnits, true);
        War* war = wars->StartWar(N(owner), N(rebel), false, false);
        war->SetRebellionWar(true);
        war->CreateLink(0)->Start();
        return war;
    }

    // The owner's action definition naming the member, applied as a scenario applies it.
    void ApplyArming(int32_t owner, float fraction)
    {
        Game::NationActionDefinition* definition = Game::NationActionDefinition::New();
        definition->kind = Game::ArmyModule::kKind;
        definition->key = scriptrt::StringNew("ArmRebelNation");
        definition->amount = fraction;
        definition->CreateActionShort(N(owner), nullptr, nullptr, nullptr);
        definition->Apply(N(owner), nullptr, nullptr, true);
    }

    Game::FrontSide* RebelSide(War* war) const { return war->GetLink()->GetSideOf(war->GetDefender()); }

    int32_t Committed(War* war) const { return RebelSide(war)->GetForces()->FindEntry(infantry)->count; }

    Game::NotificationManager* notifications = nullptr;
};

// Through the action definition: the fraction of the rebels' owned units, rounded half to even, joins
// their stock and their side; the side is marked, its action is on, its war's alert shows and the
// shown front screen is refreshed.
TEST_F(RebelArmingTest, AnActionArmsTheRebelsSideWithRoundedUnitsItsActionAndTheMark)
{
    const struct
    {
        int32_t owned;
        float fraction;
        int32_t added;
    } cases[] = {
        {10, 0.25f, 2}, // 2.5 rounds to the even 2
        {10, 0.75f, 8}, // 7.5 rounds to the even 8
        {20, 0.5f, 10},
        {3, 0.1f, 0}, // 0.3: nothing added, the side still armed
    };
    MakeArmingWorld(8);
    int32_t owner = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fraction);
        War* war = MakeRebellion(owner, owner + 4, c.owned);
        Nation* rebel = war->GetDefender();
        const int32_t committedBefore = Committed(war);
        const int32_t refreshedBefore = refreshedFronts;
        ApplyArming(owner, c.fraction);
        Game::FrontSide* side = RebelSide(war);
        EXPECT_TRUE(side->IsReinforced());
        EXPECT_TRUE(side->IsActionEnabled());
        EXPECT_FALSE(side->GetOpponent()->IsReinforced());
        EXPECT_FALSE(side->GetOpponent()->IsActionEnabled());
        EXPECT_EQ(rebel->GetModuleHost()->GetTotal(infantry), c.owned + c.added);
        EXPECT_EQ(Committed(war), committedBefore + c.added);
        EXPECT_NE(notifications->GetWarSource()->FindWarNotification(war), nullptr);
        EXPECT_EQ(refreshedFronts, refreshedBefore + 1);
        ++owner;
    }
}

// Nothing is armed, and nothing changes, without a rebel nation, without its war's front, or for a
// fraction not above 0 (an arming action being undone applies the negative amount).
TEST_F(RebelArmingTest, NothingIsArmedWithoutTheRebelsFrontOrForAFractionNotAboveZero)
{
    MakeArmingWorld(4);
    War* war = MakeRebellion(0, 3, 10);
    Game::ArmyModule* army = Game::ArmyModule::Of(N(0)->GetKind24Module());
    ASSERT_NE(army, nullptr);
    const int32_t committed = Committed(war);
    for (float fraction : {0.0f, -0.5f, -1.0f})
    {
        EXPECT_FALSE(army->ArmRebelNation(fraction)) << fraction;
        ApplyArming(0, fraction);
    }
    EXPECT_EQ(Committed(war), committed);
    EXPECT_EQ(N(3)->GetModuleHost()->GetTotal(infantry), 10);
    EXPECT_FALSE(RebelSide(war)->IsActionEnabled());
    EXPECT_FALSE(RebelSide(war)->IsReinforced());

    Game::ArmyModule* bystander = Game::ArmyModule::Of(N(1)->GetKind24Module());
    EXPECT_FALSE(bystander->ArmRebelNation(0.5f)) << "no rebel nation";
    N(2)->SetIsSpawned(true);
    N(1)->SetRebelNation(N(2));
    EXPECT_FALSE(bystander->ArmRebelNation(0.5f)) << "a rebel nation without a war";
    War* unopened = wars->StartWar(N(1), N(2), false, true);
    ASSERT_NE(unopened, nullptr);
    EXPECT_FALSE(bystander->ArmRebelNation(0.5f)) << "its war has no front";
    EXPECT_EQ(refreshedFronts, 0);
}

// A fraction past every count saturates: the rebels' stock stops at the largest count, and the side
// takes what its counts can hold without wrapping below zero.
TEST_F(RebelArmingTest, AHugeFractionSaturatesTheRebelsCounts)
{
    MakeArmingWorld(4);
    War* war = MakeRebellion(0, 3, 10);
    RebelSide(war)->AddForces(infantry, 10);
    ASSERT_EQ(Committed(war), 10);
    ASSERT_TRUE(Game::ArmyModule::Of(N(0)->GetKind24Module())->ArmRebelNation(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(N(3)->GetModuleHost()->GetTotal(infantry), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Committed(war), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(RebelSide(war)->GetForces()->total, std::numeric_limits<int32_t>::max());
    EXPECT_LE(Committed(war), N(3)->GetModuleHost()->GetTotal(infantry));
    EXPECT_GE(N(3)->GetModuleHost()->GetAssigned(infantry), 0);
}

// The mark decides which wars the alerts announce, so a loaded game must keep it: each side's mark
// comes back from the save as it was written, saved again to the same bytes; it stays out of the state
// hash, which walks only what changes how the game plays.
TEST_F(RebelArmingTest, TheReinforcedMarkIsSavedButLeftOutOfTheStateHash)
{
    MakeWarWorld(3);
    War* war = wars->StartWar(N(0), N(1), false, true);
    WarFront* front = war->CreateLink(0);
    front->Start();
    front->GetSecondSide()->SetActionEnabled(true);
    const auto hash = [&]
    {
        Game::StateHash state;
        wars->AddToStateHash(state);
        return state.Value();
    };
    const uint64_t unmarkedHash = hash();
    for (const bool first : {false, true})
        for (const bool second : {false, true})
        {
            front->GetFirstSide()->SetReinforced(first);
            front->GetSecondSide()->SetReinforced(second);
            EXPECT_EQ(unmarkedHash, hash()) << first << second;
            Game::BinaryWriter saved;
            wars->WriteSave(saved);
            front->GetFirstSide()->SetReinforced(!first);
            front->GetSecondSide()->SetReinforced(!second);
            Game::BinaryReader reader(saved.Bytes());
            Game::WarManagerSaveData* data = WarManager::ReadSaveData(reader, wars);
            ASSERT_NE(data, nullptr);
            wars->RestoreFromSave(*data);
            front = wars->GetWars()[0]->GetLink();
            EXPECT_EQ(first, front->GetFirstSide()->IsReinforced());
            EXPECT_EQ(second, front->GetSecondSide()->IsReinforced());
            EXPECT_TRUE(front->GetSecondSide()->IsActionEnabled());
            Game::BinaryWriter again;
            wars->WriteSave(again);
            const std::vector<uint8_t> a(saved.Bytes().begin(), saved.Bytes().end());
            const std::vector<uint8_t> b(again.Bytes().begin(), again.Bytes().end());
            EXPECT_TRUE(a == b) << "save, load, save: the same bytes";
        }
}

// The wars' saved bytes cut short at any length, inside the marks after the front's record too, are
// refused whole, and the running wars keep their marks.
TEST_F(RebelArmingTest, TheWarsSavedBytesCutShortAnywhereAreRefused)
{
    MakeWarWorld(3);
    War* war = wars->StartWar(N(0), N(1), false, true);
    WarFront* front = war->CreateLink(0);
    front->Start();
    front->GetFirstSide()->SetReinforced(true);
    front->GetSecondSide()->SetReinforced(true);
    Game::BinaryWriter saved;
    wars->WriteSave(saved);
    const std::vector<uint8_t> bytes(saved.Bytes().begin(), saved.Bytes().end());
    for (size_t size = 0; size < bytes.size(); ++size)
    {
        Game::BinaryReader reader(std::span<const uint8_t>(bytes.data(), size));
        EXPECT_EQ(nullptr, WarManager::ReadSaveData(reader, wars)) << size << " of " << bytes.size();
    }
    EXPECT_TRUE(wars->GetWars()[0]->GetLink()->GetSecondSide()->IsReinforced());
}

// The action's days left are what a side keeps of its action: saved with it, read back, saved again
// to the same bytes, and part of the state hash, as is whether the side has the action at all.
TEST_F(RebelArmingTest, TheActionsDaysLeftAreSavedAndMoveTheStateHash)
{
    MakeWarWorld(3);
    War* war = wars->StartWar(N(0), N(1), false, true);
    WarFront* front = war->CreateLink(0);
    front->Start();
    const auto hash = [&]
    {
        Game::StateHash state;
        wars->AddToStateHash(state);
        return state.Value();
    };
    const uint64_t without = hash();
    Game::FrontSide* side = front->GetSecondSide();
    side->SetActionEnabled(true);
    side->GetAction()->SetCooldown(7);
    const uint64_t seven = hash();
    EXPECT_NE(without, seven);
    side->GetAction()->SetCooldown(6);
    EXPECT_NE(seven, hash());
    side->GetAction()->SetCooldown(7);
    EXPECT_EQ(seven, hash());

    Game::BinaryWriter saved;
    wars->WriteSave(saved);
    Game::BinaryReader reader(saved.Bytes());
    Game::WarManagerSaveData* data = WarManager::ReadSaveData(reader, wars);
    ASSERT_NE(data, nullptr);
    wars->RestoreFromSave(*data);
    const Game::FrontSide* loaded = wars->GetWars()[0]->GetLink()->GetSecondSide();
    EXPECT_TRUE(loaded->IsActionEnabled());
    EXPECT_EQ(7, loaded->GetAction()->GetCooldown());
    Game::BinaryWriter again;
    wars->WriteSave(again);
    EXPECT_TRUE(std::vector<uint8_t>(saved.Bytes().begin(), saved.Bytes().end()) ==
                std::vector<uint8_t>(again.Bytes().begin(), again.Bytes().end()))
        << "save, load, save: the same bytes";
    EXPECT_EQ(seven, hash());
}

// Rebels removed from play before their front's next day ends the war: nothing of theirs is armed,
// and no alert is shown for the war that is ending.
TEST_F(RebelArmingTest, RemovedRebelsAreNotArmed)
{
    MakeArmingWorld(4);
    War* war = MakeRebellion(0, 3, 10);
    Nation* rebel = war->GetDefender();
    Game::FrontSide* side = RebelSide(war);
    const int32_t committed = Committed(war);
    registry->RemoveNation(rebel);
    ASSERT_EQ(war->GetLink(), side->GetFront()) << "the war runs until the front's next day";
    EXPECT_FALSE(Game::ArmyModule::Of(N(0)->GetKind24Module())->ArmRebelNation(0.5f));
    EXPECT_EQ(side->GetForces()->FindEntry(infantry)->count, committed);
    EXPECT_FALSE(side->IsActionEnabled());
    EXPECT_FALSE(side->IsReinforced());
    EXPECT_EQ(notifications->GetWarSource()->FindWarNotification(war), nullptr);
}

// A side is armed once: a second arming changes nothing, nor does the end of a reversed multiplying
// arming action, which applies the inverse factor (2 for 0.5) through the same member.
TEST_F(RebelArmingTest, AnArmedSideIsNotArmedAgainNotEvenByTheEndOfItsOwnAction)
{
    MakeArmingWorld(4);
    War* war = MakeRebellion(0, 3, 10);
    Game::NationActionDefinition* definition = Game::NationActionDefinition::New();
    definition->kind = Game::ArmyModule::kKind;
    definition->key = scriptrt::StringNew("ArmRebelNation");
    definition->amount = 0.5f;
    definition->operation = Game::kModifierMultiply;
    definition->tracking = Game::NationActionDefinition::kTrackingReversed;
    const int32_t committedBefore = Committed(war);
    definition->CreateActionShort(N(0), nullptr, nullptr, nullptr);
    definition->Apply(N(0), nullptr, nullptr, true);
    const int32_t armed = Committed(war);
    ASSERT_EQ(armed, committedBefore + 5);
    ASSERT_EQ(N(3)->GetModuleHost()->GetTotal(infantry), 15);

    EXPECT_FALSE(Game::ArmyModule::Of(N(0)->GetKind24Module())->ArmRebelNation(0.5f));
    definition->End(N(0), nullptr);
    EXPECT_EQ(Committed(war), armed);
    EXPECT_EQ(N(3)->GetModuleHost()->GetTotal(infantry), 15);
    EXPECT_TRUE(RebelSide(war)->IsActionEnabled());
}
} // namespace wartests
