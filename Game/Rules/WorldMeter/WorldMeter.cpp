/*
 * Keeps a value between 0 and 1 and puts the actions of the stage it has reached in force on the
 * nations. SetValue clamps and, during play, calls UpdateStage, which tries one neighbouring
 * stage; EnterStage then ends the old actions, applies the new ones and raises StageChanged.
 * RunForNation does the work for one nation, remembers the result in the applied map and holds the
 * walking flag, which stops a value set by an action from changing stage again. Start has to sort
 * the stages before linking them, and LeaveClock undoes its registrations.
 */
#include "Game/Rules/WorldMeter/WorldMeter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Actions/AppliedActions.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Start and LeaveClock pass this same function with the same listener, so the removal matches what
// was added. The cast relies on the listener being the WorldMeter that registered itself.
void WorldMeterOnNationCreated(scriptrt::ManagedObject* listener, Nation* nation)
{
    static_cast<WorldMeter*>(listener)->ApplyStageToNation(nation);
}

// Marks a handler running over the nations for as long as it runs, also when a nested one ends first.
class WorldMeterWalk
{
public:
    // Keeps the earlier state instead of assuming false. An outer walk remembers false and a
    // nested one true, so when the nested one ends the flag stays true until the outer one is
    // done.
    explicit WorldMeterWalk(bool& walkingFlag) : flag(walkingFlag), before(std::exchange(walkingFlag, true)) {}
    ~WorldMeterWalk() { flag = before; }
    // A copy would restore the flag a second time when destroyed, so copying is ruled out.
    WorldMeterWalk(const WorldMeterWalk&) = delete;
    WorldMeterWalk& operator=(const WorldMeterWalk&) = delete;

private:
    bool& flag;
    bool before;
};
} // namespace

WorldMeterStage* WorldMeterStage::New()
{
    auto* stage = static_cast<WorldMeterStage*>(scriptrt::ObjectNew(StaticClass()));
    stage->actions = scriptrt::List<NationActionDefinition*>::New();
    return stage;
}

scriptrt::String* WorldMeterStage::GetText() const
{
    return TextTable::LookUp(textKey);
}

WorldMeterState* WorldMeterState::New(float savedValue)
{
    auto* state = static_cast<WorldMeterState*>(scriptrt::ObjectNew(StaticClass()));
    state->value = savedValue;
    return state;
}

WorldMeter::WorldMeter()
{
    stages = scriptrt::List<WorldMeterStage*>::New();
}

void WorldMeter::SetValue(float x)
{
    // The test for not-a-number comes first because clamp compares, and every such comparison is
    // false, so the value would pass through unchanged. Otherwise 1.3 becomes 1 and -0.2 becomes
    // 0.
    value = std::isnan(x) ? 0.0f : std::clamp(x, 0.0f, 1.0f);
    // Before play (a load sets the saved value) the value is only stored, and so is a value a stage's
    // action sets: changing stage again in the middle of the walk would recurse without end.
    const GameSession* session = GameSession::GetCurrent();
    if (!walking && session != nullptr && session->GetGameState() == GameSession::kStatePlaying)
        UpdateStage();
}

void WorldMeter::UpdateStage()
{
    if (currentStage == nullptr)
        return;
    // Only picks a direction; EnterStage decides whether the threshold is reached. With the
    // current stage at 0.3, the next at 0.6 and a value of 0.5, the next stage is tried and
    // refused; at 0.6 it is entered.
    WorldMeterStage* candidate = value > currentStage->threshold   ? currentStage->next
                                 : value < currentStage->threshold ? currentStage->previous
                                                                   : nullptr;
    EnterStage(candidate);
}

void WorldMeter::EnterStage(WorldMeterStage* stage)
{
    if (stage == nullptr || value < stage->threshold)
        return;
    RunForEveryNation(currentStage, StageHandler::End);
    RunForEveryNation(stage, StageHandler::ApplyWithValues);
    currentStage = stage;
    // Raised last, so a listener that asks for the current stage already gets the new one.
    StageChanged.Raise(stage);
}

void WorldMeter::Start()
{
    if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
    {
        clock->AddToTimeGroup(this, kTimeGroup);
        joined = true;
    }
    const GameSession* session = GameSession::GetCurrent();
    // The check on listened keeps a second Start from registering twice. The registry is kept so
    // that LeaveClock removes the listener from the one it was added to, whatever session is
    // current by then.
    if (WorldRegistry* registry = session != nullptr ? session->GetWorldRegistry() : nullptr;
        registry != nullptr && listened == nullptr)
    {
        registry->NationCreated.Add(this, &WorldMeterOnNationCreated);
        listened = registry;
    }
    // LinkStages takes the last stage whose threshold is reached, which is the highest one only in
    // ascending order.
    SortStages();
    LinkStages();
    UpdateStage();
}

// May be called more than once: joined and listened are reset, so the call from OnDestroy does
// nothing further after an earlier one.
void WorldMeter::LeaveClock()
{
    if (GameClock* clock = TimeGroup::GetClock(); joined && VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(this, kTimeGroup);
    joined = false;
    if (listened != nullptr)
        listened->NationCreated.Remove(this, &WorldMeterOnNationCreated);
    listened = nullptr;
}

void WorldMeter::OnDestroy()
{
    LeaveClock();
}

void WorldMeter::OnDay()
{
    const GameClock* clock = TimeGroup::GetClock();
    // An interval of zero or less switches the decay off and is ruled out before the clock is
    // asked. With the defaults, 0.5 becomes 0.49 on a matching day, and SetValue stops the fall at
    // 0.
    if (clock != nullptr && decayIntervalDays > 0 && clock->IsEveryNthDay(decayIntervalDays))
        SetValue(value - decayStep);
}

void WorldMeter::SortStages()
{
    if (stages == nullptr)
        return;
    GameList<WorldMeterStage*> sorted;
    // Null entries are dropped here, which is why LinkStages can use each stage without a check.
    for (int32_t i = 0; i < stages->Count(); ++i)
        if (WorldMeterStage* stage = (*stages)[i])
            sorted.push_back(stage);
    // Stable, so stages of one threshold keep their designer order; a threshold that is not a number
    // sorts last.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const WorldMeterStage* a, const WorldMeterStage* b)
                     {
                         // A plain less-than would treat not-a-number as equal to every threshold,
                         // which is no valid ordering for the sort. Here it comes after every
                         // number, and two of them count as equal.
                         if (std::isnan(a->threshold) || std::isnan(b->threshold))
                             return !std::isnan(a->threshold) && std::isnan(b->threshold);
                         return a->threshold < b->threshold;
                     });
    stages->Clear();
    for (WorldMeterStage* stage : sorted)
        stages->Add(stage);
}

void WorldMeter::LinkStages()
{
    for (int32_t i = 0; stages != nullptr && i < stages->Count(); ++i)
    {
        WorldMeterStage* stage = (*stages)[i];
        // Later matches overwrite earlier ones: with thresholds 0, 0.3 and 0.6 and a value of
        // 0.45, the stage at 0.3 remains. This only selects the stage; its actions are not applied
        // here.
        if (value >= stage->threshold)
            currentStage = stage;
        stage->next = i + 1 < stages->Count() ? (*stages)[i + 1] : nullptr;
        if (stage->next != nullptr)
            stage->next->previous = stage;
    }
}

void WorldMeter::ApplyCurrentStage(bool loaded)
{
    if (currentStage == nullptr || value < currentStage->threshold)
        return;
    RunForEveryNation(currentStage, loaded ? StageHandler::ApplyRecordsOnly : StageHandler::ApplyWithValues);
    StageChanged.Raise(currentStage);
}

void WorldMeter::ApplyStageToNation(Nation* nation)
{
    if (currentStage != nullptr)
        RunForNation(nation, currentStage, StageHandler::ApplyWithValues, currentStage->GetText());
}

void WorldMeter::RunForEveryNation(WorldMeterStage* stage, StageHandler handler)
{
    // A stage without actions puts nothing in force, so there is nothing to end for it either.
    if (stage == nullptr || stage->actions == nullptr || stage->actions->Count() == 0)
        return;
    const GameSession* session = GameSession::GetCurrent();
    const WorldRegistry* registry = session != nullptr ? session->GetWorldRegistry() : nullptr;
    if (registry == nullptr)
        return;
    // A copy: an action may make or remove a nation.
    const GameList<Nation*> nations = registry->GetNations();
    // Looked up once and shared by all nations of the walk.
    scriptrt::String* text = stage->GetText();
    for (Nation* nation : nations)
        if (nation != nullptr)
            RunForNation(nation, stage, handler, text);
}

void WorldMeter::RunForNation(Nation* nation, WorldMeterStage* stage, StageHandler handler, scriptrt::String* text)
{
    if (nation == nullptr || stage == nullptr)
        return;
    // Covers ending as well as applying, since actions may set the value in both.
    const WorldMeterWalk walk(walking);
    // A nation holds one stage's actions at a time: applying again replaces them. The ended entry stays
    // (ending twice does nothing), so a stage change does not empty and refill the map.
    if (AppliedActions** inForce = applied.Find(nation))
        (*inForce)->End();
    if (handler != StageHandler::End)
    {
        ActionCreation creation;
        creation.text = text;
        creation.recordList = stage->recordList;
        creation.extraObject = stage;
        applied.Set(nation, AppliedActions::Apply(nation, stage->actions, creation,
                                                  handler == StageHandler::ApplyWithValues, false));
    }
}

WorldMeterState* WorldMeter::CreateSaveState() const
{
    return WorldMeterState::New(value);
}

void WorldMeter::LoadSaveState(const WorldMeterState& state)
{
    // Going through SetValue also brings a saved value outside the range, or one that is not a
    // number, back within 0 to 1.
    SetValue(state.value);
}

void WorldMeter::WriteState(BinaryWriter& writer) const
{
    writer.WriteFloat(value);
}

WorldMeterState* WorldMeter::ReadState(BinaryReader& reader)
{
    const float saved = reader.ReadFloat();
    // Checked after the read, so bytes that end too early give null and not a state with a
    // meaningless value.
    return reader.Failed() ? nullptr : WorldMeterState::New(saved);
}

void WorldMeter::WriteEmptyState(BinaryWriter& writer)
{
    // The same single float as WriteState, so ReadState can read either record.
    writer.WriteFloat(0.0f);
}

void WorldMeter::AddToStateHash(StateHash& hash) const
{
    hash.AddFloat(value);
    // Keeps a meter without a stage distinct from one whose stage has threshold 0.
    hash.AddBool(currentStage != nullptr);
    if (currentStage != nullptr)
        hash.AddFloat(currentStage->threshold);
}

SCRIPTRT_CLASS(WorldMeterStage, "Game.dll", "Game", "WorldMeterStage", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("threshold", &WorldMeterStage::threshold);
    c.AddField("textKey", &WorldMeterStage::textKey);
    c.AddField("hideMarker", &WorldMeterStage::hideMarker);
    c.AddField("recordList", &WorldMeterStage::recordList);
    c.AddField("actions", &WorldMeterStage::actions);
    c.AddField("extra", &WorldMeterStage::extra);
    // The neighbour links are not serialized; LinkStages sets them from the sorted list.
    c.AddField("previous", &WorldMeterStage::previous, scriptrt::kFieldPublicNotSerialized);
    c.AddField("next", &WorldMeterStage::next, scriptrt::kFieldPublicNotSerialized);
}

SCRIPTRT_CLASS(WorldMeterState, "Game.dll", "Game", "WorldMeterState", scriptrt::ManagedObject) {}

SCRIPTRT_CLASS(WorldMeter, "Game.dll", "Game", "WorldMeter", VantoEngine::NovaBehaviour)
{
    c.AddField("decayIntervalDays", &WorldMeter::decayIntervalDays);
    c.AddField("decayStep", &WorldMeter::decayStep);
    c.AddField("value", &WorldMeter::value);
    c.AddField("stages", &WorldMeter::stages);
    c.AddMethod<&WorldMeter::OnDestroy>("OnDestroy");
}
} // namespace Game
