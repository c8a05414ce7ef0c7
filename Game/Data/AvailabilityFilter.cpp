/*
 * Answers whether a scenario, a nation or an objective set may be used, by walking plain lists and
 * comparing text. The three checks nest: IsAllowed first asks IsNationAllowed, which first asks
 * IsScenarioAllowed, so a refusal at an inner step ends the outer one. The checks change nothing
 * and read the fields afresh on each call, so an edit to a list or to the enabled flag counts from
 * the next question on.
 */
#include "Game/Data/AvailabilityFilter.h"

#include "Game/Data/Keys.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Goals/ScenarioGoals.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
AvailabilityFilter* AvailabilityFilter::New()
{
    auto* filter = static_cast<AvailabilityFilter*>(scriptrt::ObjectNew(StaticClass()));
    // The lists start empty rather than null, so a caller can add to them at once. The checks
    // still test for null, because the fields are public and can be cleared.
    filter->scenarios = scriptrt::List<ScenarioDefinition*>::New();
    filter->objectiveSets = scriptrt::List<ScenarioGoals*>::New();
    filter->nationNames = scriptrt::List<scriptrt::String*>::New();
    filter->nameKey = scriptrt::StringNew(Keys::kAvailabilityFilterNameKey);
    return filter;
}

scriptrt::String* AvailabilityFilter::GetDisplayName() const
{
    return TextTable::LookUp(nameKey);
}

bool AvailabilityFilter::IsScenarioAllowed(const scriptrt::String* scenarioKey) const
{
    if (!enabled)
        return true;
    // A null list ends the loop before its first step and so refuses, as an empty one does. The
    // alive test must come before GetKey, which reads the entry.
    for (int32_t i = 0; scenarios != nullptr && i < scenarios->Count(); ++i)
        if (const ScenarioDefinition* scenario = (*scenarios)[i];
            VantoEngine::IsAlive(const_cast<ScenarioDefinition*>(scenario)) &&
            scriptrt::StringEquals(scenario->GetKey(), scenarioKey))
            return true;
    return false;
}

bool AvailabilityFilter::IsNationAllowed(const scriptrt::String* nationName, const scriptrt::String* scenarioKey) const
{
    // Needed although IsScenarioAllowed tests the flag too: a disabled filter would pass that step
    // and then be refused below for a name that is not listed.
    if (!enabled)
        return true;
    if (!IsScenarioAllowed(scenarioKey))
        return false;
    for (int32_t i = 0; nationNames != nullptr && i < nationNames->Count(); ++i)
        if (scriptrt::StringEquals((*nationNames)[i], nationName))
            return true;
    return false;
}

bool AvailabilityFilter::IsAllowed(const scriptrt::String* setName, const scriptrt::String* nationName,
                                   const scriptrt::String* scenarioKey) const
{
    if (!enabled)
        return true;
    if (!IsNationAllowed(nationName, scenarioKey))
        return false;
    for (int32_t i = 0; objectiveSets != nullptr && i < objectiveSets->Count(); ++i)
        if (const ScenarioGoals* set = (*objectiveSets)[i];
            VantoEngine::IsAlive(const_cast<ScenarioGoals*>(set)) && scriptrt::StringEquals(set->GetName(), setName))
            return true;
    return false;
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
