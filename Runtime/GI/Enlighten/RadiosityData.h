#pragma once

#include <cstdint>
#include <cstring>
#include <map>

#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Utilities/Hash128.h"

namespace gikit
{
class GeoRGBXTexture;
class IGeoStream;
struct AlbedoBuffer;
struct ClusterAlbedoWorkspaceMaterialData;
struct DynamicMaterialWorkspace;
struct EmissiveBuffer;
struct InputWorkspace;
struct RadProbeSetCore;
struct RadSystemCore;
} // namespace gikit
class ProbeSetPositions;

// The chart index of every texel of a system's albedo image ("ecm" file: signed 32-bit width and height,
// then width × height 32-bit values). Record and data under the GI label; no data when the size is not
// positive.
struct EcmMap
{
    int32_t* data = nullptr;
    int32_t width = 0;
    int32_t height = 0;

    // False when the sizes or the values are not all there; the values are checked against the stream first.
    [[nodiscard]] bool Read(gikit::IGeoStream& stream);
    void FreeData();
};

// Everything loaded for one system, tag by tag; a field stays null while its file is not loaded. The entry
// owns what it points to and frees it in Release.
struct RadiosityData
{
    gikit::InputWorkspace* inputWorkspace = nullptr;                   // "iws"
    void* visibilityData = nullptr;                                    // "vis"
    gikit::RadSystemCore* radSystemCore = nullptr;                     // "rsc"
    gikit::ClusterAlbedoWorkspaceMaterialData* materialData = nullptr; // "caw"
    gikit::GeoRGBXTexture* rgbxTexture = nullptr;                      // "rgb"
    EcmMap* ecmMap = nullptr;                                          // "ecm"
    uint8_t* albedoTextureData = nullptr;   // width × height × 4 bytes, from AllocateMaterialBuffers
    uint8_t* emissiveTextureData = nullptr; // the same size
    gikit::DynamicMaterialWorkspace* dynamicMaterialWorkspace = nullptr;
    gikit::AlbedoBuffer* albedoBuffer = nullptr;
    gikit::EmissiveBuffer* emissiveBuffer = nullptr;

    // Frees every field in order and nulls it.
    void Release();
    void ReleaseMaterialBuffers();
    // The material buffers and the two texel images (half the output size in each axis, zeroed), each made
    // only when missing; false unless the core, the material data and the input workspace are loaded and
    // everything was allocated.
    [[nodiscard]] bool AllocateMaterialBuffers();
};

// Everything loaded for one probe set.
struct ProbeSetData
{
    gikit::RadProbeSetCore* core = nullptr; // "rpc"
    ProbeSetPositions* positions = nullptr; // "pos"

    void Release();
};

// Frees an EcmMap's data, then the record; null is ignored.
void DestroyEcmMap(EcmMap* map);
// Destroys the positions and frees their memory; null is ignored.
void DestroyProbeSetPositions(ProbeSetPositions* positions);

// Hashes in the order of their two 64-bit words, the first first.
struct GIHashLess
{
    bool operator()(const Hash128& a, const Hash128& b) const
    {
        uint64_t x[2];
        uint64_t y[2];
        std::memcpy(x, a.bytes, 16);
        std::memcpy(y, b.bytes, 16);
        return x[0] != y[0] ? x[0] < y[0] : x[1] < y[1];
    }
};

using RadiosityDataMap =
    std::map<Hash128, RadiosityData, GIHashLess, stl_allocator<std::pair<const Hash128, RadiosityData>, kMemGI>>;
using ProbeSetDataMap =
    std::map<Hash128, ProbeSetData, GIHashLess, stl_allocator<std::pair<const Hash128, ProbeSetData>, kMemGI>>;
