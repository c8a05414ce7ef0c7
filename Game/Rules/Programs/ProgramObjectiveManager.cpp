/*
 * Keeps each program either working on one task (offers) or queued for its next (waiting), and
 * moves it between the two. Update is the daily path: finished tasks pass through CompleteTask
 * into waiting, and programs whose day has come pass through AssignRandomTask and AssignTask back
 * into offers. A task's started flag marks it as taken. The pack's tasks are candidates for every
 * program, so that flag is what stops two programs from drawing the same one. Dropping takes two
 * steps, AskDrop then AnswerDrop, joined by m_DropProgram. Windows are reached through the Screens
 * hooks, each tested for null first.
 */
#include "Game/Rules/Programs/ProgramObjectiveManager.h"

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/JoinedText.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Content/ContentPack.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "Game/Rules/Programs/NationalProgram.h"
#include "Game/Rules/Programs/ProgramRegistry.h"
#include "Game/Rules/Programs/ProgramStateModule.h"
#include "Game/Rules/Programs/ProgramTaskSaveData.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
ProgramObjectiveManager* s_CurrentProgramObjectives = nullptr;

// Null and zero length count alike, so Offer reads both as "no particular objective".
bool OfferIsTextEmpty(const scriptrt::String* text)
{
    return text == nullptr || text->Length() == 0;
}

// Day 0 without a living clock: waiting programs with a later next-task day then simply stay
// waiting.
int32_t TaskToday()
{
    GameClock* clock = TimeGroup::GetClock();
    return VantoEngine::IsAlive(clock) ? clock->GetDay() : 0;
}

// Without a living text table the key itself is returned, so the caller shows the raw key rather
// than nothing. A null key comes back as null.
scriptrt::String* TaskText(scriptrt::String* key)
{
    TextTable* texts = TextTable::GetInstance();
    return VantoEngine::IsAlive(texts) && key != nullptr ? texts->Get(key) : key;
}

// The pattern's {0}, {1} and {2} replaced by the three parts.
std::string FillDropPattern(const std::string& question, const std::string& penalty, const std::string& cost)
{
    std::string text = Keys::kProgramDropPattern;
    const std::string parts[] = {question, penalty, cost};
    // Each mark is replaced once, at its first occurrence, and a mark the pattern lacks leaves its
    // part out. All parts go into the same text, so a later search also sees parts already
    // inserted. Counting down puts the question in last, so marks inside the question are never
    // searched.
    for (int32_t i = 2; i >= 0; --i)
    {
        const std::string token = PlaceholderMark(i);
        if (const size_t at = text.find(token); at != std::string::npos)
            text.replace(at, token.size(), parts[i]);
    }
    return text;
}
} // namespace

ProgramTaskScreens ProgramObjectiveManager::Screens;

ProgramObjectiveManager* ProgramObjectiveManager::New()
{
    auto* manager = static_cast<ProgramObjectiveManager*>(scriptrt::ObjectNew(StaticClass()));
    manager->dropQuestionKey = scriptrt::StringNew(Keys::kProgramDropQuestionKey);
    manager->dropTitleKey = scriptrt::StringNew(Keys::kProgramDropTitleKey);
    manager->dropCostKey = scriptrt::StringNew(Keys::kProgramDropCostKey);
    manager->notificationText = scriptrt::StringNew(Keys::kProgramNewTaskKey);
    return manager;
}

ProgramObjectiveManager* ProgramObjectiveManager::GetCurrent()
{
    return s_CurrentProgramObjectives;
}

void ProgramObjectiveManager::SetCurrent(ProgramObjectiveManager* manager)
{
    s_CurrentProgramObjectives = manager;
}

// More than a query: ResolveTarget and PrepareCompletionConditions are called on the objective.
// The plain refusals come first, so an objective turned away by nation, flag or day is not
// touched.
bool ProgramObjectiveManager::CanOffer(ScenarioObjective* objective)
{
    Nation* player = GetSessionPlayerNation();
    if (objective == nullptr || player == nullptr)
        return false;
    // A restricted objective is also refused when the player's nation has no definition, as there
    // is no key to compare.
    if (objective->nationRestricted &&
        (player->GetDefinition() == nullptr ||
         !scriptrt::StringEquals(player->GetDefinition()->key, objective->restrictingNation)))
        return false;
    if (objective->started)
        return false;
    // The first day itself counts: with earliestStartDay 10, day 9 is refused and day 10 passes. A
    // missing clock reads as day 0.
    GameClock* clock = TimeGroup::GetClock();
    if ((clock != nullptr ? clock->GetDay() : 0) < objective->earliestStartDay)
        return false;
    objective->ResolveTarget(player, objective->targetNationName);
    if (!objective->CanStart(player))
        return false;
    // The conditions are prepared before they are asked. An objective that already holds is
    // refused, since the next Update would complete it and pay its reward at once.
    objective->PrepareCompletionConditions(player);
    return !objective->IsComplete(player);
}

// Matches by key text, while GetOffer matches the program object itself.
bool ProgramObjectiveManager::HasOfferFor(const scriptrt::String* programKey) const
{
    return std::any_of(offers.begin(), offers.end(),
                       [programKey](const OfferEntry& offer)
                       { return offer.program != nullptr && scriptrt::StringEquals(offer.program->key, programKey); });
}

ScenarioObjective* ProgramObjectiveManager::GetOffer(const NationalProgram* program) const
{
    for (const OfferEntry& offer : offers)
        if (offer.program == program)
            return offer.objective;
    return nullptr;
}

// Takes the first offerable objective in the program's own order, without a draw and without the
// pack's tasks. A program that already has an offer keeps it. Unlike AssignTask, this posts no
// notification and calls no refresh hook.
bool ProgramObjectiveManager::Offer(NationalProgram* program, const scriptrt::String* objectiveKey, bool)
{
    if (program == nullptr || GetOffer(program) != nullptr)
        return false;
    for (ScenarioObjective* objective : program->GetPendingObjectives())
    {
        if (!OfferIsTextEmpty(objectiveKey) && !scriptrt::StringEquals(objective->identifier, objectiveKey))
            continue;
        if (!CanOffer(objective))
            continue;
        objective->started = true;
        offers.push_back({program, objective});
        // Left in waiting, the program would get another task from the next Update, which would
        // replace this offer.
        waiting.erase(std::remove(waiting.begin(), waiting.end(), program), waiting.end());
        return true;
    }
    return false;
}

// Accepted here means ended without cost, which is why the forced drop in DropTask passes true. It
// does not queue the program again; only a declined answer does.
void ProgramObjectiveManager::Answer(ScenarioObjective* objective, bool accepted, NationalProgram* program)
{
    if (objective != nullptr)
        objective->started = false;
    if (!accepted && program != nullptr)
    {
        // With progress 50 and a penalty of 10, SetProgress receives 40. A null objective costs 0.
        program->SetProgress(program->GetProgress() -
                             static_cast<float>(objective != nullptr ? objective->progressPenalty : 0));
        // True asks for the interval after a failure; CompleteTask passes false.
        program->ScheduleNextObjective(true);
        if (std::find(waiting.begin(), waiting.end(), program) == waiting.end())
            waiting.push_back(program);
    }
    RemoveOffer(program);
}

// Only the entry goes. The objective's started flag is left as it is, so a caller that frees the
// task clears it separately.
void ProgramObjectiveManager::RemoveOffer(const NationalProgram* program)
{
    offers.erase(std::remove_if(offers.begin(), offers.end(),
                                [program](const OfferEntry& offer) { return offer.program == program; }),
                 offers.end());
    // A question about a task that has gone (completed, replaced, dropped) is over: an answer given
    // after it would drop the program's next task, which nobody asked about.
    if (m_DropProgram == program)
        m_DropProgram = nullptr;
}

bool ProgramObjectiveManager::IsCycleRunning()
{
    return ContentPack::IsFeatureAvailable();
}

// Completions run before the waiting list, so a program that finishes today is looked at in the
// same step and draws again at once if its next day has already come.
void ProgramObjectiveManager::Update()
{
    if (!IsCycleRunning())
        return;
    const int32_t today = TaskToday();
    Nation* player = GetSessionPlayerNation();
    // CompleteTask erases from offers, which would invalidate a loop over the list itself, so the
    // loop runs over a copy.
    const GameList<OfferEntry> snapshot = offers;
    for (const OfferEntry& entry : snapshot)
        if (entry.program != nullptr && entry.program->GetState() == ProgramStateModule::kRunning &&
            entry.objective != nullptr && entry.objective->IsComplete(player))
            CompleteTask(entry.program, entry.objective);
    // Runs from the back, so erasing entry i leaves the positions still to be visited in place.
    for (size_t i = waiting.size(); i-- > 0;)
    {
        // AssignTask removes every occurrence of a program, so the list can shrink by more than
        // one. With A, B, C, B and i at 3, assigning B leaves A, C; i = 2 is then past the end and
        // is skipped, and C and A follow.
        if (i >= waiting.size())
            continue;
        NationalProgram* program = waiting[i];
        // Ended programs leave the list here, since StopProgram does not take them out. The others
        // draw on their next day or any later one, so a program that found no available task stays
        // listed and tries again at each step.
        if (program == nullptr || program->GetState() == ProgramStateModule::kEnded)
            waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
        else if (today >= program->GetNextObjectiveDay())
            AssignRandomTask(program);
    }
}

// The entry goes first, which also closes an open drop question about this task, and the flag is
// cleared so that the task can be drawn again.
void ProgramObjectiveManager::CompleteTask(NationalProgram* program, ScenarioObjective* task)
{
    RemoveOffer(program);
    task->started = false;
    // The hook runs before the reward, so what it reads from the program is the state without it.
    if (Screens.showTaskCompleted != nullptr)
        Screens.showTaskCompleted(task, program);
    task->ApplyProgramReward(program);
    if (task->onceOnly)
        program->CompleteObjective(task);
    program->ScheduleNextObjective(false);
    waiting.push_back(program);
}

// The program's own objectives come before the pack's. AssignTaskById and RestoreSaveData take the
// first match, so the program's own objective wins when a pack task has the same identifier. A
// task found in both lists appears twice and is twice as likely to be drawn.
GameList<ScenarioObjective*> ProgramObjectiveManager::CandidatesOf(NationalProgram& program)
{
    GameList<ScenarioObjective*> candidates = program.GetPendingObjectives();
    if (ContentPack* pack = ContentPack::GetInstance())
        for (ScenarioObjective* task : pack->GetAllTasks())
            candidates.push_back(task);
    return candidates;
}

// The program must not be null. Its offer is removed before the draw, so a false result leaves it
// without a task; a waiting program stays in the list for the next Update.
bool ProgramObjectiveManager::AssignRandomTask(NationalProgram* program)
{
    RemoveOffer(program);
    const GameList<ScenarioObjective*> available = FilterAvailable(CandidatesOf(*program));
    if (available.empty())
        return false;
    // The upper bound has to be exclusive for the index to be valid: three available tasks give 0,
    // 1 or 2. The empty check above means no number is drawn when there is nothing to choose.
    ScenarioObjective* task =
        available[static_cast<size_t>(VantoEngine::Random::Range(0, static_cast<int32_t>(available.size())))];
    if (task == nullptr)
    {
        GameLog::Error("ProgramObjectiveManager: a null task was drawn for the program \"" +
                       scriptrt::StringToUTF8(program->key) + "\"");
        return false;
    }
    AssignTask(task, program);
    return true;
}

// Keeps the order and any duplicates of its input, so the same list and the same random number
// give the same task. Null tasks fall out through CanOffer.
GameList<ScenarioObjective*> ProgramObjectiveManager::FilterAvailable(const GameList<ScenarioObjective*>& tasks)
{
    GameList<ScenarioObjective*> available;
    for (ScenarioObjective* task : tasks)
        if (CanOffer(task))
            available.push_back(task);
    return available;
}

// Makes no check of its own: whether the task may be given is settled by the caller. The refresh
// hook comes last, when both lists already show the new state.
void ProgramObjectiveManager::AssignTask(ScenarioObjective* task, NationalProgram* program)
{
    // The title is written into the task before AnnounceTask reads it. Without a titleKey the
    // title itself is looked up as a key.
    task->title = TaskText(task->titleKey != nullptr ? task->titleKey : task->title);
    task->started = true;
    RemoveOffer(program);
    offers.push_back({program, task});
    AnnounceTask(task->title);
    ContentPack::SetChanged(true);
    waiting.erase(std::remove(waiting.begin(), waiting.end(), program), waiting.end());
    if (Screens.refreshProgram != nullptr)
        Screens.refreshProgram(program);
}

// Finds the task by identifier alone and does not ask CanOffer, so nation, first day and the
// started flag do not hold it back. The old offer goes before the search, so an unknown identifier
// returns false and leaves the program without one.
bool ProgramObjectiveManager::AssignTaskById(NationalProgram* program, const scriptrt::String* id, bool,
                                             bool resolveTarget)
{
    if (program == nullptr)
        return false;
    RemoveOffer(program);
    ScenarioObjective* found = nullptr;
    for (ScenarioObjective* task : CandidatesOf(*program))
        if (task != nullptr && scriptrt::StringEquals(task->identifier, id))
        {
            found = task;
            break;
        }
    if (found == nullptr)
        return false;
    Nation* player = GetSessionPlayerNation();
    if (resolveTarget)
        found->ResolveTarget(player, found->targetNationName);
    // Also fills the description's arguments.
    (void)found->IsComplete(player);
    AssignTask(found, program);
    return true;
}

// Records the pair just as given: the started flag, the title and the waiting list are not
// touched, and no notification is posted.
void ProgramObjectiveManager::SetAssignment(ScenarioObjective* task, NationalProgram* program)
{
    RemoveOffer(program);
    offers.push_back({program, task});
    if (Screens.refreshProgram != nullptr)
        Screens.refreshProgram(program);
}

void ProgramObjectiveManager::AnnounceTask(scriptrt::String* name)
{
    const GameSession* session = GameSession::GetCurrent();
    NotificationManager* notifications = session != nullptr ? session->GetNotifications() : nullptr;
    if (!VantoEngine::IsAlive(notifications))
        return;
    // Keeps its default value when there is no living clock; the notification is posted all the
    // same.
    NotificationDate today;
    if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
        today = {clock->GetDayOfMonth(), clock->GetMonth(), clock->GetYear()};
    notifications->Post(DatedNotification::New(notificationText, name, nullptr, today));
}

void ProgramObjectiveManager::DropTask(NationalProgram* program, bool skipConfirmation)
{
    ScenarioObjective* task = GetOffer(program);
    if (task == nullptr)
        return;
    if (skipConfirmation)
    {
        // A forced drop (the program stopped) asks nothing, so an open question does not hold it up: the
        // stopped program would keep a task no step looks at again. Neither the penalty nor the longer wait.
        Answer(task, true, program);
        if (Screens.refreshProgram != nullptr)
            Screens.refreshProgram(program);
        return;
    }
    // One question at a time for the whole manager: a request for another program is ignored too.
    // Asking changes nothing about the task, which stays assigned until AnswerDrop confirms.
    if (IsDropQuestionOpen())
        return;
    AskDrop(program, task, TaskToday());
}

// The question counts as open before the hook runs, so a hook that answers at once is heard.
// Without a hook it stays open until AnswerDrop, AnswerStalledDrop or the removal of the offer
// ends it.
void ProgramObjectiveManager::AskDrop(NationalProgram* program, ScenarioObjective* task, int32_t day)
{
    m_DropProgram = program;
    m_DropAskedDay = day;
    if (Screens.askDrop != nullptr)
        Screens.askDrop(TaskText(dropTitleKey),
                        scriptrt::StringNew(FillDropPattern(scriptrt::StringToUTF8(TaskText(dropQuestionKey)),
                                                            std::to_string(task->progressPenalty),
                                                            scriptrt::StringToUTF8(TaskText(dropCostKey)))
                                                .c_str()));
}

void ProgramObjectiveManager::AnswerDrop(bool confirmed)
{
    // Cleared before anything else, so the question is over whatever the answer, and a second
    // answer finds no program and does nothing. The task is looked up now rather than remembered
    // from when the question was asked.
    NationalProgram* program = m_DropProgram;
    m_DropProgram = nullptr;
    ScenarioObjective* task = program != nullptr ? GetOffer(program) : nullptr;
    if (!confirmed || task == nullptr)
        return;
    // Declined in the offer's terms: the penalty, the failure interval, back among the waiting.
    Answer(task, false, program);
    if (Screens.refreshProgram != nullptr)
        Screens.refreshProgram(program);
}

// Strictly earlier: a question asked on day 7 stays open through day 7 and is answered on day 8.
void ProgramObjectiveManager::AnswerStalledDrop(int32_t today)
{
    if (IsDropQuestionOpen() && m_DropAskedDay < today)
        AnswerDrop(false);
}

// Keeps a program from being in both lists or twice in waiting. No day is set here; Update goes by
// the program's own next-task day.
void ProgramObjectiveManager::AddVacant(NationalProgram* program)
{
    if (program != nullptr && GetOffer(program) == nullptr &&
        std::find(waiting.begin(), waiting.end(), program) == waiting.end())
        waiting.push_back(program);
}

void ProgramObjectiveManager::Reset()
{
    // Free again: a task left marked in use could never be drawn by the next cycle.
    for (const OfferEntry& entry : offers)
        if (entry.objective != nullptr)
            entry.objective->started = false;
    // Everything is let go without penalty, rescheduling or hooks. m_DropAskedDay keeps its old
    // value, which AnswerStalledDrop reads only while a question is open.
    offers = {};
    waiting = {};
    m_DropProgram = nullptr;
}

void ProgramObjectiveManager::JoinClock()
{
    if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
        clock->AddToTimeGroup(this, 0);
}

// Must name the same group as JoinClock, here 0.
void ProgramObjectiveManager::LeaveClock()
{
    if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(this, 0);
}

// Each list's size goes in before its entries, so an entry moving from one list to the other
// changes the hash. The order of the entries counts as well. Of the drop question only its being
// open is included, not its program or day.
void ProgramObjectiveManager::AddToStateHash(StateHash& hash) const
{
    hash.AddInt(static_cast<int64_t>(offers.size()));
    for (const OfferEntry& entry : offers)
    {
        hash.AddText(entry.program != nullptr ? entry.program->key : nullptr);
        hash.AddText(entry.objective != nullptr ? entry.objective->identifier : nullptr);
    }
    hash.AddInt(static_cast<int64_t>(waiting.size()));
    for (const NationalProgram* program : waiting)
        if (program != nullptr)
        {
            hash.AddText(program->key);
            hash.AddInt(program->GetNextObjectiveDay());
        }
    hash.AddBool(IsDropQuestionOpen());
}

// Without a registry the program entries stay empty, but assignments, waiting programs and the
// question are still written.
ProgramTaskSaveData* ProgramObjectiveManager::GetSaveData(const ProgramRegistry* registry) const
{
    ProgramTaskSaveData* data = ProgramTaskSaveData::New();
    for (int32_t i = 0; registry != nullptr && registry->programs != nullptr && i < registry->programs->Count(); ++i)
        if (const NationalProgram* program = (*registry->programs)[i])
        {
            ProgramTaskSaveEntry* entry = ProgramTaskSaveEntry::New();
            entry->key = program->key;
            entry->state = program->GetState();
            entry->progress = program->GetProgress();
            entry->nextTaskDay = program->GetNextObjectiveDay();
            entry->doneTasks = program->GetCompletedKeys();
            data->programs.push_back(entry);
        }
    // Pairs are stored flat, program key then task identifier: two offers give four texts. An
    // incomplete pair is skipped whole, otherwise every later pair would be read shifted by one.
    for (const OfferEntry& entry : offers)
        if (entry.program != nullptr && entry.objective != nullptr)
        {
            data->assignments.push_back(entry.program->key);
            data->assignments.push_back(entry.objective->identifier);
        }
    for (const NationalProgram* program : waiting)
        if (program != nullptr)
            data->waiting.push_back(program->key);
    data->dropProgram = m_DropProgram != nullptr ? m_DropProgram->key : nullptr;
    data->dropAskedDay = m_DropAskedDay;
    return data;
}

// Reset comes first because it clears the started flags; tasks still marked from the running cycle
// would be passed over below. The programs' own state follows, before CandidatesOf asks them for
// their pending objectives. Tasks return without CanOffer, notification or SetChanged, as they
// were already assigned when saved.
void ProgramObjectiveManager::RestoreSaveData(const ProgramTaskSaveData& saved, ProgramRegistry& registry)
{
    Reset();
    for (const ProgramTaskSaveEntry* entry : saved.programs)
        if (NationalProgram* program = registry.FindByKey(entry->key))
            program->RestoreSaved(entry->state, entry->progress, entry->nextTaskDay, entry->doneTasks);
    // Reads whole pairs only: of five texts, those at 0 and 2 start a pair and the fifth is
    // ignored. If a program appears twice, the first pair that restores a task wins.
    for (size_t i = 0; i + 1 < saved.assignments.size(); i += 2)
    {
        NationalProgram* program = registry.FindByKey(saved.assignments[i]);
        if (program == nullptr || GetOffer(program) != nullptr)
            continue;
        ScenarioObjective* task = nullptr;
        // The started check keeps a task already restored to one program from being given to
        // another with the same saved identifier.
        for (ScenarioObjective* candidate : CandidatesOf(*program))
            if (candidate != nullptr && !candidate->started &&
                scriptrt::StringEquals(candidate->identifier, saved.assignments[i + 1]))
            {
                task = candidate;
                break;
            }
        if (task == nullptr)
        {
            AddVacant(program);
            continue;
        }
        task->title = TaskText(task->titleKey != nullptr ? task->titleKey : task->title);
        task->started = true;
        offers.push_back({program, task});
        // Asked again: the window that showed it went with the saved game.
        if (scriptrt::StringEquals(saved.dropProgram, program->key))
            AskDrop(program, task, saved.dropAskedDay);
    }
    // Comes last, so AddVacant can skip programs that have just got their task back, as well as
    // keys the registry does not know.
    for (const scriptrt::String* key : saved.waiting)
        AddVacant(registry.FindByKey(key));
}

SCRIPTRT_CLASS(ProgramObjectiveManager, "Game.dll", "Game", "ProgramObjectiveManager", scriptrt::ManagedObject) {}
} // namespace Game
