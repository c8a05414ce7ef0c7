// One unused-asset collection over 100,000 loaded objects, half of them unreferenced: a root kept
// loaded by hide flag 32 refers to 50,000 materials, each referring to nothing; 50,000 more
// materials are referred to by nothing and are freed. Set-up and the objects' re-creation are
// outside the timing; the time is marking, sweeping and the console lines (silenced). No library
// does this job, so there is no reference beside it.
#include <benchmark/benchmark.h>

#include <cstdarg>
#include <vector>

#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Resources/UnusedAssetCollection.h"
#include "Runtime/Serialize/ReferenceRemapper.h"

namespace
{
constexpr int kReferenced = 50000;
constexpr int kUnreferenced = 50000;

class BenchAsset : public EditorExtension
{
public:
    explicit BenchAsset(MemLabelIdentifier label) : EditorExtension(label) {}
    const TypeRecord* GetType() const override { return &TypeOf::Material; }
    void TransferRemap(ReferenceRemapper& transfer) override
    {
        for (int32_t& reference : references)
            transfer.TransferPPtr(reference);
    }
    std::vector<int32_t> references;
};

void EnsureTypes()
{
    static bool s_Done = false;
    if (s_Done)
        return;
    s_Done = true;
    RunInitCallbacks();
    RegisterAllTypes(GetTypeRegistry());
    GetTypeRegistry().InitializeAllTypes();
}

BenchAsset* NewAsset()
{
    BenchAsset* asset = VANTO_NEW(BenchAsset, kMemBaseObject)(kMemBaseObject);
    Object::AssignNewInstanceID(asset);
    return asset;
}

bool Silence(int, const char*, va_list)
{
    return false;
}

void BM_UnloadUnusedAssets(benchmark::State& state)
{
    EnsureTypes();
    const ConsolePrintOverride previous = SetConsolePrintOverride(&Silence);
    BenchAsset* root = NewAsset();
    root->SetHideFlags(32);
    for (int i = 0; i < kReferenced; ++i)
        root->references.push_back(NewAsset()->GetInstanceID());
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < kUnreferenced; ++i)
            NewAsset();
        state.ResumeTiming();
        UnloadUnusedAssets(false);
    }
    state.counters["objects"] = static_cast<double>(1 + kReferenced + kUnreferenced);
    for (int32_t instanceID : root->references)
        DestroyObjectByInstanceID(instanceID);
    DestroyAndFreeObject(root);
    SetConsolePrintOverride(previous);
}
BENCHMARK(BM_UnloadUnusedAssets)->Unit(benchmark::kMillisecond);
} // namespace
