/*
 * Moves baked probe data in and out of storage, looks up probe sets by hash and installs realtime
 * lighting. LightProbes::Transfer passes through LightProbeData down to the cells, matrices and
 * map records, and the order of those calls is the order in the stored data. Both hash lookups are
 * binary searches that need their list sorted by Hash128Less: RebuildProbeSetMap sorts one, while
 * the other is used in its stored order.
 */
#include "Runtime/Graphics/LightProbes.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/ReadIntegrity.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/StoredCountBounds.h"

namespace
{
// Works from the highest byte down, so the result is the same on any machine: a half starting 2, 0
// with the rest zero gives 2, and one starting 0, 1 gives 256.
uint64_t HashHalf(const Hash128& hash, int half)
{
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | hash.bytes[half * 8 + i];
    return value;
}

// A one-element list stored as a "staticvector": memory holds the element only, so writing always stores
// count 1. Reading keeps the first of a longer stored list and steps over the rest in every reading kind,
// and a count of 0 leaves the element as it was.
template <class T, class TransferFunction>
void TransferSingleElementList(TransferFunction& transfer, T& value, const char* name)
{
    // The skip further down counts in sizeof(T), which has to match the stored element size.
    static_assert(sizeof(T) == 4);
    if constexpr (std::is_same_v<TransferFunction, TypeTreeGenerator>)
    {
        transfer.BeginTransfer(name, "staticvector", &value, 0);
        transfer.BeginArrayTransfer("Array", "Array", 0);
        T element{};
        transfer.Transfer(element, "data");
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    }
    else if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        // A missing list returns without an EndTransfer, which belongs to a node that was found,
        // and value keeps what it had.
        if (transfer.BeginTransfer(name, "staticvector", nullptr, true) == TypeTreeSafeReader::kNotFound)
            return;
        uint32_t stored = 0;
        if (transfer.BeginArrayTransfer("Array", "Array", stored) != TypeTreeSafeReader::kNotFound)
        {
            if (stored != 0)
                transfer.Transfer(value, "data");
            transfer.EndArrayTransfer();
        }
        transfer.EndTransfer();
    }
    else if constexpr (std::is_same_v<TransferFunction, StreamReader> ||
                       std::is_same_v<TransferFunction, SwappedStreamReader>)
    {
        uint32_t stored = 0;
        transfer.TransferBasic(stored);
        CachedReader& cache = transfer.GetCachedReader();
        // Zero must be caught before the skip, where stored - 1 would wrap to 4294967295. A count
        // that does not fit also leaves value as it was.
        if (stored == 0 || !StoredCountFits(cache, stored, sizeof(T)))
            return;
        transfer.TransferBasic(value);
        // A stored count of 3 has one element read above and 8 bytes skipped here, which leaves
        // the reader at the next field.
        cache.Skip(size_t(stored - 1) * sizeof(T));
    }
    else if constexpr (std::is_same_v<TransferFunction, StreamWriter>)
    {
        uint32_t count = 1;
        transfer.TransferBasic(count);
        transfer.TransferBasic(value);
    }
}
} // namespace

// This is not memcmp order: a hash starting 2, 0 sorts before one starting 0, 1, because 2 is less
// than 256. Sorting and searching must both use this function, or lookups would miss entries that
// are present.
bool Hash128Less(const Hash128& a, const Hash128& b)
{
    const uint64_t a0 = HashHalf(a, 0);
    const uint64_t b0 = HashHalf(b, 0);
    if (a0 != b0)
        return a0 < b0;
    return HashHalf(a, 1) < HashHalf(b, 1);
}

// Goes element by element because memory runs by column and storage by row: the second value
// stored is e01, which sits at m_Data[3]. Copying the array as one block would mix up the
// elements.
template <class TransferFunction> void Matrix3x4f::Transfer(TransferFunction& transfer)
{
    static const char* const kNames[12] = {"e00", "e01", "e02", "e03", "e10", "e11",
                                           "e12", "e13", "e20", "e21", "e22", "e23"};
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 4; ++column)
            transfer.Transfer(Get(row, column), kNames[row * 4 + column]);
    }
}

// Indices and neighbours are taken as stored, with no range check here, so code that follows them
// has to check them against the lists.
template <class TransferFunction> void Tetrahedron::Transfer(TransferFunction& transfer)
{
    static const char* const kIndexNames[4] = {"indices[0]", "indices[1]", "indices[2]", "indices[3]"};
    static const char* const kNeighborNames[4] = {"neighbors[0]", "neighbors[1]", "neighbors[2]", "neighbors[3]"};
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(indices[i], kIndexNames[i]);
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(neighbors[i], kNeighborNames[i]);
    transfer.Transfer(matrix, "matrix");
}

template <class TransferFunction> void ProbeSetTetrahedralization::Transfer(TransferFunction& transfer)
{
    transfer.TransferSTLStyleArray(m_Tetrahedra, "m_Tetrahedra");
    transfer.TransferSTLStyleArray(m_HullRays, "m_HullRays");
}

template <class TransferFunction> void ProbeSetIndex::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Hash, "m_Hash");
    transfer.Transfer(m_Offset, "m_Offset");
    transfer.Transfer(m_Size, "m_Size");
}

template <class TransferFunction> void ProbeSetMapRecord::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(first, "first");
    transfer.Transfer(second, "second");
}

// Two separate lists, so a written stream holds a count, the light index, another count and then
// the occlusion.
template <class TransferFunction> void LightProbeOcclusion::Transfer(TransferFunction& transfer)
{
    TransferSingleElementList(transfer, m_BakedLightIndex, "m_BakedLightIndex");
    TransferSingleElementList(transfer, m_Occlusion, "m_Occlusion");
}

template <class TransferFunction> void LightProbeData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Tetrahedralization, "m_Tetrahedralization");
    transfer.TransferSTLStyleArray(m_ProbeSets, "m_ProbeSets");
    transfer.TransferSTLStyleArray(m_Positions, "m_Positions");
    // Stored as a "map" of records in ascending key order: the bytes of a vector.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeGenerator>)
    {
        transfer.BeginTransfer("m_NonTetrahedralizedProbeSetIndexMap", "map", &m_NonTetrahedralizedProbeSetIndexMap, 0);
        transfer.BeginArrayTransfer("Array", "Array", 0);
        // One default record is enough to describe the element type, as no stored values are
        // involved.
        ProbeSetMapRecord element;
        transfer.Transfer(element, "data");
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    }
    else
        transfer.TransferSTLStyleArray(m_NonTetrahedralizedProbeSetIndexMap, "m_NonTetrahedralizedProbeSetIndexMap");
}

// A read sizes each list afresh; new occlusion elements start at {-2, 1}, and a stored count of 0 keeps that.
template <class TransferFunction> void LightProbes::Transfer(TransferFunction& transfer)
{
    // The base class's data comes first in storage, so this call has to stay ahead of the lists.
    NamedObject::Transfer(transfer);
    // The lists hold no object references, so a remap has nothing more to visit.
    if constexpr (!std::is_same_v<TransferFunction, ReferenceRemapper>)
    {
        transfer.Transfer(m_Data, "m_Data");
        transfer.TransferSTLStyleArray(m_BakedCoefficients, "m_BakedCoefficients");
        transfer.TransferSTLStyleArray(m_BakedLightOcclusion, "m_BakedLightOcclusion");
    }
    // A read cut short (the file reports it) leaves no half-read cells or lighting: the asset is empty, and the
    // renderers keep the ambient probe.
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        // Tested after the last list, so that a shortfall in any of them is noticed.
        if (ReadRanPastData(transfer))
            Clear();
    }
    // Comes after the possible Clear, so listeners find either complete or empty lists. It is
    // outside the conditional blocks, so writing and remapping announce a change too.
    GetEngineCallbacks().lightProbesChanged.Invoke();
}

VANTO_IMPLEMENT_TRANSFERS(LightProbes);

const TypeRecord* LightProbes::GetType() const
{
    return &TypeOf::LightProbes;
}

// The lower bound is the first key not less than the hash and may be a different key, hence the
// comparison of all 16 bytes. Until RebuildProbeSetMap has run, the list is empty and the answer
// is -1.
int32_t ProbeSetMap::FindProbeSetOffset(const Hash128& hash) const
{
    const Record* found = std::lower_bound(m_Records.begin(), m_Records.end(), hash,
                                           [](const Record& r, const Hash128& h) { return Hash128Less(r.key, h); });
    if (found == m_Records.end() || std::memcmp(found->key.bytes, hash.bytes, 16) != 0)
        return -1;
    return found->value.m_Offset;
}

// The hash map and the realtime pointer are not stored data and keep their contents.
void LightProbes::Clear()
{
    m_Data.m_Tetrahedralization.m_Tetrahedra.clear_dealloc();
    m_Data.m_Tetrahedralization.m_HullRays.clear_dealloc();
    m_Data.m_ProbeSets.clear_dealloc();
    m_Data.m_Positions.clear_dealloc();
    m_Data.m_NonTetrahedralizedProbeSetIndexMap.clear_dealloc();
    m_BakedCoefficients.clear_dealloc();
    m_BakedLightOcclusion.clear_dealloc();
}

// The records are copies, so a change to m_ProbeSets reaches the map at the next call. The offset
// travels with its key: sets B at 0 and A at 40, with A the lesser hash, become A at 40, then B at
// 0.
void LightProbes::RebuildProbeSetMap()
{
    m_ProbeSetMap.m_Records.clear();
    for (const ProbeSetIndex& set : m_Data.m_ProbeSets)
        m_ProbeSetMap.m_Records.push_back({set.m_Hash, set});
    std::sort(m_ProbeSetMap.m_Records.begin(), m_ProbeSetMap.m_Records.end(),
              [](const ProbeSetMap::Record& a, const ProbeSetMap::Record& b) { return Hash128Less(a.key, b.key); });
}

// Goes from hash to set index to set. The stored map must already be in ascending order, since
// nothing here sorts it.
std::pair<int32_t, int32_t> LightProbes::GetNonTetrahedralizedProbeSet(const Hash128& hash) const
{
    const auto& map = m_Data.m_NonTetrahedralizedProbeSetIndexMap;
    const ProbeSetMapRecord* found =
        std::lower_bound(map.begin(), map.end(), hash,
                         [](const ProbeSetMapRecord& r, const Hash128& h) { return Hash128Less(r.first, h); });
    if (found == map.end() || std::memcmp(found->first.bytes, hash.bytes, 16) != 0)
        return {-1, 0};
    // A stored index outside the sets is answered like a missing hash.
    if (found->second < 0 || static_cast<size_t>(found->second) >= m_Data.m_ProbeSets.size())
        return {-1, 0};
    // The index is now in range: with three sets, 2 is the last one accepted, while 3 and -1 have
    // already returned. Offset and size are passed on as stored, without comparing them with the
    // positions.
    const ProbeSetIndex& set = m_Data.m_ProbeSets[static_cast<size_t>(found->second)];
    return {set.m_Offset, set.m_Size};
}

// Keeps just the pointer, so the array must stay alive until it is replaced or detached, and its
// size is compared at this call alone. A mismatch returns before the device wait and the event,
// and the earlier array stays installed.
void LightProbes::SetRealtimeCoefficients(const dynamic_array<SphericalHarmonicsL2>* coefficients)
{
    // Null always detaches: the owner of the array may be going away.
    const size_t count = coefficients != nullptr ? coefficients->size() : 0;
    if (coefficients != nullptr && count != static_cast<size_t>(m_Data.GetProbeCount()))
        return;
    // No device work may still read the old array.
    if (GfxDevice* device = GetUncheckedGfxDevice())
        device->BatchFrameMaintenance();
    // The swap sits between the wait and the event, so that listeners already read the new
    // pointer.
    m_RealtimeCoefficients = coefficients;
    GetEngineCallbacks().lightProbesChanged.Invoke();
}

VANTO_REGISTER_CLASS(LightProbes, LightProbes);
