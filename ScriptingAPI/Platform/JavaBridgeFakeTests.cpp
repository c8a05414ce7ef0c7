// The Java bridge's scripting side over a fake Java virtual machine: lookups are answered, references
// counted, and a Java exception can be left pending after any raw operation.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "ScriptingAPI/Platform/JavaBridge.h"
#include "ScriptingAPI/Platform/JavaHandles.h"
#include "ScriptingAPI/Platform/JavaPlatformNames.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"

namespace javabridgefaketests
{
using scriptrt::ManagedObject;
using scriptrt::String;
using VantoEngine::AndroidJNIChecked;
using VantoEngine::AndroidJNIHelperInternal;
using VantoEngine::JavaBridgeException;
using VantoEngine::JavaClassHandle;
using VantoEngine::JavaObjectHandle;
using VantoEngine::jvalue;
using VantoEngine::JValueArray;
using VantoEngine::ObjectArray;

// Turns a number into a reference. The fakes compare, store and look up these values but never
// dereference them, so a test may pick any number that does not collide with the fixed answers
// below.
void* Ref(uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

// NewGlobalRef sets this bit, so a global reference differs from the local one it came from and
// still shows its origin: 0xAB becomes 0x1000AB. The numbers used for local references have to
// stay below it, as 0xC1A55 does.
constexpr uintptr_t kGlobalBit = 0x100000;
constexpr uintptr_t kThrowable = 0x7000;
constexpr uintptr_t kDefaultObjectClass = 0x3000;

// One reflection-helper lookup: the member name and descriptor it was asked for.
struct Lookup
{
    // Constructor lookups arrive without a name and are stored under "<init>".
    std::string name;
    std::string descriptor;
};

// The whole state of the fake machine. Assigning FakeJava{} forgets the recorded calls, the armed
// failures and the registered classes at once. Tests do this between steps, so that a release seen
// earlier cannot satisfy a later check. It also restarts string references at 0x1000.
struct FakeJava
{
    std::vector<std::string> calls;   // raw operations, in order
    std::vector<std::string> strings; // texts of NewStringUTF; reference = 0x1000 + index
    std::vector<void*> deletedLocal;
    std::vector<void*> deletedGlobal;
    std::vector<Lookup> lookups;                  // through the reflection helper
    std::vector<Lookup> plainLookups;             // through GetMethodID and its kin
    // While this is set, CallStringMethod answers with the exception's description instead of a
    // class name.
    bool describing = false;                      // between ExceptionClear and the trace query
    std::map<uintptr_t, uintptr_t> objectClasses; // GetObjectClass answers; default kDefaultObjectClass
    std::map<std::string, uintptr_t> classes;     // FindClass answers beyond the fixed ones
    // Stays armed until it is changed or the state is reset, so each further call of the named
    // operation leaves the exception pending again.
    std::string pendAfter;                        // leave a Java exception pending after this operation
    std::string throwIn;                          // raise a scripting exception from this operation
    std::string description = "java.lang.IllegalStateException: broken";
    std::string trace = "\tat com.example.Thing.run(Thing.java:1)\n";
    std::string className = "com.example.Thing";
    void* objectResult = nullptr; // CallObjectMethod
    int32_t intResult = 0;
    // Starts as a value that is neither null nor a class answer, so a test that finds null or a
    // class here knows ToObjectArray really ran.
    void* toObjectArrayClass = Ref(1);
    void* pending = nullptr;
    int proxies = 0;
};
FakeJava s_Java;

// First step of most raw operations. The order matters: the call is recorded, then a Java
// exception is left pending, then a scripting exception is raised. One operation can therefore do
// both. When it raises, the rest of the fake is skipped: a throwing DeleteLocalRef would show in
// calls but not in deletedLocal.
void Raw(const char* name)
{
    s_Java.calls.emplace_back(name);
    if (s_Java.pendAfter == name)
        s_Java.pending = Ref(kThrowable);
    if (s_Java.throwIn == name)
        scriptrt::RaiseCoreException("InvalidOperationException", "raw %s failed", name);
}

std::string TextOf(void* reference)
{
    // The subtraction is unsigned, so a reference below 0x1000 wraps to a huge index and gives an
    // empty text like one past the end. With two strings made, 0x1001 gives the second and 0x1002
    // gives nothing.
    const uintptr_t index = reinterpret_cast<uintptr_t>(reference) - 0x1000;
    return index < s_Java.strings.size() ? s_Java.strings[index] : std::string();
}

void FindClass(String* name, void** result)
{
    Raw("FindClass");
    const std::string text = scriptrt::StringToUTF8(name);
    static const std::map<std::string, uintptr_t> kFixed = {{"java/lang/Class", 0xC1A55},
                                                            {"java/lang/Object", 0x0B1EC},
                                                            {"java/lang/String", 0x57219},
                                                            {"java/lang/Throwable", 0x7412},
                                                            {"android/util/Log", 0x1069}};
    // Classes registered by a test win over the fixed ones, and a name known to neither gets
    // 0x2000. No lookup fails with null here.
    auto found = s_Java.classes.find(text);
    auto fixed = kFixed.find(text);
    *result = Ref(found != s_Java.classes.end() ? found->second : fixed != kFixed.end() ? fixed->second : 0x2000);
}
// Not recorded through Raw, so the check made around a checked call does not show up in calls and
// tests can compare that list exactly. Asking does not clear the exception.
void ExceptionOccurred(void** result)
{
    *result = s_Java.pending;
}
void ExceptionClear()
{
    Raw("ExceptionClear");
    s_Java.pending = nullptr;
    // From here until the trace query, a string call is taken as the question for the exception's
    // description.
    s_Java.describing = true;
}
// Null stays null; with the bit set it would look like a live reference. The same object gets the
// same global number each time, so several global references to it are told apart only by how
// often they are deleted.
void NewGlobalRef(void* reference, void** result)
{
    *result = reference != nullptr ? Ref(reinterpret_cast<uintptr_t>(reference) | kGlobalBit) : nullptr;
}
void DeleteGlobalRef(void* reference)
{
    Raw("DeleteGlobalRef");
    // Kept in order and with duplicates, so a double release shows when the whole list is
    // compared.
    s_Java.deletedGlobal.push_back(reference);
}
void DeleteLocalRef(void* reference)
{
    Raw("DeleteLocalRef");
    s_Java.deletedLocal.push_back(reference);
}
void GetObjectClass(void* object, void** result)
{
    Raw("GetObjectClass");
    auto found = s_Java.objectClasses.find(reinterpret_cast<uintptr_t>(object));
    *result = Ref(found != s_Java.objectClasses.end() ? found->second : kDefaultObjectClass);
}
// Serves the method and field lookups, static or not. All four are recorded as "GetMethodID", so
// Count cannot tell them apart.
void GetMemberID(void*, String* name, String* descriptor, void** result)
{
    Raw("GetMethodID");
    s_Java.plainLookups.push_back({scriptrt::StringToUTF8(name), scriptrt::StringToUTF8(descriptor)});
    *result = Ref(0x4000);
}
void NewStringUTF(String* text, void** result)
{
    Raw("NewStringUTF");
    // The text is stored first and the reference is taken from the new size: the first string is
    // 0x1000, the second 0x1001. TextOf reverses this.
    s_Java.strings.push_back(scriptrt::StringToUTF8(text));
    *result = Ref(0x1000 + s_Java.strings.size() - 1);
}
// The reflection helper's lookups: (class, name or descriptor[, descriptor, static flag]).
void CallStaticObjectMethod(void*, void*, JValueArray* arguments, void** result)
{
    Raw("CallStaticObjectMethod");
    // The argument count alone tells the calls apart. Four arguments carry the name at index 1 and
    // the descriptor at index 2; two are a constructor lookup with its descriptor at index 1. Any
    // other count is answered with objectResult, so a test's own static call must not have two or
    // four arguments to get that answer.
    if (arguments->Length() == 4)
        s_Java.lookups.push_back({TextOf((*arguments)[1].l), TextOf((*arguments)[2].l)});
    else if (arguments->Length() == 2)
        s_Java.lookups.push_back({"<init>", TextOf((*arguments)[1].l)});
    else
    {
        *result = s_Java.objectResult; // a script's own static call
        return;
    }
    *result = Ref(0x5000);
}
// Turns the member found by the helper (0x5000) into a member ID. A null member gives a null ID,
// so a failed lookup does not look resolved.
void FromReflected(void* member, void** result)
{
    Raw("FromReflected");
    *result = member != nullptr ? Ref(0x6000) : nullptr;
}
String* CallStringMethod(void*, void*, JValueArray*)
{
    Raw("CallStringMethod");
    // The same native serves two questions: what the exception says, between ExceptionClear and
    // the trace query, and otherwise the name of a class.
    return scriptrt::StringNew(s_Java.describing ? s_Java.description.c_str() : s_Java.className.c_str());
}
String* CallStaticStringMethod(void*, void*, JValueArray* arguments)
{
    Raw("CallStaticStringMethod");
    // The trace query is the one use of this fake, so it also checks that the throwable is passed
    // as first argument. That the throwable is still wanted here is why it cannot be released
    // before the description is complete.
    EXPECT_EQ(Ref(kThrowable), (*arguments)[0].l);
    s_Java.describing = false;
    return scriptrt::StringNew(s_Java.trace.c_str());
}
void CallObjectMethod(void*, void*, JValueArray*, void** result)
{
    Raw("CallObjectMethod");
    *result = s_Java.objectResult;
}
int32_t CallIntMethod(void*, void*, JValueArray*)
{
    Raw("CallIntMethod");
    return s_Java.intResult;
}
void CallVoidMethod(void*, void*, JValueArray*)
{
    Raw("CallVoidMethod");
}
void SetObjectField(void*, void*, void*)
{
    Raw("SetObjectField");
}
void ToObjectArray(scriptrt::TypedArray<void*>*, void* elementClass, void** result)
{
    Raw("ToObjectArray");
    // Kept because the choice of element class is what the handle array test checks.
    s_Java.toObjectArrayClass = elementClass;
    *result = Ref(0x8000);
}
void NewObject(void*, void*, JValueArray*, void** result)
{
    Raw("NewObject");
    *result = Ref(0x9000);
}
void NewObjectArray(int32_t, void*, void*, void** result)
{
    Raw("NewObjectArray");
    *result = Ref(0xB000);
}
void SetObjectArrayElement(void*, int32_t, void*)
{
    Raw("SetObjectArrayElement");
}
void CreateJavaProxy(VantoEngine::AndroidJavaProxy*, void** result)
{
    ++s_Java.proxies;
    *result = Ref(0xA000);
}

// Installs `function` as the native of VantoEngine.AndroidJNI's `member`.
template <typename Function> void AddJavaFake(const char* member, Function function)
{
    // The cast drops the function's type, so nothing checks that a fake matches the native it
    // stands for; a changed native signature has to be carried over by hand. In this file the
    // members with the INTERNAL_CALL_ prefix return references through a last void** parameter,
    // the others return directly. Adding a member again replaces its fake, which the race test
    // relies on.
    scriptrt::AddInternalCall((std::string("VantoEngine.AndroidJNI::") + member).c_str(),
                              reinterpret_cast<void*>(function));
}

class JavaBridgeFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        ScriptingApiFakeTest::SetUp();
        AddJavaFake("INTERNAL_CALL_FindClass", &FindClass);
        AddJavaFake("INTERNAL_CALL_ExceptionOccurred", &ExceptionOccurred);
        AddJavaFake("ExceptionClear", &ExceptionClear);
        AddJavaFake("INTERNAL_CALL_NewGlobalRef", &NewGlobalRef);
        AddJavaFake("DeleteGlobalRef", &DeleteGlobalRef);
        AddJavaFake("DeleteLocalRef", &DeleteLocalRef);
        AddJavaFake("INTERNAL_CALL_GetObjectClass", &GetObjectClass);
        AddJavaFake("INTERNAL_CALL_GetMethodID", &GetMemberID);
        AddJavaFake("INTERNAL_CALL_GetStaticMethodID", &GetMemberID);
        AddJavaFake("INTERNAL_CALL_GetFieldID", &GetMemberID);
        AddJavaFake("INTERNAL_CALL_GetStaticFieldID", &GetMemberID);
        AddJavaFake("INTERNAL_CALL_NewStringUTF", &NewStringUTF);
        AddJavaFake("INTERNAL_CALL_CallStaticObjectMethod", &CallStaticObjectMethod);
        AddJavaFake("INTERNAL_CALL_FromReflectedMethod", &FromReflected);
        AddJavaFake("INTERNAL_CALL_FromReflectedField", &FromReflected);
        AddJavaFake("CallStringMethod", &CallStringMethod);
        AddJavaFake("CallStaticStringMethod", &CallStaticStringMethod);
        AddJavaFake("INTERNAL_CALL_CallObjectMethod", &CallObjectMethod);
        AddJavaFake("CallIntMethod", &CallIntMethod);
        AddJavaFake("CallVoidMethod", &CallVoidMethod);
        AddJavaFake("SetObjectField", &SetObjectField);
        AddJavaFake("INTERNAL_CALL_ToObjectArray", &ToObjectArray);
        AddJavaFake("INTERNAL_CALL_NewObject", &NewObject);
        AddJavaFake("INTERNAL_CALL_NewObjectArray", &NewObjectArray);
        AddJavaFake("SetObjectArrayElement", &SetObjectArrayElement);
        scriptrt::AddInternalCall("VantoEngine.AndroidJNIHelper::INTERNAL_CALL_CreateJavaProxy",
                                  reinterpret_cast<void*>(&CreateJavaProxy));
        // Done last, so each test starts with empty records whatever ran during the set-up.
        s_Java = FakeJava{};
    }
    void TearDown() override
    {
        s_Java = FakeJava{};
        ScriptingApiFakeTest::TearDown();
    }

    static size_t Count(const char* name)
    {
        size_t count = 0;
        for (const std::string& call : s_Java.calls)
            count += call == name ? 1 : 0;
        return count;
    }
    // Tells whether a reference was released at least once, not how often or in which order. Tests
    // that need exactness compare the whole list.
    static bool Deleted(const std::vector<void*>& list, void* reference)
    {
        for (void* deleted : list)
            if (deleted == reference)
                return true;
        return false;
    }
    // Null values keep their place in the array, so a test can pass a null argument in the middle
    // of others.
    static ObjectArray* Arguments(std::initializer_list<ManagedObject*> values)
    {
        ObjectArray* made = scriptrt::NewArray<ManagedObject*>(values.size());
        size_t i = 0;
        for (ManagedObject* value : values)
            (*made)[i++] = value;
        return made;
    }
    template <class T> static ManagedObject* Box(T value)
    {
        return scriptrt::ValueBox(scriptrt::ClassFor<T>(), &value);
    }
    static String* Text(const char* text) { return scriptrt::StringNew(text); }
    static ManagedObject* TypeOf(scriptrt::Class* klass) { return AndroidJNIHelperInternal::SystemTypeOf(klass); }
    static std::string Signature(ManagedObject* value)
    {
        return scriptrt::StringToUTF8(AndroidJNIHelperInternal::BuildSignature(value));
    }
    // A handle over a Java object whose class is `javaClass`.
    static JavaObjectHandle* Handle(uintptr_t object, uintptr_t javaClass = kDefaultObjectClass)
    {
        // Registered before the handle is made, because making it asks for the object's class and
        // keeps a global reference to it. Handle(0xAB, 0xF00) thus ends up holding 0x1000AB and
        // 0x100F00.
        s_Java.objectClasses[object] = javaClass;
        return JavaObjectHandle::NewFromReference(Ref(object));
    }
};

// The delete fakes record each arrival, so an empty list proves that null was stopped in the
// checked layer. The exact comparison at the end also shows that non-null references are passed on
// once each.
TEST_F(JavaBridgeFakeTest, CheckedDeletesOfZeroNeverReachTheRawLayer)
{
    AndroidJNIChecked::DeleteLocalRef(nullptr);
    AndroidJNIChecked::DeleteGlobalRef(nullptr);
    EXPECT_TRUE(s_Java.calls.empty());
    AndroidJNIChecked::DeleteLocalRef(Ref(5));
    AndroidJNIChecked::DeleteGlobalRef(Ref(6));
    EXPECT_EQ((std::vector<std::string>{"DeleteLocalRef", "DeleteGlobalRef"}), s_Java.calls);
}

// Failure is judged by a pending exception and not by the result, so 0 and -1 must come back as
// ordinary answers.
TEST_F(JavaBridgeFakeTest, ACheckedCallWithNothingPendingReturnsTheRawResultZeroIncluded)
{
    for (int32_t answer : {0, 42, -1})
    {
        s_Java.intResult = answer;
        EXPECT_EQ(answer, AndroidJNIChecked::CallIntMethod(Ref(1), Ref(2), scriptrt::NewArray<jvalue>(0)));
    }
    // The state is not reset inside the loop, so this covers all three answers.
    EXPECT_EQ(0u, Count("ExceptionClear"));
}

// The Java exception is cleared, described and raised as a bridge exception once the throwable and
// the two classes asked about it are released; it replaces what the raw call returned or raised.
TEST_F(JavaBridgeFakeTest, APendingJavaExceptionBecomesABridgeExceptionAfterTheReferencesAreReleased)
{
    // One of the two passes also raises a scripting exception from the same raw call. The pending
    // Java exception has to win there, and the cleanup has to be the same.
    for (const char* rawAlsoThrows : {"", "CallIntMethod"})
    {
        s_Java = FakeJava{};
        s_Java.pendAfter = "CallIntMethod";
        s_Java.throwIn = rawAlsoThrows;
        try
        {
            AndroidJNIChecked::CallIntMethod(Ref(1), Ref(2), scriptrt::NewArray<jvalue>(0));
            ADD_FAILURE() << "nothing raised";
        }
        catch (const scriptrt::ManagedException& raised)
        {
            // Checked for the exact class, and fatally, because the cast that follows is
            // unchecked.
            ASSERT_EQ(JavaBridgeException::StaticClass(), scriptrt::ObjectGetClass(raised.Object()));
            auto* exception = static_cast<JavaBridgeException*>(raised.Object());
            EXPECT_EQ(s_Java.description, scriptrt::StringToUTF8(exception->GetMessage()));
            EXPECT_EQ(s_Java.trace, scriptrt::StringToUTF8(exception->m_JavaStackTrace));
        }
        EXPECT_EQ(nullptr, s_Java.pending);
        EXPECT_TRUE(Deleted(s_Java.deletedLocal, Ref(kThrowable)));
        // 0x7412 and 0x1069 are the FindClass answers for java/lang/Throwable and
        // android/util/Log, the two classes needed to describe the exception.
        EXPECT_TRUE(Deleted(s_Java.deletedLocal, Ref(0x7412)));
        EXPECT_TRUE(Deleted(s_Java.deletedLocal, Ref(0x1069)));
        // A delete as last raw operation shows that Java was asked nothing more after the releases
        // began to finish.
        EXPECT_EQ("DeleteLocalRef", s_Java.calls.back());
    }

    // The raw call raised and nothing is pending: its own exception goes on.
    s_Java = FakeJava{};
    // pendAfter stays unset here, so the check after the call finds nothing to convert. The
    // message is compared as a prefix, since more text may follow it.
    s_Java.throwIn = "CallIntMethod";
    const std::string raised = scriptingapitests::Raised(
        [] { AndroidJNIChecked::CallIntMethod(Ref(1), Ref(2), scriptrt::NewArray<jvalue>(0)); });
    EXPECT_EQ(0u, raised.find("System.InvalidOperationException: raw CallIntMethod failed")) << raised;
}

// The two parts are joined without a separator: the Java trace brings its own final newline, and
// without a Java trace the scripting one stands alone.
TEST_F(JavaBridgeFakeTest, TheStackTraceIsTheJavaTraceFollowedByTheScriptingTrace)
{
    for (const char* javaTrace : {"", "\tat Thing.run()\n"})
    {
        JavaBridgeException* exception = JavaBridgeException::New(Text("broken"), Text(javaTrace));
        exception->stackTrace = Text("  at Game.Behaviour.Update ()");
        EXPECT_EQ(std::string(javaTrace) + "  at Game.Behaviour.Update ()",
                  scriptrt::StringToUTF8(exception->get_StackTrace()));
    }
}

// A boxed value is described by its own type, while a type object is described by the type it
// names: the boolean type gives "Z", not a class. Null counts as a plain object. A type without a
// Java counterpart, such as the unsigned integer, gives an empty text and raises nothing.
TEST_F(JavaBridgeFakeTest, SignaturesOfValuesAndTypes)
{
    const struct
    {
        const char* name;
        ManagedObject* subject;
        const char* expected;
    } cases[] = {
        {"null", nullptr, "Ljava/lang/Object;"},
        {"boxed integer", Box<int32_t>(3), "I"},
        {"boolean type", TypeOf(scriptrt::ClassFor<bool>()), "Z"},
        {"long type", TypeOf(scriptrt::ClassFor<int64_t>()), "J"},
        {"char type", TypeOf(scriptrt::ClassFor<char16_t>()), "C"},
        {"unsigned integer", Box<uint32_t>(3), ""},
        {"text", Text("a"), "Ljava/lang/String;"},
        {"text array type", TypeOf(scriptrt::ClassFor<scriptrt::TypedArray<String*>*>()), "[Ljava/lang/String;"},
        {"float array", scriptrt::NewArray<float>(2), "[F"},
        {"object handle type", TypeOf(JavaObjectHandle::StaticClass()), "Ljava/lang/Object;"},
        {"class handle type", TypeOf(JavaClassHandle::StaticClass()), "Ljava/lang/Class;"},
        {"runnable type", TypeOf(VantoEngine::JavaRunnableCallback::StaticClass()), "Ljava/lang/Runnable;"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(entry.expected, Signature(entry.subject)) << entry.name;
    // These descriptors come from the scripting types alone. A live object handle is the exception
    // and has its own test below.
    EXPECT_TRUE(s_Java.calls.empty()) << "no Java asked";

    // The list form joins the descriptors in parentheses and ends in V for no result; the form
    // with a type argument puts that type's descriptor there instead.
    EXPECT_EQ("(ILjava/lang/String;)V", scriptrt::StringToUTF8(AndroidJNIHelperInternal::BuildSignature(
                                            Arguments({Box<int32_t>(1), Text("x")}))));
    EXPECT_EQ("()Ljava/lang/Class;", scriptrt::StringToUTF8(AndroidJNIHelperInternal::BuildSignature<JavaClassHandle*>(
                                         scriptrt::NewArray<ManagedObject*>(0))));
}

// Unsupported types raise a plain System.Exception, and the colon in the prefix keeps more
// specific exceptions from matching. A null argument list is an error at this level, although a
// handle's Call accepts one.
TEST_F(JavaBridgeFakeTest, SignaturesThatCannotBeMadeRaise)
{
    ManagedObject* twoDimensions = TypeOf(scriptrt::GetArrayClass(scriptrt::ClassFor<int32_t>(), 2));
    EXPECT_EQ(0u, scriptingapitests::Raised([&] { Signature(twoDimensions); }).find("System.Exception: "));
    auto* dictionary = scriptrt::Dictionary<int32_t, int32_t>::New();
    EXPECT_EQ(0u, scriptingapitests::Raised([&] { Signature(dictionary); }).find("System.Exception: "));
    EXPECT_EQ(0u, scriptingapitests::Raised(
                      [] { AndroidJNIHelperInternal::BuildSignature(static_cast<ObjectArray*>(nullptr)); })
                      .find("System.NullReferenceException"));
}

TEST_F(JavaBridgeFakeTest, TheSignatureOfAnObjectHandleAsksJavaForItsClassName)
{
    JavaObjectHandle* handle = Handle(0xAB);
    // The answer to getClass is the object 0xC0, and its own class is registered as 0xC1A55, the
    // number FindClass gives for java/lang/Class. With no exception being described, the getName
    // call then answers className.
    s_Java.objectResult = Ref(0xC0);
    s_Java.objectClasses[0xC0] = 0xC1A55;
    // Forgets releases made so far, so that what is found below was released while the signature
    // was built.
    s_Java.deletedGlobal.clear();
    EXPECT_EQ("Lcom.example.Thing;", Signature(handle));
    ASSERT_EQ(2u, s_Java.lookups.size());
    EXPECT_EQ("getClass", s_Java.lookups[0].name);
    EXPECT_EQ("()Ljava/lang/Object;", s_Java.lookups[0].descriptor);
    EXPECT_EQ("getName", s_Java.lookups[1].name);
    EXPECT_EQ("()Ljava/lang/String;", s_Java.lookups[1].descriptor);
    // The class handle made on the way is disposed: both its references released.
    EXPECT_TRUE(Deleted(s_Java.deletedGlobal, Ref(0xC1A55 | kGlobalBit)));
}

TEST_F(JavaBridgeFakeTest, ArgumentArraysFillTheMemberOfEachKind)
{
    JavaObjectHandle* object = Handle(0xAB);
    JavaClassHandle* klass = JavaClassHandle::NewFromReference(Ref(0xCD));
    JValueArray* made = AndroidJNIHelperInternal::MakeArgumentArray(Arguments(
        {Box<uint32_t>(7), Box<int32_t>(5), Box<float>(1.5f), Box<bool>(true), klass, object, nullptr, Text("t")}));
    ASSERT_EQ(8u, made->Length());
    // j is the 64-bit member, so this looks at the whole slot and not just its lower half.
    EXPECT_EQ(0, (*made)[0].j) << "no Java counterpart: left zero";
    EXPECT_EQ(5, (*made)[1].i);
    EXPECT_EQ(1.5f, (*made)[2].f);
    EXPECT_TRUE((*made)[3].z);
    EXPECT_EQ(klass->GetClassReference(), (*made)[4].l);
    // Keeps the comparison above from passing with null on both sides.
    EXPECT_NE(nullptr, (*made)[4].l);
    EXPECT_EQ(object->GetObjectReference(), (*made)[5].l);
    EXPECT_EQ(nullptr, (*made)[6].l);
    EXPECT_EQ("t", TextOf((*made)[7].l));

    auto* dictionary = scriptrt::Dictionary<int32_t, int32_t>::New();
    EXPECT_EQ(0u,
              scriptingapitests::Raised([&] { AndroidJNIHelperInternal::MakeArgumentArray(Arguments({dictionary})); })
                  .find("System.Exception: "));
}

// A text argument is the one kind here that got a new local reference when the array was made, so
// it alone is released. The handles own their references and must stay usable after the call.
TEST_F(JavaBridgeFakeTest, ReleasingAnArgumentArrayLeavesTheHandlesReferencesAlone)
{
    JavaObjectHandle* object = Handle(0xAB);
    JavaClassHandle* klass = JavaClassHandle::NewFromReference(Ref(0xCD));
    ObjectArray* arguments = Arguments({Text("t"), object, klass, Box<int32_t>(1)});
    JValueArray* made = AndroidJNIHelperInternal::MakeArgumentArray(arguments);
    // Cleared after the array is made, so the exact comparison below sees just what the release
    // did.
    s_Java.deletedLocal.clear();
    AndroidJNIHelperInternal::ReleaseArgumentArray(arguments, made);
    EXPECT_EQ(std::vector<void*>{(*made)[0].l}, s_Java.deletedLocal);
    EXPECT_TRUE(s_Java.deletedGlobal.empty());
}

TEST_F(JavaBridgeFakeTest, AnArrayOfHandlesNamesItsElementClassOrTheRootClass)
{
    // Slot 1 stays null and is passed over when the classes are compared: the two handles agree on
    // 0xF00, so that class names the array.
    auto* handles = scriptrt::NewArray<JavaObjectHandle*>(3);
    (*handles)[0] = Handle(0xA1, 0xF00);
    (*handles)[2] = Handle(0xA2, 0xF00);
    AndroidJNIHelperInternal::ToJavaArray(handles);
    EXPECT_EQ((*handles)[0]->GetClassReference(), s_Java.toObjectArrayClass);
    // The root class is looked up even when the handles agree, so it has to be released in that
    // case too.
    EXPECT_TRUE(Deleted(s_Java.deletedLocal, Ref(0x0B1EC))) << "the root class found is released";

    (*handles)[1] = Handle(0xA3, 0xBA2);
    AndroidJNIHelperInternal::ToJavaArray(handles);
    // With 0xF00 and 0xBA2 in one array no single element class fits, so the choice falls back to
    // java/lang/Object.
    EXPECT_EQ(Ref(0x0B1EC), s_Java.toObjectArrayClass);

    AndroidJNIHelperInternal::ToJavaArray(scriptrt::NewArray<JavaObjectHandle*>(2));
    // With nothing but nulls there is no handle to take a class from, and null is passed as the
    // element class.
    EXPECT_EQ(nullptr, s_Java.toObjectArrayClass);

    auto* classes = scriptrt::NewArray<JavaClassHandle*>(1);
    EXPECT_EQ(
        0u,
        scriptingapitests::Raised([&] { AndroidJNIHelperInternal::ToJavaArray(classes); }).find("System.Exception: "));
}

// A null list is not an empty one: it stands for one null argument, so the descriptor is
// "(Ljava/lang/Object;)V" and not "()V".
TEST_F(JavaBridgeFakeTest, CallWithANullListSeeksOneObjectParameter)
{
    JavaObjectHandle* handle = Handle(0xAB);
    handle->Call(Text("run"), nullptr);
    ASSERT_EQ(1u, s_Java.lookups.size());
    EXPECT_EQ("run", s_Java.lookups[0].name);
    EXPECT_EQ("(Ljava/lang/Object;)V", s_Java.lookups[0].descriptor);
    EXPECT_EQ(1u, Count("CallVoidMethod"));
}

TEST_F(JavaBridgeFakeTest, TypedCallsResolveTheResultDescriptorAndCallOnlyMappedTypes)
{
    JavaObjectHandle* handle = Handle(0xAB);
    s_Java.intResult = 17;
    EXPECT_EQ(17, handle->Call<int32_t>(Text("size"), scriptrt::NewArray<ManagedObject*>(0)));
    EXPECT_EQ("()I", s_Java.lookups.back().descriptor);
    EXPECT_EQ(1u, Count("CallIntMethod"));

    // An unsigned result has no Java type. The member is still looked up, with the descriptor cut
    // off after the parameters, but then the default 0 is returned without a call, although
    // intResult is still 17.
    const size_t lookupsBefore = s_Java.lookups.size();
    EXPECT_EQ(0u, handle->Call<uint32_t>(Text("size"), scriptrt::NewArray<ManagedObject*>(0)));
    ASSERT_EQ(lookupsBefore + 1, s_Java.lookups.size()) << "resolved";
    EXPECT_EQ("()", s_Java.lookups.back().descriptor) << "no Java result type";
    EXPECT_EQ(1u, Count("CallIntMethod")) << "but not called";
    EXPECT_EQ(0u, Count("CallVoidMethod"));
}

// IntPtr is a runtime primitive without a Java counterpart: resolved, but never called, read or written.
TEST_F(JavaBridgeFakeTest, IntPtrIsAnUnmappedPrimitiveLikeTheUnsignedIntegers)
{
    JavaObjectHandle* handle = Handle(0xAB);
    // The reflection helper's one-time set-up finds its classes and methods on first use, which may be here.
    handle->Call<int32_t>(Text("warm"), scriptrt::NewArray<ManagedObject*>(0));
    // The set-up's class and method searches are dropped here; they are not among the operations
    // allowed at the end of this test.
    s_Java.calls.clear();
    s_Java.lookups.clear();
    EXPECT_EQ(nullptr, handle->Call<void*>(Text("pointer"), nullptr));
    EXPECT_EQ(0, handle->CallStatic<scriptrt::IntPtr>(Text("pointer"), nullptr).value);
    EXPECT_EQ(nullptr, handle->Get<void*>(Text("field")));
    EXPECT_EQ(0, handle->GetStatic<scriptrt::IntPtr>(Text("field")).value);
    handle->Set<void*>(Text("field"), Ref(5));
    handle->SetStatic<scriptrt::IntPtr>(Text("field"), scriptrt::IntPtr{5});
    // Gives null without asking for the array's length, and adds no lookup to the six made by the
    // two calls, two reads and two writes.
    EXPECT_EQ(nullptr, AndroidJNIHelperInternal::FromJavaArray<scriptrt::TypedArray<void*>*>(Ref(0xA7)));
    ASSERT_EQ(6u, s_Java.lookups.size()) << "each member is resolved";
    EXPECT_EQ("(Ljava/lang/Object;)", s_Java.lookups[0].descriptor);
    EXPECT_EQ("", s_Java.lookups[2].descriptor);
    // These four operations belong to the lookup itself: making the name strings, asking the
    // helper, converting its answer and releasing references. Anything else would mean that a
    // value was transferred.
    for (const std::string& call : s_Java.calls)
        EXPECT_TRUE(call == "NewStringUTF" || call == "CallStaticObjectMethod" || call == "FromReflected" ||
                    call == "DeleteLocalRef")
            << call << " reached Java";
}

// An argument that cannot be converted leaves nothing behind: the Java strings made for the arguments
// before it are released, since the caller never gets the array to release.
TEST_F(JavaBridgeFakeTest, AnArgumentArrayThatFailsReleasesWhatItMadeBefore)
{
    auto* dictionary = scriptrt::Dictionary<int32_t, int32_t>::New();
    EXPECT_EQ(0u, scriptingapitests::Raised(
                      [&] {
                          AndroidJNIHelperInternal::MakeArgumentArray(Arguments({Text("t"), dictionary}));
                      })
                      .find("System.Exception: "));
    // The exact list shows one release: the string made for "t". The dictionary got no reference.
    EXPECT_EQ(std::vector<void*>{Ref(0x1000)}, s_Java.deletedLocal);

    // Through a handle made by name, which converts its arguments before it resolves the constructor.
    s_Java = FakeJava{};
    s_Java.objectResult = Ref(0xC1A0);
    EXPECT_EQ(0u, scriptingapitests::Raised(
                      [&] {
                          JavaObjectHandle::New(Text("com/example/Thing"), Arguments({Text("x"), dictionary}));
                      })
                      .find("System.Exception: "));
    // Finding the class makes strings as well, so the position of "x" is searched for and its
    // reference computed from the index.
    const auto made = std::find(s_Java.strings.begin(), s_Java.strings.end(), "x");
    ASSERT_NE(made, s_Java.strings.end());
    EXPECT_TRUE(Deleted(s_Java.deletedLocal, Ref(0x1000 + (made - s_Java.strings.begin()))));
    EXPECT_EQ(0u, Count("NewObject"));
}

// A Java text array that fails half-way is released with the element in hand and the string class.
TEST_F(JavaBridgeFakeTest, ATextArrayThatFailsHalfWayIsReleased)
{
    auto* texts = scriptrt::NewArray<String*>(2);
    (*texts)[0] = Text("a");
    (*texts)[1] = Text("b");
    EXPECT_EQ(Ref(0xB000), AndroidJNIHelperInternal::ToJavaArray(texts));
    // Each element is released once it is stored, in order, and the string class last. The array
    // 0xB000 is missing because it is the result and belongs to the caller.
    EXPECT_EQ((std::vector<void*>{Ref(0x1000), Ref(0x1001), Ref(0x57219)}), s_Java.deletedLocal);

    s_Java = FakeJava{};
    // Raises on the first element, so "a" is in hand and the array exists but holds nothing yet.
    // References start at 0x1000 again after the reset.
    s_Java.throwIn = "SetObjectArrayElement";
    EXPECT_EQ(0u, scriptingapitests::Raised([&] { AndroidJNIHelperInternal::ToJavaArray(texts); })
                      .find("System.InvalidOperationException"));
    EXPECT_TRUE(Deleted(s_Java.deletedLocal, Ref(0x1000))) << "the element in hand";
    EXPECT_TRUE(Deleted(s_Java.deletedLocal, Ref(0xB000))) << "the half-filled array";
    EXPECT_TRUE(Deleted(s_Java.deletedLocal, Ref(0x57219))) << "the string class";
}

// A Java exception raised by the call itself reaches the script only after the argument array is released.
TEST_F(JavaBridgeFakeTest, AJavaExceptionInAHandleCallComesAfterTheArgumentsAreReleased)
{
    JavaObjectHandle* handle = Handle(0xAB);
    s_Java.pendAfter = "CallVoidMethod";
    try
    {
        handle->Call(Text("run"), Arguments({Text("x")}));
        ADD_FAILURE() << "nothing raised";
    }
    catch (const scriptrt::ManagedException& raised)
    {
        EXPECT_EQ(JavaBridgeException::StaticClass(), scriptrt::ObjectGetClass(raised.Object()));
    }
    // Checked after the exception was caught: the string for "x" must be gone even though the call
    // did not return normally.
    const auto made = std::find(s_Java.strings.begin(), s_Java.strings.end(), "x");
    ASSERT_NE(made, s_Java.strings.end());
    EXPECT_TRUE(Deleted(s_Java.deletedLocal, Ref(0x1000 + (made - s_Java.strings.begin()))));
    EXPECT_EQ(nullptr, s_Java.pending);
}

TEST_F(JavaBridgeFakeTest, AJavaNullForAHandleResultRaisesTheZeroReferenceError)
{
    JavaObjectHandle* handle = Handle(0xAB);
    // A null object cannot be wrapped, so the null answer raises instead of becoming a null
    // handle.
    s_Java.objectResult = nullptr;
    const std::string raised =
        scriptingapitests::Raised([&] { handle->Call<JavaObjectHandle*>(Text("get"), nullptr); });
    EXPECT_EQ(0u, raised.find("System.Exception: A Java object handle cannot be made over a null reference."))
        << raised;
}

TEST_F(JavaBridgeFakeTest, SettingHandleFieldsWritesTheirClassOrObjectReference)
{
    JavaObjectHandle* handle = Handle(0xAB);
    JavaClassHandle* klass = JavaClassHandle::NewFromReference(Ref(0xCD));
    // The descriptor follows the type argument: a class handle is sought as a Class field, an
    // object handle as an Object field. Both end in the same raw write.
    handle->Set<JavaClassHandle*>(Text("type"), klass);
    EXPECT_EQ("Ljava/lang/Class;", s_Java.lookups.back().descriptor);
    handle->Set<JavaObjectHandle*>(Text("other"), handle);
    EXPECT_EQ("Ljava/lang/Object;", s_Java.lookups.back().descriptor);
    EXPECT_EQ(2u, Count("SetObjectField"));
}

TEST_F(JavaBridgeFakeTest, DisposingTwiceReleasesEachReferenceOnce)
{
    JavaObjectHandle* handle = Handle(0xAB, 0xF00);
    handle->Dispose();
    handle->Dispose();
    handle->Dispose(true);
    // The exact list proves that the second and third Dispose released nothing. The object
    // reference goes first, then the class reference.
    EXPECT_EQ((std::vector<void*>{Ref(0xAB | kGlobalBit), Ref(0xF00 | kGlobalBit)}), s_Java.deletedGlobal);
}

TEST_F(JavaBridgeFakeTest, ConstructingByNameReleasesTheArgumentsAndTheTemporaryClassObject)
{
    s_Java.objectResult = Ref(0xC1A0); // Class.forName answers this class object
    JavaObjectHandle* made = JavaObjectHandle::New(Text("com/example/Thing"), Arguments({Text("x")}));
    EXPECT_EQ(Ref(0x9000 | kGlobalBit), made->GetObjectReference());
    EXPECT_EQ(Ref(0xC1A0 | kGlobalBit), made->GetClassReference());
    ASSERT_GE(s_Java.lookups.size(), 2u);
    EXPECT_EQ("forName", s_Java.lookups[0].name);
    EXPECT_EQ("(Ljava/lang/String;)Ljava/lang/Object;", s_Java.lookups[0].descriptor);
    EXPECT_EQ("<init>", s_Java.lookups.back().name);
    EXPECT_EQ("(Ljava/lang/String;)V", s_Java.lookups.back().descriptor);
    // The name is given with slashes but reaches Class.forName with dots, the form that method
    // expects.
    EXPECT_NE(std::find(s_Java.strings.begin(), s_Java.strings.end(), "com.example.Thing"), s_Java.strings.end());
    EXPECT_TRUE(Deleted(s_Java.deletedLocal, Ref(0x9000))) << "the new object's local reference";
    // The new handle holds the same number as its class reference, because the fake gives one
    // global number per object. It has not been disposed, so this release is that of the
    // temporary.
    EXPECT_TRUE(Deleted(s_Java.deletedGlobal, Ref(0xC1A0 | kGlobalBit))) << "the temporary class object";
}
// The race below runs on its own fakes: the shared recorder above is for one thread.
std::atomic<int> s_JavaRaceSetUps{0};
// Raised by each thread just before it enters the lookup. Threads held back by the set-up have
// already been counted, so the wait in RaceFindClass can end.
std::atomic<int> s_JavaRaceStarted{0};
std::atomic<int> s_JavaRaceLookupsWithoutMethod{0};
constexpr int kJavaRaceThreads = 8;

void RaceFindClass(String* name, void** result)
{
    // Every thread is on its way into the lookup before the first set-up goes on.
    if (scriptrt::StringToUTF8(name) == VantoEngine::JavaNames::kReflectionHelperClass)
        while (s_JavaRaceStarted.load() < kJavaRaceThreads)
            std::this_thread::yield();
    *result = Ref(0x2000);
}
// Only the set-up keeps a global reference (of the helper class).
void RaceNewGlobalRef(void* reference, void** result)
{
    s_JavaRaceSetUps.fetch_add(1);
    *result = Ref(reinterpret_cast<uintptr_t>(reference) | kGlobalBit);
}
void RaceGetStaticMethodID(void*, String*, String*, void** result)
{
    *result = Ref(0x4000);
}
void RaceNewStringUTF(String*, void** result)
{
    *result = Ref(0x1000);
}
void RaceDeleteLocalRef(void*) {}
void RaceCallStaticObjectMethod(void*, void* method, JValueArray*, void** result)
{
    // A null method here means that a thread passed the set-up before the method ID was stored.
    if (method == nullptr)
        s_JavaRaceLookupsWithoutMethod.fetch_add(1);
    *result = Ref(0x5000);
}

// Threads racing to the bridge's first member lookup: exactly one makes its set-up, the others wait for
// it, and every lookup calls the helper's method the set-up found. The first use is once per process, so
// the race runs in a fresh copy of this program.
TEST_F(JavaBridgeFakeTest, TheMemberLookupIsSetUpOnceWhenThreadsRaceToItsFirstUse)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // The "threadsafe" style starts the program anew for the child instead of just forking, so a
    // set-up done by an earlier test is not inherited. The former style is put back at the end for
    // the tests that follow.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            AddJavaFake("INTERNAL_CALL_FindClass", &RaceFindClass);
            AddJavaFake("INTERNAL_CALL_NewGlobalRef", &RaceNewGlobalRef);
            AddJavaFake("INTERNAL_CALL_GetStaticMethodID", &RaceGetStaticMethodID);
            AddJavaFake("INTERNAL_CALL_NewStringUTF", &RaceNewStringUTF);
            AddJavaFake("DeleteLocalRef", &RaceDeleteLocalRef);
            AddJavaFake("INTERNAL_CALL_CallStaticObjectMethod", &RaceCallStaticObjectMethod);
            std::atomic<int> failed{0};
            std::vector<std::thread> threads;
            for (int t = 0; t < kJavaRaceThreads; ++t)
                threads.emplace_back(
                    [&failed]
                    {
                        // The lookup below makes scripting strings on this thread, which the
                        // runtime did not start, so it is attached first and detached when done.
                        scriptrt::Thread* attached = scriptrt::ThreadAttach(scriptrt::DomainGet());
                        s_JavaRaceStarted.fetch_add(1);
                        try
                        {
                            if (VantoEngine::AndroidMemberLookup::LookupMethod(Ref(0xC1A55), Text("m"), Text("()V"),
                                                                               false) != Ref(0x5000))
                                ++failed;
                        }
                        catch (...)
                        {
                            // An exception leaving a thread's function would end the process, so
                            // it is counted as a failure instead.
                            ++failed;
                        }
                        scriptrt::ThreadDetach(attached);
                    });
            for (std::thread& thread : threads)
                thread.join();
            const bool once = s_JavaRaceSetUps.load() == 1 && s_JavaRaceLookupsWithoutMethod.load() == 0 &&
                              failed.load() == 0 && VantoEngine::AndroidMemberLookup::s_LookupMethodID == Ref(0x4000) &&
                              VantoEngine::AndroidMemberLookup::s_ReflectionHelperClass == Ref(0x2000 | kGlobalBit);
            std::_Exit(once ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

// An array of 2147483647 references of 8 bytes needs about 16 GiB, far more than the cap of
// 268435456 bytes (256 MiB) set below.
int32_t HugeJavaArrayLength(void*)
{
    return INT32_MAX;
}

// A Java array longer than the scripting heap can hold raises the out-of-memory error instead of being
// written through a null array. The heap is capped for a fresh copy of this program, which the collector
// reads from its environment at start-up.
TEST_F(JavaBridgeFakeTest, AJavaArrayTheHeapCannotHoldRaisesOutOfMemory)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Set before the child starts, because the child inherits the environment. The new process is
    // needed as well: in this one the collector is already running with its own limit.
    setenv("GC_MAXIMUM_HEAP_SIZE", "268435456", 1);
    EXPECT_EXIT(
        {
            AddJavaFake("GetArrayLength", &HugeJavaArrayLength);
            const std::string raised = scriptingapitests::Raised(
                [] { AndroidJNIHelperInternal::FromJavaArray<scriptrt::TypedArray<String*>*>(Ref(0xA7)); });
            std::_Exit(raised.find("System.OutOfMemoryException") == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Removed again so that later child processes run without the cap.
    unsetenv("GC_MAXIMUM_HEAP_SIZE");
    GTEST_FLAG_SET(death_test_style, style);
}
} // namespace javabridgefaketests
