/*
 * Times type-ancestry checks, by type record and by class ID, and the lookup of live objects by
 * instance ID. Each benchmark calls EnsureTypes first, because all of them work on the global type
 * registry, which is filled once per process.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"

namespace
{
void EnsureTypes()
{
    static bool s_Done = false;
    if (s_Done)
        return;
    // Set before the work, so a nested call returns at once. The three steps below run in order:
    // types are registered before they are initialized.
    s_Done = true;
    RunInitCallbacks();
    RegisterAllTypes(GetTypeRegistry());
    GetTypeRegistry().InitializeAllTypes();
}

void BM_IsDerivedFrom(benchmark::State& state)
{
    EnsureTypes();
    const TypeRecord* types[] = {&TypeOf::RectTransform, &TypeOf::GameObject, &TypeOf::Cubemap, &TypeOf::Camera};
    size_t i = 0;
    for (auto _ : state)
    {
        // The mask cycles through indices 0 to 3, so the array must keep exactly four entries.
        benchmark::DoNotOptimize(IsDerivedFrom(types[i & 3], &TypeOf::Component));
        ++i;
    }
}
BENCHMARK(BM_IsDerivedFrom);

void BM_IsDerivedFromClassID(benchmark::State& state)
{
    EnsureTypes();
    const int32_t ids[] = {224, 1, 89, 20};
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(IsDerivedFromClassID(ids[i & 3], 2));
        ++i;
    }
}
BENCHMARK(BM_IsDerivedFromClassID);

class BenchObject : public EditorExtension
{
public:
    using EditorExtension::EditorExtension;
    // Borrows an existing type record, so this class needs no registration of its own.
    const TypeRecord* GetType() const override { return &TypeOf::TextAsset; }
};

void BM_RegistryLookupByInstanceID(benchmark::State& state)
{
    EnsureTypes();
    std::vector<Object*> objects;
    for (int64_t i = 0; i < state.range(0); ++i)
        objects.push_back(Object::AssignNewInstanceID(VANTO_NEW(BenchObject, kMemBaseObject)(kMemBaseObject)));
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(FindObjectInRegistry(objects[i % objects.size()]->GetInstanceID()));
        ++i;
    }
    for (Object* object : objects)
        DestroyAndFreeObject(object);
}
BENCHMARK(BM_RegistryLookupByInstanceID)->Arg(1000)->Arg(50000);
} // namespace
