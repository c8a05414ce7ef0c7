#include "Runtime/Graphics/GISceneMapping.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

template <class TransferFunction> void GIRendererInformation::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(renderer, "renderer");
    transfer.Transfer(dynamicLightmapSTInSystem, "dynamicLightmapSTInSystem");
    transfer.Transfer(systemId, "systemId");
    transfer.Transfer(instanceHash, "instanceHash");
}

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
        if (transfer.IsWriteBack())
            RebuildRendererLookup();
        return;
    }
    transfer.TransferSTLStyleArray(m_Systems, "m_Systems");
    transfer.TransferSTLStyleArray(m_Probesets, "m_Probesets");
    transfer.TransferSTLStyleArray(m_SystemAtlases, "m_SystemAtlases");
    transfer.TransferSTLStyleArray(m_TerrainChunks, "m_TerrainChunks");
    if constexpr (kIsReadingTransfer<TransferFunction>)
        RebuildRendererLookup();
}

template void GISceneMapping::Transfer(StreamWriter&);
template void GISceneMapping::Transfer(StreamReader&);
template void GISceneMapping::Transfer(ReferenceRemapper&);
template void GISceneMapping::Transfer(SwappedStreamReader&);
template void GISceneMapping::Transfer(TypeTreeSafeReader&);
template void GISceneMapping::Transfer(TypeTreeGenerator&);

void GISceneMapping::RebuildRendererLookup()
{
    m_RendererLookup.clear();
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

int32_t GISceneMapping::FindRendererIndex(int32_t instanceID) const
{
    const RendererLookupEntry* found =
        std::lower_bound(m_RendererLookup.begin(), m_RendererLookup.end(), instanceID,
                         [](const RendererLookupEntry& entry, int32_t id) { return entry.instanceID < id; });
    return found != m_RendererLookup.end() && found->instanceID == instanceID ? found->index : -1;
}

int32_t GISceneMapping::FindSystemByInputHash(const Hash128& hash) const
{
    for (size_t i = 0; i < m_Systems.size(); ++i)
    {
        if (std::memcmp(m_Systems[i].inputSystemHash.bytes, hash.bytes, sizeof hash.bytes) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t GISceneMapping::FindTerrainChunks(int32_t firstSystemId) const
{
    for (size_t i = 0; i < m_TerrainChunks.size(); ++i)
    {
        if (m_TerrainChunks[i].firstSystemId == firstSystemId)
            return static_cast<int32_t>(i);
    }
    return -1;
}
