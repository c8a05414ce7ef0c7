/*
 * Measures loading 10,000 small serialized objects in two ways: through a queued operation that
 * the main thread advances in slices, and through one blocking call. AssetFile writes the objects
 * to a temporary file once per benchmark run and removes it at the end. Each iteration loads
 * everything, then unloads it with the clock paused, so the next one starts with nothing loaded.
 * The queued variant also records its longest slice, which shows the stall a frame would see and
 * which total time hides.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Loading/LoadOperation.h"
#include "Runtime/Loading/PreloadData.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/Serialize/SerializedFileWriter.h"

namespace
{
constexpr int kObjectCount = 10000;

struct AssetFile
{
    AssetFile()
    {
        EnsureAllTypesInitialized();
        // The process id keeps benchmark processes running at the same time from overwriting each
        // other's file.
        path = (std::filesystem::temp_directory_path() / ("vanto_loadop_" + std::to_string(getpid()))).string();
        SerializedFileWriter writer(17, false);
        writer.SetHasTypeTrees(false);
        writer.SetEngineVersion(kEngineVersionText);
        SerializedFileWriter::Type type;
        type.classID = TypeOf::PreloadData.persistentTypeID;
        const uint32_t typeIndex = writer.AddType(type);
        // File ids start at 1, and InstanceIDs walks the same range to find the objects again.
        for (int i = 1; i <= kObjectCount; ++i)
        {
            PreloadData asset(kMemTest);
            asset.SetName(Format("asset%d", i).c_str());
            asset.GetAssets().push_back(PPtr<Object>(0));
            writer.AddObject(i, typeIndex, asset);
        }
        if (!writer.WriteToFile(path.c_str()))
            path.clear();
    }
    ~AssetFile() { std::filesystem::remove(path); }

    std::vector<int32_t> InstanceIDs() const
    {
        std::vector<int32_t> ids;
        for (int i = 1; i <= kObjectCount; ++i)
            ids.push_back(GetPersistentManager().GetInstanceIDFromPathAndFileID(path, i));
        return ids;
    }

    // Destroys the objects loaded from the file before closing its stream. The ids are gathered
    // into a set first, so the destruction loop does not depend on the manager's own records.
    // Without this step a later iteration would find the objects already loaded.
    void Unload() const
    {
        InstanceIDSet loaded;
        GetPersistentManager().GetInstanceIDsLoadedFromFile(path, loaded);
        for (int32_t instanceID : loaded)
            DestroyObjectByInstanceID(instanceID);
        GetPersistentManager().UnloadStream(path, true);
    }

    std::string path;
};

// The steady clock never runs backwards, but its start point is arbitrary, so only differences
// between two calls mean anything.
double NowMilliseconds()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// 10,000 small objects loaded on the loading thread and integrated frame by frame; reports the
// longest main-thread frame slice.
void BM_LoadOperation(benchmark::State& state)
{
    AssetFile file;
    double longestSliceMs = 0.0;
    for (auto _ : state)
    {
        const std::vector<int32_t> ids = file.InstanceIDs();
        LoadOperation* operation = VANTO_NEW(LoadOperation, kMemTest)(kMemTest);
        operation->GetInstanceIDs().assign(ids.data(), ids.data() + ids.size());
        GetPreloadManager().QueueOperation(*operation);
        // Each pass stands for one frame and there is no wait between passes, so the loop polls
        // until the operation reports done. The maximum is kept across all iterations: slices of
        // 0.2, 1.5 and 0.4 ms report 1.5.
        while (!operation->IsDone())
        {
            const double start = NowMilliseconds();
            GetPreloadManager().UpdatePreloading();
            longestSliceMs = std::max(longestSliceMs, NowMilliseconds() - start);
        }
        // Released only after the loop has seen it done, since the preload manager works on it
        // until then.
        operation->Release();
        state.PauseTiming();
        file.Unload();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
    state.counters["longest_slice_ms"] = longestSliceMs;
}
// Wall-clock time is used because much of the work happens on the loading thread, which the main
// thread's CPU time would leave out.
BENCHMARK(BM_LoadOperation)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reference: the same objects loaded and awoken synchronously on the main thread.
void BM_LoadOnMainThread(benchmark::State& state)
{
    AssetFile file;
    for (auto _ : state)
    {
        const int result = GetPersistentManager().LoadFileCompletely(file.path);
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        file.Unload();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
// Uses the same clock as the queued variant, so the two times can be compared.
BENCHMARK(BM_LoadOnMainThread)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
