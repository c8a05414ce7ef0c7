/*
 * Decides for a computer nation which items to start and which to give up, depending on its
 * budget. On a due day, Step removes candidates whose keys were blocked, compares income with
 * expenses, and then either takes back the last taken item or tries the candidates in priority
 * order. Candidates and taken items come in three pairs of lists, and the current pair points at
 * one of them, so edits reach the stored lists. Init must run before Step, since it sets the
 * clock, the item module and the blocked keys; CreateFor does this on a nation's own copies.
 */
#include "Game/Rules/Computer/ItemPlanner.h"

#include <algorithm>
#include <cstdint>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/ManagedListEdit.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/PrimaryModule.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Rules/Computer/NationRuleState.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Candidates are compared by pointer, not by key. This is why a restored taken list has to refer
// to the same objects as the candidate list.
bool PlannerListHolds(ItemPlanner::CandidateList* list, const ItemPlannerCandidate* candidate)
{
    for (int32_t i = 0; list != nullptr && i < list->Count(); ++i)
        if ((*list)[i] == candidate)
            return true;
    return false;
}

bool PlannerKeyBlocked(scriptrt::List<scriptrt::String*>* blocked, const scriptrt::String* key)
{
    for (int32_t i = 0; blocked != nullptr && i < blocked->Count(); ++i)
        if (scriptrt::StringEquals((*blocked)[i], key))
            return true;
    return false;
}

// Only the list is new; the candidates in it are shared with the source. Reordering the copy
// leaves the source alone, but changing a candidate's flag would show in both. A null list gives
// an empty one.
ItemPlanner::CandidateList* PlannerCopy(ItemPlanner::CandidateList* list)
{
    ItemPlanner::CandidateList* copy = ItemPlanner::CandidateList::New();
    for (int32_t i = 0; list != nullptr && i < list->Count(); ++i)
        copy->Add((*list)[i]);
    return copy;
}

// The taken list of saved candidates, each the candidate list's own of its key when it has one.
ItemPlanner::CandidateList* PlannerRestoreTaken(ItemPlanner::CandidateList* saved,
                                                ItemPlanner::CandidateList* candidates)
{
    ItemPlanner::CandidateList* taken = ItemPlanner::CandidateList::New();
    for (int32_t i = 0; saved != nullptr && i < saved->Count(); ++i)
    {
        ItemPlannerCandidate* entry = (*saved)[i];
        // TryStartNext skips taken candidates by pointer. A separately loaded object with the same
        // key would not be recognised, and its candidate could be tried again. An entry whose key
        // has no match stays in the list as it is.
        for (int32_t k = 0; candidates != nullptr && k < candidates->Count(); ++k)
            if ((*candidates)[k] != nullptr && (*candidates)[k]->MatchesKey(entry->key))
            {
                entry = (*candidates)[k];
                break;
            }
        taken->Add(entry);
    }
    return taken;
}

int32_t PlannerValue(NationModule* module)
{
    IntValueModule* value = IntValueModule::Of(module);
    return value != nullptr ? value->GetValue() : 0;
}
} // namespace

ItemPlannerCandidate* ItemPlannerCandidate::New(scriptrt::String* key)
{
    auto* candidate = static_cast<ItemPlannerCandidate*>(scriptrt::ObjectNew(StaticClass()));
    // A null key is replaced by an empty string, so a candidate made here has a key object to
    // compare.
    candidate->key = key != nullptr ? key : scriptrt::StringNew("");
    return candidate;
}

bool ItemPlannerCandidate::MatchesKey(const scriptrt::String* other) const
{
    return scriptrt::StringEquals(key, other);
}

bool ItemPlannerCandidate::IsEligible(const Nation* nation) const
{
    const NationStage* record = nation != nullptr ? nation->GetIndexedRecord() : nullptr;
    // A missing nation or stage record gives -1, which lands in the default case: a nation without
    // a known category is eligible for nothing.
    switch (record != nullptr ? record->category : -1)
    {
    case 0:
        return forClass0;
    case 1:
        return forClass1;
    case 2:
        return forClass2;
    default:
        return false;
    }
}

ItemPlanner::ItemPlanner()
{
    name = scriptrt::StringNew(Keys::kItemPlannerRuleName);
    kind = kKind;
    // The loop goes over the addresses of the fields because it has to assign each one; a loop
    // over the pointers' values would change only copies.
    for (CandidateList** list : {&candidates1, &candidates2, &candidates3, &taken1, &taken2, &taken3})
        *list = CandidateList::New();
}

// The order matters: the controller gives the nation, the nation gives the module, and
// CollectTaken needs both the module and a current pair. It appends without looking for
// duplicates, so a second Init on the same rule would list completed candidates twice.
void ItemPlanner::Init(NationController* owner)
{
    SetController(owner);
    SelectFirstPair();
    clock = TimeGroup::GetClock();
    const Nation* nation = GetNation();
    module = nation != nullptr ? NationItemModule::Of(nation->GetItemModule()) : nullptr;
    blockedKeys = scriptrt::List<scriptrt::String*>::New();
    CollectTaken();
}

ItemPlanner* ItemPlanner::CreateFor(NationController* owner) const
{
    auto* copy = NewCopy<ItemPlanner>();
    copy->interval = interval;
    copy->goodRatio = goodRatio;
    copy->lowNet = lowNet;
    // Each nation orders and prunes its own copies of the template's lists: shared lists would let one
    // nation's promotions and blocked keys reorder every other nation's priorities.
    copy->candidates1 = PlannerCopy(candidates1);
    copy->candidates2 = PlannerCopy(candidates2);
    copy->candidates3 = PlannerCopy(candidates3);
    // Init comes after the lists are copied, because it makes a pair current and collects from it.
    // Replacing a list afterwards would leave the current pointer on the old one.
    copy->Init(owner);
    return copy;
}

// The pair is recognised by which list the current pointer refers to. Anything other than the
// second or third list counts as 0, just as RestoreState falls back to the first pair.
int32_t ItemPlanner::GetPairIndex() const
{
    if (currentCandidates == candidates2)
        return 1;
    return currentCandidates == candidates3 ? 2 : 0;
}

void ItemPlanner::SaveState(NationRuleState& state) const
{
    // RestoreState reads these by position: the pair index first, then the last net.
    state.numbers = {GetPairIndex(), lastNet};
    state.fractions = {lastRatio};
    // The blocked keys serve only to drop their candidates at the next step, so the save holds the lists as
    // that step will find them once dropped: a loaded game, its blocked list empty, reads the same lists.
    const bool dropping = blockedKeys != nullptr && blockedKeys->Count() > 0;
    // The order is fixed, with the three candidate lists at 0 to 2 and the taken ones at 3 to 5.
    // With no key blocked, the state receives the live lists themselves, not copies.
    for (CandidateList* list : {candidates1, candidates2, candidates3, taken1, taken2, taken3})
        state.candidateLists.push_back(dropping ? WithoutBlocked(list) : list);
}

void ItemPlanner::RestoreState(const NationRuleState& state)
{
    // A state with too few values is ignored as a whole, so the rule never ends up half restored.
    if (state.numbers.size() < 2 || state.fractions.empty() || state.candidateLists.size() < 6)
        return;
    candidates1 = state.candidateLists[0];
    candidates2 = state.candidateLists[1];
    candidates3 = state.candidateLists[2];
    // The candidate lists must be in place already, since each taken list is matched against its
    // own.
    taken1 = PlannerRestoreTaken(state.candidateLists[3], candidates1);
    taken2 = PlannerRestoreTaken(state.candidateLists[4], candidates2);
    taken3 = PlannerRestoreTaken(state.candidateLists[5], candidates3);
    lastNet = state.numbers[1];
    lastRatio = state.fractions[0];
    // The pair is selected last because the lists have just been replaced; a pointer chosen
    // earlier would still lead to the old ones.
    if (state.numbers[0] == 1)
        SelectSecondPair();
    else if (state.numbers[0] == 2)
        SelectThirdPair();
    else
        SelectFirstPair();
}

void ItemPlanner::SelectPair(CandidateList* candidates, CandidateList* taken)
{
    currentCandidates = candidates;
    currentTaken = taken;
}

// Besides the interval, this guarantees a nation and a module, which the steps after it use
// without checking again.
bool ItemPlanner::IsDue() const
{
    return IsDueEvery(clock, interval) && GetNation() != nullptr && module != nullptr;
}

// Completed items are added in candidate order, not in the order they were completed, so the last
// one in the list is the first that RevokeLast will take back.
void ItemPlanner::CollectTaken()
{
    for (int32_t i = 0; module != nullptr && currentCandidates != nullptr && i < currentCandidates->Count(); ++i)
        if (ItemPlannerCandidate* candidate = (*currentCandidates)[i];
            candidate != nullptr && module->IsCompleted(candidate->key))
            currentTaken->Add(candidate);
}

void ItemPlanner::Step()
{
    if (!IsDue())
        return;
    DropBlocked();
    bool good = false;
    // A low net wins over a good ratio. With income 100, expenses 60, lowNet 50 and goodRatio 0.2,
    // the net 40 is low and the ratio 0.4 is good, yet the step revokes.
    if (Evaluate(good))
        RevokeLast();
    else if (good)
        TryStartNext();
}

bool ItemPlanner::IsDropped(const ItemPlannerCandidate* candidate) const
{
    return candidate == nullptr || PlannerKeyBlocked(blockedKeys, candidate->key);
}

// Builds a new list and leaves the given one untouched, so that SaveState can stay const. Null
// entries are left out as well.
ItemPlanner::CandidateList* ItemPlanner::WithoutBlocked(CandidateList* list) const
{
    CandidateList* kept = CandidateList::New();
    for (int32_t i = 0; list != nullptr && i < list->Count(); ++i)
        if (!IsDropped((*list)[i]))
            kept->Add((*list)[i]);
    return kept;
}

void ItemPlanner::DropBlocked()
{
    if (blockedKeys == nullptr || blockedKeys->Count() == 0)
        return;
    for (CandidateList* list : {candidates1, candidates2, candidates3, taken1, taken2, taken3})
        for (int32_t i = list != nullptr ? list->Count() - 1 : -1; i >= 0; --i)
            if (IsDropped((*list)[i]))
                RemoveListItemAt(*list, i);
    blockedKeys->Clear();
}

bool ItemPlanner::Evaluate(bool& good)
{
    PrimaryModule* primary = PrimaryModule::Of(GetNation()->GetPrimaryModule());
    const int32_t income = primary != nullptr ? primary->ComputeIncome(nullptr) : 0;
    const int32_t expenses = primary != nullptr ? primary->ComputeExpenses(nullptr) : 0;
    // The difference is taken in 64 bits because two int32 amounts can differ by more than int32
    // holds; the result is then clamped. Income 200 and expenses 150 give a net of 50 and a ratio
    // of 0.25.
    lastNet = static_cast<int32_t>(std::clamp<int64_t>(int64_t{income} - expenses, INT32_MIN, INT32_MAX));
    // Without income the ratio has no meaning: 0, which is never good (the low net still revokes).
    lastRatio = income > 0 ? static_cast<float>(lastNet) / static_cast<float>(income) : 0.0f;
    good = lastRatio >= goodRatio;
    return lastNet <= lowNet;
}

// At most one item is given up per step. A completed item is revoked and a running one cancelled;
// with any other status the entry stays last and is looked at again on the next low step.
void ItemPlanner::RevokeLast()
{
    if (currentTaken == nullptr || currentTaken->Count() == 0)
        return;
    const int32_t last = currentTaken->Count() - 1;
    ItemPlannerCandidate* candidate = (*currentTaken)[last];
    NationItemEntry* item = candidate != nullptr ? module->FindState(candidate->key) : nullptr;
    if (item == nullptr)
        return;
    if (item->GetStatus() == NationItemEntry::kStatusCompleted)
        module->RevokeEntry(item);
    else if (item->GetStatus() == NationItemEntry::kStatusRunning)
        module->CancelPreparations(item);
    else
        return;
    RemoveListItemAt(*currentTaken, last);
}

void ItemPlanner::TryStartNext()
{
    Nation* nation = GetNation();
    NationStateSet* set = nation->GetStateSet();
    TreasuryModule* treasury = set != nullptr ? TreasuryModule::Of(set->GetTreasury()) : nullptr;
    const int32_t resource = treasury != nullptr ? treasury->GetValue() : 0;
    const int32_t primary = PlannerValue(nation->GetPrimaryModule());
    const int64_t net =
        treasury != nullptr ? int64_t{treasury->GetIncome(nullptr)} - treasury->GetExpenses(nullptr) : 0;
    const int32_t netResource = static_cast<int32_t>(std::clamp<int64_t>(net, INT32_MIN, INT32_MAX));
    // By index: a start may pull a predecessor into the list.
    for (int32_t i = 0; currentCandidates != nullptr && i < currentCandidates->Count(); ++i)
    {
        ItemPlannerCandidate* candidate = (*currentCandidates)[i];
        if (candidate == nullptr || !candidate->IsEligible(nation) || PlannerListHolds(currentTaken, candidate))
            continue;
        // A true result ends the search even when nothing was started, so a cheaper candidate
        // further down does not overtake one the nation cannot afford yet.
        if (TryStart(candidate, resource, primary, currentCandidates, i, netResource))
            return;
    }
}

// False means "go on to the next candidate", true means "done for this step".
bool ItemPlanner::TryStart(ItemPlannerCandidate* candidate, int32_t resource, int32_t primary, CandidateList* list,
                           int32_t index, int32_t netResource)
{
    NationItemEntry* item = module->FindState(candidate->key);
    if (item == nullptr)
        return false;
    if (item->IsUnique() && !item->IsUniqueFree())
    {
        // The key is only noted here, because the caller is still walking the list by index;
        // DropBlocked removes the candidate at the next due step.
        blockedKeys->Add(candidate->key);
        return false;
    }
    Nation* nation = GetNation();
    const int32_t freeBudget = BudgetModule::FreeOf(nation);
    // The upkeep must stay strictly below the net income, so an upkeep of 5 with a net of 5 waits.
    // The one-time costs may use up exactly what is there: a cost of 10 with a resource of 10
    // passes.
    if (item->GetItemResourceUpkeep(nation) >= netResource || resource < item->GetItemResourceCost(nation) ||
        primary < item->GetItemPrimaryCost(nation) || freeBudget < item->GetBudgetCost(nation))
        return true;
    if (module->StartEntry(item))
        currentTaken->Add(candidate);
    else
        PromotePredecessor(*item, list, *candidate, index);
    return true;
}

void ItemPlanner::PromotePredecessor(const NationItemEntry& item, CandidateList* list,
                                     const ItemPlannerCandidate& candidate, int32_t index) const
{
    const NationItemEntry* predecessor = item.GetPredecessor();
    if (predecessor == nullptr || predecessor->IsCompleted() || list == nullptr)
        return;
    scriptrt::String* key = predecessor->GetName();
    for (int32_t i = 0; i < list->Count(); ++i)
    {
        ItemPlannerCandidate* found = (*list)[i];
        if (found == nullptr || !found->MatchesKey(key))
            continue;
        // A predecessor further down moves to the candidate's place and pushes it back by one:
        // with A at index 0 in A, B, P, the list becomes P, A, B. One already at that index stays
        // put.
        if (i != index)
        {
            RemoveListItemAt(*list, i);
            InsertListItemAt(*list, index, found);
        }
        return;
    }
    ItemPlannerCandidate* made = ItemPlannerCandidate::New(key);
    made->forClass0 = made->forClass1 = made->forClass2 = candidate.forClass1;
    // Inserted in front of the candidate, the new entry is reached first on the next search.
    InsertListItemAt(*list, index, made);
}

// Keeps only entries the module reports as completed, so running ones go too; without a module the
// list ends up empty.
void ItemPlanner::PruneTaken(CandidateList* list) const
{
    for (int32_t i = list != nullptr ? list->Count() - 1 : -1; i >= 0; --i)
        if ((*list)[i] == nullptr || module == nullptr || !module->IsCompleted((*list)[i]->key))
            RemoveListItemAt(*list, i);
}

SCRIPTRT_CLASS(ItemPlannerCandidate, "Game.dll", "Game", "ItemPlannerCandidate", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("key", &ItemPlannerCandidate::key);
    c.AddField("forClass0", &ItemPlannerCandidate::forClass0);
    c.AddField("forClass1", &ItemPlannerCandidate::forClass1);
    c.AddField("forClass2", &ItemPlannerCandidate::forClass2);
    c.AddField("fourthFlag", &ItemPlannerCandidate::fourthFlag);
}

// Only the settings and the candidate lists are registered as fields. The taken lists, the current
// pair and the last figures travel through SaveState and RestoreState.
SCRIPTRT_CLASS(ItemPlanner, "Game.dll", "Game", "ItemPlanner", NationRule)
{
    c.AddField("interval", &ItemPlanner::interval);
    c.AddField("goodRatio", &ItemPlanner::goodRatio);
    c.AddField("lowNet", &ItemPlanner::lowNet);
    c.AddField("candidates1", &ItemPlanner::candidates1);
    c.AddField("candidates2", &ItemPlanner::candidates2);
    c.AddField("candidates3", &ItemPlanner::candidates3);
}
} // namespace Game
