#pragma once

// A named call an event stage makes into the game's programs and contests: the name is an operation and
// a target key joined by a colon ("StartProgram:<program key>", "StopProgram:<program key>",
// "AdvanceProgram:<program key>", "StartContest:<contest id>"), the number is the progress an advance
// adds or, for a contest, 1 to open its panel for the player and 0 not. How a stage names a hook is this
// game's own choice: a content pack's event parameters take the same form. A hook whose operation or
// target is unknown is scenario data: the scenario's load reports it once and the hook then does nothing.
// Main thread only.

#include <cstdint>
#include <string>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;

class EventHook : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EventHook)
public:
    enum class Operation
    {
        Unknown,
        StartProgram,
        StopProgram,
        AdvanceProgram,
        StartContest,
    };

    static EventHook* New(const char* name, float number);

    scriptrt::String* hookName = nullptr;
    float hookNumber = 0.0f;

    Operation GetOperation() const;
    // The text after the colon, trimmed; empty without a colon.
    std::string GetTarget() const;
    // Empty when the running game has the hook's operation and target; else what is wrong, for the report.
    std::string FindProblem() const;
    // Carries the call out; an unknown operation or target changes nothing.
    void Run() const;

    void WriteTo(BinaryWriter& writer) const;
    static EventHook* ReadFrom(BinaryReader& reader);
};
} // namespace Game
