/*
 * Checks how the setup helpers step an enumerator and call a method by name, using small managed
 * fixtures defined here. Two coroutines give InvokeMoveNext something to run: one logs its steps
 * in a shared list, the other raises an exception. A registered target class gives InvokeMember
 * methods with no argument, with a float argument and with private access. The fixture starts the
 * runtime and empties the list before each test, so the order of the tests does not matter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ScriptingAPI/Core/SetupCoroutine.h"
#include "ScriptingAPI/ScriptingApiTestSupport.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace setupcoroutinetests
{
using scriptrt::ManagedObject;

// Shared by the coroutine and the tests. It shows which parts of the body have run, not just what
// MoveNext returned.
std::vector<std::string> s_SetupCoroutineSteps;

// Creating the enumerator runs none of the body. The first MoveNext logs "first" and stops at the
// yield; the second logs "second" and runs off the end.
scriptrt::Enumerator SetupCoroutineTwoSteps()
{
    s_SetupCoroutineSteps.push_back("first");
    co_yield nullptr;
    s_SetupCoroutineSteps.push_back("second");
}

scriptrt::Enumerator SetupCoroutineFailing()
{
    // Raised when the enumerator is stepped, so the exception has to travel out through
    // InvokeMoveNext.
    scriptrt::RaiseCoreException("InvalidOperationException", "step failed");
    co_return;
}

class SetupCoroutineTarget : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SetupCoroutineTarget)
public:
    scriptrt::String* NoArgument() { return scriptrt::StringNew("no argument"); }
    // std::to_string prints six decimals, so a factor of 1.5 gives "3.000000".
    scriptrt::String* Scaled(float factor) { return scriptrt::StringNew(std::to_string(factor * 2.0f).c_str()); }
    scriptrt::String* Hidden() { return scriptrt::StringNew("hidden"); }
};

SCRIPTRT_CLASS(SetupCoroutineTarget, "SetupCoroutineTests.dll", "Game", "SetupCoroutineTarget", ManagedObject)
{
    c.AddMethod<&SetupCoroutineTarget::NoArgument>("NoArgument");
    c.AddMethod<&SetupCoroutineTarget::Scaled>("Scaled");
    c.AddMethod<&SetupCoroutineTarget::Hidden>("Hidden", 0x1); // private
}

class SetupCoroutineTest : public testing::Test
{
protected:
    void SetUp() override
    {
        scriptrt::Initialize();
        s_SetupCoroutineSteps.clear();
    }
};

// A zero address throws before the enumerator is touched; otherwise exactly one byte is written.
TEST_F(SetupCoroutineTest, InvokeMoveNextWritesOneByteAndRefusesAZeroAddress)
{
    ManagedObject* enumerator = SetupCoroutineTwoSteps();
    std::string raised;
    try
    {
        VantoEngine::SetupCoroutine::InvokeMoveNext(enumerator, nullptr);
    }
    catch (const scriptrt::ManagedException& exception)
    {
        auto* error = static_cast<scriptrt::ArgumentException*>(exception.Object());
        raised = scriptrt::ObjectGetClass(error)->name + ": " + scriptrt::StringToUTF8(error->message) + " (" +
                 scriptrt::StringToUTF8(error->paramName) + ")";
    }
    EXPECT_EQ("ArgumentException: Return value address cannot be 0. (returnValueAddress)", raised);
    EXPECT_TRUE(s_SetupCoroutineSteps.empty());

    // The 0xAA bytes on both sides reveal a write wider than one byte. The middle byte becomes 1
    // at the yield and 0 when the body ends.
    uint8_t bytes[3] = {0xAA, 0xAA, 0xAA};
    VantoEngine::SetupCoroutine::InvokeMoveNext(enumerator, &bytes[1]);
    EXPECT_EQ((std::vector<uint8_t>{0xAA, 1, 0xAA}), std::vector<uint8_t>(bytes, bytes + 3));
    VantoEngine::SetupCoroutine::InvokeMoveNext(enumerator, &bytes[1]);
    EXPECT_EQ((std::vector<uint8_t>{0xAA, 0, 0xAA}), std::vector<uint8_t>(bytes, bytes + 3));
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), s_SetupCoroutineSteps);
}

TEST_F(SetupCoroutineTest, InvokeMoveNextLetsTheEnumeratorsExceptionThroughAndStoresNothing)
{
    // 0xAA is neither 0 nor 1, so a result stored despite the exception would show.
    uint8_t result = 0xAA;
    const std::string raised = scriptingapitests::Raised(
        [&] { VantoEngine::SetupCoroutine::InvokeMoveNext(SetupCoroutineFailing(), &result); });
    EXPECT_EQ("System.InvalidOperationException: step failed", raised);
    EXPECT_EQ(0xAA, result);
}

TEST_F(SetupCoroutineTest, InvokeMemberFindsTheMethodByNameAndArgument)
{
    ManagedObject* target = scriptrt::ObjectNew(SetupCoroutineTarget::StaticClass());
    const auto call = [&](const char* name, ManagedObject* argument)
    {
        return scriptrt::StringToUTF8(static_cast<scriptrt::String*>(
            VantoEngine::SetupCoroutine::InvokeMember(target, scriptrt::StringNew(name), argument)));
    };
    // The float is boxed because InvokeMember takes its argument as a managed object; null stands
    // for no argument.
    const float factor = 1.5f;
    EXPECT_EQ("no argument", call("NoArgument", nullptr));
    EXPECT_EQ("3.000000", call("Scaled", scriptrt::ValueBox(scriptrt::ClassFor<float>(), &factor)));
    EXPECT_EQ("hidden", call("Hidden", nullptr));

    const std::string missing = scriptingapitests::Raised([&] { call("Missing", nullptr); });
    EXPECT_EQ("System.MissingMethodException: Game.SetupCoroutineTarget.Missing", missing);
    // The name matches here but the argument does not, so the error is about conversion instead of
    // a missing method.
    const std::string wrongType = scriptingapitests::Raised([&] { call("Scaled", scriptrt::StringNew("x")); });
    EXPECT_EQ("System.ArgumentException: Object of type 'System.String' cannot be converted to type 'System.Single'.",
              wrongType);
}
} // namespace setupcoroutinetests
