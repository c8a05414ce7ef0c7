/*
 * Moves scenario objectives from a candidate pool into the active list, on to waiting once
 * completed, and back to eligibility after a cooldown. Start fills the pool, indexes the keys and
 * joins the clock, whose ticks then start at most one objective and complete at most one.
 * Confirming a completion or accepting a buy-off ends in Retire. Candidates never leave the pool
 * when they start; the started flag and earliestStartDay decide whether they may start. Screens
 * are reached through hooks that may be null, so the rules run without them.
 */
#include "Game/Rules/Objectives/ObjectiveManager.h"

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/JoinedText.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/PopupScreens.h"
#include "Game/Rules/Objectives/ObjectiveState.h"
#include "Game/Rules/Objectives/ObjectiveTextParameter.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ObjectiveScreens ObjectiveScreens::Hooks;
// Nothing assigns it: the manager belongs to group 0.
int32_t ObjectiveManager::TimeGroupId = 0;

namespace
{
// Set by Awake and cleared by LeaveClock; GetCurrent falls back on it when there is no session.
ObjectiveManager* s_ObjectivesLastAwoken = nullptr;

// The buy-off question's answer.
class ObjectiveBuyOffAnswer final : public NotificationAction
{
    SCRIPTRT_MANAGED_CLASS(ObjectiveBuyOffAnswer)
public:
    ObjectiveManager* manager = nullptr;
    ScenarioObjective* objective = nullptr;
    void Answer(bool yes) override
    {
        // The answer can come long after the question, so the manager is tested again here, and
        // BuyOff tests the objective. A "no" changes nothing.
        if (yes && VantoEngine::IsAlive(manager))
            manager->BuyOff(objective);
    }
};

// Without a live clock the day is 0, which is before the earliest start day of 1 that Start sets,
// so such objectives wait for a clock.
int32_t ObjectiveManagerToday()
{
    GameClock* clock = TimeGroup::GetClock();
    return VantoEngine::IsAlive(clock) ? clock->GetDay() : 0;
}

int32_t ObjectiveManagerDayPlus(int32_t days)
{
    // The sum is made in 64 bits and then clamped, so a huge cooldown ends at INT32_MAX and does
    // not overflow into a negative day.
    return static_cast<int32_t>(
        std::clamp<int64_t>(static_cast<int64_t>(ObjectiveManagerToday()) + days, INT32_MIN, INT32_MAX));
}

// Adds the amount to the value of the player's module of the kind.
void ObjectiveManagerAddToModule(Nation* player, int32_t kind, int32_t amount)
{
    NationModule* module = player != nullptr && amount != 0 ? player->GetModuleOfKind(kind) : nullptr;
    if (module != nullptr)
        module->ApplyModifier(kModifierAdd, scriptrt::StringNew(Keys::kConditionDefaultMember), nullptr, nullptr,
                              static_cast<float>(amount));
}

// The item registry's entry of the key (its template of that name).
bool ObjectiveManagerItemExists(const scriptrt::String* key)
{
    const ItemRegistry* items = GetSessionItemRegistry();
    return VantoEngine::IsAlive(const_cast<ItemRegistry*>(items)) && items->AddEntry(key) != nullptr;
}

} // namespace

ObjectiveManager* ObjectiveManager::GetCurrent()
{
    // A session's answer is final: if its manager is not alive the result is null, with no
    // fallback to the last awoken one.
    if (GameSession* session = GameSession::GetCurrent())
    {
        ObjectiveManager* manager = session->GetObjectiveManager();
        return VantoEngine::IsAlive(manager) ? manager : nullptr;
    }
    return VantoEngine::IsAlive(s_ObjectivesLastAwoken) ? s_ObjectivesLastAwoken : nullptr;
}

void ObjectiveManager::Awake()
{
    s_ObjectivesLastAwoken = this;
    if (objectives == nullptr)
        objectives = scriptrt::List<ScenarioObjective*>::New();
    emptyTextKey = TextKeyOr(emptyTextKey, Keys::kObjectiveEmptyTextKey);
    offerTextKeyA = TextKeyOr(offerTextKeyA, Keys::kObjectiveOfferTextKeyA);
    offerTextKeyB = TextKeyOr(offerTextKeyB, Keys::kObjectiveOfferTextKeyB);
    offerTitleKey = TextKeyOr(offerTitleKey, Keys::kObjectiveOfferTitleKey);
}

void ObjectiveManager::Index()
{
    for (int32_t i = 0; objectives != nullptr && i < objectives->Count(); ++i)
    {
        ScenarioObjective* objective = (*objectives)[i];
        if (objective == nullptr)
            continue;
        // Keys are compared as strings with each objective already indexed, so the order of the
        // designer's list decides which one FindObjective returns.
        if (std::any_of(byKey.begin(), byKey.end(),
                        [objective](const ScenarioObjective* known)
                        { return scriptrt::StringEquals(known->identifier, objective->identifier); }))
        {
            VantoEngine::ObjectArray* arguments = scriptrt::NewArray<scriptrt::ManagedObject*>(1);
            (*arguments)[0] = objective->identifier;
            VantoEngine::Debug::LogWarningFormat(scriptrt::StringNew(Keys::kObjectiveDuplicateKey), arguments);
            continue;
        }
        byKey.push_back(objective);
    }
    // From here on the clock drives Tick; LeaveClock must use the same group id to undo this.
    if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
        clock->AddToTimeGroup(this, TimeGroupId);
}

void ObjectiveManager::Start()
{
    // If RestoreState ran first, it has already indexed the keys and filled the pools, and
    // refilling the candidates here would add them twice.
    if (!byKey.empty())
        return;
    for (int32_t i = 0; objectives != nullptr && i < objectives->Count(); ++i)
        if (ScenarioObjective* objective = (*objectives)[i])
        {
            objective->Localize();
            // Day 1 makes an objective eligible from the first day; Retire later moves the day
            // forward.
            objective->earliestStartDay = 1;
            candidates.push_back(objective);
        }
    Index();
    ValidateObjectives();
}

void ObjectiveManager::LeaveClock()
{
    if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(this, TimeGroupId);
    // Cleared only if it still points here, so a manager that awoke later keeps its place.
    if (s_ObjectivesLastAwoken == this)
        s_ObjectivesLastAwoken = nullptr;
}

void ObjectiveManager::Tick()
{
    // Runs once per manager: one set of 20 number strings is drawn and handed to every candidate.
    if (randomizeTexts && !textsRandomized)
    {
        GameList<scriptrt::String*> texts;
        for (int32_t i = 0; i < 20; ++i)
            texts.push_back(scriptrt::StringNew(std::to_string(VantoEngine::Random::Range(0, 100)).c_str()));
        for (ScenarioObjective* candidate : candidates)
            candidate->FillRandomTexts(texts);
        textsRandomized = true;
    }
    // hasNews takes the result of this tick's attempt. With maxActive 3 and two active, starting a
    // third sets it; the list is then full, so later ticks leave the flag alone until ClearNews or
    // a free place.
    if (static_cast<int32_t>(active.size()) < maxActive)
        hasNews = activateInOrder ? ActivateFirst() : ActivateRandom();
    Nation* player = GetSessionPlayerNation();
    for (ScenarioObjective* objective : active)
    {
        // A completed objective waits for its confirm and is not tested again. One that another's completion
        // marked completed is still tested: its own rewards wait for its own conditions.
        if (IsWaiting(objective) || !objective->IsComplete(player))
            continue;
        // Both marks must be set before Complete, because its hook may confirm at once and
        // ConfirmCompletion ignores an objective that is not waiting.
        objective->completed = true;
        waiting.push_back(objective);
        Complete(objective);
        // Leaving the loop is required: a confirm inside Complete erases from active, which would
        // invalidate this iteration. Other completed objectives get their turn on later ticks.
        break;
    }
}

bool ObjectiveManager::ActivateFirst()
{
    // TryActivate may not change the pool, but a copy keeps the walk safe whatever the hooks do.
    const GameList<ScenarioObjective*> pool = candidates;
    // Stops at the first candidate that starts, so list order is priority. Those already running
    // are refused by their started flag.
    for (ScenarioObjective* candidate : pool)
        if (TryActivate(candidate))
            return true;
    return false;
}

bool ObjectiveManager::ActivateRandom()
{
    if (candidates.empty())
        return false;
    const int32_t count = static_cast<int32_t>(candidates.size());
    // One draw per call and no second try: if the drawn candidate cannot start, this tick starts
    // nothing. Passing count as the bound relies on Range leaving it out; with 5 candidates the
    // index must be 0 to 4.
    return TryActivate(candidates[static_cast<size_t>(VantoEngine::Random::Range(0, count))]);
}

bool ObjectiveManager::IsActive(const ScenarioObjective* objective) const
{
    return std::find(active.begin(), active.end(), objective) != active.end();
}

bool ObjectiveManager::IsWaiting(const ScenarioObjective* objective) const
{
    return std::find(waiting.begin(), waiting.end(), objective) != waiting.end();
}

bool ObjectiveManager::TryActivate(ScenarioObjective* objective)
{
    // The cheap refusals come first, before anything on the objective is changed. With an earliest
    // start day of 130, day 129 is refused and day 130 goes on.
    if (objective == nullptr || objective->started || ObjectiveManagerToday() < objective->earliestStartDay)
        return false;
    Nation* player = GetSessionPlayerNation();
    // A restricted objective needs a player nation with a definition to compare; if either is
    // missing it does not start.
    if (objective->nationRestricted &&
        (player == nullptr || player->GetDefinition() == nullptr ||
         !scriptrt::StringEquals(player->GetDefinition()->key, objective->restrictingNation)))
        return false;
    // The target is resolved before the start conditions are tested, and the completion conditions
    // are prepared before IsComplete reads them. Keep this order.
    objective->ResolveTarget(player, objective->targetNationName);
    if (!objective->CanStart(player))
        return false;
    objective->PrepareCompletionConditions(player);
    // An objective whose goal is already met is not started, as it would complete at once and pay
    // for nothing done. It stays a candidate and is tried again later.
    if (objective->IsComplete(player))
        return false;
    objective->started = true;
    // Retire leaves completed set, so IsCompleted goes on answering true after retirement; the
    // mark is dropped here when the objective starts again.
    objective->completed = false;
    active.push_back(objective);
    // The description is checked against the parameters the start has just filled.
    GameList<scriptrt::String*> arguments;
    // A null parameter still adds a null argument, so the later arguments keep their positions.
    for (const ObjectiveTextParameter* parameter : objective->textParameters)
        arguments.push_back(parameter != nullptr ? parameter->GetDisplay() : nullptr);
    objective->CheckFormat(objective->description, arguments);
    objective->CueHint();
    if (objective->openWindowOnStart && ObjectiveScreens::Hooks.showWindow != nullptr)
        ObjectiveScreens::Hooks.showWindow();
    if (NotificationManager* notifications = GetSessionNotifications())
    {
        // Without a live clock the report carries the default date.
        NotificationDate today;
        if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
            today = {clock->GetDayOfMonth(), clock->GetMonth(), clock->GetYear()};
        DatedNotification* report =
            DatedNotification::New(TextTable::LookUp(Keys::kObjectiveReportTitleKey), objective->title, nullptr, today);
        report->SetTitleIsText(true);
        notifications->Post(report);
    }
    if (ObjectiveScreens::Hooks.refreshWindow != nullptr)
        ObjectiveScreens::Hooks.refreshWindow();
    return true;
}

void ObjectiveManager::Complete(ScenarioObjective* objective)
{
    // Nothing is paid here. Without the hook the objective stays in waiting until
    // ConfirmCompletion or ConfirmWaitingCompletions reaches it.
    if (ObjectiveScreens::Hooks.showCompleted != nullptr)
        ObjectiveScreens::Hooks.showCompleted(objective, GetSessionPlayerNation());
}

void ObjectiveManager::ConfirmCompletion(ScenarioObjective* objective)
{
    if (objective == nullptr || !IsWaiting(objective))
        return;
    // Rewards are paid while the objective is still active; Retire then takes it out of waiting,
    // which makes a second confirm return early.
    PayRewards(objective);
    Retire(objective);
    if (ObjectiveScreens::Hooks.refreshWindow != nullptr)
        ObjectiveScreens::Hooks.refreshWindow();
}

void ObjectiveManager::ConfirmWaitingCompletions()
{
    // Works on a copy, because each confirm erases its objective from waiting.
    const GameList<ScenarioObjective*> confirming = waiting;
    for (ScenarioObjective* objective : confirming)
        ConfirmCompletion(objective);
}

void ObjectiveManager::PayRewards(ScenarioObjective* objective)
{
    objective->GrantReward(GetSessionPlayerNation());
    // The objectives completed together with this one.
    const std::string also = scriptrt::StringToUTF8(objective->alsoCompletes);
    // Splits the keys at semicolons and skips empty parts: "a;;b" has size 4, gives "a" with from
    // 0, nothing with from 2, "b" with from 3, and ends with from 5.
    for (size_t from = 0; from <= also.size();)
    {
        // The min turns "not found" into the end of the string. Without it, to + 1 would wrap to 0
        // and the loop would never end.
        const size_t to = std::min(also.find(';', from), also.size());
        if (to > from)
            if (ScenarioObjective* other = FindObjective(scriptrt::StringNew(also.substr(from, to - from).c_str())))
                other->completed = true;
        from = to + 1;
    }
}

void ObjectiveManager::Retire(ScenarioObjective* objective)
{
    // Clearing started makes the objective, still in the candidate pool, eligible again once its
    // new day comes.
    objective->started = false;
    active.erase(std::remove(active.begin(), active.end(), objective), active.end());
    waiting.erase(std::remove(waiting.begin(), waiting.end(), objective), waiting.end());
    // With a cooldown of 30, an objective retired on day 100 may start again from day 130.
    objective->earliestStartDay = ObjectiveManagerDayPlus(cooldownDays);
}

void ObjectiveManager::OfferBuyOff(ScenarioObjective* objective)
{
    // Without a choice popup there is nobody to ask, so nothing is charged or retired.
    if (!IsActive(objective) || PopupScreens::Hooks.showChoice == nullptr)
        return;
    std::string text = Keys::kObjectiveOfferPattern;
    const std::string parts[] = {scriptrt::StringToUTF8(TextTable::LookUp(offerTextKeyA)),
                                 std::to_string(objective->price),
                                 scriptrt::StringToUTF8(TextTable::LookUp(offerTextKeyB))};
    for (int32_t i = 0; i < 3; ++i)
    {
        const std::string mark = PlaceholderMark(i);
        // Replaces the first occurrence of each mark: text A, the price, text B. A mark the
        // pattern lacks is passed over.
        if (const size_t at = text.find(mark); at != std::string::npos)
            text.replace(at, mark.size(), parts[i]);
    }
    auto* answer = static_cast<ObjectiveBuyOffAnswer*>(scriptrt::ObjectNew(ObjectiveBuyOffAnswer::StaticClass()));
    answer->InitAction();
    answer->manager = this;
    answer->objective = objective;
    PopupScreens::Hooks.showChoice(TextTable::LookUp(offerTitleKey), scriptrt::StringNew(text.c_str()),
                                   Keys::kObjectiveOfferStyle, true, answer);
}

void ObjectiveManager::BuyOff(ScenarioObjective* objective)
{
    // Tested again because the objective may have been retired while the question was open;
    // without this the price would be charged for nothing.
    if (!IsActive(objective))
        return;
    // The price goes in negated: 250 adds -250 to the module's value. A price of 0 changes no
    // value but still retires the objective. No reward is paid and completed is not set.
    ObjectiveManagerAddToModule(GetSessionPlayerNation(), Keys::kObjectivePriceKind, -objective->price);
    Retire(objective);
    if (ObjectiveScreens::Hooks.refreshWindow != nullptr)
        ObjectiveScreens::Hooks.refreshWindow();
}

bool ObjectiveManager::IsCompleted(const scriptrt::String* key) const
{
    const ScenarioObjective* objective = FindObjective(key);
    // An unknown key counts as not completed.
    return objective != nullptr && objective->completed;
}

ScenarioObjective* ObjectiveManager::FindObjective(const scriptrt::String* key) const
{
    // Searches the index, not the designer list, so nothing is found before Index has run.
    for (ScenarioObjective* objective : byKey)
        if (scriptrt::StringEquals(objective->identifier, key))
            return objective;
    return nullptr;
}

ObjectiveState* ObjectiveManager::Snapshot() const
{
    ObjectiveState* state = ObjectiveState::New();
    state->news = hasNews;
    // The lists are copied but still point to the live objectives, so a snapshot has to be written
    // before play goes on. The waiting list is not included; RestoreState rebuilds it from the
    // completed flags.
    state->activeEntries = active;
    state->candidateEntries = candidates;
    state->FillSet();
    return state;
}

void ObjectiveManager::WriteState(BinaryWriter& writer) const
{
    Snapshot()->Write(writer);
}

void ObjectiveManager::RestoreState(const ObjectiveState& state, const WorldRegistry* registry)
{
    // The saved entries are matched by key, so the index must exist even if Start has not run yet.
    if (byKey.empty())
        Index();
    hasNews = state.news;
    active.clear();
    waiting.clear();
    for (const ScenarioObjective* saved : state.activeEntries)
        if (ScenarioObjective* objective = FindObjective(saved->identifier))
        {
            // The saved state is applied before completed is read below, and the live objective,
            // not the saved one, enters the list.
            objective->ApplySavedState(*saved, registry);
            active.push_back(objective);
            // The record keeps no confirm marker: an active objective saved completed was waiting for it.
            if (objective->completed && !IsWaiting(objective))
                waiting.push_back(objective);
        }
    candidates.clear();
    // A started objective is still a candidate, so it can appear in both saved lists and is then
    // restored in both.
    for (const ScenarioObjective* saved : state.candidateEntries)
        if (ScenarioObjective* objective = FindObjective(saved->identifier))
        {
            objective->ApplySavedState(*saved, registry);
            candidates.push_back(objective);
        }
    state.RestoreSet(registry);
}

void ObjectiveManager::ValidateObjectives() const
{
    GameSession* session = GameSession::GetCurrent();
    ObjectiveCheckContext context;
    context.registry = GetSessionWorldRegistry();
    context.index = session != nullptr ? session->GetWorldIndex() : nullptr;
    context.itemExists = &ObjectiveManagerItemExists;
    Nation* player = GetSessionPlayerNation();
    // Walks the designer list rather than the index, so objectives with a duplicate key are
    // checked too.
    for (int32_t i = 0; objectives != nullptr && i < objectives->Count(); ++i)
        if (const ScenarioObjective* objective = (*objectives)[i])
        {
            objective->CheckConditionKinds(context);
            // The reference check needs a player nation; without one only the condition kinds are
            // checked.
            if (player != nullptr)
                objective->CheckConditionReferences(player);
        }
}

void ObjectiveManager::AddToStateHash(StateHash& hash) const
{
    BinaryWriter writer;
    // Hashes the same bytes a save would hold, so a change to the record's layout changes the
    // hash, and state outside the record does not affect it.
    WriteState(writer);
    hash.AddBytes(writer.Bytes());
}

SCRIPTRT_CLASS(ObjectiveBuyOffAnswer, "Game.dll", "Game", "ObjectiveBuyOffAnswer", NotificationAction) {}

SCRIPTRT_CLASS(ObjectiveManager, "Game.dll", "Game", "ObjectiveManager", VantoEngine::NovaBehaviour)
{
    // Only designer fields are registered; the pools, the index and the flags are runtime state
    // built by Start, Tick or RestoreState.
    c.AddField("objectives", &ObjectiveManager::objectives);
    c.AddField("maxActive", &ObjectiveManager::maxActive);
    c.AddField("cooldownDays", &ObjectiveManager::cooldownDays);
    c.AddField("activateInOrder", &ObjectiveManager::activateInOrder);
    c.AddField("emptyTextKey", &ObjectiveManager::emptyTextKey);
    c.AddField("offerTextKeyA", &ObjectiveManager::offerTextKeyA);
    c.AddField("offerTextKeyB", &ObjectiveManager::offerTextKeyB);
    c.AddField("offerTitleKey", &ObjectiveManager::offerTitleKey);
    c.AddField("randomizeTexts", &ObjectiveManager::randomizeTexts);
    c.AddMethod<&ObjectiveManager::Awake>("Awake");
    c.AddMethod<&ObjectiveManager::Start>("Start");
    // LeaveClock is registered as OnDestroy, so the manager leaves the clock when destroyed. Tick
    // is not registered here, since the clock calls it through TimedObject.
    c.AddMethod<&ObjectiveManager::LeaveClock>("OnDestroy");
}
} // namespace Game
