#pragma once

#include <set>

#include "Runtime/Files/Archive/ArchiveFormat.h"
#include "Runtime/Files/FileAccessor.h"

// Writes one "VantoFS" archive front to back: the header's room is reserved first, the blocks
// follow, then the block information with the directory (uncompressed, at the end), and the
// header is filled in last.
class ArchiveWriter
{
public:
    ArchiveWriter() = default;
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    [[nodiscard]] bool Initialize(const char* path);
    // Ends the current block and starts blocks of this kind; later data goes into them.
    // `blockSize` is the uncompressed size of non-streamed blocks.
    [[nodiscard]] bool BeginBlock(bool streamed, uint32_t compressionType, uint32_t level, uint32_t blockSize);
    [[nodiscard]] bool AddData(const void* data, uint64_t size);
    [[nodiscard]] bool EndBlock();
    [[nodiscard]] bool AddNode(const char* path, uint32_t flags, uint64_t offset, uint64_t size);
    // `crc` is always 0: no checksum is computed while writing.
    [[nodiscard]] bool Finalize(uint32_t& crc);

    const ArchiveVector<ArchiveBlock>& GetBlocks() const { return m_Blocks; }

private:
    [[nodiscard]] bool WriteBufferedBlock();
    [[nodiscard]] bool WriteStreamed(const void* data, uint64_t size);
    void DestroyCompressor();
    void Error(const char* format);

    EngineString m_Path;
    FileAccessor m_Output;
    bool m_OutputOpen = false;
    std::set<EngineString> m_NodePaths;
    ArchiveHeader m_Header;
    ArchiveVector<ArchiveBlock> m_Blocks;
    ArchiveVector<ArchiveNode> m_Nodes;
    uint64_t m_UncompressedTotal = 0;
    uint64_t m_DataTotal = 0;
    uint32_t m_Level = 0;
    uint32_t m_BlockSize = 0;
    ICompressor* m_Compressor = nullptr;
    void* m_StreamState = nullptr;
    ArchiveVector<uint8_t> m_BlockBuffer;
    ArchiveVector<uint8_t> m_CompressedBuffer;
    ArchiveBlock m_CurrentBlock;
    bool m_BlockBegun = false;
};
