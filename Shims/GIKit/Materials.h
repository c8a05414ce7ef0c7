#pragma once

#include <cstddef>
#include <cstdint>

// The per-system material buffers the host rebuilds from its rendered albedo and emission. The stand-in
// solves to a constant, so each buffer is a small zeroed block that only has to exist.
namespace gikit
{
struct ClusterAlbedoWorkspaceMaterialData;
struct InputWorkspace;

struct DynamicMaterialWorkspace
{
    const ClusterAlbedoWorkspaceMaterialData* materialData;
};

struct AlbedoBuffer
{
    const InputWorkspace* workspace;
};

struct EmissiveBuffer
{
    const InputWorkspace* workspace;
};

// Byte sizes of the buffers, for memory the host allocates at alignment 16.
size_t CalcDynamicMaterialWorkspaceSize(const ClusterAlbedoWorkspaceMaterialData& materialData);
size_t CalcAlbedoBufferSize(const InputWorkspace& workspace);
size_t CalcEmissiveBufferSize(const InputWorkspace& workspace);
// Build the buffer in the host's memory; null for null memory.
DynamicMaterialWorkspace* CreateDynamicMaterialWorkspace(const ClusterAlbedoWorkspaceMaterialData& materialData,
                                                         void* memory);
AlbedoBuffer* CreateAlbedoBuffer(const InputWorkspace& workspace, void* memory);
EmissiveBuffer* CreateEmissiveBuffer(const InputWorkspace& workspace, void* memory);

// A texel image the host rendered: width × height texels of 4 bytes, rows `rowBytes` apart.
struct TextureParameters
{
    const uint8_t* texels = nullptr;
    int32_t reserved = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowBytes = 0;
};

// The buffer rebuilds and material changes of the albedo and emission updates. Each answers false for a
// missing argument or an image too small for its size; the constant solve keeps nothing of the texels.
bool InitialiseAlbedoBufferFromTexture(DynamicMaterialWorkspace* workspace,
                                       const ClusterAlbedoWorkspaceMaterialData* materialData,
                                       const TextureParameters& texture, int32_t mode, AlbedoBuffer* buffer);
bool InitialiseEmissiveBufferFromTexture(DynamicMaterialWorkspace* workspace,
                                         const ClusterAlbedoWorkspaceMaterialData* materialData,
                                         const TextureParameters& texture, int32_t mode, EmissiveBuffer* buffer,
                                         float fixedPointMaximum);
bool UpdateAlbedoBuffer(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* materialData,
                        AlbedoBuffer* buffer);
bool UpdateEmissiveBuffer(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* materialData,
                          EmissiveBuffer* buffer);
size_t CalcMaterialGuidsLookupWorkspaceSize(const ClusterAlbedoWorkspaceMaterialData& materialData);
bool InitialiseMaterialEmissiveAsDynamic(DynamicMaterialWorkspace* workspace,
                                         const ClusterAlbedoWorkspaceMaterialData* materialData,
                                         const uint8_t materialGuid[16], const uint8_t mask[16],
                                         const uint8_t value[16], void* lookupWorkspace);
bool SetMaterialEmissiveColour(DynamicMaterialWorkspace* workspace,
                               const ClusterAlbedoWorkspaceMaterialData* materialData, const uint8_t materialGuid[16],
                               const uint8_t mask[16], const uint8_t value[16], const float linearColour[4],
                               void* lookupWorkspace);
} // namespace gikit
