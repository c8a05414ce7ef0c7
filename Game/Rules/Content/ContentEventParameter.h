#pragma once

// One of the content pack's event parameters: the pack's event it belongs to and the hooks (an operation,
// a target and a number each, as an event stage of the hook kind names them) that run, once, when that
// event takes effect, as one more hook stage of it. The pack's refresh registers them with the event
// manager. Main thread only.

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class EventHook;
class ScenarioEventDefinition;

class ContentEventParameter : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ContentEventParameter)
public:
    static ContentEventParameter* New(ScenarioEventDefinition* event = nullptr);

    ScenarioEventDefinition* event = nullptr;
    scriptrt::List<EventHook*>* hooks = nullptr;
};
} // namespace Game
