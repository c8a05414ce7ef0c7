// Battle types and exchanges on a fighting front between n0 and n2: scores and strengths of the sides'
// committed stacks, seeded exchanges between stacks, and operations decided by them.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Game/Diplomacy/Wars/BattleExchange.h"
#include "Game/Diplomacy/Wars/BattleType.h"
#include "Game/Diplomacy/Wars/WarTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Notifications/MessagePool.h"
#include "ScriptingAPI/Math/Random.h"

namespace battletests
{
using Game::BattleExchange;
using Game::BattleScore;
using Game::BattleStack;
using Game::BattleType;
using Game::BattleUnitEntry;
using Game::FrontSide;
using Game::UnitModifier;
using Game::UnitType;
using Game::War;
using Game::WarFront;

class BattleTest : public wartests::WarTest
{
protected:
    void SetUp() override
    {
        WarTest::SetUp();
        MakeWarWorld(3);
        // Two more unit types before the front exists, so that its forces hold entries for them.
        armour = worldtestsupport::NewRecord<UnitType>("armour");
        air = worldtestsupport::NewRecord<UnitType>("air");
        database->unitTypes->Add(armour);
        database->unitTypes->Add(air);
        front = FightingFront(war);
        a = front->GetFirstSide();
        b = front->GetSecondSide();
        for (FrontSide* side : {a, b})
            for (const auto& pair : side->GetForces()->entries)
                pair.second->count = 0;
    }

    static void SetCount(FrontSide* side, UnitType* type, int32_t count)
    {
        side->GetForces()->FindEntry(type)->count = count;
    }

    // Units of the type given to the side and committed to a stack of their own.
    BattleStack Stack(FrontSide* side, UnitType* type, int32_t count)
    {
        Game::ForceEntry* entry = side->GetForces()->FindEntry(type);
        entry->count += count;
        side->GetForces()->total += count; // the side's total follows its entries
        Game::OperationAssignment* assignment = entry->FindAssignment(Game::WarOperation::NewEmpty(), true);
        assignment->Commit(count);
        return BattleStack{assignment, 0};
    }

    // An exchange under `type`, its engagement a contest of an operation of no definition.
    BattleExchange* Exchange(BattleType* type)
    {
        Game::WarOperation* operation = Game::WarOperation::NewEmpty();
        operation->SetFront(front);
        Game::OperationContest* contest = Game::OperationContest::New(operation, wars);
        contest->battleType = type;
        return contest->exchange;
    }

    // The side runs an operation fought under `type` (which must neither move nor kill), one air unit
    // committed a side.
    void FightUnder(FrontSide* side, BattleType* type)
    {
        wars->battleTypes->Add(type);
        Game::WarOperationDefinition* definition = Game::WarOperationDefinition::New("under", 1);
        definition->battleTypeKey = type->identifier;
        definition->launcherRequirements->Add(Game::OperationRequirement::New("air", 1, 1));
        definition->opponentRequirements->Add(Game::OperationRequirement::New("air", 1, 1));
        SetCount(a, air, 1);
        SetCount(b, air, 1);
        wars->operations->Add(definition);
        Game::WarOperation* operation = side->LaunchOperation(definition);
        ASSERT_NE(operation, nullptr);
        while (!operation->IsStarted())
            operation->DailyStep();
        ASSERT_EQ(BattleType::Of(side), type);
    }

    static int32_t Count(const BattleStack& stack) { return stack.assignment->committed; }

    War* war = nullptr;
    WarFront* front = nullptr;
    FrontSide* a = nullptr;
    FrontSide* b = nullptr;
    UnitType* armour = nullptr;
    UnitType* air = nullptr;
};

// ---- Scores and strengths ----

TEST(BattleType, WinShareIsTheAttackShareAndZeroWithoutAttack)
{
    EXPECT_EQ(BattleType::GetWinShare(BattleScore{0, 5}), 0.0f);
    EXPECT_EQ(BattleType::GetWinShare(BattleScore{-3, 5}), 0.0f);
    EXPECT_FLOAT_EQ(BattleType::GetWinShare(BattleScore{3, 1}), 0.75f);
}

TEST_F(BattleTest, SimpleScoresCountUnitsByEntryValueAndTheDefendersCounterTable)
{
    BattleType* type = BattleType::New("field");
    type->attackEntries->Add(BattleUnitEntry::New("infantry", 10, 2));
    type->attackEntries->Add(BattleUnitEntry::New("armour", 10, 0));
    type->defenceEntries->Add(BattleUnitEntry::New("infantry", 10, 0));
    type->defenceEntries->Add(BattleUnitEntry::New("armour", 10, 3));
    for (FrontSide* side : {a, b})
    {
        SetCount(side, infantry, 3);
        SetCount(side, armour, 4);
    }
    // Without a table: 3 x 2 + 4 (a value of 0 counts each unit once).
    BattleScore plain = type->ScoreBattle(a, b, false);
    EXPECT_EQ(plain.attack, 10);
    EXPECT_EQ(plain.defence, 3 + 12);

    // The defender fights under a counter type: its attack values become the defence bonuses. Infantry
    // (value 0, table 0) scores 1 per unit; armour (value 3, table 2) scores 5 per unit.
    BattleType* counter = BattleType::New("counter");
    counter->countersEnabled = true;
    counter->progressMultiplier = 0.0f;
    counter->chanceFactor = 0.0f;
    counter->attackEntries->Add(BattleUnitEntry::New("infantry", 10, 0));
    counter->attackEntries->Add(BattleUnitEntry::New("armour", 10, 2));
    counter->attackEntries->Add(BattleUnitEntry::New("armour", 10, 9)); // the first of a name counts
    FightUnder(b, counter);
    BattleScore countered = type->ScoreBattle(a, b, false);
    EXPECT_EQ(countered.attack, 10);
    EXPECT_EQ(countered.defence, 3 * 1 + 4 * 5);
}

TEST_F(BattleTest, CounterScoresAddModifiersAndItemBonusesAndNeedAController)
{
    BattleType* type = BattleType::New("field");
    type->attackEntries->Add(BattleUnitEntry::New("infantry", 10, 2));
    type->defenceEntries->Add(BattleUnitEntry::New("armour", 10, 1));
    infantry->modifiers = scriptrt::List<UnitModifier*>::New();
    infantry->modifiers->Add(UnitModifier::New("armour", 3));
    Game::StockRecord* item = a->GetEffectiveController()->GetModuleHost()->FindItem(infantry);
    ASSERT_NE(item, nullptr);
    item->battleBonus = 1;
    item->bonusAgainst.Set(armour, 4);
    SetCount(a, infantry, 5);
    SetCount(b, armour, 2);
    // Infantry: 2 + item 1 + against the defence's armour (modifier 3, item 4) + against the attack's
    // infantry (nothing listed) = 10 per unit. Armour: value 1, no item record for it: 1 per unit.
    BattleScore score = type->ScoreBattle(a, b, true);
    EXPECT_EQ(score.attack, 50);
    EXPECT_EQ(score.defence, 2);

    a->SetOwner(nullptr);
    EXPECT_EQ(type->ScoreBattle(a, b, true).attack, 0) << "a stack without a controlling nation";
    EXPECT_EQ(type->ScoreBattle(a, b, false).attack, 10) << "simple scores do not ask for one";
}

TEST_F(BattleTest, AttackStrengthTermsAndTheMissingOpposingStackGivingNoItemBonus)
{
    BattleType* type = BattleType::New("field");
    type->attackEntries->Add(BattleUnitEntry::New("infantry", 2, 2));
    type->defenceEntries->Add(BattleUnitEntry::New("armour", 10, 0));
    infantry->modifiers = scriptrt::List<UnitModifier*>::New();
    infantry->modifiers->Add(UnitModifier::New("armour", 3));
    Game::StockRecord* item = a->GetEffectiveController()->GetModuleHost()->FindItem(infantry);
    item->battleBonus = 1;
    item->bonusAgainst.Set(infantry, 5);
    wars->forceBonus = 7;
    SetCount(a, infantry, 3); // counted up to the entry's maximum of 2
    // Per unit: modifier 3 + value 2 + item 1 + against the opposing infantry stack 5 (empty, but held)
    // + force bonus 7.
    EXPECT_FLOAT_EQ(type->GetAttackStrength(a, b), 18.0f * 2);
    EXPECT_FLOAT_EQ(type->GetAttackStrength(a, nullptr), 13.0f * 2) << "no opposing stack: the term is 0";
    // A free special unit takes the force bonus away.
    air->special = true;
    SetCount(a, air, 1);
    EXPECT_FLOAT_EQ(type->GetAttackStrength(a, b), 11.0f * 2);

    // Odds: nothing defends, so the attack is sure; without attackers there are no odds.
    EXPECT_EQ(type->GetAttackOdds(a, b), 1.0f);
    EXPECT_EQ(type->GetAttackOdds(b, a), 0.0f);
    SetCount(b, armour, 4);
    // Defence of b's armour: default modifier 1 + value 0, four units against one attack entry.
    EXPECT_FLOAT_EQ(type->GetDefenceStrength(b, a), 4.0f);
    EXPECT_FLOAT_EQ(type->GetAttackOdds(a, b), 22.0f / 26.0f);
}

TEST_F(BattleTest, CanFightNeedsAFreeListedUnitUnlessNoEntryAsksForOne)
{
    BattleType* type = BattleType::New("field");
    type->attackEntries->Add(BattleUnitEntry::New("infantry", 5, 1));
    type->defenceEntries->Add(BattleUnitEntry::New("armour", 0, 1));
    EXPECT_FALSE(type->CanFight(a, true));
    EXPECT_TRUE(type->CanFight(a, false)) << "defence entries of maximum 0 fight with an empty force";
    SetCount(a, infantry, 1);
    EXPECT_TRUE(type->CanFight(a, true));
}

TEST_F(BattleTest, MessagesAreTheTaggedPoolEntriesAndAPickAvoidsRepeatingOnce)
{
    auto* pool = static_cast<Game::MessagePool*>(scriptrt::ObjectNew(Game::MessagePool::StaticClass()));
    pool->Entries = scriptrt::List<Game::MessagePoolEntry*>::New();
    for (const char* name : {"charge", "rout"})
    {
        Game::MessagePoolEntry* entry = Game::MessagePoolEntry::New();
        entry->Name = scriptrt::StringNew(name);
        entry->MessageKeys = scriptrt::List<scriptrt::String*>::New();
        entry->MessageKeys->Add(scriptrt::StringNew(std::string(name) == "charge" ? "field" : "siege"));
        pool->Entries->Add(entry);
    }
    BattleType* type = BattleType::New("field");
    EXPECT_EQ(type->PickMessage(), nullptr);
    type->CollectMessages(pool);
    ASSERT_EQ(type->messages->Count(), 1);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(scriptrt::StringToUTF8(type->PickMessage()), "charge");

    // Two messages: a repeat needs both draws on the last index, about a quarter of the picks.
    type->messages->Add(scriptrt::StringNew("rout"));
    VantoEngine::Random::InitState(77);
    int32_t repeats = 0;
    scriptrt::String* last = type->PickMessage();
    for (int32_t i = 0; i < 2000; ++i)
    {
        scriptrt::String* next = type->PickMessage();
        repeats += next == last ? 1 : 0;
        last = next;
    }
    EXPECT_GT(repeats, 350);
    EXPECT_LT(repeats, 650);
}

// ---- Exchanges ----

TEST_F(BattleTest, ListedTargetsAreTriedByPercentAndUnlistedOnesFirst)
{
    BattleType* type = BattleType::New("field");
    type->chanceFactor = 1000.0f; // every struck stack loses a unit
    infantry->targetPreferences = scriptrt::List<UnitModifier*>::New();
    infantry->targetPreferences->Add(UnitModifier::New("armour", 100));
    infantry->targetPreferences->Add(UnitModifier::New("air", 0));
    BattleExchange* exchange = Exchange(type);
    exchange->GetOwnUnits().push_back(Stack(a, infantry, 100)); // outlasts the return fire
    exchange->GetEnemyUnits().push_back(Stack(b, air, 5));
    exchange->GetEnemyUnits().push_back(Stack(b, armour, 5));
    VantoEngine::Random::InitState(5);
    for (int32_t day = 0; day < 5; ++day)
        exchange->Exchange();
    EXPECT_EQ(Count(exchange->GetEnemyUnits()[1]), 0) << "armour at 100 percent takes every attack";
    EXPECT_EQ(Count(exchange->GetEnemyUnits()[0]), 5) << "air at 0 percent is passed over";

    // One listed defender at 50 percent is attacked on draws of 0..50 out of 0..100.
    armour->targetPreferences = scriptrt::List<UnitModifier*>::New();
    armour->targetPreferences->Add(UnitModifier::New("infantry", 0));
    infantry->targetPreferences = scriptrt::List<UnitModifier*>::New();
    infantry->targetPreferences->Add(UnitModifier::New("armour", 50));
    BattleExchange* halves = Exchange(type);
    halves->GetOwnUnits().push_back(Stack(a, infantry, 1000));
    halves->GetEnemyUnits().push_back(Stack(b, armour, 100000));
    VantoEngine::Random::InitState(6);
    for (int32_t day = 0; day < 2000; ++day)
        halves->Exchange();
    const int32_t hits = 100000 - Count(halves->GetEnemyUnits()[0]);
    EXPECT_GT(hits, 2000 * 51 / 101 - 120);
    EXPECT_LT(hits, 2000 * 51 / 101 + 120);
}

TEST_F(BattleTest, KillsRemoveLossesPerKillAndNeverTakeAStackBelowZero)
{
    BattleType* type = BattleType::New("field");
    type->chanceFactor = 1000.0f;
    struct Case
    {
        uint32_t lossesPerKill;
        int32_t before;
        int32_t after;
    };
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
    for (const Case& c :
         {Case{1, 4, 3}, Case{3, 4, 1}, Case{3, 2, 0}, Case{0, 4, 4}, Case{std::numeric_limits<uint32_t>::max(), 7, 0},
          Case{std::numeric_limits<uint32_t>::max(), kMost, 0}, Case{1, kMost, kMost - 1}})
    {
        // Fresh entries and totals, so that counts up to the int maximum fit.
        for (Game::ForceEntry* entry : {a->GetForces()->FindEntry(infantry), b->GetForces()->FindEntry(air)})
        {
            entry->count = 0;
            entry->assignments.clear();
            entry->forces->total = entry->count;
        }
        BattleExchange* exchange = Exchange(type);
        exchange->lossesPerKill = c.lossesPerKill;
        exchange->GetOwnUnits().push_back(Stack(a, infantry, 1));
        exchange->GetEnemyUnits().push_back(Stack(b, air, c.before));
        const int32_t entryBefore = b->GetForces()->FindEntry(air)->count;
        exchange->Exchange();
        const BattleStack& struck = exchange->GetEnemyUnits()[0];
        EXPECT_EQ(Count(struck), c.after) << c.lossesPerKill;
        EXPECT_EQ(b->GetForces()->FindEntry(air)->count, entryBefore - (c.before - c.after)) << c.lossesPerKill;
    }
}

TEST_F(BattleTest, DamageIsTheBonusTimesTheUnitsAndNothingForAnEmptySideOrANegativeBonus)
{
    BattleType* type = BattleType::New("field");
    type->progressMultiplier = 2.0f;
    type->chanceFactor = 0.0f;
    type->attackEntries->Add(BattleUnitEntry::New("infantry", 10, 2)); // the launcher's bonus table
    BattleExchange* exchange = Exchange(type);
    exchange->GetOwnUnits().push_back(Stack(a, infantry, 3));
    exchange->GetEnemyUnits().push_back(Stack(b, armour, 4));
    // Own: (default modifier 1 + table 2) x 3 = 9; enemy: 1 x 4 = 4.
    EXPECT_FLOAT_EQ(exchange->Exchange(), (9.0f - 4.0f) * 2.0f);
    EXPECT_FLOAT_EQ(exchange->lastProgress, 10.0f);

    // Equal damage: the total stays, the last result is 0.
    BattleType* still = BattleType::New("level");
    still->chanceFactor = 0.0f;
    BattleExchange* level = Exchange(still);
    level->GetOwnUnits().push_back(Stack(a, infantry, 4));
    level->GetEnemyUnits().push_back(Stack(b, armour, 4));
    level->totalProgress = 30.0f;
    EXPECT_FLOAT_EQ(level->Exchange(), 30.0f);
    EXPECT_EQ(level->lastProgress, 0.0f);

    // A side without living stacks deals nothing (and gives the other nothing to strike).
    BattleType* deadly = BattleType::New("deadly");
    deadly->chanceFactor = 1000.0f;
    BattleExchange* empty = Exchange(deadly);
    empty->GetOwnUnits().push_back(Stack(a, infantry, 0));
    empty->GetEnemyUnits().push_back(Stack(b, armour, 6));
    EXPECT_EQ(empty->Exchange(), 0.0f);
    EXPECT_EQ(Count(empty->GetEnemyUnits()[0]), 6);

    // Negative bonuses on both sides: no damage and, however likely a kill, no losses.
    armour->modifiers = scriptrt::List<UnitModifier*>::New();
    armour->modifiers->Add(UnitModifier::New("infantry", -5));
    infantry->modifiers = scriptrt::List<UnitModifier*>::New();
    infantry->modifiers->Add(UnitModifier::New("armour", -5));
    BattleExchange* weak = Exchange(deadly);
    weak->GetOwnUnits().push_back(Stack(a, infantry, 3));
    weak->GetEnemyUnits().push_back(Stack(b, armour, 6));
    VantoEngine::Random::InitState(9);
    for (int32_t day = 0; day < 50; ++day)
        EXPECT_EQ(weak->Exchange(), 0.0f);
    EXPECT_EQ(Count(weak->GetOwnUnits()[0]), 3);
    EXPECT_EQ(Count(weak->GetEnemyUnits()[0]), 6);
}

// A kill scale of 0 makes every kill draw exactly 0: a stack whose bonus sum is negative still kills
// nothing, one with a bonus kills on every attack.
TEST_F(BattleTest, ADrawOfZeroKillsOnlyForAStackThatDealsDamage)
{
    wars->killScale = 0.0f;
    BattleType* type = BattleType::New("field");
    type->chanceFactor = 1.0f;
    infantry->modifiers = scriptrt::List<UnitModifier*>::New();
    infantry->modifiers->Add(UnitModifier::New("armour", -5));
    armour->modifiers = scriptrt::List<UnitModifier*>::New();
    armour->modifiers->Add(UnitModifier::New("infantry", 2));
    BattleExchange* exchange = Exchange(type);
    exchange->GetOwnUnits().push_back(Stack(a, infantry, 10));
    exchange->GetEnemyUnits().push_back(Stack(b, armour, 10));
    for (int32_t day = 0; day < 3; ++day)
        exchange->Exchange();
    EXPECT_EQ(Count(exchange->GetEnemyUnits()[0]), 10) << "the infantry's bonus is negative";
    EXPECT_EQ(Count(exchange->GetOwnUnits()[0]), 7) << "the armour kills on every draw of 0";
}

// Whichever stacks are dead, every attack of a living stack finds one of the living defenders, and the
// attacks spread evenly over them.
TEST_F(BattleTest, EveryAttackFindsALivingDefenderAndTheAttacksSpreadEvenly)
{
    BattleType* type = BattleType::New("field");
    type->chanceFactor = 1000.0f;
    for (int32_t defenders = 1; defenders <= 5; ++defenders)
        for (uint32_t living = 1; living < (1u << defenders); ++living)
        {
            BattleExchange* exchange = Exchange(type);
            for (int32_t i = 0; i < 7; ++i)
                exchange->GetOwnUnits().push_back(Stack(a, infantry, 1));
            for (int32_t i = 0; i < defenders; ++i)
                exchange->GetEnemyUnits().push_back(Stack(b, armour, (living >> i) & 1u ? 100 : 0));
            exchange->Exchange();
            int32_t struck = 0;
            int32_t least = 100;
            int32_t most = 0;
            for (int32_t i = 0; i < defenders; ++i)
            {
                const int32_t lost = ((living >> i) & 1u ? 100 : 0) - Count(exchange->GetEnemyUnits()[i]);
                if (!((living >> i) & 1u))
                    continue;
                struck += lost;
                least = std::min(least, lost);
                most = std::max(most, lost);
            }
            EXPECT_EQ(struck, 7) << defenders << " defenders, living mask " << living;
            EXPECT_LE(most - least, 1) << defenders << " defenders, living mask " << living;
        }
}

TEST_F(BattleTest, AttacksCycleThroughTheDefendersAndASeedRepeatsTheLosses)
{
    BattleType* type = BattleType::New("field");
    type->chanceFactor = 1000.0f;
    const auto run = [&](uint32_t seed)
    {
        BattleExchange* exchange = Exchange(type);
        for (int32_t i = 0; i < 6; ++i)
            exchange->GetOwnUnits().push_back(Stack(a, infantry, 1));
        for (UnitType* type3 : {infantry, armour, air})
            exchange->GetEnemyUnits().push_back(Stack(b, type3, 10));
        VantoEngine::Random::InitState(seed);
        exchange->Exchange();
        std::vector<int32_t> counts;
        for (const BattleStack& stack : exchange->GetEnemyUnits())
            counts.push_back(Count(stack));
        for (const BattleStack& stack : exchange->GetOwnUnits())
            counts.push_back(Count(stack));
        return counts;
    };
    const std::vector<int32_t> first = run(11);
    // Six attacks over three defenders: two each.
    EXPECT_EQ(std::vector<int32_t>(first.begin(), first.begin() + 3), (std::vector<int32_t>{8, 8, 8}));
    EXPECT_EQ(run(11), first);
}

// ---- Operations decided by battles ----

class BattleOperationTest : public wartests::WarOperationTest
{
protected:
    // Launcher wins out of `contests` seeded contests whose launcher gets `launcherBonus` per unit.
    int32_t LauncherWins(int32_t launcherBonus, int32_t contests)
    {
        Game::BattleType* type = Game::BattleType::New(("field" + std::to_string(launcherBonus)).c_str());
        type->progressMultiplier = 5.0f;
        type->chanceFactor = 10.0f;
        type->attackEntries->Add(Game::BattleUnitEntry::New("infantry", 10, launcherBonus));
        wars->battleTypes->Add(type);
        definition->battleTypeKey = type->identifier;
        int32_t wins = 0;
        for (int32_t i = 0; i < contests; ++i)
        {
            VantoEngine::Random::InitState(static_cast<uint32_t>(1000 + i));
            for (Game::FrontSide* side : {front->GetFirstSide(), front->GetSecondSide()})
                side->GetForces()->FindEntry(infantry)->count = 6;
            Game::WarOperation* operation = Launch();
            for (int32_t day = 0; day < 200 && !operation->IsFinished(); ++day)
                operation->DailyStep();
            wins += operation->GetWinner() == front->GetFirstSide() ? 1 : 0;
            if (!operation->IsFinished())
                operation->Release();
            front->Reset();
        }
        return wins;
    }
};

TEST_F(BattleOperationTest, AStrongerLauncherWinsMoreOftenOverSeededContests)
{
    const int32_t level = LauncherWins(0, 1000);
    const int32_t stronger = LauncherWins(1, 1000);
    EXPECT_GT(level, 250);
    EXPECT_LT(level, 750);
    EXPECT_GT(stronger, level + 200);
}

TEST_F(BattleOperationTest, TheContestRunsTheExchangeOfTheCommittedUnits)
{
    Game::BattleType* type = Game::BattleType::New("field");
    type->chanceFactor = 0.0f;
    type->attackEntries->Add(Game::BattleUnitEntry::New("infantry", 10, 1));
    wars->battleTypes->Add(type);
    definition->battleTypeKey = type->identifier;
    Game::WarOperation* operation = Launch();
    ASSERT_EQ(operation->GetContest()->battleType, type);
    operation->DailyStep();
    // Four committed a side: (1 + 1) x 4 against 1 x 4, times 15.
    EXPECT_FLOAT_EQ(operation->GetProgress(), 60.0f);
    EXPECT_FLOAT_EQ(operation->GetProgressRate(), 60.0f);
    EXPECT_EQ(operation->GetContest()->exchange->GetOwnUnits().size(), 1u);
}
// The definition's contest factor scales each day's change of the contest (and so the operation's
// progress); the battle exchange's own result is left as it is.
TEST_F(BattleOperationTest, TheContestFactorScalesEachDaysChange)
{
    Game::BattleType* type = Game::BattleType::New("field");
    type->chanceFactor = 0.0f;
    type->attackEntries->Add(Game::BattleUnitEntry::New("infantry", 10, 1));
    wars->battleTypes->Add(type);
    definition->battleTypeKey = type->identifier;
    for (const float factor : {1.0f, 0.5f, 2.0f, 0.0f})
    {
        SCOPED_TRACE(factor);
        definition->contestFactor = factor;
        for (Game::FrontSide* side : {front->GetFirstSide(), front->GetSecondSide()})
            side->GetForces()->FindEntry(infantry)->count = 4;
        Game::WarOperation* operation = Launch();
        operation->DailyStep();
        // Four committed a side: (1 + 1) x 4 against 1 x 4, times 15.
        EXPECT_FLOAT_EQ(operation->GetContest()->exchange->lastProgress, 60.0f);
        EXPECT_FLOAT_EQ(operation->GetProgressRate(), 60.0f * factor);
        EXPECT_FLOAT_EQ(operation->GetProgress(), 60.0f * factor);
        if (!operation->IsFinished())
            operation->Release();
        front->Reset();
    }
}

// The opponent's nation leaves the world while the contest runs: its stacks have no controller and
// deal nothing (the launcher's still do), and the front closes on the next day.
TEST_F(BattleOperationTest, AnOpponentLeavingTheWorldMidContestStopsItsFireAndClosesTheFront)
{
    Game::BattleType* type = Game::BattleType::New("field");
    type->chanceFactor = 0.0f;
    wars->battleTypes->Add(type);
    definition->battleTypeKey = type->identifier;
    Game::WarOperation* operation = Launch();
    operation->DailyStep();
    Game::BattleExchange* exchange = operation->GetContest()->exchange;
    EXPECT_FLOAT_EQ(exchange->lastProgress, 0.0f) << "four units a side at the default modifier";
    registry->RemoveNation(N(2));
    operation->DailyStep();
    EXPECT_FLOAT_EQ(exchange->lastProgress, 4.0f * 15.0f) << "only the launcher's four units fire";
    NextDay();
    EXPECT_EQ(front->GetState(), Game::FrontState::Closed);
    EXPECT_TRUE(wars->GetWars().empty());
}

// Each attack adds the target province's current terrain entry and its base terrain entry for the firing
// side, and the front bonus of a side with a free core unit and no free special one.
TEST_F(BattleOperationTest, TerrainEntriesAndTheFrontBonusAddToEachAttackOfTheirSide)
{
    const auto terrainEntry = [](int32_t value)
    {
        auto* list = scriptrt::List<Game::UnitBonusEntry*>::New();
        auto* entry = static_cast<Game::UnitBonusEntry*>(scriptrt::ObjectNew(Game::UnitBonusEntry::StaticClass()));
        entry->unitTypeKey = scriptrt::StringNew("infantry");
        entry->value = value;
        list->Add(entry);
        return list;
    };
    struct Row
    {
        const char* what;
        int32_t currentAttack; // the launcher's entry on the current terrain
        int32_t baseDefence;   // the opponent's entry on the base terrain
        int32_t forceBonus;    // the launcher alone holds a free core unit
        float progress;
        bool bare = false; // the target province has no current terrain and its base terrain no lists
    };
    // Four committed a side at the default modifier 1, the launcher's table adding 1: (2 + extra) x 4
    // against (1 + extra) x 4, times 15.
    const Row rows[] = {
        {"nothing more", 0, 0, 0, 60.0f},
        {"current terrain for the launcher", 2, 0, 0, 180.0f},
        {"base terrain for the opponent", 0, 3, 0, -120.0f},
        {"front bonus of the launcher", 0, 0, 5, 360.0f},
        {"all three", 2, 3, 5, 300.0f},
        {"a province without terrain entries", 2, 3, 0, 60.0f, true},
        // (1 - 50) clamps the opponent's attack at 0: 8 x 15, never a negative damage.
        {"a base terrain taking the opponent below 0", 0, -50, 0, 120.0f},
        {"a current terrain taking the launcher below 0", -50, 0, 0, -60.0f},
    };
    Game::BattleType* type = Game::BattleType::New("field");
    type->chanceFactor = 0.0f;
    type->attackEntries->Add(Game::BattleUnitEntry::New("infantry", 10, 1));
    wars->battleTypes->Add(type);
    definition->battleTypeKey = type->identifier;
    infantry->core = true;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        front->GetFirstSide()->GetForces()->FindEntry(infantry)->count = 6;
        front->GetSecondSide()->GetForces()->FindEntry(infantry)->count = 4;
        wars->forceBonus = row.forceBonus;
        Game::WarOperation* operation = Launch();
        ASSERT_NE(operation, nullptr);
        Game::Province* target = operation->GetTargetProvince();
        ASSERT_NE(target, nullptr);
        Game::ProvinceAttributeA* base = target->GetBaseTerrain();
        ASSERT_NE(base, nullptr);
        base->attackBonuses = nullptr;
        base->defenceBonuses = row.bare ? nullptr : terrainEntry(row.baseDefence);
        Game::ProvinceAttributeA* hills = worldtestsupport::NewRecord<Game::ProvinceAttributeA>("hills");
        hills->attackBonuses = terrainEntry(row.currentAttack);
        target->SetCurrentTerrain(row.bare ? nullptr : hills);
        operation->DailyStep();
        EXPECT_FLOAT_EQ(operation->GetContest()->exchange->lastProgress, row.progress);
        if (!operation->IsFinished())
            operation->Release();
        front->Reset();
    }
}

TEST_F(BattleOperationTest, TheExchangeIsSavedWithItsOperationAndLoadsToTheSameBytes)
{
    Game::BattleType* type = Game::BattleType::New("field");
    type->progressMultiplier = 1.0f;
    wars->battleTypes->Add(type);
    definition->battleTypeKey = type->identifier;
    VantoEngine::Random::InitState(3);
    Game::WarOperation* operation = Launch();
    operation->DailyStep();
    Game::BattleExchange* exchange = operation->GetContest()->exchange;
    exchange->pickCounter = 7;
    exchange->totalProgress = 12.5f;
    exchange->lastProgress = -2.25f;

    Game::BinaryWriter first;
    wars->WriteSave(first);
    Game::BinaryReader reader(first.Bytes());
    Game::WarManagerSaveData* data = Game::WarManager::ReadSaveData(reader, wars);
    ASSERT_NE(data, nullptr);
    wars->RestoreFromSave(*data);
    Game::BinaryWriter second;
    wars->WriteSave(second);
    EXPECT_TRUE(std::equal(first.Bytes().begin(), first.Bytes().end(), second.Bytes().begin(), second.Bytes().end()));
    const Game::WarOperation* loaded = wars->GetWars()[0]->GetLink()->GetFirstSide()->GetActiveOperation();
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetContest(), nullptr);
    EXPECT_EQ(loaded->GetContest()->battleType, type);
    EXPECT_EQ(loaded->GetContest()->exchange->pickCounter, 7);
    EXPECT_EQ(loaded->GetContest()->exchange->totalProgress, 12.5f);
    EXPECT_EQ(loaded->GetContest()->exchange->lastProgress, -2.25f);
}
} // namespace battletests
