/*
 * Turns added bytes into blocks of a chosen kind and writes them straight to the output file,
 * keeping one record per block in memory. Initialize must succeed first, then BeginBlock, AddData
 * and optionally EndBlock repeat, and Finalize comes last. Non-streamed data gathers in a buffer
 * that is cut into blocks of a fixed size and compressed where that helps, while streamed data
 * goes directly to the file and grows the current record. Nodes are independent of this flow: they
 * are named byte ranges kept in a list until Finalize serializes them beside the block records.
 */
#include "Runtime/Files/Archive/ArchiveWriter.h"

#include <algorithm>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"

namespace
{
// Largest value a 32-bit size field can hold, so the narrowing casts in WriteStreamed lose
// nothing.
constexpr uint64_t kMaxStreamedBlock = 0xFFFFFFFFull;
} // namespace

// Also covers a writer dropped before or during a failed Finalize: the file is closed with
// whatever had been written so far.
ArchiveWriter::~ArchiveWriter()
{
    DestroyCompressor();
    if (m_OutputOpen)
        (void)m_Output.Close();
}

// `format` needs exactly one %s, which receives the archive path. Messages with other arguments go
// to ErrorString directly.
void ArchiveWriter::Error(const char* format)
{
    ErrorString(Format(format, m_Path.c_str()).c_str());
}

void ArchiveWriter::DestroyCompressor()
{
    // The stream state is handed back to the compressor that opened it, so this has to come before
    // the compressor is deleted.
    if (m_Compressor != nullptr && m_StreamState != nullptr)
        m_Compressor->EndStream(m_StreamState);
    m_StreamState = nullptr;
    DeleteCompressor(m_Compressor, kMemFile);
    m_Compressor = nullptr;
}

// Resets everything left from an earlier archive, so one writer can be used for several in turn.
bool ArchiveWriter::Initialize(const char* path)
{
    DestroyCompressor();
    if (m_OutputOpen)
        (void)m_Output.Close();
    m_OutputOpen = false;
    m_Path = path;
    m_NodePaths.clear();
    m_Header = ArchiveHeader();
    m_Header.flags |= kBlockInfoAtEnd;
    m_Blocks.clear();
    m_Nodes.clear();
    m_UncompressedTotal = 0;
    m_DataTotal = 0;
    m_BlockBuffer.clear();
    m_BlockBegun = false;
    m_CurrentBlock = ArchiveBlock();
    if (!m_Output.Open(path, kFileModeWrite))
        return false;
    // Set before the header room is reserved, so that if this last step fails, the destructor or
    // the next Initialize still closes the file.
    m_OutputOpen = true;
    // Moving to the end puts the first block right behind the reserved header. Later writes simply
    // append, up to the seek in Finalize.
    return m_Output.SetLength(HeaderLength(m_Header)) && m_Output.Seek(0, kFileSeekEnd);
}

bool ArchiveWriter::BeginBlock(bool streamed, uint32_t compressionType, uint32_t level, uint32_t blockSize)
{
    // Pending bytes must go out first, while the compressor, level and flags they were added under
    // are still in place.
    if (m_BlockBegun && !EndBlock())
        return false;
    // A compressor of the same type is kept and reused. After a switch to kStoreRaw none remains,
    // and WriteBufferedBlock takes the null pointer to mean raw storage.
    if (m_Compressor != nullptr && m_Compressor->GetType() != compressionType)
        DestroyCompressor();
    if (m_StreamState != nullptr)
    {
        m_Compressor->EndStream(m_StreamState);
        m_StreamState = nullptr;
    }
    m_BlockSize = blockSize;
    m_Level = level;
    if (compressionType != kStoreRaw && m_Compressor == nullptr)
    {
        m_Compressor = MakeCompressor(compressionType, kMemFile);
        if (m_Compressor == nullptr)
            return false;
    }
    if (streamed && m_Compressor != nullptr && !m_Compressor->BeginStream(m_StreamState, level))
        return false;
    m_CurrentBlock = ArchiveBlock();
    m_CurrentBlock.flags =
        static_cast<uint16_t>((compressionType & kBlockCompressionMask) | (streamed ? uint32_t(kBlockStreamed) : 0u));
    m_BlockBuffer.clear();
    m_BlockBegun = true;
    return true;
}

bool ArchiveWriter::AddData(const void* data, uint64_t size)
{
    if (!m_BlockBegun)
    {
        Error("BeginBlock must be called before adding any data to the archive '%s'!");
        return false;
    }
    if (m_CurrentBlock.IsStreamed())
    {
        // Streamed data bypasses the buffer, so leftovers here would belong to another block and
        // end up out of order.
        if (!m_BlockBuffer.empty())
        {
            ErrorString("Compression buffer must not be used for the streamed block!");
            return false;
        }
        return WriteStreamed(data, size);
    }
    if (m_BlockSize == 0)
    {
        // No byte would ever fit in a block.
        Error("A block of the archive '%s' must hold at least one byte!");
        return false;
    }
    const uint8_t* in = static_cast<const uint8_t*>(data);
    // With a block size of 4, adding 10 bytes writes two blocks of 4 and leaves 2 in the buffer. A
    // later call tops these up, or EndBlock writes them as a short block. A size of 0 succeeds and
    // writes nothing.
    while (size > 0)
    {
        uint64_t take = std::min<uint64_t>(size, m_BlockSize - m_BlockBuffer.size());
        m_BlockBuffer.insert(m_BlockBuffer.end(), in, in + take);
        in += take;
        size -= take;
        if (m_BlockBuffer.size() == m_BlockSize && !WriteBufferedBlock())
            return false;
    }
    return true;
}

bool ArchiveWriter::WriteBufferedBlock()
{
    uint64_t n = m_BlockBuffer.size();
    // Works on a copy, so clearing the compression bits for one block that did not shrink leaves
    // the next blocks' flags intact.
    ArchiveBlock block = m_CurrentBlock;
    const uint8_t* out = m_BlockBuffer.data();
    uint64_t outSize = n;
    if (m_Compressor != nullptr)
    {
        m_CompressedBuffer.resize(n);
        uint64_t produced = n;
        // Compression counts only if it saves space. 1000 bytes packed to 600 are stored as 600;
        // if the call fails or yields 1000, the original bytes are stored and both sizes read
        // 1000.
        if (m_Compressor->CompressBlock(m_BlockBuffer.data(), n, m_CompressedBuffer.data(), produced, m_Level) &&
            produced < n)
        {
            out = m_CompressedBuffer.data();
            outSize = produced;
        }
        else
            block.flags = static_cast<uint16_t>(block.flags & ~kBlockCompressionMask);
    }
    uint64_t written = 0;
    if (!m_Output.Write(outSize, out, &written) || written != outSize)
    {
        Error("Failed to write compressed chunk to the archive '%s'!");
        return false;
    }
    // The record and totals are updated only after a complete write, so they describe bytes that
    // are really in the file.
    block.unpackedSize = static_cast<uint32_t>(n);
    block.storedSize = static_cast<uint32_t>(outSize);
    m_Blocks.push_back(block);
    m_UncompressedTotal += n;
    m_DataTotal += outSize;
    m_BlockBuffer.clear();
    return true;
}

bool ArchiveWriter::WriteStreamed(const void* data, uint64_t size)
{
    // Streamed blocks are written raw here (LZ4 offers no streaming); a block record holds at
    // most 4 GiB - 1, so longer data continues in a new record.
    if (m_BlockSize == 0)
    {
        // No byte would ever fit in a block.
        Error("A block of the archive '%s' must hold at least one byte!");
        return false;
    }
    const uint8_t* in = static_cast<const uint8_t*>(data);
    while (size > 0)
    {
        // A full record is closed only once more data arrives, so no empty one follows it. Adding
        // 5368709120 bytes to an empty block fills one record with 4294967295 and leaves
        // 1073741825 in the current one, which EndBlock appends.
        if (m_CurrentBlock.unpackedSize == kMaxStreamedBlock)
        {
            m_Blocks.push_back(m_CurrentBlock);
            m_CurrentBlock.unpackedSize = 0;
            m_CurrentBlock.storedSize = 0;
        }
        uint64_t take = std::min<uint64_t>(size, kMaxStreamedBlock - m_CurrentBlock.unpackedSize);
        uint64_t written = 0;
        if (!m_Output.Write(take, in, &written) || written != take)
        {
            Error("Failed to write compressed stream to the archive '%s'!");
            return false;
        }
        m_CurrentBlock.unpackedSize += static_cast<uint32_t>(take);
        m_CurrentBlock.storedSize += static_cast<uint32_t>(take);
        m_UncompressedTotal += take;
        m_DataTotal += take;
        in += take;
        size -= take;
    }
    return true;
}

// m_BlockBegun stays set, so data added afterwards starts another block of the same kind, and a
// second call in a row adds no record.
bool ArchiveWriter::EndBlock()
{
    if (!m_BlockBegun)
    {
        Error("BeginBlock must be called before adding any data to the archive '%s'!");
        return false;
    }
    if (!m_CurrentBlock.IsStreamed())
        return m_BlockBuffer.empty() || WriteBufferedBlock();
    if (m_CurrentBlock.unpackedSize != 0)
        m_Blocks.push_back(m_CurrentBlock);
    m_CurrentBlock.unpackedSize = 0;
    m_CurrentBlock.storedSize = 0;
    return true;
}

bool ArchiveWriter::AddNode(const char* path, uint32_t flags, uint64_t offset, uint64_t size)
{
    // The set insertion both tests for and reserves the name, sparing a string comparison with
    // every node.
    if (!m_NodePaths.insert(EngineString(path)).second)
    {
        ErrorString(Format("Node '%s' already exists in the archive", path).c_str());
        return false;
    }
    for (const ArchiveNode& node : m_Nodes)
    {
        // Ranges are half-open: after a node at 0 with size 100, one at offset 100 is accepted,
        // while one at 90 with size 20 is refused because 0 < 110 and 90 < 100.
        if (node.offset < offset + size && offset < node.offset + node.size)
        {
            ErrorString(
                Format("Node '%s' overlaps with existing node '%s' in the archive", path, node.path.c_str()).c_str());
            return false;
        }
    }
    ArchiveNode node;
    node.path = path;
    node.flags = flags;
    node.offset = offset;
    node.size = size;
    m_Nodes.push_back(std::move(node));
    return true;
}

bool ArchiveWriter::Finalize(uint32_t& crc)
{
    crc = 0;
    // Flushes the last partial block. It also means that BeginBlock must have been called at least
    // once, even for an archive without data.
    if (!EndBlock())
    {
        Error("Unable to process final block of to archive file: '%s'");
        return false;
    }
    ArchiveContents contents;
    contents.blocks = m_Blocks;
    contents.nodes = m_Nodes;
    uint64_t infoLength = BlockInfoLength(contents);
    // Zero-filled, so the reserved bytes at the front and any gap not written below read as zero.
    // BlockInfoLength has to agree with the steps `out` takes, since nothing checks bounds here.
    ArchiveVector<uint8_t> info(infoLength, 0);
    uint8_t* out = info.data() + kArchiveReservedSize;
    WriteBigEndian32(out, static_cast<uint32_t>(m_Blocks.size()));
    out += 4;
    for (const ArchiveBlock& block : m_Blocks)
    {
        WriteBigEndian32(out, block.unpackedSize);
        WriteBigEndian32(out + 4, block.storedSize);
        WriteBigEndian16(out + 8, block.flags);
        out += kArchiveBlockRecordSize;
    }
    WriteBigEndian32(out, static_cast<uint32_t>(m_Nodes.size()));
    out += 4;
    for (const ArchiveNode& node : m_Nodes)
    {
        WriteBigEndian64(out, node.offset);
        WriteBigEndian64(out + 8, node.size);
        WriteBigEndian32(out + 16, node.flags);
        // The path starts after the 20 fixed bytes: 8 for the offset, 8 for the size and 4 for the
        // flags.
        std::copy(node.path.begin(), node.path.end(), out + 20);
        out += kArchiveNodeRecordSize + node.path.size();
    }

    // The strings in the header are unchanged since Initialize, so this equals the room reserved
    // there and the header cannot run into the first block.
    uint64_t headerLength = HeaderLength(m_Header);
    m_Header.flags = (m_Header.flags & ~0x7Fu) | kDirectoryInBlockInfo;
    // Both sizes are the same because the block information is stored uncompressed.
    m_Header.storedBlockInfoSize = static_cast<uint32_t>(infoLength);
    m_Header.fullBlockInfoSize = static_cast<uint32_t>(infoLength);
    m_Header.size = headerLength + infoLength + m_DataTotal;
    uint64_t written = 0;
    // The length check runs before the write because the header fields above hold just 32 bits.
    // The position is still at the end of the data, so the information lands right after the last
    // block.
    if (infoLength > 0xFFFFFFFFull || !m_Output.Write(infoLength, info.data(), &written) || written != infoLength)
    {
        Error("Unable to write directory to archive file: '%s'");
        return false;
    }

    if (!m_Output.Seek(0, kFileSeekBegin))
    {
        Error("Unable to seek archive file: '%s'");
        return false;
    }
    ArchiveVector<uint8_t> header(headerLength, 0);
    uint8_t* h = header.data();
    std::copy(m_Header.signature.begin(), m_Header.signature.end(), h);
    // The extra byte skipped is already zero and ends the string: 7 characters take up 8 bytes.
    h += m_Header.signature.size() + 1;
    WriteBigEndian32(h, m_Header.formatVersion);
    h += 4;
    std::copy(m_Header.engineGeneration.begin(), m_Header.engineGeneration.end(), h);
    h += m_Header.engineGeneration.size() + 1;
    std::copy(m_Header.engineVersion.begin(), m_Header.engineVersion.end(), h);
    h += m_Header.engineVersion.size() + 1;
    WriteBigEndian64(h, m_Header.size);
    WriteBigEndian32(h + 8, m_Header.storedBlockInfoSize);
    WriteBigEndian32(h + 12, m_Header.fullBlockInfoSize);
    WriteBigEndian32(h + 16, m_Header.flags);
    if (!m_Output.Write(headerLength, header.data(), &written) || written != headerLength)
    {
        Error("Unable to write header to archive file: '%s'");
        return false;
    }

    // Compares the real file length with the sum of header, data and block information, the same
    // total the header now states.
    uint64_t expected = m_DataTotal + headerLength + infoLength;
    uint64_t actual = m_Output.GetSize();
    if (actual != expected)
    {
        ErrorString(Format("Mismatching archive size: '%s'. Expected %llu, got %llu", m_Path.c_str(),
                           static_cast<unsigned long long>(expected), static_cast<unsigned long long>(actual))
                        .c_str());
        return false;
    }
    // Cleared before closing, so a failed Close is not attempted again by the destructor.
    m_OutputOpen = false;
    if (!m_Output.Close())
    {
        Error("Failed to close archive file: '%s'");
        return false;
    }
    return true;
}
