/*
 * Builds reports and carries out their effects on a nation. New makes a report with an empty
 * argument list and zero effects, the caller sets the effects and the follow-up key, and ApplyTo
 * then adds the numbers to the nation's modules, calls the screens' refresh hook and asks the
 * current event manager to start the follow-up. A report keeps no mark that it was applied, so a
 * second ApplyTo adds the effects again.
 */
#include "Game/Diplomacy/Events/EventReport.h"

#include <algorithm>
#include <limits>

#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/IntValueModule.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Adds to a module that holds an integer value, saturating at the ends of the 32-bit range:
// 2147483647 plus 5 stays 2147483647, while 10 plus -15 gives -5.
void AddTo(NationModule* module, int32_t amount)
{
    // The cast gives null for a null module as well as for one of another type, so callers pass a
    // getter's result on unchecked.
    auto* value = dynamic_cast<IntValueModule*>(module);
    if (value == nullptr || amount == 0)
        return;
    // The sum is formed in 64 bits because a 32-bit overflow would be undefined before the clamp
    // could act.
    const int64_t sum = static_cast<int64_t>(value->GetValue()) + amount;
    value->SetValue(static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
}
} // namespace

EventReportScreens EventReport::Screens;

EventReport* EventReport::New(scriptrt::String* title, scriptrt::String* textFormat)
{
    auto* report = static_cast<EventReport*>(scriptrt::ObjectNew(StaticClass()));
    report->title = title;
    report->textFormat = textFormat;
    report->arguments = scriptrt::List<scriptrt::ManagedObject*>::New();
    return report;
}

void EventReport::ApplyTo(Nation* nation)
{
    Nation& target = Checked::Ref(nation, "the report's nation");
    AddTo(target.GetPrimaryModule(), effectB);
    if (NationStateSet* states = target.GetStateSet())
    {
        AddTo(states->GetTreasury(), effectC);
        AddTo(states->GetDebt(), effectD);
        AddTo(states->GetBudget(), effectA);
    }
    // The refresh comes after the four additions, so the panel reads the new figures.
    if (Screens.refreshPanel != nullptr)
        Screens.refreshPanel();
    ScenarioEventManager* events = ScenarioEventManager::GetCurrent();
    // The key is looked up first, so a key the manager has no definition for starts nothing.
    if (followUpEventKey != nullptr && followUpEventKey->Length() > 0 && VantoEngine::IsAlive(events) &&
        events->FindDefinition(followUpEventKey) != nullptr)
        events->StartEventByKey(followUpEventKey, 0, false);
}

SCRIPTRT_CLASS(EventReport, "Game.dll", "Game", "EventReport", scriptrt::ManagedObject)
{
    using Self = EventReport;
    c.Sealed();
    c.AddField("title", &Self::title);
    c.AddField("textFormat", &Self::textFormat);
    c.AddField("arguments", &Self::arguments);
    c.AddField("effectA", &Self::effectA);
    c.AddField("effectB", &Self::effectB);
    c.AddField("effectC", &Self::effectC);
    c.AddField("effectD", &Self::effectD);
    c.AddField("followUpEventKey", &Self::followUpEventKey);
}
} // namespace Game
