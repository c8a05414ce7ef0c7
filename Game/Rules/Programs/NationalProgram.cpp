/*
 * Runs one program through its states and keeps the effects of its actions in step with its
 * progress. State and progress live in a state module made on demand; Start, End, SetProgress and
 * RestoreSaved all write through it. While the program runs, new progress goes through the effect
 * curve to a factor, and that factor scales the captured base amount of each action before it is
 * created and applied anew. The old effects have to end before the new ones go in, or they would
 * add up. Days come from the shared clock and events go to the current event manager, and the code
 * copes with either being absent.
 */
#include "Game/Rules/Programs/NationalProgram.h"

#include <algorithm>
#include <cmath>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Base/CurveValue.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/ModuleKind.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Content/ContentEvent.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "Game/Rules/Programs/ProgramStateModule.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Without a clock the day counts as 0, so the days worked out from it are then just the delays
// themselves.
int32_t ProgramDay()
{
    GameClock* clock = TimeGroup::GetClock();
    return clock != nullptr ? clock->GetDay() : 0;
}

int32_t ProgramDayPlus(int32_t days)
{
    // The sum is made in 64 bits and then clamped, since a signed 32-bit overflow would be
    // undefined: day 2147483640 plus 20 gives 2147483647, not a negative day that would already
    // lie in the past.
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(ProgramDay()) + days, INT32_MIN, INT32_MAX));
}

// Without a text table the key itself is shown, so a title is still there to read.
scriptrt::String* ProgramText(scriptrt::String* key)
{
    TextTable* texts = TextTable::GetInstance();
    return texts != nullptr ? texts->Get(key) : key;
}

// A shallow copy: the list is new, its elements are the same objects. A null source gives an empty
// list, so the copy can be added to at once.
template <class T> scriptrt::List<T*>* ProgramListCopy(scriptrt::List<T*>* from)
{
    auto* copy = scriptrt::List<T*>::New();
    for (int32_t i = 0; from != nullptr && i < from->Count(); ++i)
        copy->Add((*from)[i]);
    return copy;
}
} // namespace

ProgramObjectiveStage* ProgramObjectiveStage::New()
{
    auto* stage = static_cast<ProgramObjectiveStage*>(scriptrt::ObjectNew(StaticClass()));
    stage->objectives = scriptrt::List<ScenarioObjective*>::New();
    return stage;
}

ProgramEventStage* ProgramEventStage::New()
{
    auto* stage = static_cast<ProgramEventStage*>(scriptrt::ObjectNew(StaticClass()));
    stage->first = scriptrt::List<ScenarioEventDefinition*>::New();
    stage->second = scriptrt::List<ScenarioEventDefinition*>::New();
    stage->third = scriptrt::List<ScenarioEventDefinition*>::New();
    return stage;
}

NationalProgram* NationalProgram::New()
{
    auto* program = static_cast<NationalProgram*>(scriptrt::ObjectNew(StaticClass()));
    program->name = scriptrt::StringNew("");
    // Title and description start on the same empty string object as the name; ApplyActions later
    // replaces the title with the text found for the key.
    program->title = program->name;
    program->key = scriptrt::StringNew(Keys::kProgramDefaultTitleKey);
    program->description = program->name;
    program->descriptionKey = scriptrt::StringNew(Keys::kProgramDefaultDescriptionKey);
    program->designerList = scriptrt::List<scriptrt::ManagedObject*>::New();
    program->objectiveStages = scriptrt::List<ProgramObjectiveStage*>::New();
    program->actions = scriptrt::List<NationActionDefinition*>::New();
    program->eventStages = scriptrt::List<ProgramEventStage*>::New();
    return program;
}

NationalProgram* NationalProgram::Copy(const NationalProgram& from)
{
    NationalProgram* copy = New();
    copy->name = from.name;
    copy->title = from.title;
    copy->key = from.key;
    copy->description = from.description;
    copy->descriptionKey = from.descriptionKey;
    // This list is shared with the source, so adding to it through one program shows in the other;
    // the three lists below are separate, though what they hold is shared.
    copy->designerList = from.designerList;
    copy->reactivationCost = from.reactivationCost;
    copy->icon = from.icon;
    copy->actions = ProgramListCopy(from.actions);
    copy->objectiveStages = ProgramListCopy(from.objectiveStages);
    copy->eventStages = ProgramListCopy(from.eventStages);
    return copy;
}

// Const because reading the progress or state may be the first use; the module is therefore
// mutable. It is handed this program right after it is made, so no caller sees it unbound.
ProgramStateModule* NationalProgram::GetStateModule() const
{
    if (stateModule == nullptr)
    {
        stateModule = ProgramStateModule::New(kProgramStateModuleKind, nullptr);
        stateModule->SetProgram(const_cast<NationalProgram*>(this));
    }
    return stateModule;
}

float NationalProgram::GetProgress() const
{
    return GetStateModule()->GetValue();
}

int32_t NationalProgram::GetState() const
{
    return GetStateModule()->GetState();
}

// For callers that only look: GetState would create a module as a side effect.
int32_t NationalProgram::PeekState() const
{
    return stateModule != nullptr ? stateModule->GetState() : ProgramStateModule::kNotStarted;
}

void NationalProgram::SetProgress(float x)
{
    // A value that is no number would pass the clamp and carry into every action the curve scales.
    if (std::isnan(x))
        return;
    const bool running = GetState() == ProgramStateModule::kRunning;
    // Written as a negated less-than, so an equal value is refused as well. In an ended program at
    // 40, a call with 60 or 40 changes nothing and 10 is taken.
    if (!running && !(x < GetProgress()))
        return;
    // The clamp comes after the test above, so an ended program at 10 given -5 falls to 0. The
    // value must be stored before the actions are re-applied, because the factor is read back from
    // the module.
    GetStateModule()->SetValue(std::clamp(x, 0.0f, 100.0f));
    if (running)
        ReapplyActions();
}

// Ending first and applying second replaces the effect instead of adding to it. Outside the
// running state the actions are already out and must stay out.
void NationalProgram::ReapplyActions()
{
    if (GetState() != ProgramStateModule::kRunning)
        return;
    RevertActions(true);
    ApplyActions();
}

// Does not check the state and does not end earlier effects; callers see to both. The title is
// looked up before the test for a missing list, so it is refreshed even for a program without
// actions.
void NationalProgram::ApplyActions()
{
    Nation* player = GetSessionPlayerNation();
    title = ProgramText(key);
    if (actions == nullptr)
        return;
    // The amounts are captured once, while they are still the designed ones, because the loop
    // below overwrites them. With a base of 100 and a linear curve, progress 50 writes 50 and
    // progress 100 then writes 100; scaling the stored amount again would give 50. A null action
    // takes a 0 so that the indexes of both lists stay aligned.
    if (baseValues.size() != static_cast<size_t>(actions->Count()))
    {
        baseValues.clear();
        for (int32_t i = 0; i < actions->Count(); ++i)
            baseValues.push_back((*actions)[i] != nullptr ? (*actions)[i]->amount : 0.0f);
    }
    const float factor = GetEffectFactor();
    for (int32_t i = 0; i < actions->Count(); ++i)
    {
        NationActionDefinition* action = (*actions)[i];
        if (action == nullptr)
            continue;
        // The scaled amount has to be in place before CreateAction and Apply run on this action.
        action->amount = baseValues[static_cast<size_t>(i)] * factor;
        action->tracking = NationActionDefinition::kTrackingReversed;
        ActionCreation creation;
        creation.text = title;
        creation.sourceName = name;
        action->CreateAction(player, nullptr, creation);
        action->Apply(player, nullptr, nullptr, true);
        RefreshForKind(action->kind);
    }
}

// Ends each action for the player's nation. The amounts and the captured bases are left as they
// are, so a later ApplyActions can scale from the same bases.
void NationalProgram::RevertActions(bool refresh)
{
    Nation* player = GetSessionPlayerNation();
    for (int32_t i = 0; actions != nullptr && i < actions->Count(); ++i)
    {
        NationActionDefinition* action = (*actions)[i];
        if (action == nullptr)
            continue;
        action->End(player, nullptr);
        if (refresh)
            RefreshForKind(action->kind);
    }
}

// Kind 19 refreshes the player's relations and kinds 9 and 6 the nation's module of that kind;
// other kinds need nothing here. Without a player, relations or module the call does nothing.
void NationalProgram::RefreshForKind(int32_t kind)
{
    Nation* player = GetSessionPlayerNation();
    if (player == nullptr)
        return;
    if (kind == 19)
    {
        if (NationRelations* relations = GetSessionRelations())
            relations->RefreshNation(player);
    }
    else if (kind == 9 || kind == 6)
    {
        if (NationModule* module = player->GetModuleOfKind(kind))
            module->Refresh();
    }
}

// Also restarts an ended program: the event stages and the start day are then left alone, while
// the first objective day is counted afresh from today. A call on a running program is ignored,
// otherwise its actions would be applied twice.
void NationalProgram::Start()
{
    if (GetState() == ProgramStateModule::kRunning)
        return;
    // This has to be asked before the state is set to running, as afterwards a first start could
    // not be told from a restart.
    if (GetState() == ProgramStateModule::kNotStarted)
        BeginEventStages();
    GetStateModule()->SetState(ProgramStateModule::kRunning);
    nextObjectiveDay = ProgramDayPlus(firstObjectiveDelay);
    ApplyActions();
}

// Progress is kept, and from now on SetProgress can only lower it. The cooldown day is recorded
// here but not consulted by Start.
void NationalProgram::End()
{
    if (GetState() != ProgramStateModule::kRunning)
        return;
    GetStateModule()->SetState(ProgramStateModule::kEnded);
    RevertActions(true);
    endCooldownDay = ProgramDayPlus(cooldownDays);
}

void NationalProgram::BeginEventStages()
{
    startDay = ProgramDay();
    RegisterEventStages();
}

void NationalProgram::RegisterEventStages()
{
    ScenarioEventManager* events = ScenarioEventManager::GetCurrent();
    for (int32_t i = 0; eventStages != nullptr && i < eventStages->Count(); ++i)
    {
        ProgramEventStage* stage = (*eventStages)[i];
        if (stage == nullptr)
            continue;
        // Owners are set even without an event manager, and before registration, so the manager
        // receives definitions that already carry the program's name.
        SetEventOwner(stage->first);
        SetEventOwner(stage->second);
        SetEventOwner(stage->third);
        if (events == nullptr)
            continue;
        // The definitions of all three lists are registered before any list joins a chain.
        for (scriptrt::List<ScenarioEventDefinition*>* list : {stage->first, stage->second, stage->third})
            RegisterEventDefinitions(list);
        events->AddChainEvents(stage->first);
        events->AddRandomChainEvents(stage->second);
        events->AddRandomChainEvents(stage->third);
    }
}

void NationalProgram::RegisterEventDefinitions(scriptrt::List<ScenarioEventDefinition*>* definitions)
{
    ScenarioEventManager* events = ScenarioEventManager::GetCurrent();
    for (int32_t i = 0; events != nullptr && definitions != nullptr && i < definitions->Count(); ++i)
        (void)events->RegisterDefinition((*definitions)[i]);
}

void NationalProgram::SetEventOwner(scriptrt::List<ScenarioEventDefinition*>* definitions)
{
    for (int32_t i = 0; definitions != nullptr && i < definitions->Count(); ++i)
        if (ScenarioEventDefinition* definition = (*definitions)[i])
            definition->owner = name;
}

VantoEngine::AnimationCurve* NationalProgram::GetEffectCurve()
{
    if (effectCurve == nullptr)
        effectCurve = VantoEngine::AnimationCurve::New();
    return effectCurve;
}

// The curve is read over 0 to 1, not 0 to 100: progress 50 asks for its value at 0.5.
float NationalProgram::GetEffectFactor()
{
    return CurveValueOrZero(GetEffectCurve(), GetProgressFraction());
}

GameList<ScenarioObjective*>& NationalProgram::GetPendingObjectives()
{
    // A flag and not a test for emptiness: once every objective is done the list is empty, and
    // rebuilding it would bring them all back. Objectives added to a stage after the first call
    // are not picked up.
    if (!pendingBuilt)
    {
        pendingBuilt = true;
        for (int32_t i = 0; objectiveStages != nullptr && i < objectiveStages->Count(); ++i)
        {
            ProgramObjectiveStage* stage = (*objectiveStages)[i];
            for (int32_t j = 0; stage != nullptr && stage->objectives != nullptr && j < stage->objectives->Count(); ++j)
                if (ScenarioObjective* objective = (*stage->objectives)[j])
                    pendingObjectives.push_back(objective);
        }
    }
    return pendingObjectives;
}

// The key is what a save can carry, the pointer is what leaves the pending list. Calling this
// twice for one objective records its key twice.
void NationalProgram::CompleteObjective(ScenarioObjective* objective)
{
    if (objective == nullptr)
        return;
    completedKeys.push_back(objective->identifier);
    GameList<ScenarioObjective*>& pending = GetPendingObjectives();
    pending.erase(std::remove(pending.begin(), pending.end(), objective), pending.end());
}

void NationalProgram::RestoreSaved(int32_t state, float progress, int32_t nextDay,
                                   const GameList<scriptrt::String*>& done)
{
    // Writes straight to the module, as Start, End and SetProgress would touch the actions and
    // days, and SetProgress would refuse a rise in an ended program. A NaN leaves the module's
    // value as it is.
    GetStateModule()->SetState(state);
    if (!std::isnan(progress))
        GetStateModule()->SetValue(std::clamp(progress, 0.0f, 100.0f));
    nextObjectiveDay = nextDay;
    completedKeys = done;
    GameList<ScenarioObjective*>& pending = GetPendingObjectives();
    // Matches by identifier, since the saved list holds strings and not objects. This only
    // removes: an objective already gone from the pending list does not return.
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [&done](const ScenarioObjective* objective)
                                 {
                                     return std::any_of(done.begin(), done.end(),
                                                        [objective](const scriptrt::String* id)
                                                        { return scriptrt::StringEquals(id, objective->identifier); });
                                 }),
                  pending.end());
}

// Counts from today, not from the previous objective day: with an interval of 7 on day 100 the
// next one is due on day 107.
void NationalProgram::ScheduleNextObjective(bool afterFailure)
{
    nextObjectiveDay = ProgramDayPlus(afterFailure ? intervalAfterFailure : intervalAfterSuccess);
}

SCRIPTRT_CLASS(ProgramObjectiveStage, "Game.dll", "Game", "ProgramObjectiveStage", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("objectives", &ProgramObjectiveStage::objectives);
}

SCRIPTRT_CLASS(ProgramEventStage, "Game.dll", "Game", "ProgramEventStage", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("first", &ProgramEventStage::first);
    c.AddField("second", &ProgramEventStage::second);
    c.AddField("third", &ProgramEventStage::third);
}

// Declares the designed fields. Title, description, state module, curve, captured amounts and the
// days worked out at run time are not among them.
SCRIPTRT_CLASS(NationalProgram, "Game.dll", "Game", "NationalProgram", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("name", &NationalProgram::name);
    c.AddField("key", &NationalProgram::key);
    c.AddField("descriptionKey", &NationalProgram::descriptionKey);
    c.AddField("cooldownDays", &NationalProgram::cooldownDays);
    c.AddField("intervalAfterFailure", &NationalProgram::intervalAfterFailure);
    c.AddField("intervalAfterSuccess", &NationalProgram::intervalAfterSuccess);
    c.AddField("firstObjectiveDelay", &NationalProgram::firstObjectiveDelay);
    c.AddField("designerList", &NationalProgram::designerList);
    c.AddField("objectiveStages", &NationalProgram::objectiveStages);
    c.AddField("actions", &NationalProgram::actions);
    c.AddField("eventStages", &NationalProgram::eventStages);
    c.AddField("contentEvent", &NationalProgram::contentEvent);
    c.AddField("eventInRandomList", &NationalProgram::eventInRandomList);
    c.AddField("reactivationCost", &NationalProgram::reactivationCost);
    c.AddField("icon", &NationalProgram::icon);
}
} // namespace Game
