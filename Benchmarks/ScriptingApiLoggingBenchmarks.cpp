// What logging and text formatting cost game code: Debug.Log of a message the logger's filter drops
// and of one that passes (through the logger, the handler's formatting and the native), beside the
// handler's native called directly with the finished text; the composite formatting of three floats
// beside snprintf.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "ScriptingAPI/Core/InternalUtilities.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
// The engine's log stands aside: the benchmark measures the scripting side only.
void LoggingBenchNativeLog(int32_t, scriptrt::String* text, scriptrt::ManagedObject*)
{
    benchmark::DoNotOptimize(text);
}

VantoEngine::Logger* LoggingBenchLogger()
{
    scriptrt::Initialize();
    scriptrt::AddInternalCall("VantoEngine.DebugLogHandler::Internal_Log",
                              reinterpret_cast<void*>(&LoggingBenchNativeLog));
    return static_cast<VantoEngine::Logger*>(VantoEngine::Debug::get_logger());
}

void BM_DebugLogDroppedByTheFilter(benchmark::State& state)
{
    VantoEngine::Logger* logger = LoggingBenchLogger();
    logger->filterLogType = VantoEngine::LogType::Warning;
    scriptrt::String* message = scriptrt::StringNew("a frame went by");
    for (auto _ : state)
        VantoEngine::Debug::Log(message);
    logger->filterLogType = VantoEngine::LogType::Log;
}
BENCHMARK(BM_DebugLogDroppedByTheFilter);

void BM_DebugLogPassing(benchmark::State& state)
{
    LoggingBenchLogger();
    scriptrt::String* message = scriptrt::StringNew("a frame went by");
    for (auto _ : state)
        VantoEngine::Debug::Log(message);
}
BENCHMARK(BM_DebugLogPassing);

void BM_DebugLogHandlerInternalLogDirect(benchmark::State& state)
{
    LoggingBenchLogger();
    scriptrt::String* message = scriptrt::StringNew("a frame went by");
    for (auto _ : state)
        VantoEngine::DebugLogHandler::Internal_Log(VantoEngine::LogType::Log, message, nullptr);
}
BENCHMARK(BM_DebugLogHandlerInternalLogDirect);

// ---- Three floats as a vector's text ----------------------------------------------------------------
void BM_TextFormattingThreeFloats(benchmark::State& state)
{
    scriptrt::Initialize();
    scriptrt::String* format = scriptrt::StringNew("({0:F1}, {1:F1}, {2:F1})");
    auto* args = scriptrt::NewArray<scriptrt::ManagedObject*>(3);
    const float values[3] = {1.25f, -20.5f, 300.125f};
    for (size_t i = 0; i < 3; ++i)
        (*args)[i] = scriptrt::ValueBox(scriptrt::ClassFor<float>(), &values[i]);
    for (auto _ : state)
        benchmark::DoNotOptimize(VantoEngine::TextFormatting::Format(format, args));
}
BENCHMARK(BM_TextFormattingThreeFloats);

void BM_SnprintfThreeFloats(benchmark::State& state)
{
    volatile float values[3] = {1.25f, -20.5f, 300.125f};
    char text[64];
    for (auto _ : state)
    {
        std::snprintf(text, sizeof(text), "(%.1f, %.1f, %.1f)", static_cast<double>(values[0]),
                      static_cast<double>(values[1]), static_cast<double>(values[2]));
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SnprintfThreeFloats);
} // namespace
