/*
 * Reads the chart index map and manages the memory behind a system's and a probe set's loaded
 * data. Two allocators are in play: the chart map and its values go back under the GI label, the
 * rest through the kit, so each pointer must return to the side it came from.
 * AllocateMaterialBuffers builds on the loaded core, material data and input workspace, and
 * ReleaseMaterialBuffers drops only what it made. Freed fields are nulled, because null is what
 * marks a field as missing.
 */
#include "Runtime/GI/Enlighten/RadiosityData.h"

#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GI/Enlighten/ProbeSetPositions.h"
#include "Shims/GIKit/Allocator.h"
#include "Shims/GIKit/GeoStream.h"
#include "Shims/GIKit/Materials.h"
#include "Shims/GIKit/RGBXTexture.h"
#include "Shims/GIKit/Records.h"

namespace
{
// Takes the pointer by reference, so the caller's own field becomes null and not a copy of it.
template <typename T> void FreeAndNull(T*& pointer)
{
    gikit::Free(pointer);
    pointer = nullptr;
}

uint8_t* AllocateZeroed(size_t bytes)
{
    // An empty image still gets 16 zeroed bytes, so a null result means only that the allocation
    // failed.
    auto* memory = static_cast<uint8_t*>(gikit::Allocate(bytes == 0 ? 16 : bytes, 16, "GI material texels"));
    if (memory != nullptr)
        std::memset(memory, 0, bytes == 0 ? 16 : bytes);
    return memory;
}
} // namespace

bool EcmMap::Read(gikit::IGeoStream& stream)
{
    int32_t size[2] = {0, 0};
    if (stream.Read(&size[0], 4, 1) != 1 || stream.Read(&size[1], 4, 1) != 1)
        return false;
    width = size[0];
    height = size[1];
    // Widened before multiplying: 65,536 × 65,536 would overflow 32 bits.
    const int64_t count = static_cast<int64_t>(width) * height;
    if (width <= 0 || height <= 0)
        return true;
    // A second read into the same map drops the earlier values here, before the pointer is
    // overwritten.
    FreeData();
    if (!gikit::HasBytesAhead(stream, static_cast<uint64_t>(count) * 4))
        return false;
    data = static_cast<int32_t*>(VANTO_MALLOC_NULL(kMemGI, static_cast<size_t>(count) * 4, 16));
    // After a short read the block stays in data, so the caller still has to call FreeData or
    // DestroyEcmMap.
    return data != nullptr && stream.Read(data, 4, static_cast<size_t>(count)) == static_cast<size_t>(count);
}

void EcmMap::FreeData()
{
    if (data != nullptr)
        VANTO_FREE(kMemGI, data);
    data = nullptr;
}

void DestroyEcmMap(EcmMap* map)
{
    if (map == nullptr)
        return;
    map->FreeData();
    VantoDelete(map, kMemGI);
}

void DestroyProbeSetPositions(ProbeSetPositions* positions)
{
    gikit::Delete(positions);
}

void RadiosityData::Release()
{
    gikit::FreeInputWorkspace(inputWorkspace);
    inputWorkspace = nullptr;
    FreeAndNull(visibilityData);
    gikit::FreeRadSystemCore(radSystemCore);
    radSystemCore = nullptr;
    gikit::FreeClusterAlbedoWorkspaceMaterialData(materialData);
    materialData = nullptr;
    gikit::Delete(rgbxTexture);
    rgbxTexture = nullptr;
    DestroyEcmMap(ecmMap);
    ecmMap = nullptr;
    ReleaseMaterialBuffers();
}

// Can run without Release: the loaded fields stay, and the next AllocateMaterialBuffers makes all
// five again.
void RadiosityData::ReleaseMaterialBuffers()
{
    FreeAndNull(dynamicMaterialWorkspace);
    FreeAndNull(albedoBuffer);
    FreeAndNull(emissiveBuffer);
    FreeAndNull(albedoTextureData);
    FreeAndNull(emissiveTextureData);
}

bool RadiosityData::AllocateMaterialBuffers()
{
    // The sizes below are computed from these three, which are dereferenced without further
    // checks.
    if (radSystemCore == nullptr || materialData == nullptr || inputWorkspace == nullptr)
        return false;
    if (dynamicMaterialWorkspace == nullptr)
    {
        void* memory = gikit::Allocate(gikit::CalcDynamicMaterialWorkspaceSize(*materialData), 16, "GI material");
        dynamicMaterialWorkspace = gikit::CreateDynamicMaterialWorkspace(*materialData, memory);
    }
    if (albedoBuffer == nullptr)
    {
        void* memory = gikit::Allocate(gikit::CalcAlbedoBufferSize(*inputWorkspace), 16, "GI albedo");
        albedoBuffer = gikit::CreateAlbedoBuffer(*inputWorkspace, memory);
    }
    if (emissiveBuffer == nullptr)
    {
        void* memory = gikit::Allocate(gikit::CalcEmissiveBufferSize(*inputWorkspace), 16, "GI emission");
        emissiveBuffer = gikit::CreateEmissiveBuffer(*inputWorkspace, memory);
    }
    int32_t width = 0;
    int32_t height = 0;
    static_cast<void>(gikit::GetTextureSize(*radSystemCore, 1, width, height));
    // Four bytes per texel: a 3 × 2 image takes 24.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // The rendered texels stay: a later fast emissive change rebuilds the buffer from them.
    if (albedoTextureData == nullptr)
        albedoTextureData = AllocateZeroed(bytes);
    if (emissiveTextureData == nullptr)
        emissiveTextureData = AllocateZeroed(bytes);
    // On failure the parts that were made stay in their fields, so a later call retries only the
    // missing ones.
    return dynamicMaterialWorkspace != nullptr && albedoBuffer != nullptr && emissiveBuffer != nullptr &&
           albedoTextureData != nullptr && emissiveTextureData != nullptr;
}

void ProbeSetData::Release()
{
    gikit::FreeRadProbeSetCore(core);
    core = nullptr;
    DestroyProbeSetPositions(positions);
    positions = nullptr;
}
