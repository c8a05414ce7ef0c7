#pragma once

// One world-wide value between 0 and 1 that nation actions push up and that sinks slowly with time.
// The value selects one of an ordered list of stages; the current stage's actions are in force on every
// nation: entering a stage applies them to every nation, leaving it ends them, and a nation made later
// gets them too. One update moves at most one stage. Main thread only.
// also called SessionFactorHolder, ProgressTrack (its stages: ProgressStage)

#include <cstdint>

#include "Game/Model/Base/CallbackList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Model/Time/TimedObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class AppliedActions;
class BinaryReader;
class BinaryWriter;
class Nation;
class NationActionDefinition;
class StateHash;
class WorldRegistry;

class WorldMeterStage : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WorldMeterStage)
public:
    // Threshold 0, an empty action list.
    static WorldMeterStage* New();

    // The stage's text from the text table (also its string form).
    scriptrt::String* GetText() const;

    float threshold = 0.0f;
    scriptrt::String* textKey = nullptr;
    int32_t hideMarker = 0; // the meter screen draws no marker for the stage when set
    scriptrt::ManagedObject* recordList = nullptr;
    scriptrt::List<NationActionDefinition*>* actions = nullptr;
    int32_t extra = 0; // stored, not read by the rules
    WorldMeterStage* previous = nullptr;
    WorldMeterStage* next = nullptr;
};

// The meter's saved value.
class WorldMeterState : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WorldMeterState)
public:
    static WorldMeterState* New(float savedValue);

    float value = 0.0f;
};

class WorldMeter : public VantoEngine::NovaBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(WorldMeter)
public:
    static constexpr int32_t kTimeGroup = 0;

    WorldMeter();

    // Raised with the new current stage.
    CallbackList<WorldMeterStage*> StageChanged;

    float GetValue() const { return value; }
    // The value clamped to 0..1 (not a number: 0); while the game is playing the stage may follow. A value
    // set by a stage's own actions while they are put in force or taken out is only stored: the stage
    // follows it at the next change.
    void SetValue(float x);
    // One stage up when the value is above the current stage's threshold, one down when below (if the
    // value reaches the previous stage's threshold); nothing without a current stage.
    void UpdateStage();
    // Nothing for no stage or a value below its threshold; otherwise the old stage's actions end on
    // every nation, the new stage's are applied to every nation and the stage is raised.
    void EnterStage(WorldMeterStage* stage);
    // Joins the clock's group 0 and listens for the registry's new nations, then sorts and links the
    // stages and updates the stage.
    void Start();
    // Out of the clock's group and no longer listening.
    void LeaveClock();
    void OnDestroy();
    void Tick() override { OnDay(); }
    // On days that are a multiple of the decay interval the value sinks by the decay step.
    void OnDay();
    void SortStages();
    // The current stage becomes the highest one whose threshold the value reaches (unchanged when none);
    // each stage learns its neighbours.
    void LinkStages();
    // The current stage's actions on every nation, then StageChanged: a new game writes their values, a
    // loaded game only files their records again (its saved values hold what they wrote).
    void ApplyCurrentStage(bool loaded);
    // A nation made during play (from a province, or a copy) gets the current stage's actions.
    void ApplyStageToNation(Nation* nation);

    WorldMeterState* CreateSaveState() const;
    void LoadSaveState(const WorldMeterState& state);
    void WriteState(BinaryWriter& writer) const;
    static WorldMeterState* ReadState(BinaryReader& reader);
    // The record of a game without a meter.
    static void WriteEmptyState(BinaryWriter& writer);

    WorldMeterStage* GetCurrentStage() const { return currentStage; }
    scriptrt::List<WorldMeterStage*>* GetStages() const { return stages; }

    void AddToStateHash(StateHash& hash) const;

    // Designer data.
    int32_t decayIntervalDays = 30;
    float decayStep = 0.01f;
    scriptrt::List<WorldMeterStage*>* stages = nullptr;
    float value = 0.0f; // the starting value; kept within 0..1 by SetValue

private:
    enum class StageHandler
    {
        ApplyWithValues,
        ApplyRecordsOnly,
        End,
    };
    void RunForEveryNation(WorldMeterStage* stage, StageHandler handler);
    void RunForNation(Nation* nation, WorldMeterStage* stage, StageHandler handler, scriptrt::String* text);

    WorldMeterStage* currentStage = nullptr;
    // The stage's actions as they are in force, by nation.
    OrderedMap<Nation*, AppliedActions*> applied;
    bool joined = false;
    bool walking = false; // a handler is running over the nations
    WorldRegistry* listened = nullptr;
};
} // namespace Game
