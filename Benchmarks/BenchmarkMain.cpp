#include <benchmark/benchmark.h>
#include <malloc.h>

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Player/RuntimeInitialize.h"

int main(int argc, char** argv)
{
    // glibc raises its mmap threshold (and trim threshold) whenever a large mapped block is freed, so
    // whether a large block came from fresh pages or the heap would depend on which cases ran before.
    // Fixing both at their steady state keeps every case independent of the order; the engine's heaps
    // and the references sit on the same system allocator.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    RuntimeInitialize();
    GetGlobalCallbacks().InitializeOnce();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RunCleanupCallbacks();
    RuntimeCleanup();
    return 0;
}
