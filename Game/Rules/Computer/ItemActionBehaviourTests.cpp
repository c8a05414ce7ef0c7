// The computer rule of kind 7 on nation "b" (p3, bordering a's p2): who is eligible by the ranking and
// the countdown, which target an action picks, the chance test, the claim item's own province rule,
// the daily step that starts an order and rests the action, and the rule's saved numbers.

#include <gtest/gtest.h>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Rules/Computer/ItemActionBehaviour.h"
#include "Game/Rules/Computer/NationController.h"
#include "Game/Rules/Computer/NationRuleState.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Items/ItemTestSupport.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Math/Random.h"

namespace itemactionbehaviourtests
{
using Game::ItemActionBehaviour;
using Game::ItemActionDefinition;
using Game::Nation;

// Adds a shared border to the item world. Most tests take a ready rule from RuleForB, or a bare
// one from MakeRule, and check the orders it started through OrderOfB.
class ItemActionBehaviourTest : public itemtestsupport::ItemWorldTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the nations a and b are used right after it.
        ItemWorldTest::SetUp();
        Link("p2", "p3");
        // The nations rebuild their province and neighbour lists only after the link is made, so
        // that the lists include the new border.
        for (Nation* nation : {a, b})
        {
            nation->RebuildProvincesFromMap();
            nation->RebuildNeighbours();
        }
        // The province tests count on exactly one border entry from b toward a: with a single
        // choice, the picked province can be named outright.
        ASSERT_EQ(1u, b->GetEntriesToward(a).size());
        Build();
        // A fixed seed makes the random draws of the rule the same on each run.
        VantoEngine::Random::InitState(11);
    }

    // The rule comes back without Init and without a controller, which is the state the default
    // and owner kind tests look at.
    ItemActionBehaviour* MakeRule()
    {
        return static_cast<ItemActionBehaviour*>(
            MakeBehaviour(ItemActionBehaviour::StaticClass(), "ItemActions").GetInstance());
    }

    // A rule deciding for b, b's category 1.
    ItemActionBehaviour* RuleForB()
    {
        auto* controller = static_cast<Game::NationController*>(
            MakeBehaviour(Game::NationController::StaticClass(), "Controller").GetInstance());
        // The nation is set before the rule's Init, so the rule already finds its owner there.
        // Category 1 matches the group key that Action gives its actions, so those actions belong
        // to b.
        controller->SetNation(b);
        b->GetIndexedRecord()->category = 1;
        ItemActionBehaviour* rule = MakeRule();
        rule->Init(controller);
        return rule;
    }

    // An item of the registry's second list, found by its kind.
    Game::ItemRegistryEntry* SecondaryItem(int32_t kind)
    {
        // The name follows the kind, so kind 4 gives "item4". The entry joins the list before
        // Initialize runs, and the caller keeps the pointer to look up the order later.
        Game::ItemRegistryEntry* entry = Game::ItemRegistryEntry::New();
        entry->kind = kind;
        entry->name = nationtestsupport::Text(("item" + std::to_string(kind)).c_str());
        items->secondaryEntries->Add(entry);
        items->Initialize();
        return entry;
    }

    // An action of group 1 toward a target weighed `weight` whatever its values.
    static ItemActionDefinition* Action(int32_t itemId, float weight = 50.0f)
    {
        // The curve is flat, so the score comes down to the weight times the action's multiplier.
        // A weight of 100 passes the chance test on any draw from 0 to 100, while the default 50
        // leaves it to the draw.
        ItemActionDefinition* action = ItemActionDefinition::New(1, itemId);
        action->targetValueCurve = VantoEngine::AnimationCurve::Linear(0.0f, weight, 1.0f, weight);
        return action;
    }

    Game::ItemOrder* OrderOfB(const Game::ItemRegistryEntry* entry, const Nation* target) const
    {
        // The search uses the registry identifier and the target together. Tests read a null
        // result as "no order was started".
        return moduleB->FindOrderByIdAndTarget(entry->GetIdentifier(), target);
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
    // The grouped actions start empty even though the designer list exists; the daily step test
    // finds them filled after the first Tick.
    EXPECT_EQ(0, rule->GetEntriesByKind().Count());
    EXPECT_TRUE(rule->IsFirstRun());
    EXPECT_EQ(Game::Keys::kItemActionRuleName, nationtestsupport::Utf8(rule->GetName()));
    EXPECT_EQ(nullptr, rule->GetController());
    EXPECT_EQ(nullptr, rule->GetNation());
    EXPECT_EQ(0, rule->GetCountdown());
    // Each rule has its own designer list.
    EXPECT_NE(rule->GetEntries(), MakeRule()->GetEntries());
}

// The list, the cycle and the registry are compared by pointer, so a setter that stored a copy
// would fail here. The numbers must come back unchanged, without clamping.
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

// The category is reached from the rule through its controller, the nation and the nation's stage
// record. The test completes this chain one link at a time, and a missing link yields -1 instead
// of a crash.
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

// The cases vary one condition at a time. With five places, b at index 2 of a full ranking is
// eligible; with two places, index 2 is already outside. A ranking of four against five places
// fails even with b in front, because the ranking must be at least as long as the places.
TEST_F(ItemActionBehaviourTest, EligibilityNeedsTheCountdownRunOutAndAPlaceAmongTheLeaders)
{
    // Three more nations let the ranking reach the five places that the first cases ask for.
    Nation* c = MakeNation("c");
    Nation* d = MakeNation("d");
    Nation* e = MakeNation("e");
    const struct
    {
        const char* what;
        Game::GameList<Nation*> ranked;
        int32_t places;
        int32_t countdown;
        bool eligible;
    } cases[] = {
        {"among the leaders", {a, c, b, d, e}, 5, 0, true},
        {"a countdown run below 0", {a, c, b, d, e}, 5, -4, true},
        {"days still to wait", {a, c, b, d, e}, 5, 1, false},
        {"a ranking shorter than the places", {b, a, c, d}, 5, 0, false},
        {"below the leading places", {a, c, b, d, e}, 2, 0, false},
        {"no places", {b, a}, 0, 0, false},
    };
    for (const auto& test : cases)
    {
        // Each case gets its own rule, so no countdown or place count carries over; the shared
        // cycle has its ranking replaced instead.
        ItemActionBehaviour* rule = RuleForB();
        rule->SetIndexManager(cycle);
        cycle->SetRankedNations(test.ranked);
        rule->SetLeadingPlaces(test.places);
        rule->SetCountdown(test.countdown);
        EXPECT_EQ(test.eligible, rule->IsEligible()) << test.what;
    }
}

TEST_F(ItemActionBehaviourTest, TheTargetIsTheFirstValidNationWithTheStrictlyHighestScore)
{
    ItemActionBehaviour* rule = RuleForB();
    Nation* c = MakeNation("c");
    Nation* d = MakeNation("d");
    // The weight -5 times the multiplier 2 gives -10. That lies below the -1 reported for an empty
    // list, so the case shows that the first valid nation is accepted without having to beat -1.
    ItemActionDefinition* action = Action(3, -5.0f);
    action->multiplier = 2.0f;
    Nation* best = nullptr;
    float score = 0.0f;
    rule->PickTarget({b, c}, *action, best, score);
    EXPECT_EQ(c, best) << "the owner is no target; a negative score still wins alone";
    EXPECT_FLOAT_EQ(-10.0f, score);
    action->targetValueCurve = VantoEngine::AnimationCurve::Linear(0.0f, 7.0f, 1.0f, 7.0f);
    // All three candidates score 7 times 2, which is 14. A later nation needs a strictly higher
    // score, so the order of the list decides ties.
    rule->PickTarget({c, d, a}, *action, best, score);
    EXPECT_EQ(c, best) << "equal scores: the earlier one stays";
    EXPECT_FLOAT_EQ(14.0f, score);
    // The variables still hold c and 14 from the call before, so this also proves that both
    // outputs are reset when there is no candidate.
    rule->PickTarget({}, *action, best, score);
    EXPECT_EQ(nullptr, best);
    EXPECT_FLOAT_EQ(-1.0f, score);
}

TEST_F(ItemActionBehaviourTest, TheTargetTestsOfTheActionsFlagsAndOfTheBlocItem)
{
    ItemActionBehaviour* rule = RuleForB();
    Nation* c = MakeNation("c");
    // One bloc with c as leader and a as plain member serves all the bloc cases; the nations x, y
    // and z are made fresh for the table and join no bloc.
    Game::Bloc* bloc = Game::Bloc::New(nullptr);
    bloc->AssignLeader(c);
    bloc->AddMember(a, true);
    ItemActionDefinition* linked = Action(3);
    linked->targetLinked = true;
    ItemActionDefinition* inBloc = Action(3);
    inBloc->targetHasBloc = true;
    ItemActionDefinition* army = Action(3);
    army->targetArmyActive = true;
    // Nation c fails this flag in the table although it was assigned as the bloc's leader, so that
    // assignment alone does not satisfy the flag.
    ItemActionDefinition* leading = Action(3);
    leading->targetLeadsBloc = true;
    // No flag is set on this action: its item id alone brings in the bloc test, which refuses a
    // plain member but accepts a leader or a nation outside blocs.
    ItemActionDefinition* blocItem = Action(ItemActionBehaviour::kBlocItemId);
    const struct
    {
        const char* what;
        ItemActionDefinition* action;
        Nation* target;
        bool valid;
    } cases[] = {
        {"the owner", Action(3), b, false},
        {"no flags", Action(3), a, true},
        {"not linked", linked, a, false},
        {"a bloc member", inBloc, a, true},
        {"without a bloc", inBloc, MakeNation("x"), false},
        {"no army", army, MakeNation("z"), false},
        {"no leadership leading", leading, c, false},
        {"the bloc item toward a member", blocItem, a, false},
        {"the bloc item toward the leader", blocItem, c, true},
        {"the bloc item toward a nation without a bloc", blocItem, MakeNation("y"), true},
    };
    for (const auto& test : cases)
        EXPECT_EQ(test.valid, rule->IsValidTarget(test.target, *test.action)) << test.what;
    // Adding a to b's own list is enough, so the link is read from the owner's side. The same
    // action and target failed in the table before this line.
    b->GetLinkedNations().push_back(a);
    EXPECT_TRUE(rule->IsValidTarget(a, *linked)) << "linked";
    auto* force = Game::ArmyModule::Of(a->GetKind24Module());
    ASSERT_NE(nullptr, force);
    // The same module is switched on and then off between calls, so the test must read the current
    // value and not remember an earlier answer.
    for (const bool active : {true, false})
    {
        force->active = active;
        EXPECT_EQ(active, rule->IsValidTarget(a, *army)) << "army active " << active;
    }
}

TEST_F(ItemActionBehaviourTest, TheChanceTestClampsTheScoreToZeroToAHundred)
{
    for (int32_t seed = 1; seed <= 50; ++seed)
    {
        // A score of 150 counts as 100, which no draw can exceed, so it passes with every seed.
        VantoEngine::Random::InitState(seed);
        EXPECT_TRUE(ItemActionBehaviour::PassesChance(150.0f)) << seed;
        // Seeding again with the same number lets the test see the draw that PassesChance will
        // make. A score of -20 counts as 0, so it passes only when that draw is 0 itself.
        VantoEngine::Random::InitState(seed);
        const float draw = VantoEngine::Random::Range(0.0f, 100.0f);
        VantoEngine::Random::InitState(seed);
        EXPECT_EQ(draw <= 0.0f, ItemActionBehaviour::PassesChance(-20.0f)) << seed;
    }
}

// The daily step on b, a leader of a ranking of two: the first day draws the countdown (no delay: 0),
// the group of b's category tries its actions in order, the one with a registry item starts its order
// toward a on the bordering province and rests for its cooldown; the countdown grows by the period.
TEST_F(ItemActionBehaviourTest, TheDailyStepStartsTheFirstActionThatFindsItsItemAndRestsIt)
{
    // Without a start delay the first day's countdown is 0, so the rule can act on the very first
    // Tick.
    items->startDelay = 0;
    Game::ItemRegistryEntry* item = SecondaryItem(4);
    ItemActionBehaviour* rule = RuleForB();
    rule->SetLeadingPlaces(2);
    cycle->SetRankedNations({a, b});
    // Nothing in the registry has kind 99, so this action comes first in its group, finds no item
    // and must leave the turn to the next one.
    ItemActionDefinition* missing = Action(99, 100.0f);
    ItemActionDefinition* other = Action(4, 100.0f);
    // This action names the same item as the one expected to run, but its group 2 is not b's
    // category. It also explains the two groups counted below.
    other->groupKey = 2;
    ItemActionDefinition* found = Action(4, 100.0f);
    found->cooldownDays = 40;
    for (ItemActionDefinition* action : {missing, other, found})
        rule->GetEntries()->Add(action);
    rule->Tick();
    EXPECT_FALSE(rule->IsFirstRun());
    ASSERT_EQ(2, rule->GetEntriesByKind().Count());
    Game::ItemOrder* order = OrderOfB(item, a);
    ASSERT_NE(nullptr, order) << "the group of b's category, its second action";
    ASSERT_NE(nullptr, order->province);
    EXPECT_EQ("p2", nationtestsupport::Utf8(order->province->GetKey()));
    const int32_t day = clock->GetDay();
    // The rest is counted from the current day: the action used becomes available again 40 days
    // on, while the one that found no item keeps its 0.
    EXPECT_EQ(day + 40, found->nextAvailableDay);
    EXPECT_EQ(0, missing->nextAvailableDay);
    // A day on which the rule is eligible adds the period, 0 + 10 = 10. A waiting day takes off
    // one, so the next Tick leaves 9.
    EXPECT_EQ(10, rule->GetCountdown());
    rule->Tick();
    EXPECT_EQ(9, rule->GetCountdown()) << "waiting";
    // The countdown is cleared by hand to make b eligible again at once, while the found action is
    // still resting.
    rule->SetCountdown(0);
    rule->Tick();
    EXPECT_EQ(10, rule->GetCountdown()) << "nothing available: the countdown grows all the same";
    cycle->SetRankedNations({a});
    rule->Tick();
    EXPECT_EQ(9, rule->GetCountdown()) << "out of the ranking's places";
}

TEST_F(ItemActionBehaviourTest, TheClaimItemSkipsBorderProvincesTheOwnerAlreadyLists)
{
    items->startDelay = 0;
    Game::ItemRegistryEntry* item = SecondaryItem(ItemActionBehaviour::kClaimItemId);
    ItemActionBehaviour* rule = RuleForB();
    rule->SetLeadingPlaces(2);
    cycle->SetRankedNations({b, a});
    ItemActionDefinition* claim = Action(ItemActionBehaviour::kClaimItemId, 100.0f);
    claim->cooldownDays = 5;
    rule->GetEntries()->Add(claim);
    // The only border province toward a is p2, so listing its key among b's claims leaves the
    // claim item with no province to use.
    b->GetDefinition()->claimKeys->Add(Game::ProvinceKeyEntry::New(nationtestsupport::Text("p2")));
    rule->Tick();
    EXPECT_EQ(nullptr, OrderOfB(item, a));
    // The cooldown of 5 days would show here if the action had been spent; an action without a
    // province does not start to rest.
    EXPECT_EQ(0, claim->nextAvailableDay) << "unused";
    EXPECT_EQ(10, rule->GetCountdown());
    EXPECT_EQ(1u, b->GetEntriesToward(a).size()) << "the nation's border list is left whole";
    b->GetDefinition()->claimKeys->Clear();
    // The countdown stands at 10 after the first attempt, so without this reset the next Tick
    // would only wait.
    rule->SetCountdown(0);
    rule->Tick();
    ASSERT_NE(nullptr, OrderOfB(item, a));
    EXPECT_EQ("p2", nationtestsupport::Utf8(OrderOfB(item, a)->province->GetKey()));
}

// A loaded rule carries on where the saved one was: its countdown, its first day done and its actions'
// rest; a copy shares its template's actions.
TEST_F(ItemActionBehaviourTest, TheSavedNumbersRestoreTheCountdownAndTheActionsRest)
{
    items->startDelay = 20;
    ItemActionBehaviour* rule = RuleForB();
    rule->GetEntries()->Add(Action(4));
    rule->Tick();
    (*rule->GetEntries())[0]->nextAvailableDay = 77;
    Game::NationRuleState* state = Game::NationRuleState::New(ItemActionBehaviour::kKind);
    // The state now holds day 77. The live action is then set to 0, so that the 77 found later can
    // only come from the restore.
    rule->SaveState(*state);
    (*rule->GetEntries())[0]->nextAvailableDay = 0;
    ItemActionBehaviour* loaded = rule->CreateFor(rule->GetController());
    // Because the list is shared, restoring the rest day through the copy also changes the action
    // seen by the first rule.
    EXPECT_EQ(rule->GetEntries(), loaded->GetEntries());
    loaded->RestoreState(*state);
    EXPECT_FALSE(loaded->IsFirstRun());
    EXPECT_EQ(rule->GetCountdown(), loaded->GetCountdown());
    EXPECT_EQ(77, (*loaded->GetEntries())[0]->nextAvailableDay);
    // The actions are grouped before the loaded rule's first Tick. This matters because the first
    // day, already done, is not run again.
    EXPECT_EQ(1, loaded->GetEntriesByKind().Count());
    loaded->Tick();
    EXPECT_EQ(rule->GetCountdown() - 1, loaded->GetCountdown()) << "no second first day";
}
} // namespace itemactionbehaviourtests
