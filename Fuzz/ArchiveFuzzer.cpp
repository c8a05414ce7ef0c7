// Reads the input as an archive arriving from a download: the header and directory from the bytes, then,
// when they are accepted, every byte of the archive's data through the storage reader, block by block.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/Archive/ArchiveFormat.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"

namespace
{
// Blocks above this unpacked size are legal but would only measure the allocator: the fuzzer's
// allocation limit would stop the run on them.
constexpr uint32_t kLargestBlockRead = 16u << 20;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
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
        reader->CloseArchiveFile();
    }
    reader->Release();
    return 0;
}
