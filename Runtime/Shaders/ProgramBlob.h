#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Runtime/Shaders/SerializedSubProgram.h"

// The first word of every binary sub-program entry.
constexpr uint32_t kBlobSubProgramMagic = 0x0C044BEAu;

// Binding kinds of an entry's last table.
enum BlobBindingKind : uint32_t
{
    kBlobBindingTexture = 0,
    kBlobBindingConstantBuffer = 1,
    kBlobBindingBuffer = 2,
    kBlobBindingUAV = 3,
};

// The entry table of a decompressed program blob: a 32-bit count N, then N (offset, length) pairs, all
// little-endian. The bytes are outside data: a table whose N cannot fit is empty, and an entry that does
// not lie wholly inside the blob is refused when asked for, so nothing past the blob is ever read.
class ProgramBlob
{
public:
    // The bytes must outlive this view.
    ProgramBlob(const uint8_t* data, size_t size);

    // N as stored (0 when the blob is shorter than a count).
    uint32_t GetStoredEntryCount() const { return m_StoredCount; }
    // N, or 0 when the bytes cannot hold N table rows.
    uint32_t GetEntryCount() const { return m_EntryCount; }
    // False for an index at or past the count and for an entry reaching past the blob.
    bool GetEntry(uint32_t index, const uint8_t*& begin, const uint8_t*& end) const;

private:
    const uint8_t* m_Data;
    size_t m_Size;
    uint32_t m_StoredCount = 0;
    uint32_t m_EntryCount = 0;
};

// Reads one binary entry, registering its keywords in the engine's registry (or `keywords`); null for a
// truncated or foreign one, which registers nothing.
std::unique_ptr<SerializedSubProgram> ReadBlobSubProgram(const uint8_t* entry, const uint8_t* entryEnd);
std::unique_ptr<SerializedSubProgram> ReadBlobSubProgram(const uint8_t* entry, const uint8_t* entryEnd,
                                                         ShaderKeywordMap& keywords);
// The GPU program type of an entry with the magic and at least 8 bytes, else 0.
int32_t PeekBlobProgramType(const uint8_t* entry, const uint8_t* entryEnd);

// The variant of blob entry `index` for a shader: null when the index is not below the stored count, and
// null with the error "Failed to load GpuProgram from binary shader data in '<shader>'." when the table or
// the entry does not lie inside the blob or the entry cannot be read.
std::unique_ptr<SerializedSubProgram> LoadBlobSubProgram(const ProgramBlob& blob, uint32_t index,
                                                         const char* shaderName);
