#pragma once

#include <cstdint>

#include "Shims/GIKit/Guid.h"

// The precomputed records a system and a probe set are made of. Their leading parts and block bytes are the
// kit's own; this kit reads only the identifiers and output sizes it needs and keeps every other byte as it
// was stored. The host's readers fill them; everything here lives in the kit's memory.
namespace gikit
{
// The magic word of every kit container.
inline constexpr uint32_t kDataMagic = 0xAD105174;

// One block of a record: its bytes (16-byte aligned, null below a length of 1) and the two 16-bit words
// stored in its header, the second of which is the solver platform the data was built for.
struct DataBlock
{
    void* data = nullptr;
    int32_t length = 0;
    uint16_t kind = 0;
    uint16_t platform = 0;
};

struct InputWorkspace
{
    static constexpr uint32_t kVersion = 16;
    static constexpr int kBlockCount = 4;
    uint8_t id[16];
    DataBlock blocks[kBlockCount];
};

struct RadSystemCore
{
    static constexpr uint32_t kVersion = 37;
    static constexpr int kBlockCount = 3;
    static constexpr int kLeadingBytes = 48;
    // The system's identifier (16 bytes), its output width and height (signed 32-bit each), then the kit's.
    uint8_t leading[kLeadingBytes];
    DataBlock blocks[kBlockCount];

    GeoGuid GetGuid() const { return GeoGuid::FromBytes(leading); }
    int32_t GetOutputWidth() const;
    int32_t GetOutputHeight() const;
};

struct RadProbeSetCore
{
    static constexpr uint32_t kVersion = 30;
    static constexpr int kBlockCount = 5;
    static constexpr int kLeadingBytes = 128;
    // The probe set's identifier (16 bytes), then the kit's.
    uint8_t leading[kLeadingBytes];
    DataBlock blocks[kBlockCount];

    GeoGuid GetGuid() const { return GeoGuid::FromBytes(leading); }
};

struct ClusterAlbedoWorkspaceMaterialData
{
    static constexpr uint32_t kVersion = 12;
    static constexpr int kBlockCount = 2;
    uint8_t id[16];
    DataBlock blocks[kBlockCount];
};

// Byte-order modes of the conversion a reader applies to what it read; the data files hold the device's order.
enum ByteOrderMode : int32_t
{
    kByteOrderNone = 0,
    kByteOrderSwap = 1,
};
// The stand-in's records hold opaque bytes only: no mode changes them.
inline void ConvertEndian(ByteOrderMode, InputWorkspace&) {}
inline void ConvertEndian(ByteOrderMode, RadSystemCore&) {}
inline void ConvertEndian(ByteOrderMode, RadProbeSetCore&) {}
inline void ConvertEndian(ByteOrderMode, ClusterAlbedoWorkspaceMaterialData&) {}

// Frees the block's bytes; length and words become 0.
void FreeBlock(DataBlock& block);
// Each frees the record's blocks, then the record; null is ignored.
void FreeInputWorkspace(InputWorkspace* record);
void FreeRadSystemCore(RadSystemCore* record);
void FreeRadProbeSetCore(RadProbeSetCore* record);
void FreeClusterAlbedoWorkspaceMaterialData(ClusterAlbedoWorkspaceMaterialData* record);

// The size of the textures a system's albedo and emission are rendered at: its output size shifted right by
// `shift`; false (and 0, 0) for a core whose size is not positive.
bool GetTextureSize(const RadSystemCore& core, int shift, int32_t& width, int32_t& height);
} // namespace gikit
