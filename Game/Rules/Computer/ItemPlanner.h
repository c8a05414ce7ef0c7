#pragma once

// The computer rule of kind 9: every few days a computer-led nation compares its points income with its
// expenses. A poor balance gives up the item it took last; a healthy one starts the first affordable
// item of its current candidate list. Three pairs of lists (candidates, taken) exist; the nation's
// level-up rule chooses the current pair.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Rules/Computer/NationRule.h"

namespace Game
{
class GameClock;
class Nation;
class NationItemEntry;
class NationItemModule;

class ItemPlannerCandidate : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ItemPlannerCandidate)
public:
    static ItemPlannerCandidate* New(scriptrt::String* key);

    scriptrt::String* key = nullptr;
    bool forClass0 = true;
    bool forClass1 = true;
    bool forClass2 = true;
    bool fourthFlag = false;

    bool MatchesKey(const scriptrt::String* other) const;
    // The flag of the nation's class (its stage record's category); false for any other class.
    bool IsEligible(const Nation* nation) const;
};

class ItemPlanner : public NationRule
{
    SCRIPTRT_MANAGED_CLASS(ItemPlanner)
public:
    static constexpr int32_t kKind = 9;
    using CandidateList = scriptrt::List<ItemPlannerCandidate*>;

    ItemPlanner();

    void Init(NationController* owner) override;
    void Execute() override { Step(); }
    ItemPlanner* CreateFor(NationController* owner) const override;

    void SaveState(NationRuleState& state) const override;
    void RestoreState(const NationRuleState& state) override;

    bool IsDue() const;
    void Step();
    void SelectFirstPair() { SelectPair(candidates1, taken1); }
    void SelectSecondPair() { SelectPair(candidates2, taken2); }
    void SelectThirdPair() { SelectPair(candidates3, taken3); }
    // Every candidate of the list whose item the nation has not completed goes, last first.
    void PruneTaken(CandidateList* list) const;

    void CollectTaken();
    void DropBlocked();
    // Stores net and ratio; true for low, and `good` for a healthy ratio.
    bool Evaluate(bool& good);
    void RevokeLast();
    void TryStartNext();
    bool TryStart(ItemPlannerCandidate* candidate, int32_t resource, int32_t primary, CandidateList* list,
                  int32_t index, int32_t netResource);
    void PromotePredecessor(const NationItemEntry& item, CandidateList* list, const ItemPlannerCandidate& candidate,
                            int32_t index) const;

    int32_t GetLastNet() const { return lastNet; }
    float GetLastRatio() const { return lastRatio; }
    CandidateList* GetCurrentCandidates() const { return currentCandidates; }
    CandidateList* GetCurrentTaken() const { return currentTaken; }
    scriptrt::List<scriptrt::String*>* GetBlockedKeys() const { return blockedKeys; }
    NationItemModule* GetModule() const { return module; }
    void SetModule(NationItemModule* value) { module = value; }

    // Designer data.
    int32_t interval = 10;
    float goodRatio = 0.2f;
    int32_t lowNet = 2;
    CandidateList* candidates1 = nullptr;
    CandidateList* candidates2 = nullptr;
    CandidateList* candidates3 = nullptr;
    CandidateList* taken1 = nullptr;
    CandidateList* taken2 = nullptr;
    CandidateList* taken3 = nullptr;

private:
    // 0, 1 or 2: the pair in use.
    int32_t GetPairIndex() const;
    void SelectPair(CandidateList* candidates, CandidateList* taken);
    // Null or of a blocked key: what the next step's drop removes.
    bool IsDropped(const ItemPlannerCandidate* candidate) const;
    // A new list of the list's candidates that the next step's drop keeps.
    CandidateList* WithoutBlocked(CandidateList* list) const;

    int32_t lastNet = 0;
    float lastRatio = 0.0f;
    CandidateList* currentCandidates = nullptr;
    CandidateList* currentTaken = nullptr;
    GameClock* clock = nullptr;
    NationItemModule* module = nullptr;
    scriptrt::List<scriptrt::String*>* blockedKeys = nullptr;
};
} // namespace Game
