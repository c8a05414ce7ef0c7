/*
 * Keeps the tables that tie renderers to realtime GI systems, atlases and terrain chunks, and
 * answers look-ups by renderer instance ID or system hash. The tables refer to each other by array
 * index: a system has a run of renderer entries and an atlas, while atlases and terrains name
 * their first system. Transfer checks these indices on reading, and the look-ups rely on that.
 * Append and RemoveSceneIndexRange join and cut a scene's part and shift the remaining indices.
 * Instance ID queries use a sorted look-up, which must be rebuilt whenever m_Renderers or its IDs
 * change.
 */
#include "Runtime/Graphics/GISceneMapping.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

// The same calls serve the writer, the readers and the type tree generator, so changing a name or
// the order here changes the stored layout. systemId points back to the entry's system in
// m_Systems.
template <class TransferFunction> void GIRendererInformation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(renderer, "renderer");
    transfer.Transfer(dynamicLightmapSTInSystem, "dynamicLightmapSTInSystem");
    transfer.Transfer(systemId, "systemId");
    transfer.Transfer(instanceHash, "instanceHash");
}

// rendererIndex and rendererSize describe the run of m_Renderers that belongs to the system;
// atlasIndex is a position in m_SystemAtlases.
template <class TransferFunction> void GISystemInformation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(rendererIndex, "rendererIndex");
    transfer.Transfer(rendererSize, "rendererSize");
    transfer.Transfer(atlasIndex, "atlasIndex");
    transfer.Transfer(atlasOffsetX, "atlasOffsetX");
    transfer.Transfer(atlasOffsetY, "atlasOffsetY");
    transfer.Transfer(inputSystemHash, "inputSystemHash");
    transfer.Transfer(radiositySystemHash, "radiositySystemHash");
}

template <class TransferFunction> void GISystemAtlasInformation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(atlasSize, "atlasSize");
    transfer.Transfer(atlasHash, "atlasHash");
    transfer.Transfer(firstSystemId, "firstSystemId");
}

// A terrain's chunks are consecutive systems from firstSystemId on, row by row, with numChunksInX
// chunks to a row.
template <class TransferFunction> void GITerrainChunksInformation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(firstSystemId, "firstSystemId");
    transfer.Transfer(numChunksInX, "numChunksInX");
    transfer.Transfer(numChunksInY, "numChunksInY");
}

template <class TransferFunction> void GISceneMapping::Transfer(TransferFunction& transfer)
{
    transfer.TransferSTLStyleArray(m_Renderers, "m_Renderers");
    // Only the renderer references are object references: hashes and indices are never remapped.
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
    {
        // Writing back can change the instance IDs the look-up is sorted by, and a binary search
        // over the old order would miss entries.
        if (transfer.IsWriteBack())
            BuildRendererLookup();
        return;
    }
    transfer.TransferSTLStyleArray(m_Systems, "m_Systems");
    transfer.TransferSTLStyleArray(m_Probesets, "m_Probesets");
    transfer.TransferSTLStyleArray(m_SystemAtlases, "m_SystemAtlases");
    transfer.TransferSTLStyleArray(m_TerrainChunks, "m_TerrainChunks");
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        // Every look-up, merge and cut indexes by the stored indices: a damaged table would have them reach past
        // its arrays, when its scene is unloaded at the latest. It is dropped whole; its renderers go without
        // realtime GI.
        const EngineString broken = FindBrokenInvariant();
        if (!broken.empty())
        {
            ErrorString(
                Format("The stored GI scene mapping is damaged (%s): its GI entries are dropped.", broken.c_str())
                    .c_str());
            *this = GISceneMapping();
        }
        // The look-up is not stored, so each read has to build it. After a dropped mapping this
        // leaves it empty.
        BuildRendererLookup();
    }
}

// The template bodies live in this source file, so each transfer type used elsewhere needs its own
// instantiation here to link.
template void GISceneMapping::Transfer(StreamWriter&);
template void GISceneMapping::Transfer(StreamReader&);
template void GISceneMapping::Transfer(ReferenceRemapper&);
template void GISceneMapping::Transfer(SwappedStreamReader&);
template void GISceneMapping::Transfer(TypeTreeSafeReader&);
template void GISceneMapping::Transfer(TypeTreeGenerator&);

namespace
{
bool SameHash(const Hash128& a, const Hash128& b)
{
    return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
}

// Erases [first, last) of the array, closing the gap.
template <class T> void EraseRange(dynamic_array<T>& array, size_t first, size_t last)
{
    // Expects first <= last <= size. The tail moves down from front to back, so source and target
    // may overlap: erasing [1, 3) of five items copies items 3 and 4 to places 1 and 2 and leaves
    // three.
    std::copy(array.begin() + last, array.end(), array.begin() + first);
    array.resize_uninitialized(array.size() - (last - first));
}

template <class T> void AppendAll(dynamic_array<T>& array, const dynamic_array<T>& from)
{
    array.reserve(array.size() + from.size());
    for (const T& item : from)
        array.push_back(item);
}
} // namespace

// Sorts pairs of instance ID and index so that GetRendererInformation can search by halves. A
// renderer may have several entries, and the one with the lowest index wins: IDs 7, 3, 7 sort to
// (3, 1), (7, 0), (7, 2) and end as (3, 1), (7, 0). The sort has to be stable for that, since it
// compares IDs alone.
void GISceneMapping::BuildRendererLookup()
{
    m_RendererLookup.clear();
    m_RendererLookup.reserve(m_Renderers.size());
    for (size_t i = 0; i < m_Renderers.size(); ++i)
        m_RendererLookup.push_back({m_Renderers[i].renderer.GetInstanceID(), static_cast<int32_t>(i)});
    std::stable_sort(m_RendererLookup.begin(), m_RendererLookup.end(),
                     [](const RendererLookupEntry& a, const RendererLookupEntry& b)
                     { return a.instanceID < b.instanceID; });
    // Equal identifiers keep their order, so the first of each run has the lowest index.
    RendererLookupEntry* end = std::unique(m_RendererLookup.begin(), m_RendererLookup.end(),
                                           [](const RendererLookupEntry& a, const RendererLookupEntry& b)
                                           { return a.instanceID == b.instanceID; });
    m_RendererLookup.resize_uninitialized(static_cast<size_t>(end - m_RendererLookup.begin()));
}

// The result points into m_Renderers and holds until that array changes. It has to be used with
// GetSystemRendererCount: for a system without entries the pointer is not null, yet there is
// nothing to read. An index of -1, as GetSystemIndex returns on a miss, gives null here and 0
// there.
const GIRendererInformation* GISceneMapping::GetSystemRenderers(int32_t systemIndex) const
{
    if (systemIndex < 0 || static_cast<size_t>(systemIndex) >= m_Systems.size())
        return nullptr;
    return m_Renderers.data() + m_Systems[systemIndex].rendererIndex;
}

uint32_t GISceneMapping::GetSystemRendererCount(int32_t systemIndex) const
{
    if (systemIndex < 0 || static_cast<size_t>(systemIndex) >= m_Systems.size())
        return 0;
    return m_Systems[systemIndex].rendererSize;
}

const GIRendererInformation* GISceneMapping::GetRendererInformation(int32_t instanceID) const
{
    const RendererLookupEntry* found =
        std::lower_bound(m_RendererLookup.begin(), m_RendererLookup.end(), instanceID,
                         [](const RendererLookupEntry& entry, int32_t id) { return entry.instanceID < id; });
    // lower_bound gives the first entry not below the ID, which may be the end or a larger ID, so
    // both have to be ruled out.
    if (found == m_RendererLookup.end() || found->instanceID != instanceID)
        return nullptr;
    return &m_Renderers[found->index];
}

// An unknown renderer gives an all-zero hash, which the caller cannot tell from a stored hash of
// zeros.
Hash128 GISceneMapping::GetRendererInstanceHash(int32_t instanceID) const
{
    const GIRendererInformation* renderer = GetRendererInformation(instanceID);
    return renderer != nullptr ? renderer->instanceHash : Hash128{};
}

Hash128 GISceneMapping::GetInputSystemHash(int32_t instanceID) const
{
    const GIRendererInformation* renderer = GetRendererInformation(instanceID);
    // systemId is used unchecked: FindBrokenInvariant has made sure that each entry names the
    // system whose run it lies in.
    return renderer != nullptr ? m_Systems[renderer->systemId].inputSystemHash : Hash128{};
}

// A linear search over the systems; if two share a hash, the lower index is returned. A miss gives
// -1.
int32_t GISceneMapping::GetSystemIndex(const Hash128& inputSystemHash) const
{
    for (size_t i = 0; i < m_Systems.size(); ++i)
    {
        if (SameHash(m_Systems[i].inputSystemHash, inputSystemHash))
            return static_cast<int32_t>(i);
    }
    return -1;
}

const GISystemInformation* GISceneMapping::GetSystemInformation(const Hash128& inputSystemHash) const
{
    const int32_t index = GetSystemIndex(inputSystemHash);
    return index >= 0 ? &m_Systems[index] : nullptr;
}

// Null passes through, so the overload below can hand on the result of a failed system search
// unchecked.
const GISystemAtlasInformation* GISceneMapping::GetAtlasInformation(const GISystemInformation* system) const
{
    return system != nullptr ? &m_SystemAtlases[system->atlasIndex] : nullptr;
}

const GISystemAtlasInformation* GISceneMapping::GetAtlasInformation(const Hash128& inputSystemHash) const
{
    return GetAtlasInformation(GetSystemInformation(inputSystemHash));
}

// A terrain is recognised by the first renderer entry of its first system. That entry exists
// because FindBrokenInvariant refuses a terrain whose first system has none. The cost is one step
// per terrain.
const GITerrainChunksInformation* GISceneMapping::FindTerrainOfRenderer(int32_t rendererInstanceID) const
{
    for (const GITerrainChunksInformation& terrain : m_TerrainChunks)
    {
        const GIRendererInformation& first = m_Renderers[m_Systems[terrain.firstSystemId].rendererIndex];
        if (first.renderer.GetInstanceID() == rendererInstanceID)
            return &terrain;
    }
    return nullptr;
}

// The outputs are written on a hit and left alone otherwise. The two counts are optional and may
// be null.
bool GISceneMapping::GetTerrainChunksInformation(int32_t& firstSystemId, int32_t rendererInstanceID,
                                                 int32_t* numChunksInX, int32_t* numChunksInY) const
{
    const GITerrainChunksInformation* terrain = FindTerrainOfRenderer(rendererInstanceID);
    if (terrain == nullptr)
        return false;
    firstSystemId = terrain->firstSystemId;
    if (numChunksInX != nullptr)
        *numChunksInX = terrain->numChunksInX;
    if (numChunksInY != nullptr)
        *numChunksInY = terrain->numChunksInY;
    return true;
}

// Asks the terrain table first and takes the hash from the terrain's first chunk; a renderer that
// is no terrain falls back to the sorted look-up.
Hash128 GISceneMapping::GetTerrainInstanceHash(int32_t rendererInstanceID) const
{
    if (const GITerrainChunksInformation* terrain = FindTerrainOfRenderer(rendererInstanceID))
        return m_Renderers[m_Systems[terrain->firstSystemId].rendererIndex].instanceHash;
    return GetRendererInstanceHash(rendererInstanceID);
}

// Compares against the first chunk's system alone, so the hash of a later chunk does not find its
// terrain this way.
bool GISceneMapping::GetTerrainChunkCounts(int32_t& numChunksInX, int32_t& numChunksInY,
                                           const Hash128& inputSystemHash) const
{
    for (const GITerrainChunksInformation& terrain : m_TerrainChunks)
    {
        if (SameHash(m_Systems[terrain.firstSystemId].inputSystemHash, inputSystemHash))
        {
            numChunksInX = terrain.numChunksInX;
            numChunksInY = terrain.numChunksInY;
            return true;
        }
    }
    return false;
}

// Finds the chunk by its system's hash and returns its part of the terrain as scale in x, y and
// offset in z, w. With 4 by 2 chunks, chunk 6 lies in column 6 % 4 = 2 and row 6 / 4 = 1, giving
// scale (0.25, 0.5) and offset (0.5, 0.5). A terrain without a match does not end the search, as
// another may have the same renderer.
bool GISceneMapping::GetTerrainChunkST(Vector4f& scaleOffset, int32_t rendererInstanceID,
                                       const Hash128& inputSystemHash) const
{
    for (const GITerrainChunksInformation& terrain : m_TerrainChunks)
    {
        const GIRendererInformation& first = m_Renderers[m_Systems[terrain.firstSystemId].rendererIndex];
        if (first.renderer.GetInstanceID() != rendererInstanceID)
            continue;
        const int32_t nx = terrain.numChunksInX;
        const int32_t ny = terrain.numChunksInY;
        // In 32 bits as stored: a product below 1 is a terrain with no chunks.
        const int32_t chunks = static_cast<int32_t>(static_cast<uint32_t>(nx) * static_cast<uint32_t>(ny));
        // This also keeps a zero nx or ny away from the divisions below. The unsigned product
        // wraps instead of overflowing: 65536 × 65536 becomes 0 and the terrain is passed over.
        if (chunks < 1)
            continue;
        for (int32_t j = 0; j < chunks; ++j)
        {
            if (!SameHash(m_Systems[terrain.firstSystemId + j].inputSystemHash, inputSystemHash))
                continue;
            const float scaleX = 1.0f / static_cast<float>(nx);
            const float scaleY = 1.0f / static_cast<float>(ny);
            scaleOffset =
                Vector4f(scaleX, scaleY, scaleX * static_cast<float>(j % nx), scaleY * static_cast<float>(j / nx));
            return true;
        }
    }
    return false;
}

int32_t GISceneMapping::FindSceneIndexRange(int32_t sceneHandle) const
{
    // The leading :: is needed, since the member of the same name would otherwise hide the free
    // function.
    return ::FindSceneIndexRange(m_SceneRanges, sceneHandle);
}

// One hash per system in system order, so a position in the result is also a system index. The old
// contents are overwritten.
void GISceneMapping::GetRadiositySystemHashes(dynamic_array<Hash128>& hashes) const
{
    hashes.resize_uninitialized(m_Systems.size());
    for (size_t i = 0; i < m_Systems.size(); ++i)
        hashes[i] = m_Systems[i].radiositySystemHash;
}

void GISceneMapping::GetProbesetHashes(dynamic_array<Hash128>& hashes) const
{
    hashes.assign(m_Probesets.begin(), m_Probesets.end());
}

// Makes the whole mapping one scene's range. A mapping without systems ends up with no range at
// all.
void GISceneMapping::ResetSceneIndexRanges(int32_t sceneHandle)
{
    m_SceneRanges.clear();
    if (!m_Systems.empty())
        m_SceneRanges.push_back({sceneHandle, 0, static_cast<int32_t>(m_Systems.size())});
}

// Adds the other mapping's entries behind the present ones and moves their indices by the old
// sizes, which must therefore be read first. With 5 renderer entries, 2 systems and 1 atlas in
// place, the added system 0 becomes system 2, its rendererIndex 0 becomes 5 and its atlasIndex 0
// becomes 1. The added runs follow the old ones without a gap, as FindBrokenInvariant demands.
void GISceneMapping::Append(int32_t sceneHandle, const GISceneMapping& other)
{
    const size_t r = m_Renderers.size();
    const size_t s = m_Systems.size();
    const size_t a = m_SystemAtlases.size();
    const size_t t = m_TerrainChunks.size();
    m_SceneRanges.push_back({sceneHandle, static_cast<int32_t>(s), static_cast<int32_t>(other.m_Systems.size())});
    AppendAll(m_Renderers, other.m_Renderers);
    AppendAll(m_Systems, other.m_Systems);
    AppendAll(m_SystemAtlases, other.m_SystemAtlases);
    AppendAll(m_TerrainChunks, other.m_TerrainChunks);
    for (size_t i = r; i < m_Renderers.size(); ++i)
        m_Renderers[i].systemId += static_cast<int32_t>(s);
    for (size_t i = s; i < m_Systems.size(); ++i)
    {
        m_Systems[i].rendererIndex += static_cast<uint32_t>(r);
        m_Systems[i].atlasIndex += static_cast<int32_t>(a);
    }
    for (size_t i = a; i < m_SystemAtlases.size(); ++i)
        m_SystemAtlases[i].firstSystemId += static_cast<int32_t>(s);
    for (size_t i = t; i < m_TerrainChunks.size(); ++i)
        m_TerrainChunks[i].firstSystemId += static_cast<int32_t>(s);
    BuildRendererLookup();
}

// Cuts one scene out and closes the gaps. rangeIndex is used unchecked, so a -1 from
// FindSceneIndexRange must be caught by the caller. The result tells holders of atlas indices what
// moved: the first old index behind the cut, and the negative amount to add. Cutting atlases 1 and
// 2 gives {3, -2}, so old atlas 3 is now 1. It is empty when no scene follows.
IndexShift GISceneMapping::RemoveSceneIndexRange(int32_t rangeIndex)
{
    const SceneIndexRange range = m_SceneRanges[rangeIndex];
    // No operation makes a range of no systems; cutting one out changes nothing.
    if (range.count <= 0)
        return {};
    const int32_t s0 = range.firstIndex;
    const int32_t n = range.count;
    // All bounds are taken before anything is erased. Runs follow system order, so the scene's
    // renderer entries reach from its first system's start to its last system's end. Atlases need
    // not follow that order, hence the search for the lowest and highest.
    const uint32_t r0 = m_Systems[s0].rendererIndex;
    const uint32_t r1 = m_Systems[s0 + n - 1].rendererIndex + m_Systems[s0 + n - 1].rendererSize;
    int32_t lowestAtlas = m_Systems[s0].atlasIndex;
    int32_t highestAtlas = lowestAtlas;
    for (int32_t i = s0 + 1; i < s0 + n; ++i)
    {
        lowestAtlas = std::min(lowestAtlas, m_Systems[i].atlasIndex);
        highestAtlas = std::max(highestAtlas, m_Systems[i].atlasIndex);
    }
    // The half-open range of atlases to cut. With tables that pass FindBrokenInvariant the clamps
    // change nothing.
    const int32_t a0 = std::min(lowestAtlas, static_cast<int32_t>(m_SystemAtlases.size()));
    const int32_t a1 = std::max(highestAtlas, 0) + 1;

    EraseRange(m_Renderers, r0, r1);
    EraseRange(m_Systems, static_cast<size_t>(s0), static_cast<size_t>(s0 + n));
    EraseRange(m_SceneRanges, static_cast<size_t>(rangeIndex), static_cast<size_t>(rangeIndex) + 1);
    EraseRange(m_SystemAtlases, static_cast<size_t>(a0), static_cast<size_t>(a1));

    // Whatever now stands at or behind a cut came from behind the scene, so each loop starts at
    // the cut position and shifts to the end; entries before it keep their indices.
    for (size_t i = r0; i < m_Renderers.size(); ++i)
        m_Renderers[i].systemId -= n;
    for (size_t i = static_cast<size_t>(s0); i < m_Systems.size(); ++i)
    {
        m_Systems[i].rendererIndex -= r1 - r0;
        m_Systems[i].atlasIndex -= a1 - a0;
    }
    for (size_t i = static_cast<size_t>(rangeIndex); i < m_SceneRanges.size(); ++i)
        m_SceneRanges[i].firstIndex -= n;
    for (size_t i = static_cast<size_t>(a0); i < m_SystemAtlases.size(); ++i)
        m_SystemAtlases[i].firstSystemId -= n;

    // Terrains have no range of their own and are sorted out by first system. With systems 2 and 3
    // cut, a terrain at 1 stays, one at 3 is dropped and one at 6 moves to 4. Writing in place
    // works because kept never passes i.
    size_t kept = 0;
    for (size_t i = 0; i < m_TerrainChunks.size(); ++i)
    {
        GITerrainChunksInformation terrain = m_TerrainChunks[i];
        if (terrain.firstSystemId >= s0 && terrain.firstSystemId < s0 + n)
            continue;
        if (terrain.firstSystemId >= s0 + n)
            terrain.firstSystemId -= n;
        m_TerrainChunks[kept++] = terrain;
    }
    m_TerrainChunks.resize_uninitialized(kept);

    BuildRendererLookup();
    // The removed range was the last if its index now equals the number of ranges, so no later
    // scene's atlases moved.
    if (static_cast<size_t>(rangeIndex) == m_SceneRanges.size())
        return {};
    return {a1, a0 - a1};
}

// Returns a description of the first broken rule, or an empty string if the tables hold together.
// Each check comes before the code that depends on it, so the function itself does not index past
// an array even with damaged data.
EngineString GISceneMapping::FindBrokenInvariant() const
{
    const size_t systems = m_Systems.size();
    const auto isSystem = [systems](int32_t index) { return index >= 0 && static_cast<size_t>(index) < systems; };
    // The runs must cover m_Renderers in system order without gap or overlap: sizes 2, 0 and 3
    // need starts 0, 2 and 2 and an end of 5. The sum is kept in 64 bits so that a large start and
    // size cannot wrap to a small end.
    uint64_t runEnd = 0;
    for (size_t i = 0; i < systems; ++i)
    {
        const GISystemInformation& system = m_Systems[i];
        if (system.rendererIndex != runEnd)
            return Format("system %zu's renderer entries start at %u, not at %llu", i, system.rendererIndex,
                          static_cast<unsigned long long>(runEnd));
        runEnd = uint64_t(system.rendererIndex) + system.rendererSize;
        // Has to precede the loop below, which reads every entry up to runEnd.
        if (runEnd > m_Renderers.size())
            return Format("system %zu's renderer entries end at %llu, past the %zu entries", i,
                          static_cast<unsigned long long>(runEnd), m_Renderers.size());
        for (size_t r = system.rendererIndex; r < runEnd; ++r)
        {
            if (m_Renderers[r].systemId != static_cast<int32_t>(i))
                return Format("renderer entry %zu names system %d, not %zu", r, m_Renderers[r].systemId, i);
        }
        if (system.atlasIndex < 0 || static_cast<size_t>(system.atlasIndex) >= m_SystemAtlases.size())
            return Format("system %zu uses atlas %d of %zu", i, system.atlasIndex, m_SystemAtlases.size());
    }
    // Left-over entries would have an unchecked systemId, which GetInputSystemHash would use as an
    // index.
    if (runEnd != m_Renderers.size())
        return Format("renderer entries from %llu on belong to no system", static_cast<unsigned long long>(runEnd));
    for (size_t i = 0; i < m_SystemAtlases.size(); ++i)
    {
        if (!isSystem(m_SystemAtlases[i].firstSystemId))
            return Format("atlas %zu starts at system %d of %zu", i, m_SystemAtlases[i].firstSystemId, systems);
    }
    for (size_t i = 0; i < m_TerrainChunks.size(); ++i)
    {
        const GITerrainChunksInformation& terrain = m_TerrainChunks[i];
        if (!isSystem(terrain.firstSystemId))
            return Format("terrain %zu starts at system %d of %zu", i, terrain.firstSystemId, systems);
        if (m_Systems[terrain.firstSystemId].rendererSize == 0)
            return Format("terrain %zu's first system %d has no renderer entry", i, terrain.firstSystemId);
        // The chunk count as the look-ups take it: the 32-bit product, none below 1.
        const int32_t chunks = static_cast<int32_t>(static_cast<uint32_t>(terrain.numChunksInX) *
                                                    static_cast<uint32_t>(terrain.numChunksInY));
        // GetTerrainChunkST reads one system per chunk: a terrain of 4 chunks starting at system 3
        // needs at least 7 systems.
        if (chunks >= 1 && static_cast<size_t>(terrain.firstSystemId) + static_cast<size_t>(chunks) > systems)
            return Format("terrain %zu's %d chunks from system %d run past the %zu systems", i, chunks,
                          terrain.firstSystemId, systems);
    }
    return EngineString();
}

int32_t FindSceneIndexRange(const dynamic_array<SceneIndexRange>& ranges, int32_t sceneHandle)
{
    for (size_t i = 0; i < ranges.size(); ++i)
    {
        if (ranges[i].sceneHandle == sceneHandle)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// A count of 0 leaves the list as it was, unlike the member function, which empties its own list
// first.
void ResetSceneIndexRanges(int32_t sceneHandle, int32_t count, dynamic_array<SceneIndexRange>& ranges)
{
    if (count == 0)
        return;
    ranges.clear();
    ranges.push_back({sceneHandle, 0, count});
}

// Does not look for an existing range of the same scene; FindSceneIndexRange would return the
// earlier one.
void AddSceneIndexRange(int32_t sceneHandle, int32_t firstIndex, int32_t count, dynamic_array<SceneIndexRange>& ranges)
{
    ranges.push_back({sceneHandle, firstIndex, count});
}

// For a statically batched renderer, combines the stored transform with the inverse of the
// renderer's own lightmap transform d, for coordinates that already have d applied. With d = (0.5,
// 0.5, 0.25, 0) and s = (0.2, 0.2, 0.1, 0.3) the result is (0.4, 0.4, 0, 0.3): u = 1 arrives as
// 0.75, and 0.4 × 0.75 = 0.3 equals 0.2 × 1 + 0.1. The scales d.x and d.y must not be zero.
// Without a renderer or a batch, s is returned as stored.
Vector4f ComputeDynamicLightmapSTInSystem(const BaseRenderer* renderer, const GIRendererInformation& entry)
{
    const Vector4f& s = entry.dynamicLightmapSTInSystem;
    if (renderer == nullptr || renderer->GetStaticBatchMeshInstanceID() == 0)
        return s;
    const Vector4f& d = renderer->GetLightmapST(1);
    return Vector4f((1.0f / d.x) * s.x, (1.0f / d.y) * s.y, s.z - (d.z / d.x) * s.x, s.w - (d.w / d.y) * s.y);
}

// Appends to the caller's list without clearing it, and passes over persistent objects. The cast
// holds because the search is limited to the Renderer type.
void FindSceneRenderers(dynamic_array<Renderer*>& renderers)
{
    dynamic_array<Object*> found(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::Renderer, found, false);
    renderers.reserve(renderers.size() + found.size());
    for (Object* object : found)
    {
        if (!object->IsPersistent())
            renderers.push_back(static_cast<Renderer*>(object));
    }
}
