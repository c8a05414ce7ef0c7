#include "ScriptingAPI/Platform/JavaBridge.h"

#include <type_traits>

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Platform/JavaPlatformNames.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<void(scriptrt::String*, void**)>
    s_AndroidJNIFindClass("VantoEngine.AndroidJNI::INTERNAL_CALL_FindClass(System.String,System.IntPtr&)");
const Binding::InternalCall<void(void*, void**)> s_AndroidJNIFromReflectedMethod(
    "VantoEngine.AndroidJNI::INTERNAL_CALL_FromReflectedMethod(System.IntPtr,System.IntPtr&)");
const Binding::InternalCall<void(void*, void**)> s_AndroidJNIFromReflectedField(
    "VantoEngine.AndroidJNI::INTERNAL_CALL_FromReflectedField(System.IntPtr,System.IntPtr&)");
const Binding::InternalCall<void(void**)>
    s_AndroidJNIExceptionOccurred("VantoEngine.AndroidJNI::INTERNAL_CALL_ExceptionOccurred(System.IntPtr&)");
const Binding::InternalCall<void()> s_AndroidJNIExceptionDescribe("VantoEngine.AndroidJNI::ExceptionDescribe()");
const Binding::InternalCall<void()> s_AndroidJNIExceptionClear("VantoEngine.AndroidJNI::ExceptionClear()");
const Binding::InternalCall<void(void*, void**)>
    s_AndroidJNINewGlobalRef("VantoEngine.AndroidJNI::INTERNAL_CALL_NewGlobalRef(System.IntPtr,System.IntPtr&)");
const Binding::InternalCall<void(void*)>
    s_AndroidJNIDeleteGlobalRef("VantoEngine.AndroidJNI::DeleteGlobalRef(System.IntPtr)");
const Binding::InternalCall<void(void*)>
    s_AndroidJNIDeleteLocalRef("VantoEngine.AndroidJNI::DeleteLocalRef(System.IntPtr)");
const Binding::InternalCall<void(void*, void*, JValueArray*, void**)> s_AndroidJNINewObject(
    "VantoEngine.AndroidJNI::INTERNAL_CALL_NewObject(System.IntPtr,System.IntPtr,VantoEngine.jvalue[],System.IntPtr&)");
const Binding::InternalCall<void(void*, void**)>
    s_AndroidJNIGetObjectClass("VantoEngine.AndroidJNI::INTERNAL_CALL_GetObjectClass(System.IntPtr,System.IntPtr&)");
const Binding::InternalCall<void(void*, scriptrt::String*, scriptrt::String*, void**)> s_AndroidJNIGetMethodID(
    "VantoEngine.AndroidJNI::INTERNAL_CALL_GetMethodID(System.IntPtr,System.String,System.String,System.IntPtr&)");
const Binding::InternalCall<void(void*, scriptrt::String*, scriptrt::String*, void**)> s_AndroidJNIGetFieldID(
    "VantoEngine.AndroidJNI::INTERNAL_CALL_GetFieldID(System.IntPtr,System.String,System.String,System.IntPtr&)");
const Binding::InternalCall<void(void*, scriptrt::String*, scriptrt::String*, void**)>
    s_AndroidJNIGetStaticMethodID("VantoEngine.AndroidJNI::INTERNAL_CALL_GetStaticMethodID(System.IntPtr,System.String,"
                                  "System.String,System.IntPtr&)");
const Binding::InternalCall<void(void*, scriptrt::String*, scriptrt::String*, void**)> s_AndroidJNIGetStaticFieldID(
    "VantoEngine.AndroidJNI::INTERNAL_CALL_GetStaticFieldID(System.IntPtr,System.String,System.String,System.IntPtr&)");
const Binding::InternalCall<void(scriptrt::String*, void**)>
    s_AndroidJNINewStringUTF("VantoEngine.AndroidJNI::INTERNAL_CALL_NewStringUTF(System.String,System.IntPtr&)");
const Binding::InternalCall<scriptrt::String*(void*)>
    s_AndroidJNIGetStringUTFChars("VantoEngine.AndroidJNI::GetStringUTFChars(System.IntPtr)");
const Binding::InternalCall<scriptrt::String*(void*, void*, JValueArray*)> s_AndroidJNICallStringMethod(
    "VantoEngine.AndroidJNI::CallStringMethod(System.IntPtr,System.IntPtr,VantoEngine.jvalue[])");
const Binding::InternalCall<void(void*, void*, JValueArray*, void**)>
    s_AndroidJNICallObjectMethod("VantoEngine.AndroidJNI::INTERNAL_CALL_CallObjectMethod(System.IntPtr,System.IntPtr,"
                                 "VantoEngine.jvalue[],System.IntPtr&)");
const Binding::InternalCall<int32_t(void*, void*, JValueArray*)> s_AndroidJNICallIntMethod(
    "VantoEngine.AndroidJNI::CallIntMethod(System.IntPtr,System.IntPtr,VantoEngine.jvalue[])");
const Binding::InternalCall<bool(void*, void*, JValueArray*)> s_AndroidJNICallBooleanMethod(
    "VantoEngine.AndroidJNI::CallBooleanMethod(System.IntPtr,System.IntPtr,VantoEngine.jvalue[])");
const Binding::InternalCall<int16_t(void*, void*, JValueArray*)> s_AndroidJNICallShortMethod(
    "VantoEngine.AndroidJNI::CallShortMethod(System.IntPtr,System.IntPtr,VantoEngine.jvalue[])");
const Binding::InternalCall<uint8_t(void*, void*, JValueArray*)> s_AndroidJNICallByteMethod(
    "VantoEngine.AndroidJNI::CallByteMethod(System.IntPtr,System.IntPtr,VantoEngine.jvalue[])");
const Binding::InternalCall<char16_t(void*, void*, JValueArray*)> s_AndroidJNICallCharMethod(
    "VantoEngine.AndroidJNI::CallCharMethod(System.IntPtr,System.IntPtr,VantoEngine.jvalue[])");
const Binding::InternalCall<float(void*, void*, JValueArray*)> s_AndroidJNICallFloatMethod(
    "VantoEngine.AndroidJNI::CallFloatMethod(System.IntPtr,System.IntPtr,VantoEngine.jvalue[])");
const Binding::InternalCall<double(void*, void*, JValueArray*)> s_AndroidJNICallDoubleMethod(
    "VantoEngine.AndroidJNI::CallDoubleMethod(System.IntPtr,System.IntPtr,VantoEngine.jvalue[])");
const Binding::InternalCall<int64_t(void*, void*, JValueArray*)> s_AndroidJNICallLongMethod(
    "VantoEngine.AndroidJNI::CallLongMethod(System.IntPtr,System.IntPtr,VantoEngine.jvalue[])");
const Binding::InternalCall<void(void*, void*, JValueArray*)> s_AndroidJNICallVoidMethod(
    "VantoEngine.AndroidJNI::CallVoidMethod(System.IntPtr,System.IntPtr,VantoEngine.jvalue[])");
const Binding::InternalCall<scriptrt::String*(void*, void*)>
    s_AndroidJNIGetStringField("VantoEngine.AndroidJNI::GetStringField(System.IntPtr,System.IntPtr)");
const Binding::InternalCall<void(void*, void*, void**)> s_AndroidJNIGetObjectField(
    "VantoEngine.AndroidJNI::INTERNAL_CALL_GetObjectField(System.IntPtr,System.IntPtr,System.IntPtr&)");
const Binding::InternalCall<bool(void*, void*)>
    s_AndroidJNIGetBooleanField("VantoEngine.AndroidJNI::GetBooleanField(System.IntPtr,System.IntPtr)");
const Binding::InternalCall<uint8_t(void*, void*)>
    s_AndroidJNIGetByteField("VantoEngine.AndroidJNI::GetByteField(System.IntPtr,System.IntPtr)");
const Binding::InternalCall<char16_t(void*, void*)>
    s_AndroidJNIGetCharField("VantoEngine.AndroidJNI::GetCharField(System.IntPtr,System.IntPtr)");
const Binding::InternalCall<int16_t(void*, void*)>
    s_AndroidJNIGetShortField("VantoEngine.AndroidJNI::GetShortField(System.IntPtr,System.IntPtr)");
const Binding::InternalCall<int32_t(void*, void*)>
    s_AndroidJNIGetIntField("VantoEngine.AndroidJNI::GetIntField(System.IntPtr,System.IntPtr)");
const Binding::InternalCall<int64_t(void*, void*)>
    s_AndroidJNIGetLongField("VantoEngine.AndroidJNI::GetLongField(System.IntPtr,System.IntPtr)");
const Binding::InternalCall<float(void*, void*)>
    s_AndroidJNIGetFloatField("VantoEngine.AndroidJNI::GetFloatField(System.IntPtr,System.IntPtr)");
const Binding::InternalCall<double(void*, void*)>
    s_AndroidJNIGetDoubleField("VantoEngine.AndroidJNI::GetDoubleField(System.IntPtr,System.IntPtr)");
const Binding::InternalCall<void(void*, void*, scriptrt::String*)>
    s_AndroidJNISetStringField("VantoEngine.AndroidJNI::SetStringField(System.IntPtr,System.IntPtr,System.String)");
const Binding::InternalCall<void(void*, void*, void*)>
    s_AndroidJNISetObjectField("VantoEngine.AndroidJNI::SetObjectField(System.IntPtr,System.IntPtr,System.IntPtr)");
const Binding::InternalCall<void(void*, void*, bool)>
    s_AndroidJNISetBooleanField("VantoEngine.AndroidJNI::SetBooleanField(System.IntPtr,System.IntPtr,System.Boolean)");
const Binding::InternalCall<void(void*, void*, uint8_t)>
    s_AndroidJNISetByteField("VantoEngine.AndroidJNI::SetByteField(System.IntPtr,System.IntPtr,System.Byte)");
const Binding::InternalCall<void(void*, void*, char16_t)>
    s_AndroidJNISetCharField("VantoEngine.AndroidJNI::SetCharField(System.IntPtr,System.IntPtr,System.Char)");
const Binding::InternalCall<void(void*, void*, int16_t)>
    s_AndroidJNISetShortField("VantoEngine.AndroidJNI::SetShortField(System.IntPtr,System.IntPtr,System.Int16)");
const Binding::InternalCall<void(void*, void*, int32_t)>
    s_AndroidJNISetIntField("VantoEngine.AndroidJNI::SetIntField(System.IntPtr,System.IntPtr,System.Int32)");
const Binding::InternalCall<void(void*, void*, int64_t)>
    s_AndroidJNISetLongField("VantoEngine.AndroidJNI::SetLongField(System.IntPtr,System.IntPtr,System.Int64)");
const Binding::InternalCall<void(void*, void*, float)>
    s_AndroidJNISetFloatField("VantoEngine.AndroidJNI::SetFloatField(System.IntPtr,System.IntPtr,System.Single)");
const Binding::InternalCall<void(void*, void*, double)>
    s_AndroidJNISetDoubleField("VantoEngine.AndroidJNI::SetDoubleField(System.IntPtr,System.IntPtr,System.Double)");
const Binding::InternalCall<scriptrt::String*(void*, void*, JValueArray*)> s_AndroidJNICallStaticStringMethod(
    "VantoEngine.AndroidJNI::CallStaticStringMethod(System.IntPtr,System.IntPtr,VantoEngine.jvalue[])");
const Binding::InternalCall<void(void*, void*, JValueArray*, void**)>
    s_AndroidJNICallStaticObjectMethod("VantoEngine.AndroidJNI::INTERNAL_CALL_CallStaticObjectMethod(System.IntPtr,"
                                       "System.IntPtr,VantoEngine.jvalue[],System.IntPtr&)");
const Binding::InternalCall<int32_t(void*, void*, JValueArray*)> s_AndroidJNICallStaticIntMethod(
    "VantoEngine.AndroidJNI::CallStaticIntMethod(System.IntPtr,System.IntPtr,VantoEngine.jvalue[])");
const Binding::InternalCall<bool(void*, void*, JValueArray*)> s_AndroidJNICallStaticBooleanMethod(
    "VantoEngine.AndroidJNI::CallStaticBooleanMethod(System.IntPtr,System.IntPtr,VantoEngine.jvalue[])");
const Binding::InternalCall<int16_t(void*, void*, JValueArray*)> s_AndroidJNICallStaticShortMethod(
    "VantoEngine.AndroidJNI::CallStaticShortMethod(System.IntPtr,System.IntPtr,VantoEngine.jvalue[])");
const Binding::InternalCall<uint8_t(void*, void*, JValueArray*)> s_AndroidJNICallStaticByteMethod(
    "VantoEngine.AndroidJNI::CallStaticByteMethod(System.IntPtr,System.IntPtr,VantoEngine.jvalue[])");
const Binding::InternalCall<char16_t(void*, void*, JValueArray*)> s_AndroidJNICallStaticCharMethod(
    "VantoEngine.AndroidJNI::CallStaticCharMethod(System.IntPtr,System.IntPtr,VantoEngine.jvalue[])");
const Binding::InternalCall<float(void*, void*, JValueArray*)> s_AndroidJNICallStaticFloatMethod(
    "VantoEngine.AndroidJNI::CallStaticFloatMethod(System.IntPtr,System.IntPtr,VantoEngine.jvalue[])");
const Binding::InternalCall<double(void*, void*, JValueArray*)> s_AndroidJNICallStaticDoubleMethod(
    "VantoEngine.AndroidJNI::CallStaticDoubleMethod(System.IntPtr,System.IntPtr,VantoEngine.jvalue[])");
const Binding::InternalCall<int64_t(void*, void*, JValueArray*)> s_AndroidJNICallStaticLongMethod(
    "VantoEngine.AndroidJNI::CallStaticLongMethod(System.IntPtr,System.IntPtr,VantoEngine.jvalue[])");
const Binding::InternalCall<void(void*, void*, JValueArray*)> s_AndroidJNICallStaticVoidMethod(
    "VantoEngine.AndroidJNI::CallStaticVoidMethod(System.IntPtr,System.IntPtr,VantoEngine.jvalue[])");
const Binding::InternalCall<scriptrt::String*(void*, void*)>
    s_AndroidJNIGetStaticStringField("VantoEngine.AndroidJNI::GetStaticStringField(System.IntPtr,System.IntPtr)");
const Binding::InternalCall<void(void*, void*, void**)> s_AndroidJNIGetStaticObjectField(
    "VantoEngine.AndroidJNI::INTERNAL_CALL_GetStaticObjectField(System.IntPtr,System.IntPtr,System.IntPtr&)");
const Binding::InternalCall<bool(void*, void*)>
    s_AndroidJNIGetStaticBooleanField("VantoEngine.AndroidJNI::GetStaticBooleanField(System.IntPtr,System.IntPtr)");
const Binding::InternalCall<uint8_t(void*, void*)>
    s_AndroidJNIGetStaticByteField("VantoEngine.AndroidJNI::GetStaticByteField(System.IntPtr,System.IntPtr)");
const Binding::InternalCall<char16_t(void*, void*)>
    s_AndroidJNIGetStaticCharField("VantoEngine.AndroidJNI::GetStaticCharField(System.IntPtr,System.IntPtr)");
const Binding::InternalCall<int16_t(void*, void*)>
    s_AndroidJNIGetStaticShortField("VantoEngine.AndroidJNI::GetStaticShortField(System.IntPtr,System.IntPtr)");
const Binding::InternalCall<int32_t(void*, void*)>
    s_AndroidJNIGetStaticIntField("VantoEngine.AndroidJNI::GetStaticIntField(System.IntPtr,System.IntPtr)");
const Binding::InternalCall<int64_t(void*, void*)>
    s_AndroidJNIGetStaticLongField("VantoEngine.AndroidJNI::GetStaticLongField(System.IntPtr,System.IntPtr)");
const Binding::InternalCall<float(void*, void*)>
    s_AndroidJNIGetStaticFloatField("VantoEngine.AndroidJNI::GetStaticFloatField(System.IntPtr,System.IntPtr)");
const Binding::InternalCall<double(void*, void*)>
    s_AndroidJNIGetStaticDoubleField("VantoEngine.AndroidJNI::GetStaticDoubleField(System.IntPtr,System.IntPtr)");
const Binding::InternalCall<void(void*, void*, scriptrt::String*)> s_AndroidJNISetStaticStringField(
    "VantoEngine.AndroidJNI::SetStaticStringField(System.IntPtr,System.IntPtr,System.String)");
const Binding::InternalCall<void(void*, void*, void*)> s_AndroidJNISetStaticObjectField(
    "VantoEngine.AndroidJNI::SetStaticObjectField(System.IntPtr,System.IntPtr,System.IntPtr)");
const Binding::InternalCall<void(void*, void*, bool)> s_AndroidJNISetStaticBooleanField(
    "VantoEngine.AndroidJNI::SetStaticBooleanField(System.IntPtr,System.IntPtr,System.Boolean)");
const Binding::InternalCall<void(void*, void*, uint8_t)> s_AndroidJNISetStaticByteField(
    "VantoEngine.AndroidJNI::SetStaticByteField(System.IntPtr,System.IntPtr,System.Byte)");
const Binding::InternalCall<void(void*, void*, char16_t)> s_AndroidJNISetStaticCharField(
    "VantoEngine.AndroidJNI::SetStaticCharField(System.IntPtr,System.IntPtr,System.Char)");
const Binding::InternalCall<void(void*, void*, int16_t)> s_AndroidJNISetStaticShortField(
    "VantoEngine.AndroidJNI::SetStaticShortField(System.IntPtr,System.IntPtr,System.Int16)");
const Binding::InternalCall<void(void*, void*, int32_t)> s_AndroidJNISetStaticIntField(
    "VantoEngine.AndroidJNI::SetStaticIntField(System.IntPtr,System.IntPtr,System.Int32)");
const Binding::InternalCall<void(void*, void*, int64_t)> s_AndroidJNISetStaticLongField(
    "VantoEngine.AndroidJNI::SetStaticLongField(System.IntPtr,System.IntPtr,System.Int64)");
const Binding::InternalCall<void(void*, void*, float)> s_AndroidJNISetStaticFloatField(
    "VantoEngine.AndroidJNI::SetStaticFloatField(System.IntPtr,System.IntPtr,System.Single)");
const Binding::InternalCall<void(void*, void*, double)> s_AndroidJNISetStaticDoubleField(
    "VantoEngine.AndroidJNI::SetStaticDoubleField(System.IntPtr,System.IntPtr,System.Double)");
const Binding::InternalCall<void(scriptrt::TypedArray<bool>*, void**)>
    s_AndroidJNIToBooleanArray("VantoEngine.AndroidJNI::INTERNAL_CALL_ToBooleanArray(System.Boolean[],System.IntPtr&)");
const Binding::InternalCall<void(scriptrt::TypedArray<uint8_t>*, void**)>
    s_AndroidJNIToByteArray("VantoEngine.AndroidJNI::INTERNAL_CALL_ToByteArray(System.Byte[],System.IntPtr&)");
const Binding::InternalCall<void(scriptrt::TypedArray<char16_t>*, void**)>
    s_AndroidJNIToCharArray("VantoEngine.AndroidJNI::INTERNAL_CALL_ToCharArray(System.Char[],System.IntPtr&)");
const Binding::InternalCall<void(scriptrt::TypedArray<int16_t>*, void**)>
    s_AndroidJNIToShortArray("VantoEngine.AndroidJNI::INTERNAL_CALL_ToShortArray(System.Int16[],System.IntPtr&)");
const Binding::InternalCall<void(scriptrt::TypedArray<int32_t>*, void**)>
    s_AndroidJNIToIntArray("VantoEngine.AndroidJNI::INTERNAL_CALL_ToIntArray(System.Int32[],System.IntPtr&)");
const Binding::InternalCall<void(scriptrt::TypedArray<int64_t>*, void**)>
    s_AndroidJNIToLongArray("VantoEngine.AndroidJNI::INTERNAL_CALL_ToLongArray(System.Int64[],System.IntPtr&)");
const Binding::InternalCall<void(scriptrt::TypedArray<float>*, void**)>
    s_AndroidJNIToFloatArray("VantoEngine.AndroidJNI::INTERNAL_CALL_ToFloatArray(System.Single[],System.IntPtr&)");
const Binding::InternalCall<void(scriptrt::TypedArray<double>*, void**)>
    s_AndroidJNIToDoubleArray("VantoEngine.AndroidJNI::INTERNAL_CALL_ToDoubleArray(System.Double[],System.IntPtr&)");
const Binding::InternalCall<void(scriptrt::TypedArray<void*>*, void*, void**)> s_AndroidJNIToObjectArray(
    "VantoEngine.AndroidJNI::INTERNAL_CALL_ToObjectArray(System.IntPtr[],System.IntPtr,System.IntPtr&)");
const Binding::InternalCall<scriptrt::TypedArray<bool>*(void*)>
    s_AndroidJNIFromBooleanArray("VantoEngine.AndroidJNI::FromBooleanArray(System.IntPtr)");
const Binding::InternalCall<scriptrt::TypedArray<uint8_t>*(void*)>
    s_AndroidJNIFromByteArray("VantoEngine.AndroidJNI::FromByteArray(System.IntPtr)");
const Binding::InternalCall<scriptrt::TypedArray<char16_t>*(void*)>
    s_AndroidJNIFromCharArray("VantoEngine.AndroidJNI::FromCharArray(System.IntPtr)");
const Binding::InternalCall<scriptrt::TypedArray<int16_t>*(void*)>
    s_AndroidJNIFromShortArray("VantoEngine.AndroidJNI::FromShortArray(System.IntPtr)");
const Binding::InternalCall<scriptrt::TypedArray<int32_t>*(void*)>
    s_AndroidJNIFromIntArray("VantoEngine.AndroidJNI::FromIntArray(System.IntPtr)");
const Binding::InternalCall<scriptrt::TypedArray<int64_t>*(void*)>
    s_AndroidJNIFromLongArray("VantoEngine.AndroidJNI::FromLongArray(System.IntPtr)");
const Binding::InternalCall<scriptrt::TypedArray<float>*(void*)>
    s_AndroidJNIFromFloatArray("VantoEngine.AndroidJNI::FromFloatArray(System.IntPtr)");
const Binding::InternalCall<scriptrt::TypedArray<double>*(void*)>
    s_AndroidJNIFromDoubleArray("VantoEngine.AndroidJNI::FromDoubleArray(System.IntPtr)");
const Binding::InternalCall<int32_t(void*)>
    s_AndroidJNIGetArrayLength("VantoEngine.AndroidJNI::GetArrayLength(System.IntPtr)");
const Binding::InternalCall<void(int32_t, void*, void*, void**)> s_AndroidJNINewObjectArray(
    "VantoEngine.AndroidJNI::INTERNAL_CALL_NewObjectArray(System.Int32,System.IntPtr,System.IntPtr,System.IntPtr&)");
const Binding::InternalCall<void(void*, int32_t, void**)> s_AndroidJNIGetObjectArrayElement(
    "VantoEngine.AndroidJNI::INTERNAL_CALL_GetObjectArrayElement(System.IntPtr,System.Int32,System.IntPtr&)");
const Binding::InternalCall<void(void*, int32_t, void*)> s_AndroidJNISetObjectArrayElement(
    "VantoEngine.AndroidJNI::SetObjectArrayElement(System.IntPtr,System.Int32,System.IntPtr)");

// The raw call, then the exception check whether the raw call returned or threw: a pending Java
// exception wins over the raw call's own.
template <class Raw> auto Checked(Raw&& raw) -> decltype(raw())
{
    if constexpr (std::is_void_v<decltype(raw())>)
    {
        try
        {
            raw();
        }
        catch (...)
        {
            AndroidJNIChecked::CheckException();
            throw;
        }
        AndroidJNIChecked::CheckException();
    }
    else
    {
        decltype(raw()) result{};
        try
        {
            result = raw();
        }
        catch (...)
        {
            AndroidJNIChecked::CheckException();
            throw;
        }
        AndroidJNIChecked::CheckException();
        return result;
    }
}
} // namespace

JavaBridgeException* JavaBridgeException::New(scriptrt::String* message, scriptrt::String* javaStackTrace)
{
    auto* made = static_cast<JavaBridgeException*>(scriptrt::ObjectNew(StaticClass()));
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making an exception.");
    made->Construct(message, javaStackTrace);
    return made;
}

void JavaBridgeException::Construct(scriptrt::String* text, scriptrt::String* javaStackTrace)
{
    message = text;
    m_JavaStackTrace = javaStackTrace;
}

scriptrt::String* JavaBridgeException::get_StackTrace()
{
    return scriptrt::StringConcat(m_JavaStackTrace, GetStackTrace());
}

void AndroidJNI::INTERNAL_CALL_FindClass(scriptrt::String* a0, void** a1)
{
    s_AndroidJNIFindClass(a0, a1);
}

void* AndroidJNI::FindClass(scriptrt::String* a0)
{
    void* result = nullptr;
    s_AndroidJNIFindClass(a0, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_FromReflectedMethod(void* a0, void** a1)
{
    s_AndroidJNIFromReflectedMethod(a0, a1);
}

void* AndroidJNI::FromReflectedMethod(void* a0)
{
    void* result = nullptr;
    s_AndroidJNIFromReflectedMethod(a0, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_FromReflectedField(void* a0, void** a1)
{
    s_AndroidJNIFromReflectedField(a0, a1);
}

void* AndroidJNI::FromReflectedField(void* a0)
{
    void* result = nullptr;
    s_AndroidJNIFromReflectedField(a0, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_ExceptionOccurred(void** a0)
{
    s_AndroidJNIExceptionOccurred(a0);
}

void* AndroidJNI::ExceptionOccurred()
{
    void* result = nullptr;
    s_AndroidJNIExceptionOccurred(&result);
    return result;
}

void AndroidJNI::ExceptionDescribe()
{
    s_AndroidJNIExceptionDescribe();
}

void AndroidJNI::ExceptionClear()
{
    s_AndroidJNIExceptionClear();
}

void AndroidJNI::INTERNAL_CALL_NewGlobalRef(void* a0, void** a1)
{
    s_AndroidJNINewGlobalRef(a0, a1);
}

void* AndroidJNI::NewGlobalRef(void* a0)
{
    void* result = nullptr;
    s_AndroidJNINewGlobalRef(a0, &result);
    return result;
}

void AndroidJNI::DeleteGlobalRef(void* a0)
{
    s_AndroidJNIDeleteGlobalRef(a0);
}

void AndroidJNI::DeleteLocalRef(void* a0)
{
    s_AndroidJNIDeleteLocalRef(a0);
}

void AndroidJNI::INTERNAL_CALL_NewObject(void* a0, void* a1, JValueArray* a2, void** a3)
{
    s_AndroidJNINewObject(a0, a1, a2, a3);
}

void* AndroidJNI::NewObject(void* a0, void* a1, JValueArray* a2)
{
    void* result = nullptr;
    s_AndroidJNINewObject(a0, a1, a2, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_GetObjectClass(void* a0, void** a1)
{
    s_AndroidJNIGetObjectClass(a0, a1);
}

void* AndroidJNI::GetObjectClass(void* a0)
{
    void* result = nullptr;
    s_AndroidJNIGetObjectClass(a0, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_GetMethodID(void* a0, scriptrt::String* a1, scriptrt::String* a2, void** a3)
{
    s_AndroidJNIGetMethodID(a0, a1, a2, a3);
}

void* AndroidJNI::GetMethodID(void* a0, scriptrt::String* a1, scriptrt::String* a2)
{
    void* result = nullptr;
    s_AndroidJNIGetMethodID(a0, a1, a2, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_GetFieldID(void* a0, scriptrt::String* a1, scriptrt::String* a2, void** a3)
{
    s_AndroidJNIGetFieldID(a0, a1, a2, a3);
}

void* AndroidJNI::GetFieldID(void* a0, scriptrt::String* a1, scriptrt::String* a2)
{
    void* result = nullptr;
    s_AndroidJNIGetFieldID(a0, a1, a2, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_GetStaticMethodID(void* a0, scriptrt::String* a1, scriptrt::String* a2, void** a3)
{
    s_AndroidJNIGetStaticMethodID(a0, a1, a2, a3);
}

void* AndroidJNI::GetStaticMethodID(void* a0, scriptrt::String* a1, scriptrt::String* a2)
{
    void* result = nullptr;
    s_AndroidJNIGetStaticMethodID(a0, a1, a2, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_GetStaticFieldID(void* a0, scriptrt::String* a1, scriptrt::String* a2, void** a3)
{
    s_AndroidJNIGetStaticFieldID(a0, a1, a2, a3);
}

void* AndroidJNI::GetStaticFieldID(void* a0, scriptrt::String* a1, scriptrt::String* a2)
{
    void* result = nullptr;
    s_AndroidJNIGetStaticFieldID(a0, a1, a2, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_NewStringUTF(scriptrt::String* a0, void** a1)
{
    s_AndroidJNINewStringUTF(a0, a1);
}

void* AndroidJNI::NewStringUTF(scriptrt::String* a0)
{
    void* result = nullptr;
    s_AndroidJNINewStringUTF(a0, &result);
    return result;
}

scriptrt::String* AndroidJNI::GetStringUTFChars(void* a0)
{
    return s_AndroidJNIGetStringUTFChars(a0);
}

scriptrt::String* AndroidJNI::CallStringMethod(void* a0, void* a1, JValueArray* a2)
{
    return s_AndroidJNICallStringMethod(a0, a1, a2);
}

void AndroidJNI::INTERNAL_CALL_CallObjectMethod(void* a0, void* a1, JValueArray* a2, void** a3)
{
    s_AndroidJNICallObjectMethod(a0, a1, a2, a3);
}

void* AndroidJNI::CallObjectMethod(void* a0, void* a1, JValueArray* a2)
{
    void* result = nullptr;
    s_AndroidJNICallObjectMethod(a0, a1, a2, &result);
    return result;
}

int32_t AndroidJNI::CallIntMethod(void* a0, void* a1, JValueArray* a2)
{
    return s_AndroidJNICallIntMethod(a0, a1, a2);
}

bool AndroidJNI::CallBooleanMethod(void* a0, void* a1, JValueArray* a2)
{
    return s_AndroidJNICallBooleanMethod(a0, a1, a2);
}

int16_t AndroidJNI::CallShortMethod(void* a0, void* a1, JValueArray* a2)
{
    return s_AndroidJNICallShortMethod(a0, a1, a2);
}

uint8_t AndroidJNI::CallByteMethod(void* a0, void* a1, JValueArray* a2)
{
    return s_AndroidJNICallByteMethod(a0, a1, a2);
}

char16_t AndroidJNI::CallCharMethod(void* a0, void* a1, JValueArray* a2)
{
    return s_AndroidJNICallCharMethod(a0, a1, a2);
}

float AndroidJNI::CallFloatMethod(void* a0, void* a1, JValueArray* a2)
{
    return s_AndroidJNICallFloatMethod(a0, a1, a2);
}

double AndroidJNI::CallDoubleMethod(void* a0, void* a1, JValueArray* a2)
{
    return s_AndroidJNICallDoubleMethod(a0, a1, a2);
}

int64_t AndroidJNI::CallLongMethod(void* a0, void* a1, JValueArray* a2)
{
    return s_AndroidJNICallLongMethod(a0, a1, a2);
}

void AndroidJNI::CallVoidMethod(void* a0, void* a1, JValueArray* a2)
{
    s_AndroidJNICallVoidMethod(a0, a1, a2);
}

scriptrt::String* AndroidJNI::GetStringField(void* a0, void* a1)
{
    return s_AndroidJNIGetStringField(a0, a1);
}

void AndroidJNI::INTERNAL_CALL_GetObjectField(void* a0, void* a1, void** a2)
{
    s_AndroidJNIGetObjectField(a0, a1, a2);
}

void* AndroidJNI::GetObjectField(void* a0, void* a1)
{
    void* result = nullptr;
    s_AndroidJNIGetObjectField(a0, a1, &result);
    return result;
}

bool AndroidJNI::GetBooleanField(void* a0, void* a1)
{
    return s_AndroidJNIGetBooleanField(a0, a1);
}

uint8_t AndroidJNI::GetByteField(void* a0, void* a1)
{
    return s_AndroidJNIGetByteField(a0, a1);
}

char16_t AndroidJNI::GetCharField(void* a0, void* a1)
{
    return s_AndroidJNIGetCharField(a0, a1);
}

int16_t AndroidJNI::GetShortField(void* a0, void* a1)
{
    return s_AndroidJNIGetShortField(a0, a1);
}

int32_t AndroidJNI::GetIntField(void* a0, void* a1)
{
    return s_AndroidJNIGetIntField(a0, a1);
}

int64_t AndroidJNI::GetLongField(void* a0, void* a1)
{
    return s_AndroidJNIGetLongField(a0, a1);
}

float AndroidJNI::GetFloatField(void* a0, void* a1)
{
    return s_AndroidJNIGetFloatField(a0, a1);
}

double AndroidJNI::GetDoubleField(void* a0, void* a1)
{
    return s_AndroidJNIGetDoubleField(a0, a1);
}

void AndroidJNI::SetStringField(void* a0, void* a1, scriptrt::String* a2)
{
    s_AndroidJNISetStringField(a0, a1, a2);
}

void AndroidJNI::SetObjectField(void* a0, void* a1, void* a2)
{
    s_AndroidJNISetObjectField(a0, a1, a2);
}

void AndroidJNI::SetBooleanField(void* a0, void* a1, bool a2)
{
    s_AndroidJNISetBooleanField(a0, a1, a2);
}

void AndroidJNI::SetByteField(void* a0, void* a1, uint8_t a2)
{
    s_AndroidJNISetByteField(a0, a1, a2);
}

void AndroidJNI::SetCharField(void* a0, void* a1, char16_t a2)
{
    s_AndroidJNISetCharField(a0, a1, a2);
}

void AndroidJNI::SetShortField(void* a0, void* a1, int16_t a2)
{
    s_AndroidJNISetShortField(a0, a1, a2);
}

void AndroidJNI::SetIntField(void* a0, void* a1, int32_t a2)
{
    s_AndroidJNISetIntField(a0, a1, a2);
}

void AndroidJNI::SetLongField(void* a0, void* a1, int64_t a2)
{
    s_AndroidJNISetLongField(a0, a1, a2);
}

void AndroidJNI::SetFloatField(void* a0, void* a1, float a2)
{
    s_AndroidJNISetFloatField(a0, a1, a2);
}

void AndroidJNI::SetDoubleField(void* a0, void* a1, double a2)
{
    s_AndroidJNISetDoubleField(a0, a1, a2);
}

scriptrt::String* AndroidJNI::CallStaticStringMethod(void* a0, void* a1, JValueArray* a2)
{
    return s_AndroidJNICallStaticStringMethod(a0, a1, a2);
}

void AndroidJNI::INTERNAL_CALL_CallStaticObjectMethod(void* a0, void* a1, JValueArray* a2, void** a3)
{
    s_AndroidJNICallStaticObjectMethod(a0, a1, a2, a3);
}

void* AndroidJNI::CallStaticObjectMethod(void* a0, void* a1, JValueArray* a2)
{
    void* result = nullptr;
    s_AndroidJNICallStaticObjectMethod(a0, a1, a2, &result);
    return result;
}

int32_t AndroidJNI::CallStaticIntMethod(void* a0, void* a1, JValueArray* a2)
{
    return s_AndroidJNICallStaticIntMethod(a0, a1, a2);
}

bool AndroidJNI::CallStaticBooleanMethod(void* a0, void* a1, JValueArray* a2)
{
    return s_AndroidJNICallStaticBooleanMethod(a0, a1, a2);
}

int16_t AndroidJNI::CallStaticShortMethod(void* a0, void* a1, JValueArray* a2)
{
    return s_AndroidJNICallStaticShortMethod(a0, a1, a2);
}

uint8_t AndroidJNI::CallStaticByteMethod(void* a0, void* a1, JValueArray* a2)
{
    return s_AndroidJNICallStaticByteMethod(a0, a1, a2);
}

char16_t AndroidJNI::CallStaticCharMethod(void* a0, void* a1, JValueArray* a2)
{
    return s_AndroidJNICallStaticCharMethod(a0, a1, a2);
}

float AndroidJNI::CallStaticFloatMethod(void* a0, void* a1, JValueArray* a2)
{
    return s_AndroidJNICallStaticFloatMethod(a0, a1, a2);
}

double AndroidJNI::CallStaticDoubleMethod(void* a0, void* a1, JValueArray* a2)
{
    return s_AndroidJNICallStaticDoubleMethod(a0, a1, a2);
}

int64_t AndroidJNI::CallStaticLongMethod(void* a0, void* a1, JValueArray* a2)
{
    return s_AndroidJNICallStaticLongMethod(a0, a1, a2);
}

void AndroidJNI::CallStaticVoidMethod(void* a0, void* a1, JValueArray* a2)
{
    s_AndroidJNICallStaticVoidMethod(a0, a1, a2);
}

scriptrt::String* AndroidJNI::GetStaticStringField(void* a0, void* a1)
{
    return s_AndroidJNIGetStaticStringField(a0, a1);
}

void AndroidJNI::INTERNAL_CALL_GetStaticObjectField(void* a0, void* a1, void** a2)
{
    s_AndroidJNIGetStaticObjectField(a0, a1, a2);
}

void* AndroidJNI::GetStaticObjectField(void* a0, void* a1)
{
    void* result = nullptr;
    s_AndroidJNIGetStaticObjectField(a0, a1, &result);
    return result;
}

bool AndroidJNI::GetStaticBooleanField(void* a0, void* a1)
{
    return s_AndroidJNIGetStaticBooleanField(a0, a1);
}

uint8_t AndroidJNI::GetStaticByteField(void* a0, void* a1)
{
    return s_AndroidJNIGetStaticByteField(a0, a1);
}

char16_t AndroidJNI::GetStaticCharField(void* a0, void* a1)
{
    return s_AndroidJNIGetStaticCharField(a0, a1);
}

int16_t AndroidJNI::GetStaticShortField(void* a0, void* a1)
{
    return s_AndroidJNIGetStaticShortField(a0, a1);
}

int32_t AndroidJNI::GetStaticIntField(void* a0, void* a1)
{
    return s_AndroidJNIGetStaticIntField(a0, a1);
}

int64_t AndroidJNI::GetStaticLongField(void* a0, void* a1)
{
    return s_AndroidJNIGetStaticLongField(a0, a1);
}

float AndroidJNI::GetStaticFloatField(void* a0, void* a1)
{
    return s_AndroidJNIGetStaticFloatField(a0, a1);
}

double AndroidJNI::GetStaticDoubleField(void* a0, void* a1)
{
    return s_AndroidJNIGetStaticDoubleField(a0, a1);
}

void AndroidJNI::SetStaticStringField(void* a0, void* a1, scriptrt::String* a2)
{
    s_AndroidJNISetStaticStringField(a0, a1, a2);
}

void AndroidJNI::SetStaticObjectField(void* a0, void* a1, void* a2)
{
    s_AndroidJNISetStaticObjectField(a0, a1, a2);
}

void AndroidJNI::SetStaticBooleanField(void* a0, void* a1, bool a2)
{
    s_AndroidJNISetStaticBooleanField(a0, a1, a2);
}

void AndroidJNI::SetStaticByteField(void* a0, void* a1, uint8_t a2)
{
    s_AndroidJNISetStaticByteField(a0, a1, a2);
}

void AndroidJNI::SetStaticCharField(void* a0, void* a1, char16_t a2)
{
    s_AndroidJNISetStaticCharField(a0, a1, a2);
}

void AndroidJNI::SetStaticShortField(void* a0, void* a1, int16_t a2)
{
    s_AndroidJNISetStaticShortField(a0, a1, a2);
}

void AndroidJNI::SetStaticIntField(void* a0, void* a1, int32_t a2)
{
    s_AndroidJNISetStaticIntField(a0, a1, a2);
}

void AndroidJNI::SetStaticLongField(void* a0, void* a1, int64_t a2)
{
    s_AndroidJNISetStaticLongField(a0, a1, a2);
}

void AndroidJNI::SetStaticFloatField(void* a0, void* a1, float a2)
{
    s_AndroidJNISetStaticFloatField(a0, a1, a2);
}

void AndroidJNI::SetStaticDoubleField(void* a0, void* a1, double a2)
{
    s_AndroidJNISetStaticDoubleField(a0, a1, a2);
}

void AndroidJNI::INTERNAL_CALL_ToBooleanArray(scriptrt::TypedArray<bool>* a0, void** a1)
{
    s_AndroidJNIToBooleanArray(a0, a1);
}

void* AndroidJNI::ToBooleanArray(scriptrt::TypedArray<bool>* a0)
{
    void* result = nullptr;
    s_AndroidJNIToBooleanArray(a0, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_ToByteArray(scriptrt::TypedArray<uint8_t>* a0, void** a1)
{
    s_AndroidJNIToByteArray(a0, a1);
}

void* AndroidJNI::ToByteArray(scriptrt::TypedArray<uint8_t>* a0)
{
    void* result = nullptr;
    s_AndroidJNIToByteArray(a0, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_ToCharArray(scriptrt::TypedArray<char16_t>* a0, void** a1)
{
    s_AndroidJNIToCharArray(a0, a1);
}

void* AndroidJNI::ToCharArray(scriptrt::TypedArray<char16_t>* a0)
{
    void* result = nullptr;
    s_AndroidJNIToCharArray(a0, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_ToShortArray(scriptrt::TypedArray<int16_t>* a0, void** a1)
{
    s_AndroidJNIToShortArray(a0, a1);
}

void* AndroidJNI::ToShortArray(scriptrt::TypedArray<int16_t>* a0)
{
    void* result = nullptr;
    s_AndroidJNIToShortArray(a0, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_ToIntArray(scriptrt::TypedArray<int32_t>* a0, void** a1)
{
    s_AndroidJNIToIntArray(a0, a1);
}

void* AndroidJNI::ToIntArray(scriptrt::TypedArray<int32_t>* a0)
{
    void* result = nullptr;
    s_AndroidJNIToIntArray(a0, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_ToLongArray(scriptrt::TypedArray<int64_t>* a0, void** a1)
{
    s_AndroidJNIToLongArray(a0, a1);
}

void* AndroidJNI::ToLongArray(scriptrt::TypedArray<int64_t>* a0)
{
    void* result = nullptr;
    s_AndroidJNIToLongArray(a0, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_ToFloatArray(scriptrt::TypedArray<float>* a0, void** a1)
{
    s_AndroidJNIToFloatArray(a0, a1);
}

void* AndroidJNI::ToFloatArray(scriptrt::TypedArray<float>* a0)
{
    void* result = nullptr;
    s_AndroidJNIToFloatArray(a0, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_ToDoubleArray(scriptrt::TypedArray<double>* a0, void** a1)
{
    s_AndroidJNIToDoubleArray(a0, a1);
}

void* AndroidJNI::ToDoubleArray(scriptrt::TypedArray<double>* a0)
{
    void* result = nullptr;
    s_AndroidJNIToDoubleArray(a0, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_ToObjectArray(scriptrt::TypedArray<void*>* a0, void* a1, void** a2)
{
    s_AndroidJNIToObjectArray(a0, a1, a2);
}

void* AndroidJNI::ToObjectArray(scriptrt::TypedArray<void*>* a0, void* a1)
{
    void* result = nullptr;
    s_AndroidJNIToObjectArray(a0, a1, &result);
    return result;
}

scriptrt::TypedArray<bool>* AndroidJNI::FromBooleanArray(void* a0)
{
    return s_AndroidJNIFromBooleanArray(a0);
}

scriptrt::TypedArray<uint8_t>* AndroidJNI::FromByteArray(void* a0)
{
    return s_AndroidJNIFromByteArray(a0);
}

scriptrt::TypedArray<char16_t>* AndroidJNI::FromCharArray(void* a0)
{
    return s_AndroidJNIFromCharArray(a0);
}

scriptrt::TypedArray<int16_t>* AndroidJNI::FromShortArray(void* a0)
{
    return s_AndroidJNIFromShortArray(a0);
}

scriptrt::TypedArray<int32_t>* AndroidJNI::FromIntArray(void* a0)
{
    return s_AndroidJNIFromIntArray(a0);
}

scriptrt::TypedArray<int64_t>* AndroidJNI::FromLongArray(void* a0)
{
    return s_AndroidJNIFromLongArray(a0);
}

scriptrt::TypedArray<float>* AndroidJNI::FromFloatArray(void* a0)
{
    return s_AndroidJNIFromFloatArray(a0);
}

scriptrt::TypedArray<double>* AndroidJNI::FromDoubleArray(void* a0)
{
    return s_AndroidJNIFromDoubleArray(a0);
}

int32_t AndroidJNI::GetArrayLength(void* a0)
{
    return s_AndroidJNIGetArrayLength(a0);
}

void AndroidJNI::INTERNAL_CALL_NewObjectArray(int32_t a0, void* a1, void* a2, void** a3)
{
    s_AndroidJNINewObjectArray(a0, a1, a2, a3);
}

void* AndroidJNI::NewObjectArray(int32_t a0, void* a1, void* a2)
{
    void* result = nullptr;
    s_AndroidJNINewObjectArray(a0, a1, a2, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_GetObjectArrayElement(void* a0, int32_t a1, void** a2)
{
    s_AndroidJNIGetObjectArrayElement(a0, a1, a2);
}

void* AndroidJNI::GetObjectArrayElement(void* a0, int32_t a1)
{
    void* result = nullptr;
    s_AndroidJNIGetObjectArrayElement(a0, a1, &result);
    return result;
}

void AndroidJNI::SetObjectArrayElement(void* a0, int32_t a1, void* a2)
{
    s_AndroidJNISetObjectArrayElement(a0, a1, a2);
}

void AndroidJNIChecked::CheckException()
{
    void* throwable = AndroidJNI::ExceptionOccurred();
    if (throwable == nullptr)
        return;
    AndroidJNI::ExceptionClear();
    void* throwableClass = nullptr;
    void* logClass = nullptr;
    const auto release = [&]
    {
        DeleteLocalRef(throwable);
        DeleteLocalRef(throwableClass);
        DeleteLocalRef(logClass);
    };
    scriptrt::String* message = nullptr;
    scriptrt::String* trace = nullptr;
    try
    {
        throwableClass = AndroidJNI::FindClass(scriptrt::StringNew(JavaNames::kThrowableClass));
        logClass = AndroidJNI::FindClass(scriptrt::StringNew(JavaNames::kLogClass));
        void* description =
            AndroidJNI::GetMethodID(throwableClass, scriptrt::StringNew(JavaNames::kThrowableDescription),
                                    scriptrt::StringNew(JavaNames::kThrowableDescriptionDescriptor));
        void* stackTrace = AndroidJNI::GetStaticMethodID(logClass, scriptrt::StringNew(JavaNames::kLogStackTrace),
                                                         scriptrt::StringNew(JavaNames::kLogStackTraceDescriptor));
        message = AndroidJNI::CallStringMethod(throwable, description, scriptrt::NewArray<jvalue>(0));
        JValueArray* traceArguments = scriptrt::NewArray<jvalue>(1);
        (*traceArguments)[0].l = throwable;
        trace = AndroidJNI::CallStaticStringMethod(logClass, stackTrace, traceArguments);
    }
    catch (...)
    {
        release();
        throw;
    }
    release();
    scriptrt::Raise(JavaBridgeException::New(message, trace));
}

void AndroidJNIChecked::DeleteLocalRef(void* reference)
{
    if (reference != nullptr)
        AndroidJNI::DeleteLocalRef(reference);
}

void AndroidJNIChecked::DeleteGlobalRef(void* reference)
{
    if (reference != nullptr)
        AndroidJNI::DeleteGlobalRef(reference);
}

void* AndroidJNIChecked::FindClass(scriptrt::String* a0)
{
    return Checked([&] { return AndroidJNI::FindClass(a0); });
}

void* AndroidJNIChecked::FromReflectedMethod(void* a0)
{
    return Checked([&] { return AndroidJNI::FromReflectedMethod(a0); });
}

void* AndroidJNIChecked::FromReflectedField(void* a0)
{
    return Checked([&] { return AndroidJNI::FromReflectedField(a0); });
}

void* AndroidJNIChecked::NewObject(void* a0, void* a1, JValueArray* a2)
{
    return Checked([&] { return AndroidJNI::NewObject(a0, a1, a2); });
}

void* AndroidJNIChecked::GetObjectClass(void* a0)
{
    return Checked([&] { return AndroidJNI::GetObjectClass(a0); });
}

void* AndroidJNIChecked::GetMethodID(void* a0, scriptrt::String* a1, scriptrt::String* a2)
{
    return Checked([&] { return AndroidJNI::GetMethodID(a0, a1, a2); });
}

void* AndroidJNIChecked::GetFieldID(void* a0, scriptrt::String* a1, scriptrt::String* a2)
{
    return Checked([&] { return AndroidJNI::GetFieldID(a0, a1, a2); });
}

void* AndroidJNIChecked::GetStaticMethodID(void* a0, scriptrt::String* a1, scriptrt::String* a2)
{
    return Checked([&] { return AndroidJNI::GetStaticMethodID(a0, a1, a2); });
}

void* AndroidJNIChecked::GetStaticFieldID(void* a0, scriptrt::String* a1, scriptrt::String* a2)
{
    return Checked([&] { return AndroidJNI::GetStaticFieldID(a0, a1, a2); });
}

void* AndroidJNIChecked::NewStringUTF(scriptrt::String* a0)
{
    return Checked([&] { return AndroidJNI::NewStringUTF(a0); });
}

scriptrt::String* AndroidJNIChecked::GetStringUTFChars(void* a0)
{
    return Checked([&] { return AndroidJNI::GetStringUTFChars(a0); });
}

scriptrt::String* AndroidJNIChecked::CallStringMethod(void* a0, void* a1, JValueArray* a2)
{
    return Checked([&] { return AndroidJNI::CallStringMethod(a0, a1, a2); });
}

void* AndroidJNIChecked::CallObjectMethod(void* a0, void* a1, JValueArray* a2)
{
    return Checked([&] { return AndroidJNI::CallObjectMethod(a0, a1, a2); });
}

int32_t AndroidJNIChecked::CallIntMethod(void* a0, void* a1, JValueArray* a2)
{
    return Checked([&] { return AndroidJNI::CallIntMethod(a0, a1, a2); });
}

bool AndroidJNIChecked::CallBooleanMethod(void* a0, void* a1, JValueArray* a2)
{
    return Checked([&] { return AndroidJNI::CallBooleanMethod(a0, a1, a2); });
}

int16_t AndroidJNIChecked::CallShortMethod(void* a0, void* a1, JValueArray* a2)
{
    return Checked([&] { return AndroidJNI::CallShortMethod(a0, a1, a2); });
}

uint8_t AndroidJNIChecked::CallByteMethod(void* a0, void* a1, JValueArray* a2)
{
    return Checked([&] { return AndroidJNI::CallByteMethod(a0, a1, a2); });
}

char16_t AndroidJNIChecked::CallCharMethod(void* a0, void* a1, JValueArray* a2)
{
    return Checked([&] { return AndroidJNI::CallCharMethod(a0, a1, a2); });
}

float AndroidJNIChecked::CallFloatMethod(void* a0, void* a1, JValueArray* a2)
{
    return Checked([&] { return AndroidJNI::CallFloatMethod(a0, a1, a2); });
}

double AndroidJNIChecked::CallDoubleMethod(void* a0, void* a1, JValueArray* a2)
{
    return Checked([&] { return AndroidJNI::CallDoubleMethod(a0, a1, a2); });
}

int64_t AndroidJNIChecked::CallLongMethod(void* a0, void* a1, JValueArray* a2)
{
    return Checked([&] { return AndroidJNI::CallLongMethod(a0, a1, a2); });
}

void AndroidJNIChecked::CallVoidMethod(void* a0, void* a1, JValueArray* a2)
{
    Checked([&] { AndroidJNI::CallVoidMethod(a0, a1, a2); });
}

scriptrt::String* AndroidJNIChecked::GetStringField(void* a0, void* a1)
{
    return Checked([&] { return AndroidJNI::GetStringField(a0, a1); });
}

void* AndroidJNIChecked::GetObjectField(void* a0, void* a1)
{
    return Checked([&] { return AndroidJNI::GetObjectField(a0, a1); });
}

bool AndroidJNIChecked::GetBooleanField(void* a0, void* a1)
{
    return Checked([&] { return AndroidJNI::GetBooleanField(a0, a1); });
}

uint8_t AndroidJNIChecked::GetByteField(void* a0, void* a1)
{
    return Checked([&] { return AndroidJNI::GetByteField(a0, a1); });
}

char16_t AndroidJNIChecked::GetCharField(void* a0, void* a1)
{
    return Checked([&] { return AndroidJNI::GetCharField(a0, a1); });
}

int16_t AndroidJNIChecked::GetShortField(void* a0, void* a1)
{
    return Checked([&] { return AndroidJNI::GetShortField(a0, a1); });
}

int32_t AndroidJNIChecked::GetIntField(void* a0, void* a1)
{
    return Checked([&] { return AndroidJNI::GetIntField(a0, a1); });
}

int64_t AndroidJNIChecked::GetLongField(void* a0, void* a1)
{
    return Checked([&] { return AndroidJNI::GetLongField(a0, a1); });
}

float AndroidJNIChecked::GetFloatField(void* a0, void* a1)
{
    return Checked([&] { return AndroidJNI::GetFloatField(a0, a1); });
}

double AndroidJNIChecked::GetDoubleField(void* a0, void* a1)
{
    return Checked([&] { return AndroidJNI::GetDoubleField(a0, a1); });
}

void AndroidJNIChecked::SetStringField(void* a0, void* a1, scriptrt::String* a2)
{
    Checked([&] { AndroidJNI::SetStringField(a0, a1, a2); });
}

void AndroidJNIChecked::SetObjectField(void* a0, void* a1, void* a2)
{
    Checked([&] { AndroidJNI::SetObjectField(a0, a1, a2); });
}

void AndroidJNIChecked::SetBooleanField(void* a0, void* a1, bool a2)
{
    Checked([&] { AndroidJNI::SetBooleanField(a0, a1, a2); });
}

void AndroidJNIChecked::SetByteField(void* a0, void* a1, uint8_t a2)
{
    Checked([&] { AndroidJNI::SetByteField(a0, a1, a2); });
}

void AndroidJNIChecked::SetCharField(void* a0, void* a1, char16_t a2)
{
    Checked([&] { AndroidJNI::SetCharField(a0, a1, a2); });
}

void AndroidJNIChecked::SetShortField(void* a0, void* a1, int16_t a2)
{
    Checked([&] { AndroidJNI::SetShortField(a0, a1, a2); });
}

void AndroidJNIChecked::SetIntField(void* a0, void* a1, int32_t a2)
{
    Checked([&] { AndroidJNI::SetIntField(a0, a1, a2); });
}

void AndroidJNIChecked::SetLongField(void* a0, void* a1, int64_t a2)
{
    Checked([&] { AndroidJNI::SetLongField(a0, a1, a2); });
}

void AndroidJNIChecked::SetFloatField(void* a0, void* a1, float a2)
{
    Checked([&] { AndroidJNI::SetFloatField(a0, a1, a2); });
}

void AndroidJNIChecked::SetDoubleField(void* a0, void* a1, double a2)
{
    Checked([&] { AndroidJNI::SetDoubleField(a0, a1, a2); });
}

scriptrt::String* AndroidJNIChecked::CallStaticStringMethod(void* a0, void* a1, JValueArray* a2)
{
    return Checked([&] { return AndroidJNI::CallStaticStringMethod(a0, a1, a2); });
}

void* AndroidJNIChecked::CallStaticObjectMethod(void* a0, void* a1, JValueArray* a2)
{
    return Checked([&] { return AndroidJNI::CallStaticObjectMethod(a0, a1, a2); });
}

int32_t AndroidJNIChecked::CallStaticIntMethod(void* a0, void* a1, JValueArray* a2)
{
    return Checked([&] { return AndroidJNI::CallStaticIntMethod(a0, a1, a2); });
}

bool AndroidJNIChecked::CallStaticBooleanMethod(void* a0, void* a1, JValueArray* a2)
{
    return Checked([&] { return AndroidJNI::CallStaticBooleanMethod(a0, a1, a2); });
}

int16_t AndroidJNIChecked::CallStaticShortMethod(void* a0, void* a1, JValueArray* a2)
{
    return Checked([&] { return AndroidJNI::CallStaticShortMethod(a0, a1, a2); });
}

uint8_t AndroidJNIChecked::CallStaticByteMethod(void* a0, void* a1, JValueArray* a2)
{
    return Checked([&] { return AndroidJNI::CallStaticByteMethod(a0, a1, a2); });
}

char16_t AndroidJNIChecked::CallStaticCharMethod(void* a0, void* a1, JValueArray* a2)
{
    return Checked([&] { return AndroidJNI::CallStaticCharMethod(a0, a1, a2); });
}

float AndroidJNIChecked::CallStaticFloatMethod(void* a0, void* a1, JValueArray* a2)
{
    return Checked([&] { return AndroidJNI::CallStaticFloatMethod(a0, a1, a2); });
}

double AndroidJNIChecked::CallStaticDoubleMethod(void* a0, void* a1, JValueArray* a2)
{
    return Checked([&] { return AndroidJNI::CallStaticDoubleMethod(a0, a1, a2); });
}

int64_t AndroidJNIChecked::CallStaticLongMethod(void* a0, void* a1, JValueArray* a2)
{
    return Checked([&] { return AndroidJNI::CallStaticLongMethod(a0, a1, a2); });
}

void AndroidJNIChecked::CallStaticVoidMethod(void* a0, void* a1, JValueArray* a2)
{
    Checked([&] { AndroidJNI::CallStaticVoidMethod(a0, a1, a2); });
}

scriptrt::String* AndroidJNIChecked::GetStaticStringField(void* a0, void* a1)
{
    return Checked([&] { return AndroidJNI::GetStaticStringField(a0, a1); });
}

void* AndroidJNIChecked::GetStaticObjectField(void* a0, void* a1)
{
    return Checked([&] { return AndroidJNI::GetStaticObjectField(a0, a1); });
}

bool AndroidJNIChecked::GetStaticBooleanField(void* a0, void* a1)
{
    return Checked([&] { return AndroidJNI::GetStaticBooleanField(a0, a1); });
}

uint8_t AndroidJNIChecked::GetStaticByteField(void* a0, void* a1)
{
    return Checked([&] { return AndroidJNI::GetStaticByteField(a0, a1); });
}

char16_t AndroidJNIChecked::GetStaticCharField(void* a0, void* a1)
{
    return Checked([&] { return AndroidJNI::GetStaticCharField(a0, a1); });
}

int16_t AndroidJNIChecked::GetStaticShortField(void* a0, void* a1)
{
    return Checked([&] { return AndroidJNI::GetStaticShortField(a0, a1); });
}

int32_t AndroidJNIChecked::GetStaticIntField(void* a0, void* a1)
{
    return Checked([&] { return AndroidJNI::GetStaticIntField(a0, a1); });
}

int64_t AndroidJNIChecked::GetStaticLongField(void* a0, void* a1)
{
    return Checked([&] { return AndroidJNI::GetStaticLongField(a0, a1); });
}

float AndroidJNIChecked::GetStaticFloatField(void* a0, void* a1)
{
    return Checked([&] { return AndroidJNI::GetStaticFloatField(a0, a1); });
}

double AndroidJNIChecked::GetStaticDoubleField(void* a0, void* a1)
{
    return Checked([&] { return AndroidJNI::GetStaticDoubleField(a0, a1); });
}

void AndroidJNIChecked::SetStaticStringField(void* a0, void* a1, scriptrt::String* a2)
{
    Checked([&] { AndroidJNI::SetStaticStringField(a0, a1, a2); });
}

void AndroidJNIChecked::SetStaticObjectField(void* a0, void* a1, void* a2)
{
    Checked([&] { AndroidJNI::SetStaticObjectField(a0, a1, a2); });
}

void AndroidJNIChecked::SetStaticBooleanField(void* a0, void* a1, bool a2)
{
    Checked([&] { AndroidJNI::SetStaticBooleanField(a0, a1, a2); });
}

void AndroidJNIChecked::SetStaticByteField(void* a0, void* a1, uint8_t a2)
{
    Checked([&] { AndroidJNI::SetStaticByteField(a0, a1, a2); });
}

void AndroidJNIChecked::SetStaticCharField(void* a0, void* a1, char16_t a2)
{
    Checked([&] { AndroidJNI::SetStaticCharField(a0, a1, a2); });
}

void AndroidJNIChecked::SetStaticShortField(void* a0, void* a1, int16_t a2)
{
    Checked([&] { AndroidJNI::SetStaticShortField(a0, a1, a2); });
}

void AndroidJNIChecked::SetStaticIntField(void* a0, void* a1, int32_t a2)
{
    Checked([&] { AndroidJNI::SetStaticIntField(a0, a1, a2); });
}

void AndroidJNIChecked::SetStaticLongField(void* a0, void* a1, int64_t a2)
{
    Checked([&] { AndroidJNI::SetStaticLongField(a0, a1, a2); });
}

void AndroidJNIChecked::SetStaticFloatField(void* a0, void* a1, float a2)
{
    Checked([&] { AndroidJNI::SetStaticFloatField(a0, a1, a2); });
}

void AndroidJNIChecked::SetStaticDoubleField(void* a0, void* a1, double a2)
{
    Checked([&] { AndroidJNI::SetStaticDoubleField(a0, a1, a2); });
}

void* AndroidJNIChecked::ToBooleanArray(scriptrt::TypedArray<bool>* a0)
{
    return Checked([&] { return AndroidJNI::ToBooleanArray(a0); });
}

void* AndroidJNIChecked::ToByteArray(scriptrt::TypedArray<uint8_t>* a0)
{
    return Checked([&] { return AndroidJNI::ToByteArray(a0); });
}

void* AndroidJNIChecked::ToCharArray(scriptrt::TypedArray<char16_t>* a0)
{
    return Checked([&] { return AndroidJNI::ToCharArray(a0); });
}

void* AndroidJNIChecked::ToShortArray(scriptrt::TypedArray<int16_t>* a0)
{
    return Checked([&] { return AndroidJNI::ToShortArray(a0); });
}

void* AndroidJNIChecked::ToIntArray(scriptrt::TypedArray<int32_t>* a0)
{
    return Checked([&] { return AndroidJNI::ToIntArray(a0); });
}

void* AndroidJNIChecked::ToLongArray(scriptrt::TypedArray<int64_t>* a0)
{
    return Checked([&] { return AndroidJNI::ToLongArray(a0); });
}

void* AndroidJNIChecked::ToFloatArray(scriptrt::TypedArray<float>* a0)
{
    return Checked([&] { return AndroidJNI::ToFloatArray(a0); });
}

void* AndroidJNIChecked::ToDoubleArray(scriptrt::TypedArray<double>* a0)
{
    return Checked([&] { return AndroidJNI::ToDoubleArray(a0); });
}

void* AndroidJNIChecked::ToObjectArray(scriptrt::TypedArray<void*>* a0, void* a1)
{
    return Checked([&] { return AndroidJNI::ToObjectArray(a0, a1); });
}

scriptrt::TypedArray<bool>* AndroidJNIChecked::FromBooleanArray(void* a0)
{
    return Checked([&] { return AndroidJNI::FromBooleanArray(a0); });
}

scriptrt::TypedArray<uint8_t>* AndroidJNIChecked::FromByteArray(void* a0)
{
    return Checked([&] { return AndroidJNI::FromByteArray(a0); });
}

scriptrt::TypedArray<char16_t>* AndroidJNIChecked::FromCharArray(void* a0)
{
    return Checked([&] { return AndroidJNI::FromCharArray(a0); });
}

scriptrt::TypedArray<int16_t>* AndroidJNIChecked::FromShortArray(void* a0)
{
    return Checked([&] { return AndroidJNI::FromShortArray(a0); });
}

scriptrt::TypedArray<int32_t>* AndroidJNIChecked::FromIntArray(void* a0)
{
    return Checked([&] { return AndroidJNI::FromIntArray(a0); });
}

scriptrt::TypedArray<int64_t>* AndroidJNIChecked::FromLongArray(void* a0)
{
    return Checked([&] { return AndroidJNI::FromLongArray(a0); });
}

scriptrt::TypedArray<float>* AndroidJNIChecked::FromFloatArray(void* a0)
{
    return Checked([&] { return AndroidJNI::FromFloatArray(a0); });
}

scriptrt::TypedArray<double>* AndroidJNIChecked::FromDoubleArray(void* a0)
{
    return Checked([&] { return AndroidJNI::FromDoubleArray(a0); });
}

int32_t AndroidJNIChecked::GetArrayLength(void* a0)
{
    return Checked([&] { return AndroidJNI::GetArrayLength(a0); });
}

SCRIPTRT_VALUE_TYPE(jvalue, "VantoEngine.dll", "VantoEngine", "jvalue")
{
    c.AddField("z", &jvalue::z);
    c.AddField("b", &jvalue::b);
    c.AddField("c", &jvalue::c);
    c.AddField("s", &jvalue::s);
    c.AddField("i", &jvalue::i);
    c.AddField("j", &jvalue::j);
    c.AddField("f", &jvalue::f);
    c.AddField("d", &jvalue::d);
    c.AddField("l", &jvalue::l);
}

SCRIPTRT_CLASS(JavaBridgeException, "VantoEngine.dll", "VantoEngine", "JavaBridgeException", scriptrt::Exception)
{
    c.Sealed();
    c.AddField("m_JavaStackTrace", &JavaBridgeException::m_JavaStackTrace, scriptrt::kFieldPrivate);
    c.AddMethod<&JavaBridgeException::Construct>(".ctor");
    c.AddMethod<&JavaBridgeException::get_StackTrace>("get_StackTrace",
                                                      scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}

SCRIPTRT_CLASS(AndroidJNI, "VantoEngine.dll", "VantoEngine", "AndroidJNI", scriptrt::ManagedObject)
{
    c.Sealed();
    c.AddMethod<&AndroidJNI::FindClass>("FindClass");
    c.AddMethod<&AndroidJNI::FromReflectedMethod>("FromReflectedMethod");
    c.AddMethod<&AndroidJNI::FromReflectedField>("FromReflectedField");
    c.AddMethod<&AndroidJNI::ExceptionOccurred>("ExceptionOccurred");
    c.AddMethod<&AndroidJNI::ExceptionDescribe>("ExceptionDescribe");
    c.AddMethod<&AndroidJNI::ExceptionClear>("ExceptionClear");
    c.AddMethod<&AndroidJNI::NewGlobalRef>("NewGlobalRef");
    c.AddMethod<&AndroidJNI::DeleteGlobalRef>("DeleteGlobalRef");
    c.AddMethod<&AndroidJNI::DeleteLocalRef>("DeleteLocalRef");
    c.AddMethod<&AndroidJNI::NewObject>("NewObject");
    c.AddMethod<&AndroidJNI::GetObjectClass>("GetObjectClass");
    c.AddMethod<&AndroidJNI::GetMethodID>("GetMethodID");
    c.AddMethod<&AndroidJNI::GetFieldID>("GetFieldID");
    c.AddMethod<&AndroidJNI::GetStaticMethodID>("GetStaticMethodID");
    c.AddMethod<&AndroidJNI::GetStaticFieldID>("GetStaticFieldID");
    c.AddMethod<&AndroidJNI::NewStringUTF>("NewStringUTF");
    c.AddMethod<&AndroidJNI::GetStringUTFChars>("GetStringUTFChars");
    c.AddMethod<&AndroidJNI::CallStringMethod>("CallStringMethod");
    c.AddMethod<&AndroidJNI::CallObjectMethod>("CallObjectMethod");
    c.AddMethod<&AndroidJNI::CallIntMethod>("CallIntMethod");
    c.AddMethod<&AndroidJNI::CallBooleanMethod>("CallBooleanMethod");
    c.AddMethod<&AndroidJNI::CallShortMethod>("CallShortMethod");
    c.AddMethod<&AndroidJNI::CallByteMethod>("CallByteMethod");
    c.AddMethod<&AndroidJNI::CallCharMethod>("CallCharMethod");
    c.AddMethod<&AndroidJNI::CallFloatMethod>("CallFloatMethod");
    c.AddMethod<&AndroidJNI::CallDoubleMethod>("CallDoubleMethod");
    c.AddMethod<&AndroidJNI::CallLongMethod>("CallLongMethod");
    c.AddMethod<&AndroidJNI::CallVoidMethod>("CallVoidMethod");
    c.AddMethod<&AndroidJNI::GetStringField>("GetStringField");
    c.AddMethod<&AndroidJNI::GetObjectField>("GetObjectField");
    c.AddMethod<&AndroidJNI::GetBooleanField>("GetBooleanField");
    c.AddMethod<&AndroidJNI::GetByteField>("GetByteField");
    c.AddMethod<&AndroidJNI::GetCharField>("GetCharField");
    c.AddMethod<&AndroidJNI::GetShortField>("GetShortField");
    c.AddMethod<&AndroidJNI::GetIntField>("GetIntField");
    c.AddMethod<&AndroidJNI::GetLongField>("GetLongField");
    c.AddMethod<&AndroidJNI::GetFloatField>("GetFloatField");
    c.AddMethod<&AndroidJNI::GetDoubleField>("GetDoubleField");
    c.AddMethod<&AndroidJNI::SetStringField>("SetStringField");
    c.AddMethod<&AndroidJNI::SetObjectField>("SetObjectField");
    c.AddMethod<&AndroidJNI::SetBooleanField>("SetBooleanField");
    c.AddMethod<&AndroidJNI::SetByteField>("SetByteField");
    c.AddMethod<&AndroidJNI::SetCharField>("SetCharField");
    c.AddMethod<&AndroidJNI::SetShortField>("SetShortField");
    c.AddMethod<&AndroidJNI::SetIntField>("SetIntField");
    c.AddMethod<&AndroidJNI::SetLongField>("SetLongField");
    c.AddMethod<&AndroidJNI::SetFloatField>("SetFloatField");
    c.AddMethod<&AndroidJNI::SetDoubleField>("SetDoubleField");
    c.AddMethod<&AndroidJNI::CallStaticStringMethod>("CallStaticStringMethod");
    c.AddMethod<&AndroidJNI::CallStaticObjectMethod>("CallStaticObjectMethod");
    c.AddMethod<&AndroidJNI::CallStaticIntMethod>("CallStaticIntMethod");
    c.AddMethod<&AndroidJNI::CallStaticBooleanMethod>("CallStaticBooleanMethod");
    c.AddMethod<&AndroidJNI::CallStaticShortMethod>("CallStaticShortMethod");
    c.AddMethod<&AndroidJNI::CallStaticByteMethod>("CallStaticByteMethod");
    c.AddMethod<&AndroidJNI::CallStaticCharMethod>("CallStaticCharMethod");
    c.AddMethod<&AndroidJNI::CallStaticFloatMethod>("CallStaticFloatMethod");
    c.AddMethod<&AndroidJNI::CallStaticDoubleMethod>("CallStaticDoubleMethod");
    c.AddMethod<&AndroidJNI::CallStaticLongMethod>("CallStaticLongMethod");
    c.AddMethod<&AndroidJNI::CallStaticVoidMethod>("CallStaticVoidMethod");
    c.AddMethod<&AndroidJNI::GetStaticStringField>("GetStaticStringField");
    c.AddMethod<&AndroidJNI::GetStaticObjectField>("GetStaticObjectField");
    c.AddMethod<&AndroidJNI::GetStaticBooleanField>("GetStaticBooleanField");
    c.AddMethod<&AndroidJNI::GetStaticByteField>("GetStaticByteField");
    c.AddMethod<&AndroidJNI::GetStaticCharField>("GetStaticCharField");
    c.AddMethod<&AndroidJNI::GetStaticShortField>("GetStaticShortField");
    c.AddMethod<&AndroidJNI::GetStaticIntField>("GetStaticIntField");
    c.AddMethod<&AndroidJNI::GetStaticLongField>("GetStaticLongField");
    c.AddMethod<&AndroidJNI::GetStaticFloatField>("GetStaticFloatField");
    c.AddMethod<&AndroidJNI::GetStaticDoubleField>("GetStaticDoubleField");
    c.AddMethod<&AndroidJNI::SetStaticStringField>("SetStaticStringField");
    c.AddMethod<&AndroidJNI::SetStaticObjectField>("SetStaticObjectField");
    c.AddMethod<&AndroidJNI::SetStaticBooleanField>("SetStaticBooleanField");
    c.AddMethod<&AndroidJNI::SetStaticByteField>("SetStaticByteField");
    c.AddMethod<&AndroidJNI::SetStaticCharField>("SetStaticCharField");
    c.AddMethod<&AndroidJNI::SetStaticShortField>("SetStaticShortField");
    c.AddMethod<&AndroidJNI::SetStaticIntField>("SetStaticIntField");
    c.AddMethod<&AndroidJNI::SetStaticLongField>("SetStaticLongField");
    c.AddMethod<&AndroidJNI::SetStaticFloatField>("SetStaticFloatField");
    c.AddMethod<&AndroidJNI::SetStaticDoubleField>("SetStaticDoubleField");
    c.AddMethod<&AndroidJNI::ToBooleanArray>("ToBooleanArray");
    c.AddMethod<&AndroidJNI::ToByteArray>("ToByteArray");
    c.AddMethod<&AndroidJNI::ToCharArray>("ToCharArray");
    c.AddMethod<&AndroidJNI::ToShortArray>("ToShortArray");
    c.AddMethod<&AndroidJNI::ToIntArray>("ToIntArray");
    c.AddMethod<&AndroidJNI::ToLongArray>("ToLongArray");
    c.AddMethod<&AndroidJNI::ToFloatArray>("ToFloatArray");
    c.AddMethod<&AndroidJNI::ToDoubleArray>("ToDoubleArray");
    c.AddMethod<&AndroidJNI::ToObjectArray>("ToObjectArray");
    c.AddMethod<&AndroidJNI::FromBooleanArray>("FromBooleanArray");
    c.AddMethod<&AndroidJNI::FromByteArray>("FromByteArray");
    c.AddMethod<&AndroidJNI::FromCharArray>("FromCharArray");
    c.AddMethod<&AndroidJNI::FromShortArray>("FromShortArray");
    c.AddMethod<&AndroidJNI::FromIntArray>("FromIntArray");
    c.AddMethod<&AndroidJNI::FromLongArray>("FromLongArray");
    c.AddMethod<&AndroidJNI::FromFloatArray>("FromFloatArray");
    c.AddMethod<&AndroidJNI::FromDoubleArray>("FromDoubleArray");
    c.AddMethod<&AndroidJNI::GetArrayLength>("GetArrayLength");
    c.AddMethod<&AndroidJNI::NewObjectArray>("NewObjectArray");
    c.AddMethod<&AndroidJNI::GetObjectArrayElement>("GetObjectArrayElement");
    c.AddMethod<&AndroidJNI::SetObjectArrayElement>("SetObjectArrayElement");
}

SCRIPTRT_CLASS(AndroidJNIChecked, "VantoEngine.dll", "VantoEngine", "AndroidJNIChecked", scriptrt::ManagedObject)
{
    c.Sealed();
    c.AddMethod<&AndroidJNIChecked::CheckException>("CheckException");
    c.AddMethod<&AndroidJNIChecked::DeleteLocalRef>("DeleteLocalRef");
    c.AddMethod<&AndroidJNIChecked::DeleteGlobalRef>("DeleteGlobalRef");
    c.AddMethod<&AndroidJNIChecked::FindClass>("FindClass");
    c.AddMethod<&AndroidJNIChecked::FromReflectedMethod>("FromReflectedMethod");
    c.AddMethod<&AndroidJNIChecked::FromReflectedField>("FromReflectedField");
    c.AddMethod<&AndroidJNIChecked::NewObject>("NewObject");
    c.AddMethod<&AndroidJNIChecked::GetObjectClass>("GetObjectClass");
    c.AddMethod<&AndroidJNIChecked::GetMethodID>("GetMethodID");
    c.AddMethod<&AndroidJNIChecked::GetFieldID>("GetFieldID");
    c.AddMethod<&AndroidJNIChecked::GetStaticMethodID>("GetStaticMethodID");
    c.AddMethod<&AndroidJNIChecked::GetStaticFieldID>("GetStaticFieldID");
    c.AddMethod<&AndroidJNIChecked::NewStringUTF>("NewStringUTF");
    c.AddMethod<&AndroidJNIChecked::GetStringUTFChars>("GetStringUTFChars");
    c.AddMethod<&AndroidJNIChecked::CallStringMethod>("CallStringMethod");
    c.AddMethod<&AndroidJNIChecked::CallObjectMethod>("CallObjectMethod");
    c.AddMethod<&AndroidJNIChecked::CallIntMethod>("CallIntMethod");
    c.AddMethod<&AndroidJNIChecked::CallBooleanMethod>("CallBooleanMethod");
    c.AddMethod<&AndroidJNIChecked::CallShortMethod>("CallShortMethod");
    c.AddMethod<&AndroidJNIChecked::CallByteMethod>("CallByteMethod");
    c.AddMethod<&AndroidJNIChecked::CallCharMethod>("CallCharMethod");
    c.AddMethod<&AndroidJNIChecked::CallFloatMethod>("CallFloatMethod");
    c.AddMethod<&AndroidJNIChecked::CallDoubleMethod>("CallDoubleMethod");
    c.AddMethod<&AndroidJNIChecked::CallLongMethod>("CallLongMethod");
    c.AddMethod<&AndroidJNIChecked::CallVoidMethod>("CallVoidMethod");
    c.AddMethod<&AndroidJNIChecked::GetStringField>("GetStringField");
    c.AddMethod<&AndroidJNIChecked::GetObjectField>("GetObjectField");
    c.AddMethod<&AndroidJNIChecked::GetBooleanField>("GetBooleanField");
    c.AddMethod<&AndroidJNIChecked::GetByteField>("GetByteField");
    c.AddMethod<&AndroidJNIChecked::GetCharField>("GetCharField");
    c.AddMethod<&AndroidJNIChecked::GetShortField>("GetShortField");
    c.AddMethod<&AndroidJNIChecked::GetIntField>("GetIntField");
    c.AddMethod<&AndroidJNIChecked::GetLongField>("GetLongField");
    c.AddMethod<&AndroidJNIChecked::GetFloatField>("GetFloatField");
    c.AddMethod<&AndroidJNIChecked::GetDoubleField>("GetDoubleField");
    c.AddMethod<&AndroidJNIChecked::SetStringField>("SetStringField");
    c.AddMethod<&AndroidJNIChecked::SetObjectField>("SetObjectField");
    c.AddMethod<&AndroidJNIChecked::SetBooleanField>("SetBooleanField");
    c.AddMethod<&AndroidJNIChecked::SetByteField>("SetByteField");
    c.AddMethod<&AndroidJNIChecked::SetCharField>("SetCharField");
    c.AddMethod<&AndroidJNIChecked::SetShortField>("SetShortField");
    c.AddMethod<&AndroidJNIChecked::SetIntField>("SetIntField");
    c.AddMethod<&AndroidJNIChecked::SetLongField>("SetLongField");
    c.AddMethod<&AndroidJNIChecked::SetFloatField>("SetFloatField");
    c.AddMethod<&AndroidJNIChecked::SetDoubleField>("SetDoubleField");
    c.AddMethod<&AndroidJNIChecked::CallStaticStringMethod>("CallStaticStringMethod");
    c.AddMethod<&AndroidJNIChecked::CallStaticObjectMethod>("CallStaticObjectMethod");
    c.AddMethod<&AndroidJNIChecked::CallStaticIntMethod>("CallStaticIntMethod");
    c.AddMethod<&AndroidJNIChecked::CallStaticBooleanMethod>("CallStaticBooleanMethod");
    c.AddMethod<&AndroidJNIChecked::CallStaticShortMethod>("CallStaticShortMethod");
    c.AddMethod<&AndroidJNIChecked::CallStaticByteMethod>("CallStaticByteMethod");
    c.AddMethod<&AndroidJNIChecked::CallStaticCharMethod>("CallStaticCharMethod");
    c.AddMethod<&AndroidJNIChecked::CallStaticFloatMethod>("CallStaticFloatMethod");
    c.AddMethod<&AndroidJNIChecked::CallStaticDoubleMethod>("CallStaticDoubleMethod");
    c.AddMethod<&AndroidJNIChecked::CallStaticLongMethod>("CallStaticLongMethod");
    c.AddMethod<&AndroidJNIChecked::CallStaticVoidMethod>("CallStaticVoidMethod");
    c.AddMethod<&AndroidJNIChecked::GetStaticStringField>("GetStaticStringField");
    c.AddMethod<&AndroidJNIChecked::GetStaticObjectField>("GetStaticObjectField");
    c.AddMethod<&AndroidJNIChecked::GetStaticBooleanField>("GetStaticBooleanField");
    c.AddMethod<&AndroidJNIChecked::GetStaticByteField>("GetStaticByteField");
    c.AddMethod<&AndroidJNIChecked::GetStaticCharField>("GetStaticCharField");
    c.AddMethod<&AndroidJNIChecked::GetStaticShortField>("GetStaticShortField");
    c.AddMethod<&AndroidJNIChecked::GetStaticIntField>("GetStaticIntField");
    c.AddMethod<&AndroidJNIChecked::GetStaticLongField>("GetStaticLongField");
    c.AddMethod<&AndroidJNIChecked::GetStaticFloatField>("GetStaticFloatField");
    c.AddMethod<&AndroidJNIChecked::GetStaticDoubleField>("GetStaticDoubleField");
    c.AddMethod<&AndroidJNIChecked::SetStaticStringField>("SetStaticStringField");
    c.AddMethod<&AndroidJNIChecked::SetStaticObjectField>("SetStaticObjectField");
    c.AddMethod<&AndroidJNIChecked::SetStaticBooleanField>("SetStaticBooleanField");
    c.AddMethod<&AndroidJNIChecked::SetStaticByteField>("SetStaticByteField");
    c.AddMethod<&AndroidJNIChecked::SetStaticCharField>("SetStaticCharField");
    c.AddMethod<&AndroidJNIChecked::SetStaticShortField>("SetStaticShortField");
    c.AddMethod<&AndroidJNIChecked::SetStaticIntField>("SetStaticIntField");
    c.AddMethod<&AndroidJNIChecked::SetStaticLongField>("SetStaticLongField");
    c.AddMethod<&AndroidJNIChecked::SetStaticFloatField>("SetStaticFloatField");
    c.AddMethod<&AndroidJNIChecked::SetStaticDoubleField>("SetStaticDoubleField");
    c.AddMethod<&AndroidJNIChecked::ToBooleanArray>("ToBooleanArray");
    c.AddMethod<&AndroidJNIChecked::ToByteArray>("ToByteArray");
    c.AddMethod<&AndroidJNIChecked::ToCharArray>("ToCharArray");
    c.AddMethod<&AndroidJNIChecked::ToShortArray>("ToShortArray");
    c.AddMethod<&AndroidJNIChecked::ToIntArray>("ToIntArray");
    c.AddMethod<&AndroidJNIChecked::ToLongArray>("ToLongArray");
    c.AddMethod<&AndroidJNIChecked::ToFloatArray>("ToFloatArray");
    c.AddMethod<&AndroidJNIChecked::ToDoubleArray>("ToDoubleArray");
    c.AddMethod<&AndroidJNIChecked::ToObjectArray>("ToObjectArray");
    c.AddMethod<&AndroidJNIChecked::FromBooleanArray>("FromBooleanArray");
    c.AddMethod<&AndroidJNIChecked::FromByteArray>("FromByteArray");
    c.AddMethod<&AndroidJNIChecked::FromCharArray>("FromCharArray");
    c.AddMethod<&AndroidJNIChecked::FromShortArray>("FromShortArray");
    c.AddMethod<&AndroidJNIChecked::FromIntArray>("FromIntArray");
    c.AddMethod<&AndroidJNIChecked::FromLongArray>("FromLongArray");
    c.AddMethod<&AndroidJNIChecked::FromFloatArray>("FromFloatArray");
    c.AddMethod<&AndroidJNIChecked::FromDoubleArray>("FromDoubleArray");
    c.AddMethod<&AndroidJNIChecked::GetArrayLength>("GetArrayLength");
}
} // namespace VantoEngine
