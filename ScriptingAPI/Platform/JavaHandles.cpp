/*
 * Lets scripts hold Java objects and classes and call into them over JNI. A handle is built from a
 * class name or a raw reference and keeps global references of its own until Dispose or its
 * finalizer deletes them. For a call, the arguments are described as a JNI signature, name and
 * signature are resolved to a member id, the arguments become JNI values, and the local references
 * made for them are released afterwards. Resolving asks a Java reflection helper first, whose ids
 * are found once and shared by all threads, then plain JNI. The closing part registers the types
 * with the scripting runtime.
 */
#include "ScriptingAPI/Platform/JavaHandles.h"

#include <string>

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Platform/JavaPlatformNames.h"

namespace VantoEngine
{
namespace
{
using scriptrt::Class;
using scriptrt::ManagedObject;
using scriptrt::String;

// The text names the native by its full managed signature. The closing System.IntPtr& is the
// void** through which CreateJavaProxy gets its answer.
const Binding::InternalCall<void(AndroidJavaProxy*, void**)> s_AndroidJNIHelperCreateJavaProxy(
    "VantoEngine.AndroidJNIHelper::INTERNAL_CALL_CreateJavaProxy(VantoEngine.AndroidJavaProxy,System.IntPtr&)");

constexpr const char* kNullObjectReference = "A Java object handle cannot be made over a null reference.";
constexpr const char* kNullClassReference = "A Java class handle cannot be made over a null reference.";
constexpr const char* kCreatingObjectTrace = "Creating a Java object of class ";
constexpr const char* kCreatingClassTrace = "Creating a Java class handle of class ";

String* JavaText(const char* text)
{
    return scriptrt::StringNew(text);
}

// Joins in two steps through managed strings, since b is one already while a and c are C text.
String* Concat(const char* a, String* b, const char* c = "")
{
    return scriptrt::StringConcat(scriptrt::StringConcat(JavaText(a), b), JavaText(c));
}

// Gives a printable name for error messages, also when there is no class. The runtime's text is
// copied into the string before FreeText lets it go, so the result outlives it.
std::string ClassName(Class* klass)
{
    if (klass == nullptr)
        return "(null)";
    char* text = scriptrt::TypeGetName(scriptrt::ClassGetType(klass));
    std::string name = text != nullptr ? text : "";
    scriptrt::FreeText(text);
    return name;
}

// Decides by type code whether a value is a primitive. The range runs from kTypeBoolean to
// kTypeR8, and the native-sized kTypeI and kTypeU are tested apart because they lie outside it.
// This is wider than what Java can take: uint32_t passes here, yet PrimitiveDescriptor has no
// letter for it.
bool IsPrimitiveClass(const Class* klass)
{
    if (klass == nullptr || klass->kind != scriptrt::ClassKind::ValueType)
        return false;
    const scriptrt::TypeCode code = klass->byValue.code;
    return (code >= scriptrt::kTypeBoolean && code <= scriptrt::kTypeR8) || code == scriptrt::kTypeI ||
           code == scriptrt::kTypeU;
}

bool IsArrayClass(const Class* klass)
{
    return klass != nullptr && klass->kind == scriptrt::ClassKind::Array;
}

// Counts derived classes too, unlike the == comparisons used elsewhere. That lets a class derived
// from AndroidJavaProxy, such as JavaRunnableCallbackProxy, be handled as a proxy. Callers test
// for a null value first.
bool Is(const ManagedObject* value, Class* klass)
{
    return scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(value), klass, false);
}

// The one-letter descriptor of a mapped primitive; null for one Java has no counterpart for.
const char* PrimitiveDescriptor(const Class* klass)
{
    if (klass == scriptrt::ClassFor<int32_t>())
        return "I";
    if (klass == scriptrt::ClassFor<bool>())
        return "Z";
    if (klass == scriptrt::ClassFor<uint8_t>())
        return "B";
    if (klass == scriptrt::ClassFor<int16_t>())
        return "S";
    if (klass == scriptrt::ClassFor<int64_t>())
        return "J";
    if (klass == scriptrt::ClassFor<float>())
        return "F";
    if (klass == scriptrt::ClassFor<double>())
        return "D";
    if (klass == scriptrt::ClassFor<char16_t>())
        return "C";
    // A uint32_t, for one, ends here. BuildSignature then puts kUnmappedPrimitive in the
    // signature, FillPrimitive leaves the slot at zero, and ToJavaArray answers null for an array
    // of them.
    return nullptr;
}

// The argument is read from its box into the member of its Java primitive; others stay zero.
void FillPrimitive(jvalue& slot, ManagedObject* boxed)
{
    // The eight types tested are those of PrimitiveDescriptor, and the two chains must stay in
    // step: a boxed int32_t of 7 is described as "I" and stored in slot.i. A letter without a
    // matching branch here would make Java read a zero.
    const Class* klass = scriptrt::ObjectGetClass(boxed);
    const void* value = scriptrt::ObjectUnbox(boxed);
    if (klass == scriptrt::ClassFor<int32_t>())
        slot.i = *static_cast<const int32_t*>(value);
    else if (klass == scriptrt::ClassFor<bool>())
        slot.z = *static_cast<const bool*>(value);
    else if (klass == scriptrt::ClassFor<uint8_t>())
        slot.b = *static_cast<const uint8_t*>(value);
    else if (klass == scriptrt::ClassFor<int16_t>())
        slot.s = *static_cast<const int16_t*>(value);
    else if (klass == scriptrt::ClassFor<int64_t>())
        slot.j = *static_cast<const int64_t*>(value);
    else if (klass == scriptrt::ClassFor<float>())
        slot.f = *static_cast<const float*>(value);
    else if (klass == scriptrt::ClassFor<double>())
        slot.d = *static_cast<const double*>(value);
    else if (klass == scriptrt::ClassFor<char16_t>())
        slot.c = *static_cast<const char16_t*>(value);
}

// The Java name of the class behind a handle's object, as a class descriptor.
String* ClassDescriptorOf(JavaObjectHandle* handle)
{
    // The handle's object has to be a Java class object, since kGetName is called on that object
    // and not on its class. The answer is set between the prefix and the suffix.
    String* name = handle->Call<String*>(JavaText(JavaNames::kGetName), JavaBridgeTypes::NoArguments());
    return Concat(JavaNames::kClassPrefix, name, JavaNames::kClassSuffix);
}

// The member lookup's state, as its static constructor makes it: the fields are published together,
// once everything was found.
void MakeMemberLookup()
{
    // FindClass answers a local reference, which JNI ends with the native call. The state outlives
    // that call, so it keeps a global one.
    void* helper = AndroidJNIChecked::FindClass(JavaText(JavaNames::kReflectionHelperClass));
    void* helperClass = AndroidJNI::NewGlobalRef(helper);
    String* helperName = JavaText(JavaNames::kReflectionHelperClass);
    void* ids[4];
    try
    {
        ids[0] = AndroidMemberLookup::LookupStaticMethodID(helperName, JavaText(JavaNames::kLookupConstructor),
                                                           JavaText(JavaNames::kLookupConstructorDescriptor));
        ids[1] = AndroidMemberLookup::LookupStaticMethodID(helperName, JavaText(JavaNames::kLookupMethod),
                                                           JavaText(JavaNames::kLookupMethodDescriptor));
        ids[2] = AndroidMemberLookup::LookupStaticMethodID(helperName, JavaText(JavaNames::kLookupField),
                                                           JavaText(JavaNames::kLookupFieldDescriptor));
        ids[3] = AndroidMemberLookup::LookupStaticMethodID(helperName, JavaText(JavaNames::kNewProxyInstance),
                                                           JavaText(JavaNames::kNewProxyInstanceDescriptor));
    }
    catch (...)
    {
        // The next use tries again; the reference of this attempt is not kept.
        AndroidJNIChecked::DeleteGlobalRef(helperClass);
        throw;
    }
    AndroidMemberLookup::s_ReflectionHelperClass = helperClass;
    AndroidMemberLookup::s_LookupConstructorID = ids[0];
    AndroidMemberLookup::s_LookupMethodID = ids[1];
    AndroidMemberLookup::s_LookupFieldID = ids[2];
    AndroidMemberLookup::s_NewProxyInstanceID = ids[3];
}

// Made on first use and never released. Lookups come from any thread: the first one makes the state
// while the others wait for it (a static constructor runs once in the scripting runtime too).
void EnsureMemberLookup()
{
    // The comma expression runs MakeMemberLookup for its effect and yields true as the value to
    // store. C++ counts a local static as initialised only when its initialiser returns, so an
    // exception from MakeMemberLookup leaves it unset and the next call runs it again.
    static const bool s_Made = (MakeMemberLookup(), true);
    // Keeps the compiler from warning about a variable that is set and never read.
    static_cast<void>(s_Made);
}

// Calls one of the reflection helper's lookups; the Java strings made for it are released on every path.
void* CallReflectionHelper(void* method, JValueArray* arguments, int firstString, int lastString)
{
    // The range is inclusive: LookupConstructor passes 1 to 1, LookupMethod and LookupField pass 1
    // to 2. Slot 0 holds the caller's class reference and slot 3 the static flag, so neither may
    // be deleted here. The result is a reflected member, which the resolving methods release once
    // they have its id.
    try
    {
        void* result =
            AndroidJNIChecked::CallStaticObjectMethod(AndroidMemberLookup::s_ReflectionHelperClass, method, arguments);
        for (int i = firstString; i <= lastString; ++i)
            AndroidJNIChecked::DeleteLocalRef((*arguments)[i].l);
        return result;
    }
    catch (...)
    {
        for (int i = firstString; i <= lastString; ++i)
            AndroidJNIChecked::DeleteLocalRef((*arguments)[i].l);
        throw;
    }
}
} // namespace

namespace JavaBridgeTypes
{
// A null array counts as a single null argument, so a method called with it is looked up with one
// parameter, described by kObjectDescriptor. NoArguments is the way to say that there are none.
ObjectArray* ArgumentsOrOneNull(ObjectArray* arguments)
{
    return arguments != nullptr ? arguments : scriptrt::NewArray<ManagedObject*>(1);
}

ObjectArray* NoArguments()
{
    return scriptrt::NewArray<ManagedObject*>(0);
}

// Raises and does not return. The word in what is set before "type" in the message, and a null
// class is shown as (null).
void RaiseUnsupportedType(const char* what, Class* klass)
{
    scriptrt::RaiseCoreException("Exception", "JNI: unsupported %s type '%s'.", what, ClassName(klass).c_str());
}

// Turns a missing handle into a managed NullReferenceException before it can be dereferenced.
// BuildSignature relies on this for a proxy whose m_JavaInterface is null.
void* ClassReferenceOf(JavaObjectHandle* handle)
{
    if (handle == nullptr)
        scriptrt::RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    return handle->GetClassReference();
}

void* ObjectReferenceOf(JavaObjectHandle* handle)
{
    if (handle == nullptr)
        scriptrt::RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    return handle->GetObjectReference();
}
} // namespace JavaBridgeTypes

// ---- JavaObjectHandle ----------------------------------------------------------------------------

bool JavaObjectHandle::s_TraceEnabled = false;
// Handle for Java's own class type, made by the first successful call of ClassOfClasses and shared
// by the lookups by name.
JavaClassHandle* JavaObjectHandle::s_ClassOfClasses = nullptr;

// Allocation and construction are apart because Construct is also what the runtime registers as
// .ctor. If Construct raises, no pointer is returned.
JavaObjectHandle* JavaObjectHandle::New(String* className, ObjectArray* arguments)
{
    auto* made = static_cast<JavaObjectHandle*>(scriptrt::ObjectNew(StaticClass()));
    made->Construct(className, arguments);
    return made;
}

// The class is found first, as a temporary handle around a Java class object. For
// "java/lang/String" that handle's object reference is the String class, while its class reference
// is the class of classes, so the object reference is the one to keep as m_ClassReference.
void JavaObjectHandle::Construct(String* className, ObjectArray* arguments)
{
    m_Disposed = false;
    DebugTrace(Concat(kCreatingObjectTrace, className));
    arguments = JavaBridgeTypes::ArgumentsOrOneNull(arguments);
    JavaObjectHandle* classObject = FindJavaClass(className);
    try
    {
        m_ClassReference = AndroidJNI::NewGlobalRef(classObject->GetObjectReference());
        // Stands outside the inner try because MakeArgumentArray cleans up after itself when it
        // fails. Once it has returned, the array may hold local references, so resolving the
        // constructor and creating the object both happen under the handler that releases them.
        JValueArray* jniArguments = AndroidJNIHelperInternal::MakeArgumentArray(arguments);
        try
        {
            void* constructor = AndroidJNIHelperInternal::ResolveConstructorID(
                m_ClassReference, AndroidJNIHelperInternal::BuildSignature(arguments));
            void* local = AndroidJNIChecked::NewObject(m_ClassReference, constructor, jniArguments);
            // The local reference would end with the native call, so the handle keeps a global one
            // and the local is deleted at once.
            m_ObjectReference = AndroidJNI::NewGlobalRef(local);
            AndroidJNIChecked::DeleteLocalRef(local);
        }
        catch (...)
        {
            AndroidJNIHelperInternal::ReleaseArgumentArray(arguments, jniArguments);
            throw;
        }
        AndroidJNIHelperInternal::ReleaseArgumentArray(arguments, jniArguments);
    }
    catch (...)
    {
        // The temporary handle is disposed on both ways out. m_ClassReference is a global
        // reference of its own and does not depend on it.
        classObject->Dispose();
        throw;
    }
    classObject->Dispose();
}

JavaObjectHandle* JavaObjectHandle::NewFromReference(void* javaObject)
{
    auto* made = static_cast<JavaObjectHandle*>(scriptrt::ObjectNew(StaticClass()));
    made->ConstructFromReference(javaObject);
    return made;
}

// Makes global references of the handle's own, so javaObject stays with the caller, who must still
// release it if it is local; FromLocalReference does that. A null reference is refused before any
// reference is made.
void JavaObjectHandle::ConstructFromReference(void* javaObject)
{
    m_Disposed = false;
    // The message goes through "%s" because the raise takes a format string.
    if (javaObject == nullptr)
        scriptrt::RaiseCoreException("Exception", "%s", kNullObjectReference);
    void* localClass = AndroidJNIChecked::GetObjectClass(javaObject);
    m_ObjectReference = AndroidJNI::NewGlobalRef(javaObject);
    m_ClassReference = AndroidJNI::NewGlobalRef(localClass);
    AndroidJNIChecked::DeleteLocalRef(localClass);
}

// Lets the references go without waiting for the collector. GCSuppressFinalize comes last, so if a
// deletion raises, the finalizer is still due, but it finds m_Disposed set and deletes nothing
// more.
void JavaObjectHandle::Dispose()
{
    Dispose(true);
    scriptrt::GCSuppressFinalize(this);
}

// The common end of Dispose and Finalize, where m_Disposed turns a second call into a no-op. The
// bool has no effect on what is released; both callers pass true.
void JavaObjectHandle::Dispose(bool)
{
    if (m_Disposed)
        return;
    // Set before the deletions, so that a raise from the first one cannot lead a later call to
    // delete the same reference twice.
    m_Disposed = true;
    AndroidJNIChecked::DeleteGlobalRef(m_ObjectReference);
    AndroidJNIChecked::DeleteGlobalRef(m_ClassReference);
}

// Works like a finally block: the base finalizer runs whether or not the deletion raised, and the
// exception goes on afterwards.
void JavaObjectHandle::Finalize()
{
    try
    {
        Dispose(true);
    }
    catch (...)
    {
        ManagedObject::Finalize();
        throw;
    }
    ManagedObject::Finalize();
}

// Makes a call that has no result. The method is resolved before the arguments are converted, so a
// failed lookup leaves no local references behind. With the arguments 5 and true, the signature is
// "(IZ" followed by kVoidClosing.
void JavaObjectHandle::CallVoid(String* methodName, ObjectArray* arguments, bool isStatic)
{
    arguments = JavaBridgeTypes::ArgumentsOrOneNull(arguments);
    void* method = AndroidJNIHelperInternal::ResolveMethodID(
        m_ClassReference, methodName, AndroidJNIHelperInternal::BuildSignature(arguments), isStatic);
    JValueArray* jniArguments = AndroidJNIHelperInternal::MakeArgumentArray(arguments);
    try
    {
        // A static call goes to the class reference and an instance call to the object. A class
        // handle has a null object reference, so only the static form gives it something to work
        // on.
        if (isStatic)
            AndroidJNIChecked::CallStaticVoidMethod(m_ClassReference, method, jniArguments);
        else
            AndroidJNIChecked::CallVoidMethod(m_ObjectReference, method, jniArguments);
    }
    catch (...)
    {
        AndroidJNIHelperInternal::ReleaseArgumentArray(arguments, jniArguments);
        throw;
    }
    // Stands outside the try, so that a raise from this release does not make the handler release
    // the same references again.
    AndroidJNIHelperInternal::ReleaseArgumentArray(arguments, jniArguments);
}

// Logs only while s_TraceEnabled is set. The constructors join the text before they call, so the
// join is done either way.
void JavaObjectHandle::DebugTrace(String* text)
{
    if (s_TraceEnabled)
        Debug::Log(text);
}

// Asks Java for the class by name and returns a new handle, which the caller must dispose. Both
// constructors take their class this way. A null name is refused here, before its characters are
// read.
JavaObjectHandle* JavaObjectHandle::FindJavaClass(String* className)
{
    if (className == nullptr)
        scriptrt::RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    // Names may arrive in the slashed form of JNI, while Java's lookup by name takes dots:
    // java/lang/String becomes java.lang.String, and a name already dotted is unchanged. The
    // replacement is made on a copy, as the caller's managed string must keep its text.
    std::u16string dotted(className->Chars(), static_cast<size_t>(className->Length()));
    for (char16_t& unit : dotted)
        if (unit == u'/')
            unit = u'.';
    ObjectArray* arguments = scriptrt::NewArray<ManagedObject*>(1);
    (*arguments)[0] = scriptrt::StringNewUTF16(dotted.data(), dotted.size());
    return ClassOfClasses()->CallStatic<JavaObjectHandle*>(JavaText(JavaNames::kClassForName), arguments);
}

// The field is assigned only after NewFromReference has returned. When FindClass answers null, the
// raise leaves it null and the next call tries again.
JavaClassHandle* JavaObjectHandle::ClassOfClasses()
{
    if (s_ClassOfClasses == nullptr)
        s_ClassOfClasses =
            JavaClassHandle::NewFromReference(AndroidJNIChecked::FindClass(JavaText(JavaNames::kClassClass)));
    return s_ClassOfClasses;
}

// Takes over a local reference: it is deleted whether the handle is made or the constructor
// raises, so the caller must not use it afterwards. The handle lives on its own global references.
JavaObjectHandle* JavaObjectHandle::FromLocalReference(void* javaObject)
{
    JavaObjectHandle* made = nullptr;
    try
    {
        made = NewFromReference(javaObject);
    }
    catch (...)
    {
        AndroidJNIChecked::DeleteLocalRef(javaObject);
        throw;
    }
    AndroidJNIChecked::DeleteLocalRef(javaObject);
    return made;
}

// The same hand-over for a reference to a class. It needs its own method because a class handle
// stores the given reference as m_ClassReference, where an object handle would ask Java for the
// class of it.
JavaClassHandle* JavaObjectHandle::ClassFromLocalReference(void* javaClass)
{
    JavaClassHandle* made = nullptr;
    try
    {
        made = JavaClassHandle::NewFromReference(javaClass);
    }
    catch (...)
    {
        AndroidJNIChecked::DeleteLocalRef(javaClass);
        throw;
    }
    AndroidJNIChecked::DeleteLocalRef(javaClass);
    return made;
}

// ---- JavaClassHandle -----------------------------------------------------------------------------

JavaClassHandle* JavaClassHandle::New(String* className)
{
    auto* made = static_cast<JavaClassHandle*>(scriptrt::ObjectNew(StaticClass()));
    made->Construct(className);
    return made;
}

// Does the whole construction itself instead of calling the base one, which would go on to create
// an object. The object reference stays null, which is why MakeArgumentArray has to take the class
// reference from such a handle.
void JavaClassHandle::Construct(String* className)
{
    m_Disposed = false;
    DebugTrace(Concat(kCreatingClassTrace, className));
    JavaObjectHandle* classObject = FindJavaClass(className);
    try
    {
        m_ClassReference = AndroidJNI::NewGlobalRef(classObject->GetObjectReference());
        m_ObjectReference = nullptr;
    }
    catch (...)
    {
        classObject->Dispose();
        throw;
    }
    classObject->Dispose();
}

JavaClassHandle* JavaClassHandle::NewFromReference(void* javaClass)
{
    auto* made = static_cast<JavaClassHandle*>(scriptrt::ObjectNew(StaticClass()));
    made->ConstructFromReference(javaClass);
    return made;
}

// The reference given is the class itself. Asking for its class, as the base version does, would
// answer the class of classes. The global reference made here is separate from the caller's.
void JavaClassHandle::ConstructFromReference(void* javaClass)
{
    m_Disposed = false;
    if (javaClass == nullptr)
        scriptrt::RaiseCoreException("Exception", "%s", kNullClassReference);
    m_ClassReference = AndroidJNI::NewGlobalRef(javaClass);
    m_ObjectReference = nullptr;
}

// ---- Proxies -------------------------------------------------------------------------------------

AndroidJavaProxy* AndroidJavaProxy::New(String* javaInterface)
{
    auto* made = static_cast<AndroidJavaProxy*>(scriptrt::ObjectNew(StaticClass()));
    made->Construct(javaInterface);
    return made;
}

// The interface is looked up by name at once, so a name that cannot be found raises here and not
// when the proxy is first passed to Java.
void AndroidJavaProxy::Construct(String* javaInterface)
{
    Construct(JavaClassHandle::New(javaInterface));
}

// Keeps the very handle it is given. It should not be disposed while the proxy is in use, because
// BuildSignature reads the class reference from it.
void AndroidJavaProxy::Construct(JavaClassHandle* javaInterface)
{
    m_JavaInterface = javaInterface;
}

JavaRunnableCallbackProxy* JavaRunnableCallbackProxy::New(JavaRunnableCallback* runnable)
{
    auto* made = static_cast<JavaRunnableCallbackProxy*>(scriptrt::ObjectNew(StaticClass()));
    made->Construct(runnable);
    return made;
}

// The base call is qualified because this Construct hides the base overloads, and the managed
// string picks the one that looks up by name. It comes first, so the delegate is stored only once
// the interface was found.
void JavaRunnableCallbackProxy::Construct(JavaRunnableCallback* runnable)
{
    AndroidJavaProxy::Construct(JavaText(JavaNames::kRunnableInterface));
    m_Runnable = runnable;
}

// ---- AndroidMemberLookup -------------------------------------------------------------------------

void* AndroidMemberLookup::s_ReflectionHelperClass = nullptr;
// This and the ids below are null until MakeMemberLookup fills them together. They belong to the
// class in s_ReflectionHelperClass, whose global reference keeps that class loaded and the ids
// valid.
void* AndroidMemberLookup::s_LookupConstructorID = nullptr;
void* AndroidMemberLookup::s_LookupMethodID = nullptr;
void* AndroidMemberLookup::s_LookupFieldID = nullptr;
void* AndroidMemberLookup::s_NewProxyInstanceID = nullptr;

// Takes a managed type object and raises on null, where IsPrimitiveClass alone would answer false.
bool AndroidMemberLookup::IsPrimitiveType(ManagedObject* type)
{
    if (type == nullptr)
        scriptrt::RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    return IsPrimitiveClass(scriptrt::ClassFromSystemType(type));
}

// True when a value of fromType can be held as type. The two change places for ClassIsSubclassOf,
// which takes the derived class first. If either has no class behind it, the answer is false.
bool AndroidMemberLookup::IsAssignable(ManagedObject* type, ManagedObject* fromType)
{
    Class* to = scriptrt::ClassFromSystemType(type);
    Class* from = scriptrt::ClassFromSystemType(fromType);
    return to != nullptr && from != nullptr && scriptrt::ClassIsSubclassOf(from, to, true);
}

// Uses plain JNI and must not call EnsureMemberLookup. MakeMemberLookup runs it while the shared
// state is still being made, and entering the initialiser of a local static again from the same
// thread is undefined in C++.
void* AndroidMemberLookup::LookupStaticMethodID(String* className, String* methodName, String* descriptor)
{
    // Only the class is a reference that has to be deleted, on success and on failure alike. A
    // method id is not a reference and needs no release.
    void* javaClass = AndroidJNIChecked::FindClass(className);
    try
    {
        void* method = AndroidJNIChecked::GetStaticMethodID(javaClass, methodName, descriptor);
        AndroidJNIChecked::DeleteLocalRef(javaClass);
        return method;
    }
    catch (...)
    {
        AndroidJNIChecked::DeleteLocalRef(javaClass);
        throw;
    }
}

// Asks the helper for the constructor that fits the descriptor. Slot 1 is the only string made
// here, hence the range 1 to 1. The answer is a reflected member and not an id:
// ResolveConstructorID converts it and deletes it.
void* AndroidMemberLookup::LookupConstructor(void* javaClass, String* descriptor)
{
    EnsureMemberLookup();
    JValueArray* arguments = scriptrt::NewArray<jvalue>(2);
    (*arguments)[0].l = javaClass;
    (*arguments)[1].l = AndroidJNIChecked::NewStringUTF(descriptor);
    return CallReflectionHelper(s_LookupConstructorID, arguments, 1, 1);
}

// The slots follow the parameter order of the helper's method: class, name, descriptor, static
// flag. The shared state must be ready first, as the call needs both the helper class and
// s_LookupMethodID.
void* AndroidMemberLookup::LookupMethod(void* javaClass, String* methodName, String* descriptor, bool isStatic)
{
    EnsureMemberLookup();
    JValueArray* arguments = scriptrt::NewArray<jvalue>(4);
    (*arguments)[0].l = javaClass;
    (*arguments)[1].l = AndroidJNIChecked::NewStringUTF(methodName);
    // The name string is not yet in the care of CallReflectionHelper, so if the second string
    // cannot be made, the first has to be released here.
    try
    {
        (*arguments)[2].l = AndroidJNIChecked::NewStringUTF(descriptor);
    }
    catch (...)
    {
        AndroidJNIChecked::DeleteLocalRef((*arguments)[1].l);
        throw;
    }
    (*arguments)[3].z = isStatic;
    return CallReflectionHelper(s_LookupMethodID, arguments, 1, 2);
}

// Uses the same slots as LookupMethod under another id. The descriptor of a field is its type
// alone, such as "I" for an int32_t, without the parentheses of a method.
void* AndroidMemberLookup::LookupField(void* javaClass, String* fieldName, String* descriptor, bool isStatic)
{
    EnsureMemberLookup();
    JValueArray* arguments = scriptrt::NewArray<jvalue>(4);
    (*arguments)[0].l = javaClass;
    (*arguments)[1].l = AndroidJNIChecked::NewStringUTF(fieldName);
    // As in LookupMethod, the first string is released here if the second fails.
    try
    {
        (*arguments)[2].l = AndroidJNIChecked::NewStringUTF(descriptor);
    }
    catch (...)
    {
        AndroidJNIChecked::DeleteLocalRef((*arguments)[1].l);
        throw;
    }
    (*arguments)[3].z = isStatic;
    return CallReflectionHelper(s_LookupFieldID, arguments, 1, 2);
}

// ---- AndroidJNIHelperInternal --------------------------------------------------------------------

ManagedObject* AndroidJNIHelperInternal::SystemTypeOf(Class* klass)
{
    // The qualified name picks the function of the namespace. Unqualified, the name would find
    // this method and call itself.
    return VantoEngine::SystemTypeOf(klass);
}

// The reflection lookup first; when it throws, the plain JNI lookup, whose zero answer lets the
// reflection lookup's exception go on. The reflected member is released on every path.
void* AndroidJNIHelperInternal::ResolveConstructorID(void* javaClass, String* descriptor)
{
    // Declared outside the try so that the handler can release it. It is still null if the lookup
    // raised, and set if only the conversion to an id did.
    void* member = nullptr;
    try
    {
        member = AndroidMemberLookup::LookupConstructor(javaClass, descriptor);
        void* id = AndroidJNIChecked::FromReflectedMethod(member);
        AndroidJNIChecked::DeleteLocalRef(member);
        return id;
    }
    catch (...)
    {
        void* id = nullptr;
        try
        {
            // A raise from this lookup takes the place of the reflection lookup's exception,
            // whereas ResolveMethodID drops the second exception and lets the first go on.
            id = AndroidJNIChecked::GetMethodID(javaClass, JavaText(JavaNames::kConstructorName), descriptor);
        }
        catch (...)
        {
            AndroidJNIChecked::DeleteLocalRef(member);
            throw;
        }
        AndroidJNIChecked::DeleteLocalRef(member);
        if (id != nullptr)
            return id;
        // The inner handler is over by now, so this rethrows the reflection lookup's exception and
        // not one from the plain lookup.
        throw;
    }
}

// The signature built from arguments closes with void, which is also how JNI describes a
// constructor.
void* AndroidJNIHelperInternal::ResolveConstructorID(void* javaClass, ObjectArray* arguments)
{
    return ResolveConstructorID(javaClass, BuildSignature(arguments));
}

// Plain JNI is reached only through an exception. A null from the reflection lookup is not taken
// as a failure: it is converted and returned, so callers may get a null id without a raise.
void* AndroidJNIHelperInternal::ResolveMethodID(void* javaClass, String* methodName, String* descriptor, bool isStatic)
{
    void* member = nullptr;
    try
    {
        member = AndroidMemberLookup::LookupMethod(javaClass, methodName, descriptor, isStatic);
        void* id = AndroidJNIChecked::FromReflectedMethod(member);
        AndroidJNIChecked::DeleteLocalRef(member);
        return id;
    }
    catch (...)
    {
        void* id = nullptr;
        try
        {
            // JNI keeps static and instance methods apart, so the flag that was sent to the
            // reflection helper has to choose the plain call as well.
            id = isStatic ? AndroidJNIChecked::GetStaticMethodID(javaClass, methodName, descriptor)
                          : AndroidJNIChecked::GetMethodID(javaClass, methodName, descriptor);
        }
        catch (...)
        {
            id = nullptr; // the reflection lookup's exception is the one that tells
        }
        AndroidJNIChecked::DeleteLocalRef(member);
        if (id != nullptr)
            return id;
        throw;
    }
}

// The arguments alone tell no result type, so this descriptor ends in kVoidClosing. A descriptor
// from BuildSignatureWithResult goes to the other overload.
void* AndroidJNIHelperInternal::ResolveMethodID(void* javaClass, String* methodName, ObjectArray* arguments,
                                                bool isStatic)
{
    return ResolveMethodID(javaClass, methodName, BuildSignature(arguments), isStatic);
}

// Follows the order of the method lookup with the field calls of JNI. A reflected field needs
// FromReflectedField, as its id is of another kind than a method's.
void* AndroidJNIHelperInternal::ResolveFieldID(void* javaClass, String* fieldName, String* descriptor, bool isStatic)
{
    void* member = nullptr;
    try
    {
        member = AndroidMemberLookup::LookupField(javaClass, fieldName, descriptor, isStatic);
        void* id = AndroidJNIChecked::FromReflectedField(member);
        AndroidJNIChecked::DeleteLocalRef(member);
        return id;
    }
    catch (...)
    {
        void* id = nullptr;
        try
        {
            id = isStatic ? AndroidJNIChecked::GetStaticFieldID(javaClass, fieldName, descriptor)
                          : AndroidJNIChecked::GetFieldID(javaClass, fieldName, descriptor);
        }
        catch (...)
        {
            AndroidJNIChecked::DeleteLocalRef(member);
            throw;
        }
        AndroidJNIChecked::DeleteLocalRef(member);
        if (id != nullptr)
            return id;
        throw;
    }
}

// Describes one value or one type. A null value has no class to go by and counts as a plain
// object. A SystemType value is read as the type it names, which is how array elements and result
// types are described without an instance: a boxed 5 and the type of int32_t both give "I".
String* AndroidJNIHelperInternal::BuildSignature(ManagedObject* value)
{
    if (value == nullptr)
        return JavaText(JavaNames::kObjectDescriptor);
    const bool isType = scriptrt::ObjectGetClass(value) == scriptrt::SystemType::StaticClass();
    Class* subject = isType ? scriptrt::ClassFromSystemType(value) : scriptrt::ObjectGetClass(value);
    if (IsPrimitiveClass(subject))
    {
        const char* descriptor = PrimitiveDescriptor(subject);
        return JavaText(descriptor != nullptr ? descriptor : JavaNames::kUnmappedPrimitive);
    }
    if (subject == scriptrt::ClassFor<String*>())
        return JavaText(JavaNames::kStringDescriptor);
    // A proxy is described by the interface it stands for and not by its own class. Only an
    // instance carries an interface, so a proxy class given as a type passes this branch and ends
    // in the raise below.
    if (!isType && Is(value, AndroidJavaProxy::StaticClass()))
    {
        // The temporary handle is left to the collector: its references are the proxy's.
        auto* proxy = static_cast<AndroidJavaProxy*>(value);
        JavaObjectHandle* javaInterface =
            JavaObjectHandle::NewFromReference(JavaBridgeTypes::ClassReferenceOf(proxy->m_JavaInterface));
        return ClassDescriptorOf(javaInterface);
    }
    if (subject == JavaRunnableCallback::StaticClass())
        return JavaText(JavaNames::kRunnableDescriptor);
    if (subject == JavaClassHandle::StaticClass())
        return JavaText(JavaNames::kClassDescriptor);
    // The managed type says nothing of the Java class behind a handle. Given as a type it is
    // therefore described as a plain object, while an instance is asked for its Java class, whose
    // name becomes the descriptor. The class handle is temporary and is disposed on both ways out.
    if (subject == JavaObjectHandle::StaticClass())
    {
        if (isType)
            return JavaText(JavaNames::kObjectDescriptor);
        auto* handle = static_cast<JavaObjectHandle*>(value);
        JavaObjectHandle* javaClass =
            handle->Call<JavaObjectHandle*>(JavaText(JavaNames::kGetClass), JavaBridgeTypes::NoArguments());
        try
        {
            String* descriptor = ClassDescriptorOf(javaClass);
            javaClass->Dispose();
            return descriptor;
        }
        catch (...)
        {
            javaClass->Dispose();
            throw;
        }
    }
    // The element type is described by a recursive call, so nesting adds brackets: an int32_t
    // array gives "[I" and an array of such arrays "[[I". A single array of rank 2 has no Java
    // form and raises.
    if (IsArrayClass(subject))
    {
        if (subject->rank != 1)
            scriptrt::RaiseCoreException("Exception", "JNI: arrays of more than one dimension are not supported.");
        return scriptrt::StringConcat(JavaText("["), BuildSignature(SystemTypeOf(subject->elementClass)));
    }
    // No return follows because the raise does not come back. The temporary string behind c_str()
    // lives until the whole call expression ends, long enough for the message to be formatted.
    const std::string name = ClassName(subject);
    scriptrt::RaiseCoreException("Exception", "JNI: no signature for type '%s' (value: %s) given as %s.", name.c_str(),
                                 isType ? name.c_str() : ("an instance of " + name).c_str(),
                                 isType ? "a type" : "an instance");
}

// Builds the signature of a call without a result. An empty array gives "(" followed by
// kVoidClosing, and a null element adds kObjectDescriptor. A null array raises, so Construct and
// CallVoid put theirs through ArgumentsOrOneNull first.
String* AndroidJNIHelperInternal::BuildSignature(ObjectArray* arguments)
{
    if (arguments == nullptr)
        scriptrt::RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    String* descriptor = JavaText("(");
    for (size_t i = 0; i < arguments->Length(); ++i)
        descriptor = scriptrt::StringConcat(descriptor, BuildSignature((*arguments)[i]));
    return scriptrt::StringConcat(descriptor, JavaText(JavaNames::kVoidClosing));
}

// Puts the result's descriptor after the parenthesis: the arguments 5 and true with the type of
// float as returnType give "(IZ)F". A null returnType is described as a plain object.
String* AndroidJNIHelperInternal::BuildSignatureWithResult(ObjectArray* arguments, ManagedObject* returnType)
{
    if (arguments == nullptr)
        scriptrt::RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    String* descriptor = JavaText("(");
    for (size_t i = 0; i < arguments->Length(); ++i)
        descriptor = scriptrt::StringConcat(descriptor, BuildSignature((*arguments)[i]));
    descriptor = scriptrt::StringConcat(descriptor, JavaText(")"));
    return scriptrt::StringConcat(descriptor, BuildSignature(returnType));
}

// Converts the arguments index by index into an array of the same length. The caller has to pass
// the result to ReleaseArgumentArray together with the same, unchanged arguments, since that
// method reads their types again to know which slots to release.
JValueArray* AndroidJNIHelperInternal::MakeArgumentArray(ObjectArray* arguments)
{
    if (arguments == nullptr)
        scriptrt::RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    JValueArray* result = scriptrt::NewArray<jvalue>(arguments->Length());
    try
    {
        for (size_t i = 0; i < arguments->Length(); ++i)
        {
            ManagedObject* argument = (*arguments)[i];
            jvalue& slot = (*result)[i];
            // The slot keeps its initial zero, which is null to Java.
            if (argument == nullptr)
                continue;
            // One order matters: a JavaClassHandle is also a JavaObjectHandle and has to be met
            // first, because its object reference is null and its class reference is the one to
            // pass. Handles lend the references they own, while strings, arrays, proxies and
            // runnables get new ones made for this call.
            Class* klass = scriptrt::ObjectGetClass(argument);
            if (IsPrimitiveClass(klass))
                FillPrimitive(slot, argument);
            else if (klass == scriptrt::ClassFor<String*>())
                slot.l = AndroidJNIChecked::NewStringUTF(static_cast<String*>(argument));
            else if (Is(argument, JavaClassHandle::StaticClass()))
                slot.l = static_cast<JavaClassHandle*>(argument)->GetClassReference();
            else if (Is(argument, JavaObjectHandle::StaticClass()))
                slot.l = static_cast<JavaObjectHandle*>(argument)->GetObjectReference();
            else if (IsArrayClass(klass))
                slot.l = ToJavaArray(static_cast<scriptrt::Array*>(argument));
            else if (Is(argument, AndroidJavaProxy::StaticClass()))
                slot.l = AndroidJNIHelper::CreateJavaProxy(static_cast<AndroidJavaProxy*>(argument));
            else if (klass == JavaRunnableCallback::StaticClass())
                slot.l = MakeJavaRunnable(static_cast<JavaRunnableCallback*>(argument));
            else
                scriptrt::RaiseCoreException("Exception", "JNI: unknown argument type '%s'.", ClassName(klass).c_str());
        }
    }
    catch (...)
    {
        // The caller never sees the array, so the references made for the earlier arguments are let go here.
        ReleaseArgumentArray(arguments, result);
        throw;
    }
    return result;
}

// Only what MakeArgumentArray made is released; handles own their references.
void AndroidJNIHelperInternal::ReleaseArgumentArray(ObjectArray* arguments, JValueArray* jniArguments)
{
    // MakeArgumentArray also comes here with a half-filled array after a failure; the slots it did
    // not reach are still zero.
    if (arguments == nullptr || jniArguments == nullptr)
        return;
    for (size_t i = 0; i < arguments->Length() && i < jniArguments->Length(); ++i)
    {
        ManagedObject* argument = (*arguments)[i];
        if (argument == nullptr)
            continue;
        // A slot does not tell where its value came from, so the argument's type is tested again.
        // The list has to match the branches of MakeArgumentArray that make a reference: with
        // handles on it, a reference still owned by the handle would be deleted, and a type left
        // out would keep its local reference after the call.
        Class* klass = scriptrt::ObjectGetClass(argument);
        if (klass == scriptrt::ClassFor<String*>() || klass == JavaRunnableCallback::StaticClass() ||
            Is(argument, AndroidJavaProxy::StaticClass()) || IsArrayClass(klass))
            AndroidJNIChecked::DeleteLocalRef((*jniArguments)[i].l);
    }
}

// Chooses the JNI array maker by the element class, compared exactly. The caller gets a new
// reference to release, as ReleaseArgumentArray does for arguments. A null array and an element
// type outside the branches below both raise.
void* AndroidJNIHelperInternal::ToJavaArray(scriptrt::Array* array)
{
    if (array == nullptr)
        scriptrt::RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    Class* element = scriptrt::ObjectGetClass(array)->elementClass;
    if (element == scriptrt::ClassFor<int32_t>())
        return AndroidJNIChecked::ToIntArray(scriptrt::ArrayAs<int32_t>(array));
    if (element == scriptrt::ClassFor<bool>())
        return AndroidJNIChecked::ToBooleanArray(scriptrt::ArrayAs<bool>(array));
    if (element == scriptrt::ClassFor<uint8_t>())
        return AndroidJNIChecked::ToByteArray(scriptrt::ArrayAs<uint8_t>(array));
    if (element == scriptrt::ClassFor<int16_t>())
        return AndroidJNIChecked::ToShortArray(scriptrt::ArrayAs<int16_t>(array));
    if (element == scriptrt::ClassFor<int64_t>())
        return AndroidJNIChecked::ToLongArray(scriptrt::ArrayAs<int64_t>(array));
    if (element == scriptrt::ClassFor<float>())
        return AndroidJNIChecked::ToFloatArray(scriptrt::ArrayAs<float>(array));
    if (element == scriptrt::ClassFor<double>())
        return AndroidJNIChecked::ToDoubleArray(scriptrt::ArrayAs<double>(array));
    if (element == scriptrt::ClassFor<char16_t>())
        return AndroidJNIChecked::ToCharArray(scriptrt::ArrayAs<char16_t>(array));
    // Primitives that Java lacks, such as uint32_t, answer null and do not raise, in line with the
    // zero slot a single value of that type gets.
    if (IsPrimitiveClass(element))
        return nullptr;
    // JNI counts array elements in signed 32-bit integers, hence the narrower type for the length
    // and the index.
    const int32_t length = static_cast<int32_t>(array->Length());
    if (element == scriptrt::ClassFor<String*>())
    {
        // There is no single call for strings here, so the Java array is made at full length with
        // null elements and filled one by one. The references are declared outside the try for the
        // handler to reach.
        void* stringClass = AndroidJNIChecked::FindClass(JavaText(JavaNames::kStringClass));
        void* result = nullptr;
        void* text = nullptr;
        try
        {
            result = AndroidJNI::NewObjectArray(length, stringClass, nullptr);
            for (int32_t i = 0; i < length; ++i)
            {
                text = AndroidJNIChecked::NewStringUTF(array->At<String*>(static_cast<size_t>(i)));
                AndroidJNI::SetObjectArrayElement(result, i, text);
                // The Java array holds the string by now, so the local reference goes at once;
                // otherwise a long array would keep one for each element. Clearing text stops the
                // handler from deleting it again if the next string fails.
                AndroidJNIChecked::DeleteLocalRef(text);
                text = nullptr;
            }
            AndroidJNIChecked::DeleteLocalRef(stringClass);
            return result;
        }
        catch (...)
        {
            // A half-filled array never reaches the caller: it goes with the class.
            AndroidJNIChecked::DeleteLocalRef(text);
            AndroidJNIChecked::DeleteLocalRef(result);
            AndroidJNIChecked::DeleteLocalRef(stringClass);
            throw;
        }
    }
    // Matches JavaObjectHandle itself only. An array whose element type is JavaClassHandle goes on
    // to the raise at the end.
    if (element == JavaObjectHandle::StaticClass())
    {
        void* objectClass = AndroidJNIChecked::FindClass(JavaText(JavaNames::kObjectClass));
        try
        {
            scriptrt::TypedArray<void*>* references = scriptrt::NewArray<void*>(array->Length());
            // Becomes the element class of the Java array: the class of the first non-null handle,
            // or objectClass once a different class reference turns up. The references p, null, p
            // give p. With p, q, p it is objectClass from q on, as the last p differs from
            // objectClass and sets it again. An empty array, or one of nulls, leaves it null for
            // ToObjectArray.
            void* elementClass = nullptr;
            for (size_t i = 0; i < array->Length(); ++i)
            {
                auto* handle = array->At<JavaObjectHandle*>(i);
                if (handle == nullptr)
                    continue;
                (*references)[i] = handle->GetObjectReference();
                void* handleClass = handle->GetClassReference();
                if (handleClass != elementClass)
                    elementClass = elementClass == nullptr ? handleClass : objectClass;
            }
            // The local objectClass may be the element class passed here, so it can be deleted
            // only after this call.
            void* result = AndroidJNIChecked::ToObjectArray(references, elementClass);
            AndroidJNIChecked::DeleteLocalRef(objectClass);
            return result;
        }
        catch (...)
        {
            AndroidJNIChecked::DeleteLocalRef(objectClass);
            throw;
        }
    }
    scriptrt::RaiseCoreException("Exception", "JNI: unknown array element type '%s'.", ClassName(element).c_str());
}

// Each call wraps the delegate in a new proxy. The reference it answers is the caller's to
// release, which ReleaseArgumentArray does for a runnable passed as an argument.
void* AndroidJNIHelperInternal::MakeJavaRunnable(JavaRunnableCallback* runnable)
{
    return AndroidJNIHelper::CreateJavaProxy(JavaRunnableCallbackProxy::New(runnable));
}

// ---- AndroidJNIHelper ----------------------------------------------------------------------------

void* AndroidJNIHelper::ResolveConstructorID(void* javaClass, String* descriptor)
{
    // This method and those down to MakeJavaRunnable only forward, so both helper classes share
    // one implementation and a change of behaviour belongs in AndroidJNIHelperInternal.
    return AndroidJNIHelperInternal::ResolveConstructorID(javaClass, descriptor);
}
void* AndroidJNIHelper::ResolveConstructorID(void* javaClass, ObjectArray* arguments)
{
    return AndroidJNIHelperInternal::ResolveConstructorID(javaClass, arguments);
}
void* AndroidJNIHelper::ResolveMethodID(void* javaClass, String* methodName, String* descriptor, bool isStatic)
{
    return AndroidJNIHelperInternal::ResolveMethodID(javaClass, methodName, descriptor, isStatic);
}
void* AndroidJNIHelper::ResolveMethodID(void* javaClass, String* methodName, ObjectArray* arguments, bool isStatic)
{
    return AndroidJNIHelperInternal::ResolveMethodID(javaClass, methodName, arguments, isStatic);
}
void* AndroidJNIHelper::ResolveFieldID(void* javaClass, String* fieldName, String* descriptor, bool isStatic)
{
    return AndroidJNIHelperInternal::ResolveFieldID(javaClass, fieldName, descriptor, isStatic);
}
JValueArray* AndroidJNIHelper::MakeArgumentArray(ObjectArray* arguments)
{
    return AndroidJNIHelperInternal::MakeArgumentArray(arguments);
}
void AndroidJNIHelper::ReleaseArgumentArray(ObjectArray* arguments, JValueArray* jniArguments)
{
    AndroidJNIHelperInternal::ReleaseArgumentArray(arguments, jniArguments);
}
void* AndroidJNIHelper::ToJavaArray(scriptrt::Array* array)
{
    return AndroidJNIHelperInternal::ToJavaArray(array);
}
void* AndroidJNIHelper::MakeJavaRunnable(JavaRunnableCallback* runnable)
{
    return AndroidJNIHelperInternal::MakeJavaRunnable(runnable);
}
// The answer comes back through an out slot that starts as null, so a native that writes nothing
// yields null. MakeArgumentArray and MakeJavaRunnable both get their proxy references here.
void* AndroidJNIHelper::CreateJavaProxy(AndroidJavaProxy* proxy)
{
    void* result = nullptr;
    s_AndroidJNIHelperCreateJavaProxy(proxy, &result);
    return result;
}

// ---- Registration --------------------------------------------------------------------------------

SCRIPTRT_CLASS(JavaObjectHandle, "VantoEngine.dll", "VantoEngine", "JavaObjectHandle", scriptrt::ManagedObject)
{
    c.Interface(scriptrt::IDisposable::StaticClass());
    // Has the runtime run Finalize on a handle that was not disposed, which is what deletes its
    // global references in that case. Dispose turns this off for its own object.
    c.Finalizer();
    c.AddField("m_Disposed", &JavaObjectHandle::m_Disposed, scriptrt::kFieldPrivate);
    c.AddField("m_ObjectReference", &JavaObjectHandle::m_ObjectReference, scriptrt::kFieldPrivate);
    c.AddField("m_ClassReference", &JavaObjectHandle::m_ClassReference, scriptrt::kFieldPrivate);
    c.AddStaticField("s_TraceEnabled", &JavaObjectHandle::s_TraceEnabled, scriptrt::kFieldPrivate);
    c.AddStaticField("s_ClassOfClasses", &JavaObjectHandle::s_ClassOfClasses, scriptrt::kFieldPrivate);
    // Construct has one overload in this class, so its address needs no cast. The casts below pick
    // one overload where a name has several.
    c.AddMethod<&JavaObjectHandle::Construct>(".ctor");
    c.AddMethod<static_cast<void (JavaObjectHandle::*)()>(&JavaObjectHandle::Dispose)>("Dispose");
    // The disposable interface's own entry: the same body.
    c.AddMethod<static_cast<void (JavaObjectHandle::*)()>(&JavaObjectHandle::Dispose)>("System.IDisposable.Dispose");
    c.AddMethod<static_cast<void (JavaObjectHandle::*)(bool)>(&JavaObjectHandle::Dispose)>(
        "Dispose", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&JavaObjectHandle::GetObjectReference>("GetObjectReference");
    c.AddMethod<&JavaObjectHandle::GetClassReference>("GetClassReference");
    c.AddMethod<&JavaObjectHandle::GetObjectReferenceInternal>("GetObjectReferenceInternal");
    c.AddMethod<&JavaObjectHandle::GetClassReferenceInternal>("GetClassReferenceInternal");
    // The cast picks the form without a result. The templated forms with a result type, used above
    // from C++, are not registered here.
    c.AddMethod<static_cast<void (JavaObjectHandle::*)(String*, ObjectArray*)>(&JavaObjectHandle::Call)>("Call");
    c.AddMethod<static_cast<void (JavaObjectHandle::*)(String*, ObjectArray*)>(&JavaObjectHandle::CallStatic)>(
        "CallStatic");
    c.AddMethod<&JavaObjectHandle::DebugTrace>("DebugTrace");
    c.AddMethod<&JavaObjectHandle::FindJavaClass>("FindJavaClass");
    c.AddMethod<&JavaObjectHandle::ClassOfClasses>("ClassOfClasses");
    c.AddMethod<&JavaObjectHandle::FromLocalReference>("FromLocalReference");
    c.AddMethod<&JavaObjectHandle::ClassFromLocalReference>("ClassFromLocalReference");
}

// Only the constructor is its own. The remaining members come from JavaObjectHandle, named as the
// base in the last macro argument.
SCRIPTRT_CLASS(JavaClassHandle, "VantoEngine.dll", "VantoEngine", "JavaClassHandle", JavaObjectHandle)
{
    c.AddMethod<&JavaClassHandle::Construct>(".ctor");
}

SCRIPTRT_CLASS(AndroidJavaProxy, "VantoEngine.dll", "VantoEngine", "AndroidJavaProxy", scriptrt::ManagedObject)
{
    // Registered with the default flags, while the other fields in these registrations are marked
    // private.
    c.AddField("m_JavaInterface", &AndroidJavaProxy::m_JavaInterface);
    // Two constructors share the name .ctor and differ by parameter: an interface given by name,
    // or a class handle that exists already.
    c.AddMethod<static_cast<void (AndroidJavaProxy::*)(String*)>(&AndroidJavaProxy::Construct)>(".ctor");
    c.AddMethod<static_cast<void (AndroidJavaProxy::*)(JavaClassHandle*)>(&AndroidJavaProxy::Construct)>(".ctor");
}

// A sealed delegate without arguments or result. BuildSignature and MakeArgumentArray compare its
// class exactly, which is enough because nothing can derive from it.
SCRIPTRT_CLASS(JavaRunnableCallback, "VantoEngine.dll", "VantoEngine", "JavaRunnableCallback", scriptrt::Delegate)
{
    c.Sealed();
    scriptrt::DelegateSignature<void()>::Add(c);
}

SCRIPTRT_CLASS(JavaRunnableCallbackProxy, "VantoEngine.dll", "VantoEngine", "JavaRunnableCallbackProxy",
               AndroidJavaProxy)
{
    c.Sealed();
    c.AddField("m_Runnable", &JavaRunnableCallbackProxy::m_Runnable, scriptrt::kFieldPrivate);
    // The cast leads to the overload that takes the delegate; the base class registers its own
    // constructors separately.
    c.AddMethod<static_cast<void (JavaRunnableCallbackProxy::*)(JavaRunnableCallback*)>(
        &JavaRunnableCallbackProxy::Construct)>(".ctor");
}

// A holder of static state and static lookups, so no constructor is registered. The state fields
// are filled from C++ by MakeMemberLookup on the first lookup.
SCRIPTRT_CLASS(AndroidMemberLookup, "VantoEngine.dll", "VantoEngine", "AndroidMemberLookup", scriptrt::ManagedObject)
{
    c.Sealed();
    c.AddStaticField("s_ReflectionHelperClass", &AndroidMemberLookup::s_ReflectionHelperClass, scriptrt::kFieldPrivate);
    c.AddStaticField("s_LookupConstructorID", &AndroidMemberLookup::s_LookupConstructorID, scriptrt::kFieldPrivate);
    c.AddStaticField("s_LookupMethodID", &AndroidMemberLookup::s_LookupMethodID, scriptrt::kFieldPrivate);
    c.AddStaticField("s_LookupFieldID", &AndroidMemberLookup::s_LookupFieldID, scriptrt::kFieldPrivate);
    c.AddStaticField("s_NewProxyInstanceID", &AndroidMemberLookup::s_NewProxyInstanceID, scriptrt::kFieldPrivate);
    c.AddMethod<&AndroidMemberLookup::IsPrimitiveType>("IsPrimitiveType");
    c.AddMethod<&AndroidMemberLookup::IsAssignable>("IsAssignable");
    c.AddMethod<&AndroidMemberLookup::LookupStaticMethodID>("LookupStaticMethodID");
    c.AddMethod<&AndroidMemberLookup::LookupConstructor>("LookupConstructor");
    c.AddMethod<&AndroidMemberLookup::LookupMethod>("LookupMethod");
    c.AddMethod<&AndroidMemberLookup::LookupField>("LookupField");
}

// Scripts know this class as _AndroidJNIHelper, so the managed name and the C++ name differ and a
// search for one does not find the other. Code that looks the class up by its managed name depends
// on this text.
SCRIPTRT_CLASS(AndroidJNIHelperInternal, "VantoEngine.dll", "VantoEngine", "_AndroidJNIHelper", scriptrt::ManagedObject)
{
    c.Sealed();
    using Helper = AndroidJNIHelperInternal;
    // The methods are static, so the casts are to plain function pointers and not to member
    // pointers. Each spells out the whole parameter list, as the descriptor and argument-array
    // forms share one name.
    c.AddMethod<static_cast<void* (*)(void*, String*)>(&Helper::ResolveConstructorID)>("ResolveConstructorID");
    c.AddMethod<static_cast<void* (*)(void*, ObjectArray*)>(&Helper::ResolveConstructorID)>("ResolveConstructorID");
    c.AddMethod<static_cast<void* (*)(void*, String*, String*, bool)>(&Helper::ResolveMethodID)>("ResolveMethodID");
    c.AddMethod<static_cast<void* (*)(void*, String*, ObjectArray*, bool)>(&Helper::ResolveMethodID)>(
        "ResolveMethodID");
    c.AddMethod<static_cast<void* (*)(void*, String*, String*, bool)>(&Helper::ResolveFieldID)>("ResolveFieldID");
    c.AddMethod<static_cast<String* (*)(ManagedObject*)>(&Helper::BuildSignature)>("BuildSignature");
    c.AddMethod<static_cast<String* (*)(ObjectArray*)>(&Helper::BuildSignature)>("BuildSignature");
    c.AddMethod<&Helper::MakeArgumentArray>("MakeArgumentArray");
    c.AddMethod<&Helper::ReleaseArgumentArray>("ReleaseArgumentArray");
    c.AddMethod<&Helper::ToJavaArray>("ToJavaArray");
    c.AddMethod<&Helper::MakeJavaRunnable>("MakeJavaRunnable");
}

// Registers the same lookups and conversions as _AndroidJNIHelper, with CreateJavaProxy added. The
// BuildSignature entries exist only on the internal class.
SCRIPTRT_CLASS(AndroidJNIHelper, "VantoEngine.dll", "VantoEngine", "AndroidJNIHelper", scriptrt::ManagedObject)
{
    c.Sealed();
    c.AddMethod<static_cast<void* (*)(void*, String*)>(&AndroidJNIHelper::ResolveConstructorID)>(
        "ResolveConstructorID");
    c.AddMethod<static_cast<void* (*)(void*, ObjectArray*)>(&AndroidJNIHelper::ResolveConstructorID)>(
        "ResolveConstructorID");
    c.AddMethod<static_cast<void* (*)(void*, String*, String*, bool)>(&AndroidJNIHelper::ResolveMethodID)>(
        "ResolveMethodID");
    c.AddMethod<static_cast<void* (*)(void*, String*, ObjectArray*, bool)>(&AndroidJNIHelper::ResolveMethodID)>(
        "ResolveMethodID");
    c.AddMethod<static_cast<void* (*)(void*, String*, String*, bool)>(&AndroidJNIHelper::ResolveFieldID)>(
        "ResolveFieldID");
    c.AddMethod<&AndroidJNIHelper::MakeArgumentArray>("MakeArgumentArray");
    c.AddMethod<&AndroidJNIHelper::ReleaseArgumentArray>("ReleaseArgumentArray");
    c.AddMethod<&AndroidJNIHelper::ToJavaArray>("ToJavaArray");
    c.AddMethod<&AndroidJNIHelper::MakeJavaRunnable>("MakeJavaRunnable");
    c.AddMethod<&AndroidJNIHelper::CreateJavaProxy>("CreateJavaProxy");
}
} // namespace VantoEngine
