/*
 * Measures LZ4 coding of single blocks and reads of a whole archive through the engine, beside
 * references that use the LZ4 library or a plain file. The block benchmarks share one generated
 * 128 KiB block. The read benchmarks share a 64 MiB archive and its uncompressed twin, which
 * Files() writes into a temporary folder, and they compare the bytes produced with the expected
 * total. ArchiveLayout() takes the block table from the engine's reader and gives it to the
 * library loops, so both sides decode the same stored blocks. Throughput is counted in
 * uncompressed bytes.
 */
#include <benchmark/benchmark.h>
#include <lz4.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/Archive/ArchiveFileSystem.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Archive/ArchiveWriter.h"
#include "Runtime/Files/Archive/Lz4Compression.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Testing/TemporaryFolder.h"

namespace
{
// Used for the single test block, for the blocks of the archive and for the input buffer of the
// library loop that copies. Eight such blocks fill one read chunk exactly.
constexpr size_t kBlockSize = 128 * 1024;
constexpr uint64_t kArchiveDataSize = 64ull << 20;
constexpr size_t kReadChunk = 1 << 20;

// Words from a small vocabulary with numbers between them: compresses about as well as
// serialized asset data (roughly 2-3 to 1 with LZ4).
std::vector<uint8_t> AssetLikeData(size_t size, uint32_t seed)
{
    static const char* const words[] = {"m_Name",   "m_GameObject", "m_Enabled", "m_Script", "position",
                                        "rotation", "scale",        "children",  "material", "mesh",
                                        "fileID",   "pathID",       "guid"};
    // The standard fixes the sequence of mt19937, so a given seed produces the same bytes in every
    // run and results stay comparable.
    std::mt19937 random(seed);
    std::vector<uint8_t> data;
    // The loop can overshoot: the longest word has 12 characters and 4 number bytes follow it, so
    // at most 15 bytes land past the requested size. The spare 64 cover that without a
    // reallocation.
    data.reserve(size + 64);
    while (data.size() < size)
    {
        const char* word = words[random() % (sizeof(words) / sizeof(words[0]))];
        data.insert(data.end(), word, word + std::strlen(word));
        uint32_t number = random();
        // The number is stored lowest byte first whatever the machine, so 0x01020304 becomes 04 03
        // 02 01.
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<uint8_t>(number >> (8 * i)));
    }
    // Cuts the last word or number short so that the size is exact.
    data.resize(size);
    return data;
}

const std::vector<uint8_t>& BlockData()
{
    static const std::vector<uint8_t> data = AssetLikeData(kBlockSize, 1);
    return data;
}

// Packed once by the library, so the engine's decoders and the library's work on an identical
// stream.
const std::vector<uint8_t>& CompressedBlock()
{
    static const std::vector<uint8_t> packed = []
    {
        // The bound is the largest output LZ4 can produce for this input, so the compression
        // cannot fail for lack of room. The buffer is then cut down to the bytes really used,
        // because the decoders take its size as the length of the stream.
        std::vector<uint8_t> out(LZ4_compressBound(kBlockSize));
        int size = LZ4_compress_default(reinterpret_cast<const char*>(BlockData().data()),
                                        reinterpret_cast<char*>(out.data()), kBlockSize, static_cast<int>(out.size()));
        out.resize(size);
        return out;
    }();
    return packed;
}

void BM_Lz4Encode_Engine(benchmark::State& state)
{
    Lz4Compressor compressor;
    std::vector<uint8_t> out(compressor.MaxOutputSize(kBlockSize));
    for (auto _ : state)
    {
        // Set anew in each iteration, so every call is offered the full buffer whatever the
        // previous call left in the variable.
        uint64_t size = out.size();
        bool ok = compressor.CompressBlock(BlockData().data(), kBlockSize, out.data(), size, 1);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBlockSize);
}
BENCHMARK(BM_Lz4Encode_Engine);

void BM_Lz4Encode_Library(benchmark::State& state)
{
    std::vector<uint8_t> out(LZ4_compressBound(kBlockSize));
    for (auto _ : state)
    {
        int size = LZ4_compress_default(reinterpret_cast<const char*>(BlockData().data()),
                                        reinterpret_cast<char*>(out.data()), kBlockSize, static_cast<int>(out.size()));
        benchmark::DoNotOptimize(size);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBlockSize);
}
BENCHMARK(BM_Lz4Encode_Library);

void BM_Lz4Decode_Engine(benchmark::State& state)
{
    Lz4Decompressor decompressor;
    std::vector<uint8_t> out(kBlockSize);
    const std::vector<uint8_t>& packed = CompressedBlock();
    for (auto _ : state)
    {
        // Both sizes are local to the iteration, so each call starts with the whole stream and the
        // whole output buffer.
        uint64_t srcSize = packed.size();
        uint64_t dstSize = out.size();
        bool ok = decompressor.DecompressBlock(packed.data(), srcSize, out.data(), dstSize);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBlockSize);
}
BENCHMARK(BM_Lz4Decode_Engine);

void BM_Lz4Decode_Library(benchmark::State& state)
{
    std::vector<uint8_t> out(kBlockSize);
    const std::vector<uint8_t>& packed = CompressedBlock();
    for (auto _ : state)
    {
        int size =
            LZ4_decompress_safe(reinterpret_cast<const char*>(packed.data()), reinterpret_cast<char*>(out.data()),
                                static_cast<int>(packed.size()), kBlockSize);
        benchmark::DoNotOptimize(size);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBlockSize);
}
BENCHMARK(BM_Lz4Decode_Library);

// The same block decoded by the engine's own decoder from the 8 KiB pieces a memory file keeps it in,
// against BM_Lz4Decode_Library on the block in one piece.
void BM_Lz4Decode_EngineFromPieces(benchmark::State& state)
{
    // Each piece gets an allocation of its own, so the decoder has to cross real gaps in memory. A
    // stream of 20000 bytes would become pieces of 8192, 8192 and 3616 bytes.
    constexpr size_t kPiece = 8192;
    const std::vector<uint8_t>& packed = CompressedBlock();
    std::vector<std::vector<uint8_t>> stores;
    std::vector<ByteSpan> pieces;
    for (size_t start = 0; start < packed.size(); start += kPiece)
        stores.emplace_back(packed.begin() + start, packed.begin() + std::min(packed.size(), start + kPiece));
    // The spans only point into the stores, which therefore have to live until the last iteration
    // ends.
    for (const std::vector<uint8_t>& store : stores)
        pieces.push_back({store.data(), store.size()});
    std::vector<uint8_t> out(kBlockSize);
    for (auto _ : state)
    {
        int64_t size = DecodeLz4BlockFromPieces(pieces.data(), pieces.size(), out.data(), out.size());
        benchmark::DoNotOptimize(size);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBlockSize);
}
BENCHMARK(BM_Lz4Decode_EngineFromPieces);

// A 64 MB LZ4 archive with one node, and the same bytes as a plain file, written once.
struct ArchiveFiles
{
    TemporaryFolder folder;
    std::string archivePath;
    std::string plainPath;
    // Becomes true only when both files are completely written. Benchmarks test it before they
    // open either one.
    bool ready = false;
};

// The object is static, so the folder and both files serve all benchmarks of the process. After a
// success further calls return at once; after a failure ready is still false and the next call
// tries again.
const ArchiveFiles& Files()
{
    static ArchiveFiles files;
    if (files.ready || !files.folder.Create("vanto-bench-archive"))
        return files;
    std::vector<uint8_t> data = AssetLikeData(kArchiveDataSize, 2);
    files.archivePath = files.folder.GetPath() + "/bench.vanto3d";
    files.plainPath = files.folder.GetPath() + "/bench.bin";
    ArchiveWriter writer;
    uint32_t crc = 0;
    // The calls depend on each other in this order, and the chain stops at the first that fails.
    // The node name is the one the sequential read opens below the mount point.
    if (!writer.Initialize(files.archivePath.c_str()) || !writer.BeginBlock(false, kStoreLz4, 1, kBlockSize) ||
        !writer.AddData(data.data(), data.size()) || !writer.AddNode("data", 0, 0, data.size()) ||
        !writer.Finalize(crc))
        return files;
    FILE* stream = std::fopen(files.plainPath.c_str(), "wb");
    if (stream == nullptr)
        return files;
    // The result is kept instead of returning early, so the stream is closed even after a short
    // write. Closing flushes buffered bytes and can fail too, so it also decides whether the file
    // is ready.
    bool written = std::fwrite(data.data(), 1, data.size(), stream) == data.size();
    files.ready = std::fclose(stream) == 0 && written;
    return files;
}

// Reads the entry from start to end in 1 MiB chunks. The loop stops on a failed read as well as at
// the end of the data, and the total tells the two apart: a complete pass is 64 full chunks
// followed by a read of zero bytes.
void ReadWhole(benchmark::State& state, FileSystemEntry& entry)
{
    std::vector<uint8_t> buffer(kReadChunk);
    FileAccessor accessor;
    if (!accessor.Open(entry, kFileModeRead))
    {
        state.SkipWithError("open failed");
        return;
    }
    uint64_t total = 0;
    uint64_t read = 0;
    while (accessor.Read(buffer.size(), buffer.data(), &read) && read != 0)
        total += read;
    (void)accessor.Close();
    if (total != kArchiveDataSize)
        state.SkipWithError("short read");
    benchmark::DoNotOptimize(buffer.data());
}

void BM_SequentialRead_Lz4Archive(benchmark::State& state)
{
    const ArchiveFiles& files = Files();
    if (!files.ready)
    {
        state.SkipWithError("archive not written");
        return;
    }
    // The archive is mounted once, outside the loop, so an iteration measures attaching the entry,
    // opening it, reading it and closing it, but not the mounting.
    ArchiveFileSystem fs("bench:");
    if (!fs.MountArchive(files.archivePath.c_str(), nullptr))
    {
        state.SkipWithError("mount failed");
        return;
    }
    for (auto _ : state)
    {
        FileSystemEntry entry;
        // The path begins with the mount point given to the file system above; the rest is the
        // node's name.
        entry.SetPathUnconverted("bench:/data");
        fs.AttachEntry(entry);
        ReadWhole(state, entry);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kArchiveDataSize));
}
BENCHMARK(BM_SequentialRead_Lz4Archive)->Unit(benchmark::kMillisecond);

void BM_SequentialRead_UncompressedFile(benchmark::State& state)
{
    const ArchiveFiles& files = Files();
    if (!files.ready)
    {
        state.SkipWithError("file not written");
        return;
    }
    for (auto _ : state)
    {
        // The entry names the plain file directly and goes through the same ReadWhole, so the
        // difference to the archive benchmark lies behind the file accessor.
        FileSystemEntry entry(files.plainPath.c_str());
        ReadWhole(state, entry);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kArchiveDataSize));
}
BENCHMARK(BM_SequentialRead_UncompressedFile)->Unit(benchmark::kMillisecond);

// The archive's blocks as stored: where each lies in the file and how large it is either way.
struct StoredBlocks
{
    // File position of the first stored block. The others follow without gaps, so a block's
    // position is this offset plus the stored sizes of all blocks before it. The library loops
    // depend on that.
    uint64_t dataOffset = 0;
    std::vector<ArchiveBlock> blocks;
};

// size bytes of the archive file from offset; fewer when the file is shorter or cannot be read.
std::vector<uint8_t> ReadArchiveBytes(uint64_t offset, uint64_t size)
{
    std::vector<uint8_t> bytes(size);
    FILE* stream = std::fopen(Files().archivePath.c_str(), "rb");
    // The offset passes through long, which has 32 bits on Windows, so this works for files below
    // 2 GiB; the archive here holds 64 MiB of data.
    if (stream == nullptr || std::fseek(stream, static_cast<long>(offset), SEEK_SET) != 0)
        bytes.clear();
    else
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), stream));
    // The stream is also open when only the seek failed, so closing depends on the pointer and not
    // on the outcome.
    if (stream != nullptr)
        std::fclose(stream);
    return bytes;
}

// Reads the block table once and keeps it. If the archive cannot be opened, the list stays empty
// for the rest of the process, and the benchmarks treat an empty list like an archive that was not
// written.
const StoredBlocks& ArchiveLayout()
{
    static const StoredBlocks layout = []
    {
        StoredBlocks result;
        ArchiveStorageReader* reader = VANTO_NEW(ArchiveStorageReader, kMemFile)();
        if (reader->Initialize(Files().archivePath.c_str(), 0) == 0)
        {
            result.dataOffset = reader->GetDataOffset();
            // The blocks are copied because the reader is released a few steps later, while the
            // layout lives on.
            result.blocks.assign(reader->GetBlocks().begin(), reader->GetBlocks().end());
            reader->CloseArchiveFile();
        }
        reader->Release();
        return result;
    }();
    return layout;
}

// The whole data read through the archive reader in pieces of range(0) bytes.
void BM_ArchiveRead_Reader(benchmark::State& state)
{
    if (!Files().ready || ArchiveLayout().blocks.empty())
    {
        state.SkipWithError("archive not written");
        return;
    }
    // A 1 MiB piece spans eight blocks. A 32 KiB piece is a quarter of one, so four successive
    // reads fall into the same block, and the cost of returning to a block shows up in the result.
    const uint64_t piece = static_cast<uint64_t>(state.range(0));
    std::vector<uint8_t> buffer(piece);
    for (auto _ : state)
    {
        // The reader is created and the archive opened inside the timed loop, just as the fread
        // reference opens its file in every pass.
        ArchiveStorageReader* reader = VANTO_NEW(ArchiveStorageReader, kMemFile)();
        if (reader->Initialize(Files().archivePath.c_str(), 0) != 0)
        {
            reader->Release();
            state.SkipWithError("open failed");
            return;
        }
        uint64_t total = 0;
        uint64_t read = 0;
        // The running total doubles as the position of the next read.
        while (reader->Read(total, piece, buffer.data(), &read) && read != 0)
            total += read;
        reader->CloseArchiveFile();
        reader->Release();
        if (total != kArchiveDataSize)
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kArchiveDataSize));
}
BENCHMARK(BM_ArchiveRead_Reader)->Arg(1 << 20)->Arg(32 << 10)->Unit(benchmark::kMillisecond);

// The same archive held in an in-memory file, read through the archive reader in 1 MiB pieces: the
// engine's side of decoding stored blocks already in memory (BM_ArchiveRead_LibraryLz4FromMemory).
void BM_ArchiveRead_ReaderFromMemory(benchmark::State& state)
{
    if (!Files().ready || ArchiveLayout().blocks.empty())
    {
        state.SkipWithError("archive not written");
        return;
    }
    // Ties the in-memory file to the scope of the function, so each early return removes it too.
    // It is declared before the readers and therefore outlives them. The file is deleted while the
    // memory file system is still retained, and a later run of this benchmark writes it again.
    struct MemoryArchive
    {
        MemoryArchive() { GetFileSystem().RetainMemoryFileSystem(); }
        ~MemoryArchive()
        {
            static_cast<void>(GetFileSystem().Delete(kPath, false));
            GetFileSystem().ReleaseMemoryFileSystem();
        }
        const char* const kPath = "mem:/bench.vanto3d";
    } archive;
    {
        // The inner scope frees the temporary copy and the accessor before timing begins.
        std::error_code error;
        const uint64_t size = std::filesystem::file_size(Files().archivePath, error);
        // On an error file_size returns the largest possible value, so the error is tested before
        // that size could be used for an allocation.
        const std::vector<uint8_t> bytes = error ? std::vector<uint8_t>() : ReadArchiveBytes(0, size);
        FileAccessor accessor;
        uint64_t written = 0;
        // Closing is the last link of the chain, so a file that did not close properly counts as a
        // failure as well.
        if (bytes.empty() || !accessor.Open(archive.kPath, kFileModeWrite) ||
            !accessor.Write(bytes.size(), bytes.data(), &written) || written != bytes.size() || !accessor.Close())
        {
            state.SkipWithError("could not put the archive in memory");
            return;
        }
    }
    std::vector<uint8_t> buffer(kReadChunk);
    for (auto _ : state)
    {
        ArchiveStorageReader* reader = VANTO_NEW(ArchiveStorageReader, kMemFile)();
        if (reader->Initialize(archive.kPath, 0) != 0)
        {
            reader->Release();
            state.SkipWithError("open failed");
            return;
        }
        uint64_t total = 0;
        uint64_t read = 0;
        while (reader->Read(total, buffer.size(), buffer.data(), &read) && read != 0)
            total += read;
        reader->CloseArchiveFile();
        reader->Release();
        if (total != kArchiveDataSize)
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kArchiveDataSize));
}
BENCHMARK(BM_ArchiveRead_ReaderFromMemory)->Unit(benchmark::kMillisecond);

// What a program without the engine would do: read each stored block with fread and decode it
// with the library into the next 1 MiB of output.
void BM_ArchiveRead_FreadAndLibraryLz4(benchmark::State& state)
{
    // Fetching the layout also writes the archive if that has not happened yet.
    const StoredBlocks& layout = ArchiveLayout();
    if (!Files().ready || layout.blocks.empty())
    {
        state.SkipWithError("archive not written");
        return;
    }
    std::vector<uint8_t> input;
    std::vector<uint8_t> output(kReadChunk);
    for (auto _ : state)
    {
        FILE* stream = std::fopen(Files().archivePath.c_str(), "rb");
        if (stream == nullptr || std::fseek(stream, static_cast<long>(layout.dataOffset), SEEK_SET) != 0)
        {
            state.SkipWithError("open failed");
            return;
        }
        uint64_t total = 0;
        size_t filled = 0;
        for (const ArchiveBlock& block : layout.blocks)
        {
            // The vector keeps its capacity, so after the largest block has been seen, resizing no
            // longer allocates.
            input.resize(block.storedSize);
            // No seek is needed between blocks, since they are stored back to back.
            if (std::fread(input.data(), 1, input.size(), stream) != input.size())
                break;
            // The output is a window used again and again: eight blocks of 128 KiB fill it, and
            // the ninth starts at the beginning. A single block must not unpack to more than the
            // window.
            if (filled + block.unpackedSize > output.size())
                filled = 0;
            const int produced = LZ4_decompress_safe(
                reinterpret_cast<const char*>(input.data()), reinterpret_cast<char*>(output.data() + filled),
                static_cast<int>(block.storedSize), static_cast<int>(output.size() - filled));
            // The library returns a negative number for a damaged block. Leaving the loop keeps
            // the total short, which is reported after the stream has been closed.
            if (produced != static_cast<int>(block.unpackedSize))
                break;
            filled += static_cast<size_t>(produced);
            total += static_cast<uint64_t>(produced);
        }
        std::fclose(stream);
        if (total != kArchiveDataSize)
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kArchiveDataSize));
}
BENCHMARK(BM_ArchiveRead_FreadAndLibraryLz4)->Unit(benchmark::kMillisecond);

// The decoding alone: the library over the same stored blocks already in memory, decoded where they lie
// (range 0 = 0), or each first copied into an input buffer (range 0 = 1), the step by which the archive
// reader takes a block's stored bytes from its file before decoding them.
void BM_ArchiveRead_LibraryLz4FromMemory(benchmark::State& state)
{
    const bool copyInput = state.range(0) != 0;
    const StoredBlocks& layout = ArchiveLayout();
    if (!Files().ready || layout.blocks.empty())
    {
        state.SkipWithError("archive not written");
        return;
    }
    // The sum of the stored sizes lets one read fetch all blocks, so no file access happens in the
    // timed loop.
    uint64_t storedTotal = 0;
    for (const ArchiveBlock& block : layout.blocks)
        storedTotal += block.storedSize;
    const std::vector<uint8_t> stored = ReadArchiveBytes(layout.dataOffset, storedTotal);
    if (stored.size() != storedTotal)
    {
        state.SkipWithError("read failed");
        return;
    }
    std::vector<uint8_t> output(kReadChunk);
    std::vector<uint8_t> input(kBlockSize);
    for (auto _ : state)
    {
        uint64_t total = 0;
        size_t filled = 0;
        const uint8_t* next = stored.data();
        for (const ArchiveBlock& block : layout.blocks)
        {
            if (filled + block.unpackedSize > output.size())
                filled = 0;
            const uint8_t* source = next;
            // memcpy returns its destination, so the source becomes the copy. A block with more
            // stored bytes than the input buffer holds is decoded in place even when copying was
            // asked for.
            if (copyInput && block.storedSize <= input.size())
                source = static_cast<const uint8_t*>(std::memcpy(input.data(), next, block.storedSize));
            const int produced = LZ4_decompress_safe(
                reinterpret_cast<const char*>(source), reinterpret_cast<char*>(output.data() + filled),
                static_cast<int>(block.storedSize), static_cast<int>(output.size() - filled));
            next += block.storedSize;
            // A failed decode is negative and would turn into a huge unsigned number. Counting it
            // as zero makes the total too small instead, and the check below the loop catches
            // that.
            filled += static_cast<size_t>(std::max(produced, 0));
            total += static_cast<uint64_t>(std::max(produced, 0));
        }
        if (total != kArchiveDataSize)
            state.SkipWithError("short decode");
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kArchiveDataSize));
}
BENCHMARK(BM_ArchiveRead_LibraryLz4FromMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
