/*
 * Holds an event's authored data and turns a chosen stage into running actions. PrepareTexts looks
 * up the texts and sorts the actions; FindTargets and CheckConditions decide whom and whether the
 * event concerns; CarryOut and the Execute methods then pass the stage's actions to
 * CarryOutAction, which clones, files and applies them. The clones are collected as ActionStates
 * when the caller gives a list, and EndOption and ApplyDailyActions work on that list later.
 * Stages also write themselves to a binary stream and read themselves back in the same field
 * order.
 */
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Events/EventHook.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Events/ScenarioEventSubject.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/ModuleKind.h"
#include "Game/Modules/NationActionRecord.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Created once and shared, so text fields can start out non-null without a new string per object.
scriptrt::String* EventDefinitionEmptyText()
{
    static scriptrt::String* const empty = scriptrt::StringNew("");
    return empty;
}

// A null key gives the empty text whether or not there is a table.
scriptrt::String* EventDefinitionLookUp(scriptrt::String* key)
{
    TextTable* table = TextTable::GetInstance();
    if (key == nullptr)
        return EventDefinitionEmptyText();
    // Without a text table (tools, tests) a text is its key.
    return table != nullptr ? table->Get(key) : key;
}

// Null becomes an empty string, so the result can be joined into labels and source names.
std::string EventDefinitionUtf8(const scriptrt::String* text)
{
    return text != nullptr ? scriptrt::StringToUTF8(text) : std::string();
}

// Null when the nation or its definition is missing. CarryOutAction takes a null name as "keep the
// authored target text".
scriptrt::String* EventDefinitionNationName(const Nation* nation)
{
    return nation != nullptr && nation->GetDefinition() != nullptr ? nation->GetDefinition()->key : nullptr;
}

// A nation can be removed from play while its object still exists, so both tests are needed.
bool EventDefinitionNationIsLive(Nation* nation)
{
    return VantoEngine::IsAlive(nation) && !nation->IsRemoved();
}

// The filter's exclusions: the refreshed kind is run by the daily step, kind 28 by its own owner.
bool EventDefinitionIsExcluded(const NationActionDefinition& action)
{
    return action.kind == 28 || action.skipOnReapply;
}

// Clones the actions one by one into a new list. Null entries are kept as null, so positions match
// the source; a null source gives an empty list.
scriptrt::List<NationActionDefinition*>*
EventDefinitionCloneActions(const scriptrt::List<NationActionDefinition*>* from)
{
    auto* list = scriptrt::List<NationActionDefinition*>::New();
    for (int32_t i = 0; from != nullptr && i < from->Count(); ++i)
    {
        NationActionDefinition* action = (*const_cast<scriptrt::List<NationActionDefinition*>*>(from))[i];
        list->Add(action != nullptr ? action->Clone() : nullptr);
    }
    return list;
}

// Target texts: kind 1 names the player's nation, kind 4 a random province of the actor.
scriptrt::String* EventDefinitionResolveTargetText(const NationActionDefinition& action, Nation* actor)
{
    if (action.targetTextSource == 1)
    {
        // Without a session, a player nation or its definition, the authored text is used.
        GameSession* session = GameSession::GetCurrent();
        scriptrt::String* name = EventDefinitionNationName(session != nullptr ? session->GetPlayerNation() : nullptr);
        return name != nullptr ? name : action.targetText;
    }
    // The empty test keeps the draw from being asked for an index into nothing. An actor without
    // provinces gets the authored text.
    if (action.targetTextSource == 4 && actor != nullptr && !actor->GetProvinces().empty())
    {
        const auto& provinces = actor->GetProvinces();
        // Takes one number from the engine's generator per call, so resolving a text twice may
        // give two provinces and moves the random sequence on. With four provinces the index is 0
        // to 3.
        Province* province = provinces[VantoEngine::Random::Range(0, static_cast<int32_t>(provinces.size()))];
        if (province != nullptr && province->GetInfo() != nullptr)
            return province->GetInfo()->key;
    }
    return action.targetText;
}
} // namespace

// ---- ActionState ----

ActionState* ActionState::New(NationActionDefinition* action, Nation* nation, Nation* other)
{
    // Ties a carried-out action to the nations it ran for, so it can be ended against the same
    // pair later.
    auto* state = static_cast<ActionState*>(scriptrt::ObjectNew(StaticClass()));
    state->action = action;
    state->nation = nation;
    state->other = other;
    return state;
}

// An action without another nation reports -1, which equals the default in a saved value, so the
// two match on restore.
int32_t ActionState::GetOtherNationIndex() const
{
    return VantoEngine::IsAlive(other) ? other->GetIndex() : -1;
}

// Reads the effective value, while SetValue writes the plain one; the two need not be the same
// number.
float ActionState::GetValue() const
{
    return action != nullptr ? action->GetEffectiveValue() : 0.0f;
}

// The record keeps its own copy of the value, so both are written together; setting one alone
// would leave them in disagreement.
void ActionState::SetValue(float stateValue)
{
    if (action == nullptr)
        return;
    action->value = stateValue;
    if (action->record != nullptr)
        action->record->value = stateValue;
}

// ---- EventStage ----

EventStage* EventStage::New()
{
    // Lists and texts are filled here because ObjectNew alone leaves them unset; ShallowClone goes
    // around this on purpose and shares the lists.
    auto* stage = static_cast<EventStage*>(scriptrt::ObjectNew(StaticClass()));
    stage->actions = scriptrt::List<NationActionDefinition*>::New();
    stage->secondActions = scriptrt::List<NationActionDefinition*>::New();
    stage->stageTitle = EventDefinitionEmptyText();
    stage->stageTitleKey = EventDefinitionEmptyText();
    stage->hooks = scriptrt::List<EventHook*>::New();
    return stage;
}

void EventStage::AddHook(EventHook* hook)
{
    // A stage can be without a hook list, so it is made on demand.
    if (hooks == nullptr)
        hooks = scriptrt::List<EventHook*>::New();
    hooks->Add(hook);
}

void EventStage::RunHooks() const
{
    if (!IsHookStage())
        return;
    // Over a copy: a hook's call may start an event that runs stages of its own.
    GameList<EventHook*> list;
    // The entries are copied out before the first hook runs, so hooks added or removed meanwhile
    // do not disturb this pass.
    for (int32_t i = 0; i < GetHookCount(); ++i)
        list.push_back((*hooks)[i]);
    for (const EventHook* hook : list)
        if (hook != nullptr)
            hook->Run();
}

// Puts the first action list into order and looks up the title from its key. The second list keeps
// its authored order. Calling it again is harmless to the order, since the sort is stable.
void EventStage::PrepareTexts()
{
    if (actions != nullptr && actions->Count() > 1)
    {
        GameList<NationActionDefinition*> sorted;
        for (int32_t i = 0; i < actions->Count(); ++i)
            sorted.push_back((*actions)[i]);
        // Stable: actions of one order keep their authored order.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const NationActionDefinition* a, const NationActionDefinition* b)
                         {
                             // Null entries go to the end: A, null, B becomes A and B in their
                             // order, then null. Two nulls compare as equal, which the sort needs
                             // for a consistent ordering.
                             if (a == nullptr || b == nullptr)
                                 return a != nullptr;
                             return NationActionDefinition::CompareByOrder(a, b);
                         });
        // The sorted entries are written back into the same list object, so other holders of that
        // list see the new order too.
        for (int32_t i = 0; i < actions->Count(); ++i)
            (*actions)[i] = sorted[static_cast<size_t>(i)];
    }
    scriptrt::String* text = EventDefinitionLookUp(stageTitleKey);
    // A lookup that yields null is replaced, so the title stays non-null.
    stageTitle = text != nullptr ? text : EventDefinitionEmptyText();
}

// Copies the plain fields over but appends to the lists: copying a stage with two actions into one
// that already holds one leaves three. Clone gets an exact copy because it starts from an empty
// stage.
void EventStage::CopyFrom(const EventStage& other)
{
    stageTitle = other.stageTitle;
    stageTitleKey = other.stageTitleKey;
    stageValue1 = other.stageValue1;
    stageValue2 = other.stageValue2;
    twoSided = other.twoSided;
    firstNation = other.firstNation;
    secondNation = other.secondNation;
    stageFlag1 = other.stageFlag1;
    stageFlag2 = other.stageFlag2;
    // The callbacks are copied with the stage, so a clone calls the same handlers on the same
    // target.
    onNation = other.onNation;
    handlerTarget = other.handlerTarget;
    stageValue3 = other.stageValue3;
    onDone = other.onDone;
    stageKind = other.stageKind;
    // A hook holds only its name and number: the copies may share them.
    for (int32_t i = 0; i < other.GetHookCount(); ++i)
        AddHook((*other.hooks)[i]);
    if (actions == nullptr)
        actions = scriptrt::List<NationActionDefinition*>::New();
    if (secondActions == nullptr)
        secondActions = scriptrt::List<NationActionDefinition*>::New();
    // Cloned actions let the copy's values and target texts change without touching the source
    // stage.
    scriptrt::List<NationActionDefinition*>* first = EventDefinitionCloneActions(other.actions);
    for (int32_t i = 0; i < first->Count(); ++i)
        actions->Add((*first)[i]);
    scriptrt::List<NationActionDefinition*>* second = EventDefinitionCloneActions(other.secondActions);
    for (int32_t i = 0; i < second->Count(); ++i)
        secondActions->Add((*second)[i]);
}

EventStage* EventStage::Clone() const
{
    EventStage* stage = New();
    stage->CopyFrom(*this);
    return stage;
}

// Shares the action and hook lists with this stage, so adding an action to either shows in both.
// The sides, flags, third value and callbacks are not taken over and keep their defaults.
EventStage* EventStage::ShallowClone() const
{
    auto* stage = static_cast<EventStage*>(scriptrt::ObjectNew(StaticClass()));
    stage->actions = actions;
    stage->secondActions = secondActions;
    stage->stageValue1 = stageValue1;
    stage->stageValue2 = stageValue2;
    stage->stageTitle = stageTitle;
    stage->stageTitleKey = stageTitleKey;
    stage->stageKind = stageKind;
    stage->hooks = hooks;
    return stage;
}

// The order of the writes is the format: ReadFrom takes the fields back in exactly this sequence,
// so a change here needs the same change there. The callbacks are not written.
void EventStage::WriteTo(BinaryWriter& writer) const
{
    // Nations are stored as indices, with -1 for a missing or dead one.
    writer.WriteInt32(Nation::IsAlive(firstNation) ? firstNation->GetIndex() : -1);
    writer.WriteInt32(Nation::IsAlive(secondNation) ? secondNation->GetIndex() : -1);
    writer.WriteInt32(stageValue1);
    writer.WriteInt32(stageValue2);
    writer.WriteText(stageTitle != nullptr ? stageTitle : EventDefinitionEmptyText());
    writer.WriteText(stageTitleKey != nullptr ? stageTitleKey : EventDefinitionEmptyText());
    writer.WriteBool(twoSided);
    writer.WriteBool(stageFlag1);
    writer.WriteBool(stageFlag2);
    writer.WriteInt32(stageValue3);
    // The first list must come before the second, because the stream carries a count per list but
    // no name.
    for (const scriptrt::List<NationActionDefinition*>* list : {actions, secondActions})
    {
        auto* mutableList = const_cast<scriptrt::List<NationActionDefinition*>*>(list);
        const int32_t count = list != nullptr ? list->Count() : 0;
        writer.WriteInt32(count);
        for (int32_t i = 0; i < count; ++i)
        {
            // A null entry is written as a new default action. Skipping it would leave fewer
            // actions in the stream than the count announced.
            NationActionDefinition* action = (*mutableList)[i];
            (action != nullptr ? action : NationActionDefinition::New())->Write(writer);
        }
    }
    writer.WriteInt32(stageKind);
    // Null hooks are left out, so they are left out of the count as well: three entries with one
    // null write 2 and then two hooks.
    int32_t hookCount = 0;
    for (int32_t i = 0; i < GetHookCount(); ++i)
        hookCount += (*hooks)[i] != nullptr ? 1 : 0;
    writer.WriteInt32(hookCount);
    for (int32_t i = 0; i < GetHookCount(); ++i)
        if (const EventHook* hook = (*hooks)[i])
            hook->WriteTo(writer);
}

// Returns null on bad input and leaves the reader marked as failed, so the caller must test for
// both an absent stage and a spoiled stream. The registry may be null; the stage then has no
// sides.
EventStage* EventStage::ReadFrom(BinaryReader& reader, const WorldRegistry* registry)
{
    EventStage* stage = New();
    // Both indices are read before any lookup, since the stream holds them next to each other. A
    // negative index means no nation and is not looked up.
    const int32_t first = reader.ReadInt32();
    const int32_t second = reader.ReadInt32();
    stage->firstNation = registry != nullptr && first >= 0 ? registry->GetNationByIndex(first) : nullptr;
    stage->secondNation = registry != nullptr && second >= 0 ? registry->GetNationByIndex(second) : nullptr;
    stage->stageValue1 = reader.ReadInt32();
    stage->stageValue2 = reader.ReadInt32();
    stage->stageTitle = reader.ReadText();
    stage->stageTitleKey = reader.ReadText();
    stage->twoSided = reader.ReadBool();
    stage->stageFlag1 = reader.ReadBool();
    stage->stageFlag2 = reader.ReadBool();
    stage->stageValue3 = reader.ReadInt32();
    for (scriptrt::List<NationActionDefinition*>* list : {stage->actions, stage->secondActions})
    {
        // The count is checked before the loop, so a huge number cannot make it create actions the
        // stream has no bytes for.
        const int32_t count = reader.ReadInt32();
        // Each action takes bytes: a count beyond what is left is a forged one.
        if (reader.Failed() || count < 0 || count > kMaxActions || static_cast<size_t>(count) > reader.Remaining())
        {
            reader.MarkFailed();
            return nullptr;
        }
        // Reading stops at the first failure. If the last action is the one that fails, the check
        // after the hook count catches it.
        for (int32_t i = 0; i < count && !reader.Failed(); ++i)
        {
            NationActionDefinition* action = NationActionDefinition::New();
            action->Read(reader);
            list->Add(action);
        }
    }
    stage->stageKind = reader.ReadInt32();
    // The division by 5 turns the bytes left into the most hooks that could fit: with 12 bytes
    // left, a count of 3 is refused and 2 may go on.
    const int32_t hookCount = reader.ReadInt32();
    // Each hook takes at least its text's length byte and its number's four.
    if (reader.Failed() || hookCount < 0 || hookCount > kMaxHooks ||
        static_cast<size_t>(hookCount) > reader.Remaining() / 5)
    {
        reader.MarkFailed();
        return nullptr;
    }
    // A hook that reads as null is not added, so the list has no gaps.
    for (int32_t i = 0; i < hookCount && !reader.Failed(); ++i)
        if (EventHook* hook = EventHook::ReadFrom(reader))
            stage->AddHook(hook);
    if (reader.Failed())
        return nullptr;
    // Runs last because it needs the actions and the title key. It replaces the title read from
    // the stream with a fresh lookup, so the title follows the text table in use now.
    stage->PrepareTexts();
    return stage;
}

// ---- ScenarioEventDefinition ----

scriptrt::String* ScenarioEventDefinition::GetDefaultKey()
{
    // The same string object is returned on each call, so new definitions share it as their key
    // until they get their own.
    static scriptrt::String* const key = scriptrt::StringNew(Keys::kEventDefaultKey);
    return key;
}

ScenarioEventDefinition* ScenarioEventDefinition::New()
{
    auto* definition = static_cast<ScenarioEventDefinition*>(scriptrt::ObjectNew(StaticClass()));
    definition->InitialiseDefinition();
    return definition;
}

ScenarioEventDefinition* ScenarioEventDefinition::New(ConditionOverride override)
{
    // The override replaces the condition list in CheckConditions; selecting targets still goes
    // through FindTargets.
    ScenarioEventDefinition* definition = New();
    definition->conditionOverride = override;
    return definition;
}

// The selector part is set up first. The target list is created here as well, since a plain
// selector leaves it null until its first evaluation.
void ScenarioEventDefinition::InitialiseDefinition()
{
    InitialiseSelector();
    targets = scriptrt::List<EventTarget*>::New();
    stages = scriptrt::List<EventStage*>::New();
    eventKey = GetDefaultKey();
    title = EventDefinitionEmptyText();
    titleKey = EventDefinitionEmptyText();
    body = EventDefinitionEmptyText();
    bodyKey = EventDefinitionEmptyText();
    chainKey = EventDefinitionEmptyText();
}

// Any index outside the list gives null, including the -1 of a running event with no stage chosen,
// and the methods that run a stage then do nothing.
EventStage* ScenarioEventDefinition::GetStage(int32_t index) const
{
    if (stages == nullptr || index < 0 || index >= stages->Count())
        return nullptr;
    return (*stages)[index];
}

void ScenarioEventDefinition::AddStage(EventStage* stage)
{
    if (stages == nullptr)
        stages = scriptrt::List<EventStage*>::New();
    stages->Add(stage);
}

// Titles and bodies are derived from their keys, so this must run again after the keys or the text
// table change. Null stages are passed over.
void ScenarioEventDefinition::PrepareTexts()
{
    title = EventDefinitionLookUp(titleKey);
    body = EventDefinitionLookUp(bodyKey);
    for (int32_t i = 0; i < GetStageCount(); ++i)
    {
        if (EventStage* stage = (*stages)[i])
            stage->PrepareTexts();
    }
}

// Overwrites the other definition and mixes depths: stages are cloned, conditions and subjects get
// new lists with shared entries, and the target list is shared as a whole. The serial is not
// copied; Clone adds it.
void ScenarioEventDefinition::CopyTo(ScenarioEventDefinition& other) const
{
    other.eventKey = eventKey;
    other.id = id;
    other.title = title;
    other.titleKey = titleKey;
    other.body = body;
    other.bodyKey = bodyKey;
    other.extra = extra;
    other.poolBMember = poolBMember;
    other.poolCMember = poolCMember;
    other.repeatInterval = repeatInterval;
    other.used = used;
    other.targetMode = targetMode;
    other.intervalDays = intervalDays;
    other.repeats = repeats;
    other.context = context;
    other.image = image;
    other.resolveWithoutPopup = resolveWithoutPopup;
    other.resolveForComputer = resolveForComputer;
    other.oneShot = oneShot;
    other.flag10 = flag10;
    other.nextDay = nextDay;
    other.flag11 = flag11;
    other.chainStartDelay = chainStartDelay;
    other.nation = nation;
    other.excludedFromRandomPools = excludedFromRandomPools;
    other.chainKey = chainKey;
    // A new list with the same subjects: adding a subject to one definition does not show in the
    // other, but changing a subject does.
    other.subjects = scriptrt::List<ScenarioEventSubject*>::New();
    for (int32_t i = 0; i < GetSubjectCount(); ++i)
        other.subjects->Add((*subjects)[i]);
    other.showLevels = showLevels;
    other.showSubjectDetails = showSubjectDetails;
    other.hideSubjects = hideSubjects;
    other.conditionOverride = conditionOverride;
    other.targetOverride = targetOverride;
    // The base part: the targets reference, the conditions as a new list, its settings.
    CopySettingsTo(other);
    // Replaces the separate list CopySettingsTo has just made, so both definitions hold the same
    // targets. They part when either is evaluated, as Evaluate assigns a new list.
    other.targets = targets;
    // Adding or removing conditions on the copy leaves the source's list alone, while an edit of a
    // condition reaches both.
    other.conditions = scriptrt::List<ModuleCondition*>::New();
    for (int32_t i = 0; conditions != nullptr && i < conditions->Count(); ++i)
        other.conditions->Add((*conditions)[i]);
    other.autoStart = autoStart;
    other.stages = scriptrt::List<EventStage*>::New();
    for (int32_t i = 0; i < GetStageCount(); ++i)
    {
        EventStage* stage = (*stages)[i];
        // Stages are cloned so that running or editing one copy's actions does not affect the
        // other. Null stages keep their place, because stages are chosen by index.
        other.stages->Add(stage != nullptr ? stage->Clone() : nullptr);
    }
}

// Unlike CopyTo alone, this ends with both definitions using one condition list, so a condition
// added to either counts for both.
void ScenarioEventDefinition::CopyFrom(ScenarioEventDefinition& other)
{
    other.CopyTo(*this);
    // The conditions are taken over as the same list.
    conditions = other.conditions;
}

// Carries the serial over too, so a clone can be told to stem from the same definition as its
// source.
ScenarioEventDefinition* ScenarioEventDefinition::Clone() const
{
    ScenarioEventDefinition* copy = New();
    CopyTo(*copy);
    copy->serial = serial;
    return copy;
}

// An override takes the place of the evaluation entirely, so filling the targets is then its task.
void ScenarioEventDefinition::FindTargets(Nation* forNation)
{
    if (targetOverride != nullptr)
        targetOverride(this, forNation);
    else
        Evaluate(forNation);
}

// No conditions means the event may happen. This is the opposite of Evaluate, where an empty list
// selects no targets.
bool ScenarioEventDefinition::CheckConditions(Nation* forNation)
{
    if (conditionOverride != nullptr)
        return conditionOverride(this, forNation);
    if (conditions == nullptr || conditions->Count() == 0)
        return true;
    return ModuleCondition::EvaluateAll(conditions, forNation);
}

// Lets the conditions take their reference from the given nation. They are shared with copies made
// by CopyTo, so those copies see the captured reference as well.
void ScenarioEventDefinition::ApplyConditions(Nation* forNation)
{
    for (int32_t i = 0; conditions != nullptr && i < conditions->Count(); ++i)
    {
        if (ModuleCondition* condition = (*conditions)[i])
            condition->CaptureReference(forNation);
    }
}

void ScenarioEventDefinition::ScheduleNext()
{
    // Counts on from the last due day, not from today: 100 with an interval of 30 gives 130. A
    // negative day counts as 0, so -1 gives 30.
    nextDay = std::max(nextDay, 0) + intervalDays;
}

// The single place where an action takes effect: clone it, set its target text, create its record,
// apply it and note its state. The unnamed number is accepted but not used.
void ScenarioEventDefinition::CarryOutAction(NationActionDefinition* action, Nation* actor, Nation* target,
                                             scriptrt::String* targetName, const EventStage& stage, int32_t,
                                             bool restore, int32_t endDay, scriptrt::List<ActionState*>* states)
{
    // Each carried-out action works on its own copy: the copy holds the records it filed, so ending
    // it takes out exactly what it wrote, also when one action ran against several targets.
    NationActionDefinition* running = action->Clone();
    // Set on the clone, so the authored text survives for the next run. A null name leaves the
    // cloned text as it is.
    if (targetName != nullptr)
        running->targetText = targetName;
    ActionCreation creation;
    // The stage's second value is the duration handed to the created action; the end day is passed
    // separately.
    creation.duration = stage.stageValue2;
    creation.text = title;
    creation.extraObject = context;
    creation.sourceName =
        scriptrt::StringNew((std::string(Keys::kEventSourcePrefix) + EventDefinitionUtf8(eventKey)).c_str());
    creation.endDay = endDay;
    // When no action is created, nothing is applied and no state is noted, so there is nothing to
    // end later. Creation comes before Apply.
    if (running->CreateAction(actor, target, creation) == nullptr)
        return;
    // A script action without a target acts on its resolved text (a contest's id, a province's key), not
    // on the event's title that every other action's record shows.
    const bool scriptText = target == nullptr && action->kind == kScriptModuleKind && targetName != nullptr;
    // The last argument is false on a restore and true on a first application.
    running->Apply(actor, target, scriptText ? targetName : nullptr, !restore);
    // The state holds the clone and not the authored action. Without a list the caller has no
    // handle for ending the action through EndOption.
    if (states != nullptr)
        states->Add(ActionState::New(running, actor, target));
}

// Runs one stage in one of three modes: normally, as a preview that only adds labels, or as a
// restore that applies the actions but skips the hooks and callbacks at the end.
void ScenarioEventDefinition::CarryOut(int32_t stageIndex, Nation* actor, bool filter, int32_t value, bool preview,
                                       scriptrt::List<scriptrt::String*>* previewLabels,
                                       scriptrt::List<ActionState*>* states, bool restore, int32_t endDay)
{
    EventStage* stage = GetStage(stageIndex);
    if (stage == nullptr)
        return;
    // In a one-sided stage the actions meet the event's targets; in a two-sided one each action
    // list meets its own nation. The filter and the labels exist only in the one-sided branch.
    if (!stage->twoSided)
    {
        int32_t counter = 0;
        for (int32_t i = 0; stage->actions != nullptr && i < stage->actions->Count(); ++i)
        {
            NationActionDefinition* action = (*stage->actions)[i];
            // Skipped before the counter moves, so labels number the actions that remain: if the
            // filter drops the first of three, the other two get 0 and 1.
            if (action == nullptr || (filter && EventDefinitionIsExcluded(*action)))
                continue;
            // The label is made from the event key, the stage index and the counter. It does not
            // depend on the target.
            const std::string label = EventDefinitionUtf8(eventKey) + Keys::kEventActionLabelSeparator +
                                      std::to_string(stageIndex) + Keys::kEventActionLabelSeparator +
                                      std::to_string(counter);
            if (action->usesTarget)
            {
                for (int32_t t = 0; targets != nullptr && t < targets->Count(); ++t)
                {
                    EventTarget* entry = (*targets)[t];
                    Nation* target = entry != nullptr ? entry->nation : nullptr;
                    if (preview)
                    {
                        // One label is added per target, so an action with three targets adds the
                        // same label three times. Dead or missing targets count here too, since
                        // the liveness test comes later.
                        if (previewLabels != nullptr)
                            previewLabels->Add(scriptrt::StringNew(label.c_str()));
                        continue;
                    }
                    // A target may have been removed between the selection and this moment, for
                    // instance while the event was waiting.
                    if (!EventDefinitionNationIsLive(target))
                        continue;
                    CarryOutAction(action, actor, target, EventDefinitionNationName(target), *stage, value, restore,
                                   endDay, states);
                }
            }
            else if (preview)
            {
                if (previewLabels != nullptr)
                    previewLabels->Add(scriptrt::StringNew(label.c_str()));
            }
            else
            {
                // The text is resolved anew for each action, so two actions aimed at a random
                // province may name different ones.
                CarryOutAction(action, actor, nullptr, EventDefinitionResolveTargetText(*action, actor), *stage, value,
                               restore, endDay, states);
            }
            ++counter;
        }
    }
    else if (stage->firstNation != nullptr && stage->secondNation != nullptr && !preview)
    {
        // Both lists run for the same actor; the side is only the target. Actions that use no
        // target resolve their text just as in a one-sided stage.
        const auto runSide = [&](scriptrt::List<NationActionDefinition*>* list, Nation* side)
        {
            for (int32_t i = 0; list != nullptr && i < list->Count(); ++i)
            {
                NationActionDefinition* action = (*list)[i];
                if (action == nullptr)
                    continue;
                if (action->usesTarget)
                    CarryOutAction(action, actor, side, EventDefinitionNationName(side), *stage, 0, restore, endDay,
                                   states);
                else
                    CarryOutAction(action, actor, nullptr, EventDefinitionResolveTargetText(*action, actor), *stage, 0,
                                   restore, endDay, states);
            }
        };
        // The first side's actions are complete before the second side's begin, so the second list
        // works on what the first has changed.
        runSide(stage->actions, stage->firstNation);
        runSide(stage->secondActions, stage->secondNation);
    }
    // A preview must leave the game unchanged, so it stops before the hooks and callbacks.
    if (preview || restore)
        return;
    // A loaded game restores its stages' actions but never calls a hook again: the programs and contests
    // it started were saved with their own records.
    stage->RunHooks();
    // Follows the stage's own hooks. Without a current manager this step is left out and the
    // callbacks still run.
    if (const ScenarioEventManager* manager = ScenarioEventManager::GetCurrent())
        manager->RunEventParameters(eventKey);
    // The two callbacks come last, after the actions and hooks, so they see the finished result;
    // the one that gets the actor goes first.
    if (stage->onNation != nullptr)
        stage->onNation(stage, actor);
    if (stage->onDone != nullptr)
        stage->onDone(stage);
}

// Collects no states and gives no end day, so what it carries out cannot be ended through
// EndOption. The unnamed object is not used.
void ScenarioEventDefinition::RunStage(int32_t stageIndex, Nation* actor, scriptrt::ManagedObject*, bool filter,
                                       int32_t value, bool preview, scriptrt::List<scriptrt::String*>* previewLabels)
{
    CarryOut(stageIndex, actor, filter, value, preview, previewLabels, nullptr, false, 0);
}

// Applies the stage unfiltered and hands the resulting states to the caller, who needs the same
// list for EndOption and ApplyDailyActions.
void ScenarioEventDefinition::ApplyOption(int32_t stageIndex, Nation* actor, scriptrt::List<ActionState*>* states,
                                          bool restore, int32_t endDay, bool)
{
    CarryOut(stageIndex, actor, false, 0, false, nullptr, states, restore, endDay);
}

// Ends the clones against the nations they were applied to. The list is not emptied here, so the
// caller must not pass the same states again after they have ended.
void ScenarioEventDefinition::EndOption(scriptrt::List<ActionState*>* states)
{
    for (int32_t i = 0; states != nullptr && i < states->Count(); ++i)
    {
        ActionState* state = (*states)[i];
        if (state != nullptr && state->action != nullptr)
            state->action->End(state->nation, state->other);
    }
}

// Picks out the refreshed kind, the one whose effect is renewed day by day. The other states in
// the list are left untouched.
void ScenarioEventDefinition::ApplyDailyActions(scriptrt::List<ActionState*>* states)
{
    for (int32_t i = 0; states != nullptr && i < states->Count(); ++i)
    {
        ActionState* state = (*states)[i];
        if (state != nullptr && state->action != nullptr &&
            state->action->kind == NationActionDefinition::kRefreshedKind)
            state->action->ApplyRecordModifier(state->nation, state->other);
    }
}

// Runs the first action list alone: no labels, hooks, callbacks or states, and the two-sided flag
// is not looked at.
void ScenarioEventDefinition::ExecuteStage(int32_t stageIndex, Nation* actor)
{
    EventStage* stage = GetStage(stageIndex);
    if (stage == nullptr)
        return;
    for (int32_t i = 0; stage->actions != nullptr && i < stage->actions->Count(); ++i)
    {
        NationActionDefinition* action = (*stage->actions)[i];
        if (action == nullptr)
            continue;
        if (!action->usesTarget)
        {
            // The name is null, so the authored target text is used as it stands; no player name
            // or random province is put in.
            CarryOutAction(action, actor, nullptr, nullptr, *stage, 0, false, 0, nullptr);
            continue;
        }
        for (int32_t t = 0; targets != nullptr && t < targets->Count(); ++t)
        {
            EventTarget* entry = (*targets)[t];
            Nation* target = entry != nullptr ? entry->nation : nullptr;
            // One clone per live target, so an action with three targets of which one is removed
            // runs twice.
            if (EventDefinitionNationIsLive(target))
                CarryOutAction(action, actor, target, EventDefinitionNationName(target), *stage, 0, false, 0, nullptr);
        }
    }
}

// The sides come from the caller and not from the stage's own two nations, so the stage needs
// neither those nor its two-sided flag.
void ScenarioEventDefinition::ExecuteStageSides(int32_t stageIndex, Nation* actor, Nation* first, Nation* second)
{
    EventStage* stage = GetStage(stageIndex);
    if (stage == nullptr)
        return;
    const auto runSide = [&](scriptrt::List<NationActionDefinition*>* list, Nation* side)
    {
        for (int32_t i = 0; list != nullptr && i < list->Count(); ++i)
        {
            // An action that uses no target gets neither a nation nor a name and falls back to its
            // authored text.
            if (NationActionDefinition* action = (*list)[i])
                CarryOutAction(action, actor, action->usesTarget ? side : nullptr,
                               action->usesTarget ? EventDefinitionNationName(side) : nullptr, *stage, 0, false, 0,
                               nullptr);
        }
    };
    runSide(stage->actions, first);
    runSide(stage->secondActions, second);
}

// Works like ExecuteStage but carries out just the actions with timed tracking; the rest of the
// stage is passed over.
void ScenarioEventDefinition::ExecuteStageRewards(int32_t stageIndex, Nation* actor)
{
    EventStage* stage = GetStage(stageIndex);
    if (stage == nullptr)
        return;
    for (int32_t i = 0; stage->actions != nullptr && i < stage->actions->Count(); ++i)
    {
        NationActionDefinition* action = (*stage->actions)[i];
        if (action == nullptr || action->tracking != NationActionDefinition::kTrackingTimed)
            continue;
        if (!action->usesTarget)
        {
            CarryOutAction(action, actor, nullptr, nullptr, *stage, 0, false, 0, nullptr);
            continue;
        }
        for (int32_t t = 0; targets != nullptr && t < targets->Count(); ++t)
        {
            EventTarget* entry = (*targets)[t];
            // The entry is tested before its nation is read, since a target list may hold null
            // entries.
            if (entry != nullptr && EventDefinitionNationIsLive(entry->nation))
                CarryOutAction(action, actor, entry->nation, EventDefinitionNationName(entry->nation), *stage, 0, false,
                               0, nullptr);
        }
    }
}

SCRIPTRT_CLASS(ActionState, "Game.dll", "Game", "ActionState", scriptrt::ManagedObject)
{
    c.AddField("action", &ActionState::action);
    c.AddField("nation", &ActionState::nation);
    c.AddField("other", &ActionState::other);
}

SCRIPTRT_CLASS(EventStage, "Game.dll", "Game", "EventStage", scriptrt::ManagedObject)
{
    c.Serializable();
    // The title is not serialized because PrepareTexts derives it from the key that follows.
    c.AddField("stageTitle", &EventStage::stageTitle, scriptrt::kFieldPublicNotSerialized);
    c.AddField("stageTitleKey", &EventStage::stageTitleKey);
    c.AddField("stageValue1", &EventStage::stageValue1);
    c.AddField("stageValue2", &EventStage::stageValue2);
    c.AddField("twoSided", &EventStage::twoSided);
    c.AddField("actions", &EventStage::actions);
    c.AddField("secondActions", &EventStage::secondActions);
    // The two sides are set while the game runs, so the metadata leaves them out; WriteTo stores
    // them as indices instead.
    c.AddField("firstNation", &EventStage::firstNation, scriptrt::kFieldPublicNotSerialized);
    c.AddField("secondNation", &EventStage::secondNation, scriptrt::kFieldPublicNotSerialized);
    c.AddField("stageFlag1", &EventStage::stageFlag1);
    c.AddField("stageFlag2", &EventStage::stageFlag2);
    c.AddField("stageValue3", &EventStage::stageValue3);
    c.AddField("stageKind", &EventStage::stageKind);
    c.AddField("hooks", &EventStage::hooks);
}

// A nation counts as computer-run only if it is alive and not the player. For the player, or for
// null, resolveForComputer has no effect and resolveWithoutPopup alone decides.
bool ScenarioEventDefinition::ResolvesWithoutPopup(const Nation* nation) const
{
    const bool computer = Nation::IsAlive(nation) && !nation->IsPlayer();
    return (resolveForComputer && computer) || resolveWithoutPopup;
}

// An index outside the list gives null, so callers may ask for the first subject of an event that
// has none.
ScenarioEventSubject* ScenarioEventDefinition::GetSubject(int32_t index) const
{
    return index >= 0 && index < GetSubjectCount() ? (*subjects)[index] : nullptr;
}

// The subject list is created on first use, since a new definition starts without setting one up.
void ScenarioEventDefinition::AddSubject(ScenarioEventSubject* subject)
{
    if (subjects == nullptr)
        subjects = scriptrt::List<ScenarioEventSubject*>::New();
    subjects->Add(subject);
}

// The first subject decides for the whole event; later ones are not looked at, and an event
// without subjects does not use the layout.
bool ScenarioEventDefinition::UsesRecordLayout() const
{
    const ScenarioEventSubject* first = GetSubject(0);
    return first != nullptr && first->GetKind() == ScenarioEventSubject::kRecord;
}

// Registers the definition on top of the selector, whose conditions and flags come from the base
// class. Looked-up texts and running state, such as the next day and the used mark, are kept out
// of serialization.
SCRIPTRT_CLASS(ScenarioEventDefinition, "Game.dll", "Game", "ScenarioEventDefinition", EventTargetSelector)
{
    c.Serializable();
    c.AddField("id", &ScenarioEventDefinition::id, scriptrt::kFieldPublicNotSerialized);
    c.AddField("eventKey", &ScenarioEventDefinition::eventKey);
    c.AddField("title", &ScenarioEventDefinition::title, scriptrt::kFieldPublicNotSerialized);
    c.AddField("titleKey", &ScenarioEventDefinition::titleKey);
    c.AddField("body", &ScenarioEventDefinition::body, scriptrt::kFieldPublicNotSerialized);
    c.AddField("bodyKey", &ScenarioEventDefinition::bodyKey);
    c.AddField("autoStart", &ScenarioEventDefinition::autoStart);
    c.AddField("poolBMember", &ScenarioEventDefinition::poolBMember);
    c.AddField("poolCMember", &ScenarioEventDefinition::poolCMember);
    c.AddField("resolveWithoutPopup", &ScenarioEventDefinition::resolveWithoutPopup);
    c.AddField("resolveForComputer", &ScenarioEventDefinition::resolveForComputer);
    c.AddField("oneShot", &ScenarioEventDefinition::oneShot);
    c.AddField("repeats", &ScenarioEventDefinition::repeats);
    c.AddField("used", &ScenarioEventDefinition::used, scriptrt::kFieldPublicNotSerialized);
    c.AddField("targetMode", &ScenarioEventDefinition::targetMode);
    c.AddField("intervalDays", &ScenarioEventDefinition::intervalDays);
    c.AddField("nation", &ScenarioEventDefinition::nation, scriptrt::kFieldPublicNotSerialized);
    c.AddField("repeatInterval", &ScenarioEventDefinition::repeatInterval);
    c.AddField("excludedFromRandomPools", &ScenarioEventDefinition::excludedFromRandomPools);
    c.AddField("flag10", &ScenarioEventDefinition::flag10);
    c.AddField("stages", &ScenarioEventDefinition::stages);
    c.AddField("nextDay", &ScenarioEventDefinition::nextDay, scriptrt::kFieldPublicNotSerialized);
    c.AddField("flag11", &ScenarioEventDefinition::flag11);
    c.AddField("chainStartDelay", &ScenarioEventDefinition::chainStartDelay);
    c.AddField("serial", &ScenarioEventDefinition::serial, scriptrt::kFieldPublicNotSerialized);
    c.AddField("chainKey", &ScenarioEventDefinition::chainKey);
    c.AddField("subjects", &ScenarioEventDefinition::subjects, scriptrt::kFieldPublicNotSerialized);
    c.AddField("showLevels", &ScenarioEventDefinition::showLevels);
    c.AddField("showSubjectDetails", &ScenarioEventDefinition::showSubjectDetails);
    c.AddField("hideSubjects", &ScenarioEventDefinition::hideSubjects);
}
} // namespace Game
