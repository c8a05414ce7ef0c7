/*
 * Checks the conversions, the refusals and the managed fallback of the checked call against a
 * small assembly registered through the runtime's class macros. The Receiver methods write what
 * they got into one static string; Call presets that string, invokes, and returns it, so a test
 * compares text to learn what ran and with which value. SetupCoroutine writes to the same string,
 * which makes the fallback visible as "InvokeMember" and the method name. The assembly is the only
 * loaded image, so it also plays the engine image in which the fallback is looked up.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingCheckedCall.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScannedTestFixture.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace checkedcalltests
{
// The classes below, SetupCoroutine included, are registered under this one name, which the
// fixture then opens.
constexpr const char* kAssembly = "CheckedCallTests.dll";
using scriptrt::ManagedObject;

// A value type with two fields, so that passing it by value shows both arriving, and in the right
// order.
struct Point
{
    SCRIPTRT_MANAGED_CLASS(Point)
    int32_t x = 0;
    int32_t y = 0;
};

// Base and Special form a one-step hierarchy: a Special fits a Base parameter, a Base does not fit
// a Special parameter.
class Base : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Base)
};
class Special : public Base
{
    SCRIPTRT_MANAGED_CLASS(Special)
};

// Records the last call and what it received, as text.
class Receiver : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Receiver)
public:
    // Static because SetupCoroutine::InvokeMember, which has no Receiver at hand, records here
    // too.
    static std::string s_Last;
    // std::to_string prints six decimals, so 1.5 is recorded as "double 1.500000". The leading
    // word tells which parameter type received the value.
    void TakeDouble(double value) { s_Last = "double " + std::to_string(value); }
    void TakeFloat(float value) { s_Last = "float " + std::to_string(value); }
    void TakeInt(int32_t value) { s_Last = "int " + std::to_string(value); }
    void TakeBool(bool value) { s_Last = value ? "bool true" : "bool false"; }
    void TakeString(scriptrt::String* value) { s_Last = "string " + scriptrt::StringToUTF8(value); }
    void TakeObject(ManagedObject* value) { s_Last = value != nullptr ? "object" : "object null"; }
    void TakePoint(Point value) { s_Last = "point " + std::to_string(value.x) + "," + std::to_string(value.y); }
    void TakeBase(Base*) { s_Last = "base"; }
    void TakeSpecial(Special*) { s_Last = "special"; }
    void TakeTwo(int32_t, int32_t) { s_Last = "two"; }
    // Also returns a value, for the test that reads the boxed result.
    int32_t NoArguments()
    {
        s_Last = "none";
        return 3;
    }
};
std::string Receiver::s_Last;

// The engine's fallback that resolves a call on the managed side.
class SetupCoroutine : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SetupCoroutine)
public:
    // Has to be static, since the native lookup asks for static methods only, and has to take
    // target, name and argument in the order in which the fallback adds them.
    static ManagedObject* InvokeMember(ManagedObject*, scriptrt::String* name, ManagedObject*)
    {
        Receiver::s_Last = "InvokeMember " + scriptrt::StringToUTF8(name);
        return nullptr;
    }
};

SCRIPTRT_VALUE_TYPE(Point, kAssembly, "Game", "Point")
{
    c.AddField("x", &Point::x);
    c.AddField("y", &Point::y);
}
SCRIPTRT_CLASS(Base, kAssembly, "Game", "Base", ManagedObject) {}
SCRIPTRT_CLASS(Special, kAssembly, "Game", "Special", Base) {}
SCRIPTRT_CLASS(Receiver, kAssembly, "Game", "Receiver", ManagedObject)
{
    c.AddMethod<&Receiver::TakeDouble>("TakeDouble");
    c.AddMethod<&Receiver::TakeFloat>("TakeFloat");
    c.AddMethod<&Receiver::TakeInt>("TakeInt");
    c.AddMethod<&Receiver::TakeBool>("TakeBool");
    c.AddMethod<&Receiver::TakeString>("TakeString");
    c.AddMethod<&Receiver::TakeObject>("TakeObject");
    c.AddMethod<&Receiver::TakePoint>("TakePoint");
    c.AddMethod<&Receiver::TakeBase>("TakeBase");
    c.AddMethod<&Receiver::TakeSpecial>("TakeSpecial");
    c.AddMethod<&Receiver::TakeTwo>("TakeTwo");
    c.AddMethod<&Receiver::NoArguments>("NoArguments");
}
// Registered in "VantoEngine" instead of "Game", because the fallback asks the engine image for
// exactly that namespace and name.
SCRIPTRT_CLASS(SetupCoroutine, kAssembly, "VantoEngine", "SetupCoroutine", ManagedObject)
{
    c.AddMethod<&SetupCoroutine::InvokeMember>("InvokeMember");
}

// Its managed fields are scanned by the collector.
class ScriptingCheckedCallTest : public testing::Test, public scriptrt::ScannedTestFixture
{
protected:
    // The image list must be filled before the first call, since the fallback finds SetupCoroutine
    // through image 0. A failed ASSERT_NE leaves SetUp at once, so a null image is not registered.
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly(kAssembly);
        ASSERT_NE(nullptr, image);
        SetLoadedScriptingImages(&image, 1);
        Receiver::s_Last.clear();
        m_Receiver = scriptrt::ObjectNew(Receiver::StaticClass());
    }
    // The image list outlives the fixture, so it is emptied here to keep one test's image out of
    // the next.
    void TearDown() override { ClearLoadedScriptingAssemblies(); }

    // Runs one Receiver method by name and returns what was recorded. The preset "not called"
    // survives only if neither the method nor InvokeMember ran, which tells a refusal from a call.
    // The lookup's -1 accepts any parameter count, and 42 is the instance ID that the log test
    // expects back.
    std::string Call(const char* method, ScriptingObject* argument)
    {
        Receiver::s_Last = "not called";
        ScriptingObject* exception = nullptr;
        InvokeWithCheckedArgument(m_Receiver, ScriptingClassGetMethodByName(Receiver::StaticClass(), method, -1),
                                  argument, 42, &exception);
        EXPECT_EQ(nullptr, exception);
        return Receiver::s_Last;
    }
    template <class T> static ScriptingObject* Box(T value)
    {
        return ScriptingValueBox(scriptrt::ClassFor<T>(), &value);
    }

    ScriptingObject* m_Receiver = nullptr;
};

TEST_F(ScriptingCheckedCallTest, ArgumentsAreConvertedToTheParameter)
{
    Point point;
    point.x = 3, point.y = -4;
    // The rows cover equal kinds, widening, narrowing and reference types. The expected
    // floating-point values are exact in binary, so comparing their text is reliable; -2.9 and
    // 2.9f show truncation toward zero.
    const struct
    {
        const char* method;
        ScriptingObject* argument;
        std::string received;
    } cases[] = {
        {"TakeDouble", Box(1.5f), "double 1.500000"},
        {"TakeDouble", Box(int32_t{7}), "double 7.000000"},
        {"TakeDouble", Box(2.25), "double 2.250000"},
        {"TakeFloat", Box(int32_t{-2}), "float -2.000000"},
        {"TakeFloat", Box(0.5), "float 0.500000"},
        {"TakeInt", Box(-2.9), "int -2"},
        {"TakeInt", Box(2.9f), "int 2"},
        {"TakeInt", Box(int32_t{11}), "int 11"},
        {"TakeBool", Box(true), "bool true"},
        {"TakeString", scriptrt::StringNew("hello"), "string hello"},
        {"TakeObject", Box(int32_t{1}), "object"},
        {"TakePoint", ScriptingValueBox(Point::StaticClass(), &point), "point 3,-4"},
        {"TakeBase", scriptrt::ObjectNew(Special::StaticClass()), "base"},
        {"NoArguments", Box(int32_t{5}), "none"}, // an argument for no parameter is dropped
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.received, Call(c.method, c.argument)) << c.method;
}

// Three pairs without a conversion rule: a string for an int, a Base where a Special is declared,
// and an int for a bool, which are both primitive but have different codes.
TEST_F(ScriptingCheckedCallTest, UnconvertedArgumentsGoThroughTheManagedSide)
{
    EXPECT_EQ("InvokeMember TakeInt", Call("TakeInt", scriptrt::StringNew("12")));
    EXPECT_EQ("InvokeMember TakeSpecial", Call("TakeSpecial", scriptrt::ObjectNew(Base::StaticClass())));
    EXPECT_EQ("InvokeMember TakeBool", Call("TakeBool", Box(int32_t{1})));
}

// TakeTwo is refused for its parameter count and TakeInt for the null argument. Each refusal logs
// one message, so the messages stand in call order.
TEST_F(ScriptingCheckedCallTest, ParameterCountMismatchesAreReportedAndNotCalled)
{
    LogCapture log;
    EXPECT_EQ("not called", Call("TakeTwo", Box(int32_t{1})));
    EXPECT_EQ("not called", Call("TakeInt", nullptr));
    const std::vector<LogCapture::Message> messages = log.Messages();
    ASSERT_EQ(2u, messages.size());
    EXPECT_EQ("Failed to call function TakeTwo of class Receiver\nCalling function TakeTwo with 1 parameter but the "
              "function requires 2.",
              messages[0].text);
    EXPECT_EQ("Failed to call function TakeInt of class Receiver\nCalling function TakeInt with no parameters but "
              "the function requires 1.",
              messages[1].text);
    EXPECT_EQ(42, messages[0].instanceID);
}

// The int32 result comes back boxed and is unboxed before the comparison. The null argument is no
// obstacle here, because the method declares no parameter.
TEST_F(ScriptingCheckedCallTest, ResultOfTheCallIsReturned)
{
    ScriptingObject* exception = nullptr;
    ScriptingObject* result = InvokeWithCheckedArgument(
        m_Receiver, ScriptingClassGetMethodByName(Receiver::StaticClass(), "NoArguments", -1), nullptr, 0, &exception);
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(3, *static_cast<int32_t*>(ScriptingObjectUnbox(result)));
}
} // namespace checkedcalltests
