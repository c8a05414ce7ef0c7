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

namespace gikit
{
namespace
{
bool ValidTexture(const TextureParameters& texture)
{
    return texture.texels != nullptr && texture.width > 0 && texture.height > 0 &&
           texture.rowBytes >= texture.width * 4;
}
} // namespace

bool InitialiseAlbedoBufferFromTexture(DynamicMaterialWorkspace* workspace,
                                       const ClusterAlbedoWorkspaceMaterialData* materialData,
                                       const TextureParameters& texture, int32_t, AlbedoBuffer* buffer)
{
    return workspace != nullptr && materialData != nullptr && buffer != nullptr && ValidTexture(texture);
}

bool InitialiseEmissiveBufferFromTexture(DynamicMaterialWorkspace* workspace,
                                         const ClusterAlbedoWorkspaceMaterialData* materialData,
                                         const TextureParameters& texture, int32_t, EmissiveBuffer* buffer, float)
{
    return workspace != nullptr && materialData != nullptr && buffer != nullptr && ValidTexture(texture);
}

bool UpdateAlbedoBuffer(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* materialData,
                        AlbedoBuffer* buffer)
{
    return workspace != nullptr && materialData != nullptr && buffer != nullptr;
}

bool UpdateEmissiveBuffer(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* materialData,
                          EmissiveBuffer* buffer)
{
    return workspace != nullptr && materialData != nullptr && buffer != nullptr;
}

size_t CalcMaterialGuidsLookupWorkspaceSize(const ClusterAlbedoWorkspaceMaterialData&)
{
    return 16;
}

bool InitialiseMaterialEmissiveAsDynamic(DynamicMaterialWorkspace* workspace,
                                         const ClusterAlbedoWorkspaceMaterialData* materialData, const uint8_t*,
                                         const uint8_t*, const uint8_t*, void* lookupWorkspace)
{
    return workspace != nullptr && materialData != nullptr && lookupWorkspace != nullptr;
}

bool SetMaterialEmissiveColour(DynamicMaterialWorkspace* workspace,
                               const ClusterAlbedoWorkspaceMaterialData* materialData, const uint8_t*, const uint8_t*,
                               const uint8_t*, const float* linearColour, void* lookupWorkspace)
{
    return workspace != nullptr && materialData != nullptr && linearColour != nullptr && lookupWorkspace != nullptr;
}
} // namespace gikit
