#pragma once

// Offers the programs' objectives to the player and runs the content pack's task cycle on them: the
// objective each program works on (one per program, its task), the programs waiting for their next
// one, whether an objective may be offered now, and the answer to an offer. While the content pack is
// applied, exists and is not switched off, the daily step completes the tasks whose conditions hold,
// drops waiting programs that have stopped and draws a task for those whose next day has come. A task
// the player drops costs its penalty and the longer wait after a confirmation; a program stopped drops
// its task without either. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Time/TimedObject.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class NationalProgram;
class ProgramRegistry;
class ProgramTaskSaveData;
class ScenarioObjective;
class StateHash;

// What the screens show of the task cycle (left null headless).
struct ProgramTaskScreens
{
    void (*showTaskCompleted)(ScenarioObjective* task, NationalProgram* program) = nullptr;
    // The drop question; the window's confirm calls AnswerDrop(true), its close AnswerDrop(false).
    void (*askDrop)(scriptrt::String* title, scriptrt::String* message) = nullptr;
    void (*refreshProgram)(NationalProgram* program) = nullptr;
};

class ProgramObjectiveManager : public scriptrt::ManagedObject, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(ProgramObjectiveManager)
public:
    static ProgramTaskScreens Screens;

    static ProgramObjectiveManager* New();
    // Null when the game has none.
    static ProgramObjectiveManager* GetCurrent();
    static void SetCurrent(ProgramObjectiveManager* manager);

    // Texts of the drop question and of the new-task notification (text keys; the defaults of Keys).
    scriptrt::String* dropQuestionKey = nullptr;
    scriptrt::String* dropTitleKey = nullptr;
    scriptrt::String* dropCostKey = nullptr;
    scriptrt::String* notificationText = nullptr;

    // For the player's nation: not bound to another nation, not in use, its first day has come, its
    // target resolved, it can start and, with its completion conditions prepared, is not complete yet.
    static bool CanOffer(ScenarioObjective* objective);
    bool HasOfferFor(const scriptrt::String* programKey) const;
    // The program's pending objective with the key (any offerable one for an empty key) is offered and
    // in use; false when none can be offered.
    bool Offer(NationalProgram* program, const scriptrt::String* objectiveKey, bool flag);
    // The answer: the objective is free again; declined, the program falls by the penalty and waits
    // for its next objective after the failure interval; in every case its offer is gone.
    void Answer(ScenarioObjective* objective, bool accepted, NationalProgram* program);

    const GameList<NationalProgram*>& GetWaiting() const { return waiting; }
    ScenarioObjective* GetOffer(const NationalProgram* program) const;

    // The task cycle.
    void Tick() override { Update(); }
    void Update();
    // Whether the cycle runs: the content applied, the pack there and not switched off.
    static bool IsCycleRunning();
    void CompleteTask(NationalProgram* program, ScenarioObjective* task);
    // A task drawn (through the engine's generator) from the available ones among the program's own and
    // the pack's; false when none is available.
    bool AssignRandomTask(NationalProgram* program);
    static GameList<ScenarioObjective*> FilterAvailable(const GameList<ScenarioObjective*>& tasks);
    void AssignTask(ScenarioObjective* task, NationalProgram* program);
    bool AssignTaskById(NationalProgram* program, const scriptrt::String* id, bool ignored, bool resolveTarget);
    void SetAssignment(ScenarioObjective* task, NationalProgram* program);
    void AnnounceTask(scriptrt::String* name);
    // Forced (a program stopped): the task goes at once. Else the player is asked first; nothing while
    // a question is open or the program has no task.
    void DropTask(NationalProgram* program, bool skipConfirmation);
    // The open question answered: confirmed, the task is dropped with its cost; else it is kept.
    void AnswerDrop(bool confirmed);
    bool IsDropQuestionOpen() const { return m_DropProgram != nullptr; }
    // The headless day driver's rule: a question asked on an earlier day is answered "keep". Not game
    // behaviour.
    void AnswerStalledDrop(int32_t today);
    // A program that became active waits for its first task.
    void AddVacant(NationalProgram* program);
    void Reset();
    void JoinClock();
    void LeaveClock();

    // The tasks, the waiting programs and their next-task days.
    void AddToStateHash(StateHash& hash) const;

    // The registry's programs with their tasks and the open question, as a save holds them.
    ProgramTaskSaveData* GetSaveData(const ProgramRegistry* registry) const;
    // A saved cycle over the registry's programs: a program the registry no longer has is dropped, and
    // one whose saved task is no longer among its candidates waits for a new one.
    void RestoreSaveData(const ProgramTaskSaveData& saved, ProgramRegistry& registry);

private:
    struct OfferEntry
    {
        NationalProgram* program;
        ScenarioObjective* objective;
    };
    void RemoveOffer(const NationalProgram* program);
    // The question about the program's task opened (shown when a window hook is set).
    void AskDrop(NationalProgram* program, ScenarioObjective* task, int32_t day);
    static GameList<ScenarioObjective*> CandidatesOf(NationalProgram& program);

    GameList<OfferEntry> offers;
    GameList<NationalProgram*> waiting;
    NationalProgram* m_DropProgram = nullptr;
    int32_t m_DropAskedDay = 0;
};
} // namespace Game
