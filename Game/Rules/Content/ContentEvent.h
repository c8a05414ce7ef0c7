#pragma once

// A scenario event the content pack brings: tied to one of the pack's programs (its id filled by the
// pack's refresh), optionally available only once that program has ended, and optionally aimed at the
// pack's programs instead of nations (a program matches when the event's program conditions, joined in
// list order, hold on it). Main thread only.

#include "Game/Diplomacy/Events/EventTargetSelector.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class ModuleCondition;
class NationalProgram;

// A target of kind 1: one program.
class ProgramTarget : public EventTarget
{
    SCRIPTRT_MANAGED_CLASS(ProgramTarget)
public:
    static constexpr int32_t kKind = 1;

    static ProgramTarget* New(NationalProgram* program);

    NationalProgram* program = nullptr;
};

class ContentEvent : public ScenarioEventDefinition
{
    SCRIPTRT_MANAGED_CLASS(ContentEvent)
public:
    // The base definition's defaults; the manager's availability and target calls come here.
    static ContentEvent* New();

    bool flagA = false;
    bool flagB = false;
    bool flagC = false;
    bool programTargets = false;
    scriptrt::String* programId = nullptr;
    bool requiresProgram = false;
    // Tested on each program when the event aims at programs.
    scriptrt::List<ModuleCondition*>* programConditions = nullptr;

    // The base copy with requiresProgram, programTargets and the program conditions; programId and the
    // other three flags are left (the refresh sets the id on the definition the program holds).
    ContentEvent* Clone() const;
    // The program it requires exists and has ended, then the conditions joined in list order (true for
    // none).
    bool IsAvailable(Nation* player);
    // The programs that match when the event aims at programs, else the base selection.
    void ResolveTargets(Nation* nation);
    // The target list emptied, then one target per matching program of the pack, in the pack's order.
    void BuildProgramTargets();
    bool ProgramMatches(NationalProgram* program);
};
} // namespace Game
