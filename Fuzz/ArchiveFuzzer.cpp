// Reads the input as an archive arriving from a download: the header and directory from the bytes, then,
// when they are accepted, every byte of the archive's data through the storage reader, block by block.
// Then the same bytes go through the streaming converter in chunks of sizes drawn from the input's
// hash, rewritten or copied as the hash chooses.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/Archive/ArchiveFormat.h"
#include "Runtime/Files/Archive/ArchiveStorageConverter.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Archive/Lz4Compression.h"

namespace
{
// Blocks above this unpacked size are legal but would only measure the allocator: the fuzzer's
// allocation limit would stop the run on them.
constexpr uint32_t kLargestBlockRead = 16u << 20;
// Data a conversion may write; more only fills the disk.
constexpr uint64_t kLargestConversion = 64u << 20;

class ConvertListener final : public IArchiveStorageConverterListener
{
public:
    ConvertListener(const std::string& path, uint32_t target) : m_Path(path), m_Target(target) {}
    bool OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader&) override
    {
        (void)converter.GetRequiredDiskSpace();
        return converter.BeginOutput(m_Path.c_str(), m_Target, 131072);
    }
    bool OnDirectoryRead(ArchiveStorageConverter& converter, ArchiveStorageReader&) override
    {
        return converter.GetNodes() != nullptr;
    }

private:
    const std::string& m_Path;
    uint32_t m_Target;
};

// Blocks as the converter will see them, or false when they are too large to fuzz.
bool FitsConversion(const uint8_t* data, size_t size)
{
    ArchiveMemorySource memory(data, size);
    ArchiveContents contents;
    if (ReadArchiveContents(memory, 0, contents, ArchiveSourceState::kStillArriving) != kArchiveReadOk)
        return true; // refused by the converter before any block is read
    uint64_t total = 0;
    for (const ArchiveBlock& block : contents.blocks)
    {
        if (block.unpackedSize > kLargestBlockRead)
            return false;
        total += block.unpackedSize;
    }
    return total <= kLargestConversion;
}

void Convert(const uint8_t* data, size_t size)
{
    if (!FitsConversion(data, size))
        return;
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 1099511628211ull;
    static const std::string path = FuzzScratchPath("archive-converted");
    ConvertListener listener(path, (hash & 1) != 0 ? kStoreLz4 : kStoreRaw);
    ArchiveStorageConverter converter(&listener, false);
    for (size_t position = 0; position < size;)
    {
        hash = hash * 6364136223846793005ull + 1442695040888963407ull;
        // Mostly small chunks, now and then one of up to 64 KiB.
        const size_t chunk =
            std::min<size_t>(size - position, (hash >> 60) < 12 ? (hash >> 33) % 97 + 1 : (hash >> 33) % 65536 + 1);
        if (converter.Feed(data + position, chunk) < 0)
            break;
        position += chunk;
    }
    uint32_t crc = 0;
    (void)converter.Finish(crc);
    (void)converter.GetProgress();
}

// Each LZ4 block's stored bytes decoded from pieces of sizes drawn from its bytes, as an in-memory file
// lends them, against the library on the block in one piece: the pieces may give the whole output
// only where the library gives the same bytes.
void DecodeBlocksFromPieces(const ArchiveStorageReader& reader, const uint8_t* data, size_t size)
{
    uint64_t start = reader.GetDataOffset();
    for (const ArchiveBlock& block : reader.GetBlocks())
    {
        const uint64_t stored = block.storedSize;
        if (start > size || stored > size - start)
            return;
        const uint32_t type = block.GetCompression();
        if ((type == kStoreLz4 || type == kStoreLz4Alt) && stored != block.unpackedSize)
        {
            std::vector<ByteSpan> pieces;
            for (uint64_t offset = 0; offset < stored;)
            {
                const uint64_t length = std::min<uint64_t>(stored - offset, data[start + offset] % 64 + 1);
                pieces.push_back({data + start + offset, static_cast<size_t>(length)});
                offset += length;
            }
            std::vector<uint8_t> ours(block.unpackedSize);
            std::vector<uint8_t> library(block.unpackedSize);
            const int64_t produced = DecodeLz4BlockFromPieces(pieces.data(), pieces.size(), ours.data(), ours.size());
            Lz4Decompressor decompressor;
            uint64_t srcSize = stored;
            uint64_t dstSize = library.size();
            const bool decoded = decompressor.DecompressBlock(data + start, srcSize, library.data(), dstSize);
            if (produced == static_cast<int64_t>(ours.size()) &&
                (!decoded || dstSize != ours.size() || ours != library))
                __builtin_trap();
        }
        start += stored;
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Convert(data, size);
    ArchiveMemorySource memory(data, size);
    ArchiveContents contents;
    if (ReadArchiveContents(memory, 0, contents) != kArchiveReadOk)
        return 0;
    for (const ArchiveBlock& block : contents.blocks)
    {
        if (block.unpackedSize > kLargestBlockRead)
            return 0;
    }

    static const std::string path = FuzzScratchPath("archive");
    if (!WriteWholeFile(path, data, size))
        return 0;
    ArchiveStorageReader* reader = VANTO_NEW(ArchiveStorageReader, kMemFile)();
    if (reader->Initialize(path.c_str(), 0) == 0)
    {
        std::vector<uint8_t> buffer(64 * 1024);
        const uint64_t total = reader->GetUncompressedDataSize();
        for (uint64_t offset = 0; offset < total; offset += buffer.size())
        {
            uint64_t read = 0;
            if (!reader->Read(offset, std::min<uint64_t>(buffer.size(), total - offset), buffer.data(), &read))
                break;
        }
        DecodeBlocksFromPieces(*reader, data, size);
        reader->CloseArchiveFile();
    }
    reader->Release();
    return 0;
}
