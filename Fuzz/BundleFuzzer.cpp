// Loads the input as an asset bundle the three ways a player gets one: from a file, converted whole
// into memory, and streamed in as a download arrives (chunk sizes drawn from the input's hash); each
// bundle that loads has all of its assets loaded and is then unloaded with them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoadAssetOperation.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/Archive/ArchiveFormat.h"

namespace
{
// Legal sizes above these would only measure the allocator against the fuzzer's limits.
constexpr uint32_t kLargestBundleBlock = 16u << 20;
constexpr uint64_t kLargestBundleData = 64u << 20;

bool FitsBundleFuzzing(const uint8_t* data, size_t size)
{
    ArchiveMemorySource memory(data, size);
    ArchiveContents contents;
    if (ReadArchiveContents(memory, 0, contents, ArchiveSourceState::kStillArriving) != kArchiveReadOk)
        return true; // refused before any block is read
    uint64_t total = 0;
    for (const ArchiveBlock& block : contents.blocks)
    {
        if (block.unpackedSize > kLargestBundleBlock)
            return false;
        total += block.unpackedSize;
    }
    return total <= kLargestBundleData;
}

// Loads every asset of a loaded bundle, then unloads the bundle and the assets; the finished
// operation's last reference goes.
void UseAndRelease(AssetBundleLoadFromAsyncOperation* operation)
{
    if (AssetBundle* bundle = operation->GetAssetBundle())
    {
        if (!bundle->IsStreamedSceneAssetBundle())
        {
            AssetBundleLoadAssetOperation* load = CreateAssetBundleLoadAssetOperation(bundle, "", nullptr, true);
            (void)load->GetLoadedAsset();
            load->Release();
        }
        UnloadAssetBundle(*bundle, true);
    }
    operation->Release();
}

// Fed as a download arrives, in chunks whose sizes follow the input's hash.
void LoadStreamed(const uint8_t* data, size_t size)
{
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 1099511628211ull;
    auto* operation =
        VANTO_NEW(AssetBundleLoadFromStreamAsyncOperation, kMemFile)(kMemFile, "http://fuzz/bundle", "", 0, false);
    bool fed = true;
    for (size_t position = 0; position < size && fed;)
    {
        hash = hash * 6364136223846793005ull + 1442695040888963407ull;
        const size_t chunk = std::min<size_t>(size - position, (hash >> 33) % 9000 + 1);
        fed = operation->FeedStream(data + position, chunk);
        position += chunk;
    }
    if (fed)
        (void)operation->FinishStream();
    // Gives back the first of the two references the operation was made with.
    operation->LoadSynchronously();
    UseAndRelease(operation);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!FitsBundleFuzzing(data, size))
        return 0;
    static const std::string path = FuzzScratchPath("bundle");
    if (WriteWholeFile(path, data, size))
        UseAndRelease(LoadAssetBundleFromFile(path.c_str(), 0, 0));
    UseAndRelease(LoadAssetBundleFromMemory(data, size, 0));
    LoadStreamed(data, size);
    return 0;
}
