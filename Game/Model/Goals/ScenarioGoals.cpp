/*
 * Runs a set of goals from the start of a game to its win or loss. Begin or Restore fills the
 * available list and joins the clock's time group, and Initialise works out titles and deadlines;
 * each tick then runs CheckGoals. Opened goals are added to the current list but also stay in the
 * available one, which is therefore the full record from which the win is judged. Awake must come
 * first, since the later steps use the goal list and the ending without testing them.
 */
#include "Game/Model/Goals/ScenarioGoals.h"

#include <string>

#include "Game/Data/Achievements/AchievementManager.h"
#include "Game/Data/GameAnalytics.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/ScenarioEnding.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Goals/ScenarioGoal.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Objectives/ObjectiveState.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// Steps that wait for their classes, in one place: the goal screens (the goal window, the completed
// window, the result screen: a log line meanwhile), the input controller's hints and the texts that read
// randomised goals' numbers.

namespace Game
{
namespace
{
std::string GoalsUtf8(const scriptrt::String* text)
{
    return text != nullptr ? scriptrt::StringToUTF8(text) : std::string();
}

// A module that gives no IntValueModule is left as it is.
void GoalsSetIntValue(NationModule* module, int32_t value)
{
    if (IntValueModule* values = IntValueModule::Of(module))
        values->SetValue(value);
}

// Without a text table a text is its key.
scriptrt::String* GoalsLookUp(scriptrt::String* textKey)
{
    TextTable* table = TextTable::GetInstance();
    return table != nullptr && textKey != nullptr ? table->Get(textKey) : textKey;
}

// False once EndGame has marked the player's game as over, which keeps a later check from ending
// it a second time.
bool GoalsIsPlayerGame(const Nation* player)
{
    return Nation::IsAlive(player) && !player->IsGameOver();
}
} // namespace

void ScenarioGoals::Awake()
{
    // Made only where the designer's data left them null, so a list or ending already set is kept.
    if (goals == nullptr)
        goals = scriptrt::List<ScenarioGoal*>::New();
    if (ending == nullptr)
        ending = ScenarioEnding::New();
}

void ScenarioGoals::OnDestroy()
{
    LeaveClock();
}

void ScenarioGoals::LeaveClock()
{
    // The clock is stored by Initialise, so before that there is no group to leave.
    if (VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(this, kTimeGroup);
}

void ScenarioGoals::Begin()
{
    for (int32_t i = 0; i < goals->Count(); ++i)
    {
        ScenarioGoal* goal = (*goals)[i];
        if (goal == nullptr)
            continue;
        goal->registered = true;
        // A goal with a repeated key or none is still available and can open; it just cannot be
        // found by key.
        available.push_back(goal);
        if (goal->key != nullptr && goalsByKey.Contains(goal->key))
            GameLog::Warning("goals \"" + GoalsUtf8(key) + "\": a second goal \"" + GoalsUtf8(goal->key) + "\"");
        else if (goal->key != nullptr)
            goalsByKey.Set(goal->key, goal);
    }
    // Held in a local on purpose: Initialise recognises the first start by the member clock still
    // being null.
    if (GameClock* today = TimeGroup::GetClock(); VantoEngine::IsAlive(today))
        today->AddToTimeGroup(this, kTimeGroup);
    Initialise(false);
}

void ScenarioGoals::Restore(const ObjectiveState* saved)
{
    // An empty key map means the set has not been started yet; otherwise the keys and the clock's
    // group are already in place.
    if (goalsByKey.Count() == 0)
    {
        for (int32_t i = 0; i < goals->Count(); ++i)
            if (ScenarioGoal* goal = (*goals)[i]; goal != nullptr && goal->key != nullptr)
                goalsByKey.TryAdd(goal->key, goal);
        if (GameClock* today = TimeGroup::GetClock(); VantoEngine::IsAlive(today))
            today->AddToTimeGroup(this, kTimeGroup);
    }
    for (int32_t i = 0; i < goals->Count(); ++i)
    {
        ScenarioGoal* goal = (*goals)[i];
        // The registered flag keeps a goal from entering the available list twice when the set was
        // begun before.
        if (goal == nullptr || goal->registered)
            continue;
        goal->registered = true;
        available.push_back(goal);
    }
    // Must come before the saved states are taken: it sets hasDeadline, without which LoadFrom
    // drops the saved deadline day, and its own computed days are then replaced by the saved ones.
    Initialise(true);
    if (saved == nullptr)
        return;
    openedGoal = saved->setFlag;
    const auto take = [this](const GameList<ScenarioObjective*>& from, GameList<ScenarioGoal*>& into)
    {
        // The saved list replaces the one built above, so a goal without a saved entry ends up in
        // neither list and is not opened.
        into.clear();
        for (const ScenarioObjective* entry : from)
            if (ScenarioGoal* goal = entry != nullptr ? FindGoal(entry->identifier) : nullptr)
            {
                goal->LoadFrom(*entry);
                into.push_back(goal);
                // The flag is not saved itself but derived from the goals' numbers; without it the
                // next check would draw new ones over those loaded.
                randomised = randomised || !goal->randomNumbers.empty();
            }
    };
    // An open goal is in both saved lists and so is loaded twice, with the same values.
    take(saved->setEntriesA, current);
    take(saved->setEntriesB, available);
}

void ScenarioGoals::SaveState(ObjectiveState& state, int32_t playerNationIndex) const
{
    state.hasSet = true;
    state.playerNationIndex = playerNationIndex;
    state.setName = key != nullptr ? key : scriptrt::StringNew("");
    state.setFlag = openedGoal;
    state.setEntriesA.clear();
    state.setEntriesB.clear();
    for (const ScenarioGoal* goal : current)
        state.setEntriesA.push_back(goal->SaveState());
    // Completed goals are written too, since they stay in the available list.
    for (const ScenarioGoal* goal : available)
        state.setEntriesB.push_back(goal->SaveState());
}

void ScenarioGoals::ApplyEndDate()
{
    ending->endYear = endYear;
    ending->endMonth = endMonth;
    ending->endDayOfMonth = endDayOfMonth;
}

void ScenarioGoals::CheckDeadlines() const
{
    // Unlike Begin this accepts a null list, so Awake need not have run.
    for (int32_t i = 0; goals != nullptr && i < goals->Count(); ++i)
        if (const ScenarioGoal* goal = (*goals)[i])
            goal->CheckDeadline();
}

void ScenarioGoals::Initialise(bool restoring)
{
    // Read before the clock is stored in the next line, which would make it false.
    const bool first = clock == nullptr;
    clock = TimeGroup::GetClock();
    if (!VantoEngine::IsAlive(clock))
        return;
    // A day number on the clock's count: on day 100, an end date 265 days ahead gives 365.
    deadlineDay = clock->GetDay() + clock->DaysUntilDate(endYear, endMonth, endDayOfMonth);
    // The result screen shows the set's own ending, whose date is the set's deadline.
    ApplyEndDate();
    ending->PrepareTexts(&GoalsLookUp);
    for (ScenarioGoal* goal : available)
        goal->Init();
    // Covers the whole designer list, while titles are made only for available goals.
    for (int32_t i = 0; i < goals->Count(); ++i)
        if (ScenarioGoal* goal = (*goals)[i])
            goal->ComputeDeadline(*clock);
    const GameSession* session = GameSession::GetCurrent();
    Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    // The start values belong to a new game; setting them on a restore or a repeated start would
    // overwrite what the player has since gained or spent.
    if (!first || restoring || !Nation::IsAlive(player))
        return;
    if (grantStartSlot1 && player->GetStateSet() != nullptr)
        GoalsSetIntValue(player->GetStateSet()->GetTreasury(), startSlot1Value);
    if (grantStartPrimary)
        GoalsSetIntValue(player->GetPrimaryModule(), startPrimaryValue);
}

void ScenarioGoals::CheckGoals()
{
    if (!VantoEngine::IsAlive(clock))
        return;
    // 1. Twenty numbers 0..99, drawn once for the whole set.
    if (randomiseGoals && !randomised)
    {
        GameList<scriptrt::String*> numbers;
        // The upper bound 100 is not drawn itself.
        for (int32_t i = 0; i < kRandomNumberCount; ++i)
            numbers.push_back(scriptrt::StringNew(std::to_string(VantoEngine::Random::Range(0, 100)).c_str()));
        // Each goal receives the same twenty numbers, and its save entry carries them.
        for (ScenarioGoal* goal : available)
            goal->SetRandomNumbers(numbers);
        randomised = true;
    }
    const int32_t today = clock->GetDay();
    const GameSession* session = GameSession::GetCurrent();
    Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    if (!Nation::IsAlive(player))
        return;
    // 3. A completion takes the goal out of `current`: the goal moving into its place waits a day.
    for (size_t i = 0; i < current.size(); ++i)
    {
        ScenarioGoal* goal = current[i];
        // Completion is tested before the deadline, so a goal fulfilled on a day past its deadline
        // still counts.
        if (goal->IsCompletedBy(player))
        {
            goal->completed = true;
            Complete(goal);
            // With goals A, B and C open, completing A at index 0 leaves B and C; the index moves
            // on to 1, so C is checked next and B tomorrow. The size is read again each round
            // because Complete may remove several goals.
            continue;
        }
        // After the end of the game completions are still recorded, but deadlines no longer count.
        if (player->IsGameOver())
            continue;
        // The deadline day itself still counts: a goal due on day 130 loses the game on day 131.
        if (goal->hasDeadline && goal->deadlineDay < today)
        {
            EndGame(player, false);
            return;
        }
    }
    // 4.-5.
    bool allDone = true;
    // Judged over the available list, because completed goals have already left the current one.
    for (const ScenarioGoal* goal : available)
        allDone = allDone && goal->completed;
    if (GoalsIsPlayerGame(player))
    {
        // The set's deadline is stricter than a goal's: with deadline day 365 the game is lost on
        // day 365 itself, unless every goal is done by then, which wins it.
        if (today >= deadlineDay && !allDone)
            EndGame(player, false);
        else if (allDone)
            EndGame(player, true);
    }
    // 6.
    if (static_cast<int32_t>(current.size()) < openLimit)
        openedGoal = OpenNextGoal(player);
}

void ScenarioGoals::EndGame(Nation* player, bool won)
{
    // Set first, so that the game already counts as over while the result is reported.
    player->SetGameOver(true);
    result = won ? 1 : -1;
    GameLog::Info("goals \"" + GoalsUtf8(key) + "\": the game ends on day " + std::to_string(clock->GetDay()) +
                  "; the player has " + (won ? "won" : "lost"));
    // A won campaign is reported, and the achievements checked, instead of the result screen.
    const GameSession* session = GameSession::GetCurrent();
    const ScenarioDefinition* scenario = session != nullptr ? session->GetCurrentScenario() : nullptr;
    // A lost campaign, like a game without a scenario, goes to the result screen instead; with no
    // screen set, only the log line tells of the end.
    if (won && scenario != nullptr && scenario->IsCampaign())
    {
        if (AchievementManager* achievements = AchievementManager::GetInstance())
            achievements->CheckEach(achievements->GetAll());
        GameAnalytics::SendScenarioWon(session);
    }
    else if (ScenarioEnding::Screens.showResult != nullptr && ending != nullptr)
    {
        ScenarioEnding::Screens.showResult(ending, won, true);
    }
}

// Also completes the goals named in completesWith, but not those that they name in turn. No
// rewards are granted here; that happens only in OpenNextGoal.
void ScenarioGoals::Complete(ScenarioGoal* goal)
{
    const std::string with = GoalsUtf8(goal->completesWith);
    for (size_t start = 0; !with.empty() && start <= with.size();)
    {
        // Without a further ";" the end becomes the text's length, and the start then passes it
        // and ends the loop. "a; b" gives "a" and "b" after trimming; a blank part becomes empty
        // and matches nothing.
        const size_t end = std::min(with.find(';', start), with.size());
        std::string part = with.substr(start, end - start);
        part.erase(0, part.find_first_not_of(" \t"));
        part.erase(part.find_last_not_of(" \t") + 1);
        // Searches the designer list rather than the key map, so goals sharing a key are all
        // completed.
        for (int32_t i = 0; !part.empty() && i < goals->Count(); ++i)
        {
            ScenarioGoal* other = (*goals)[i];
            if (other != nullptr && GoalsUtf8(other->key) == part)
            {
                other->completed = true;
                Retire(other);
            }
        }
        start = end + 1;
    }
    goal->completed = true;
    Retire(goal);
}

// Takes the goal out of the open goals only. A goal that was not open is accepted, as linked goals
// often need not be.
void ScenarioGoals::Retire(ScenarioGoal* goal)
{
    goal->active = false;
    for (auto it = current.begin(); it != current.end(); ++it)
        if (*it == goal)
        {
            current.erase(it);
            break;
        }
}

bool ScenarioGoals::TryOpen(ScenarioGoal* goal, Nation* player, GameList<ScenarioGoal*>& alreadyCompleted)
{
    // Open and completed goals are met here again at each search, since they stay in the available
    // list.
    if (goal == nullptr || goal->active || goal->completed)
        return false;
    const NationDefinition* definition = player->GetDefinition();
    if (goal->nationKey != nullptr && goal->nationKey->Length() > 0 &&
        (definition == nullptr || !scriptrt::StringEquals(definition->key, goal->nationKey)))
        return false;
    // Binding comes before CanStart, so that the start conditions already refer to the player's
    // nation.
    goal->BindTarget(player);
    if (!goal->CanStart(player))
        return false;
    goal->Start(player);
    if (goal->IsCompletedBy(player))
    {
        // Reported through the list instead of being opened, and the false result lets the search
        // go on to the next goal in the same check.
        alreadyCompleted.push_back(goal);
        return false;
    }
    goal->active = true;
    current.push_back(goal);
    const GameSession* session = GameSession::GetCurrent();
    if (NotificationManager* notifications = session != nullptr ? session->GetNotifications() : nullptr;
        VantoEngine::IsAlive(notifications))
        notifications->Post(DatedNotification::New(goal->title, scriptrt::StringNew(""), scriptrt::StringNew(""),
                                                   {clock->GetDayOfMonth(), clock->GetMonth(), clock->GetYear()}));
    return true;
}

bool ScenarioGoals::OpenNextGoal(Nation* player)
{
    if (available.empty())
        return false;
    GameList<ScenarioGoal*> alreadyCompleted;
    bool opened = false;
    for (size_t i = 0; i < available.size() && !opened; ++i)
        opened = TryOpen(available[i], player, alreadyCompleted);
    // Rewards wait until the search is over, so they cannot change the conditions of goals tested
    // later in the same pass. Marking the goals completed keeps them from being rewarded again at
    // the next check.
    for (ScenarioGoal* goal : alreadyCompleted)
    {
        goal->GrantReward(player);
        goal->completed = true;
    }
    return opened;
}

ScenarioGoal* ScenarioGoals::FindGoal(const scriptrt::String* goalKey) const
{
    // The cast only fits the map's key type, a non-const pointer. A null or unknown key gives
    // null.
    ScenarioGoal* const* found = goalKey != nullptr ? goalsByKey.Find(const_cast<scriptrt::String*>(goalKey)) : nullptr;
    return found != nullptr ? *found : nullptr;
}

bool ScenarioGoals::IsGoalCompleted(const scriptrt::String* goalKey) const
{
    const ScenarioGoal* goal = FindGoal(goalKey);
    // An unknown key counts as not completed.
    return goal != nullptr && goal->completed;
}

// Awake and OnDestroy are registered by name as engine messages; Tick is not, because it is
// reached through TimedObject.
SCRIPTRT_CLASS(ScenarioGoals, "Game.dll", "Game", "ScenarioGoals", VantoEngine::NovaBehaviour)
{
    c.AddField("key", &ScenarioGoals::key);
    c.AddField("titleKey", &ScenarioGoals::titleKey);
    c.AddField("descriptionKey", &ScenarioGoals::descriptionKey);
    c.AddField("picture", &ScenarioGoals::picture);
    c.AddField("goals", &ScenarioGoals::goals);
    c.AddField("openLimit", &ScenarioGoals::openLimit);
    c.AddField("randomiseGoals", &ScenarioGoals::randomiseGoals);
    c.AddField("grantStartSlot1", &ScenarioGoals::grantStartSlot1);
    c.AddField("startSlot1Value", &ScenarioGoals::startSlot1Value);
    c.AddField("grantStartPrimary", &ScenarioGoals::grantStartPrimary);
    c.AddField("startPrimaryValue", &ScenarioGoals::startPrimaryValue);
    c.AddField("ending", &ScenarioGoals::ending);
    c.AddField("endYear", &ScenarioGoals::endYear);
    c.AddField("endMonth", &ScenarioGoals::endMonth);
    c.AddField("endDayOfMonth", &ScenarioGoals::endDayOfMonth);
    c.AddMethod<&ScenarioGoals::Awake>("Awake");
    c.AddMethod<&ScenarioGoals::OnDestroy>("OnDestroy");
}
} // namespace Game
