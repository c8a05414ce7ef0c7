#pragma once

// The kind-24 module: a nation's armed force. It counts units, each costing a fixed maintenance and
// holding a fixed budget share; recruitment orders are paid in cash at once and join after a fixed
// number of days; the force works only while every prerequisite item of the army settings is
// completed for the nation; it is assigned to one war operation at a time and then rests; it keeps
// one record per war the nation fights. The per-unit numbers come from the scenario's ArmySettings.
// Its units are also its war-action points: war actions spend them, and the army holds at most one
// pending war action, which it drives day by day.
// also called NationWarModule, WarEffortModule (its recruitment orders: WarEffortBatch)

#include <cstdint>

#include "Game/Model/Base/CallbackList.h"
#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Modules/NationModule.h"

namespace VantoEngine
{
class Component;
}

namespace Game
{
class ArmySettings;
class NationItemEntry;
class War;
class WarAction;
class WarActionState;
class WarOperation;

// A recruitment order: its units join the force when its days have run out.
class ArmyOrder : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ArmyOrder)
public:
    // Total days within 0..largest 32-bit integer, days left within 0..total days.
    static ArmyOrder* New(Nation* nation, int32_t totalDays, int32_t daysLeft, int32_t units, bool cancelled);

    int32_t totalDays = 0;
    int32_t daysLeft = 0;
    int32_t units = 0;
    float progress = 0.0f; // 1 - days left / total days (kept while total days is 0)
    bool cancelled = false;
    Nation* nation = nullptr;

    void SetDaysLeft(int32_t days);
};

// One nation that fights a war beside the army's nation, against the opponent.
class ArmyAllyEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ArmyAllyEntry)
public:
    Nation* nation = nullptr;
    War* war = nullptr;
    Nation* opponent = nullptr;
};

class ArmyWarRecord : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ArmyWarRecord)
public:
    War* war = nullptr;
    GameList<ArmyAllyEntry*> allies;
    WarActionState* actionState = nullptr; // made on first need
    // The war module host's template clones made for the war, under the nation's object (not saved).
    GameList<VantoEngine::Component*> clones;
};

class ArmyModule : public NationModule
{
    SCRIPTRT_MANAGED_CLASS(ArmyModule)
public:
    static constexpr int32_t kKind = 24;

    // Bound to the nation: the per-unit numbers, durations and settings of the current scenario (all 0
    // without them); last attacked day -1.
    static ArmyModule* New(int32_t kind, Nation* owner);
    // The module as this class; null for null and for a module of another class.
    static ArmyModule* Of(NationModule* module) { return NationModule::As<ArmyModule>(module); }

    CallbackList<ArmyOrder*> orderAdded;
    CallbackList<ArmyOrder*> orderRemoved;
    CallbackList<bool> operationalChanged;
    CallbackList<int32_t, float> cooldownChanged;     // days left, days left / cooldown length
    CallbackList<WarOperation*, float> progressEvent; // the assignment and its remaining share, or none and 0
    CallbackList<int32_t> unitCountChanged;
    // The pending war action and the share of its preparation still to run, or none and 0.
    CallbackList<WarAction*, float> actionProgress;
    // Raised when the units, the active or blocked flags or the war records change.
    CallbackList<ArmyModule*> changed;

    int32_t unitCount = 0;
    int32_t maintenanceTotal = 0;
    float offenceModifier = 0.0f;
    float defenceModifier = 0.0f;
    bool active = false;
    int32_t budgetUse = 0;
    int32_t lastAttackedDay = -1;
    bool blocked = false;
    float upkeepModifier = 0.0f;
    float secondUpkeepModifier = 0.0f; // not saved
    int32_t unitMaintenance = 0;
    int32_t unitPrice = 0;
    int32_t unitBudget = 0;
    int32_t orderDays = 0;
    ArmySettings* settings = nullptr;
    int32_t cooldown = 0;
    WarOperation* assignment = nullptr;
    GameList<NationItemEntry*> missingPrerequisites;
    GameList<ArmyOrder*> orders;
    int32_t cooldownLength = 0;
    OrderedMap<War*, ArmyWarRecord*> warRecords;
    bool restored = false; // read from a save: the set-up keeps the read unit count
    int32_t capacity = 0;  // the points the war-effort screens may raise at most

    bool IsOperational() const { return active && !blocked; }
    bool IsActive() const { return IsOperational(); }
    // Operational and not resting after an operation.
    bool IsReady() const { return IsOperational() && cooldown <= 0; }
    int32_t GetCooldownDays() const { return cooldown; }
    int32_t GetCapacity() const { return capacity; }
    // The nation the assigned operation is against; none without an assignment.
    Nation* GetCurrentTarget() const { return GetAssignmentTarget(assignment); }
    void AddChangedHandler(scriptrt::ManagedObject* listener, CallbackList<ArmyModule*>::Function handler)
    {
        changed.Add(listener, handler);
    }
    void RemoveChangedHandler(scriptrt::ManagedObject* listener, CallbackList<ArmyModule*>::Function handler)
    {
        changed.Remove(listener, handler);
    }
    int32_t GetUnitCount() const { return unitCount; }
    int32_t GetBudgetUse() const { return budgetUse; }
    int32_t GetMaintenanceTotal() const { return maintenanceTotal; }

    // Listens to the owner's item states, collects the prerequisites not completed, and gives the force
    // its first units (the definition's count when it has one, else the scenario's default) unless a
    // save gave it its count.
    void SetUp();
    // Stops listening to the owner's item states and takes the owner off the settings' list of nations.
    void TearDown();
    void SetActive(bool value);
    void SetBlocked(bool value);
    // Keeps the maintenance total and budget use with the count; raises the unit-count event.
    void SetUnitCount(int32_t count);

    // The units (war-effort points) an order buys at most now: the free budget over the budget a unit,
    // 0 when not operational or a unit costs no budget. The trade window offers exactly this.
    int32_t GetOrderLimit() const;
    // Up to n units as GetOrderLimit allows, paid at once (a shortfall of cash is the treasury's to fund).
    void Order(int32_t units);
    void Disband(int32_t units);
    // Up to n units as both the free budget and the treasury's cash pay for; nothing when not
    // operational or for fewer than 1.
    void AddUnits(int32_t units);
    // War-effort points: bought as an order within the free budget alone (the cash is paid, not a limit);
    // released while operational, within the points held.
    void BuyPoints(int32_t points) { Order(points); }
    void ReleasePoints(int32_t points);
    // count + RoundToInt(count x factor), at least 0.
    void ScaleUnits(float factor);
    // Arms the owner's spawned rebel nation on its first war's front: its side is marked reinforced,
    // round(fraction x owned) units of every type join the rebels' stock and that side (forced), and
    // the side's special action is enabled. Published as the scenario action "ArmRebelNation" (float
    // form). False, with nothing changed, for a fraction not above 0, without the rebels' side, or when
    // that side is armed already.
    bool ArmRebelNation(float fraction);
    // The session's world meter moved by x (kept within 0..1); nothing without a meter. Published as the
    // scenario action "AddToSessionFactor" (float amount).
    static void AddToSessionFactor(float x);
    void UpdateDay();
    void OnDay() override;
    void OnItemStateChanged(NationItemEntry* state);
    void RefreshPrerequisites();
    void RevokeAndDisband();

    bool CanBeAssigned() const;
    // Only when operational, not yet assigned, and the operation belongs to a war not decided.
    void Assign(WarOperation* operation);
    void SetAssignment(WarOperation* operation);
    void RefreshAssignment();
    void ClearAssignment();
    // Clears the assignment when the nation it is against is the given nation or one of its bloc; the
    // fronts call it for each side when they close.
    void ClearAssignmentOnPeace(const Nation* nation);
    void StartCooldown();
    void RaiseProgressEvents();

    // maintenance total + RoundToInt((upkeep modifier + second upkeep modifier) x maintenance total).
    // (also called GetScaledAmount: the war-effort screens' scaled amount)
    int32_t GetUpkeepCost() const;
    int32_t GetScaledAmount() const { return GetUpkeepCost(); }
    void AddBudgetUnits(int32_t units);
    // The record of a running war the owner fights (made on first use); none otherwise.
    ArmyWarRecord* GetWarRecord(War* war);
    GameList<ArmyAllyEntry*>* GetWarAllies(War* war);
    // Drops the records of wars that have ended.
    void UpdateWarRecords();
    // Drops the records of ended wars and makes one for every war of the nation the war module host
    // counts; a new record gets the host's template clones for its war.
    void RecomputeWars();

    // ---- War actions ----
    int32_t GetPoints() const { return unitCount; }
    // The item entries the war-effort screens list: the prerequisites not yet completed.
    const GameList<NationItemEntry*>& GetEntries() const { return missingPrerequisites; }
    // Clamped to the points held.
    void SpendPoints(int32_t points);
    // Operational, no cooldown and no war action pending (an operation in progress does not matter).
    bool CanStartAction();
    WarAction* GetPendingAction();
    // Both raise the action-progress event.
    void SetPendingAction(WarAction* action);
    void ClearPendingAction();
    void RaiseActionProgress();
    // The war's action bundle (made on first need with fresh copies of the settings' actions) for a
    // running war the owner fights; none otherwise.
    WarActionState* GetWarState(War* war);
    bool IsPrerequisite(const NationItemEntry* state) const;
    // The operation's target nation: the controller of the side it was launched against.
    static Nation* GetAssignmentTarget(const WarOperation* operation);

    void OnCreated() override;
    std::span<const char* const> GetStatNamesType() const override;
    void WriteBinary(BinaryWriter& writer) override;
    // A negative unit count or order fails the read; nothing of the force changes then.
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;
    const ModuleMemberTable& GetMemberTable() const override;

private:
    void RemoveOrder(size_t index);
    void AddMaintenance(int64_t amount);
    void RaiseCooldown();
    ArmyWarRecord* NewWarRecord(War* war);
    // A pending action read from a save is found again once the wars are loaded; one that no longer
    // resolves is dropped.
    void ResolveSavedAction();
    void WriteActionBinary(BinaryWriter& writer) const;

    WarAction* pendingAction = nullptr;
    // A saved pending action not yet found again: its war's place in the war manager's list (-1: none),
    // its place among the war's actions, its days until resolution and its committed cost.
    int32_t savedActionWar = -1;
    int32_t savedActionIndex = 0;
    int32_t savedActionDays = 0;
    int32_t savedActionCost = 0;
};
} // namespace Game
