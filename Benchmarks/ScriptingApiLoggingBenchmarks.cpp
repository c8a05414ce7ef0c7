// What logging and text formatting cost game code: Debug.Log of a message the logger's filter drops
// and of one that passes (through the logger, the handler's formatting and the native), beside the
// handler's native called directly with the finished text; the script stack trace the engine's log
// reporter asks for with every such message, at call depths 5 and 50, beside that Debug.Log at the same
// depth; the composite formatting of three floats beside snprintf.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "ScriptingAPI/Core/InternalUtilities.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Logging/StackTraceUtility.h"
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

// ---- The stack trace of each logged message ----------------------------------------------------------
// The measured loop runs inside `depth` managed calls, each made through the runtime's invoke as the
// engine makes them; the trace is asked for through the invoke too, as the reporter does.
benchmark::State* s_LoggingBenchState = nullptr;
bool s_LoggingBenchTrace = false;

class LoggingBenchFrames final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(LoggingBenchFrames)
public:
    static void Descend(int32_t remaining);
};

SCRIPTRT_CLASS(LoggingBenchFrames, "LoggingBenchmarks.dll", "Game", "LoggingBenchFrames", scriptrt::ManagedObject)
{
    c.AddMethod<&LoggingBenchFrames::Descend>("Descend");
}

void LoggingBenchMeasure()
{
    scriptrt::String* message = scriptrt::StringNew("a frame went by");
    const scriptrt::Method* extract =
        scriptrt::ClassGetMethodFromName(VantoEngine::StackTraceUtility::StaticClass(), "ExtractStackTrace", 0);
    scriptrt::ManagedObject* exception = nullptr;
    for (auto _ : *s_LoggingBenchState)
    {
        if (s_LoggingBenchTrace)
            benchmark::DoNotOptimize(scriptrt::RuntimeInvoke(extract, nullptr, nullptr, &exception));
        else
            VantoEngine::Debug::Log(message);
    }
}

void LoggingBenchFrames::Descend(int32_t remaining)
{
    if (remaining <= 1)
    {
        LoggingBenchMeasure();
        return;
    }
    const scriptrt::Method* descend = scriptrt::ClassGetMethodFromName(StaticClass(), "Descend", 1);
    int32_t next = remaining - 1;
    void* args[] = {&next};
    scriptrt::ManagedObject* exception = nullptr;
    scriptrt::RuntimeInvoke(descend, nullptr, args, &exception);
}

void LoggingBenchAtDepth(benchmark::State& state, bool trace)
{
    LoggingBenchLogger();
    s_LoggingBenchState = &state;
    s_LoggingBenchTrace = trace;
    const scriptrt::Method* descend = scriptrt::ClassGetMethodFromName(LoggingBenchFrames::StaticClass(), "Descend", 1);
    int32_t depth = static_cast<int32_t>(state.range(0));
    void* args[] = {&depth};
    scriptrt::ManagedObject* exception = nullptr;
    scriptrt::RuntimeInvoke(descend, nullptr, args, &exception);
    if (exception != nullptr)
        state.SkipWithError("the measured calls raised");
}

void BM_ExtractStackTraceAtDepth(benchmark::State& state)
{
    LoggingBenchAtDepth(state, true);
}
BENCHMARK(BM_ExtractStackTraceAtDepth)->Arg(5)->Arg(50);

void BM_DebugLogAtDepth(benchmark::State& state)
{
    LoggingBenchAtDepth(state, false);
}
BENCHMARK(BM_DebugLogAtDepth)->Arg(5)->Arg(50);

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
