// What invoking an event costs game code: CallbackEvent<int>.Invoke with 1 and 16 runtime listeners,
// beside a loop that calls as many plain function pointers with the same argument.

#include <benchmark/benchmark.h>

#include <array>

#include "ScriptingAPI/Events/CallbackEvent.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
// Both cases add to this total and hand it to DoNotOptimize, which keeps the listeners' work
// alive.
int64_t s_CallbackEventBenchSum = 0;

void CallbackEventBenchListener(int32_t value)
{
    s_CallbackEventBenchSum += value;
    benchmark::ClobberMemory();
}

void BM_CallbackEventIntInvoke(benchmark::State& state)
{
    // The script runtime has to be up before the event object is created.
    scriptrt::Initialize();
    auto* event = VantoEngine::CallbackEvent<int32_t>::New();
    // The same listener is added repeatedly; each addition counts as a separate call.
    for (int64_t i = 0; i < state.range(0); ++i)
        event->AddListener(VantoEngine::EventAction<int32_t>::FromFunction<&CallbackEventBenchListener>());
    int32_t value = 0;
    // The argument changes on every pass, so the result of a call cannot be reused.
    for (auto _ : state)
        event->Invoke(++value);
    benchmark::DoNotOptimize(s_CallbackEventBenchSum);
}
BENCHMARK(BM_CallbackEventIntInvoke)->Arg(1)->Arg(16);

void BM_FunctionPointerLoop(benchmark::State& state)
{
    // Sixteen slots match the largest argument registered below; a bigger one would overrun the
    // array.
    std::array<void (*)(int32_t), 16> listeners{};
    const size_t count = static_cast<size_t>(state.range(0));
    for (size_t i = 0; i < count; ++i)
        listeners[i] = &CallbackEventBenchListener;
    // Exposes the array to the optimiser as unknown, so the calls stay indirect.
    benchmark::DoNotOptimize(listeners.data());
    int32_t value = 0;
    for (auto _ : state)
    {
        ++value;
        for (size_t i = 0; i < count; ++i)
            listeners[i](value);
    }
    benchmark::DoNotOptimize(s_CallbackEventBenchSum);
}
BENCHMARK(BM_FunctionPointerLoop)->Arg(1)->Arg(16);
} // namespace
