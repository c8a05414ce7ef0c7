/*
 * Keeps one nation's state of an item: whether it can start, what it costs, how far it has come
 * and what its completion changes. The static data stays in a shared node, while a nation's copy
 * holds its own status, relations and cloned effects. Prices and upkeep pass through the same term
 * values (population, provinces, economy), weighted by factors from the node. The callbacks that
 * take an ItemOrder move the status from running to completed, revoked or idle. Completion stores
 * the upkeep it added, and revocation or a refresh takes back that stored amount, so the two have
 * to stay paired.
 */
#include "Game/Rules/Items/NationItemEntry.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/ScoreModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemText.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// Not built here: the item screens' texts and the session's item popup image.

namespace Game
{
namespace
{
// The values index the node's costTerms, upkeepTerms and fixedUpkeepFactors, so their order is
// bound to the data. A further term needs its own case in TermValue, whose default counts as
// economy, and a place in the list ScaleByTerms walks.
enum ItemTermIndex : int32_t
{
    kTermPopulation = 0,
    kTermProvinces = 1,
    kTermEconomy = 2,
};

// A module that yields no IntValueModule counts as 0, so a cost or requirement of 0 is still met
// without it.
int32_t ItemEntryModuleValue(NationModule* module)
{
    IntValueModule* values = IntValueModule::Of(module);
    return values != nullptr ? values->GetValue() : 0;
}

// Negative amounts take units back, which is how RemoveAppliedUpkeep uses it. A missing nation or
// state set leaves everything as it was.
void AddUnits(Nation* nation, int32_t upkeep, int32_t secondary)
{
    NationStateSet* set = nation != nullptr ? nation->GetStateSet() : nullptr;
    if (set == nullptr)
        return;
    // The sum is formed in 64 bits and then clamped, since a 32-bit sum could overflow: INT32_MAX
    // plus 1 stays at INT32_MAX.
    set->SetUpkeepUnits(static_cast<int32_t>(
        std::clamp<int64_t>(static_cast<int64_t>(set->GetUpkeepUnits()) + upkeep, INT32_MIN, INT32_MAX)));
    set->SetSecondaryUnits(static_cast<int32_t>(
        std::clamp<int64_t>(static_cast<int64_t>(set->GetSecondaryUnits()) + secondary, INT32_MIN, INT32_MAX)));
}
} // namespace

// The node must not be null. A template's ownEffects stay empty; its effects are read from the
// node through GetEffects.
NationItemEntry* NationItemEntry::NewTemplate(ItemNode* node)
{
    auto* entry = static_cast<NationItemEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->Construct();
    entry->ownEffects = scriptrt::List<NationActionDefinition*>::New();
    entry->data = node;
    entry->automatic = node->automatic;
    entry->nameKey = node->nameKey;
    entry->descriptionKey = node->descriptionKey;
    // Needs data to be set already, because GetEffects reads the node's actions through it.
    entry->CollectParameterTypes();
    return entry;
}

// The copy shares the node with its source but starts idle, whatever the source's status.
// Relations to other items are not copied; LinkRelations builds them from the node's keys.
NationItemEntry* NationItemEntry::NewCopy(Nation* owner, const NationItemEntry* from)
{
    auto* entry = static_cast<NationItemEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->Construct();
    entry->ownEffects = scriptrt::List<NationActionDefinition*>::New();
    entry->nation = owner;
    entry->data = from->data;
    entry->automatic = from->automatic;
    entry->marked = from->marked;
    entry->openEnded = true;
    entry->nameKey = from->nameKey;
    entry->descriptionKey = from->data != nullptr ? from->data->descriptionKey : nullptr;
    entry->predecessorId = from->predecessorId;
    entry->successorIds = from->successorIds;
    entry->status = kStatusIdle;
    entry->inheritedFlag = from->inheritedFlag;
    entry->CollectParameterTypes();
    // Cloning gives the nation its own effect instances, the ones ApplyCompletion, RunEffects and
    // RevertEffects work on. Null effects are dropped, so ownEffects can be shorter than the
    // source list.
    if (scriptrt::List<NationActionDefinition*>* list = from->GetEffects())
        for (int32_t i = 0; i < list->Count(); ++i)
            if (NationActionDefinition* effect = (*list)[i])
                entry->ownEffects->Add(effect->Clone());
    return entry;
}

bool NationItemEntry::IsUnique() const
{
    return data != nullptr && data->unique;
}

bool NationItemEntry::IsRescaled() const
{
    return data != nullptr && data->rescaled;
}

int32_t NationItemEntry::GetDepth() const
{
    return data != nullptr ? data->depth : 0;
}

bool NationItemEntry::HasParameterType(int32_t type) const
{
    return std::find(parameterTypes.begin(), parameterTypes.end(), type) != parameterTypes.end();
}

scriptrt::String* NationItemEntry::GetDisplayName() const
{
    // A node that names no display name shows the item's key, as the registry's entries do.
    return data != nullptr && data->name != nullptr && data->name->Length() > 0 ? data->name : GetName();
}

// Measures the preparation time from the order day to the start day. Ordered on day 10 with start
// day 20, day 13 gives 3 / 10 = 0.3.
float NationItemEntry::GetProgressFraction() const
{
    if (status == kStatusCompleted)
        return 1.0f;
    if (status != kStatusRunning || operation == nullptr)
        return 0.0f;
    const int64_t length = static_cast<int64_t>(operation->startDay) - operation->orderedDay;
    // A length of zero or less would make the division meaningless, and an order past preparing
    // has nothing left to wait for; both show as full.
    if (length <= 0 || operation->GetState() != ItemOrderState::Preparing)
        return 1.0f;
    const int64_t gone = static_cast<int64_t>(ItemOrder::Today()) - operation->orderedDay;
    return std::clamp(static_cast<float>(gone) / static_cast<float>(length), 0.0f, 1.0f);
}

// Without a description the result is an empty string, not null.
scriptrt::String* NationItemEntry::GetDescription() const
{
    if (data != nullptr && data->description != nullptr)
        return data->description;
    return scriptrt::StringNew("");
}

// The status is stored before anyone is told, so handlers read the new value. The single status
// handler runs first, then the changed listeners, even when the status is the same as before.
void NationItemEntry::SetStatus(int32_t newStatus)
{
    status = newStatus;
    if (statusHandler != nullptr)
        statusHandler(this, newStatus, statusContext);
    RaiseChanged();
}

// Removing the pair first keeps it in the list once; adding it again moves it to the end of the
// calling order.
void NationItemEntry::AddChangedHandler(ChangedHandler handler, void* context)
{
    RemoveChangedHandler(handler, context);
    changedListeners.push_back({handler, context});
}

// Handler and context must both match, so one function can be registered for several contexts and
// removed for one of them. An unknown pair changes nothing.
void NationItemEntry::RemoveChangedHandler(ChangedHandler handler, void* context)
{
    std::erase_if(changedListeners, [&](const ChangedListener& listener)
                  { return listener.handler == handler && listener.context == context; });
}

// A listener removed during the round is still called in that round, so its context has to stay
// valid until the round ends.
void NationItemEntry::RaiseChanged()
{
    // A copy: a listener may remove itself (or another) while the change is told.
    const GameList<ChangedListener> listeners = changedListeners;
    for (const ChangedListener& listener : listeners)
        listener.handler(this, listener.context);
}

bool NationItemEntry::HasTag(int32_t tag) const
{
    return data != nullptr && data->HasTag(tag);
}

// Picks the first that applies: locked, the state of a non-idle order, then the entry's own
// status. An unavailable item therefore shows as locked even if it is completed, and a status
// outside the known range shows as idle.
int32_t NationItemEntry::GetDisplayType() const
{
    if (!available)
        return kStatusLocked;
    if (operation != nullptr && operation->GetState() != ItemOrderState::Idle)
        return static_cast<int32_t>(operation->GetState());
    return status >= kStatusIdle && status <= kStatusRevoked ? status : kStatusIdle;
}

NationItemModule* NationItemEntry::OwnerModule() const
{
    return nation != nullptr ? NationItemModule::Of(nation->GetItemModule()) : nullptr;
}

NationItemEntry* NationItemEntry::FindSibling(int32_t id) const
{
    NationItemModule* module = OwnerModule();
    return module != nullptr ? module->FindEntryById(id) : nullptr;
}

// The owner must not be null. Status, availability, the predecessor and the unique claim are not
// looked at here; IsOpen answers for the last two.
bool NationItemEntry::CanStart(Nation* owner) const
{
    const bool freeSlot = HasFreeSlot(owner);
    const bool affords = CanAffordPrimary(owner);
    return freeSlot && affords && MeetsRequirement(owner) && CanAffordBudget(owner) && PrerequisitesDone() &&
           NoExclusiveStarted() && !IsExcluded();
}

// With 3 slots in total and 3 used there is no free one. A nation without an item module has none
// either.
bool NationItemEntry::HasFreeSlot(Nation* owner)
{
    NationItemModule* module = NationItemModule::Of(owner->GetItemModule());
    return module != nullptr && module->GetTotalSlots() > module->GetUsedSlots();
}

bool NationItemEntry::CanAffordPrimary(Nation* owner) const
{
    return ItemEntryModuleValue(owner->GetPrimaryModule()) >= GetItemPrimaryCost(owner);
}

bool NationItemEntry::MeetsRequirement(Nation* owner) const
{
    return ItemEntryModuleValue(owner->GetKind1Module()) >= GetRequirement();
}

// A base of exactly 0 passes before the budget is looked up, so a free item needs no budget and is
// not held back by a negative one. With a price, a missing budget refuses.
bool NationItemEntry::CanAffordBudget(Nation* owner) const
{
    if (GetBudgetCostBase() == 0.0f)
        return true;
    BudgetModule* budget =
        owner->GetStateSet() != nullptr ? BudgetModule::Of(owner->GetStateSet()->GetBudget()) : nullptr;
    return budget != nullptr && budget->GetFree() >= GetBudgetCost(owner);
}

// An item without prerequisites passes, as does one whose keys found no entry in LinkRelations.
bool NationItemEntry::PrerequisitesDone() const
{
    return std::all_of(prerequisites.begin(), prerequisites.end(),
                       [](const NationItemEntry* item) { return item->status == kStatusCompleted; });
}

namespace
{
// Idle and revoked items do not count, so revoking an item lifts the block it put on others.
bool AnyStartedOrDone(const GameList<NationItemEntry*>& items)
{
    return std::any_of(items.begin(), items.end(),
                       [](const NationItemEntry* item) {
                           return item->status == NationItemEntry::kStatusRunning ||
                                  item->status == NationItemEntry::kStatusCompleted;
                       });
}
} // namespace

// Covers the items this one names as exclusive; IsExcluded covers those that name this one.
// Together they make an exclusion listed on one side hold in both directions.
bool NationItemEntry::NoExclusiveStarted() const
{
    return !AnyStartedOrDone(exclusives);
}

bool NationItemEntry::IsExcluded() const
{
    return AnyStartedOrDone(excludedBy);
}

bool NationItemEntry::HasStartedDependent() const
{
    return AnyStartedOrDone(dependents);
}

// The entry has to be found by its identifier in the owner's own module. Beyond that, a running or
// completed successor or dependent forbids revoking, since it builds on this item; the entry's own
// status is not checked.
bool NationItemEntry::CanRevoke(Nation* owner) const
{
    NationItemModule* module = NationItemModule::Of(owner->GetItemModule());
    if (module == nullptr || module->FindEntryById(GetIdentifier()) == nullptr)
        return false;
    for (int32_t id : successorIds)
        if (const NationItemEntry* successor = module->FindEntryById(id);
            successor != nullptr && (successor->status == kStatusRunning || successor->status == kStatusCompleted))
            return false;
    return !HasStartedDependent();
}

bool NationItemEntry::IsRevocableLatest() const
{
    return !IsPermanent() && latest;
}

// A negative id means there is no predecessor. An id that finds no entry counts as not done here,
// whereas IsOpen treats it like having no predecessor.
bool NationItemEntry::IsPredecessorDone() const
{
    if (predecessorId < 0)
        return true;
    const NationItemEntry* predecessor = GetPredecessor();
    return predecessor != nullptr && predecessor->status == kStatusCompleted;
}

bool NationItemEntry::IsOpen() const
{
    const NationItemEntry* predecessor = GetPredecessor();
    return (predecessor == nullptr || predecessor->status == kStatusCompleted) && IsUniqueFree();
}

// Without a current registry there are no claims to ask about, so the item counts as free.
bool NationItemEntry::IsUniqueFree() const
{
    const ItemRegistry* registry = ItemRegistry::GetCurrent();
    return registry == nullptr || registry->IsUniqueFree(this);
}

NationItemEntry* NationItemEntry::GetPredecessor() const
{
    return predecessorId >= 0 ? FindSibling(predecessorId) : nullptr;
}

float NationItemEntry::TermValue(Nation* owner, int32_t term) const
{
    switch (term)
    {
    case kTermPopulation:
        return static_cast<float>(ItemEntryModuleValue(owner->GetKind3Module()));
    case kTermProvinces:
        return static_cast<float>(owner->GetProvinces().size());
    default:
        return static_cast<float>(
            owner->GetStateSet() != nullptr ? ItemEntryModuleValue(owner->GetStateSet()->GetEconomyModule()) : 0);
    }
}

// Adds the weighted terms instead of multiplying them: 10 x 0.5 plus 4 x 0.25 gives 6. With no
// term switched on the factor is 1, but terms that are on and come to 0 make the cost 0.
float NationItemEntry::GetCostMultiplier(Nation* owner) const
{
    bool any = false;
    float sum = 0.0f;
    for (int32_t term = 0; data != nullptr && term < ItemNode::kTermCount; ++term)
        if (data->costTerms[term].on)
        {
            any = true;
            sum += TermValue(owner, term) * data->costTerms[term].factor;
        }
    return any ? sum : 1.0f;
}

// The switch of the upkeep term decides for both sets of factors, so a fixed factor has no effect
// while its term is off.
float NationItemEntry::UpkeepTerm(Nation* owner, int32_t term, bool fixedFactors) const
{
    if (data == nullptr || !data->upkeepTerms[term].on)
        return 0.0f;
    return TermValue(owner, term) * (fixedFactors ? data->fixedUpkeepFactors[term] : data->upkeepTerms[term].factor);
}

bool NationItemEntry::AnyUpkeepTermOn() const
{
    if (data == nullptr)
        return false;
    return std::any_of(std::begin(data->upkeepTerms), std::end(data->upkeepTerms),
                       [](const ItemTerm& term) { return term.on; });
}

// Gives the plain sum of the terms without rounding, so multiplying a value by it can differ from
// ScaleByTerms.
float NationItemEntry::GetUpkeepMultiplier(Nation* owner, bool fixedFactors) const
{
    if (!AnyUpkeepTermOn())
        return 1.0f;
    float sum = 0.0f;
    for (int32_t term = 0; term < ItemNode::kTermCount; ++term)
        sum += UpkeepTerm(owner, term, fixedFactors);
    return sum;
}

// Each term is rounded up by itself before the sum, so the total can exceed one rounding at the
// end: two terms of 0.5 with a value of 1 give 1 + 1 = 2, not 1.
int32_t NationItemEntry::ScaleByTerms(Nation* owner, bool fixedFactors, float value) const
{
    int64_t sum = 0;
    for (int32_t term : {kTermPopulation, kTermProvinces, kTermEconomy})
        sum += CeilToInt32(static_cast<double>(UpkeepTerm(owner, term, fixedFactors)) * value);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// The scaled cost is capped by the tuning's maximum: 120 with a maximum of 100 becomes 100.
// CanAffordPrimary compares with this capped figure; the resource cost has no such cap.
int32_t NationItemEntry::GetItemPrimaryCost(Nation* owner) const
{
    const int32_t cost = CeilToInt32(static_cast<double>(GetFixedPrimaryCost()) * GetCostMultiplier(owner));
    const DefinitionDatabase* database = GetSessionDefinitionDatabase();
    return database != nullptr && database->tuning != nullptr ? std::min(database->tuning->maximumPrimaryCost, cost)
                                                              : cost;
}

int32_t NationItemEntry::GetItemResourceCost(Nation* owner) const
{
    return CeilToInt32(static_cast<double>(GetFixedResourceCost()) * GetCostMultiplier(owner));
}

// Uses the node's fixed factors, where the running upkeep uses the factors of the terms
// themselves. With no term on, the base alone is rounded up, 2.5 to 3.
int32_t NationItemEntry::GetBudgetCost(Nation* owner) const
{
    if (AnyUpkeepTermOn())
        return ScaleByTerms(owner, true, GetBudgetCostBase());
    return CeilToInt32(GetBudgetCostBase());
}

// The three part getters return one unrounded term and accept a null nation, which TermValue does
// not.
float NationItemEntry::GetPerProvincePart(Nation* nation, bool ownCoefficients) const
{
    return nation != nullptr ? UpkeepTerm(nation, kTermProvinces, ownCoefficients) : 0.0f;
}

float NationItemEntry::GetEconomyPart(Nation* nation, bool ownCoefficients) const
{
    return nation != nullptr ? UpkeepTerm(nation, kTermEconomy, ownCoefficients) : 0.0f;
}

float NationItemEntry::GetModulePart(Nation* nation, bool ownCoefficients) const
{
    return nation != nullptr ? UpkeepTerm(nation, kTermPopulation, ownCoefficients) : 0.0f;
}

int32_t NationItemEntry::GetEffectBaseA() const
{
    return data != nullptr ? data->resourceUpkeep : 0;
}

int32_t NationItemEntry::GetEffectBaseB() const
{
    return data != nullptr ? data->primaryUpkeep : 0;
}

// With no term on, the base is returned as the integer it is, without passing through float.
int32_t NationItemEntry::GetItemResourceUpkeep(Nation* owner) const
{
    const int32_t base = data != nullptr ? data->resourceUpkeep : 0;
    return AnyUpkeepTermOn() ? ScaleByTerms(owner, false, static_cast<float>(base)) : base;
}

int32_t NationItemEntry::GetItemPrimaryUpkeep(Nation* owner) const
{
    const int32_t base = data != nullptr ? data->primaryUpkeep : 0;
    return AnyUpkeepTermOn() ? ScaleByTerms(owner, false, static_cast<float>(base)) : base;
}

int32_t NationItemEntry::GetRequirement() const
{
    return data != nullptr ? data->requirement : 0;
}

float NationItemEntry::GetBudgetCostBase() const
{
    return data != nullptr ? data->budgetCost : 0.0f;
}

// Completing this item makes its successors available again in ApplyCompletion.
void NationItemEntry::LockSuccessors(NationItemModule& module)
{
    for (int32_t id : successorIds)
        if (NationItemEntry* successor = module.FindEntryById(id))
            successor->available = false;
}

// Sets both directions of a relation at once: the named item also learns who depends on it or
// excludes it. Keys without an entry in the module are skipped.
void NationItemEntry::LinkRelations(NationItemModule& module)
{
    // Only the lists this entry fills itself are cleared. Clearing dependents and excludedBy too
    // would lose what entries linked earlier have written there; a repeated pass adds to those two
    // again.
    prerequisites.clear();
    exclusives.clear();
    if (data == nullptr)
        return;
    for (int32_t i = 0; i < data->prerequisiteKeys->Count(); ++i)
        if (NationItemEntry* item = module.FindState((*data->prerequisiteKeys)[i]))
        {
            prerequisites.push_back(item);
            item->dependents.push_back(this);
        }
    for (int32_t i = 0; i < data->exclusiveKeys->Count(); ++i)
        if (NationItemEntry* item = module.FindState((*data->exclusiveKeys)[i]))
        {
            exclusives.push_back(item);
            item->excludedBy.push_back(this);
        }
}

// Looks at the successors afresh, since another one may still be completed after one was revoked.
// Callers must have changed the successor's status first.
void NationItemEntry::RefreshLatest()
{
    latest = true;
    for (int32_t id : successorIds)
        if (const NationItemEntry* successor = FindSibling(id); successor != nullptr && successor->IsCompleted())
            latest = false;
}

// Creates the effects' actions, moves the latest mark from the predecessor to this item, opens the
// successors and books the upkeep. Resolve calls it before RunEffects.
void NationItemEntry::ApplyCompletion(Nation* owner)
{
    for (int32_t i = 0; i < ownEffects->Count(); ++i)
        if (NationActionDefinition* effect = (*ownEffects)[i])
        {
            ActionCreation creation;
            creation.sourceName = GetDisplayName();
            effect->CreateAction(owner, nullptr, creation);
        }
    if (NationItemEntry* predecessor = GetPredecessor(); predecessor != nullptr && predecessor->IsCompleted())
        predecessor->latest = false;
    latest = true;
    for (int32_t id : successorIds)
        if (NationItemEntry* successor = FindSibling(id))
            successor->available = true;
    // The amounts are kept because the terms move with the nation: computed anew at revocation,
    // they could differ from what was added.
    appliedResourceUpkeep = GetItemResourceUpkeep(owner);
    appliedPrimaryUpkeep = GetItemPrimaryUpkeep(owner);
    AddUnits(owner, appliedResourceUpkeep, appliedPrimaryUpkeep);
}

// With skipFlagged set, effects marked skipOnReapply are left out; Resolve passes false, so a
// completion runs them too.
void NationItemEntry::RunEffects(Nation* owner, bool skipFlagged, bool checkText)
{
    static_cast<void>(checkText);
    for (int32_t i = 0; i < ownEffects->Count(); ++i)
        if (NationActionDefinition* effect = (*ownEffects)[i])
        {
            if (skipFlagged && effect->skipOnReapply)
                continue;
            effect->Apply(owner, nullptr, effect->targetText, true);
        }
}

// Ends the same cloned instances that RunEffects applied, not the node's shared definitions.
void NationItemEntry::RevertEffects(Nation* owner)
{
    for (int32_t i = 0; i < ownEffects->Count(); ++i)
        if (NationActionDefinition* effect = (*ownEffects)[i])
            effect->End(owner, nullptr);
}

void NationItemEntry::RemoveAppliedUpkeep()
{
    AddUnits(nation, -appliedResourceUpkeep, -appliedPrimaryUpkeep);
}

// The old amounts must go out before the fields are overwritten. With 10 applied and 12 due now,
// the units change by -10 and then +12, a net 2. Entries that are not completed are skipped, so a
// revoked item's upkeep is not taken back twice.
void NationItemEntry::RefreshUpkeep()
{
    if (status != kStatusCompleted || nation == nullptr)
        return;
    RemoveAppliedUpkeep();
    appliedResourceUpkeep = GetItemResourceUpkeep(nation);
    appliedPrimaryUpkeep = GetItemPrimaryUpkeep(nation);
    AddUnits(nation, appliedResourceUpkeep, appliedPrimaryUpkeep);
}

// Collects the distinct kinds in the order they first appear: 3, 5, 3 becomes 3, 5.
void NationItemEntry::CollectParameterTypes()
{
    parameterTypes.clear();
    if (scriptrt::List<NationActionDefinition*>* list = GetEffects())
        for (int32_t i = 0; i < list->Count(); ++i)
            if (const NationActionDefinition* effect = (*list)[i]; effect != nullptr && !HasParameterType(effect->kind))
                parameterTypes.push_back(effect->kind);
}

scriptrt::String* NationItemEntry::GetName() const
{
    return data != nullptr ? data->key : name;
}

int32_t NationItemEntry::GetIdentifier() const
{
    return data != nullptr ? data->id : identifier;
}

// The node is shared by the template and its copies, so writing its id changes what GetIdentifier
// returns for those as well.
void NationItemEntry::SetIdentifier(int32_t value)
{
    identifier = value;
    if (data != nullptr)
        data->id = value;
}

int32_t NationItemEntry::GetDuration() const
{
    return data != nullptr ? data->duration : 0;
}

int32_t NationItemEntry::GetAfterDays() const
{
    return data != nullptr ? data->afterDays : 0;
}

int32_t NationItemEntry::GetFixedResourceCost() const
{
    return data != nullptr ? data->fixedResourceCost : 0;
}

int32_t NationItemEntry::GetFixedPrimaryCost() const
{
    return data != nullptr ? data->fixedPrimaryCost : 0;
}

// Returns the node's shared list, not the nation's clones; changes to a running effect belong in
// ownEffects.
scriptrt::List<NationActionDefinition*>* NationItemEntry::GetEffects() const
{
    return data != nullptr ? data->actions : effects;
}

VantoEngine::Sprite* NationItemEntry::GetIcon() const
{
    return data != nullptr ? VantoEngine::TryCast<VantoEngine::Sprite>(data->iconObject) : ItemRegistryEntry::GetIcon();
}

bool NationItemEntry::IsPermanent() const
{
    return data != nullptr && data->permanent;
}

// The source is the nation that starts the item; the target plays no part, nor does it in the two
// cost overrides below.
bool NationItemEntry::CanPerform(Nation* source, Nation* target) const
{
    static_cast<void>(target);
    return CanStart(source);
}

void NationItemEntry::OnFirstPhaseDay(ItemOrder* order)
{
    static_cast<void>(order);
    SetStatus(kStatusRunning);
}

// Without an order the entry's own nation is used. The status is set first, so handlers hear of
// the completion before its upkeep and effects are in place.
bool NationItemEntry::Resolve(ItemOrder* order, bool skipDraw, bool checkTexts)
{
    static_cast<void>(skipDraw);
    static_cast<void>(checkTexts);
    SetStatus(kStatusCompleted);
    operation = nullptr;
    Nation* owner = order != nullptr ? order->nation : nation;
    ApplyCompletion(owner);
    RunEffects(owner, false, false);
    if (ItemRegistry* registry = ItemRegistry::GetCurrent())
        registry->ClaimUnique(owner, this);
    // The popup is for the session's player nation; an empty effect list is passed as null.
    if (owner != nullptr && owner == GetSessionPlayerNation())
    {
        scriptrt::List<NationActionDefinition*>* effects = GetEffects();
        ItemRegistry::ShowPopup(scriptrt::StringNew(Keys::kItemLevelPopupTitleKey), GetDisplayName(),
                                data != nullptr ? data->iconName : nullptr,
                                effects != nullptr && effects->Count() > 0 ? effects : nullptr);
    }
    return true;
}

// Undoes a completion: effects end, successors are locked and the stored upkeep is taken back from
// the entry's nation.
void NationItemEntry::OnAfterPhase(ItemOrder* order)
{
    Nation* owner = order != nullptr ? order->nation : nation;
    RevertEffects(owner);
    SetStatus(kStatusRevoked);
    // Has to follow SetStatus: while this item still counted as completed, the predecessor could
    // not become the latest again.
    if (NationItemEntry* predecessor = GetPredecessor())
        predecessor->RefreshLatest();
    for (int32_t id : successorIds)
        if (NationItemEntry* successor = FindSibling(id))
            successor->available = false;
    RemoveAppliedUpkeep();
}

// Makes the item available again if nothing precedes it or its predecessor is completed; otherwise
// the flag stays as it was.
void NationItemEntry::OnReset(ItemOrder* order)
{
    static_cast<void>(order);
    operation = nullptr;
    SetStatus(kStatusIdle);
    const NationItemEntry* predecessor = GetPredecessor();
    if (predecessor == nullptr || predecessor->IsCompleted())
        available = true;
}

int32_t NationItemEntry::GetResourceCost(Nation* source, Nation* target) const
{
    static_cast<void>(target);
    return GetItemResourceCost(source);
}

int32_t NationItemEntry::GetPrimaryCost(Nation* source, Nation* target) const
{
    static_cast<void>(target);
    return GetItemPrimaryCost(source);
}

SCRIPTRT_CLASS(NationItemEntry, "Game.dll", "Game", "NationItemEntry", ItemRegistryEntry) {}
} // namespace Game
