#pragma once

// The second container of a nation's modules: ten slots (treasury, debt, economy, budget, the kind-10
// and kind-21 modules, policy rate, economic tier, capability, bloc leadership) and the state that
// ties them together: the nation's level, two unit counts, the daily step with the debt/economy ratio
// check, and funds added to treasury and debt together. A plain record owned by its nation (the
// session keeps one of its own). Main thread only.

#include <cstdint>

#include "Game/Model/Time/TimedObject.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class ItemRegistryEntry;
class ItemRequest;
class KeyedEntry;
class Nation;
class NationModule;
class NationModuleTemplates;
class NationTiesModule;
class NationTemplate;
class StateHash;

class NationStateSet : public scriptrt::ManagedObject, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(NationStateSet)
public:
    // The building order of the slots.
    static constexpr int32_t kSlotKinds[10] = {11, 6, 7, 8, 9, 10, 12, 21, 23, 26};

    // One default, unbound module of each slot's kind; no owner, every number 0 (a snapshot's copy).
    static NationStateSet* New();
    // For the owner: each slot, in building order, a new module of its kind bound to the owner with the
    // template of the kind copied in when `templates` has one (null templates: class defaults).
    static NationStateSet* New(Nation* owner, const NationModuleTemplates* templates);

    NationModule* GetTreasury() const { return treasury; }
    NationModule* GetDebt() const { return debt; }
    NationModule* GetEconomyModule() const { return economy; }
    NationModule* GetBudget() const { return budget; }
    NationModule* GetKind10Module() const { return kind10Module; }
    NationModule* GetKind21Module() const { return kind21Module; }
    void SetKind21Module(NationModule* module) { kind21Module = module; }
    NationModule* GetPolicyRate() const { return policyRate; }
    NationModule* GetEconomicTier() const { return economicTier; }
    NationModule* GetCapability() const { return capability; }
    NationModule* GetBlocLeadership() const { return blocLeadership; }
    // The owner's ties to the other nations; not a slot (no kind, not saved, not in the snapshot).
    NationTiesModule* GetTiesModule() const { return ties; }
    // The slot module of the kind, null for a kind the set has no slot for.
    NationModule* GetSlot(int32_t kind) const;
    Nation* GetOwner() const { return owner; }

    bool GetAffordsCurrentEntry() const { return affordsCurrentEntry; }
    void SetAffordsCurrentEntry(bool value) { affordsCurrentEntry = value; }
    bool GetMeetsCurrentEntry() const { return meetsCurrentEntry; }
    void SetMeetsCurrentEntry(bool value) { meetsCurrentEntry = value; }
    float GetShownValue() const { return shownValue; }
    // A saved game's value, without the daily step's effects.
    void SetShownValueForced(float value) { shownValue = value; }
    float GetLastRatio() const { return lastRatio; }
    void SetLastRatio(float value) { lastRatio = value; }
    int32_t GetUpkeepUnits() const { return upkeepUnits; }
    int32_t GetSecondaryUnits() const { return secondaryUnits; }
    // Negative counts store 0.
    void SetUpkeepUnits(int32_t units);
    void SetSecondaryUnits(int32_t units);

    int32_t GetLevel() const { return level; }
    // Without force: nothing for the current level, nor for a higher one the set cannot raise to now.
    // Then the level is stored; a rise of the player's nation is an achievement check, and the player's
    // nation is told of an unforced change by a dated notice with the new entry's title.
    void SetLevel(int32_t newLevel, bool force);
    // Without checks or notice: the item system's completion, a copy from another nation, start values.
    void SetLevelForced(int32_t newLevel) { SetLevel(newLevel, true); }

    // The level entry at the set's level among the session's world cycle manager's entries; null
    // without a manager or outside its list.
    KeyedEntry* GetRegistryEntry() const;
    // A next entry exists above the level and the set affords it (budget) and meets it (capability).
    bool CanRaiseLevel() const;
    // An entry exists below the current one.
    bool CanLowerLevel() const;
    // The budget affords the entry and the capability meets it (both asked).
    bool MeetsLevelEntry(const KeyedEntry* entry) const;
    // Opens the level item one step up (delta >= 1, while the set can raise and is below level 2) or
    // down (delta < 0, from level 1 up): item kind 10 + the target level, for the owner, without target
    // or day count. The level changes when that item completes. Null when nothing opens.
    ItemRequest* RequestLevelChange(int32_t delta);
    // The item registry's entry of the next level's item kind; null without a next level.
    ItemRegistryEntry* GetNextLevelItem() const;

    // The five answers to the owner's pending stage change (the stage period that waits for its
    // resolution): decline; accept, under a stage of the second advance kind; keep the first, second or
    // third component (each resets the other two), under a stage of the first.
    static constexpr int32_t kDeclineChange = 0;
    static constexpr int32_t kAcceptChange = 1;
    static constexpr int32_t kKeepFirst = 2;
    static constexpr int32_t kKeepSecond = 3;
    static constexpr int32_t kKeepThird = 4;
    // The owner is alive and its stage period waits for an answer.
    bool HasPendingLevelChange() const;
    // The stage the owner's three components' current values together qualify for (0, 1 or 2); 0
    // without an owner.
    int32_t GetQualifiedStage() const;
    // Decline is always on offer (without a pending change it answers nothing); the others only while a
    // change waits, accept under a stage of the second advance kind, the keep answers under the first.
    bool OffersLevelAnswer(int32_t answer) const;
    // An answer on offer to a pending change resolves it (the owner's component resets, stage event and
    // recomputation) and ends the wait; true then. Anything else changes nothing.
    bool AnswerLevelChange(int32_t answer);

    // (rateA + rateB of the owner's script module) x upkeep units, truncated, never below 0; 0 without
    // the module.
    int32_t GetUpkeep() const;

    // The owner and every slot emptied (the nation's teardown).
    void Clear();

    // Treasury and debt both rise by the amount (each through its value setter); a gain of at least 1
    // for the session's player nation is announced.
    void AddFunds(int32_t amount);
    // The unit in which funds are added: the world cycle manager's standard funds of the owner (0
    // without a manager).
    int32_t GetStandardFundsAmount() const;
    // One standard unit of funds, announced like any gain.
    void AddStandardFunds();
    // A dated report of the gain for the player.
    static void NotifyFundsGained(int32_t amount);

    // The daily step: the kind-21 module's day, the budget's recalculation and the two entry tests, the
    // economy's day, on the first day of a month the monthly balance and the kind-10 monthly step, then
    // the ratio check.
    void DailyUpdate();
    // The treasury gains the policy rate's monthly income, then loses its own monthly expenses.
    void ApplyMonthlyBalance();
    // The economy module's day; the kind-10 module's monthly step.
    void StepEconomy();
    void StepKind10Monthly();
    // lastRatio := debt / economy (0 for 0 / 0, +infinity for a debt over no economy). The threshold is
    // the world cycle manager's ratio threshold times the owner's stage's ratio factor (1 without
    // either). True when the ratio crossed above the threshold today (yesterday's ratio at or below it): the day the
    // ratio event is due. Nothing for an owner without provinces or removed from play.
    bool CheckRatio();
    // The world cycle manager's ratio event for the owner: shown to the player, or its first stage
    // chosen at once for a computer nation. Nothing without the manager, its template or the events.
    void TriggerRatioEvent();
    // The snapshot takes references to the slot modules and copies of the level flags, the two floats
    // and the level; restoring lets each slot but kind 21 take its saved module's values, then copies
    // the scalars back without notice.
    void CopyToTemplate(NationTemplate& snapshot) const;
    void CopyFromTemplate(const NationTemplate& snapshot);
    // The set's own binary form: the slot modules' saved values, the unit counts with the owner's first
    // upkeep rate between them, the capability, the level and the shown value. A set without owner (a
    // snapshot's) reads the rate past: reading a save changes no live nation, and the owner's script
    // module carries the rate in its own saved form.
    void WriteTo(BinaryWriter& writer) const;
    void ReadFrom(BinaryReader& reader);

    // The session's own set steps with time group 0: its daily step.
    void Tick() override { DailyUpdate(); }

    void AddToStateHash(StateHash& hash) const;

private:
    NationModule*& SlotOf(int32_t kind);

    NationModule* treasury = nullptr;
    NationModule* debt = nullptr;
    NationModule* economy = nullptr;
    NationModule* budget = nullptr;
    bool affordsCurrentEntry = false;
    bool meetsCurrentEntry = false;
    int32_t level = 0;
    float shownValue = 0.0f;
    NationModule* kind21Module = nullptr;
    NationModule* kind10Module = nullptr;
    NationModule* policyRate = nullptr;
    int32_t upkeepUnits = 0;
    int32_t secondaryUnits = 0;
    NationModule* economicTier = nullptr;
    NationModule* capability = nullptr;
    NationModule* blocLeadership = nullptr;
    NationTiesModule* ties = nullptr;
    float lastRatio = 0.0f;
    Nation* owner = nullptr;
};
} // namespace Game
