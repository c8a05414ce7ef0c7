#pragma once

// The upper layers of the Java bridge. JavaObjectHandle and JavaClassHandle stand for one Java object
// or class and own global references to it; AndroidJNIHelperInternal (the managed "_AndroidJNIHelper")
// converts scripting values into JNI arguments, arrays and descriptors and resolves member
// identifiers, through AndroidMemberLookup (the player's Java reflection helper) first and plain JNI
// lookups second; AndroidJNIHelper is its public face. Every JNI step goes through the checked layer,
// and argument arrays and temporary handles are released on every path.
//
// The generic members are C++ templates that dispatch on the exact C++ type, which names exactly one
// scripting type: int32_t, bool, uint8_t, int16_t, int64_t, float, double and char16_t map to Java
// primitives (tested in that order); the other primitives (other arithmetic types, IntPtr) have no
// Java counterpart.

#include <cstdint>
#include <type_traits>

#include "ScriptingAPI/Platform/JavaBridge.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Delegates.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
class JavaClassHandle;
using ObjectArray = scriptrt::TypedArray<scriptrt::ManagedObject*>;

namespace JavaBridgeTypes
{
template <class T> struct ArrayElement
{
    static constexpr bool kIsArray = false;
};
template <class T> struct ArrayElement<scriptrt::TypedArray<T>*>
{
    static constexpr bool kIsArray = true;
    using Element = T;
};
template <class T>
constexpr bool kIsMappedPrimitive =
    std::is_same_v<T, int32_t> || std::is_same_v<T, bool> || std::is_same_v<T, uint8_t> || std::is_same_v<T, int16_t> ||
    std::is_same_v<T, int64_t> || std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, char16_t>;
// System.IntPtr (void* or IntPtr here) is a runtime primitive too, with no Java counterpart.
template <class T>
constexpr bool kIsPrimitive =
    std::is_arithmetic_v<T> || std::is_same_v<T, void*> || std::is_same_v<T, scriptrt::IntPtr>;
template <class> constexpr bool kAlwaysFalse = false;

// A null argument list seeks a member with one object parameter.
ObjectArray* ArgumentsOrOneNull(ObjectArray* arguments);
ObjectArray* NoArguments();
[[noreturn]] void RaiseUnsupportedType(const char* what, scriptrt::Class* klass);
} // namespace JavaBridgeTypes

class JavaObjectHandle : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(JavaObjectHandle)
public:
    // Creates the Java object of the named class with the constructor the arguments select.
    static JavaObjectHandle* New(scriptrt::String* className, ObjectArray* arguments);
    void Construct(scriptrt::String* className, ObjectArray* arguments);
    // Over an object reference (takes its own global references); zero is refused.
    static JavaObjectHandle* NewFromReference(void* javaObject);
    void ConstructFromReference(void* javaObject);

    void Dispose();
    void Dispose(bool disposing);
    void Finalize() override;

    void* GetObjectReferenceInternal() { return m_ObjectReference; }
    void* GetClassReferenceInternal() { return m_ClassReference; }
    void* GetObjectReference() { return m_ObjectReference; }
    void* GetClassReference() { return m_ClassReference; }

    void Call(scriptrt::String* methodName, ObjectArray* arguments) { CallVoid(methodName, arguments, false); }
    void CallStatic(scriptrt::String* methodName, ObjectArray* arguments) { CallVoid(methodName, arguments, true); }
    template <class ReturnType> ReturnType Call(scriptrt::String* methodName, ObjectArray* arguments)
    {
        return CallInternal<ReturnType>(methodName, arguments, false);
    }
    template <class ReturnType> ReturnType CallStatic(scriptrt::String* methodName, ObjectArray* arguments)
    {
        return CallInternal<ReturnType>(methodName, arguments, true);
    }
    template <class FieldType> FieldType Get(scriptrt::String* fieldName)
    {
        return GetInternal<FieldType>(fieldName, false);
    }
    template <class FieldType> FieldType GetStatic(scriptrt::String* fieldName)
    {
        return GetInternal<FieldType>(fieldName, true);
    }
    template <class FieldType> void Set(scriptrt::String* fieldName, FieldType value)
    {
        SetInternal<FieldType>(fieldName, value, false);
    }
    template <class FieldType> void SetStatic(scriptrt::String* fieldName, FieldType value)
    {
        SetInternal<FieldType>(fieldName, value, true);
    }

    static void DebugTrace(scriptrt::String* text);
    static JavaObjectHandle* FindJavaClass(scriptrt::String* className);
    static JavaClassHandle* ClassOfClasses();
    // A handle over a local reference, which is released whether or not the handle is made.
    static JavaObjectHandle* FromLocalReference(void* javaObject);
    static JavaClassHandle* ClassFromLocalReference(void* javaClass);

    bool m_Disposed = false;
    void* m_ObjectReference = nullptr; // global reference; zero in a class handle
    void* m_ClassReference = nullptr;  // global reference to the object's class

    static bool s_TraceEnabled;
    static JavaClassHandle* s_ClassOfClasses;

private:
    void CallVoid(scriptrt::String* methodName, ObjectArray* arguments, bool isStatic);
    template <class ReturnType>
    ReturnType CallInternal(scriptrt::String* methodName, ObjectArray* arguments, bool isStatic);
    template <class FieldType> FieldType GetInternal(scriptrt::String* fieldName, bool isStatic);
    template <class FieldType> void SetInternal(scriptrt::String* fieldName, FieldType value, bool isStatic);
};

class JavaClassHandle final : public JavaObjectHandle
{
    SCRIPTRT_MANAGED_CLASS(JavaClassHandle)
public:
    static JavaClassHandle* New(scriptrt::String* className);
    void Construct(scriptrt::String* className);
    // Over a class reference (takes its own global reference); zero is refused.
    static JavaClassHandle* NewFromReference(void* javaClass);
    void ConstructFromReference(void* javaClass);
};

// Stands in for a Java interface: the Java side gets an object implementing it that forwards here.
class AndroidJavaProxy : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(AndroidJavaProxy)
public:
    static AndroidJavaProxy* New(scriptrt::String* javaInterface);
    void Construct(scriptrt::String* javaInterface);
    void Construct(JavaClassHandle* javaInterface);

    JavaClassHandle* m_JavaInterface = nullptr;
};

// A callback without parameters or result that Java runs as a runnable.
class JavaRunnableCallback final : public scriptrt::Delegate
{
    SCRIPTRT_MANAGED_CLASS(JavaRunnableCallback)
};

class JavaRunnableCallbackProxy final : public AndroidJavaProxy
{
    SCRIPTRT_MANAGED_CLASS(JavaRunnableCallbackProxy)
public:
    static JavaRunnableCallbackProxy* New(JavaRunnableCallback* runnable);
    void Construct(JavaRunnableCallback* runnable);

    JavaRunnableCallback* m_Runnable = nullptr;
};

class AndroidMemberLookup final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(AndroidMemberLookup)
public:
    static bool IsPrimitiveType(scriptrt::ManagedObject* type);
    static bool IsAssignable(scriptrt::ManagedObject* type, scriptrt::ManagedObject* fromType);
    static void* LookupStaticMethodID(scriptrt::String* className, scriptrt::String* methodName,
                                      scriptrt::String* descriptor);
    static void* LookupConstructor(void* javaClass, scriptrt::String* descriptor);
    static void* LookupMethod(void* javaClass, scriptrt::String* methodName, scriptrt::String* descriptor,
                              bool isStatic);
    static void* LookupField(void* javaClass, scriptrt::String* fieldName, scriptrt::String* descriptor, bool isStatic);

    // Filled once, on first use, and never released.
    static void* s_ReflectionHelperClass;
    static void* s_LookupConstructorID;
    static void* s_LookupMethodID;
    static void* s_LookupFieldID;
    static void* s_NewProxyInstanceID;
};

// The managed "_AndroidJNIHelper".
class AndroidJNIHelperInternal final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(AndroidJNIHelperInternal)
public:
    static void* ResolveConstructorID(void* javaClass, scriptrt::String* descriptor);
    static void* ResolveConstructorID(void* javaClass, ObjectArray* arguments);
    static void* ResolveMethodID(void* javaClass, scriptrt::String* methodName, scriptrt::String* descriptor,
                                 bool isStatic);
    static void* ResolveMethodID(void* javaClass, scriptrt::String* methodName, ObjectArray* arguments, bool isStatic);
    template <class ReturnType>
    static void* ResolveMethodID(void* javaClass, scriptrt::String* methodName, ObjectArray* arguments, bool isStatic)
    {
        return ResolveMethodID(javaClass, methodName, BuildSignature<ReturnType>(arguments), isStatic);
    }
    static void* ResolveFieldID(void* javaClass, scriptrt::String* fieldName, scriptrt::String* descriptor,
                                bool isStatic);
    template <class FieldType> static void* ResolveFieldID(void* javaClass, scriptrt::String* fieldName, bool isStatic)
    {
        return ResolveFieldID(javaClass, fieldName, BuildSignature(SystemTypeOf(scriptrt::ClassFor<FieldType>())),
                              isStatic);
    }

    // The descriptor of one value, or of a type given as its System.Type object.
    static scriptrt::String* BuildSignature(scriptrt::ManagedObject* value);
    // "(arguments)V": a constructor or a method without result.
    static scriptrt::String* BuildSignature(ObjectArray* arguments);
    template <class ReturnType> static scriptrt::String* BuildSignature(ObjectArray* arguments)
    {
        return BuildSignatureWithResult(arguments, SystemTypeOf(scriptrt::ClassFor<ReturnType>()));
    }
    static scriptrt::String* BuildSignatureWithResult(ObjectArray* arguments, scriptrt::ManagedObject* returnType);

    static JValueArray* MakeArgumentArray(ObjectArray* arguments);
    static void ReleaseArgumentArray(ObjectArray* arguments, JValueArray* jniArguments);
    static void* ToJavaArray(scriptrt::Array* array);
    template <class ArrayType> static ArrayType FromJavaArray(void* array);
    static void* MakeJavaRunnable(JavaRunnableCallback* runnable);

    static scriptrt::ManagedObject* SystemTypeOf(scriptrt::Class* klass);

private:
    template <class T> static scriptrt::TypedArray<T*>* FromJavaObjectArray(void* array);
};

class AndroidJNIHelper final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(AndroidJNIHelper)
public:
    static void* ResolveConstructorID(void* javaClass, scriptrt::String* descriptor);
    static void* ResolveConstructorID(void* javaClass, ObjectArray* arguments);
    static void* ResolveMethodID(void* javaClass, scriptrt::String* methodName, scriptrt::String* descriptor,
                                 bool isStatic);
    static void* ResolveMethodID(void* javaClass, scriptrt::String* methodName, ObjectArray* arguments, bool isStatic);
    template <class ReturnType>
    static void* ResolveMethodID(void* javaClass, scriptrt::String* methodName, ObjectArray* arguments, bool isStatic)
    {
        return AndroidJNIHelperInternal::ResolveMethodID<ReturnType>(javaClass, methodName, arguments, isStatic);
    }
    static void* ResolveFieldID(void* javaClass, scriptrt::String* fieldName, scriptrt::String* descriptor,
                                bool isStatic);
    template <class FieldType> static void* ResolveFieldID(void* javaClass, scriptrt::String* fieldName, bool isStatic)
    {
        return AndroidJNIHelperInternal::ResolveFieldID<FieldType>(javaClass, fieldName, isStatic);
    }
    static JValueArray* MakeArgumentArray(ObjectArray* arguments);
    static void ReleaseArgumentArray(ObjectArray* arguments, JValueArray* jniArguments);
    static void* ToJavaArray(scriptrt::Array* array);
    template <class ArrayType> static ArrayType FromJavaArray(void* array)
    {
        return AndroidJNIHelperInternal::FromJavaArray<ArrayType>(array);
    }
    static void* MakeJavaRunnable(JavaRunnableCallback* runnable);
    // A Java object implementing the proxy's interface; no exception check follows.
    static void* CreateJavaProxy(AndroidJavaProxy* proxy);
};

namespace JavaBridgeTypes
{
// The references a handle holds; a null handle raises the null-reference error.
void* ClassReferenceOf(JavaObjectHandle* handle);
void* ObjectReferenceOf(JavaObjectHandle* handle);
} // namespace JavaBridgeTypes

// ---- Templates -------------------------------------------------------------------------------------

template <class ArrayType> ArrayType AndroidJNIHelperInternal::FromJavaArray(void* array)
{
    static_assert(JavaBridgeTypes::ArrayElement<ArrayType>::kIsArray, "FromJavaArray makes arrays");
    using T = typename JavaBridgeTypes::ArrayElement<ArrayType>::Element;
    if constexpr (std::is_same_v<T, int32_t>)
        return AndroidJNIChecked::FromIntArray(array);
    else if constexpr (std::is_same_v<T, bool>)
        return AndroidJNIChecked::FromBooleanArray(array);
    else if constexpr (std::is_same_v<T, uint8_t>)
        return AndroidJNIChecked::FromByteArray(array);
    else if constexpr (std::is_same_v<T, int16_t>)
        return AndroidJNIChecked::FromShortArray(array);
    else if constexpr (std::is_same_v<T, int64_t>)
        return AndroidJNIChecked::FromLongArray(array);
    else if constexpr (std::is_same_v<T, float>)
        return AndroidJNIChecked::FromFloatArray(array);
    else if constexpr (std::is_same_v<T, double>)
        return AndroidJNIChecked::FromDoubleArray(array);
    else if constexpr (std::is_same_v<T, char16_t>)
        return AndroidJNIChecked::FromCharArray(array);
    else if constexpr (JavaBridgeTypes::kIsPrimitive<T>)
        return nullptr;
    else if constexpr (std::is_same_v<T, scriptrt::String*>)
        return FromJavaObjectArray<scriptrt::String>(array);
    else if constexpr (std::is_same_v<T, JavaObjectHandle*>)
        return FromJavaObjectArray<JavaObjectHandle>(array);
    else
        JavaBridgeTypes::RaiseUnsupportedType("array element", scriptrt::ClassFor<T>());
}

template <class T> scriptrt::TypedArray<T*>* AndroidJNIHelperInternal::FromJavaObjectArray(void* array)
{
    const int32_t length = AndroidJNIChecked::GetArrayLength(array);
    scriptrt::TypedArray<T*>* result = scriptrt::NewArray<T*>(length > 0 ? static_cast<size_t>(length) : 0);
    // The length is the Java side's; an array the heap cannot hold must not be written through.
    if (result == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making an array of %d elements.", length);
    for (int32_t index = 0; index < length; ++index)
    {
        void* element = AndroidJNI::GetObjectArrayElement(array, index);
        try
        {
            if constexpr (std::is_same_v<T, scriptrt::String>)
                (*result)[index] = AndroidJNIChecked::GetStringUTFChars(element);
            else
                (*result)[index] = JavaObjectHandle::NewFromReference(element);
        }
        catch (...)
        {
            AndroidJNIChecked::DeleteLocalRef(element);
            throw;
        }
        AndroidJNIChecked::DeleteLocalRef(element);
    }
    return result;
}

template <class ReturnType>
ReturnType JavaObjectHandle::CallInternal(scriptrt::String* methodName, ObjectArray* arguments, bool isStatic)
{
    arguments = JavaBridgeTypes::ArgumentsOrOneNull(arguments);
    void* method =
        AndroidJNIHelperInternal::ResolveMethodID<ReturnType>(m_ClassReference, methodName, arguments, isStatic);
    JValueArray* jniArguments = AndroidJNIHelperInternal::MakeArgumentArray(arguments);
    void* const target = isStatic ? m_ClassReference : m_ObjectReference;
    const auto call = [&]() -> ReturnType
    {
        using T = ReturnType;
#define VANTO_JAVA_CALL(Kind)                                                                                          \
    return isStatic ? AndroidJNIChecked::CallStatic##Kind##Method(target, method, jniArguments)                        \
                    : AndroidJNIChecked::Call##Kind##Method(target, method, jniArguments)
        if constexpr (std::is_same_v<T, int32_t>)
            VANTO_JAVA_CALL(Int);
        else if constexpr (std::is_same_v<T, bool>)
            VANTO_JAVA_CALL(Boolean);
        else if constexpr (std::is_same_v<T, uint8_t>)
            VANTO_JAVA_CALL(Byte);
        else if constexpr (std::is_same_v<T, int16_t>)
            VANTO_JAVA_CALL(Short);
        else if constexpr (std::is_same_v<T, int64_t>)
            VANTO_JAVA_CALL(Long);
        else if constexpr (std::is_same_v<T, float>)
            VANTO_JAVA_CALL(Float);
        else if constexpr (std::is_same_v<T, double>)
            VANTO_JAVA_CALL(Double);
        else if constexpr (std::is_same_v<T, char16_t>)
            VANTO_JAVA_CALL(Char);
        else if constexpr (JavaBridgeTypes::kIsPrimitive<T>)
            return T{};
        else if constexpr (std::is_same_v<T, scriptrt::String*>)
            VANTO_JAVA_CALL(String);
        else if constexpr (std::is_same_v<T, JavaClassHandle*>)
        {
            void* local = isStatic ? AndroidJNIChecked::CallStaticObjectMethod(target, method, jniArguments)
                                   : AndroidJNIChecked::CallObjectMethod(target, method, jniArguments);
            return ClassFromLocalReference(local);
        }
        else if constexpr (std::is_same_v<T, JavaObjectHandle*>)
        {
            void* local = isStatic ? AndroidJNIChecked::CallStaticObjectMethod(target, method, jniArguments)
                                   : AndroidJNIChecked::CallObjectMethod(target, method, jniArguments);
            return FromLocalReference(local);
        }
        else if constexpr (JavaBridgeTypes::ArrayElement<T>::kIsArray)
        {
            void* local = isStatic ? AndroidJNIChecked::CallStaticObjectMethod(target, method, jniArguments)
                                   : AndroidJNIChecked::CallObjectMethod(target, method, jniArguments);
            return AndroidJNIHelperInternal::FromJavaArray<T>(local);
        }
        else
            JavaBridgeTypes::RaiseUnsupportedType("result", scriptrt::ClassFor<T>());
#undef VANTO_JAVA_CALL
    };
    try
    {
        ReturnType result = call();
        AndroidJNIHelperInternal::ReleaseArgumentArray(arguments, jniArguments);
        return result;
    }
    catch (...)
    {
        AndroidJNIHelperInternal::ReleaseArgumentArray(arguments, jniArguments);
        throw;
    }
}

template <class FieldType> FieldType JavaObjectHandle::GetInternal(scriptrt::String* fieldName, bool isStatic)
{
    void* field = AndroidJNIHelperInternal::ResolveFieldID<FieldType>(m_ClassReference, fieldName, isStatic);
    void* const target = isStatic ? m_ClassReference : m_ObjectReference;
    using T = FieldType;
#define VANTO_JAVA_GET(Kind)                                                                                           \
    return isStatic ? AndroidJNIChecked::GetStatic##Kind##Field(target, field)                                         \
                    : AndroidJNIChecked::Get##Kind##Field(target, field)
    if constexpr (std::is_same_v<T, int32_t>)
        VANTO_JAVA_GET(Int);
    else if constexpr (std::is_same_v<T, bool>)
        VANTO_JAVA_GET(Boolean);
    else if constexpr (std::is_same_v<T, uint8_t>)
        VANTO_JAVA_GET(Byte);
    else if constexpr (std::is_same_v<T, int16_t>)
        VANTO_JAVA_GET(Short);
    else if constexpr (std::is_same_v<T, int64_t>)
        VANTO_JAVA_GET(Long);
    else if constexpr (std::is_same_v<T, float>)
        VANTO_JAVA_GET(Float);
    else if constexpr (std::is_same_v<T, double>)
        VANTO_JAVA_GET(Double);
    else if constexpr (std::is_same_v<T, char16_t>)
        VANTO_JAVA_GET(Char);
    else if constexpr (JavaBridgeTypes::kIsPrimitive<T>)
        return T{};
    else if constexpr (std::is_same_v<T, scriptrt::String*>)
        VANTO_JAVA_GET(String);
    else if constexpr (std::is_same_v<T, JavaClassHandle*>)
    {
        void* local = isStatic ? AndroidJNIChecked::GetStaticObjectField(target, field)
                               : AndroidJNIChecked::GetObjectField(target, field);
        return ClassFromLocalReference(local);
    }
    else if constexpr (std::is_same_v<T, JavaObjectHandle*>)
    {
        void* local = isStatic ? AndroidJNIChecked::GetStaticObjectField(target, field)
                               : AndroidJNIChecked::GetObjectField(target, field);
        return FromLocalReference(local);
    }
    else if constexpr (JavaBridgeTypes::ArrayElement<T>::kIsArray)
    {
        void* local = isStatic ? AndroidJNIChecked::GetStaticObjectField(target, field)
                               : AndroidJNIChecked::GetObjectField(target, field);
        return AndroidJNIHelperInternal::FromJavaArray<T>(local);
    }
    else
        JavaBridgeTypes::RaiseUnsupportedType("field", scriptrt::ClassFor<T>());
#undef VANTO_JAVA_GET
}

template <class FieldType>
void JavaObjectHandle::SetInternal(scriptrt::String* fieldName, FieldType value, bool isStatic)
{
    void* field = AndroidJNIHelperInternal::ResolveFieldID<FieldType>(m_ClassReference, fieldName, isStatic);
    void* const target = isStatic ? m_ClassReference : m_ObjectReference;
    using T = FieldType;
#define VANTO_JAVA_SET(Kind, written)                                                                                  \
    isStatic ? AndroidJNIChecked::SetStatic##Kind##Field(target, field, written)                                       \
             : AndroidJNIChecked::Set##Kind##Field(target, field, written)
    if constexpr (std::is_same_v<T, int32_t>)
        VANTO_JAVA_SET(Int, value);
    else if constexpr (std::is_same_v<T, bool>)
        VANTO_JAVA_SET(Boolean, value);
    else if constexpr (std::is_same_v<T, uint8_t>)
        VANTO_JAVA_SET(Byte, value);
    else if constexpr (std::is_same_v<T, int16_t>)
        VANTO_JAVA_SET(Short, value);
    else if constexpr (std::is_same_v<T, int64_t>)
        VANTO_JAVA_SET(Long, value);
    else if constexpr (std::is_same_v<T, float>)
        VANTO_JAVA_SET(Float, value);
    else if constexpr (std::is_same_v<T, double>)
        VANTO_JAVA_SET(Double, value);
    else if constexpr (std::is_same_v<T, char16_t>)
        VANTO_JAVA_SET(Char, value);
    else if constexpr (JavaBridgeTypes::kIsPrimitive<T>)
        return;
    else if constexpr (std::is_same_v<T, scriptrt::String*>)
        VANTO_JAVA_SET(String, value);
    else if constexpr (std::is_same_v<T, JavaClassHandle*>)
        VANTO_JAVA_SET(Object, JavaBridgeTypes::ClassReferenceOf(value));
    else if constexpr (std::is_same_v<T, JavaObjectHandle*>)
        VANTO_JAVA_SET(Object, JavaBridgeTypes::ObjectReferenceOf(value));
    else if constexpr (JavaBridgeTypes::ArrayElement<T>::kIsArray)
        VANTO_JAVA_SET(Object, AndroidJNIHelperInternal::ToJavaArray(value));
    else
        JavaBridgeTypes::RaiseUnsupportedType("field", scriptrt::ClassFor<T>());
#undef VANTO_JAVA_SET
}
} // namespace VantoEngine
