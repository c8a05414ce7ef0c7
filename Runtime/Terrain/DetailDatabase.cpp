#include "Runtime/Terrain/DetailDatabase.h"

#include <type_traits>

#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

namespace
{
constexpr int kDetailDatabaseVersion = 2;
constexpr int kDetailPrototypeVersion = 2;
} // namespace

template <typename TransferFunction> void DetailPatch::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(bounds, "bounds");
    transfer.TransferSTLStyleArray(layerIndices, "layerIndices");
    transfer.Align();
    transfer.TransferSTLStyleArray(numberOfObjects, "numberOfObjects");
    transfer.Align();
}

template <typename TransferFunction> void DetailPrototype::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kDetailPrototypeVersion);
    transfer.Transfer(prototype, "prototype");
    transfer.Transfer(prototypeTexture, "prototypeTexture");
    transfer.Transfer(minWidth, "minWidth");
    transfer.Transfer(maxWidth, "maxWidth");
    transfer.Transfer(minHeight, "minHeight");
    transfer.Transfer(maxHeight, "maxHeight");
    transfer.Transfer(noiseSpread, "noiseSpread");
    transfer.Transfer(bendFactor, "bendFactor");
    transfer.Transfer(healthyColor, "healthyColor");
    transfer.Transfer(dryColor, "dryColor");
    transfer.Transfer(lightmapFactor, "lightmapFactor");
    transfer.Transfer(renderMode, "renderMode");
    transfer.Transfer(usePrototypeMesh, "usePrototypeMesh");
    // Version 1 had no flag: a layer with a prototype drew its mesh.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        if (transfer.IsVersion(1))
            usePrototypeMesh = prototype.Resolve() != nullptr ? 1 : 0;
    }
}

template <typename TransferFunction> void DetailDatabase::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kDetailDatabaseVersion);
    transfer.TransferSTLStyleArray(m_Patches, "m_Patches");
    transfer.TransferSTLStyleArray(m_DetailPrototypes, "m_DetailPrototypes");
    transfer.Transfer(m_PatchCount, "m_PatchCount");
    transfer.Transfer(m_PatchSamples, "m_PatchSamples");
    transfer.TransferSTLStyleArray(m_RandomRotations, "m_RandomRotations");
    transfer.Transfer(m_WavingGrassTint, "WavingGrassTint");
    transfer.Transfer(m_WavingGrassStrength, "m_WavingGrassStrength");
    transfer.Transfer(m_WavingGrassAmount, "m_WavingGrassAmount");
    transfer.Transfer(m_WavingGrassSpeed, "m_WavingGrassSpeed");
    m_Trees.Transfer(transfer);
    // Trees of old data were built at unit scale, whatever their prefab's scale.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        if (transfer.IsVersionAtMost(1))
            m_Trees.m_IgnorePrefabScale = true;
    }
    transfer.TransferSTLStyleArray(m_PreloadTextureAtlasData, "m_PreloadTextureAtlasData");
}

void DetailDatabase::ResetStoredFields()
{
    m_Patches.clear();
    m_DetailPrototypes.clear_dealloc();
    m_PatchCount = 0;
    m_PatchSamples = 8;
    m_RandomRotations.clear_dealloc();
    m_WavingGrassTint = ColorRGBAf{0.7f, 0.6f, 0.5f, 0.0f};
    m_WavingGrassStrength = 0.5f;
    m_WavingGrassAmount = 0.5f;
    m_WavingGrassSpeed = 0.5f;
    m_PreloadTextureAtlasData.clear_dealloc();
}

void DetailDatabase::RemoveInvalidLayers()
{
    const size_t prototypeCount = m_DetailPrototypes.size();
    const size_t block = static_cast<size_t>(m_PatchSamples > 0 ? m_PatchSamples : 0) *
                         static_cast<size_t>(m_PatchSamples > 0 ? m_PatchSamples : 0);
    for (DetailPatch& patch : m_Patches)
    {
        size_t keptLayers = 0;
        size_t keptCounts = 0;
        for (size_t layer = 0; layer < patch.layerIndices.size(); ++layer)
        {
            const size_t first = layer * block;
            if (patch.layerIndices[layer] >= prototypeCount)
                continue;
            patch.layerIndices[keptLayers++] = patch.layerIndices[layer];
            // A block the counts do not hold whole is kept as far as it goes.
            for (size_t i = first; i < first + block && i < patch.numberOfObjects.size(); ++i)
                patch.numberOfObjects[keptCounts++] = patch.numberOfObjects[i];
        }
        patch.layerIndices.resize_uninitialized(keptLayers);
        if (keptCounts < patch.numberOfObjects.size())
            patch.numberOfObjects.resize_uninitialized(keptCounts);
    }
}

template void DetailDatabase::Transfer(StreamWriter&);
template void DetailDatabase::Transfer(StreamReader&);
template void DetailDatabase::Transfer(ReferenceRemapper&);
template void DetailDatabase::Transfer(SwappedStreamReader&);
template void DetailDatabase::Transfer(TypeTreeSafeReader&);
template void DetailDatabase::Transfer(TypeTreeGenerator&);
