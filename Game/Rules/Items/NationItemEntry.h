#pragma once

// A nation item: a long-running achievement of one nation in a tree of items. Templates are built from
// the item nodes at session start and kept by the item registry; every nation's item module holds one
// copy per template with its status (0 not started, 1 running, 2 completed, 3 revoked), its links to
// prerequisite and exclusive items, its own effect copies and the upkeep it currently adds to the
// nation's totals.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"

namespace Game
{
class ItemNode;
class NationItemModule;

class NationItemEntry : public ItemRegistryEntry
{
    SCRIPTRT_MANAGED_CLASS(NationItemEntry)
public:
    static constexpr int32_t kStatusIdle = 0;
    static constexpr int32_t kStatusRunning = 1;
    static constexpr int32_t kStatusCompleted = 2;
    static constexpr int32_t kStatusRevoked = 3;
    static constexpr int32_t kStatusSaved = 4;  // only from a save; counts as not completed
    static constexpr int32_t kStatusLocked = 4; // the display type of an entry not available

    using StatusHandler = void (*)(NationItemEntry* entry, int32_t status, void* context);
    // A screen's listener of the entry's changes (its status, a job started or ended on it).
    using ChangedHandler = void (*)(NationItemEntry* entry, void* context);

    // A template of the node: predecessor -1, available and latest.
    static NationItemEntry* NewTemplate(ItemNode* node);
    // The nation's copy of a template: its own effect clones, status 0.
    static NationItemEntry* NewCopy(Nation* nation, const NationItemEntry* from);

    ItemNode* data = nullptr;
    GameList<NationItemEntry*> exclusives;
    GameList<NationItemEntry*> excludedBy;
    GameList<NationItemEntry*> dependents;
    GameList<NationItemEntry*> prerequisites;
    bool inheritedFlag = false;
    scriptrt::List<NationActionDefinition*>* ownEffects = nullptr;
    int32_t predecessorId = -1;
    GameList<int32_t> successorIds;
    int32_t status = kStatusIdle;
    bool available = true;
    bool latest = true;
    Nation* nation = nullptr;
    ItemOrder* operation = nullptr;
    GameList<int32_t> parameterTypes;
    int32_t appliedResourceUpkeep = 0;
    int32_t appliedPrimaryUpkeep = 0;
    StatusHandler statusHandler = nullptr;
    void* statusContext = nullptr;
    struct ChangedListener
    {
        ChangedHandler handler = nullptr;
        void* context = nullptr;
    };
    GameList<ChangedListener> changedListeners;

    ItemNode* GetData() const { return data; }
    int32_t GetStatus() const { return status; }
    bool IsAvailable() const { return available; }
    bool IsLatest() const { return latest; }
    Nation* GetNation() const { return nation; }
    ItemOrder* GetOperation() const { return operation; }
    void SetOperation(ItemOrder* order) { operation = order; }
    int32_t GetPredecessorId() const { return predecessorId; }
    int32_t GetAppliedResourceUpkeep() const { return appliedResourceUpkeep; }
    int32_t GetAppliedPrimaryUpkeep() const { return appliedPrimaryUpkeep; }
    bool IsUnique() const;
    bool IsRescaled() const;
    int32_t GetDepth() const;
    bool HasParameterType(int32_t type) const;
    scriptrt::String* GetDisplayName() const override;
    // How far the item is on its way to completion, 0 to 1: 1 once completed; while it runs, the share
    // of its order's preparation days gone by (1 when the order has none); 0 otherwise.
    float GetProgressFraction() const;
    // The node's prepared description text; the empty text without one.
    scriptrt::String* GetDescription() const;

    // Raises the status handler with the new status, then the changed listeners.
    void SetStatus(int32_t newStatus);
    // A listener already added is removed first, so a repeated set-up never doubles it. Screens run on
    // the main thread only: a plain list does.
    void AddChangedHandler(ChangedHandler handler, void* context);
    void RemoveChangedHandler(ChangedHandler handler, void* context);
    void RaiseChanged();
    // The display state the item widgets share: 4 locked (not available), else the running job's phase,
    // else the status (a status read from a save counts as not started).
    int32_t GetDisplayType() const;
    // The designer tag on the entry's item (the item list's filters).
    bool HasTag(int32_t tag) const;

    // ---- Checks (a null nation is a caller error) ----
    bool CanStart(Nation* owner) const;
    static bool HasFreeSlot(Nation* owner);
    bool CanAffordPrimary(Nation* owner) const;
    bool MeetsRequirement(Nation* owner) const;
    bool CanAffordBudget(Nation* owner) const;
    bool PrerequisitesDone() const;
    bool NoExclusiveStarted() const;
    bool IsExcluded() const;
    bool HasStartedDependent() const;
    bool CanRevoke(Nation* owner) const;
    bool IsRevocableLatest() const;
    bool IsOpen() const;
    bool IsPredecessorDone() const;
    bool IsNotStarted() const { return status == kStatusIdle; }
    bool IsCompleted() const { return status == kStatusCompleted; }
    bool IsUniqueFree() const;
    NationItemEntry* GetPredecessor() const;

    // ---- Costs and upkeep for a nation ----
    float GetCostMultiplier(Nation* owner) const;
    float GetUpkeepMultiplier(Nation* owner, bool fixedFactors) const;
    int32_t ScaleByTerms(Nation* owner, bool fixedFactors, float value) const;
    int32_t GetItemPrimaryCost(Nation* owner) const;
    int32_t GetItemResourceCost(Nation* owner) const;
    int32_t GetBudgetCost(Nation* owner) const;
    int32_t GetItemResourceUpkeep(Nation* owner) const;
    int32_t GetItemPrimaryUpkeep(Nation* owner) const;
    virtual int32_t GetRequirement() const;
    virtual float GetBudgetCostBase() const;

    // ---- State changes ----
    void LockSuccessors(NationItemModule& module);
    void LinkRelations(NationItemModule& module);
    void RefreshLatest();
    void ApplyCompletion(Nation* owner);
    void RunEffects(Nation* owner, bool skipFlagged, bool checkText);
    void RevertEffects(Nation* owner);
    // Subtracts the applied upkeep, recomputes it for the nation and adds it again (completed only).
    void RefreshUpkeep();
    // The applied upkeep taken off the nation's totals (the applied values stay).
    void RemoveAppliedUpkeep();
    void CollectParameterTypes();

    // ---- Overrides ----
    scriptrt::String* GetName() const override;
    int32_t GetIdentifier() const override;
    void SetIdentifier(int32_t value) override;
    bool IsOpenEnded() const override { return true; }
    int32_t GetDuration() const override;
    int32_t GetAfterDays() const override;
    int32_t GetFixedResourceCost() const override;
    int32_t GetFixedPrimaryCost() const override;
    scriptrt::List<NationActionDefinition*>* GetEffects() const override;
    bool IsItemLike() const override { return true; }
    bool IsPermanent() const override;
    VantoEngine::Sprite* GetIcon() const override;
    ItemNode* GetDefinition() const override { return data; }
    // The upkeep terms: provinces, economy and the kind-3 (economy-type) module; the fixed factors are
    // the definition's own set.
    float GetPerProvincePart(Nation* nation, bool ownCoefficients) const override;
    float GetEconomyPart(Nation* nation, bool ownCoefficients) const override;
    float GetModulePart(Nation* nation, bool ownCoefficients) const override;
    int32_t GetEffectBaseA() const override;
    int32_t GetEffectBaseB() const override;
    float GetPoolBase() const override { return GetBudgetCostBase(); }
    bool CanPerform(Nation* source, Nation* target) const override;
    void OnFirstPhaseDay(ItemOrder* order) override;
    bool Resolve(ItemOrder* order, bool skipDraw, bool checkTexts) override;
    void OnAfterPhase(ItemOrder* order) override;
    void OnReset(ItemOrder* order) override;
    int32_t GetResourceCost(Nation* source, Nation* target) const override;
    int32_t GetPrimaryCost(Nation* source, Nation* target) const override;

private:
    NationItemModule* OwnerModule() const;
    NationItemEntry* FindSibling(int32_t id) const;
    float TermValue(Nation* owner, int32_t term) const;
    float UpkeepTerm(Nation* owner, int32_t term, bool fixedFactors) const;
    bool AnyUpkeepTermOn() const;
};
} // namespace Game
