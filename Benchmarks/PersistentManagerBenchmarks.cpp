/*
 * Writes a temporary serialized file of 10,000 small objects, each referring to the next, and
 * times loading it and integrating the objects through the persistent manager. The records are
 * packed by hand as raw bytes, so they have to agree with the field order that
 * LoadedAsset::Transfer reads. A factory placed on the TextAsset type makes the load produce
 * LoadedAsset instances. One array of instance IDs is handed to each load and then to the untimed
 * cleanup, which destroys those objects before the next iteration.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Tools/Serialize/SerializedFileWriter.h"

namespace
{
constexpr int32_t kObjectCount = 10000;
constexpr int32_t kTextAssetClassID = 49;

// An asset of the size scenes hold by the thousand: a few scalars and a reference to a neighbour.
class LoadedAsset : public EditorExtension
{
public:
    explicit LoadedAsset(MemLabelIdentifier label) : EditorExtension(label) {}
    const TypeRecord* GetType() const override { return &TypeOf::TextAsset; }

    // One field order serves reading, writing and remapping. It is also the record layout: value
    // at byte 0, weight at 4, reference at 8. A field added or moved here needs the same change in
    // the bytes WriteBenchmarkFile packs.
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Value, "m_Value");
        transfer.Transfer(m_Weight, "m_Weight");
        transfer.Transfer(m_Neighbour, "m_Neighbour");
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }
    void TransferRead(StreamReader& transfer) override { Transfer(transfer); }
    void TransferSwappedRead(SwappedStreamReader& transfer) override { Transfer(transfer); }
    void TransferRemap(ReferenceRemapper& transfer) override { Transfer(transfer); }

    int32_t m_Value = 0;
    float m_Weight = 0;
    PPtr<Object> m_Neighbour;
};

Object* ProduceLoadedAsset(MemLabelIdentifier label, ObjectCreationMode)
{
    return VANTO_NEW(LoadedAsset, label)(label);
}

// Empty when the file could not be written.
std::string WriteBenchmarkFile()
{
    EnsureAllTypesInitialized();
    TypeOf::TextAsset.factory = &ProduceLoadedAsset;
    // The process ID in the name keeps two runs at the same time from writing over each other's
    // file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("persistent-bench-" + std::to_string(getpid()))).string();

    SerializedFileWriter writer(17, false);
    writer.SetHasTypeTrees(false);
    writer.SetEngineVersion(kEngineVersionText);
    SerializedFileWriter::Type type;
    type.classID = kTextAssetClassID;
    const uint32_t typeIndex = writer.AddType(type);
    for (int32_t i = 1; i <= kObjectCount; ++i)
    {
        // 4 + 4 + 4 + 8 = 20 bytes without padding: the 64-bit identifier starts at byte 12, which
        // is why the fields are copied in rather than written through a struct.
        uint8_t bytes[20] = {};
        const float weight = static_cast<float>(i) * 0.5f;
        const int32_t fileID = 0;
        // The references form a ring: object 1 names 2, and object 10,000 names 10,000 % 10,000 +
        // 1 = 1, so each one names an object that is in the file.
        const int64_t neighbour = i % kObjectCount + 1;
        std::memcpy(bytes, &i, 4);
        std::memcpy(bytes + 4, &weight, 4);
        std::memcpy(bytes + 8, &fileID, 4);
        std::memcpy(bytes + 12, &neighbour, 8);
        writer.AddObject(i, typeIndex, bytes, sizeof(bytes));
    }
    return writer.WriteToFile(path.c_str()) ? path : std::string();
}

// Undoes one load, objects first and then the stream and the path's mapping, so that the next
// iteration loads the file anew.
void ReleaseLoaded(const std::string& path, const dynamic_array<int32_t>& instanceIDs)
{
    for (int32_t instanceID : instanceIDs)
        DestroyObjectByInstanceID(instanceID);
    GetPersistentManager().UnloadStream(path, true);
    static_cast<void>(GetPersistentManager().RemoveFileFromRemapper(path));
}

// Reads every object on the calling thread, then registers and awakes them: objects per second.
void BM_LoadAndIntegrateFile(benchmark::State& state)
{
    const std::string path = WriteBenchmarkFile();
    if (path.empty())
    {
        state.SkipWithError("the benchmark file could not be written");
        return;
    }
    const bool contiguous = state.range(0) != 0;
    PersistentManager& manager = GetPersistentManager();
    dynamic_array<int32_t> instanceIDs(kMemDefault);
    // Sized before the loop because the load gets only a raw pointer: one slot for each object in
    // the file.
    instanceIDs.resize_initialized(kObjectCount, 0);
    for (auto _ : state)
    {
        LoadProgress progress;
        if (manager.LoadFileCompletelyThreaded(path, nullptr, instanceIDs.data(), -1, contiguous, progress) != 0)
        {
            state.SkipWithError("the benchmark file did not load");
            // Leaves only the loop, so the temporary file is still removed below.
            break;
        }
        manager.IntegrateAllThreadedObjects();
        state.PauseTiming();
        ReleaseLoaded(path, instanceIDs);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadAndIntegrateFile)->ArgName("contiguous")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
