#pragma once

// A list of nation actions that one owner (a ranking reward, a contest place, a world-meter stage) has
// put into force on one nation. Each action runs on its own copy: the copy holds the records it filed,
// so one designer definition can be in force on many nations at once and ending it on one nation takes
// out exactly what was written there. Main thread only.

#include <cstdint>

#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class Nation;

class AppliedActions : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(AppliedActions)
public:
    // Each action of the list (in list order) copied, its record made with the creation's settings and
    // applied to the nation; `writeValues` false only files the records (a saved game's values hold what
    // the actions wrote already). With `temporaryOnly`, actions applied once and never reversed are
    // skipped. Null without a nation.
    static AppliedActions* Apply(Nation* nation, scriptrt::List<NationActionDefinition*>* actions,
                                 const ActionCreation& creation, bool writeValues, bool temporaryOnly);

    // Every copy ended on the nation; a second call does nothing.
    void End();

    Nation* GetNation() const { return nation; }
    int32_t GetCount() const { return copies != nullptr ? copies->Count() : 0; }

    Nation* nation = nullptr;
    scriptrt::List<NationActionDefinition*>* copies = nullptr;
};
} // namespace Game

namespace Game
{
// The list sorted for display with the nation actions' shared order (stable: equal orders keep their
// authored order; empty entries last).
void SortActionsForDisplay(scriptrt::List<NationActionDefinition*>* actions);
} // namespace Game
