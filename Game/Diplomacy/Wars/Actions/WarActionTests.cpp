// War actions on a fighting front between n0 (attacker) and n2 (defender): costs and their surcharges,
// the start that pays only what it can, preparation then one seeded roll, the effects of success and
// failure, the unit losses' share bounds and amount clamp, the economic and item kinds, where the
// outcome goes, and the pending action through the army's saved form.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Game/Diplomacy/Wars/Actions/ConditionList.h"
#include "Game/Diplomacy/Wars/Actions/WarAction.h"
#include "Game/Diplomacy/Wars/Actions/WarActionKinds.h"
#include "Game/Diplomacy/Wars/Actions/WarActionState.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Diplomacy/Wars/WarTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/ArmySettings.h"
#include "Game/Modules/FloatValueModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/WarActionOutcomeNotification.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Math/Random.h"

namespace waractiontests
{
using Game::ArmyModule;
using Game::UnitLossAction;
using Game::War;
using Game::WarAction;
using Game::WarFront;
using Game::WarManager;

using nationtestsupport::Text;
using nationtestsupport::Utf8;

// The army's saved form, copied out of the writer so that it outlives it; tests compare two armies
// by these bytes.
std::vector<uint8_t> Bytes(ArmyModule& army)
{
    Game::BinaryWriter writer;
    army.WriteBinary(writer);
    return {writer.Bytes().begin(), writer.Bytes().end()};
}

// Both ends of the line have the same value, so a surcharge read from the curve does not depend on
// the day count or balance it is evaluated at.
VantoEngine::AnimationCurve* Constant(float value)
{
    return VantoEngine::AnimationCurve::Linear(-1000.0f, value, 1000.0f, value);
}

// Builds a world of three nations in which n0 and n2 fight and n1 stays outside the war. The
// armies share one settings object with a single unit-loss template, and the world meter is a
// plain variable the tests can read.
class WarActionTest : public wartests::WarTest
{
protected:
    void SetUp() override
    {
        WarTest::SetUp();
        MakeWarWorld(3);
        settings = Game::ArmySettings::New();
        // With a cost of 5 the meter would rise by 0.01 x 5 = 0.05, which is above the cap of
        // 0.04, so the cap shows unless a test raises it.
        settings->worldMeterFactor = 0.01f;
        settings->worldMeterCap = 0.04f;
        // Changes to the template reach the armies' actions only if made before the first Action()
        // call, which makes the copies.
        template_ = UnitLossAction::New();
        settings->warActions->Add(template_);
        for (Game::Nation* nation : registry->GetNations())
        {
            ArmyModule* army = Army(nation);
            army->settings = settings;
            army->SetActive(true);
            army->cooldownLength = 3;
        }
        // The helper also fills in war, which is null until this call.
        front = FightingFront(war);
        front->GetFirstSide()->GetForces()->FindEntry(infantry)->Commit(10);
        front->GetSecondSide()->GetForces()->FindEntry(infantry)->Commit(10);
        // The last entry, the notification manager, is null here; the outcome test installs this
        // world again with one.
        Game::SetSessionlessModuleWorld(
            {nullptr, nullptr, registry, nullptr, nullptr, relations, blocs, wars, nullptr, 0, nullptr});
        meter = 0.0f;
        // The hooks capture nothing, which is why meter is a static member; it is reset above
        // because it outlives each fixture.
        WarAction::Hooks.getWorldMeter = [] { return meter; };
        WarAction::Hooks.setWorldMeter = [](float value) { meter = std::clamp(value, 0.0f, 1.0f); };
        // A fixed seed makes the rolls repeatable. Tests that need a certain outcome set the
        // chance or the roll range instead of counting on a particular roll.
        VantoEngine::Random::InitState(7);
    }

    void TearDown() override
    {
        // Hooks, screens and module world are global and would carry over into the next test; they
        // are cleared before the base takes down the world they refer to.
        WarAction::Hooks = {};
        WarManager::Screens = {};
        Game::SetSessionlessModuleWorld({});
        WarTest::TearDown();
    }

    static ArmyModule* Army(Game::Nation* nation) { return ArmyModule::Of(nation->GetKind24Module()); }

    // n0's unit-loss action in the war.
    UnitLossAction* Action(int32_t nation = 0)
    {
        // The first call for a war makes the state and its action copies; later calls return the
        // same ones. The cast below relies on the first action in the settings being a unit loss.
        Game::WarActionState* state = Army(N(nation))->GetWarState(war);
        // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a function
        // that returns a value; the failure is recorded and null returned.
        EXPECT_NE(nullptr, state);
        return state != nullptr ? static_cast<UnitLossAction*>(state->GetActions()[0]) : nullptr;
    }

    int32_t Today() const { return Game::TimeGroup::GetClock()->GetDay(); }
    int32_t TargetStrength() const { return front->GetSideOf(N(2))->GetForces()->total; }

    Game::ArmySettings* settings = nullptr;
    UnitLossAction* template_ = nullptr;
    War* war = nullptr;
    WarFront* front = nullptr;
    static inline float meter = 0.0f;
};

TEST_F(WarActionTest, EachArmyGetsItsOwnCopiesAimedAtTheOpposingSide)
{
    UnitLossAction* action = Action(0);
    ASSERT_NE(nullptr, action);
    EXPECT_NE(template_, action);
    EXPECT_EQ(Game::UnitLossAction::StaticClass(), scriptrt::ObjectGetClass(action));
    EXPECT_EQ(N(0), action->GetActor());
    EXPECT_EQ(N(2), action->GetTarget());
    EXPECT_EQ(war, action->GetWar());
    EXPECT_EQ(action, Action(0)) << "made once per war";
    EXPECT_EQ(N(0), Action(2)->GetTarget());
    EXPECT_EQ(nullptr, Army(N(1))->GetWarState(war)) << "a nation outside the war";
    // A refresh aims the actions at the opposing side's controller again.
    action->SetTarget(N(1));
    // The state finds the target through the front, so the wrong target set on the action is
    // overwritten.
    Army(N(0))->GetWarState(war)->Refresh();
    EXPECT_EQ(N(2), action->GetTarget());
    EXPECT_EQ(front->GetSideOf(N(2)), Army(N(0))->GetWarState(war)->GetRecord());
    // The flag takes effect even though the state was already made: the army stops handing it out
    // while the war is a rebellion war.
    war->SetRebellionWar(true);
    EXPECT_EQ(nullptr, Army(N(0))->GetWarState(war));
    EXPECT_FALSE(WarAction::CheckConditions(N(0), war));
}

TEST_F(WarActionTest, TheCostCountsItsSurchargesInBaseCostSteps)
{
    // Set on the template before any copy exists, so both nations' actions start with these
    // surcharges. Each factor is counted in steps of the base cost of 5: 2.0 adds 10, 1.0 adds 5,
    // and 0.5 adds 2 after rounding down.
    template_->blocSurchargeFactor = 2.0f;         // + 10
    template_->costByModuleValue = Constant(1.0f); // + 5
    template_->costByBalance = Constant(0.5f);     // + floor(2.5)
    template_->costByDaysSinceAction = Constant(3.0f);
    // Never acted and outside the defender's bloc: exactly the base cost, whatever the curves.
    Army(N(0))->lastAttackedDay = -1;
    EXPECT_EQ(5, Action(0)->GetCost());
    // The defender is in its own bloc: base + bloc + module value + balance.
    Army(N(2))->lastAttackedDay = -1;
    // The day of -1 leaves out the days-since surcharge, so 22 is reached without the 15 it would
    // add.
    EXPECT_EQ(5 + 10 + 5 + 2, Action(2)->GetCost());
    // Repeated use: the days-since surcharge, then module value and balance.
    Army(N(0))->lastAttackedDay = Today();
    EXPECT_EQ(5 + 15 + 5 + 2, Action(0)->GetCost());
    // A huge surcharge saturates instead of wrapping.
    Action(0)->costByDaysSinceAction = Constant(1.0e30f);
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), Action(0)->GetCost());
    // Without a war link there is no balance surcharge, and without a war no cost at all.
    UnitLossAction* loose = UnitLossAction::New();
    EXPECT_EQ(0, loose->GetCost());
    // Both nations are now known but the war is still missing, and that alone keeps the cost at 0.
    loose->SetActor(N(0));
    loose->SetTarget(N(2));
    EXPECT_EQ(0, loose->GetCost());
}

TEST_F(WarActionTest, AStartPaysOnlyWhatItCanAndChangesNothingOtherwise)
{
    UnitLossAction* action = Action(0);
    ArmyModule* army = Army(N(0));
    // The unit count is what GetPoints() reports, so this gives 4 points against a cost of 5.
    army->SetUnitCount(4);
    action->TryExecute();
    EXPECT_EQ(4, army->GetPoints()) << "one point short";
    EXPECT_EQ(nullptr, army->GetPendingAction());
    EXPECT_EQ(0, action->GetCommittedCost());
    // No war: blocked silently and nothing charged, even with points enough.
    army->SetUnitCount(5);
    // Made directly rather than by a war state, so nothing has given it a war.
    UnitLossAction* loose = UnitLossAction::New();
    loose->SetActor(N(0));
    loose->TryExecute();
    EXPECT_EQ(5, army->GetPoints());
    EXPECT_EQ(nullptr, army->GetPendingAction());
    // A cooldown blocks the start too.
    army->cooldown = 1;
    action->TryExecute();
    EXPECT_EQ(nullptr, army->GetPendingAction());
    army->cooldown = 0;
    // Points exactly the cost are enough.
    action->TryExecute();
    EXPECT_EQ(0, army->GetPoints());
    EXPECT_EQ(action, army->GetPendingAction());
    EXPECT_EQ(5, action->GetCommittedCost());
    // The default preparation time, which merely happens to equal the cost of 5.
    EXPECT_EQ(5, action->GetDaysUntilResolution());
    EXPECT_FALSE(army->CanStartAction()) << "one pending action at a time";
}

TEST_F(WarActionTest, EveryCostIsCheckedBeforeAnyPointIsPaid)
{
    // A second action in the same war, started while the first prepares or with too few points left.
    settings->warActions->Add(UnitLossAction::New());
    Game::WarActionState* state = Army(N(0))->GetWarState(war);
    ASSERT_EQ(2u, state->GetActions().size());
    WarAction* first = state->GetActions()[0];
    WarAction* second = state->GetActions()[1];
    ArmyModule* army = Army(N(0));
    army->SetUnitCount(12);
    first->TryExecute();
    ASSERT_EQ(first, army->GetPendingAction());
    // 12 points less the cost of 5; the 7 left would pay for the second action, so only the
    // pending one can hold it back.
    ASSERT_EQ(7, army->GetPoints());
    second->TryExecute();
    EXPECT_EQ(7, army->GetPoints()) << "affordable, but one action prepares already";
    EXPECT_EQ(first, army->GetPendingAction());
    EXPECT_EQ(0, second->GetCommittedCost());
    // Drops the first action without resolving it, so no cooldown starts; spending 3 of the 7
    // points then leaves 4.
    army->ClearPendingAction();
    army->SpendPoints(3);
    second->baseCost = 5;
    second->blocSurchargeFactor = 1.0f;
    MakeBloc({2, 0}); // the actor joins the defender's bloc: 5 + 5 > 4 points
    second->TryExecute();
    EXPECT_EQ(4, army->GetPoints());
    EXPECT_EQ(nullptr, army->GetPendingAction());
}

TEST_F(WarActionTest, AnActionAndAnOperationDoNotHoldEachOtherBackButShareTheCooldown)
{
    UnitLossAction* action = Action(0);
    ArmyModule* army = Army(N(0));
    army->SetUnitCount(5);
    // With no days to prepare, the first OnDay() resolves the action.
    action->preparationDays = 0;
    army->assignment = Game::WarOperation::NewEmpty();
    EXPECT_TRUE(army->CanStartAction()) << "an operation in progress";
    action->TryExecute();
    ASSERT_EQ(action, army->GetPendingAction());
    // Removed so that the next check sees only the pending action.
    army->assignment = nullptr;
    EXPECT_TRUE(army->CanBeAssigned()) << "an action in preparation";
    army->OnDay();
    EXPECT_EQ(nullptr, army->GetPendingAction());
    // Resolving starts the cooldown of 3 days set up by the fixture, and that one counter blocks
    // operations and actions alike.
    EXPECT_FALSE(army->CanBeAssigned()) << "the resolved action's rest";
    EXPECT_FALSE(army->CanStartAction());
}

TEST_F(WarActionTest, AnActionWhoseWarEndsDuringPreparationGoesWithItAndSavesNothing)
{
    UnitLossAction* action = Action(0);
    ArmyModule* army = Army(N(0));
    army->SetUnitCount(5);
    action->rollRange = 0.0f; // would always succeed
    action->preparationDays = 0;
    action->TryExecute();
    ASSERT_EQ(action, army->GetPendingAction());
    // Taken before the war ends. Success would have been certain, so an unchanged value afterwards
    // shows that the action was dropped, not rolled and failed.
    const int32_t warmonger = Warmonger(N(0));
    // Finishing the war and taking it out of the manager both happen before the army's day, so the
    // army meets a pending action whose war is gone.
    war->Finish(false, true);
    wars->EndWar(war);
    army->OnDay();
    EXPECT_EQ(nullptr, army->GetPendingAction());
    EXPECT_TRUE(army->CanStartAction()) << "no rest after an action that never resolved";
    EXPECT_EQ(warmonger, Warmonger(N(0)));
    EXPECT_FLOAT_EQ(0.0f, meter);
    EXPECT_EQ(-1, Army(N(2))->lastAttackedDay);
    // What the live army holds and what its saved form brings back agree.
    const std::vector<uint8_t> saved = Bytes(*army);
    // Same owner and settings as the live army, so any difference in the bytes comes from the
    // saved form itself.
    ArmyModule* loaded = ArmyModule::New(ArmyModule::kKind, N(0));
    loaded->settings = settings;
    Game::BinaryReader reader(saved);
    loaded->ReadBinary(reader);
    ASSERT_FALSE(reader.Failed());
    EXPECT_EQ(saved, Bytes(*loaded));
    EXPECT_EQ(nullptr, loaded->GetPendingAction());
}

TEST_F(WarActionTest, AnActionWhoseTargetLeavesTheWorldDuringPreparationIsDroppedUnresolved)
{
    UnitLossAction* action = Action(0);
    ArmyModule* army = Army(N(0));
    army->SetUnitCount(5);
    action->rollRange = 0.0f; // would always succeed
    action->preparationDays = 0;
    action->TryExecute();
    ASSERT_EQ(action, army->GetPendingAction());
    const int32_t warmonger = Warmonger(N(0));
    registry->RemoveNation(N(2));
    // The action is still pending at this point, but with its target gone it has no cost; the army
    // drops it on its next day.
    EXPECT_EQ(0, action->GetCost());
    army->OnDay();
    EXPECT_EQ(nullptr, army->GetPendingAction());
    EXPECT_TRUE(army->CanStartAction()) << "the army is free again, without a rest";
    EXPECT_FLOAT_EQ(0.0f, meter);
    EXPECT_EQ(warmonger, Warmonger(N(0)));
}

TEST_F(WarActionTest, PreparationThenOneRollWhoseSuccessTakesTheTargetsUnits)
{
    UnitLossAction* action = Action(0);
    ArmyModule* army = Army(N(0));
    // 0.5 x 0.3 = 0.15 lies under the minimum share, so this also checks that a weak success takes
    // at least 0.2.
    action->baseChance = 0.3f; // share = clamp(0.15, 0.2, 0.5) = 0.2
    action->rollRange = 0.1f;  // every roll succeeds
    action->preparationDays = 2;
    army->SetUnitCount(5);
    action->TryExecute();
    ASSERT_EQ(action, army->GetPendingAction());
    const int32_t before = TargetStrength();
    const int32_t committed = front->GetSideOf(N(2))->GetForces()->FindEntry(infantry)->count;
    // Rounded up, so a non-empty entry loses at least one unit; a count of 10 loses 2.
    const int32_t lost = static_cast<int32_t>(std::ceil(committed * 0.2));
    const int32_t warmonger = Warmonger(N(0));
    // Two days take the counter from 2 to 0 without effect; the third call resolves.
    army->OnDay();
    army->OnDay();
    EXPECT_EQ(0, action->GetDaysUntilResolution());
    EXPECT_EQ(action, army->GetPendingAction()) << "resolves the day after the counter reaches 0";
    EXPECT_EQ(before, TargetStrength());
    army->OnDay();
    EXPECT_EQ(nullptr, army->GetPendingAction());
    EXPECT_EQ(3, army->cooldown);
    // ceil(committed x 0.2) infantry of the target's side, its text the negative count.
    EXPECT_EQ(before - lost, TargetStrength());
    ASSERT_EQ(1, action->GetEffectTexts()->Count());
    EXPECT_EQ("-" + std::to_string(lost), Utf8((*action->GetEffectTexts())[0]));
    // round(strength x 0.05), at least 1, joins the actor's kind-4 value; the meter rises by
    // clamp(0.01 x 5, 0, 0.04); the target's army stamps the day.
    EXPECT_EQ(warmonger + 1, Warmonger(N(0)));
    EXPECT_FLOAT_EQ(0.04f, meter);
    EXPECT_EQ(Today(), Army(N(2))->lastAttackedDay);
}

TEST_F(WarActionTest, AFailedRollStillMovesTheMeterTheKind4ValueAndTheTargetsDay)
{
    UnitLossAction* action = Action(0);
    ArmyModule* army = Army(N(0));
    action->baseChance = 0.0f; // never succeeds
    action->preparationDays = 0;
    army->SetUnitCount(5);
    // Lifts the fixture's cap of 0.04 so that the full rise of 0.05 shows.
    settings->worldMeterCap = 1.0f;
    action->TryExecute();
    // Read after the start and before the resolving day, so the differences below come from the
    // resolution alone.
    const int32_t before = TargetStrength();
    const int32_t warmonger = Warmonger(N(0));
    // Cleared so that today's value below can only come from this resolution.
    Army(N(2))->lastAttackedDay = -1;
    army->OnDay();
    EXPECT_EQ(nullptr, army->GetPendingAction());
    EXPECT_EQ(before, TargetStrength());
    EXPECT_EQ(0, action->GetEffectTexts()->Count());
    // A failed roll takes no units, so the amount read now still equals the one used when the
    // action resolved. After a success it would have to be read beforehand.
    EXPECT_EQ(warmonger + action->GetAmount(), Warmonger(N(0)));
    EXPECT_FLOAT_EQ(0.05f, meter);
    EXPECT_EQ(Today(), Army(N(2))->lastAttackedDay);
}

TEST_F(WarActionTest, TheChanceWeighsTheLeadersBonuses)
{
    UnitLossAction* action = Action(0);
    Army(N(0))->offenceModifier = 0.3f;
    Army(N(2))->defenceModifier = 0.1f;
    // The base chance of 0.5 plus the attacker's 0.3 less the defender's 0.1.
    EXPECT_FLOAT_EQ(0.7f, action->GetChance());
    Army(N(2))->defenceModifier = 5.0f;
    // 0.5 + 0.3 - 5.0 is negative and is held at 0; the next case, 0.5 + 9.0, is held at 1.
    EXPECT_FLOAT_EQ(0.0f, action->GetChance());
    Army(N(0))->offenceModifier = 9.0f;
    Army(N(2))->defenceModifier = 0.0f;
    EXPECT_FLOAT_EQ(1.0f, action->GetChance());
    // A bloc member rolls with its leader's bonus.
    Game::Bloc* bloc = MakeBloc({1, 0});
    ASSERT_EQ(N(1), WarAction::LeaderOf(N(0)));
    Army(N(1))->offenceModifier = 0.0f;
    // The leader's 0.0 replaces n0's own 9.0, which would otherwise give 1.
    EXPECT_FLOAT_EQ(0.5f, action->GetChance());
    // Keeps the compiler from warning about the unused variable.
    static_cast<void>(bloc);
}

TEST_F(WarActionTest, UnitLossSharesStayWithinTheirBoundsAndTheAmountWithinItsClamp)
{
    // The stock has to be there before it can be committed; the large count keeps the five shares
    // apart after rounding.
    N(2)->GetModuleHost()->AddStock(infantry, 400, true);
    Game::ForceEntry* entry = front->GetSideOf(N(2))->GetForces()->FindEntry(infantry);
    entry->Commit(400);
    ASSERT_GE(entry->count, 200);
    const struct
    {
        float chance;
        double share; // clamp(0.5 x chance, 0.2, 0.5)
    } cases[] = {{0.0f, 0.2}, {0.3f, 0.2}, {0.5f, 0.25}, {0.9f, 0.45}, {1.0f, 0.5}};
    for (const auto& c : cases)
    {
        // Read anew for each case because the losses add up: starting from 400, for example, the
        // cases would leave 320, 256, 192, 105 and 52.
        const int32_t count = entry->count;
        auto* texts = scriptrt::List<scriptrt::String*>::New();
        Action(0)->ApplyEffects(texts, c.chance);
        const int32_t lost = static_cast<int32_t>(std::ceil(count * c.share));
        EXPECT_EQ(count - lost, entry->count) << c.chance;
        ASSERT_EQ(1, texts->Count());
        EXPECT_EQ("-" + std::to_string(lost), Utf8((*texts)[0]));
    }
    UnitLossAction* action = Action(0);
    action->amountFactor = 1.0e30f;
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), action->GetAmount());
    // Rounds to 0 and is raised to 1, as is the negative result below; 0 is kept for a target
    // without a side.
    action->amountFactor = 1.0e-9f;
    EXPECT_EQ(1, action->GetAmount());
    action->amountFactor = -5.0f;
    EXPECT_EQ(1, action->GetAmount());
    action->SetTarget(N(1));
    EXPECT_EQ(0, action->GetAmount()) << "the target has no side";
}

TEST_F(WarActionTest, EconomicLossesTakeChanceScaledSharesOfBothValues)
{
    Game::EconomicLossAction* action = Game::EconomicLossAction::New();
    // No war state made this action, so actor, target and war are set by hand.
    action->SetActor(N(0));
    action->SetTarget(N(2));
    action->SetWar(war);
    auto* kind3 = Game::IntValueModule::Of(N(2)->GetKind3Module());
    // The two values live in different places: kind 3 on the nation itself, the economy in its
    // state set.
    auto* economy = Game::IntValueModule::Of(N(2)->GetStateSet()->GetEconomyModule());
    ASSERT_NE(nullptr, kind3);
    ASSERT_NE(nullptr, economy);
    kind3->SetValue(1000);
    economy->SetValue(2000);
    action->provinceFactor = 2.0f;
    // round(1000 x 0.05) + round(1 province x 2).
    EXPECT_EQ(52, action->GetAmount());
    auto* texts = scriptrt::List<scriptrt::String*>::New();
    // At a chance of 1 both shares reach their maximum.
    action->ApplyEffects(texts, 1.0f);
    // Kind 3: clamp(0.2, 0.1, 0.2) x 1000; economy: clamp(0.3, 0.1, 0.3) x 2000.
    EXPECT_EQ(800, kind3->GetValue());
    EXPECT_EQ(1400, economy->GetValue());
    ASSERT_EQ(2, texts->Count());
    EXPECT_EQ("-200", Utf8((*texts)[0]));
    EXPECT_EQ("-600", Utf8((*texts)[1]));
    action->descriptionFormatKey = Text("{0}-{1}% and {2}-{3}%");
    // The description names the economy first and kind 3 second, the reverse of the effect texts
    // above.
    EXPECT_EQ("10-30% and 10-20%", Utf8(action->GetDescription()));
}

// Written by the panel callback, which captures nothing and so needs variables outside the test.
int g_Panels = 0;
Game::Nation* g_PanelTarget = nullptr;

TEST_F(WarActionTest, TheOutcomeGoesToThePanelWhenThePlayerTakesPartElseToAnAlert)
{
    NovaBehaviour& native = Make(Game::NotificationManager::StaticClass(), true, "Notifications");
    auto* notifications = static_cast<Game::NotificationManager*>(native.GetInstance());
    // The fixture's world again, now with the notification manager, which must be in place before
    // an outcome is shown.
    Game::SetSessionlessModuleWorld(
        {nullptr, nullptr, registry, nullptr, nullptr, relations, blocs, wars, nullptr, 0, notifications});
    g_Panels = 0;
    WarManager::Screens.showWarActionResult =
        [](Game::Nation*, Game::Nation* target, int32_t, WarAction*, bool, scriptrt::List<scriptrt::String*>*, float)
    {
        ++g_Panels;
        g_PanelTarget = target;
    };
    UnitLossAction* action = Action(0);
    // Neither n0 nor n2 is the player's nation here, so the outcome becomes an alert and the panel
    // count stays 0.
    action->ShowOutcome(true, 3, 0.5f);
    EXPECT_EQ(0, g_Panels);
    auto* posted = static_cast<Game::WarActionOutcomeNotification*>(
        notifications->GetNewest(Game::WarActionOutcomeNotification::kKind));
    ASSERT_NE(nullptr, posted);
    EXPECT_EQ(WarAction::kOutcomeCategory, posted->GetCategory());
    // A timed alert of the manager's default days whose action opens the outcome and ends this alert.
    EXPECT_EQ(Game::kNotificationAlert, posted->GetKind());
    EXPECT_EQ(Game::Notification::kPopupTypeId, posted->GetTypeId());
    EXPECT_TRUE(posted->IsTimed());
    EXPECT_EQ(notifications->GetDefaultTimeLeft(), posted->GetTimeLeft());
    auto* opens = dynamic_cast<Game::WarActionOutcomeAction*>(posted->GetAction());
    ASSERT_NE(nullptr, opens);
    EXPECT_EQ(posted, opens->GetNotification());
    EXPECT_EQ(posted->GetOutcome(), opens->GetOutcome());
    ASSERT_NE(nullptr, posted->GetOutcome());
    EXPECT_EQ(N(0), posted->GetOutcome()->actor);
    EXPECT_EQ(3, posted->GetOutcome()->amount);
    EXPECT_TRUE(posted->GetOutcome()->success);
    // A computer actor against the player's nation opens the panel.
    N(2)->SetIsPlayer(true);
    action->ShowOutcome(false, 3, 0.5f);
    EXPECT_EQ(1, g_Panels);
    EXPECT_EQ(N(2), g_PanelTarget);
    N(2)->SetIsPlayer(false);
}

TEST_F(WarActionTest, APendingActionSurvivesTheArmysSavedFormToTheSameBytes)
{
    UnitLossAction* action = Action(0);
    ArmyModule* army = Army(N(0));
    // Two points are left after paying 5, so the saved form carries a remaining balance as well as
    // the pending action.
    army->SetUnitCount(7);
    action->TryExecute();
    army->OnDay();
    ASSERT_EQ(4, action->GetDaysUntilResolution());
    const std::vector<uint8_t> saved = Bytes(*army);

    ArmyModule* loaded = ArmyModule::New(ArmyModule::kKind, N(0));
    loaded->settings = settings;
    Game::BinaryReader reader(saved);
    loaded->ReadBinary(reader);
    ASSERT_FALSE(reader.Failed());
    // Has to come before GetPendingAction(), which finds the live action; the saved form must be
    // the same before and after that step.
    EXPECT_EQ(saved, Bytes(*loaded)) << "written back before it is found again";
    // Found again in the loaded module's own copy of the war's actions.
    N(0)->SetKind24Module(loaded);
    WarAction* pending = loaded->GetPendingAction();
    ASSERT_NE(nullptr, pending);
    EXPECT_NE(action, pending);
    EXPECT_EQ(4, pending->GetDaysUntilResolution());
    EXPECT_EQ(5, pending->GetCommittedCost());
    EXPECT_EQ(N(2), pending->GetTarget());
    EXPECT_EQ(saved, Bytes(*loaded));
    // A forged negative day count fails the read.
    std::vector<uint8_t> forged = saved;
    // The fifth byte from the end is the high byte of the day count, so 0x80 sets its sign bit. A
    // change to what is written after the count has to move this index.
    forged[forged.size() - 5] = 0x80;
    ArmyModule* refused = ArmyModule::New(ArmyModule::kKind, N(0));
    Game::BinaryReader forgedReader(forged);
    refused->ReadBinary(forgedReader);
    EXPECT_TRUE(forgedReader.Failed());
    // Puts the original army back so that the nation does not keep the loaded one.
    N(0)->SetKind24Module(army);
}
} // namespace waractiontests
