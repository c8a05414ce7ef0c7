#pragma once

// The scenario's national programs: found by key (start, stop, kind-28 actions) or by name (progress
// hooks, kind-28 conditions), started and stopped, and the decay an ended program's progress takes each
// day. The running session's registry is the current one. Main thread only.

#include <cstdint>

#include "Game/Model/Time/TimedObject.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class NationalProgram;

class ProgramRegistry : public scriptrt::ManagedObject, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(ProgramRegistry)
public:
    static ProgramRegistry* New();
    // Null when the game has no programs.
    static ProgramRegistry* GetCurrent();
    static void SetCurrent(ProgramRegistry* registry);

    scriptrt::List<NationalProgram*>* programs = nullptr;
    float decayAmount = 0.0f;

    NationalProgram* FindByKey(const scriptrt::String* key) const;
    NationalProgram* FindByName(const scriptrt::String* name) const;
    // The program with the key starts (not started or ended) or ends (running); false when none has it.
    bool StartProgram(const scriptrt::String* key);
    bool StopProgram(const scriptrt::String* key);
    // An ended program's progress falls by the decay amount.
    void ProcessDay();
    void Tick() override { ProcessDay(); }
    // The running scenario's programs become the current ones (none: null), with a fresh offer manager,
    // on the clock's daily group 0; the earlier ones leave the clock.
    static void BeginScenario(ProgramRegistry* registry);
};
} // namespace Game
