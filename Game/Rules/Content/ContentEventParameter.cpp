/*
 * Creates event parameters that start with an empty hook list, so hooks can be added at once, and
 * registers both fields with the script runtime. The event may be null, which is New's default.
 */
#include "Game/Rules/Content/ContentEventParameter.h"

#include "Game/Diplomacy/Events/EventHook.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"

namespace Game
{
ContentEventParameter* ContentEventParameter::New(ScenarioEventDefinition* event)
{
    auto* parameter = static_cast<ContentEventParameter*>(scriptrt::ObjectNew(StaticClass()));
    parameter->event = event;
    parameter->hooks = scriptrt::List<EventHook*>::New();
    return parameter;
}

SCRIPTRT_CLASS(ContentEventParameter, "Game.dll", "Game", "ContentEventParameter", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("event", &ContentEventParameter::event);
    c.AddField("hooks", &ContentEventParameter::hooks);
}
} // namespace Game
