// The per-thread record of managed calls: invokes push and pop, also when the call raises; a raised
// exception carries the calls it left through, innermost first; threads keep their own records.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/StackTrace.h"

namespace stacktracetests
{
using scriptrt::ManagedObject;

class Tracer final : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Tracer)
public:
    static int32_t Depth() { return static_cast<int32_t>(scriptrt::CallDepth()); }
    static void Fail(int32_t, scriptrt::String*) { scriptrt::RaiseCoreException("InvalidOperationException", "deep"); }
    // Invokes Fail through the runtime and raises what it raised again.
    static void Outer()
    {
        const scriptrt::Method* fail = scriptrt::ClassGetMethodFromName(StaticClass(), "Fail", 2);
        int32_t value = 1;
        void* args[] = {&value, nullptr};
        ManagedObject* exception = nullptr;
        scriptrt::RuntimeInvoke(fail, nullptr, args, &exception);
        scriptrt::Raise(exception);
    }
    static scriptrt::StackTrace* Capture(int32_t skip) { return scriptrt::StackTrace::Capture(skip, true); }
    // Invokes itself down to 0, which raises; every level raises again what the level below raised, from
    // inside an entry scope of its own, so the exception unwinds natively through all of them.
    static void Nest(int32_t level)
    {
        if (level == 0)
            scriptrt::RaiseCoreException("InvalidOperationException", "bottom");
        const scriptrt::Method* nest = scriptrt::ClassGetMethodFromName(StaticClass(), "Nest", 1);
        const scriptrt::Method* depth = scriptrt::ClassGetMethodFromName(StaticClass(), "Depth", 0);
        const scriptrt::CallFrameScope entry = scriptrt::CallFrameScope::Entry(depth);
        int32_t below = level - 1;
        void* args[] = {&below};
        ManagedObject* exception = nullptr;
        scriptrt::RuntimeInvoke(nest, nullptr, args, &exception);
        scriptrt::Raise(exception);
    }
};

SCRIPTRT_CLASS(Tracer, "StackTraceTests.dll", "Traces", "Tracer", ManagedObject)
{
    c.AddMethod<&Tracer::Depth>("Depth");
    c.AddMethod<&Tracer::Fail>("Fail");
    c.AddMethod<&Tracer::Outer>("Outer");
    c.AddMethod<&Tracer::Capture>("Capture");
    c.AddMethod<&Tracer::Nest>("Nest");
}

ManagedObject* StackTraceInvoke(const char* name, void** args, ManagedObject** exception)
{
    const scriptrt::Method* method = scriptrt::ClassGetMethodFromName(Tracer::StaticClass(), name, -1);
    return scriptrt::RuntimeInvoke(method, nullptr, args, exception);
}

TEST(StackTraceTest, InvokePushesForTheCallAndPopsAfterARaise)
{
    scriptrt::Initialize();
    ASSERT_EQ(0u, scriptrt::CallDepth());
    ManagedObject* exception = nullptr;
    EXPECT_EQ(1, *static_cast<int32_t*>(scriptrt::ObjectUnbox(StackTraceInvoke("Depth", nullptr, &exception))));
    StackTraceInvoke("Outer", nullptr, &exception);
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ(0u, scriptrt::CallDepth());
}

// The inner raise records both calls; raising the same exception again in the outer call keeps them.
TEST(StackTraceTest, RaisedExceptionCarriesItsCallsInnermostFirst)
{
    scriptrt::Initialize();
    ManagedObject* exception = nullptr;
    StackTraceInvoke("Outer", nullptr, &exception);
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ("  at Traces.Tracer.Fail (Int32, String)\n  at Traces.Tracer.Outer ()",
              scriptrt::StringToUTF8(static_cast<scriptrt::Exception*>(exception)->stackTrace));
}

TEST(StackTraceTest, CaptureSkipsInnermostFramesAndEntryScopesDoNotDoublePush)
{
    scriptrt::Initialize();
    int32_t skip = 0;
    void* args[] = {&skip};
    ManagedObject* exception = nullptr;
    auto* trace = static_cast<scriptrt::StackTrace*>(StackTraceInvoke("Capture", args, &exception));
    ASSERT_NE(nullptr, trace);
    ASSERT_EQ(1, trace->GetFrameCount());
    EXPECT_EQ("Capture", trace->GetFrameMethod(0)->name);
    EXPECT_EQ(nullptr, trace->GetFrameFileName(0));
    skip = 5; // more than there are
    trace = static_cast<scriptrt::StackTrace*>(StackTraceInvoke("Capture", args, &exception));
    EXPECT_EQ(0, trace->GetFrameCount());

    const scriptrt::Method* depth = scriptrt::ClassGetMethodFromName(Tracer::StaticClass(), "Depth", 0);
    {
        const scriptrt::CallFrameScope outer(depth);
        const scriptrt::CallFrameScope entry = scriptrt::CallFrameScope::Entry(depth);
        EXPECT_EQ(1u, scriptrt::CallDepth());
    }
    {
        const scriptrt::CallFrameScope entry = scriptrt::CallFrameScope::Entry(depth);
        EXPECT_EQ(1u, scriptrt::CallDepth());
    }
    EXPECT_EQ(0u, scriptrt::CallDepth());
}

TEST(StackTraceTest, AnExceptionUnwindingThroughSeveralCallsLeavesTheRecordAsItWas)
{
    scriptrt::Initialize();
    const scriptrt::Method* depth = scriptrt::ClassGetMethodFromName(Tracer::StaticClass(), "Depth", 0);
    const scriptrt::CallFrameScope held(depth);
    int32_t level = 3;
    void* args[] = {&level};
    ManagedObject* exception = nullptr;
    StackTraceInvoke("Nest", args, &exception);
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ(1u, scriptrt::CallDepth());
    EXPECT_EQ("  at Traces.Tracer.Nest (Int32)\n  at Traces.Tracer.Depth ()\n  at Traces.Tracer.Nest (Int32)\n"
              "  at Traces.Tracer.Depth ()\n  at Traces.Tracer.Nest (Int32)\n  at Traces.Tracer.Depth ()\n"
              "  at Traces.Tracer.Nest (Int32)\n  at Traces.Tracer.Depth ()",
              scriptrt::StringToUTF8(static_cast<scriptrt::Exception*>(exception)->stackTrace));
    // The record still works after the unwinding: a fresh call sees only itself above the held scope.
    ManagedObject* none = nullptr;
    EXPECT_EQ(2, *static_cast<int32_t*>(scriptrt::ObjectUnbox(StackTraceInvoke("Depth", nullptr, &none))));
}

TEST(StackTraceTest, EachThreadKeepsItsOwnRecord)
{
    scriptrt::Initialize();
    const scriptrt::Method* depth = scriptrt::ClassGetMethodFromName(Tracer::StaticClass(), "Depth", 0);
    const scriptrt::CallFrameScope held(depth);
    size_t otherDepth = 99;
    std::thread other([&] { otherDepth = scriptrt::CallDepth(); });
    other.join();
    EXPECT_EQ(0u, otherDepth);
    EXPECT_EQ(1u, scriptrt::CallDepth());
}
} // namespace stacktracetests
