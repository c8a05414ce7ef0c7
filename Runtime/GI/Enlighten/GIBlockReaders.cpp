/*
 * Reads the kit's binary containers from a stream into records in the kit's memory. The four
 * record readers differ only in the leading part, the version and the table of mask bits they pass
 * to ReadKitRecord, which checks the magic and version, reads the leading part and then takes the
 * blocks one after another through ReadBlock. The stream is read strictly forward, so a block left
 * out by the mask must still be stepped over to reach the next header. A record is returned
 * complete or not at all.
 */
#include "Runtime/GI/Enlighten/GIBlockReaders.h"

#include <cstring>

#include "Shims/GIKit/Allocator.h"
#include "Shims/GIKit/GeoStream.h"
#include "Shims/GIKit/Log.h"

namespace
{
// Reads one block header and, when wanted, its bytes, else skips them; false when the block cannot be taken
// (bytes the stream does not hold, memory not given).
bool ReadBlock(gikit::IGeoStream& stream, gikit::DataBlock& block, bool wanted)
{
    // The header goes into a local first, so a block that is skipped keeps its initial fields,
    // with no length to suggest that bytes were loaded.
    gikit::DataBlock header;
    const bool headerRead = stream.Read(&header.kind, 2, 1) == 1 && stream.Read(&header.platform, 2, 1) == 1 &&
                            stream.Read(&header.length, 4, 1) == 1;
    if (!headerRead)
        return false;
    // A skipped block must be there too: a file cut inside it is damaged.
    if (!wanted)
        return header.length < 1 || (gikit::HasBytesAhead(stream, static_cast<uint64_t>(header.length)) &&
                                     stream.SetPosition(stream.GetPosition() + static_cast<uint64_t>(header.length)));
    // The length is stored as read, even when it is zero or negative; such a block counts as
    // complete and has no data.
    block.kind = header.kind;
    block.platform = header.platform;
    block.length = header.length;
    if (header.length < 1)
        return true;
    const size_t length = static_cast<size_t>(header.length);
    if (!gikit::HasBytesAhead(stream, length))
        return false;
    // The pointer is stored in the block before the bytes are read, so that the caller's cleanup
    // can free it when the read falls short.
    block.data = gikit::Allocate(length, 16, "GI data block");
    return block.data != nullptr && stream.Read(block.data, 1, length) == length;
}

// The shared shape of the four kit readers. `presetId` fills the leading part with all ones first (the
// 16-byte identifiers that stay -1 when the read falls short).
template <typename Record>
Record* ReadKitRecord(gikit::IGeoStream& stream, const char* name, uint8_t* (*leading)(Record&), size_t leadingBytes,
                      bool presetId, const uint32_t (&wantedBits)[Record::kBlockCount], uint32_t blockMask)
{
    uint32_t magic = 0;
    uint32_t version = 0;
    // A file too short for the magic takes the same path as a wrong magic, so an empty file is
    // reported as an invalid format and not as corrupt.
    if (stream.Read(&magic, 4, 1) != 1 || magic != gikit::kDataMagic)
    {
        gikit::Report(gikit::kLogError, "%s failed : invalid data format", name);
        return nullptr;
    }
    // The version is checked before the record is allocated, so nothing has to be released on this
    // path.
    if (stream.Read(&version, 4, 1) != 1 || version != Record::kVersion)
        return nullptr;
    Record* record = gikit::New<Record>(name);
    if (record == nullptr)
        return nullptr;
    if (presetId)
        std::memset(leading(*record), 0xFF, leadingBytes);
    bool complete = stream.Read(leading(*record), 1, leadingBytes) == leadingBytes;
    // Stops at the first block that fails, since the position of the next header is then unknown.
    for (int i = 0; i < Record::kBlockCount && complete; ++i)
    {
        // With the system core's bits {0, 4, 1} and mask 4, block 0 has no bit and loads, 4 & 4
        // loads block 1, and 4 & 1 is zero, so block 2 is skipped.
        const bool wanted = wantedBits[i] == 0 || (blockMask & wantedBits[i]) != 0;
        complete = ReadBlock(stream, record->blocks[i], wanted);
    }
    if (!complete || !stream.IsGood())
    {
        gikit::Report(gikit::kLogError, "%s failed : corrupt data", name);
        // Blocks read before the failure own their bytes, and the record holds the only pointers
        // to them, so they are released before it.
        for (gikit::DataBlock& block : record->blocks)
            gikit::FreeBlock(block);
        gikit::Free(record);
        return nullptr;
    }
    // Runs once the leading part and all wanted blocks are in place, as it works on the record as
    // a whole.
    gikit::ConvertEndian(gikit::kByteOrderNone, *record);
    return record;
}

// The records name their leading part differently, id or leading; these small functions give the
// template one way to reach it.
uint8_t* WorkspaceId(gikit::InputWorkspace& record)
{
    return record.id;
}
uint8_t* SystemCoreLeading(gikit::RadSystemCore& record)
{
    return record.leading;
}
uint8_t* ProbeSetCoreLeading(gikit::RadProbeSetCore& record)
{
    return record.leading;
}
uint8_t* MaterialDataId(gikit::ClusterAlbedoWorkspaceMaterialData& record)
{
    return record.id;
}

// 0 marks a block that is always read.
constexpr uint32_t kWorkspaceBlocks[gikit::InputWorkspace::kBlockCount] = {0, 2, 8, 16};
constexpr uint32_t kSystemCoreBlocks[gikit::RadSystemCore::kBlockCount] = {0, 4, 1};
// Entries stand in file order while the bits do not: mask 8 loads the second block, and mask 2 the
// third.
constexpr uint32_t kProbeSetCoreBlocks[gikit::RadProbeSetCore::kBlockCount] = {1, 8, 2, 4, 16};
constexpr uint32_t kMaterialDataBlocks[gikit::ClusterAlbedoWorkspaceMaterialData::kBlockCount] = {0, 0};
} // namespace

gikit::InputWorkspace* ReadInputWorkspace(gikit::IGeoStream& stream, uint32_t blockMask)
{
    return ReadKitRecord<gikit::InputWorkspace>(stream, "ReadInputWorkspace", &WorkspaceId, 16, true, kWorkspaceBlocks,
                                                blockMask);
}

gikit::RadSystemCore* ReadRadSystemCore(gikit::IGeoStream& stream, uint32_t blockMask)
{
    return ReadKitRecord<gikit::RadSystemCore>(stream, "ReadRadSystemCore", &SystemCoreLeading,
                                               gikit::RadSystemCore::kLeadingBytes, false, kSystemCoreBlocks,
                                               blockMask);
}

gikit::RadProbeSetCore* ReadRadProbeSetCore(gikit::IGeoStream& stream, uint32_t blockMask)
{
    return ReadKitRecord<gikit::RadProbeSetCore>(stream, "ReadRadProbeSetCore", &ProbeSetCoreLeading,
                                                 gikit::RadProbeSetCore::kLeadingBytes, false, kProbeSetCoreBlocks,
                                                 blockMask);
}

gikit::ClusterAlbedoWorkspaceMaterialData* ReadClusterAlbedoWorkspaceMaterialData(gikit::IGeoStream& stream)
{
    return ReadKitRecord<gikit::ClusterAlbedoWorkspaceMaterialData>(stream, "ReadClusterAlbedoWorkspaceMaterialData",
                                                                    &MaterialDataId, 16, true, kMaterialDataBlocks, 0);
}

void* ReadVisibilityData(gikit::IGeoStream& stream)
{
    int32_t length = 0;
    if (stream.Read(&length, 4, 1) != 1 || length < 0 || !gikit::HasBytesAhead(stream, static_cast<size_t>(length)))
        return nullptr;
    // An empty payload still gets one byte, so that a valid length of zero returns a pointer and
    // null keeps meaning failure.
    void* bytes = gikit::Allocate(length > 0 ? static_cast<size_t>(length) : 1, 16, "GI visibility data");
    if (bytes == nullptr)
        return nullptr;
    // The count read is not used; the state of the stream, tested next, decides whether the bytes
    // are kept.
    if (length > 0)
        static_cast<void>(stream.Read(bytes, 1, static_cast<size_t>(length)));
    if (!stream.IsGood())
    {
        gikit::Free(bytes);
        return nullptr;
    }
    return bytes;
}

const char* GetGIPlatformName(int32_t platform)
{
    switch (platform)
    {
    case 0:
        return "ref";
    case 1:
        return "sse";
    case 5:
    case -1:
        return "neo";
    default:
        return "nil";
    }
}
