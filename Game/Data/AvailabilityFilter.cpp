#include "Game/Data/AvailabilityFilter.h"

#include "Game/Data/Keys.h"
#include "Game/Data/ScenarioDefinition.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
AvailabilityFilter* AvailabilityFilter::New()
{
    auto* filter = static_cast<AvailabilityFilter*>(scriptrt::ObjectNew(StaticClass()));
    filter->scenarios = scriptrt::List<ScenarioDefinition*>::New();
    filter->objectiveSets = scriptrt::List<VantoEngine::Object*>::New();
    filter->nationNames = scriptrt::List<scriptrt::String*>::New();
    filter->nameKey = scriptrt::StringNew(Keys::kAvailabilityFilterNameKey);
    return filter;
}

SCRIPTRT_CLASS(AvailabilityFilter, "Game.dll", "Game", "AvailabilityFilter", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("enabled", &AvailabilityFilter::enabled);
    c.AddField("scenarios", &AvailabilityFilter::scenarios);
    c.AddField("objectiveSets", &AvailabilityFilter::objectiveSets);
    c.AddField("nationNames", &AvailabilityFilter::nationNames);
    c.AddField("nameKey", &AvailabilityFilter::nameKey);
    c.AddField("firstColour", &AvailabilityFilter::firstColour);
    c.AddField("secondColour", &AvailabilityFilter::secondColour);
}
} // namespace Game
