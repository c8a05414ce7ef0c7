#include "Shims/GIKit/Materials.h"

#include <new>

namespace gikit
{
size_t CalcDynamicMaterialWorkspaceSize(const ClusterAlbedoWorkspaceMaterialData&)
{
    return sizeof(DynamicMaterialWorkspace);
}

size_t CalcAlbedoBufferSize(const InputWorkspace&)
{
    return sizeof(AlbedoBuffer);
}

size_t CalcEmissiveBufferSize(const InputWorkspace&)
{
    return sizeof(EmissiveBuffer);
}

DynamicMaterialWorkspace* CreateDynamicMaterialWorkspace(const ClusterAlbedoWorkspaceMaterialData& materialData,
                                                         void* memory)
{
    return memory != nullptr ? new (memory) DynamicMaterialWorkspace{&materialData} : nullptr;
}

AlbedoBuffer* CreateAlbedoBuffer(const InputWorkspace& workspace, void* memory)
{
    return memory != nullptr ? new (memory) AlbedoBuffer{&workspace} : nullptr;
}

EmissiveBuffer* CreateEmissiveBuffer(const InputWorkspace& workspace, void* memory)
{
    return memory != nullptr ? new (memory) EmissiveBuffer{&workspace} : nullptr;
}
} // namespace gikit
