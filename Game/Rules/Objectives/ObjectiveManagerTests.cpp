// The objective manager: the activation limit, order and cooldown, completion waiting for its confirm and
// paying once (also across a save), the buy-off question answered through the popup hook, and the saved
// state of record 8.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleWorldTestSupport.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/PopupScreens.h"
#include "Game/Rules/Objectives/ObjectiveEntry.h"
#include "Game/Rules/Objectives/ObjectiveManager.h"
#include "Game/Rules/Objectives/ObjectiveState.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace objectivemanagertests
{
using Game::ObjectiveManager;
using Game::ScenarioObjective;
using Game::TargetedModuleCondition;
using nationtestsupport::Text;
using nationtestsupport::Utf8;

// The module the conditions built here read and SetPoints writes, so one number drives both the
// start and the completion of an objective.
constexpr int32_t kPointsKind = 2;
// The module that rewardAmount2 pays into and that a buy-off takes its price from.
constexpr int32_t kCashKind = 6;

// The popup hook is given a lambda without captures, so what it was asked has to be left in
// globals. SetUp clears both, so a null g_Asked means no question was put in this test.
Game::NotificationAction* g_Asked = nullptr;
std::string g_Question;

// Runs one manager in the base fixture's world and ticks it by hand. A test adds its objectives
// first, then calls StartManually, moves the clock with AdvanceTo and ticks. Each tick activates
// at most one objective, which is why tests tick several times to fill the slots.
class ObjectiveManagerTest : public moduleworldtestsupport::ModuleWorldTest
{
protected:
    void SetUp() override
    {
        ModuleWorldTest::SetUp();
        manager =
            static_cast<ObjectiveManager*>(MakeBehaviour(ObjectiveManager::StaticClass(), "Objectives").GetInstance());
        // List order makes the expected active keys predictable; the random draw is switched on
        // only in the test that is about it.
        manager->activateInOrder = true;
        g_Asked = nullptr;
        g_Question.clear();
    }

    void TearDown() override
    {
        // The hooks are static and outlive the fixture, so they are emptied here; otherwise a
        // later test could call into functions and globals set up by this one.
        Game::PopupScreens::Hooks = {};
        Game::ObjectiveSetHooks::Hooks = {};
        Game::ObjectiveScreens::Hooks = {};
        // Leaves the clock before the base fixture takes the world down. This also covers the
        // tests that call Start without StartManually.
        manager->LeaveClock();
        ModuleWorldTest::TearDown();
    }

    // Starts at once; completes when the player's points reach `points`.
    ScenarioObjective* Add(const char* key, int32_t points)
    {
        ScenarioObjective* objective = ScenarioObjective::New();
        objective->identifier = Text(key);
        objective->title = Text(key);
        // A threshold of -1 holds at the 0 points most tests begin with, so only the completion
        // threshold decides what happens next.
        objective->startConditions->Add(PointsAtLeast(-1));
        objective->completionConditions->Add(PointsAtLeast(points));
        manager->objectives->Add(objective);
        return objective;
    }

    static TargetedModuleCondition* PointsAtLeast(int32_t points)
    {
        TargetedModuleCondition* condition = TargetedModuleCondition::New();
        condition->moduleKind = kPointsKind;
        // Comparison 3 has to hold at equality too: the tests set points to exactly 10 and expect
        // a threshold of 10 to be met, while 0 points must not meet it.
        condition->comparison = 3;
        condition->threshold = static_cast<float>(points);
        return condition;
    }

    Game::IntValueModule* Module(int32_t kind) const { return Game::IntValueModule::Of(a->GetModuleOfKind(kind)); }
    void SetPoints(int32_t points) const { Module(kPointsKind)->SetValue(points); }

    // Keeps the order of GetActive, so comparing with a vector checks the activation order as well
    // as the members.
    std::vector<std::string> ActiveKeys() const
    {
        std::vector<std::string> keys;
        for (const ScenarioObjective* objective : manager->GetActive())
            keys.push_back(Utf8(objective->identifier));
        return keys;
    }

    // Indexed and off the clock: the test ticks it itself.
    void StartManually() const
    {
        manager->Start();
        // Has to follow Start, which joins the clock. Left there, the manager would also tick on
        // the days AdvanceTo passes and the tick counts in the tests would be off.
        manager->LeaveClock();
    }

    // Moves forward only: a day that is already reached leaves the clock as it is.
    void AdvanceTo(int32_t day) const
    {
        while (clock->GetDay() < day)
            clock->AdvanceDay();
    }

    ObjectiveManager* manager = nullptr;
};

// Three slots face four candidates. The first three ticks fill the slots and the fourth has to
// leave "four" in the pool.
TEST_F(ObjectiveManagerTest, AtMostMaxActiveInListOrderAndAFreedSlotIsFilledAgain)
{
    SetPoints(0);
    for (const char* key : {"one", "two", "three", "four"})
        Add(key, 10);
    StartManually();
    AdvanceTo(1);
    for (int32_t i = 0; i < 4; ++i)
        manager->Tick();
    EXPECT_EQ((std::vector<std::string>{"one", "two", "three"}), ActiveKeys());
    // The fourth tick activated nothing because the slots were full, and that must not clear the
    // news of the earlier activations.
    EXPECT_TRUE(manager->GetHasNews());
    SetPoints(10);
    manager->Tick(); // "one" completes and waits for its confirm: the slots stay full
    EXPECT_TRUE(manager->IsCompleted(Text("one")));
    EXPECT_EQ(3u, manager->GetActive().size());
    // Confirming is what takes "one" out of its slot. It draws no replacement itself, so two keys
    // remain until another tick.
    manager->ConfirmWaitingCompletions();
    EXPECT_EQ((std::vector<std::string>{"two", "three"}), ActiveKeys());
}

// Both objectives meet their conditions at the same moment, yet each completion needs a tick of
// its own. The second one goes through although "one" is still waiting for its confirm.
TEST_F(ObjectiveManagerTest, OnlyTheFirstCompletingObjectiveCompletesOnATick)
{
    SetPoints(0);
    Add("one", 10);
    Add("two", 10);
    StartManually();
    AdvanceTo(1);
    // One tick for each objective, so that both are active before the points rise.
    manager->Tick();
    manager->Tick();
    SetPoints(10);
    manager->Tick();
    EXPECT_TRUE(manager->FindObjective(Text("one"))->completed);
    EXPECT_FALSE(manager->FindObjective(Text("two"))->completed);
    manager->Tick();
    EXPECT_TRUE(manager->FindObjective(Text("two"))->completed);
}

TEST_F(ObjectiveManagerTest, ARetiredObjectiveWaitsItsCooldown)
{
    SetPoints(0);
    ScenarioObjective* objective = Add("one", 10);
    StartManually();
    AdvanceTo(100);
    // Points are put back to 0 after the days have passed. Whatever those days did to them, the
    // objective must not count as complete already, since such an objective is not activated.
    SetPoints(0);
    manager->Tick();
    SetPoints(10);
    manager->Tick();
    manager->ConfirmCompletion(objective);
    // Retired on day 100, it may start again from day 130, 30 days later.
    EXPECT_EQ(130, objective->earliestStartDay);
    SetPoints(0);
    // Day 129 is the last day of the wait and day 130 the first on which a tick may activate it,
    // so the two ticks pin the boundary from both sides.
    AdvanceTo(129);
    SetPoints(0);
    manager->Tick();
    EXPECT_TRUE(manager->GetActive().empty());
    EXPECT_FALSE(manager->GetHasNews());
    AdvanceTo(130);
    SetPoints(0);
    manager->Tick();
    EXPECT_EQ(1u, manager->GetActive().size());
}

TEST_F(ObjectiveManagerTest, NeverActivatedWhenAlreadyCompleteOrRestrictedToAnotherNation)
{
    // 20 points already meet the 10 that "done" asks for but not the 50 of the other two, so
    // "theirs" can be held back by its nation alone.
    SetPoints(20);
    Add("done", 10);
    ScenarioObjective* restricted = Add("theirs", 50);
    restricted->nationRestricted = true;
    restricted->restrictingNation = Text("b");
    ScenarioObjective* ours = Add("ours", 50);
    ours->nationRestricted = true;
    ours->restrictingNation = Text("a");
    StartManually();
    AdvanceTo(1);
    // As many ticks as there are candidates, so an objective wrongly let through would have had
    // its turn to show up.
    for (int32_t i = 0; i < 3; ++i)
        manager->Tick();
    EXPECT_EQ((std::vector<std::string>{"ours"}), ActiveKeys());
}

TEST_F(ObjectiveManagerTest, ARandomDrawFromAnEmptyPoolClearsTheNews)
{
    SetPoints(0);
    manager->activateInOrder = true;
    Add("one", 10);
    StartManually();
    AdvanceTo(1);
    manager->Tick();
    EXPECT_TRUE(manager->GetHasNews());
    ObjectiveManager* empty =
        static_cast<ObjectiveManager*>(MakeBehaviour(ObjectiveManager::StaticClass(), "Empty").GetInstance());
    empty->Start();
    // With no objectives there is nothing to draw from; the tick has to cope with that and leave
    // the news off.
    empty->Tick();
    EXPECT_FALSE(empty->GetHasNews());
    // Active objectives stay in the pool, so the random draw still finds "one". It cannot activate
    // a second time, and the draw that comes to nothing clears the news set by the first tick.
    manager->activateInOrder = false;
    manager->Tick(); // "one" is active: the one candidate drawn cannot activate
    EXPECT_FALSE(manager->GetHasNews());
    // TearDown knows only `manager`, so this second one has to leave the clock here.
    empty->LeaveClock();
}

TEST_F(ObjectiveManagerTest, RewardsArePaidOnceAlsoWhenTheGameIsSavedBeforeTheConfirm)
{
    SetPoints(0);
    ScenarioObjective* objective = Add("one", 10);
    objective->rewardAmount2 = 250; // cash
    // Keys are separated by semicolons. "two" exists and is marked completed; "missing" names no
    // objective and must be passed over without being recorded as completed.
    objective->alsoCompletes = Text("two;missing");
    // 1000 points are out of reach here, so "two" can only become completed through "one".
    Add("two", 1000);
    StartManually();
    AdvanceTo(1);
    manager->Tick();
    SetPoints(10);
    manager->Tick();
    // Read after "one" completed but before its confirm, so the 250 has to appear between this
    // line and the check below.
    const int32_t cash = Module(kCashKind)->GetValue();

    Game::BinaryWriter writer;
    // Saved while the completion still waits: the record has to carry that, or the reward would be
    // lost or paid twice after loading.
    manager->WriteState(writer);
    Game::BinaryReader reader(writer.Bytes());
    Game::ObjectiveState* state = Game::ObjectiveState::Read(reader, registry);
    ASSERT_NE(nullptr, state);
    manager->RestoreState(*state, registry);
    // Restoring a second time must replace the lists and not add to them, so both counts below
    // stay at 2 instead of growing to 4.
    manager->RestoreState(*state, registry);
    // "two" took the slot on the tick "one" completed on; "one" waits for its confirm.
    EXPECT_EQ(2u, manager->GetActive().size());
    EXPECT_EQ(2u, manager->GetCandidates().size());
    EXPECT_TRUE(manager->FindObjective(Text("one"))->completed);

    manager->ConfirmWaitingCompletions();
    // The first confirm pays and the two calls after it find nothing waiting. With 100 in cash,
    // the sum ends at 350 and not at 600 or 850.
    manager->ConfirmWaitingCompletions();
    manager->ConfirmCompletion(objective);
    EXPECT_EQ(cash + 250, Module(kCashKind)->GetValue());
    EXPECT_TRUE(manager->IsCompleted(Text("two")));
    EXPECT_FALSE(manager->IsCompleted(Text("missing")));
}

// Indexing the objectives takes their texts from the table: a key it holds gives its text, a key it does
// not hold gives the table's answer for it, an empty key keeps the text the objective was given.
TEST_F(ObjectiveManagerTest, StartTakesTitlesDescriptionsAndEntryTextsFromTheTextTable)
{
    auto* table =
        static_cast<Game::TextTable*>(MakePrefab(Game::TextTable::StaticClass(), "Texts", false).GetInstance());
    table->texts = Game::TextDictionary::New();
    table->texts->Add(Text("goal.title"), Text("Hold the coast"));
    // The placeholder has to come through indexing untouched, as the description is still a
    // pattern at this point.
    table->texts->Add(Text("goal.text"), Text("Keep {0} provinces"));
    table->texts->Add(Text("goal.entry"), Text("Build a fleet"));
    Game::TextTable* previous = Game::TextTable::GetInstance();
    // The table instance is shared, so the earlier one is kept and put back as soon as Start has
    // done its lookups. The results are held by the objectives and need no table afterwards.
    Game::TextTable::SetInstance(table);

    ScenarioObjective* keyed = Add("keyed", 10);
    // Add has already set the title to "keyed"; a key that the table holds must overwrite it.
    keyed->titleKey = Text("goal.title");
    keyed->descriptionKey = Text("goal.text");
    Game::ObjectiveEntry* entry = Game::ObjectiveEntry::New();
    entry->textKey = Text("goal.entry");
    keyed->entries->Add(entry);
    ScenarioObjective* unkeyed = Add("unkeyed", 10);
    unkeyed->description = Text("as authored");
    ScenarioObjective* unknown = Add("unknown", 10);
    unknown->titleKey = Text("goal.missing");
    StartManually();
    Game::TextTable::SetInstance(previous);

    EXPECT_EQ("Hold the coast", Utf8(keyed->title));
    EXPECT_EQ("Keep {0} provinces", Utf8(keyed->description));
    EXPECT_EQ("Build a fleet", Utf8(entry->displayText));
    EXPECT_EQ("unkeyed", Utf8(unkeyed->title));
    EXPECT_EQ("as authored", Utf8(unkeyed->description));
    EXPECT_EQ("goal.missing", Utf8(unknown->title)) << "the table's answer for a key it does not hold";
}

// Counts calls through the refreshWindow hook. The test using it sets it to 0 first, as the
// fixture does not.
int32_t g_WindowRefreshes = 0;
void CountWindowRefresh()
{
    ++g_WindowRefreshes;
}

// A linked entry takes the registry's mirrored entry of its key (its identifier and display name); an
// unlinked entry, or one whose key names no entry, keeps its own text and no entry.
TEST_F(ObjectiveManagerTest, ALinkedEntryTakesTheNumberAndNameOfTheRegistryEntryItsKeyNames)
{
    auto* items =
        static_cast<Game::ItemRegistry*>(MakeBehaviour(Game::ItemRegistry::StaticClass(), "Items").GetInstance());
    Game::ItemNode* node = Game::ItemNode::New();
    node->key = Text("item.harbour");
    node->name = Text("Great Harbour");
    node->id = 2042;
    items->itemTemplates = scriptrt::List<Game::NationItemEntry*>::New();
    items->itemTemplates->Add(Game::NationItemEntry::NewTemplate(node));
    // Only the first case both asks for a link and names an existing key. In the other three the
    // entry must keep its number 5 and show its own text, which here is the key "entry.own"
    // itself.
    const struct
    {
        const char* name;
        bool linked;
        const char* key;
        bool found;
    } cases[] = {
        {"linked, known key", true, "item.harbour", true},
        {"linked, unknown key", true, "item.none", false},
        {"linked, empty key", true, "", false},
        {"not linked", false, "item.harbour", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Game::ObjectiveEntry* entry = Game::ObjectiveEntry::New();
        entry->textKey = Text("entry.own");
        entry->number = 5;
        entry->linked = c.linked;
        entry->registryKey = Text(c.key);
        entry->Localize(items);
        // Number, text and entry pointer have to change together: 2042, "Great Harbour" and an
        // entry when found, otherwise 5, "entry.own" and null.
        EXPECT_EQ(c.found, entry->linkedEntry != nullptr);
        EXPECT_EQ(c.found ? 2042 : 5, entry->number);
        EXPECT_EQ(c.found ? "Great Harbour" : "entry.own", Utf8(entry->displayText));
    }
}

// An objective that starts checks its description against the parameters its start filled: a pattern
// past them is warned of once, naming the objective; a pattern they fill is not.
TEST_F(ObjectiveManagerTest, AStartedObjectivesDescriptionPastItsParametersIsWarnedOfOnce)
{
    SetPoints(0);
    ScenarioObjective* fits = Add("fits", 10);
    fits->description = Text("Reach the goal");
    ScenarioObjective* past = Add("past", 10);
    // {3} asks for a fourth parameter, more than the start of this objective fills.
    past->description = Text("Hold {3} provinces");
    StartManually();
    AdvanceTo(1);
    // Capturing starts after Start, so only messages from the ticks are counted. The first tick
    // starts "fits" and the second "past".
    LogCapture log;
    manager->Tick();
    manager->Tick();
    ASSERT_EQ((std::vector<std::string>{"fits", "past"}), ActiveKeys());
    size_t warned = 0;
    for (const LogCapture::Message& message : log.Messages())
        if (message.text.find("Hold {3} provinces") != std::string::npos)
        {
            ++warned;
            EXPECT_NE(std::string::npos, message.text.find("past")) << message.text;
        }
    EXPECT_EQ(1u, warned);
    EXPECT_FALSE(log.Contains("Reach the goal"));
}

// Each reward reaches its own module through the confirm: points, cash, score (which ranks the world
// again) and warmonger points; the province growth module is no reward's.
TEST_F(ObjectiveManagerTest, EachRewardReachesItsModuleAndAScoreRewardRanksTheWorldAgain)
{
    // The four amounts differ, so a reward paid into the wrong module shows up as a wrong sum.
    SetPoints(0);
    ScenarioObjective* objective = Add("one", 10);
    objective->rewardAmount1 = 3;
    objective->rewardAmount2 = 250;
    objective->rewardAmount3 = 40;
    objective->rewardAmount4 = 7;
    StartManually();
    AdvanceTo(1);
    manager->Tick();
    SetPoints(10);
    manager->Tick();
    ASSERT_TRUE(manager->IsCompleted(Text("one")));

    constexpr int32_t kScoreKind = 1;
    constexpr int32_t kGrowthKind = 3;
    constexpr int32_t kWarmongerKind = 4;
    struct Paid
    {
        int32_t kind;
        int32_t amount;
    };
    const Paid paid[] = {{kPointsKind, 3}, {kCashKind, 250}, {kScoreKind, 40}, {kWarmongerKind, 7}};
    // Values are taken after the completion, so the differences come from the confirm alone.
    // Points stand at 10 here and have to read 13 afterwards.
    std::vector<float> before;
    for (const Paid& each : paid)
        before.push_back(a->GetModuleOfKind(each.kind)->GetValueNumber());
    const float growthBefore = a->GetModuleOfKind(kGrowthKind)->GetValueNumber();
    // The ranking is brought up to date first; only then does a dirty flag after the confirm show
    // that the confirm set it.
    registry->RefreshIfDirty();
    ASSERT_FALSE(registry->IsRankingDirty());

    g_WindowRefreshes = 0;
    Game::ObjectiveScreens::Hooks.refreshWindow = &CountWindowRefresh;
    manager->ConfirmWaitingCompletions();
    // At least one refresh is asked for, so the test does not depend on how many the confirm
    // makes.
    EXPECT_GE(g_WindowRefreshes, 1) << "the window shows the values paid";
    for (size_t i = 0; i < std::size(paid); ++i)
        EXPECT_EQ(before[i] + static_cast<float>(paid[i].amount), a->GetModuleOfKind(paid[i].kind)->GetValueNumber())
            << "kind " << paid[i].kind;
    EXPECT_EQ(growthBefore, a->GetModuleOfKind(kGrowthKind)->GetValueNumber());
    EXPECT_TRUE(registry->IsRankingDirty()) << "a score reward reorders the ranking";
}

// An active objective that another's completion marks completed has not met its own conditions: its rewards
// are not paid with the other's confirm, and it still completes (and frees its slot) when they hold.
TEST_F(ObjectiveManagerTest, AnObjectiveCompletedAlongWithAnotherWaitsForItsOwnConditions)
{
    SetPoints(0);
    // "one" needs 10 points and "two" needs 20, so at 10 points only the first has met its own
    // conditions.
    ScenarioObjective* first = Add("one", 10);
    first->alsoCompletes = Text("two");
    ScenarioObjective* second = Add("two", 20);
    second->rewardAmount2 = 300; // cash
    manager->maxActive = 2;
    StartManually();
    AdvanceTo(1);
    manager->Tick();
    manager->Tick();
    ASSERT_EQ((std::vector<std::string>{"one", "two"}), ActiveKeys());
    const int32_t cash = Module(kCashKind)->GetValue();

    SetPoints(10);
    manager->Tick();
    manager->ConfirmWaitingCompletions();
    EXPECT_TRUE(manager->IsCompleted(Text("two")));
    EXPECT_EQ(std::vector<std::string>{"two"}, ActiveKeys());
    EXPECT_EQ(cash, Module(kCashKind)->GetValue());
    // Asking for this objective by itself must not pay either: being marked completed is not the
    // same as waiting for a confirm.
    manager->ConfirmCompletion(second);
    EXPECT_EQ(cash, Module(kCashKind)->GetValue());

    // Now the second objective's own threshold of 20 holds. The tick has to let it complete
    // although it is already marked completed, and the confirm then pays the 300 and frees the
    // slot.
    SetPoints(20);
    manager->Tick();
    manager->ConfirmWaitingCompletions();
    EXPECT_EQ(cash + 300, Module(kCashKind)->GetValue());
    EXPECT_TRUE(ActiveKeys().empty());
}

// Checks the layout without a set: what is read writes back to the same bytes, and any shorter
// piece of them is refused.
TEST_F(ObjectiveManagerTest, TheSavedStateReadsBackByteForByteAndWithoutASetEndsAfterItsFlag)
{
    SetPoints(0);
    Add("one", 10);
    Add("two", 10);
    StartManually();
    AdvanceTo(1);
    manager->Tick();
    Game::BinaryWriter writer;
    manager->WriteState(writer);
    const std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
    EXPECT_EQ(0, bytes.back()); // has-set false, nothing after it
    Game::BinaryReader reader(writer.Bytes());
    Game::ObjectiveState* state = Game::ObjectiveState::Read(reader, registry);
    ASSERT_NE(nullptr, state);
    EXPECT_EQ(0u, reader.Remaining());
    // With the flag false the set's fields are not read, so index and name still hold the values
    // of a new state.
    EXPECT_EQ(-1, state->playerNationIndex);
    EXPECT_EQ("", Utf8(state->setName));
    Game::BinaryWriter again;
    state->Write(again);
    EXPECT_EQ(bytes, std::vector<uint8_t>(again.Bytes().begin(), again.Bytes().end()));
    // Tries each proper prefix, from no bytes at all up to the record lacking only its final
    // has-set flag. None may give a partly filled state.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        Game::BinaryReader truncated(std::span<const uint8_t>(bytes.data(), cut));
        EXPECT_EQ(nullptr, Game::ObjectiveState::Read(truncated, registry)) << cut;
    }
}

// The player nation's set as its owner keeps it: one saved entry in each list.
Game::ObjectiveState* g_RestoredSet = nullptr;
// Counts calls of the restore hook, which shows both that the set came back and that an incomplete
// one did not.
int g_SetRestores = 0;

ScenarioObjective* SavedEntry(const char* key, int32_t day)
{
    ScenarioObjective* entry = ScenarioObjective::New();
    entry->identifier = Text(key);
    entry->earliestStartDay = day;
    entry->started = true;
    return entry;
}

// Index 0 is the lowest one RestoreSet accepts. The two lists get different keys and days, so
// swapping them on the way through the record would be noticed.
void FillHomeSet(Game::ObjectiveState& state)
{
    state.hasSet = true;
    state.playerNationIndex = 0;
    state.setName = Text("home");
    state.setFlag = true;
    state.setEntriesA.push_back(SavedEntry("open", 12));
    state.setEntriesB.push_back(SavedEntry("waiting", 40));
}

// The cast only lets the pointer be kept for comparing with the state that was read; nothing is
// written through it.
void KeepRestoredSet(const Game::ObjectiveState& state, const Game::WorldRegistry*)
{
    g_RestoredSet = const_cast<Game::ObjectiveState*>(&state);
    ++g_SetRestores;
}

// Record 8 carries the set after the objectives, also when the game has no objective manager, and gives it
// back to its owner only with a nation index and a name.
TEST_F(ObjectiveManagerTest, ThePlayersSetTravelsWithTheRecordAndGoesBackToItsOwner)
{
    Game::ObjectiveSetHooks::Hooks = {&FillHomeSet, &KeepRestoredSet};
    g_RestoredSet = nullptr;
    g_SetRestores = 0;
    SetPoints(0);
    Add("one", 10);
    StartManually();
    AdvanceTo(1);
    manager->Tick();

    Game::BinaryWriter managed;
    manager->WriteState(managed);
    Game::BinaryWriter unmanaged;
    // WriteEmpty calls the fill hook on its own, so this record holds the same set behind two
    // empty lists.
    Game::ObjectiveState::WriteEmpty(unmanaged);
    for (const Game::BinaryWriter* bytes : {&managed, &unmanaged})
    {
        Game::BinaryReader reader(bytes->Bytes());
        Game::ObjectiveState* state = Game::ObjectiveState::Read(reader, registry);
        ASSERT_NE(nullptr, state);
        EXPECT_EQ(0u, reader.Remaining());
        Game::BinaryWriter again;
        state->Write(again);
        EXPECT_TRUE(std::ranges::equal(bytes->Bytes(), again.Bytes()));
        state->RestoreSet(registry);
        ASSERT_EQ(state, g_RestoredSet);
        EXPECT_EQ("home", Utf8(state->setName));
        EXPECT_TRUE(state->setFlag);
        ASSERT_EQ(1u, state->setEntriesA.size());
        ASSERT_EQ(1u, state->setEntriesB.size());
        EXPECT_EQ("open", Utf8(state->setEntriesA[0]->identifier));
        EXPECT_EQ(12, state->setEntriesA[0]->earliestStartDay);
        EXPECT_EQ("waiting", Utf8(state->setEntriesB[0]->identifier));
        EXPECT_EQ(40, state->setEntriesB[0]->earliestStartDay);
    }
    Game::BinaryReader reader(managed.Bytes());
    Game::ObjectiveState* state = Game::ObjectiveState::Read(reader, registry);
    ASSERT_NE(nullptr, state);
    manager->RestoreState(*state, registry);
    // Two restores come from the loop and the third from RestoreState, which hands the set back
    // along with the objectives.
    EXPECT_EQ(3, g_SetRestores);
    EXPECT_EQ(std::vector<std::string>{"one"}, ActiveKeys());

    // Takes away one part at a time: first the index with the name still there, then the name with
    // a valid index. Either gap alone has to keep the hook from being called.
    state->playerNationIndex = -1;
    state->RestoreSet(registry);
    state->playerNationIndex = 0;
    state->setName = Text("");
    state->RestoreSet(registry);
    EXPECT_EQ(3, g_SetRestores);
    Game::ObjectiveSetHooks::Hooks = {};
}

TEST_F(ObjectiveManagerTest, ASecondStartChangesNothing)
{
    Add("one", 10);
    StartManually();
    AdvanceTo(1);
    SetPoints(0);
    manager->Tick();
    // An arbitrary mark on the live objective: indexing it afresh would lose the 77, and listing
    // it again would make two candidates.
    manager->FindObjective(Text("one"))->earliestStartDay = 77;
    manager->Start();
    EXPECT_EQ(1u, manager->GetCandidates().size());
    EXPECT_EQ(77, manager->FindObjective(Text("one"))->earliestStartDay);
}

TEST_F(ObjectiveManagerTest, DuplicateKeysKeepTheFirstAndWarn)
{
    ScenarioObjective* first = Add("same", 10);
    Add("same", 10);
    // Capturing has to begin before Start, because the duplicate is noticed while the objectives
    // are indexed.
    LogCapture log;
    manager->Start();
    EXPECT_EQ(first, manager->FindObjective(Text("same")));
    EXPECT_EQ(1u, log.CountOf("ObjectiveManager: the objective key \"same\" is listed twice"));
}

TEST_F(ObjectiveManagerTest, TheBuyOffQuestionRetiresTheObjectiveForItsPrice)
{
    Game::PopupScreens::Hooks.showChoice =
        [](scriptrt::String*, scriptrt::String* message, int32_t, bool, Game::NotificationAction* asker)
    {
        g_Asked = asker;
        g_Question = Utf8(message);
    };
    SetPoints(0);
    ScenarioObjective* objective = Add("one", 10);
    objective->price = 40;
    StartManually();
    AdvanceTo(1);
    manager->OfferBuyOff(objective);
    EXPECT_EQ(nullptr, g_Asked); // not active: no question
    manager->Tick();
    // Cash is fixed at 100 so the price of 40 has to leave exactly 60.
    Module(kCashKind)->SetValue(100);
    manager->OfferBuyOff(objective);
    ASSERT_NE(nullptr, g_Asked);
    // The text keys stand in the question themselves, with the price between them.
    EXPECT_EQ(std::string(Game::Keys::kObjectiveOfferTextKeyA) + " 40 " + Game::Keys::kObjectiveOfferTextKeyB,
              g_Question);
    // Declining leaves the objective active and takes no cash, and the same action can still be
    // answered again.
    g_Asked->Answer(false);
    EXPECT_EQ(1u, manager->GetActive().size());
    g_Asked->Answer(true);
    EXPECT_TRUE(manager->GetActive().empty());
    EXPECT_EQ(60, Module(kCashKind)->GetValue());
    g_Asked->Answer(true); // retired already: nothing more is paid
    EXPECT_EQ(60, Module(kCashKind)->GetValue());
}
} // namespace objectivemanagertests
