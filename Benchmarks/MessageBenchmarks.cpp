/*
 * Measures how long MessageHandler takes to deliver one message to a list of components. The
 * benchmark registers a small type hierarchy, lets the registry assign runtime type indices, then
 * registers a callback for one of the two leaf types and resolves the callbacks. Only after that
 * are the component entries built, because they carry those indices. The timed loop sends the same
 * message to the whole list again and again, and the callback bumps a shared counter.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/TypeRegistry.h"

namespace
{
struct ComponentEntry
{
    int32_t typeIndex;
    Object* component;
};

// Never reset, so it runs on across benchmark arguments; its value is not reported. It gives the
// callback a visible effect that DoNotOptimize can hold on to.
int s_Received = 0;

void CountMessage(Object*, int, const MessageData&)
{
    ++s_Received;
}

void RegisterBenchmarkType(TypeRegistry& registry, TypeRecord& record, const TypeRecord* base, const char* name,
                           int32_t persistentTypeID)
{
    TypeRegistrationDesc desc = {};
    desc.init = TypeRecord{base,  nullptr, name, "",   persistentTypeID, 8, kRuntimeTypeIndexUnset, 0, false,
                           false, false,   0,    false};
    desc.type = &record;
    registry.RegisterType(desc);
}

// A game object's worth of receivers: every other component handles the message, so both
// the bit test that skips and the call that delivers are measured.
void BM_SendMessageAny(benchmark::State& state)
{
    TypeRegistry registry;
    TypeRecord object{}, component{}, handling{}, silent{};
    RegisterBenchmarkType(registry, object, nullptr, "Object", 0);
    RegisterBenchmarkType(registry, component, &object, "Component", 2);
    RegisterBenchmarkType(registry, handling, &component, "Handling", 1001);
    RegisterBenchmarkType(registry, silent, &component, "Silent", 1002);
    registry.InitializeAllTypes();

    MessageHandler handler;
    handler.Initialize(registry, &object);
    handler.RegisterMessageCallback(&handling, kOnTransformParentChanged, &CountMessage, nullptr);
    handler.ResolveCallbacks();

    const int64_t receivers = state.range(0);
    std::vector<ComponentEntry> components;
    for (int64_t i = 0; i < receivers; ++i)
    {
        const TypeRecord& type = (i % 2) == 0 ? handling : silent;
        // The index is valid only after InitializeAllTypes, as the records are registered with
        // kRuntimeTypeIndexUnset. The component can be null because CountMessage ignores its
        // object.
        components.push_back({static_cast<int32_t>(type.runtimeTypeIndex), nullptr});
    }

    const MessageData data;
    for (auto _ : state)
    {
        handler.SendMessageToComponents(components, kOnTransformParentChanged, data);
        benchmark::DoNotOptimize(s_Received);
    }
    state.SetItemsProcessed(state.iterations() * receivers);
    handler.Cleanup();
}
BENCHMARK(BM_SendMessageAny)->Arg(4)->Arg(16)->Arg(64);
} // namespace
