/*
 * Keeps the one live content pack and hands its programs, events and event parameters to the
 * managers of the running game. Awake claims the static slot and fills gaps in the scene data;
 * Refresh does the hand-over and puts the pack on the clock, whose steps then reach Tick until
 * OnDestroy takes it off. Starting or stopping a program goes through the program registry when
 * that holds the very same object, and straight to the program otherwise. The switch and the
 * changed flag are static and so outlast a single pack, while the changed handlers belong to the
 * instance.
 */
#include "Game/Rules/Content/ContentPack.h"

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Rules/Content/ContentEvent.h"
#include "Game/Rules/Content/ContentEventParameter.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "Game/Rules/Programs/NationalProgram.h"
#include "Game/Rules/Programs/ProgramObjectiveManager.h"
#include "Game/Rules/Programs/ProgramRegistry.h"
#include "Game/Rules/Programs/ProgramStateModule.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// A static: the collector sees it.
ContentPack* s_ContentPack = nullptr;
} // namespace

void ContentPack::Awake()
{
    // A destroyed pack can still leave a non-null pointer here, so liveness is tested as well. A
    // second pack that wakes while the first is alive does not take the slot.
    if (s_ContentPack == nullptr || !VantoEngine::IsAlive(s_ContentPack))
        s_ContentPack = this;
    if (taskGroups == nullptr)
        taskGroups = scriptrt::List<ProgramObjectiveStage*>::New();
    if (programs == nullptr)
        programs = scriptrt::List<NationalProgram*>::New();
    stopTitleKey = TextKeyOr(stopTitleKey, Keys::kProgramStopTitleKey);
    stopTextKey = TextKeyOr(stopTextKey, Keys::kProgramStopTextKey);
    reactivateTitleKey = TextKeyOr(reactivateTitleKey, Keys::kProgramReactivateTitleKey);
    reactivateBeforeKey = TextKeyOr(reactivateBeforeKey, Keys::kProgramReactivateBeforeKey);
    reactivateAfterKey = TextKeyOr(reactivateAfterKey, Keys::kProgramReactivateAfterKey);
    shortfallKey = TextKeyOr(shortfallKey, Keys::kProgramShortfallKey);
    LoadSwitchPreference();
}

void ContentPack::OnDestroy()
{
    // Leaves the same group 0 that Refresh joins, so the two numbers must stay equal.
    if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(this, 0);
    // Only the holder empties the slot: destroying a surplus pack must not unseat the live one.
    if (s_ContentPack == this)
        s_ContentPack = nullptr;
}

ContentPack* ContentPack::GetInstance()
{
    return s_ContentPack != nullptr && VantoEngine::IsAlive(s_ContentPack) ? s_ContentPack : nullptr;
}

NationalProgram* ContentPack::FindProgram(const scriptrt::String* id) const
{
    // The list may be null and may have null entries; both are passed over. With duplicate keys
    // the first program in list order wins.
    for (int32_t i = 0; programs != nullptr && i < programs->Count(); ++i)
        if (NationalProgram* program = (*programs)[i]; program != nullptr && scriptrt::StringEquals(program->key, id))
            return program;
    return nullptr;
}

const GameList<ScenarioObjective*>& ContentPack::GetAllTasks()
{
    if (!m_TasksBuilt)
    {
        // A flag marks the work as done, not a filled list, so a pack without tasks is not walked
        // again on each request. Groups added to the pack after the first call do not show up in
        // the result.
        m_TasksBuilt = true;
        for (int32_t g = 0; taskGroups != nullptr && g < taskGroups->Count(); ++g)
        {
            const ProgramObjectiveStage* group = (*taskGroups)[g];
            for (int32_t t = 0; group != nullptr && group->objectives != nullptr && t < group->objectives->Count(); ++t)
                if (const ScenarioObjective* task = (*group->objectives)[t])
                    m_AllTasks.push_back(ScenarioObjective::CopyDesign(*task));
        }
    }
    return m_AllTasks;
}

void ContentPack::Refresh()
{
    if (ScenarioEventManager* events = ScenarioEventManager::GetCurrent())
    {
        // Clearing first is what lets Refresh run repeatedly without listing an event twice.
        events->ClearChainEvents();
        for (int32_t i = 0; programs != nullptr && i < programs->Count(); ++i)
        {
            NationalProgram* program = (*programs)[i];
            ContentEvent* event = program != nullptr ? program->contentEvent : nullptr;
            if (event == nullptr)
                continue;
            // The event carries its program's key, taken afresh on each refresh, so it follows a
            // key changed in between.
            event->programId = program->key;
            // The record's content flag.
            event->flag10 = true;
            if (program->eventInRandomList)
                events->AddRandomChainEvent(event);
            else
                events->AddChainEvent(event);
        }
        RegisterEventParameters();
    }
    // The pack's programs answer the registry's start, stop and progress hooks as the scenario's do.
    if (ProgramRegistry* registry = ProgramRegistry::GetCurrent(); registry != nullptr && registry->programs != nullptr)
        for (int32_t i = 0; programs != nullptr && i < programs->Count(); ++i)
            if (NationalProgram* program = (*programs)[i];
                program != nullptr && registry->FindByKey(program->key) != program)
                registry->programs->Add(program);
    // The parameters' hooks may name the pack's own programs: checked once these have joined.
    if (ScenarioEventManager* events = ScenarioEventManager::GetCurrent())
        (void)events->ReportEventParameterProblems();
    if (ProgramObjectiveManager* tasks = ProgramObjectiveManager::GetCurrent())
    {
        // The cycle is reset before it joins the clock, so its first step there starts from the
        // reset state.
        tasks->Reset();
        tasks->JoinClock();
    }
    if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
        clock->AddToTimeGroup(this, 0);
}

void ContentPack::RegisterEventParameters() const
{
    // Looks the manager up itself, and without one the loop does not start. Null parameters are
    // skipped here.
    ScenarioEventManager* events = ScenarioEventManager::GetCurrent();
    for (int32_t i = 0; events != nullptr && eventParameters != nullptr && i < eventParameters->Count(); ++i)
        if (const ContentEventParameter* parameter = (*eventParameters)[i]; parameter != nullptr)
            events->RegisterEventParameter(parameter->event, parameter->hooks);
}

void ContentPack::Tick()
{
    // Only programs in the ended state lose progress; the others keep theirs. With
    // stoppedProgressLoss 3, an ended program at 40 is set to 37 on this step and to 34 on the
    // next. The default loss of 0 takes nothing away.
    for (int32_t i = 0; programs != nullptr && i < programs->Count(); ++i)
        if (NationalProgram* program = (*programs)[i];
            program != nullptr && program->GetState() == ProgramStateModule::kEnded)
            program->SetProgress(program->GetProgress() - static_cast<float>(stoppedProgressLoss));
}

bool ContentPack::ActivateProgram(const scriptrt::String* id)
{
    NationalProgram* program = FindProgram(id);
    if (program == nullptr)
        return false;
    // The registry looks programs up by key, so the result is compared by pointer: another program
    // with the same key must not be started in place of the pack's own. On this path the
    // registry's answer is returned and SetChanged is not called here.
    if (ProgramRegistry* registry = ProgramRegistry::GetCurrent();
        registry != nullptr && registry->FindByKey(id) == program)
        return registry->StartProgram(id);
    // Reached without a registry, or when it does not hold this program. The changed event then
    // has to be raised here, and the result is true whatever state the program was in.
    program->Start();
    SetChanged(true);
    return true;
}

bool ContentPack::StopProgram(const scriptrt::String* id)
{
    NationalProgram* program = FindProgram(id);
    if (program == nullptr)
        return false;
    // The same pointer test as in ActivateProgram, so that both calls act on the same object by
    // the same route.
    if (ProgramRegistry* registry = ProgramRegistry::GetCurrent();
        registry != nullptr && registry->FindByKey(id) == program)
        return registry->StopProgram(id);
    program->End();
    SetChanged(true);
    return true;
}

void ContentPack::AddChangedHandler(ContentChangedHandler* handler)
{
    // The combine works on the address of the field, since adding a handler may put a different
    // delegate in the slot. The cast only presents the typed slot as one of the base delegate
    // type.
    scriptrt::DelegateSlotCombine(reinterpret_cast<scriptrt::Delegate**>(&changed), handler);
}

void ContentPack::RemoveChangedHandler(ContentChangedHandler* handler)
{
    scriptrt::DelegateSlotRemove(reinterpret_cast<scriptrt::Delegate**>(&changed), handler);
}

void ContentPack::SetChanged(bool value)
{
    // The flag is stored before the handlers run, so a handler that asks HasChanged sees the new
    // value and may clear it. Passing false only clears the flag and calls no handler. Without a
    // live pack the flag is still kept for a later reader.
    s_Changed = value;
    ContentPack* pack = GetInstance();
    if (value && pack != nullptr && pack->changed != nullptr)
        scriptrt::DelegateCall(pack->changed);
}

void ContentPack::LoadSwitchPreference()
{
    scriptrt::String* key = scriptrt::StringNew(Keys::kProgramsSwitchedOffPreference);
    // HasKey tells a missing preference from a stored 0; both mean on, but only the missing one is
    // written.
    if (VantoEngine::PlayerPrefs::HasKey(key))
    {
        // Only the value 1 means switched off; any other stored number reads as on.
        s_SwitchedOff = VantoEngine::PlayerPrefs::GetInt(key, 0) == 1;
        return;
    }
    s_SwitchedOff = false;
    VantoEngine::PlayerPrefs::SetInt(key, 0);
}

void ContentPack::ToggleSwitch()
{
    // Flipped before the write, so the stored number is the new state. SetSwitchedOff, by
    // contrast, changes the state for this run only.
    s_SwitchedOff = !s_SwitchedOff;
    VantoEngine::PlayerPrefs::SetInt(scriptrt::StringNew(Keys::kProgramsSwitchedOffPreference), s_SwitchedOff ? 1 : 0);
}

bool ContentPack::IsFeatureAvailable()
{
    return DebugOptions::HasFlag(DebugOptions::kContentApplied) && GetInstance() != nullptr && !IsSwitchedOff();
}

void ContentPack::AddToStateHash(StateHash& hash) const
{
    hash.AddInt(periodsWithoutEvent);
    // The count goes in before the entries because null entries add nothing below. A null list and
    // an empty one give the same count, 0.
    hash.AddInt(programs != nullptr ? programs->Count() : 0);
    for (int32_t i = 0; programs != nullptr && i < programs->Count(); ++i)
        if (const NationalProgram* program = (*programs)[i])
        {
            hash.AddInt(program->GetState());
            hash.AddFloat(program->GetProgress());
            hash.AddInt(program->GetNextObjectiveDay());
        }
}

SCRIPTRT_CLASS(ContentChangedHandler, "Game.dll", "Game", "ContentChangedHandler", scriptrt::Delegate)
{
    c.Sealed();
    // The signature must match the call in SetChanged, which passes no arguments and takes no
    // result.
    scriptrt::DelegateSignature<void()>::Add(c);
}

SCRIPTRT_CLASS(ContentPack, "Game.dll", "Game", "ContentPack", VantoEngine::NovaBehaviour)
{
    c.AddField("stopTitleKey", &ContentPack::stopTitleKey);
    c.AddField("stopTextKey", &ContentPack::stopTextKey);
    c.AddField("reactivateTitleKey", &ContentPack::reactivateTitleKey);
    c.AddField("reactivateBeforeKey", &ContentPack::reactivateBeforeKey);
    c.AddField("reactivateAfterKey", &ContentPack::reactivateAfterKey);
    c.AddField("shortfallKey", &ContentPack::shortfallKey);
    c.AddField("tooltipIcon", &ContentPack::tooltipIcon);
    c.AddField("warningColour", &ContentPack::warningColour);
    c.AddField("taskGroups", &ContentPack::taskGroups);
    c.AddField("eventPeriodDays", &ContentPack::eventPeriodDays);
    c.AddField("baseEventChance", &ContentPack::baseEventChance);
    c.AddField("periodsWithoutEvent", &ContentPack::periodsWithoutEvent);
    c.AddField("chanceCurve", &ContentPack::chanceCurve);
    c.AddField("programs", &ContentPack::programs);
    c.AddField("stoppedProgressLoss", &ContentPack::stoppedProgressLoss);
    c.AddField("eventParameters", &ContentPack::eventParameters);
    // Tick needs no entry by name: it is reached as an override of TimedObject.
    c.AddMethod<&ContentPack::Awake>("Awake");
    c.AddMethod<&ContentPack::OnDestroy>("OnDestroy");
}
} // namespace Game
