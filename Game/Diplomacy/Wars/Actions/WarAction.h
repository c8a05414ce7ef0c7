#pragma once

// A war action: a strike one nation (the actor) launches against another (the target) inside a running
// war. It costs war-action points (the actor's army points), prepares for some days while the army
// holds it as its pending action, then succeeds or fails by one roll; on success it damages the target,
// and in every case the outcome is shown (a result panel when the player's nation is involved, a
// notification otherwise). Designer templates live in the army settings; each army makes its own
// instances per war. Main thread only.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Coroutine.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
class AnimationCurve;
struct Vector3;
} // namespace VantoEngine

namespace Game
{
class Nation;
class War;
class WarAction;

// One line of an action's effect lists as the result panel shows it: a text key and an icon.
class WarActionEffect : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WarActionEffect)
public:
    static WarActionEffect* New(const char* textKey, scriptrt::ManagedObject* icon);

    scriptrt::String* textKey = nullptr;
    scriptrt::ManagedObject* icon = nullptr;
};

// What a resolution hands to the outcome notification.
// also called the conflict report (its detail record the action)
class WarActionOutcome : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WarActionOutcome)
public:
    Nation* actor = nullptr;
    Nation* target = nullptr;
    int32_t amount = 0;
    float value = 0.0f;
    WarAction* action = nullptr;
    bool success = false;
    scriptrt::List<scriptrt::String*>* effectTexts = nullptr;
};

// The parts of the session a resolution moves that other rules own; a hook left unset is skipped.
struct WarActionHooks
{
    // The session's world meter (its setter clamps to 0..1).
    float (*getWorldMeter)() = nullptr;
    void (*setWorldMeter)(float value) = nullptr;
    // The session's pooled map effect of the id, played at a position.
    void (*playMapEffect)(int32_t id, const VantoEngine::Vector3& position) = nullptr;
};

class WarAction : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WarAction)
public:
    // The map effect a resolution plays at the target's capital.
    static constexpr int32_t kMapEffectId = 1;
    // The outcome alert's channel: the wars', where the player finds and opens it.
    static constexpr int32_t kOutcomeCategory = 1;

    static WarActionHooks Hooks;

    static WarAction* New();
    // A fresh instance of the same class with every designer setting copied and no run-time state.
    WarAction* CloneSettings() const;

    // Actor, target and war are all set.
    bool CanExecute() const;
    // The name and the description format from the text table, each looked up once.
    scriptrt::String* GetName();
    scriptrt::String* GetDescriptionFormat();

    // clamp(attack bonus of the actor's leader + base chance - defence bonus of the target's leader, 0, 1).
    float GetChance() const;
    // The base cost and its surcharges (bloc, days since the last action, kind-5 value, balance), each
    // counted in base-cost steps; 0 while the action cannot execute.
    int32_t GetCost() const;
    virtual int32_t GetAmount() const { return 0; }
    // The base appends its effect text; the kinds apply their damage and append its texts.
    virtual void ApplyEffects(scriptrt::List<scriptrt::String*>* texts, float chance);
    virtual scriptrt::String* GetDescription() { return scriptrt::StringNew(""); }

    // Starts the action when the actor's army has the points and can start one: the cost is paid and
    // the action becomes the army's pending action. Nothing changes otherwise.
    void TryExecute();
    // The army's day while this action is pending: the preparation counts down, then it resolves.
    void OnDay();
    // Rolls and applies; the outcome is shown after the outcome delay.
    void Resolve();
    // The war's condition list for the nation; false for a war not fighting or flagged.
    static bool CheckConditions(Nation* nation, War* war);
    // The leader of the nation's bloc, or the nation itself without a bloc.
    static Nation* LeaderOf(Nation* nation);
    void ShowOutcome(bool success, int32_t amount, float value);

    Nation* GetActor() const { return actor; }
    void SetActor(Nation* nation) { actor = nation; }
    Nation* GetTarget() const { return target; }
    void SetTarget(Nation* nation) { target = nation; }
    War* GetWar() const { return war; }
    void SetWar(War* value) { war = value; }
    int32_t GetDaysUntilResolution() const { return daysUntilResolution; }
    int32_t GetCommittedCost() const { return committedCost; }
    // A saved game's preparation, restored as it was.
    void RestorePreparation(int32_t days, int32_t cost);
    scriptrt::List<scriptrt::String*>* GetEffectTexts() const { return effectTexts; }

    // Designer data.
    scriptrt::String* identifier = nullptr;
    scriptrt::String* nameKey = nullptr;
    scriptrt::String* descriptionFormatKey = nullptr;
    scriptrt::String* effectTextKey = nullptr;
    float outcomeDelay = 2.0f; // seconds between resolution and display
    scriptrt::ManagedObject* notificationIcon = nullptr;
    scriptrt::ManagedObject* actionIcon = nullptr;
    float baseChance = 0.5f;
    float amountFactor = 0.05f;
    int32_t baseCost = 5; // points; also the unit of every surcharge
    int32_t preparationDays = 5;
    float blocSurchargeFactor = 0.0f; // base costs added when the actor is in the defender's bloc
    VantoEngine::AnimationCurve* costByModuleValue = nullptr;
    VantoEngine::AnimationCurve* costByBalance = nullptr;
    VantoEngine::AnimationCurve* costByDaysSinceAction = nullptr;
    VantoEngine::AnimationCurve* weightByAmount0 = nullptr; // planner weights of nation categories 0, 1, 2
    VantoEngine::AnimationCurve* weightByAmount1 = nullptr;
    VantoEngine::AnimationCurve* weightByAmount2 = nullptr;
    VantoEngine::AnimationCurve* weightByFrontStrength = nullptr;
    scriptrt::ManagedObject* actorPresentation = nullptr; // read only by the result panel
    scriptrt::ManagedObject* targetPresentation = nullptr;
    float rollRange = 1.0f; // the roll is drawn from 0 to this
    // The result panel's two effect lists: the first beside the amount, the second beside the effect
    // texts of the resolution (none: empty).
    scriptrt::List<WarActionEffect*>* firstEffects = nullptr;
    scriptrt::List<WarActionEffect*>* secondEffects = nullptr;

protected:
    // Designer settings of the base into a fresh instance; each kind adds its own.
    virtual void CopySettingsTo(WarAction& copy) const;

    int32_t daysUntilResolution = 0;
    Nation* actor = nullptr;
    Nation* target = nullptr;
    War* war = nullptr;
    int32_t committedCost = 0;
    scriptrt::String* cachedName = nullptr;
    scriptrt::String* cachedDescriptionFormat = nullptr;
    scriptrt::List<scriptrt::String*>* effectTexts = nullptr;

private:
    scriptrt::Enumerator ShowOutcomeLater(bool success, int32_t amount, float value);
};
} // namespace Game
