/*
 * Carries the state of computer rules to and from a saved game and into the state hash. A
 * controller's record wraps its rules' records, and each rule's record starts with its kind, from
 * which LayoutOf tells what follows. Write and Read both go by that layout and must keep the same
 * order of fields, since no field is labelled. Read failures are kept in the reader, which the
 * loops ask before going on.
 */
#include "Game/Rules/Computer/NationRuleState.h"

#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Rules/Computer/BlocBuildingBehaviour.h"
#include "Game/Rules/Computer/ComputerBlocBehaviour.h"
#include "Game/Rules/Computer/ContestAutoJoin.h"
#include "Game/Rules/Computer/FrontPlanner.h"
#include "Game/Rules/Computer/ItemActionBehaviour.h"
#include "Game/Rules/Computer/ItemPlanner.h"
#include "Game/Rules/Computer/NationRuleFactory.h"
#include "Game/Rules/Computer/PeaceNegotiationBehaviour.h"
#include "Game/Rules/Computer/StockPlanner.h"
#include "Game/Rules/Computer/WarConductBehaviour.h"
#include "Game/Rules/Computer/WarDeclarationPlanner.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// A kind.
constexpr size_t kSavedRuleLeastBytes = 4;
// A counted number.
constexpr size_t kSavedNumberBytes = 4;
// A text's byte count and four flags.
constexpr size_t kSavedCandidateLeastBytes = 5;
} // namespace

// Only the kind is set. The lists start empty, and whoever fills them must keep the order that
// LayoutOf describes for the kind.
NationRuleState* NationRuleState::New(int32_t kind)
{
    auto* state = static_cast<NationRuleState*>(scriptrt::ObjectNew(StaticClass()));
    state->kind = kind;
    return state;
}

// Changing a row changes the saved form of that kind for writing and reading alike, so records
// written with the former row would be read out of step.
NationRuleState::Layout NationRuleState::LayoutOf(int32_t kind)
{
    switch (kind)
    {
    case PeaceNegotiationBehaviour::kKind:
        return {0, 0, 0, true}; // per followed war its position among the wars and the day of its last check
    case ItemActionBehaviour::kKind:
        return {0, 0, 0, true}; // the countdown, whether the first day is to come, each action's next day
    case BlocBuildingBehaviour::kKind:
        return {0, 0, 0, true}; // the candidates' nations in the order the last invitation sorted them
    case ComputerBlocBehaviour::kKind:
        return {2, 0, 0}; // the invitation and leave periods
    case ContestAutoJoin::kKind:
        return {0, 0, 0, true}; // the chance, then the seen contests' places among the running ones
    case WarDeclarationPlanner::kKind:
        return {4, 0, 0}; // the last-check day, the next interval, the plan chosen and its item
    case WarConductBehaviour::kKind:
        return {4, 0, 0}; // the decisive score, the demand countdown and the two review countdowns
    case StockPlanner::kKind:
        return {1, 0, 0}; // the tick counter
    case FrontPlanner::kKind:
        return {0, 0, 0, true}; // the security base, the pressed fronts' count, then the fronts' war positions
    case ItemPlanner::kKind:
        return {2, 1, 6}; // the current pair and the last net, the last ratio, three candidate and three taken lists
    // A kind not listed keeps nothing, so its record is the kind alone; that is why
    // kSavedRuleLeastBytes is 4.
    default:
        return {};
    }
}

void NationRuleState::Write(BinaryWriter& writer) const
{
    writer.WriteInt32(kind);
    const Layout layout = LayoutOf(kind);
    // Kinds with counted numbers have 0 in layout.numbers, so the fixed loop below adds nothing
    // for them.
    if (layout.countedNumbers)
    {
        writer.WriteInt32(static_cast<int32_t>(numbers.size()));
        for (const int32_t number : numbers)
            writer.WriteInt32(number);
    }
    // Exactly layout.numbers values go out, whatever the list holds: missing ones become 0 and
    // extra ones are dropped. For a layout of four, {7, 2} is written as 7, 2, 0, 0. Without the
    // padding Read would take the next field's bytes for numbers.
    for (int32_t i = 0; i < layout.numbers; ++i)
        writer.WriteInt32(static_cast<size_t>(i) < numbers.size() ? numbers[static_cast<size_t>(i)] : 0);
    for (int32_t i = 0; i < layout.fractions; ++i)
        writer.WriteFloat(static_cast<size_t>(i) < fractions.size() ? fractions[static_cast<size_t>(i)] : 0.0f);
    for (int32_t i = 0; i < layout.candidateLists; ++i)
    {
        // A missing or null list is written as a count of 0 and so comes back as an empty list,
        // not as null.
        CandidateList* list =
            static_cast<size_t>(i) < candidateLists.size() ? candidateLists[static_cast<size_t>(i)] : nullptr;
        const int32_t count = list != nullptr ? list->Count() : 0;
        writer.WriteInt32(count);
        for (int32_t k = 0; k < count; ++k)
        {
            // The count is already written, so a null candidate must still fill its place, with a
            // null text and four false flags.
            const ItemPlannerCandidate* candidate = (*list)[k];
            writer.WriteText(candidate != nullptr ? candidate->key : nullptr);
            writer.WriteBool(candidate != nullptr && candidate->forClass0);
            writer.WriteBool(candidate != nullptr && candidate->forClass1);
            writer.WriteBool(candidate != nullptr && candidate->forClass2);
            writer.WriteBool(candidate != nullptr && candidate->fourthFlag);
        }
    }
}

NationRuleState* NationRuleState::Read(BinaryReader& reader)
{
    const int32_t kind = reader.ReadInt32();
    // The length of the rest depends on the kind, so after an unknown one the next record cannot
    // be found. Marking the reader failed stops the caller's loop too.
    if (reader.Failed() || !NationRuleFactory::IsKind(kind))
    {
        reader.MarkFailed();
        return nullptr;
    }
    NationRuleState* state = New(kind);
    const Layout layout = LayoutOf(kind);
    const int32_t counted = layout.countedNumbers ? reader.ReadCount(kSavedNumberBytes) : 0;
    for (int32_t i = 0; i < counted && !reader.Failed(); ++i)
        state->numbers.push_back(reader.ReadInt32());
    // Needs no failure test of its own: the layout bounds the loop to a few reads, and the check
    // at the end discards the state if one of them failed.
    for (int32_t i = 0; i < layout.numbers; ++i)
        state->numbers.push_back(reader.ReadInt32());
    for (int32_t i = 0; i < layout.fractions; ++i)
        state->fractions.push_back(reader.ReadFloat());
    for (int32_t i = 0; i < layout.candidateLists && !reader.Failed(); ++i)
    {
        CandidateList* list = CandidateList::New();
        const int32_t count = reader.ReadCount(kSavedCandidateLeastBytes);
        for (int32_t k = 0; k < count && !reader.Failed(); ++k)
        {
            // The key and the four flags are read in separate statements to fix their order to the
            // one Write uses.
            ItemPlannerCandidate* candidate = ItemPlannerCandidate::New(reader.ReadText());
            candidate->forClass0 = reader.ReadBool();
            candidate->forClass1 = reader.ReadBool();
            candidate->forClass2 = reader.ReadBool();
            candidate->fourthFlag = reader.ReadBool();
            list->Add(candidate);
        }
        state->candidateLists.push_back(list);
    }
    // A record cut short gives null, never a half-filled state.
    return reader.Failed() ? nullptr : state;
}

void NationRuleState::AddToStateHash(StateHash& hash) const
{
    hash.AddInt(kind);
    // The count goes in first, so {1} and {1, 0} feed the hash different values. The numbers are
    // taken as they stand, without Write's padding.
    hash.AddInt(static_cast<int64_t>(numbers.size()));
    for (const int32_t number : numbers)
        hash.AddInt(number);
    for (const float fraction : fractions)
        hash.AddFloat(fraction);
    for (CandidateList* list : candidateLists)
    {
        // A null list counts as an empty one, and a null candidate below as one with null text and
        // no flags, the same as in Write.
        hash.AddInt(list != nullptr ? list->Count() : 0);
        for (int32_t k = 0; list != nullptr && k < list->Count(); ++k)
        {
            const ItemPlannerCandidate* candidate = (*list)[k];
            hash.AddText(candidate != nullptr ? candidate->key : nullptr);
            hash.AddBool(candidate != nullptr && candidate->forClass0);
            hash.AddBool(candidate != nullptr && candidate->forClass1);
            hash.AddBool(candidate != nullptr && candidate->forClass2);
            hash.AddBool(candidate != nullptr && candidate->fourthFlag);
        }
    }
}

ControllerState* ControllerState::New(int32_t nationIndex, bool rebel)
{
    auto* state = static_cast<ControllerState*>(scriptrt::ObjectNew(StaticClass()));
    state->nationIndex = nationIndex;
    state->rebel = rebel;
    return state;
}

// The rules are dereferenced untested, so the list must hold no null.
void ControllerState::Write(BinaryWriter& writer) const
{
    writer.WriteInt32(nationIndex);
    writer.WriteBool(rebel);
    writer.WriteInt32(static_cast<int32_t>(rules.size()));
    for (const NationRuleState* rule : rules)
        rule->Write(writer);
}

// Returns a state even when reading fails, holding the rules read up to then, so the caller has to
// ask the reader whether the record is whole.
ControllerState* ControllerState::Read(BinaryReader& reader)
{
    // Read into a local first because C++ leaves the order of evaluating arguments open: with both
    // reads inside the call, the flag could be taken before the index.
    const int32_t nationIndex = reader.ReadInt32();
    ControllerState* state = New(nationIndex, reader.ReadBool());
    const int32_t count = reader.ReadCount(kSavedRuleLeastBytes);
    // A rule that cannot be read comes back null with the reader failed, so it is not added and
    // the loop ends: if the third of five fails, two remain.
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
        if (NationRuleState* rule = NationRuleState::Read(reader))
            state->rules.push_back(rule);
    return state;
}

SCRIPTRT_CLASS(NationRuleState, "Game.dll", "Game", "NationRuleState", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(ControllerState, "Game.dll", "Game", "ControllerState", scriptrt::ManagedObject) {}
} // namespace Game
