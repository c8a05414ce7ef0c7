#include <gtest/gtest.h>

#include "Runtime/Scripting/ScriptingExceptionLog.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

// Finalisers run inside whatever asked for a collection, typically the memory clean-up between
// frames: an exception one throws is logged like any script exception and goes no further.
namespace scriptingfinalizertests
{
constexpr const char* kAssembly = "ScriptingFinalizerTests.dll";

class ThrowingFinalizer : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ThrowingFinalizer)
public:
    void Finalize() override { scriptrt::RaiseCoreException("InvalidOperationException", "finaliser failed"); }
};
SCRIPTRT_CLASS(ThrowingFinalizer, kAssembly, "Game", "ThrowingFinalizer", scriptrt::ManagedObject)
{
    c.Finalizer();
}

// In a frame of its own, so that no live stack word keeps them.
__attribute__((noinline)) void AllocateThrowingFinalizers(int count)
{
    for (int i = 0; i < count; ++i)
        scriptrt::ObjectNew(ThrowingFinalizer::StaticClass());
}

TEST(ScriptingFinalizers, ExceptionThrownByAFinaliserIsLoggedAndTheCollectionGoesOn)
{
    if (!scriptrt::CollectionEnabled())
        GTEST_SKIP() << "collection is off in this build, so no finaliser runs";
    scriptrt::Initialize();
    scriptrt::CollectFull();
    scriptrt::SetUnhandledExceptionReporter(&LogUnhandledScriptingException);
    constexpr int kObjects = 20;
    constexpr int kStrayAllowance = 5; // conservative scanning may keep a few through stale stack words
    LogCapture log;
    AllocateThrowingFinalizers(kObjects);
    scriptrt::CollectFull();
    scriptrt::CollectFull();
    scriptrt::SetUnhandledExceptionReporter(nullptr);
    EXPECT_GE(log.CountOf("System.InvalidOperationException: finaliser failed"), size_t{kObjects - kStrayAllowance});
    EXPECT_EQ(log.Count(), log.CountOf("System.InvalidOperationException: finaliser failed"));
}
} // namespace scriptingfinalizertests
