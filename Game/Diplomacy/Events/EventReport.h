#pragma once

// A report of a scenario event for one nation: a title, a text format with its arguments, and four
// effects that confirming the report applies to the nation (effect B to its primary value, C, D and
// A to its treasury, debt and budget), after which a follow-up event the event manager knows starts.
// The screens refresh the nation's module window through their hook; headless nothing is refreshed.

#include <cstdint>

#include "Shims/ScriptRuntime/Delegates.h"
#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace Game
{
class Nation;

struct EventReportScreens
{
    // The window that shows the nation's figures, refreshed after a report changed them.
    void (*refreshPanel)() = nullptr;
};

class EventReport final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EventReport)
public:
    scriptrt::String* title = nullptr;
    scriptrt::String* textFormat = nullptr;
    scriptrt::List<scriptrt::ManagedObject*>* arguments = nullptr;
    int32_t effectA = 0;
    int32_t effectB = 0;
    int32_t effectC = 0;
    int32_t effectD = 0;
    scriptrt::String* followUpEventKey = nullptr;

    static EventReport* New(scriptrt::String* title, scriptrt::String* textFormat);

    // Each module missing from the nation is passed over.
    void ApplyTo(Nation* nation);

    static EventReportScreens Screens;
};
} // namespace Game
