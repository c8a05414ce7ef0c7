/*
 * Drives the native binding conventions end to end: sample natives are queued by static
 * registrars, declared as internal calls on managed test classes, and invoked through the runtime
 * as managed code would invoke them. The fixture registers the whole queue before each test and
 * clears g_Received, the record into which natives write what they saw of their arguments. Call
 * passes the arguments on and either returns the exception as text or fails the test if one was
 * raised. Other tests skip the managed call and exercise the raise helpers, the runtime's name
 * lookup or the registration order directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingTestSupport.h"
#include "Runtime/Scripting/ScriptingThreads.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

using scriptingtests::BoundObject;
using scriptingtests::ManagedExceptionText;
using scriptingtests::NativeTestObject;

namespace bindingtests
{
// Crosses the boundary by address, so the native side and the managed side must agree on its
// layout: three floats in the order x, y, z, which the field registration further down repeats.
struct Vector3
{
    SCRIPTRT_MANAGED_CLASS(Vector3)
    float x = 0;
    float y = 0;
    float z = 0;
};

// A pointer-wrapper class: the managed object holds a native structure that is no engine object.
class StyleWrapper : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(StyleWrapper)
public:
    // Has to be the first field after the object header, because GetScriptingWrapperPointer and
    // its setter reach it by a fixed offset and not by name. A field declared before it would be
    // read as the pointer instead.
    void* ptr = nullptr;
};

struct StyleData
{
    float width;
};

class VantoException : public scriptrt::Exception
{
    SCRIPTRT_MANAGED_CLASS(VantoException)
};

// What the natives below saw of their arguments.
struct Received
{
    std::string text;
    bool wasNull = false;
    int32_t units = 0;
    Object* other = nullptr;
};
// Shared by natives and tests, since a native called through the runtime has no other way to show
// what it received. It is reset in SetUp, not between calls, so a test that makes several calls
// must read it after each one.
Received g_Received;

ScriptingString* GetName(ScriptingObject* self)
{
    NativeTestObject* object = RequireNativeObject<NativeTestObject>(self);
    // The resolver gives the same object when asked again.
    EXPECT_EQ(object, RequireNativeObject<NativeTestObject>(self));
    return ScriptingStringNewLen(object->name.c_str(), object->name.size());
}

void SetLabel(ScriptingObject* self, ICallString label)
{
    // Called only for its raise: with a null or destroyed self the native ends here and g_Received
    // keeps its earlier content.
    RequireNativeObject<NativeTestObject>(self);
    g_Received.text = label.ToUTF8().c_str();
    g_Received.wasNull = label.IsNull();
    g_Received.units = label.Length();
}

void INTERNAL_get_position(ScriptingObject* self, Vector3* out)
{
    // Self is resolved before the out pointer is touched, so a raise leaves the caller's structure
    // as it was. The null-self test relies on this and expects its 7 to remain.
    NativeTestObject* object = RequireNativeObject<NativeTestObject>(self);
    *out = Vector3{object->position[0], object->position[1], object->position[2]};
}

void INTERNAL_set_position(ScriptingObject* self, const Vector3* value)
{
    NativeTestObject* object = RequireNativeObject<NativeTestObject>(self);
    // One copy at entry, then only the copy is read, so the three components belong to the same
    // value even if the caller's storage changes later.
    const Vector3 copy = *value;
    object->position[0] = copy.x;
    object->position[1] = copy.y;
    object->position[2] = copy.z;
}

int32_t Sum(ScriptingArray* values)
{
    const size_t count = GetScriptingArrayLength(values);
    // The start of the data is asked for only when there are elements. A null array has length 0
    // here, so it sums to 0 and does not raise, unlike the array taken by Wrappers.
    const int32_t* data = count != 0 ? GetScriptingArrayStart<int32_t>(values) : nullptr;
    int32_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += data[i];
    return sum;
}

ScriptingArray* Wrappers(ScriptingArray* instanceIDs)
{
    // RaiseIfNull hands back its argument, so it can sit inside the expression: a null array
    // raises before the result array is created. An identifier of 0 inside the array is no error
    // and gives a null element.
    const size_t count = GetScriptingArrayLength(RaiseIfNull(instanceIDs));
    ScriptingArray* result = CreateScriptingArray(BoundObject::StaticClass(), sizeof(void*), count);
    for (size_t i = 0; i < count; ++i)
        SetScriptingArrayElement(result, i,
                                 InstanceIDToScriptingObject(GetScriptingArrayStart<int32_t>(instanceIDs)[i]));
    return result;
}

void TakePlain(ScriptingObject* other)
{
    g_Received.other = ScriptingObjectToNativePtr(other);
}

int32_t TakeByIdentifier(ScriptingObject* other)
{
    // Passes on an identifier and never the object pointer. Null and destroyed wrappers both come
    // out as 0, so the callee cannot tell them apart.
    return ScriptingObjectToInstanceID(other);
}

void TakeRequired(ScriptingObject* other)
{
    g_Received.other = RequireNativeObject<Object>(other);
}

float GetWidth(ScriptingObject* self)
{
    return RequireNativeStructure<StyleData>(self)->width;
}

// Raises with an engine string alive in its frame; the raise must release it on the way out.
void RaiseWithTemporary(ICallString text)
{
    EngineString held = text.ToUTF8();
    held.append(" (with a long enough tail to live on the heap, not inline)");
    // The text goes through "%s" so that a percent sign in the caller's string is printed and not
    // read as a format directive. The raise leaves by unwinding, which is what runs the destructor
    // of the held string.
    RaiseArgumentException("%s", held.c_str());
}

// Declared on the Calls class below but absent from kCalls, so the runtime finds no native under
// its name and the managed call raises System.MissingMethodException.
int32_t Unregistered()
{
    return 1;
}

SCRIPTRT_VALUE_TYPE(Vector3, "ScriptingTests.dll", "VantoEngine", "Vector3")
{
    c.AddField("x", &Vector3::x);
    c.AddField("y", &Vector3::y);
    c.AddField("z", &Vector3::z);
}

SCRIPTRT_CLASS(StyleWrapper, "ScriptingTests.dll", "VantoEngine", "NativeBindingsStyle", ManagedObject)
{
    c.AddField("m_Ptr", &StyleWrapper::ptr, scriptrt::kFieldPrivate);
    // The signature carries a parameter list while the registrar queues only
    // "VantoEngine.NativeBindingsStyle::get_fixedWidth". The two meet because the lookup falls
    // back to the text before the parenthesis.
    c.AddInternalCall<float (*)(StyleWrapper*)>("get_fixedWidth", "VantoEngine.NativeBindingsStyle::get_fixedWidth()");
}

using BindingVantoException = VantoException;
SCRIPTRT_CLASS(BindingVantoException, "ScriptingTests.dll", "VantoEngine", "VantoException", scriptrt::Exception) {}

// The managed methods whose bodies are the natives above, declared as the scripting API would.
class Calls : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Calls)
};

// Every method is static, so natives of instance form get their self as an ordinary first
// argument. That argument appears in the function type but not in the signature text: get_name
// takes a BoundObject and is still written "get_name()". Tests can therefore pass a null self,
// which an instance call might not let through to the native.
SCRIPTRT_CLASS(Calls, "ScriptingTests.dll", "VantoEngine", "Calls", ManagedObject)
{
    using scriptrt::kMethodPublic;
    using scriptrt::kMethodStatic;
    constexpr uint32_t kStatic = kMethodPublic | kMethodStatic;
    c.AddInternalCall<scriptrt::String* (*)(BoundObject*)>("get_name", "VantoEngine.Calls::get_name()", kStatic);
    c.AddInternalCall<void (*)(BoundObject*, ICallString)>("SetLabel", "VantoEngine.Calls::SetLabel(System.String)",
                                                           kStatic);
    c.AddInternalCall<void (*)(BoundObject*, Vector3*)>(
        "INTERNAL_get_position", "VantoEngine.Calls::INTERNAL_get_position(VantoEngine.Vector3&)", kStatic);
    c.AddInternalCall<void (*)(BoundObject*, Vector3*)>(
        "INTERNAL_set_position", "VantoEngine.Calls::INTERNAL_set_position(VantoEngine.Vector3&)", kStatic);
    c.AddInternalCall<int32_t (*)(scriptrt::TypedArray<int32_t>*)>("Sum", "VantoEngine.Calls::Sum(System.Int32[])",
                                                                   kStatic);
    c.AddInternalCall<scriptrt::TypedArray<BoundObject*>* (*)(scriptrt::TypedArray<int32_t>*)>(
        "Wrappers", "VantoEngine.Calls::Wrappers(System.Int32[])", kStatic);
    c.AddInternalCall<void (*)(BoundObject*)>("TakePlain", "VantoEngine.Calls::TakePlain(VantoEngine.Object)", kStatic);
    c.AddInternalCall<int32_t (*)(BoundObject*)>("TakeByIdentifier",
                                                 "VantoEngine.Calls::TakeByIdentifier(VantoEngine.Object)", kStatic);
    c.AddInternalCall<void (*)(BoundObject*)>("TakeRequired", "VantoEngine.Calls::TakeRequired(VantoEngine.Object)",
                                              kStatic);
    c.AddInternalCall<void (*)(ICallString)>("RaiseWithTemporary",
                                             "VantoEngine.Calls::RaiseWithTemporary(System.String)", kStatic);
    c.AddInternalCall<int32_t (*)()>("Unregistered", "VantoEngine.Calls::Unregistered()", kStatic);
}

namespace
{

// Each name must equal the part of the declared signature between "::" and the parenthesis; a
// misspelt one shows up only when the method is called. The registrar keeps a pointer to this
// array, so it needs static storage.
const InternalCallEntry kCalls[] = {
    {"get_name", reinterpret_cast<const void*>(&GetName)},
    {"SetLabel", reinterpret_cast<const void*>(&SetLabel)},
    {"INTERNAL_get_position", reinterpret_cast<const void*>(&INTERNAL_get_position)},
    {"INTERNAL_set_position", reinterpret_cast<const void*>(&INTERNAL_set_position)},
    {"Sum", reinterpret_cast<const void*>(&Sum)},
    {"Wrappers", reinterpret_cast<const void*>(&Wrappers)},
    {"TakePlain", reinterpret_cast<const void*>(&TakePlain)},
    {"TakeByIdentifier", reinterpret_cast<const void*>(&TakeByIdentifier)},
    {"TakeRequired", reinterpret_cast<const void*>(&TakeRequired)},
    {"RaiseWithTemporary", reinterpret_cast<const void*>(&RaiseWithTemporary)},
};
const InternalCallRegistrar s_Calls("VantoEngine.Calls", kCalls);

const InternalCallEntry kStyleCalls[] = {{"get_fixedWidth", reinterpret_cast<const void*>(&GetWidth)}};
// A class of its own: the engine registers the real VantoEngine.GUIStyle in the same program.
const InternalCallRegistrar s_StyleCalls("VantoEngine.NativeBindingsStyle", kStyleCalls);

// Classes whose order of registration is checked; their natives are never called.
const InternalCallEntry kOrderEntries[] = {{"First", nullptr}, {"Second", nullptr}};
// Declared out of sorted order on purpose of the comparison: the names mix case, a nested class
// and a longer name with the same beginning. The five registrars share one entry array, which
// works because a registrar only reads its entries.
const InternalCallRegistrar s_Order1("OrderTest.ParticleSystemRenderer", kOrderEntries);
const InternalCallRegistrar s_Order2("OrderTest.ParticleSystem/EmissionModule", kOrderEntries);
const InternalCallRegistrar s_Order3("OrderTest.WWW", kOrderEntries);
const InternalCallRegistrar s_Order4("OrderTest.particleSystem", kOrderEntries);
const InternalCallRegistrar s_Order5("OrderTest.AI.NavMeshAgent", kOrderEntries);

class NativeBindings : public scriptingtests::ScriptingTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before anything is registered with the runtime. Registering
        // again for each test is harmless to the lookup, since a repeated name is replaced by the
        // same function.
        ScriptingTest::SetUp();
        RegisterAllInternalCalls();
        g_Received = Received();
    }

    static const scriptrt::Method* Method(const char* name)
    {
        // The same -1 is used for methods with no parameters and with several, so the lookup goes
        // by name alone. An overload added to Calls under an existing name would make the choice
        // ambiguous.
        return scriptrt::ClassGetMethodFromName(Calls::StaticClass(), name, -1);
    }

    // Invokes a static binding; the exception text (class and message) lands in `exception`.
    static ScriptingObject* Call(const char* name, std::vector<void*> args, std::string* exception = nullptr)
    {
        // Managed references go into args as the object pointers themselves and structures as the
        // address of their storage, as {self, &out} shows. Without an exception string any raise
        // fails the test; with one, the caller has to compare the text, because nothing is checked
        // here.
        ScriptingObject* raised = nullptr;
        ScriptingObject* result = scriptrt::RuntimeInvoke(Method(name), nullptr, args.data(), &raised);
        if (exception != nullptr)
            *exception = ManagedExceptionText(raised);
        else
            EXPECT_EQ(raised, nullptr) << ManagedExceptionText(raised);
        return result;
    }
};

TEST_F(NativeBindings, SelfResolvesToItsEngineObject)
{
    NativeTestObject* native = MakeObject();
    native->name = "Crate";
    ScriptingObject* self = WrapperOf(native);
    ScriptingObject* name = Call("get_name", {self});
    EXPECT_EQ(ScriptingStringToUTF8(static_cast<ScriptingString*>(name)), "Crate");
}

TEST_F(NativeBindings, NullOrDestroyedSelfRaisesAnEmptyNullReferenceException)
{
    NativeTestObject* native = MakeObject();
    ScriptingObject* self = WrapperOf(native);
    DestroyObject(native);
    ASSERT_EQ(ScriptingObjectToNativePtr(self), nullptr);

    Vector3 out{7, 7, 7};
    // The destroyed wrapper and the null reference must be indistinguishable to the script: same
    // class, same empty message, nothing logged. The expected text ends in a space because it is
    // built as class name, colon, space and message.
    for (ScriptingObject* target : {self, static_cast<ScriptingObject*>(nullptr)})
    {
        LogCapture log;
        std::string exception;
        Call("get_name", {target}, &exception);
        EXPECT_EQ(exception, "System.NullReferenceException: ");
        Call("INTERNAL_get_position", {target, &out}, &exception);
        EXPECT_EQ(exception, "System.NullReferenceException: ");
        EXPECT_EQ(log.Count(), 0u);
    }
    EXPECT_EQ(out.x, 7); // nothing written before the raise
}

TEST_F(NativeBindings, PointerWrapperWithoutStructureRaisesGetRef)
{
    StyleData style{12.5f};
    auto* wrapper = static_cast<StyleWrapper*>(CreateScriptingObject(StyleWrapper::StaticClass()));
    const scriptrt::Method* getWidth =
        scriptrt::ClassGetMethodFromName(StyleWrapper::StaticClass(), "get_fixedWidth", -1);
    ASSERT_NE(getWidth, nullptr);
    ScriptingObject* raised = nullptr;
    // The invoke wants an array of argument pointers, and the address of the single wrapper
    // variable serves as an array of one. The managed method is static here too, so the wrapper
    // travels as argument and the target stays null.
    scriptrt::RuntimeInvoke(getWidth, nullptr, reinterpret_cast<void**>(&wrapper), &raised);
    EXPECT_EQ(ManagedExceptionText(raised), "System.NullReferenceException: GetRef");

    SetScriptingWrapperPointer(wrapper, &style);
    // Shows that the offset used by the setter lands on the declared field. The structure lives on
    // this test's stack and the wrapper holds only its address, so the wrapper must not be used
    // after the test returns.
    EXPECT_EQ(wrapper->ptr, &style);
    // The variable still holds the first exception when this call starts, so the assertion below
    // also requires a successful invoke to reset it to null.
    ScriptingObject* width = scriptrt::RuntimeInvoke(getWidth, nullptr, reinterpret_cast<void**>(&wrapper), &raised);
    ASSERT_EQ(raised, nullptr);
    EXPECT_EQ(*static_cast<float*>(ScriptingObjectUnbox(width)), 12.5f);
}

TEST_F(NativeBindings, StringArgumentsReachTheEngineAsUTF8)
{
    ScriptingObject* self = WrapperOf(MakeObject());
    struct Case
    {
        ScriptingString* argument;
        const char* text;
        bool wasNull;
        int32_t units;
    };
    // Null and empty give the same text and the same length and differ only in IsNull. The last
    // case counts UTF-16 units: ten characters take one unit each and the die, which lies outside
    // the basic plane, takes two, giving 12, whereas the UTF-8 form is 20 bytes long.
    const Case cases[] = {
        {nullptr, "", true, 0},
        {CreateScriptingStringFromCString(""), "", false, 0},
        {CreateScriptingStringFromCString("Grüße, 世界 🎲"), "Grüße, 世界 🎲", false, 12},
    };
    for (const Case& test : cases)
    {
        Call("SetLabel", {self, test.argument});
        EXPECT_EQ(g_Received.text, test.text);
        EXPECT_EQ(g_Received.wasNull, test.wasNull);
        EXPECT_EQ(g_Received.units, test.units);
    }
}

TEST_F(NativeBindings, StructuresTravelByPointerBothWays)
{
    NativeTestObject* native = MakeObject();
    ScriptingObject* self = WrapperOf(native);
    Vector3 in{1.5f, -2, 3};
    // The value is checked on the native object before it is read back, so two bindings that
    // swapped components in the same way could not cancel each other out.
    Call("INTERNAL_set_position", {self, &in});
    EXPECT_EQ(native->position[1], -2);
    Vector3 out;
    Call("INTERNAL_get_position", {self, &out});
    EXPECT_EQ(out.x, 1.5f);
    EXPECT_EQ(out.y, -2);
    EXPECT_EQ(out.z, 3);
}

TEST_F(NativeBindings, ArraysAreReadInPlaceAndMadeForResults)
{
    auto* values = scriptrt::NewArray<int32_t>(4);
    for (int32_t i = 0; i < 4; ++i)
        (*values)[i] = (i + 1) * 10;
    // The elements are 10, 20, 30 and 40, hence 100. The result arrives boxed, so it has to be
    // unboxed before it can be compared.
    EXPECT_EQ(*static_cast<int32_t*>(ScriptingObjectUnbox(Call("Sum", {values}))), 100);
    EXPECT_EQ(*static_cast<int32_t*>(ScriptingObjectUnbox(Call("Sum", {nullptr}))), 0);

    NativeTestObject* first = MakeObject();
    NativeTestObject* second = MakeObject();
    // The 0 between two live identifiers checks that an empty reference keeps its place: the
    // result has three elements with null in the middle, not two packed together.
    auto* ids = scriptrt::NewArray<int32_t>(3);
    (*ids)[0] = first->GetInstanceID();
    (*ids)[1] = 0;
    (*ids)[2] = second->GetInstanceID();
    auto* wrappers = static_cast<ScriptingArray*>(Call("Wrappers", {ids}));
    ASSERT_EQ(GetScriptingArrayLength(wrappers), 3u);
    EXPECT_EQ(ScriptingObjectGetClass(wrappers), scriptrt::GetArrayClass(BoundObject::StaticClass(), 1));
    EXPECT_EQ(GetScriptingArrayElement(wrappers, 0), first->GetCachedScriptingObject());
    EXPECT_EQ(GetScriptingArrayElement(wrappers, 1), nullptr);
    EXPECT_EQ(GetScriptingArrayElement(wrappers, 2), second->GetCachedScriptingObject());
    // Needed beside the comparison with the cached wrapper above, which two nulls would also
    // satisfy.
    EXPECT_NE(GetScriptingArrayElement(wrappers, 0), nullptr);

    std::string exception;
    Call("Wrappers", {nullptr}, &exception);
    // RaiseIfNull words its message "(null)", while a missing engine object gives an empty one, so
    // the text tells which of the two checks raised.
    EXPECT_EQ(exception, "System.NullReferenceException: (null)");
}

TEST_F(NativeBindings, EngineObjectArgumentsByTheirThreeTreatments)
{
    NativeTestObject* native = MakeObject();
    ScriptingObject* wrapper = WrapperOf(native);
    NativeTestObject* gone = MakeObject();
    ScriptingObject* destroyed = WrapperOf(gone);
    DestroyObject(gone);

    Call("TakePlain", {wrapper});
    EXPECT_EQ(g_Received.other, native);
    // The call before this one left the live object in g_Received, so reading null now proves that
    // the native ran and wrote it.
    Call("TakePlain", {destroyed});
    EXPECT_EQ(g_Received.other, nullptr);

    EXPECT_EQ(*static_cast<int32_t*>(ScriptingObjectUnbox(Call("TakeByIdentifier", {wrapper}))),
              native->GetInstanceID());
    EXPECT_EQ(*static_cast<int32_t*>(ScriptingObjectUnbox(Call("TakeByIdentifier", {destroyed}))), 0);
    EXPECT_EQ(*static_cast<int32_t*>(ScriptingObjectUnbox(Call("TakeByIdentifier", {nullptr}))), 0);

    Call("TakeRequired", {wrapper});
    EXPECT_EQ(g_Received.other, native);
    for (ScriptingObject* missing : {destroyed, static_cast<ScriptingObject*>(nullptr)})
    {
        std::string exception;
        Call("TakeRequired", {missing}, &exception);
        EXPECT_EQ(exception, "System.NullReferenceException: ");
    }
}

TEST_F(NativeBindings, RaisingReleasesTheNativesTemporaries)
{
    // The sanitizer build reports the engine string if the raise skipped its destructor.
    std::string exception;
    Call("RaiseWithTemporary", {CreateScriptingStringFromCString("bad value")}, &exception);
    EXPECT_EQ(exception,
              "System.ArgumentException: bad value (with a long enough tail to live on the heap, not inline)");
}

TEST_F(NativeBindings, SignatureResolvesByFullNameThenByNameBeforeTheParameters)
{
    // The runtime's table has no removal: each run takes names of its own.
    static int s_Run = 0;
    // On the first run the name is "VantoEngine.Transform1::INTERNAL_get_position", on a repeated
    // run in the same process Transform2, and so on. The two functions registered below are never
    // called; only their addresses are compared.
    const std::string name = "VantoEngine.Transform" + std::to_string(++s_Run) + "::INTERNAL_get_position";
    const std::string signature = name + "(VantoEngine.Vector3&)";
    const void* prefixOnly = reinterpret_cast<const void*>(&Sum);
    const void* exact = reinterpret_cast<const void*>(&TakeByIdentifier);
    RegisterInternalCall(name.c_str(), prefixOnly);
    EXPECT_EQ(scriptrt::ResolveInternalCall(signature.c_str()), prefixOnly);
    // With both spellings in the table the full text must win over the shorter name, which still
    // maps to the other function.
    RegisterInternalCall(signature.c_str(), exact);
    EXPECT_EQ(scriptrt::ResolveInternalCall(signature.c_str()), exact);

    // The second registration of a name wins.
    RegisterInternalCall(name.c_str(), exact);
    // No signature with this parameter list was registered, so the lookup falls back to the bare
    // name and finds the function that replaced the first one.
    EXPECT_EQ(scriptrt::ResolveInternalCall((name + "(System.Single)").c_str()), exact);
}

TEST_F(NativeBindings, UnregisteredNativeFailsWithTheSignatureName)
{
    std::string exception;
    Call("Unregistered", {}, &exception);
    EXPECT_EQ(exception, "System.MissingMethodException: VantoEngine.Calls::Unregistered()");
}

TEST_F(NativeBindings, ClassesRegisterInCaseInsensitiveOrderAndMethodsInDeclarationOrder)
{
    std::vector<std::string> names;
    // The visitor is a plain function pointer, so its lambda cannot capture and the vector travels
    // through userData. The queue also holds every other class bound in the program; comparing the
    // ten characters of "OrderTest." keeps those out.
    ForEachQueuedInternalCall(
        [](const char* name, const void*, void* userData)
        {
            if (std::strncmp(name, "OrderTest.", 10) == 0)
                static_cast<std::vector<std::string>*>(userData)->push_back(name);
        },
        &names);
    const std::vector<std::string> expected = {
        "OrderTest.AI.NavMeshAgent::First",
        "OrderTest.AI.NavMeshAgent::Second",
        "OrderTest.particleSystem::First",
        "OrderTest.particleSystem::Second",
        "OrderTest.ParticleSystem/EmissionModule::First",
        "OrderTest.ParticleSystem/EmissionModule::Second",
        "OrderTest.ParticleSystemRenderer::First",
        "OrderTest.ParticleSystemRenderer::Second",
        "OrderTest.WWW::First",
        "OrderTest.WWW::Second",
    };
    EXPECT_EQ(names, expected);
}

// Only managed exceptions are turned into text; any other C++ exception passes through and fails
// the calling test. The fixed text for a normal return makes a helper that fails to raise show up
// as a mismatch.
std::string CaughtText(void (*raise)())
{
    try
    {
        raise();
    }
    catch (const scriptrt::ManagedException& exception)
    {
        return ManagedExceptionText(exception.Object());
    }
    return "nothing raised";
}

TEST_F(NativeBindings, RaiseOperationsMakeTheirExceptions)
{
    struct Case
    {
        void (*raise)();
        const char* text;
    };
    // The lambdas capture nothing so that they convert to the plain function pointer of the case.
    // The pairs to keep apart are RaiseNullException, which carries the given text, and
    // RaiseNullReferenceException, which has an empty one. RaiseIfNull is tried with a pointer and
    // with an integer handle, since both forms are accepted.
    const Case cases[] = {
        {[] { RaiseScriptingException("System", "NotSupportedException", "%s %d", "not", 7); },
         "System.NotSupportedException: not 7"},
        {[] { RaiseIndexOutOfRangeException("index %d", 3); }, "System.IndexOutOfRangeException: index 3"},
        {[] { RaiseNullException("GetRef"); }, "System.NullReferenceException: GetRef"},
        {[] { RaiseArgumentException("bad"); }, "System.ArgumentException: bad"},
        {[] { RaiseInvalidOperationException("no"); }, "System.InvalidOperationException: no"},
        {[] { RaiseInvalidCastException("cast"); }, "System.InvalidCastException: cast"},
        {[] { RaiseNullReferenceException(); }, "System.NullReferenceException: "},
        {[] { RaiseIfNull(static_cast<void*>(nullptr)); }, "System.NullReferenceException: (null)"},
        {[] { RaiseIfNull(intptr_t{0}); }, "System.NullReferenceException: (null)"},
        {[] { RaiseVantoException("refused %s", "here"); }, "VantoEngine.VantoException: refused here"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(CaughtText(test.raise), test.text);

    int value = 0;
    EXPECT_EQ(RaiseIfNull(&value), &value);
    EXPECT_EQ(RaiseIfNull(intptr_t{42}), 42);
}

TEST_F(NativeBindings, ArgumentNullExceptionNamesTheParameter)
{
    try
    {
        RaiseArgumentNullException("type");
    }
    catch (const scriptrt::ManagedException& exception)
    {
        auto* raised = static_cast<scriptrt::ArgumentException*>(exception.Object());
        // Compares the exact class, because a plain ArgumentException would also have the
        // paramName field that is read next.
        EXPECT_EQ(ScriptingObjectGetClass(raised), scriptrt::CoreClass("System", "ArgumentNullException"));
        EXPECT_EQ(ScriptingStringToUTF8(raised->paramName), "type");
    }
}

TEST_F(NativeBindings, LongMessagesAreCutAt5120Bytes)
{
    // The limit of 5120 bytes includes the terminator, so of 6000 characters 5119 remain. The
    // class name in front is added by the text helper and does not count towards the limit.
    const std::string text = CaughtText([] { RaiseArgumentException("%s", std::string(6000, 'x').c_str()); });
    EXPECT_EQ(text, "System.ArgumentException: " + std::string(5119, 'x'));
}

TEST_F(NativeBindings, VantoExceptionFallsBackWhileNoEngineAssemblyIsLoaded)
{
    // With no images set, the engine's own exception class cannot be found, and System.Exception
    // is raised in its place with the message unchanged.
    SetLoadedScriptingImages(nullptr, 0);
    EXPECT_EQ(CaughtText([] { RaiseVantoException("refused"); }), "System.Exception: refused");
}

TEST_F(NativeBindings, MainThreadCheckRaisesOffTheMainThread)
{
    EnsureRunningOnMainThread();
    std::string text;
    std::thread worker(
        [&text]
        {
            // The worker attaches to the runtime before it raises and detaches before it ends. If
            // attaching fails, the assertion leaves only the lambda; the text then stays empty and
            // the comparison after the join fails.
            ASSERT_NE(AttachCurrentThreadToScripting(scriptrt::DomainGet()), nullptr);
            text = CaughtText([] { EnsureRunningOnMainThread(); });
            DetachCurrentThreadFromScripting();
        });
    // The worker writes the captured string by reference, so it may be read only once the thread
    // has been joined.
    worker.join();
    EXPECT_EQ(text, "VantoEngine.VantoException: EnsureRunningOnMainThread can only be called from the main thread");
}

TEST_F(NativeBindings, FastPathStoresInTheCellBeforeTheGivenAddress)
{
    // The small integers are mere markers and are never dereferenced. Passing the address of
    // cells[1] must fill cells[0] and leave the second marker alone, which shows that the address
    // given is one past the result.
    ScriptingObject* cells[2] = {reinterpret_cast<ScriptingObject*>(1), reinterpret_cast<ScriptingObject*>(2)};
    ScriptingObject* wrapper = WrapperOf(MakeObject());
    StoreFastPathResult(&cells[1], wrapper);
    EXPECT_EQ(cells[0], wrapper);
    EXPECT_EQ(cells[1], reinterpret_cast<ScriptingObject*>(2));
}
} // namespace
} // namespace bindingtests
