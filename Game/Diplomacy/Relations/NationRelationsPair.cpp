/*
 * Turns a pair's factor values into one relation and moves the record through saves and the state
 * hash. Writing a factor only marks the kept sum stale; the next total adds the factors up again.
 * Two saved forms share one head: the full form carries every factor, the short form only the
 * values a load takes back. The streams hold bare values without names, so each read must mirror
 * its write field by field.
 */
#include "Game/Diplomacy/Relations/NationRelationsPair.h"

#include <algorithm>

#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/NationModule.h"

namespace Game
{
namespace
{
// The factors the saved form writes between factor 0 and the bloc contact, then after it.
constexpr RelationFactor kPairSavedMiddleFactors[] = {
    RelationFactor::SameBloc,  RelationFactor::SharedTrait,      RelationFactor::SharedCivilisation,
    RelationFactor::Claims,    RelationFactor::Reserved2,        RelationFactor::StageContrast,
    RelationFactor::HighLevel, RelationFactor::RivalBlocLeaders, RelationFactor::ParentNation,
    RelationFactor::Scenario,  RelationFactor::BlocLeadership,   RelationFactor::Seceded};
// Both arrays fix the byte order of the full form, for Write and Read alike, so reordering them
// would misread existing saves. Factors in neither array, such as ModuleBonus, travel only in the
// whole list that follows.
constexpr RelationFactor kPairSavedLateFactors[] = {RelationFactor::WarEnemies, RelationFactor::WarAllies,
                                                    RelationFactor::Attitude};

// The nation must not be null; one without the module adds 0.
float PairRelationBonus(const Nation* nation)
{
    NationModule* module = nation->GetKind19Module();
    return module != nullptr ? module->GetRelationBonus() : 0.0f;
}
} // namespace

NationRelationsPair* NationRelationsPair::New(Nation* first, Nation* second)
{
    auto* pair = static_cast<NationRelationsPair*>(scriptrt::ObjectNew(StaticClass()));
    pair->first = first;
    pair->second = second;
    // Indices and rebel bits are copied out of the nations, so the record keeps its identity when
    // a pointer is no longer usable. A main first nation and a rebel second one give flags of 2.
    pair->firstIndex = first != nullptr ? first->GetIndex() : -1;
    pair->secondIndex = second != nullptr ? second->GetIndex() : -1;
    pair->rebelFlags = (first != nullptr && first->IsRebel() ? kFirstIsRebel : 0) |
                       (second != nullptr && second->IsRebel() ? kSecondIsRebel : 0);
    return pair;
}

// Built from the stored indices and flags, not the pointers, so a loaded record bound to no nation
// can still be found. Rebel 1 and main nation 1 give different keys.
RelationPairKey NationRelationsPair::GetKey() const
{
    return MakeRelationPairKey(RelationPairSide(firstIndex, (rebelFlags & kFirstIsRebel) != 0),
                               RelationPairSide(secondIndex, (rebelFlags & kSecondIsRebel) != 0));
}

Nation* NationRelationsPair::ResolveNation(const WorldRegistry* registry, int32_t index, bool rebel)
{
    if (registry == nullptr)
        return nullptr;
    return rebel ? registry->FindRebelNationByIndex(index) : registry->GetNationByIndex(index);
}

bool NationRelationsPair::HasBothNations() const
{
    return Nation::IsAlive(first) && Nation::IsAlive(second);
}

// The bonuses are read only when both nations are in play, since reading one dereferences the
// nation. Otherwise the factors alone count: a single factor of -80 gives -30, held to 0.
float NationRelationsPair::GetTotal() const
{
    if (HasBothNations())
        return GetTotalWithBonuses(PairRelationBonus(first), PairRelationBonus(second));
    return std::clamp(GetFactorSum(), 0.0f, 100.0f);
}

// Adds in kind order, because float addition can round differently in another order and the kept
// sum must match a fresh one bit for bit. Factors of -12.5, 2 and 0.25 give 39.75. The sum is
// stored unclamped, so bonuses are added before the limits apply.
float NationRelationsPair::SumFactors() const
{
    float sum = 50.0f;
    for (float factor : m_Factors)
        sum += factor;
    m_FactorSum = sum;
    m_SumStale = false;
    return sum;
}

float NationRelationsPair::GetRelationBonusOf(const Nation* nation)
{
    return PairRelationBonus(nation);
}

void NationRelationsPair::WriteHead(BinaryWriter& writer) const
{
    writer.WriteInt32(firstIndex);
    writer.WriteInt32(secondIndex);
    writer.WriteInt32(rebelFlags);
    writer.WriteFloat(GetFactor(RelationFactor::Accumulated));
    writer.WriteInt32(lastCriticalDay);
}

void NationRelationsPair::ReadHead(BinaryReader& reader, const WorldRegistry* registry)
{
    // Clears everything first, since the short form restores only three factors and the others
    // would otherwise keep values from the record's previous use.
    std::fill(std::begin(m_Factors), std::end(m_Factors), 0.0f);
    m_SumStale = true;
    firstIndex = reader.ReadInt32();
    secondIndex = reader.ReadInt32();
    rebelFlags = reader.ReadInt32();
    // The flags must be read by now: the rebel bit decides which of the registry's lookups the
    // index goes to.
    first = ResolveNation(registry, firstIndex, (rebelFlags & kFirstIsRebel) != 0);
    second = ResolveNation(registry, secondIndex, (rebelFlags & kSecondIsRebel) != 0);
    SetFactor(RelationFactor::Accumulated, reader.ReadFloat());
    lastCriticalDay = reader.ReadInt32();
}

void NationRelationsPair::Write(BinaryWriter& writer) const
{
    WriteHead(writer);
    for (RelationFactor kind : kPairSavedMiddleFactors)
        writer.WriteFloat(GetFactor(kind));
    writer.WriteBool(blocsInContact);
    for (RelationFactor kind : kPairSavedLateFactors)
        writer.WriteFloat(GetFactor(kind));
    WriteValues(writer);
}

void NationRelationsPair::Read(BinaryReader& reader, const WorldRegistry* registry)
{
    // The head zeroes the factors, so it has to come before any of them is set.
    ReadHead(reader, registry);
    for (RelationFactor kind : kPairSavedMiddleFactors)
        SetFactor(kind, reader.ReadFloat());
    blocsInContact = reader.ReadBool();
    for (RelationFactor kind : kPairSavedLateFactors)
        SetFactor(kind, reader.ReadFloat());
    // Overwrites the factors set above with the second copy. The earlier reads are still needed to
    // move the reader to this point.
    ReadValues(reader);
}

void NationRelationsPair::WriteValues(BinaryWriter& writer) const
{
    for (float factor : m_Factors)
        writer.WriteFloat(factor);
}

void NationRelationsPair::ReadValues(BinaryReader& reader)
{
    for (float& factor : m_Factors)
        factor = reader.ReadFloat();
    // The loop writes the array directly, without SetFactor, so the sum has to be marked stale
    // here.
    m_SumStale = true;
}

// Leaves the other factors of this record as they are, war and bloc membership included, because
// their own rules set them.
void NationRelationsPair::CopyPersistentFrom(const NationRelationsPair& source)
{
    SetFactor(RelationFactor::Accumulated, source.GetFactor(RelationFactor::Accumulated));
    lastCriticalDay = source.lastCriticalDay;
    // Like the accumulated value, the blocs' effects come from item effects long past, which nothing
    // after a load runs again: without them every bloc's relations fell back on loading.
    SetFactor(RelationFactor::BlocEffect, source.GetFactor(RelationFactor::BlocEffect));
    SetFactor(RelationFactor::LastingBlocEffect, source.GetFactor(RelationFactor::LastingBlocEffect));
}

// Must test the same four values that CopyPersistentFrom copies and WritePersistent stores. A
// value missing here would be lost on saving whenever it was the only one changed.
bool NationRelationsPair::HasDefaultPersistentValues() const
{
    return GetFactor(RelationFactor::Accumulated) == 0.0f && lastCriticalDay == 0 &&
           GetFactor(RelationFactor::BlocEffect) == 0.0f && GetFactor(RelationFactor::LastingBlocEffect) == 0.0f;
}

// Gives a pair that the save left out the values of a new pair, so changes made before the load do
// not survive it.
void NationRelationsPair::ResetPersistentValues()
{
    SetFactor(RelationFactor::Accumulated, 0.0f);
    lastCriticalDay = 0;
    SetFactor(RelationFactor::BlocEffect, 0.0f);
    SetFactor(RelationFactor::LastingBlocEffect, 0.0f);
}

// Writes 28 bytes, 20 of head and two floats, which kPersistentBytes must equal. A new field here
// needs that constant and ReadPersistent changed with it.
void NationRelationsPair::WritePersistent(BinaryWriter& writer) const
{
    WriteHead(writer);
    writer.WriteFloat(GetFactor(RelationFactor::BlocEffect));
    writer.WriteFloat(GetFactor(RelationFactor::LastingBlocEffect));
}

void NationRelationsPair::ReadPersistent(BinaryReader& reader, const WorldRegistry* registry)
{
    ReadHead(reader, registry);
    SetFactor(RelationFactor::BlocEffect, reader.ReadFloat());
    SetFactor(RelationFactor::LastingBlocEffect, reader.ReadFloat());
}

// Hashes the factors rather than the kept sum, whose freshness depends on when a total was last
// asked for. The order of the additions is part of the result.
void NationRelationsPair::AddToStateHash(StateHash& hash) const
{
    hash.AddInt(firstIndex);
    hash.AddInt(secondIndex);
    hash.AddInt(rebelFlags);
    hash.AddInt(lastCriticalDay);
    // The contact flag is a cache the save does not carry: a load marks every flag stale.
    if (hash.IncludesUnsavedState())
        hash.AddBool(blocsInContact);
    for (float factor : m_Factors)
        hash.AddFloat(factor);
}

SCRIPTRT_CLASS(NationRelationsPair, "Game.dll", "Game", "NationRelationsPair", scriptrt::ManagedObject) {}
} // namespace Game
