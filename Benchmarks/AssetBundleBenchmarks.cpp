/*
 * Times loading and unloading an asset bundle held in memory, without and with a CRC check, beside
 * the LZ4 library decompressing the blocks of the same bundle. Bundle() makes the bundle once, by
 * way of a temporary folder, and keeps its bytes, its CRC and the place of each block. All three
 * benchmarks take their input from there and count uncompressed bytes over wall-clock time, so
 * their rates can be compared directly.
 */
#include <benchmark/benchmark.h>
#include <lz4.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/AssetBundles/TestData/BundleTestSupport.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Testing/TemporaryFolder.h"

namespace
{
constexpr size_t kBundleDataSize = 64u << 20;

// Words from a small vocabulary with numbers between them: compresses about as well as
// serialized asset data (roughly 2-3 to 1 with LZ4).
std::string AssetLikeText(size_t size, uint32_t seed)
{
    static const char* const words[] = {"m_Name",   "m_GameObject", "m_Enabled", "m_Script", "position",
                                        "rotation", "scale",        "children",  "material", "mesh",
                                        "fileID",   "pathID",       "guid"};
    std::mt19937 random(seed);
    std::string text;
    // The last word and number may run up to 15 bytes past the size, which the reserve covers; the
    // text is cut afterwards.
    text.reserve(size + 64);
    while (text.size() < size)
    {
        text += words[random() % (sizeof(words) / sizeof(words[0]))];
        const uint32_t number = random();
        for (int i = 0; i < 4; ++i)
            text.push_back(static_cast<char>(number >> (8 * i)));
    }
    text.resize(size);
    return text;
}

// A 64 MB bundle in 128 KB LZ4 blocks, its uncompressed bytes' CRC, and where its blocks lie.
struct BenchmarkBundle
{
    // The complete archive file, header included. It stays empty when the bundle could not be
    // made, and the benchmarks skip on that.
    bundle_test::ByteVector archive;
    uint32_t crc = 0;
    uint64_t uncompressedSize = 0;
    std::vector<std::pair<uint64_t, ArchiveBlock>> blocks; // stored position, block
};

// The result is kept even if making it failed, so a failure is not retried within the process.
const BenchmarkBundle& Bundle()
{
    static const BenchmarkBundle s_Bundle = []
    {
        // The types have to be set up before the bundle's contents are serialized.
        EnsureAllTypesInitialized();
        BenchmarkBundle result;
        TemporaryFolder folder;
        if (!folder.Create("vanto-bundlebench"))
            return result;
        const std::string padding = AssetLikeText(kBundleDataSize, 3);
        bundle_test::BundleContents contents;
        contents.name = "bench";
        // The contents only point to the padding text, so it must live until the file has been
        // made.
        contents.paddingText = &padding;
        const bundle_test::ByteVector file = bundle_test::MakeBundleFile(contents);
        const std::string path = folder.GetPath() + "/bench.bundle";
        if (!bundle_test::WriteBundleArchive(path, "CAB-bench", file, 2))
            return result;
        // The archive is read back into memory because the folder is local to this function and
        // the result must not depend on it.
        result.archive = bundle_test::ReadWholeFile(path);
        // The CRC covers the bundle file before compression, not the bytes of the archive.
        result.crc = static_cast<uint32_t>(crc32(0L, file.data(), static_cast<uInt>(file.size())));
        result.uncompressedSize = file.size();
        ArchiveStorageReader* reader = VANTO_NEW(ArchiveStorageReader, kMemFile)();
        if (reader->Initialize(path.c_str(), 0) == 0)
        {
            // Positions count from the start of the archive and grow by the stored size: a first
            // block at 100 with 50 stored bytes puts the second at 150.
            uint64_t position = DataPosition(reader->GetHeader());
            for (const ArchiveBlock& block : reader->GetBlocks())
            {
                result.blocks.emplace_back(position, block);
                position += block.storedSize;
            }
            reader->CloseArchiveFile();
        }
        reader->Release();
        return result;
    }();
    return s_Bundle;
}

// The whole load from bytes in memory: conversion into the memory file system, the archive opened,
// its files mounted and the bundle object created; then unloaded. With the CRC every block is
// decompressed once to check it.
void LoadFromMemory(benchmark::State& state, bool checkCrc)
{
    // Fetched before the loop, so making the bundle is not part of the time.
    const BenchmarkBundle& bundle = Bundle();
    if (bundle.archive.empty())
    {
        state.SkipWithError("no bundle");
        return;
    }
    for (auto _ : state)
    {
        // Zero is passed for the run without the check. The bundle is asked for right after the
        // call, and null counts as a failed load.
        AssetBundleLoadFromStreamAsyncOperation* operation =
            LoadAssetBundleFromMemory(bundle.archive.data(), bundle.archive.size(), checkCrc ? bundle.crc : 0);
        AssetBundle* loaded = operation->GetAssetBundle();
        if (loaded == nullptr)
        {
            state.SkipWithError("load failed");
            operation->Release();
            return;
        }
        // Unloading is timed as well, and it ends each iteration without a loaded bundle, so the
        // next one does the full load again. The operation is released afterwards, and also on the
        // failure path.
        UnloadAssetBundle(*loaded, true);
        operation->Release();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bundle.uncompressedSize));
}

void BM_AssetBundleLoadFromMemory(benchmark::State& state)
{
    LoadFromMemory(state, false);
}
BENCHMARK(BM_AssetBundleLoadFromMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AssetBundleLoadFromMemoryWithCrc(benchmark::State& state)
{
    LoadFromMemory(state, true);
}
// Real time is used because the default is the CPU time of the main thread, which would leave out
// work done on other threads.
BENCHMARK(BM_AssetBundleLoadFromMemoryWithCrc)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: liblz4 alone decompressing every block of the same bundle into one buffer.
void BM_Lz4DecompressBundleBlocks(benchmark::State& state)
{
    const BenchmarkBundle& bundle = Bundle();
    if (bundle.archive.empty())
    {
        state.SkipWithError("no bundle");
        return;
    }
    // Large enough for all blocks one after the other, so each byte of the bundle gets its own
    // place.
    std::vector<char> out(bundle.uncompressedSize + 64);
    for (auto _ : state)
    {
        size_t offset = 0;
        for (const auto& [position, block] : bundle.blocks)
        {
            // Each block goes behind the previous one, and the capacity passed is what remains of
            // the buffer, so a wrong size cannot write past its end.
            const int written = LZ4_decompress_safe(reinterpret_cast<const char*>(bundle.archive.data() + position),
                                                    out.data() + offset, static_cast<int>(block.storedSize),
                                                    static_cast<int>(out.size() - offset));
            if (written < 0)
            {
                state.SkipWithError("lz4 failed");
                return;
            }
            offset += static_cast<size_t>(written);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bundle.uncompressedSize));
}
BENCHMARK(BM_Lz4DecompressBundleBlocks)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
