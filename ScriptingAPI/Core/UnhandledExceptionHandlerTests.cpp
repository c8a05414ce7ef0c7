// The catcher as the player installs it: the scripting manager registers it when the global managers
// load, and an exception that no caller receives (a finaliser's) is logged with its inner exception
// through the engine's natives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptingAPI/Core/UnhandledExceptionHandler.h"
#include "ScriptingAPI/Core/VantoException.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace unhandledexceptionhandlertests
{
constexpr const char* kUnhandledExceptionHandlerAssembly = "UnhandledExceptionHandlerTests.dll";

class UnhandledInFinalizer final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(UnhandledInFinalizer)
public:
    void Finalize() override
    {
        scriptrt::Raise(
            VantoEngine::VantoException::New(scriptrt::StringNew("outer failure"),
                                             VantoEngine::VantoException::New(scriptrt::StringNew("inner failure"))));
    }
};
SCRIPTRT_CLASS(UnhandledInFinalizer, kUnhandledExceptionHandlerAssembly, "Game", "UnhandledInFinalizer",
               scriptrt::ManagedObject)
{
    c.Finalizer();
}

// In a frame of its own, so that no live stack word keeps them.
__attribute__((noinline)) void AllocateUnhandledInFinalizer(int count)
{
    for (int i = 0; i < count; ++i)
        scriptrt::ObjectNew(UnhandledInFinalizer::StaticClass());
}

class UnhandledExceptionHandlerTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    UnhandledExceptionHandlerTest() : ScriptingApiEngineTest(kUnhandledExceptionHandlerAssembly) {}
};

TEST_F(UnhandledExceptionHandlerTest, AFinalisersExceptionIsLoggedWithItsInnerOneAndThePlayerGoesOn)
{
    if (!scriptrt::CollectionEnabled())
        GTEST_SKIP() << "collection is off in this build, so no finaliser runs";
    ASSERT_NE(nullptr, VantoEngine::UnhandledExceptionHandler::s_Catcher)
        << "loading the scripting manager registers the catcher";
    scriptrt::CollectFull();
    LogCapture log;
    AllocateUnhandledInFinalizer(20);
    scriptrt::CollectFull();
    scriptrt::CollectFull();

    // Only this fixture's registration is subscribed: each exception gives exactly its two entries.
    std::vector<std::string> texts;
    for (const LogCapture::Message& message : log.Messages())
        texts.push_back(message.text);
    ASSERT_FALSE(texts.empty());
    ASSERT_EQ(0u, texts.size() % 2);
    for (size_t i = 0; i < texts.size(); i += 2)
    {
        EXPECT_NE(std::string::npos, texts[i].find("outer failure")) << texts[i];
        EXPECT_NE(std::string::npos, texts[i + 1].find("inner failure")) << texts[i + 1];
    }
}
} // namespace unhandledexceptionhandlertests
