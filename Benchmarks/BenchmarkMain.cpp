#include <benchmark/benchmark.h>

#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Player/GlobalCallbacks.h"
#include "Runtime/Player/RuntimeInitialize.h"

int main(int argc, char** argv)
{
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
