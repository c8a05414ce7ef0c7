#include "Runtime/Files/Archive/ArchiveFormat.h"

#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Files/FileAccessor.h"

namespace
{
// The block information is held in memory while parsed; an archive asking for more is
// refused rather than allowed to allocate at will.
constexpr uint64_t kMaxBlockInfoSize = 64u << 20;
// Whole blocks are decompressed into one buffer of their stated size.
constexpr uint64_t kMaxWholeBlockSize = 512u << 20;
// Texts in headers; far above any real one, far below what would hurt.
constexpr size_t kMaxHeaderTextLength = 4096;

// Reads fields from a source one after another; every short read is remembered.
class SourceCursor
{
public:
    SourceCursor(ArchiveByteSource& source, uint64_t position) : m_Source(source), m_Position(position) {}

    bool Bytes(void* out, uint64_t size)
    {
        uint64_t read = 0;
        if (!m_Source.ReadAt(m_Position, size, out, read) || read != size)
            return false;
        m_Position += size;
        return true;
    }
    bool U32(uint32_t& value)
    {
        uint8_t bytes[4];
        if (!Bytes(bytes, 4))
            return false;
        value = ReadBigEndian32(bytes);
        return true;
    }
    bool U64(uint64_t& value)
    {
        uint8_t bytes[8];
        if (!Bytes(bytes, 8))
            return false;
        value = ReadBigEndian64(bytes);
        return true;
    }
    bool Skip(uint64_t size)
    {
        if (size > m_Source.GetSize() || m_Position > m_Source.GetSize() - size)
            return false;
        m_Position += size;
        return true;
    }
    // A zero-ended text; false at the end of the source or past the length limit.
    bool Text(EngineString& text)
    {
        text.clear();
        char chunk[64];
        for (;;)
        {
            uint64_t read = 0;
            if (!m_Source.ReadAt(m_Position, sizeof(chunk), chunk, read) || read == 0)
                return false;
            const void* end = std::memchr(chunk, 0, read);
            size_t length = end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - chunk) : read;
            text.append(chunk, length);
            if (text.size() > kMaxHeaderTextLength)
                return false;
            if (end != nullptr)
            {
                m_Position += length + 1;
                return true;
            }
            m_Position += read;
        }
    }
    uint64_t Position() const { return m_Position; }
    void SetPosition(uint64_t position) { m_Position = position; }

private:
    ArchiveByteSource& m_Source;
    uint64_t m_Position;
};

// Reads fields from a buffer in memory.
class BufferCursor
{
public:
    BufferCursor(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    size_t Remaining() const { return m_Size - m_Position; }
    bool Bytes(void* out, size_t size)
    {
        if (size > Remaining())
            return false;
        std::memcpy(out, m_Data + m_Position, size);
        m_Position += size;
        return true;
    }
    bool U16(uint16_t& value) { return Fixed(value, 2, ReadBigEndian16); }
    bool U32(uint32_t& value) { return Fixed(value, 4, ReadBigEndian32); }
    bool U64(uint64_t& value) { return Fixed(value, 8, ReadBigEndian64); }
    bool Text(EngineString& text)
    {
        const void* end = std::memchr(m_Data + m_Position, 0, Remaining());
        if (end == nullptr)
            return false;
        size_t length = static_cast<size_t>(static_cast<const uint8_t*>(end) - (m_Data + m_Position));
        text.assign(reinterpret_cast<const char*>(m_Data + m_Position), length);
        m_Position += length + 1;
        return true;
    }

private:
    template <typename T, typename F> bool Fixed(T& value, size_t size, F read)
    {
        if (size > Remaining())
            return false;
        value = read(m_Data + m_Position);
        m_Position += size;
        return true;
    }

    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
};

bool ParseNodes(BufferCursor& cursor, ArchiveVector<ArchiveNode>& nodes)
{
    uint32_t count = 0;
    if (!cursor.U32(count) || count > cursor.Remaining() / kArchiveNodeRecordSize)
        return false;
    nodes.resize(count);
    for (ArchiveNode& node : nodes)
    {
        if (!cursor.U64(node.offset) || !cursor.U64(node.size) || !cursor.U32(node.flags) || !cursor.Text(node.path))
            return false;
    }
    return true;
}

// The block information in memory: reserved bytes, blocks and (with the flag) the nodes.
bool ParseBlockInfo(const uint8_t* data, size_t size, ArchiveContents& contents)
{
    BufferCursor cursor(data, size);
    uint32_t count = 0;
    if (!cursor.Bytes(contents.reserved, kArchiveReservedSize) || !cursor.U32(count) ||
        count > cursor.Remaining() / kArchiveBlockRecordSize)
        return false;
    contents.blocks.resize(count);
    for (ArchiveBlock& block : contents.blocks)
    {
        if (!cursor.U32(block.unpackedSize) || !cursor.U32(block.storedSize) || !cursor.U16(block.flags))
            return false;
    }
    if ((contents.header.flags & kDirectoryInBlockInfo) != 0)
        return ParseNodes(cursor, contents.nodes);
    return true;
}

bool IsSerializedFileName(const EngineString& path)
{
    size_t slash = path.find_last_of('/');
    size_t nameStart = slash == EngineString::npos ? 0 : slash + 1;
    size_t dot = path.find_last_of('.');
    if (dot == EngineString::npos || dot < nameStart)
        return true; // no extension
    const char* extension = path.c_str() + dot + 1;
    return std::strcmp(extension, "") == 0 || std::strcmp(extension, "assets") == 0 ||
           std::strcmp(extension, "sharedAssets") == 0;
}

// The fixed fields of a "VantoFS" header, after its signature.
ArchiveReadResult ReadFSHeaderFields(SourceCursor& cursor, ArchiveHeader& header)
{
    if (!cursor.U32(header.formatVersion))
        return kArchiveUnreadable;
    if (header.formatVersion > kArchiveFormatVersion)
        return kArchiveRefused;
    if (!cursor.Text(header.engineGeneration) || !cursor.Text(header.engineVersion) || !cursor.U64(header.size) ||
        !cursor.U32(header.storedBlockInfoSize) || !cursor.U32(header.fullBlockInfoSize))
        return kArchiveUnreadable;
    if (header.fullBlockInfoSize < header.storedBlockInfoSize)
        return kArchiveRefused;
    if (!cursor.U32(header.flags))
        return kArchiveUnreadable;
    return kArchiveReadOk;
}

ArchiveReadResult ReadFSHeader(ArchiveByteSource& source, SourceCursor& cursor, uint64_t offset,
                               ArchiveContents& contents)
{
    ArchiveHeader& header = contents.header;
    if (ArchiveReadResult result = ReadFSHeaderFields(cursor, header); result != kArchiveReadOk)
        return result;

    int64_t position = BlockInfoPosition(header);
    uint64_t fileSize = source.GetSize();
    if (position < 0 || offset > fileSize || static_cast<uint64_t>(position) > fileSize - offset ||
        header.storedBlockInfoSize > fileSize - offset - static_cast<uint64_t>(position))
        return kArchiveUnreadable;
    if (header.fullBlockInfoSize > kMaxBlockInfoSize)
        return kArchiveRefused;

    uint32_t compression = header.flags & kBlockInfoCompressionMask;
    IDecompressor* decompressor = nullptr;
    if (compression != kStoreRaw)
    {
        decompressor = MakeDecompressor(compression, kMemTempAlloc);
        if (decompressor == nullptr)
            return kArchiveRefused;
    }
    ArchiveVector<uint8_t> stored(header.storedBlockInfoSize);
    cursor.SetPosition(offset + static_cast<uint64_t>(position));
    bool ok = cursor.Bytes(stored.data(), stored.size());
    ArchiveVector<uint8_t> full;
    if (ok && decompressor != nullptr)
    {
        full.resize(header.fullBlockInfoSize);
        uint64_t srcSize = stored.size();
        uint64_t dstSize = full.size();
        ok = decompressor->DecompressBlock(stored.data(), srcSize, full.data(), dstSize) &&
             dstSize == header.fullBlockInfoSize;
    }
    DeleteDecompressor(decompressor, kMemTempAlloc);
    if (!ok)
        return kArchiveUnreadable;
    const ArchiveVector<uint8_t>& info = compression != kStoreRaw ? full : stored;
    if (!ParseBlockInfo(info.data(), info.size(), contents))
        return kArchiveUnreadable;
    contents.directoryRead = true;
    return kArchiveReadOk;
}

// A "VantoWeb"/"VantoRaw" header up to and with its header size (the offset of the data).
bool ReadLegacyHeaderSize(SourceCursor& cursor, ArchiveHeader& header, uint32_t& headerSize)
{
    uint32_t ignored = 0;
    if (!cursor.U32(header.formatVersion) || !cursor.Text(header.engineGeneration) ||
        !cursor.Text(header.engineVersion))
        return false;
    if (header.formatVersion >= 4 && (!cursor.Skip(16) || !cursor.U32(ignored)))
        return false;
    return cursor.U32(ignored) && cursor.U32(headerSize);
}

ArchiveReadResult ReadLegacyStreamHeader(SourceCursor& cursor, uint64_t start, bool web, ArchiveContents& contents)
{
    ArchiveHeader& header = contents.header;
    uint32_t ignored = 0;
    uint32_t headerSize = 0;
    uint32_t levelMinimum = 0;
    uint32_t levelCount = 0;
    if (!ReadLegacyHeaderSize(cursor, header, headerSize) || !cursor.U32(levelMinimum) || !cursor.U32(levelCount))
        return kArchiveUnreadable;
    if (levelCount < levelMinimum || levelCount == 0)
        return kArchiveUnreadable;
    // The level table is part of the header, which ends where the data begins.
    if (8ull * (levelCount - 1) > headerSize)
        return kArchiveRefused;
    uint32_t compressedEnd = 0;
    uint32_t uncompressedEnd = 0;
    if (!cursor.Skip(8ull * (levelCount - 1)) || !cursor.U32(compressedEnd) || !cursor.U32(uncompressedEnd))
        return kArchiveUnreadable;
    uint32_t fileSize = 0;
    if (header.formatVersion >= 2 && !cursor.U32(fileSize))
        return kArchiveUnreadable;
    if (header.formatVersion >= 3 && !cursor.U32(ignored))
        return kArchiveUnreadable;
    if (cursor.Position() - start > headerSize)
        return kArchiveRefused;

    header.size = fileSize;
    header.storedBlockInfoSize = headerSize;
    header.fullBlockInfoSize = headerSize;
    header.flags = 0;
    ArchiveBlock block;
    block.unpackedSize = uncompressedEnd;
    block.storedSize = compressedEnd;
    block.flags = static_cast<uint16_t>(uint32_t(kBlockStreamed) | (web ? uint32_t(kStoreLzma) : uint32_t(kStoreRaw)));
    contents.blocks.assign(1, block);
    return kArchiveReadOk;
}

ArchiveReadResult ReadArchiveLayoutHeader(ArchiveByteSource& source, SourceCursor& cursor, ArchiveContents& contents)
{
    ArchiveHeader& header = contents.header;
    uint64_t headerOffset = 0;
    if (!cursor.U64(headerOffset))
        return kArchiveUnreadable;
    cursor.SetPosition(headerOffset);
    if (!cursor.U32(header.formatVersion))
        return kArchiveUnreadable;
    if (header.formatVersion != 5)
        return kArchiveRefused;
    uint32_t directoryOffset = 0;
    uint32_t dataOffset = 0;
    if (!cursor.Text(header.engineGeneration) || !cursor.Text(header.engineVersion) || !cursor.Skip(16 + 8) ||
        !cursor.U32(directoryOffset))
        return kArchiveUnreadable;
    cursor.SetPosition(headerOffset + directoryOffset);
    if (!cursor.U32(dataOffset))
        return kArchiveUnreadable;
    uint64_t fileSize = source.GetSize();
    uint64_t start = cursor.Position();
    if (start > fileSize)
        return kArchiveUnreadable;
    // The tables lie between here and the data (or the end of the file when the data offset
    // comes first); they are read in one bounded piece.
    uint64_t tableEnd = dataOffset > start ? dataOffset : fileSize;
    uint64_t tableSize =
        std::min<uint64_t>(std::min<uint64_t>(tableEnd, fileSize) - std::min(start, fileSize), kMaxBlockInfoSize);
    ArchiveVector<uint8_t> table(tableSize);
    uint64_t read = 0;
    if (!source.ReadAt(start, tableSize, table.data(), read))
        return kArchiveUnreadable;
    table.resize(read);
    BufferCursor tables(table.data(), table.size());
    if (!ParseNodes(tables, contents.nodes))
        return kArchiveUnreadable;
    uint32_t blockCount = 0;
    if (!tables.U32(blockCount))
        return kArchiveUnreadable;
    if (blockCount > 0)
    {
        if (blockCount > tables.Remaining() / 24)
            return kArchiveUnreadable;
        ArchiveVector<uint64_t> uncompressed(blockCount + 1);
        for (uint64_t& value : uncompressed)
        {
            if (!tables.U64(value))
                return kArchiveUnreadable;
        }
        contents.blocks.resize(blockCount);
        uint64_t previous = 0;
        uint32_t previousType = 0;
        uint32_t previousStreamed = 0;
        for (uint32_t i = 0; i <= blockCount; ++i)
        {
            uint64_t compressedOffset = 0;
            uint32_t type = 0;
            uint32_t streamed = 0;
            if (!tables.U64(compressedOffset) || !tables.U32(type) || !tables.U32(streamed))
                return kArchiveUnreadable;
            if (i > 0)
            {
                ArchiveBlock& block = contents.blocks[i - 1];
                uint64_t unpacked = uncompressed[i] - uncompressed[i - 1];
                uint64_t stored = compressedOffset - previous;
                if (uncompressed[i] < uncompressed[i - 1] || compressedOffset < previous || unpacked > UINT32_MAX ||
                    stored > UINT32_MAX)
                    return kArchiveRefused;
                block.unpackedSize = static_cast<uint32_t>(unpacked);
                block.storedSize = static_cast<uint32_t>(stored);
                block.flags = static_cast<uint16_t>((previousType & kBlockCompressionMask) |
                                                    ((previousStreamed & 1) != 0 ? uint32_t(kBlockStreamed) : 0u));
            }
            previous = compressedOffset;
            previousType = type;
            previousStreamed = streamed;
        }
    }
    header.storedBlockInfoSize = dataOffset;
    header.fullBlockInfoSize = dataOffset;
    header.flags = kDirectoryInBlockInfo;
    contents.directoryRead = true;
    return kArchiveReadOk;
}

// Checks the model against the source: the blocks must lie in the file, raw blocks must hold
// their stated size, whole blocks must be allocatable and the nodes must lie in the data.
// Stored bytes a whole block of `unpackedSize` bytes may take: more than any of the encoders
// makes of incompressible data (LZ4 adds 1/255 and 16 bytes, LZMA a little less), with room.
uint64_t MaxStoredWholeBlockSize(uint64_t unpackedSize)
{
    return unpackedSize + unpackedSize / 64 + 4096;
}

bool ContentsFitSource(const ArchiveContents& contents, uint64_t offset, uint64_t fileSize)
{
    uint64_t dataStart = offset + DataPosition(contents.header);
    if (dataStart > fileSize)
        return false;
    uint64_t storedTotal = 0;
    uint64_t unpackedTotal = 0;
    for (const ArchiveBlock& block : contents.blocks)
    {
        storedTotal += block.storedSize;
        unpackedTotal += block.unpackedSize;
        uint32_t type = block.GetCompression();
        if (type == kStoreRaw && block.unpackedSize != block.storedSize)
            return false;
        // A whole block is read and decoded in one piece, so its stored bytes are held to what
        // any encoder makes of its unpacked size: a stream still arriving cannot make the
        // reader allocate far beyond what the block can really hold.
        if (!block.IsStreamed() &&
            (block.unpackedSize > kMaxWholeBlockSize || block.storedSize > MaxStoredWholeBlockSize(block.unpackedSize)))
            return false;
    }
    // The "VantoWeb" size bytes are still counted in the first block here.
    if (storedTotal > fileSize - dataStart)
        return false;
    for (const ArchiveNode& node : contents.nodes)
    {
        if (node.offset > unpackedTotal || node.size > unpackedTotal - node.offset)
            return false;
    }
    return true;
}
} // namespace

ArchiveHeader::ArchiveHeader()
    : signature(kArchiveSignatureFS), formatVersion(kArchiveFormatVersion), engineGeneration(GetEngineGenerationText()),
      engineVersion(GetEngineVersionText())
{
}

bool ArchiveMemorySource::ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    if (position > m_Size)
        return false;
    bytesRead = std::min<uint64_t>(size, m_Size - position);
    if (bytesRead != 0)
        std::memcpy(buffer, m_Data + position, bytesRead);
    return true;
}

ArchiveReadResult ReadArchiveContents(ArchiveByteSource& source, uint64_t offset, ArchiveContents& contents,
                                      ArchiveSourceState state)
{
    const bool arriving = state == ArchiveSourceState::kStillArriving;
    contents = ArchiveContents();
    SourceCursor cursor(source, offset);
    ArchiveHeader& header = contents.header;
    EngineString signature;
    if (!cursor.Text(signature))
        return kArchiveRefused;
    header.signature = signature;

    ArchiveReadResult result = kArchiveRefused;
    if (signature == kArchiveSignatureFS)
    {
        result = ReadFSHeader(source, cursor, offset, contents);
    }
    else if (signature == kArchiveSignatureWeb || signature == kArchiveSignatureRaw)
    {
        bool web = signature == kArchiveSignatureWeb;
        uint64_t versionPosition = cursor.Position();
        uint32_t version = 0;
        if (!cursor.U32(version))
            return kArchiveUnreadable;
        cursor.SetPosition(versionPosition);
        if (web && version == kArchiveFormatVersion)
        {
            header.signature = kArchiveSignatureFS;
            result = ReadFSHeader(source, cursor, offset, contents);
        }
        else
        {
            result = ReadLegacyStreamHeader(cursor, offset, web, contents);
            if (result == kArchiveReadOk && !web)
            {
                // The directory is the first bytes of the raw data.
                uint64_t dataStart = offset + DataPosition(header);
                uint64_t available = source.GetSize() > dataStart ? source.GetSize() - dataStart : 0;
                uint64_t dataSize = contents.blocks[0].unpackedSize;
                const uint64_t limit = std::min<uint64_t>(dataSize, kMaxBlockInfoSize);
                ArchiveVector<uint8_t> head(std::min<uint64_t>(available, limit));
                uint64_t read = 0;
                if (!source.ReadAt(dataStart, head.size(), head.data(), read))
                    return kArchiveUnreadable;
                if (ParseLegacyDirectory(head.data(), read, dataSize, contents.nodes))
                    contents.directoryRead = true;
                else if (!arriving || read >= limit)
                    return kArchiveUnreadable;
            }
        }
    }
    else if (signature == kArchiveSignatureArchive)
    {
        cursor.SetPosition(offset + sizeof(kArchiveSignatureArchive));
        result = ReadArchiveLayoutHeader(source, cursor, contents);
    }
    if (result != kArchiveReadOk)
        return result;

    if (header.signature == kArchiveSignatureWeb && !contents.blocks.empty() && contents.blocks[0].storedSize >= 9)
    {
        contents.blocks[0].storedSize -= 8;
        contents.legacyLzmaMapping = true;
    }
    // A stream still arriving is held to the size its header states (when it states one).
    uint64_t sourceSize = source.GetSize();
    if (arriving)
        sourceSize = header.size != 0 && header.size <= UINT64_MAX - offset ? offset + header.size : UINT64_MAX;
    if (!ContentsFitSource(contents, offset, sourceSize))
        return kArchiveRefused;
    return kArchiveReadOk;
}

ArchiveReadResult ReadArchiveBytesNeeded(ArchiveByteSource& source, uint64_t& needed)
{
    needed = 0;
    SourceCursor cursor(source, 0);
    EngineString signature;
    if (!cursor.Text(signature))
    {
        // Too few bytes to end the text, or a text longer than any signature.
        return source.GetSize() > sizeof(kArchiveSignatureArchive) ? kArchiveRefused : kArchiveUnreadable;
    }
    ArchiveHeader header;
    bool fs = signature == kArchiveSignatureFS;
    if (signature == kArchiveSignatureWeb)
    {
        uint8_t version[4];
        uint64_t read = 0;
        if (!source.ReadAt(cursor.Position(), 4, version, read) || read != 4)
            return kArchiveUnreadable;
        fs = ReadBigEndian32(version) == kArchiveFormatVersion;
    }
    else if (!fs && signature != kArchiveSignatureRaw)
    {
        return kArchiveRefused;
    }

    if (fs)
    {
        header.signature = kArchiveSignatureFS;
        if (ArchiveReadResult result = ReadFSHeaderFields(cursor, header); result != kArchiveReadOk)
            return result;
        if (header.fullBlockInfoSize > kMaxBlockInfoSize)
            return kArchiveRefused;
        const int64_t position = BlockInfoPosition(header);
        if (position < 0)
        {
            // Block information at the end of an archive whose size is not stated: no
            // amount of bytes can be named.
            return (header.flags & kBlockInfoAtEnd) != 0 && header.size == 0 ? kArchiveReadOk : kArchiveRefused;
        }
        needed = static_cast<uint64_t>(position) + header.storedBlockInfoSize;
        if (needed < HeaderLength(header))
            return kArchiveRefused;
        return kArchiveReadOk;
    }

    uint32_t headerSize = 0;
    if (!ReadLegacyHeaderSize(cursor, header, headerSize))
        return kArchiveUnreadable;
    // The rest of the header (at least the level counts) lies before the data.
    if (headerSize < cursor.Position() + 8 || headerSize > kMaxBlockInfoSize)
        return kArchiveRefused;
    needed = headerSize;
    return kArchiveReadOk;
}

bool ParseLegacyDirectory(const uint8_t* data, size_t size, uint64_t dataSize, ArchiveVector<ArchiveNode>& nodes)
{
    BufferCursor cursor(data, size);
    uint32_t count = 0;
    // Each node takes at least a zero byte and two words.
    if (!cursor.U32(count) || count > dataSize / 9)
        return false;
    ArchiveVector<ArchiveNode> parsed;
    for (uint32_t i = 0; i < count; ++i)
    {
        ArchiveNode node;
        uint32_t nodeOffset = 0;
        uint32_t nodeSize = 0;
        if (!cursor.Text(node.path) || !cursor.U32(nodeOffset) || !cursor.U32(nodeSize))
            return false;
        if (nodeOffset > dataSize || nodeSize > dataSize - nodeOffset)
            return false;
        node.offset = nodeOffset;
        node.size = nodeSize;
        node.flags = IsSerializedFileName(node.path) ? uint32_t(kNodeSerializedFile) : 0u;
        parsed.push_back(std::move(node));
    }
    nodes.swap(parsed);
    return true;
}

uint64_t HeaderLength(const ArchiveHeader& header)
{
    if ((header.flags & kEightCharSignature) != 0)
        return header.engineGeneration.size() + header.engineVersion.size() + 36;
    return header.signature.size() + header.engineGeneration.size() + header.engineVersion.size() + 27;
}

int64_t BlockInfoPosition(const ArchiveHeader& header)
{
    if ((header.flags & kBlockInfoAtEnd) != 0)
    {
        if (header.size == 0 || header.size < header.storedBlockInfoSize)
            return -1;
        return static_cast<int64_t>(header.size - header.storedBlockInfoSize);
    }
    return static_cast<int64_t>(HeaderLength(header));
}

uint64_t DataPosition(const ArchiveHeader& header)
{
    if (header.signature == kArchiveSignatureFS)
    {
        uint64_t position = HeaderLength(header);
        if ((header.flags & kBlockInfoAtEnd) == 0)
            position += header.storedBlockInfoSize;
        return position;
    }
    // "VantoArchive" keeps its data offset here, "VantoWeb"/"VantoRaw" their header size.
    return header.storedBlockInfoSize;
}

uint64_t BlockInfoLength(const ArchiveContents& contents)
{
    uint64_t length = kArchiveReservedSize + 4 + kArchiveBlockRecordSize * contents.blocks.size() + 4;
    for (const ArchiveNode& node : contents.nodes)
        length += kArchiveNodeRecordSize + node.path.size();
    return length;
}

EngineString GetEngineGenerationText()
{
    const char* version = GetEngineVersionText();
    const char* dot = std::strchr(version, '.');
    EngineString generation(version, dot != nullptr ? static_cast<size_t>(dot - version) : std::strlen(version));
    generation += ".x.x";
    return generation;
}

bool IsArchiveSignature(FileAccessor& accessor)
{
    EngineString text;
    for (;;)
    {
        char c = 0;
        uint64_t read = 0;
        if (!accessor.Read(1, &c, &read) || read != 1 || c == 0)
            break;
        text.push_back(c);
        if (text.size() > sizeof(kArchiveSignatureArchive))
            return false;
    }
    return text == kArchiveSignatureFS || text == kArchiveSignatureWeb || text == kArchiveSignatureRaw ||
           text == kArchiveSignatureArchive;
}

void WriteBigEndian16(uint8_t* out, uint16_t value)
{
    out[0] = static_cast<uint8_t>(value >> 8);
    out[1] = static_cast<uint8_t>(value);
}

void WriteBigEndian32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

void WriteBigEndian64(uint8_t* out, uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>(value >> (56 - 8 * i));
}

uint16_t ReadBigEndian16(const uint8_t* in)
{
    return static_cast<uint16_t>((in[0] << 8) | in[1]);
}

uint32_t ReadBigEndian32(const uint8_t* in)
{
    return (uint32_t(in[0]) << 24) | (uint32_t(in[1]) << 16) | (uint32_t(in[2]) << 8) | uint32_t(in[3]);
}

uint64_t ReadBigEndian64(const uint8_t* in)
{
    return (uint64_t(ReadBigEndian32(in)) << 32) | ReadBigEndian32(in + 4);
}
