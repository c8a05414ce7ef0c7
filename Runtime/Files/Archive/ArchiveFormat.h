#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Files/Archive/Compression.h"

// The archive container: a directory of named nodes whose bytes lie in a run of blocks, each
// stored raw or compressed. All integers on disk are big-endian; texts end with one zero byte.

template <typename T> using ArchiveVector = std::vector<T, stl_allocator<T, kMemFile>>;

enum ArchiveFlags : uint32_t
{
    kBlockInfoCompressionMask = 0x3f,
    kDirectoryInBlockInfo = 0x40,
    kBlockInfoAtEnd = 0x80,
    kEightCharSignature = 0x100,
};

enum ArchiveBlockFlags : uint16_t
{
    kBlockCompressionMask = 0x3f,
    kBlockStreamed = 0x40,
};

enum ArchiveNodeFlags : uint32_t
{
    kNodeDirectory = 1,
    kNodeSerializedFile = 4,
};

inline constexpr char kArchiveSignatureFS[] = "VantoFS";
inline constexpr char kArchiveSignatureWeb[] = "VantoWeb";
inline constexpr char kArchiveSignatureRaw[] = "VantoRaw";
inline constexpr char kArchiveSignatureArchive[] = "VantoArchive";
inline constexpr uint32_t kArchiveFormatVersion = 6;
inline constexpr size_t kArchiveReservedSize = 16;
// Bytes of one block record and the fixed part of one node record in the block information.
inline constexpr size_t kArchiveBlockRecordSize = 10;
inline constexpr size_t kArchiveNodeRecordSize = 21;

// The in-memory model that every layout is read into.
struct ArchiveHeader
{
    ArchiveHeader();

    EngineString signature;
    uint32_t formatVersion;
    EngineString engineGeneration;
    EngineString engineVersion;
    uint64_t size = 0;
    uint32_t storedBlockInfoSize = 0;
    uint32_t fullBlockInfoSize = 0;
    uint32_t flags = 0;
};

struct ArchiveBlock
{
    uint32_t unpackedSize = 0;
    uint32_t storedSize = 0;
    uint16_t flags = 0;

    uint32_t GetCompression() const { return flags & kBlockCompressionMask; }
    bool IsStreamed() const { return (flags & kBlockStreamed) != 0; }
};

struct ArchiveNode
{
    uint64_t offset = 0;
    uint64_t size = 0;
    uint32_t flags = 0;
    EngineString path;
};

// Everything a header read yields.
struct ArchiveContents
{
    ArchiveHeader header;
    uint8_t reserved[kArchiveReservedSize] = {};
    ArchiveVector<ArchiveBlock> blocks;
    ArchiveVector<ArchiveNode> nodes;
    bool directoryRead = false;
    // "VantoWeb" streams: the 8 size bytes after the LZMA properties are skipped on reads.
    bool legacyLzmaMapping = false;
};

// The outcomes of reading a header: read, refused (logged by the reader), unreadable (not
// logged).
enum ArchiveReadResult : int
{
    kArchiveReadOk = 0,
    kArchiveRefused = -1,
    kArchiveUnreadable = 1,
};

// Where a header is read from: a file, or a byte buffer.
class ArchiveByteSource
{
public:
    virtual ~ArchiveByteSource() = default;
    // Positioned read; fewer bytes than asked at the end.
    [[nodiscard]] virtual bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) = 0;
    virtual uint64_t GetSize() = 0;
};

// A source over bytes held by the caller.
class ArchiveMemorySource final : public ArchiveByteSource
{
public:
    ArchiveMemorySource(const void* data, size_t size) : m_Data(static_cast<const uint8_t*>(data)), m_Size(size) {}
    bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) override;
    uint64_t GetSize() override { return m_Size; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
};

// How much of the archive the source holds.
enum class ArchiveSourceState
{
    kComplete,
    // A stream still arriving: later bytes may follow, so the blocks are checked against the
    // size the header states instead of the source's size, and a "VantoRaw" directory that is
    // not there yet is left unread (collected later from the data) instead of refused.
    kStillArriving,
};

// Reads the archive that starts at `offset` of the source into `contents`: the header of its
// layout, the block information and, where the layout has it there, the directory. Every
// count, size and offset is checked against the source before use.
[[nodiscard]] ArchiveReadResult ReadArchiveContents(ArchiveByteSource& source, uint64_t offset,
                                                    ArchiveContents& contents,
                                                    ArchiveSourceState state = ArchiveSourceState::kComplete);

// For a stream arriving from its first byte: how many bytes must be there before the header
// and the block information can be read. Ok with `needed` 0 when the header cannot tell yet
// (block information at the end of an archive whose size is not stated); unreadable while
// the header itself is incomplete; refused for a layout that cannot be read as a stream
// ("VantoArchive", whose tables may lie anywhere) or a damaged header.
[[nodiscard]] ArchiveReadResult ReadArchiveBytesNeeded(ArchiveByteSource& source, uint64_t& needed);

// Parses a "VantoWeb"/"VantoRaw" directory from the first bytes of the data; false while
// the bytes are too few or when the directory does not fit in `dataSize`.
[[nodiscard]] bool ParseLegacyDirectory(const uint8_t* data, size_t size, uint64_t dataSize,
                                        ArchiveVector<ArchiveNode>& nodes);

uint64_t HeaderLength(const ArchiveHeader& header);
// -1 when unknown (block information at the end of an archive of size 0).
int64_t BlockInfoPosition(const ArchiveHeader& header);
uint64_t DataPosition(const ArchiveHeader& header);
// Bytes of the uncompressed block information with its directory.
uint64_t BlockInfoLength(const ArchiveContents& contents);
// The engine's generation text: its major version, ".x.x".
EngineString GetEngineGenerationText();

class FileAccessor;
// True when the zero-ended text at the accessor's position is one of the archive signatures.
bool IsArchiveSignature(FileAccessor& accessor);

// Big-endian byte form, shared by the reader and the writer.
void WriteBigEndian16(uint8_t* out, uint16_t value);
void WriteBigEndian32(uint8_t* out, uint32_t value);
void WriteBigEndian64(uint8_t* out, uint64_t value);
uint16_t ReadBigEndian16(const uint8_t* in);
uint32_t ReadBigEndian32(const uint8_t* in);
uint64_t ReadBigEndian64(const uint8_t* in);
