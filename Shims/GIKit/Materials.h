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
} // namespace gikit
