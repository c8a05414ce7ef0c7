#pragma once

// One use of an item by a nation: ordered (optionally toward a target nation and a province), it
// prepares until its start day, is active until its end day, then cools down until its cooldown end
// day. The nation's item module drives it once per game day and saves it with the nation; panels read
// its days left and progress.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class ItemRegistryEntry;
class Nation;
class NationActionDefinition;
class NationActionRecord;
class Province;
class StateHash;

enum class ItemOrderState : int32_t
{
    Idle = 0,
    Preparing = 1,
    Active = 2,
    CoolingDown = 3,
};

class ItemOrder : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ItemOrder)
public:
    // All defaults: the form ReadFrom fills.
    static ItemOrder* New();
    // Entry, nation, target and province stored, the entry's id taken, Idle, the actions copied.
    static ItemOrder* New(ItemRegistryEntry* entry, Nation* nation, Nation* target, Province* province);

    ItemRegistryEntry* entry = nullptr;
    int32_t entryId = 0;
    Nation* nation = nullptr;
    Nation* targetNation = nullptr;
    Province* province = nullptr;
    int32_t startDay = 0;
    int32_t endDay = 0;
    int32_t cooldownEndDay = 0;
    ItemOrderState state = ItemOrderState::Idle;
    int32_t durationOverride = -1;
    float auxFloat = 0.0f;
    int32_t orderedDay = 0;
    int32_t auxInt = 0;
    bool failed = false;
    bool discarded = false;
    scriptrt::List<NationActionDefinition*>* actions = nullptr;
    scriptrt::String* daysWord = nullptr;
    scriptrt::String* entryKey = nullptr;
    int32_t targetIndex = -1;
    scriptrt::String* provinceName = nullptr;
    bool nationSpecific = false;
    // As saved: a nation item's kind, or a registry entry's identifier (secondary ones carry the offset).
    int32_t entryKind = 0;

    ItemOrderState GetState() const { return state; }
    static Nation* GetPlayerNation();
    // Today: the game clock's day counter (0 without a clock).
    static int32_t Today();

    void Start(bool immediately);
    // Active; the entry resolves (skip draw = first, check texts = second); a failed order cools down
    // from its start day at once.
    // Active, the entry resolved; unless quiet, the player's dated notice of the outcome.
    void Activate(int32_t first, bool quiet, int32_t second);
    void EndActive();
    void Reset();
    void OnPreparationDay();
    void OnActiveDay();
    void OnCooldownDay();
    // Leaves the order in its ending phase (a revocation or a permanent entry's cancellation).
    void BeginEnding();
    // Finished: Idle without the reset hook.
    void Finish() { state = ItemOrderState::Idle; }

    int32_t GetDaysLeft() const;
    int32_t GetCooldownDaysLeft() const;
    // The share of the current phase still to run; 0 for a phase of length 0.
    float GetProgress();
    scriptrt::String* GetDaysLeftText();
    scriptrt::String* GetCooldownDaysLeftText();

    void CopyActions();

    // The full binary form, then what the running effects applied (so that ending them after a load
    // takes out exactly that).
    void WriteTo(BinaryWriter& writer) const;
    void ReadFrom(BinaryReader& reader);
    void WriteCompact(BinaryWriter& writer) const;
    void ReadCompact(BinaryReader& reader);
    // The references found again for the nation; false when the entry is not found.
    bool Relink(Nation* owner);
    // The effects of an active order filed again without writing their amounts, with what they had
    // applied when saved.
    void RestoreActiveEffects();
    void AddToStateHash(StateHash& hash) const;

private:
    // The player's dated notice of a finished preparation; none for automatic entries, nation items and
    // level changes.
    void PostCompletionNotice(bool success) const;
    int32_t PreparationDaysFor(Nation* moduleNation) const;
    void RecalculateBudget() const;
    scriptrt::String* DaysText(int32_t days);

    // Saved applied changes of the action copies, staged between ReadFrom and RestoreActiveEffects.
    scriptrt::List<NationActionRecord*>* savedApplied = nullptr;
    // The two presence flags as read, so that an order not yet relinked writes what it read.
    bool savedHasTarget = false;
    bool savedHasProvince = false;
};
} // namespace Game
