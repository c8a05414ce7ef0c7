/*
 * Holds the scenario's programs and keeps the task manager in step with them. StartProgram and
 * StopProgram change a program's state and then tell the current ProgramObjectiveManager, so that
 * it queues the program or lets its task go. BeginScenario swaps registry and manager together,
 * which keeps tasks of an earlier scenario out of the new one. Once on the clock, the registry
 * lowers the progress of ended programs through ProcessDay.
 */
#include "Game/Rules/Programs/ProgramRegistry.h"

#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Rules/Content/ContentPack.h"
#include "Game/Rules/Programs/NationalProgram.h"
#include "Game/Rules/Programs/ProgramObjectiveManager.h"
#include "Game/Rules/Programs/ProgramStateModule.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// A static: the collector sees it.
ProgramRegistry* s_CurrentPrograms = nullptr;
} // namespace

ProgramRegistry* ProgramRegistry::New()
{
    auto* registry = static_cast<ProgramRegistry*>(scriptrt::ObjectNew(StaticClass()));
    registry->programs = scriptrt::List<NationalProgram*>::New();
    return registry;
}

ProgramRegistry* ProgramRegistry::GetCurrent()
{
    return s_CurrentPrograms;
}

void ProgramRegistry::SetCurrent(ProgramRegistry* registry)
{
    s_CurrentPrograms = registry;
}

// A null list or null entries are passed over, and the first of several programs with the same key
// is returned.
NationalProgram* ProgramRegistry::FindByKey(const scriptrt::String* key) const
{
    for (int32_t i = 0; programs != nullptr && i < programs->Count(); ++i)
        if (NationalProgram* program = (*programs)[i]; program != nullptr && scriptrt::StringEquals(program->key, key))
            return program;
    return nullptr;
}

NationalProgram* ProgramRegistry::FindByName(const scriptrt::String* name) const
{
    for (int32_t i = 0; programs != nullptr && i < programs->Count(); ++i)
        if (NationalProgram* program = (*programs)[i];
            program != nullptr && scriptrt::StringEquals(program->name, name))
            return program;
    return nullptr;
}

// True means the program was found, not that it changed: starting a running one also returns true,
// but queues nothing and does not mark the content as changed.
bool ProgramRegistry::StartProgram(const scriptrt::String* key)
{
    NationalProgram* program = FindByKey(key);
    if (program == nullptr)
        return false;
    // Read before Start, which may change the state; afterwards a fresh start could not be told
    // from a repeated one.
    const bool wasRunning = program->GetState() == ProgramStateModule::kRunning;
    program->Start();
    if (!wasRunning)
    {
        if (ProgramObjectiveManager* tasks = ProgramObjectiveManager::GetCurrent())
            tasks->AddVacant(program);
        ContentPack::SetChanged(true);
    }
    return true;
}

// The program ends before its task is dropped. If it was only waiting for a task, DropTask finds
// nothing and the manager's next Update strikes it from the waiting list because its state is then
// kEnded.
bool ProgramRegistry::StopProgram(const scriptrt::String* key)
{
    NationalProgram* program = FindByKey(key);
    if (program == nullptr)
        return false;
    const bool wasRunning = program->GetState() == ProgramStateModule::kRunning;
    program->End();
    if (wasRunning)
    {
        if (ProgramObjectiveManager* tasks = ProgramObjectiveManager::GetCurrent())
            tasks->DropTask(program, true);
        ContentPack::SetChanged(true);
    }
    return true;
}

void ProgramRegistry::BeginScenario(ProgramRegistry* registry)
{
    GameClock* clock = TimeGroup::GetClock();
    // The old registry leaves the clock while the static still points to it. Passing the same
    // registry again therefore removes and adds it, rather than having it tick twice a day.
    if (s_CurrentPrograms != nullptr && VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(s_CurrentPrograms, 0);
    s_CurrentPrograms = registry;
    // The earlier cycle lets its tasks go and stops: a scenario's tasks are the same objects when it is
    // set up again (a load, a new game), and a cycle left on the clock would go on working them.
    if (ProgramObjectiveManager* earlier = ProgramObjectiveManager::GetCurrent())
    {
        earlier->Reset();
        earlier->LeaveClock();
    }
    // The new manager only becomes current here; joining the clock is a separate call to its
    // JoinClock.
    ProgramObjectiveManager::SetCurrent(registry != nullptr ? ProgramObjectiveManager::New() : nullptr);
    if (registry != nullptr && VantoEngine::IsAlive(clock))
        clock->AddToTimeGroup(registry, 0);
}

// Running programs and those never started keep their progress. With decayAmount 2, an ended
// program at 50 goes to 48, 46 and 44 over three days.
void ProgramRegistry::ProcessDay()
{
    for (int32_t i = 0; programs != nullptr && i < programs->Count(); ++i)
        if (NationalProgram* program = (*programs)[i];
            program != nullptr && program->GetState() == ProgramStateModule::kEnded)
            program->SetProgress(program->GetProgress() - decayAmount);
}

SCRIPTRT_CLASS(ProgramRegistry, "Game.dll", "Game", "ProgramRegistry", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("programs", &ProgramRegistry::programs);
    c.AddField("decayAmount", &ProgramRegistry::decayAmount);
}
} // namespace Game
