// The Java bridge over the engine's own natives, which are inert on this platform: every operation
// answers zero, null or false, nothing is ever pending, and a handle cannot be made.

#include <gtest/gtest.h>

#include "Runtime/Scripting/NativeBindings.h"
#include "ScriptingAPI/Platform/JavaBridge.h"
#include "ScriptingAPI/Platform/JavaHandles.h"
#include "ScriptingAPI/ScriptingApiTestSupport.h"

namespace
{
using scriptrt::ManagedObject;
using VantoEngine::AndroidJNI;
using VantoEngine::AndroidJNIChecked;
using VantoEngine::AndroidJNIHelperInternal;
using VantoEngine::JavaClassHandle;
using VantoEngine::JavaObjectHandle;
using VantoEngine::jvalue;

// The tests start the scripting runtime and register the engine's internal calls first, since the
// operations under test go through those natives. Text makes the managed strings they take.
class JavaBridgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scriptrt::Initialize();
        RegisterAllInternalCalls();
    }
    static scriptrt::String* Text(const char* text) { return scriptrt::StringNew(text); }
};

// The reference is an arbitrary non-null value, so the zero answers do not come from a null
// argument. The calls without a result have nothing to compare: they pass by returning, as an
// escaping exception would fail the test.
TEST_F(JavaBridgeTest, CheckedOperationsAnswerZeroAndNeverRaise)
{
    void* const someReference = reinterpret_cast<void*>(0x1234);
    auto* none = scriptrt::NewArray<jvalue>(0);
    EXPECT_EQ(nullptr, AndroidJNIChecked::FindClass(Text("java/lang/Object")));
    EXPECT_EQ(nullptr, AndroidJNIChecked::GetMethodID(someReference, Text("run"), Text("()V")));
    EXPECT_EQ(nullptr, AndroidJNIChecked::NewStringUTF(Text("text")));
    EXPECT_EQ(nullptr, AndroidJNIChecked::GetStringUTFChars(someReference));
    EXPECT_EQ(nullptr, AndroidJNIChecked::CallStringMethod(someReference, someReference, none));
    EXPECT_EQ(0, AndroidJNIChecked::CallIntMethod(someReference, someReference, none));
    EXPECT_FALSE(AndroidJNIChecked::CallStaticBooleanMethod(someReference, someReference, none));
    EXPECT_EQ(0.0, AndroidJNIChecked::GetStaticDoubleField(someReference, someReference));
    EXPECT_EQ(0, AndroidJNIChecked::GetArrayLength(someReference));
    EXPECT_EQ(nullptr, AndroidJNIChecked::FromIntArray(someReference));
    AndroidJNIChecked::SetLongField(someReference, someReference, 5);
    AndroidJNIChecked::CallStaticVoidMethod(someReference, someReference, none);
    AndroidJNIChecked::DeleteLocalRef(someReference);
    AndroidJNIChecked::CheckException();
    EXPECT_EQ(nullptr, AndroidJNI::ExceptionOccurred());
    EXPECT_EQ(nullptr, VantoEngine::AndroidJNIHelper::CreateJavaProxy(nullptr));
}

// The reflection lookup answers zero without raising, so the plain lookup is never tried.
TEST_F(JavaBridgeTest, MembersResolveToZero)
{
    auto* arguments = scriptrt::NewArray<ManagedObject*>(0);
    // The overload that takes an argument array builds the descriptor itself, here from an empty
    // array. The lookup then hands back null, its conversion to an id is null too, and that null
    // is returned as it stands.
    EXPECT_EQ(nullptr, AndroidJNIHelperInternal::ResolveMethodID(nullptr, Text("run"), arguments, false));
    EXPECT_EQ(nullptr, AndroidJNIHelperInternal::ResolveFieldID<int32_t>(nullptr, Text("count"), true));
    EXPECT_EQ(nullptr, AndroidJNIHelperInternal::ResolveConstructorID(nullptr, arguments));
}

// Both constructors look the class up through the class of classes, whose own handle is made from
// what FindClass answers. That is null here, so the class handle's message appears even when an
// object handle was asked for. Finding the message at position 0 means that the raised text begins
// with it.
TEST_F(JavaBridgeTest, HandlesCannotBeMadeByNameTheClassOfClassesIsZero)
{
    const std::string object =
        scriptingapitests::Raised([] { JavaObjectHandle::New(Text("java/lang/String"), nullptr); });
    EXPECT_EQ(0u, object.find("System.Exception: A Java class handle cannot be made over a null reference.")) << object;
    const std::string klass = scriptingapitests::Raised([] { JavaClassHandle::New(Text("java/lang/String")); });
    EXPECT_EQ(0u, klass.find("System.Exception: A Java class handle cannot be made over a null reference.")) << klass;
}
} // namespace
