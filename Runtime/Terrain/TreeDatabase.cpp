#include "Runtime/Terrain/TreeDatabase.h"

#include <algorithm>

#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Terrain/TerrainChangedFlags.h"
#include "Runtime/Terrain/TerrainData.h"

template <typename TransferFunction> void TreeInstance::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(position, "position");
    transfer.Transfer(widthScale, "widthScale");
    transfer.Transfer(heightScale, "heightScale");
    transfer.Transfer(rotation, "rotation");
    transfer.Transfer(color, "color");
    transfer.Transfer(lightmapColor, "lightmapColor");
    transfer.Transfer(index, "index");
}

template <typename TransferFunction> void TreePrototype::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(prefab, "prefab");
    transfer.Transfer(bendFactor, "bendFactor");
}

template <typename TransferFunction> void TreeDatabase::Transfer(TransferFunction& transfer)
{
    transfer.TransferSTLStyleArray(m_Instances, "m_TreeInstances");
    transfer.TransferSTLStyleArray(m_Prototypes, "m_TreePrototypes");
}

void TreeDatabase::RefreshPrototypes()
{
    m_Owner.NotifyUsers(kTerrainFlushRenderers);
}

void TreeDatabase::ResetStoredFields()
{
    m_Instances.clear_dealloc();
    m_Prototypes.clear_dealloc();
    m_IgnorePrefabScale = false;
}

void TreeDatabase::ValidateTrees()
{
    const int32_t prototypeCount = static_cast<int32_t>(m_Prototypes.size());
    auto* kept = std::remove_if(m_Instances.begin(), m_Instances.end(),
                                [prototypeCount](const TreeInstance& tree)
                                { return tree.index < 0 || tree.index >= prototypeCount; });
    m_Instances.resize_uninitialized(static_cast<size_t>(kept - m_Instances.begin()));
    for (TreeInstance& tree : m_Instances)
    {
        // NaN clamps to 0 as well: std::clamp would keep it.
        for (int axis = 0; axis < 3; ++axis)
            tree.position[axis] = tree.position[axis] > 0.0f ? std::min(tree.position[axis], 1.0f) : 0.0f;
    }
}

template void TreeDatabase::Transfer(StreamWriter&);
template void TreeDatabase::Transfer(StreamReader&);
template void TreeDatabase::Transfer(ReferenceRemapper&);
template void TreeDatabase::Transfer(SwappedStreamReader&);
template void TreeDatabase::Transfer(TypeTreeSafeReader&);
template void TreeDatabase::Transfer(TypeTreeGenerator&);
