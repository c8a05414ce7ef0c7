/*
 * Gives script code access to Java through JNI at two levels. The AndroidJNI methods hand their
 * arguments straight to internal calls bound by signature text and do not look for a Java
 * exception. The AndroidJNIChecked methods, apart from the two deletes, run the AndroidJNI method
 * of the same name through Checked, which then calls CheckException; a pending Java exception is
 * cleared there and raised as a JavaBridgeException with the Java message and trace. References
 * and IDs both travel as void*, so callers must keep the kinds apart and release the references
 * they get. The registrations at the end make the types known to the script runtime.
 */
#include "ScriptingAPI/Platform/JavaBridge.h"

#include <type_traits>

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Platform/JavaPlatformNames.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
// Each binding pairs a C++ call type with the text of a script signature, and the compiler cannot
// compare the two. A change to one needs the same change in the other: System.String stands for
// scriptrt::String*, System.IntPtr for void*, and System.IntPtr& for void**.
const Binding::InternalCall<void(scriptrt::String*, void**)>
    s_AndroidJNIFindClass("VantoEngine.AndroidJNI::INTERNAL_CALL_FindClass(System.String,System.IntPtr&)");
// Reflection is the other route to an ID: a reflected Method or Constructor object goes in and its
// method ID comes out, so no name or descriptor has to be spelled. The first IntPtr is therefore
// an object reference, while the value written through the out pointer is an ID. The next binding
// does the same for a reflected Field.
const Binding::InternalCall<void(void*, void**)> s_AndroidJNIFromReflectedMethod(
    "VantoEngine.AndroidJNI::INTERNAL_CALL_FromReflectedMethod(System.IntPtr,System.IntPtr&)");
const Binding::InternalCall<void(void*, void**)> s_AndroidJNIFromReflectedField(
    "VantoEngine.AndroidJNI::INTERNAL_CALL_FromReflectedField(System.IntPtr,System.IntPtr&)");
// The INTERNAL_CALL_ names in this table go with results of type IntPtr, which come back through a
// trailing out pointer. Strings, primitives and script arrays are returned directly. The same
// split decides which AndroidJNI methods need a local variable to receive the result.
const Binding::InternalCall<void(void**)>
    s_AndroidJNIExceptionOccurred("VantoEngine.AndroidJNI::INTERNAL_CALL_ExceptionOccurred(System.IntPtr&)");
const Binding::InternalCall<void()> s_AndroidJNIExceptionDescribe("VantoEngine.AndroidJNI::ExceptionDescribe()");
const Binding::InternalCall<void()> s_AndroidJNIExceptionClear("VantoEngine.AndroidJNI::ExceptionClear()");
// A local reference is tied to the thread and the native call that obtained it, so a handle kept
// for longer needs a global one. Each global reference has to be paired with DeleteGlobalRef. Both
// kinds are void* here, so deleting one with the other's function would compile.
const Binding::InternalCall<void(void*, void**)>
    s_AndroidJNINewGlobalRef("VantoEngine.AndroidJNI::INTERNAL_CALL_NewGlobalRef(System.IntPtr,System.IntPtr&)");
const Binding::InternalCall<void(void*)>
    s_AndroidJNIDeleteGlobalRef("VantoEngine.AndroidJNI::DeleteGlobalRef(System.IntPtr)");
const Binding::InternalCall<void(void*)>
    s_AndroidJNIDeleteLocalRef("VantoEngine.AndroidJNI::DeleteLocalRef(System.IntPtr)");
// Arguments travel as one jvalue array whatever the Java parameter types are. The method's
// descriptor, and not this signature, fixes how many entries are needed and which field of each
// entry is read.
const Binding::InternalCall<void(void*, void*, JValueArray*, void**)> s_AndroidJNINewObject(
    "VantoEngine.AndroidJNI::INTERNAL_CALL_NewObject(System.IntPtr,System.IntPtr,VantoEngine.jvalue[],System.IntPtr&)");
const Binding::InternalCall<void(void*, void**)>
    s_AndroidJNIGetObjectClass("VantoEngine.AndroidJNI::INTERNAL_CALL_GetObjectClass(System.IntPtr,System.IntPtr&)");
const Binding::InternalCall<void(void*, scriptrt::String*, scriptrt::String*, void**)> s_AndroidJNIGetMethodID(
    "VantoEngine.AndroidJNI::INTERNAL_CALL_GetMethodID(System.IntPtr,System.String,System.String,System.IntPtr&)");
const Binding::InternalCall<void(void*, scriptrt::String*, scriptrt::String*, void**)> s_AndroidJNIGetFieldID(
    "VantoEngine.AndroidJNI::INTERNAL_CALL_GetFieldID(System.IntPtr,System.String,System.String,System.IntPtr&)");
// The signature is split over two adjacent literals, which the compiler joins with nothing in
// between. A space or a dropped comma at the join would become part of the text and name a
// different signature.
const Binding::InternalCall<void(void*, scriptrt::String*, scriptrt::String*, void**)>
    s_AndroidJNIGetStaticMethodID("VantoEngine.AndroidJNI::INTERNAL_CALL_GetStaticMethodID(System.IntPtr,System.String,"
                                  "System.String,System.IntPtr&)");
const Binding::InternalCall<void(void*, scriptrt::String*, scriptrt::String*, void**)> s_AndroidJNIGetStaticFieldID(
    "VantoEngine.AndroidJNI::INTERNAL_CALL_GetStaticFieldID(System.IntPtr,System.String,System.String,System.IntPtr&)");
const Binding::InternalCall<void(scriptrt::String*, void**)>
    s_AndroidJNINewStringUTF("VantoEngine.AndroidJNI::INTERNAL_CALL_NewStringUTF(System.String,System.IntPtr&)");
// JNI's own GetStringUTFChars returns a buffer that has to be released. Here the result is a
// script string, and no release call is bound to go with it. The Java string reference passed in
// still has to be deleted by whoever holds it.
const Binding::InternalCall<scriptrt::String*(void*)>
    s_AndroidJNIGetStringUTFChars("VantoEngine.AndroidJNI::GetStringUTFChars(System.IntPtr)");
// JNI has a separate call for each kind of return type, and the one used must match the end of the
// method's descriptor. A method with the descriptor (I)J needs the Long form; the Int form would
// accept the same void* ID and still be wrong.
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
// Java's byte is signed and System.Byte is not. With the bits carried over unchanged, -1 reads as
// 255 in a uint8_t and -128 reads as 128, so code that wants the Java number has to convert it to
// a signed type itself.
const Binding::InternalCall<uint8_t(void*, void*, JValueArray*)> s_AndroidJNICallByteMethod(
    "VantoEngine.AndroidJNI::CallByteMethod(System.IntPtr,System.IntPtr,VantoEngine.jvalue[])");
// One char16_t is one UTF-16 unit, the same as Java's char. A character outside the basic plane
// takes two units, so it cannot come back through a single Char call.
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
// Field access takes the object and an ID from GetFieldID, with no argument array. As with calls,
// the form has to match the declared type: a field with the descriptor J is read with
// GetLongField.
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
// The setters hand back nothing, so a failure shows only as a script exception or as a Java
// exception left pending. An object value is passed as a plain IntPtr, so none of them needs an
// out pointer.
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
// In the static forms the first IntPtr is a class reference and not an instance, and the ID must
// come from GetStaticMethodID. The C++ parameter types are the same as in the instance forms, so
// mixing up object and class, or the two kinds of ID, compiles without complaint.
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
// Static field access needs an ID from GetStaticFieldID. One from GetFieldID names an instance
// field and does not fit here, though both are void*.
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
// The To calls take a script array and give back a reference to a Java array, hence the out
// pointer. The From calls further down go the other way and return the script array itself.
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
// An IntPtr[] holds bare handles, which say nothing about their Java type, while Java fixes an
// array's element type when the array is made. The second parameter supplies that element class.
const Binding::InternalCall<void(scriptrt::TypedArray<void*>*, void*, void**)> s_AndroidJNIToObjectArray(
    "VantoEngine.AndroidJNI::INTERNAL_CALL_ToObjectArray(System.IntPtr[],System.IntPtr,System.IntPtr&)");
// The From calls cover arrays of primitives. An array of objects is read with GetArrayLength and
// then GetObjectArrayElement for each index from 0 to length - 1, and each element read is a
// reference of its own.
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
// The order is size, element class, initial element. With size 3 and a null initial element, JNI
// makes an array of three null slots, to be filled through SetObjectArrayElement.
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
    // A variable of type void cannot be declared, so calls with and without a result need separate
    // bodies. The if constexpr discards the branch that does not apply; with a plain if, the
    // result variable in the other branch would fail to compile for void calls.
    if constexpr (std::is_void_v<decltype(raw())>)
    {
        // The raw call may raise a script exception of its own. Without the try, that would skip
        // the check and leave a Java exception pending for whichever JNI call came next.
        try
        {
            raw();
        }
        catch (...)
        {
            // If a Java exception is pending, CheckException raises from inside this handler and
            // the rethrow below is not reached. If nothing is pending it returns, and the bare
            // throw sends the raw call's exception on unchanged.
            AndroidJNIChecked::CheckException();
            throw;
        }
        // This stays outside the try so that an exception raised by the check is not caught by the
        // handler above, which would run the check a second time.
        AndroidJNIChecked::CheckException();
    }
    else
    {
        // Declared before the try so that it is still in scope after it, and value-initialised to
        // null, 0 or false according to the type. That starting value does not reach the caller
        // after a failure, because both failure paths leave by throwing.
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
        // The result means nothing while an exception is pending, so the check comes before the
        // return. Suppose CallIntMethod yields 0 and Java has thrown: the 0 is dropped and a
        // JavaBridgeException goes to the caller. With nothing pending, 0 is a real answer and is
        // returned.
        AndroidJNIChecked::CheckException();
        return result;
    }
}
} // namespace

// Allocates the object from its registered class, then runs Construct by hand to fill in the
// message and the trace. CheckException uses this to build what it raises.
JavaBridgeException* JavaBridgeException::New(scriptrt::String* message, scriptrt::String* javaStackTrace)
{
    auto* made = static_cast<JavaBridgeException*>(scriptrt::ObjectNew(StaticClass()));
    // A failed allocation is reported as OutOfMemoryException, and the Java message and trace are
    // lost in that case. No return follows the raise, so the code below relies on
    // RaiseCoreException not coming back.
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making an exception.");
    made->Construct(message, javaStackTrace);
    return made;
}

// Keeps the two texts apart: the message goes to the inherited field, and the Java trace to a
// field that get_StackTrace later puts in front of the script's own trace. Both are stored as
// given, null included.
void JavaBridgeException::Construct(scriptrt::String* text, scriptrt::String* javaStackTrace)
{
    message = text;
    m_JavaStackTrace = javaStackTrace;
}

// Builds the text anew on each read: the Java trace first, then the script trace from
// GetStackTrace. No separator is added, so the two run together unless the Java text already ends
// with a line break.
scriptrt::String* JavaBridgeException::get_StackTrace()
{
    return scriptrt::StringConcat(m_JavaStackTrace, GetStackTrace());
}

// The INTERNAL_CALL_ methods write the answer where the caller points. The plain method of the
// same name uses the same binding with a local of its own, so neither form calls the other, and a
// change to the binding affects both.
void AndroidJNI::INTERNAL_CALL_FindClass(scriptrt::String* name, void** result)
{
    s_AndroidJNIFindClass(name, result);
}

// JNI spells class names with slashes, as in java/lang/String. The result is a local reference for
// the caller to delete. A name that matches no class gives null and leaves a Java exception
// pending.
void* AndroidJNI::FindClass(scriptrt::String* name)
{
    // Starts as null so that the method returns null, and not a stray stack value, if the out slot
    // is left unwritten. The other methods here that return a handle start the same way.
    void* result = nullptr;
    s_AndroidJNIFindClass(name, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_FromReflectedMethod(void* member, void** result)
{
    s_AndroidJNIFromReflectedMethod(member, result);
}

// member is a reference to the reflected object and stays the caller's to release. The ID that
// comes back can be used with the call methods, in the instance or static form according to what
// was reflected.
void* AndroidJNI::FromReflectedMethod(void* member)
{
    void* result = nullptr;
    s_AndroidJNIFromReflectedMethod(member, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_FromReflectedField(void* member, void** result)
{
    s_AndroidJNIFromReflectedField(member, result);
}

void* AndroidJNI::FromReflectedField(void* member)
{
    void* result = nullptr;
    s_AndroidJNIFromReflectedField(member, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_ExceptionOccurred(void** result)
{
    s_AndroidJNIExceptionOccurred(result);
}

// Fetches the pending throwable without clearing it, or null when nothing is pending. The
// throwable is a local reference of its own, so it has to be released even after the exception is
// cleared.
void* AndroidJNI::ExceptionOccurred()
{
    void* result = nullptr;
    s_AndroidJNIExceptionOccurred(&result);
    return result;
}

// JNI writes the exception's description to its error output and returns nothing. CheckException
// fetches the trace as text instead, because it has to travel inside the JavaBridgeException.
void AndroidJNI::ExceptionDescribe()
{
    s_AndroidJNIExceptionDescribe();
}

// JNI allows very few calls while an exception is pending, so this has to come before any lookup
// or method call made to examine one. A throwable fetched earlier with ExceptionOccurred stays
// usable afterwards.
void AndroidJNI::ExceptionClear()
{
    s_AndroidJNIExceptionClear();
}

void AndroidJNI::INTERNAL_CALL_NewGlobalRef(void* reference, void** result)
{
    s_AndroidJNINewGlobalRef(reference, result);
}

// Makes a second reference to the same Java object, good across calls and threads. The reference
// passed in is not used up, so both have to be deleted, each by the method for its kind. Until the
// global one is gone, Java cannot collect the object.
void* AndroidJNI::NewGlobalRef(void* reference)
{
    void* result = nullptr;
    s_AndroidJNINewGlobalRef(reference, &result);
    return result;
}

void AndroidJNI::DeleteGlobalRef(void* reference)
{
    s_AndroidJNIDeleteGlobalRef(reference);
}

// JNI drops local references when a native call returns to Java, but a long loop, or a thread that
// stays in native code, goes on collecting them, and there is a limit to how many can be held. The
// handle is passed on as it is; the null test is in the AndroidJNIChecked version.
void AndroidJNI::DeleteLocalRef(void* reference)
{
    s_AndroidJNIDeleteLocalRef(reference);
}

void AndroidJNI::INTERNAL_CALL_NewObject(void* javaClass, void* constructor, JValueArray* arguments, void** result)
{
    s_AndroidJNINewObject(javaClass, constructor, arguments, result);
}

// The ID has to come from GetMethodID on this same class, with JNI's constructor name and a
// descriptor that returns V. A constructor taking one int has the descriptor (I)V and wants one
// entry in arguments.
void* AndroidJNI::NewObject(void* javaClass, void* constructor, JValueArray* arguments)
{
    void* result = nullptr;
    s_AndroidJNINewObject(javaClass, constructor, arguments, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_GetObjectClass(void* object, void** result)
{
    s_AndroidJNIGetObjectClass(object, result);
}

// Returns the run-time class, so an object held as a base type yields its actual subclass. The
// class is a local reference separate from the object's and is released separately.
void* AndroidJNI::GetObjectClass(void* object)
{
    void* result = nullptr;
    s_AndroidJNIGetObjectClass(object, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_GetMethodID(void* javaClass, scriptrt::String* name, scriptrt::String* descriptor,
                                           void** result)
{
    s_AndroidJNIGetMethodID(javaClass, name, descriptor, result);
}

// A name alone does not pick a method, since Java allows overloads; the descriptor adds the
// parameter and return types. For int f(String, long) it is (Ljava/lang/String;J)I. The ID is not
// a reference, so it must not go to DeleteLocalRef, and it can be reused while its class stays
// loaded. A failed lookup gives null with a NoSuchMethodError pending.
void* AndroidJNI::GetMethodID(void* javaClass, scriptrt::String* name, scriptrt::String* descriptor)
{
    void* result = nullptr;
    s_AndroidJNIGetMethodID(javaClass, name, descriptor, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_GetFieldID(void* javaClass, scriptrt::String* name, scriptrt::String* descriptor,
                                          void** result)
{
    s_AndroidJNIGetFieldID(javaClass, name, descriptor, result);
}

void* AndroidJNI::GetFieldID(void* javaClass, scriptrt::String* name, scriptrt::String* descriptor)
{
    void* result = nullptr;
    s_AndroidJNIGetFieldID(javaClass, name, descriptor, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_GetStaticMethodID(void* javaClass, scriptrt::String* name, scriptrt::String* descriptor,
                                                 void** result)
{
    s_AndroidJNIGetStaticMethodID(javaClass, name, descriptor, result);
}

// JNI does not find static methods through GetMethodID, so they have a lookup of their own.
// CheckException shows the sequence: find the class, get the ID here, then pass the same class and
// the ID to CallStaticStringMethod.
void* AndroidJNI::GetStaticMethodID(void* javaClass, scriptrt::String* name, scriptrt::String* descriptor)
{
    void* result = nullptr;
    s_AndroidJNIGetStaticMethodID(javaClass, name, descriptor, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_GetStaticFieldID(void* javaClass, scriptrt::String* name, scriptrt::String* descriptor,
                                                void** result)
{
    s_AndroidJNIGetStaticFieldID(javaClass, name, descriptor, result);
}

// The ID goes with the GetStatic and SetStatic field methods, which take the class reference where
// the instance forms take the object.
void* AndroidJNI::GetStaticFieldID(void* javaClass, scriptrt::String* name, scriptrt::String* descriptor)
{
    void* result = nullptr;
    s_AndroidJNIGetStaticFieldID(javaClass, name, descriptor, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_NewStringUTF(scriptrt::String* text, void** result)
{
    s_AndroidJNINewStringUTF(text, result);
}

// This is how script text becomes a Java argument: the handle goes into a jvalue entry, must stay
// alive until the call is over, and is then deleted by the caller.
void* AndroidJNI::NewStringUTF(scriptrt::String* text)
{
    void* result = nullptr;
    s_AndroidJNINewStringUTF(text, &result);
    return result;
}

scriptrt::String* AndroidJNI::GetStringUTFChars(void* javaString)
{
    return s_AndroidJNIGetStringUTFChars(javaString);
}

// For methods that return a java.lang.String. The caller gets a script string and has no result
// reference to release. CallObjectMethod on the same method would return a handle instead, to be
// read with GetStringUTFChars and then deleted.
scriptrt::String* AndroidJNI::CallStringMethod(void* object, void* method, JValueArray* arguments)
{
    return s_AndroidJNICallStringMethod(object, method, arguments);
}

void AndroidJNI::INTERNAL_CALL_CallObjectMethod(void* object, void* method, JValueArray* arguments, void** result)
{
    s_AndroidJNICallObjectMethod(object, method, arguments, result);
}

// Serves methods whose result is any reference, arrays included. Null is ambiguous here: the Java
// method may have returned null, or it may have thrown. Only the pending exception tells the two
// apart.
void* AndroidJNI::CallObjectMethod(void* object, void* method, JValueArray* arguments)
{
    void* result = nullptr;
    s_AndroidJNICallObjectMethod(object, method, arguments, &result);
    return result;
}

// A primitive result has no spare value to signal failure: 0 may be the method's answer or what is
// left after Java threw. Callers of the raw primitive forms have to ask ExceptionOccurred to know
// which.
int32_t AndroidJNI::CallIntMethod(void* object, void* method, JValueArray* arguments)
{
    return s_AndroidJNICallIntMethod(object, method, arguments);
}

bool AndroidJNI::CallBooleanMethod(void* object, void* method, JValueArray* arguments)
{
    return s_AndroidJNICallBooleanMethod(object, method, arguments);
}

int16_t AndroidJNI::CallShortMethod(void* object, void* method, JValueArray* arguments)
{
    return s_AndroidJNICallShortMethod(object, method, arguments);
}

uint8_t AndroidJNI::CallByteMethod(void* object, void* method, JValueArray* arguments)
{
    return s_AndroidJNICallByteMethod(object, method, arguments);
}

char16_t AndroidJNI::CallCharMethod(void* object, void* method, JValueArray* arguments)
{
    return s_AndroidJNICallCharMethod(object, method, arguments);
}

float AndroidJNI::CallFloatMethod(void* object, void* method, JValueArray* arguments)
{
    return s_AndroidJNICallFloatMethod(object, method, arguments);
}

double AndroidJNI::CallDoubleMethod(void* object, void* method, JValueArray* arguments)
{
    return s_AndroidJNICallDoubleMethod(object, method, arguments);
}

int64_t AndroidJNI::CallLongMethod(void* object, void* method, JValueArray* arguments)
{
    return s_AndroidJNICallLongMethod(object, method, arguments);
}

void AndroidJNI::CallVoidMethod(void* object, void* method, JValueArray* arguments)
{
    s_AndroidJNICallVoidMethod(object, method, arguments);
}

scriptrt::String* AndroidJNI::GetStringField(void* object, void* field)
{
    return s_AndroidJNIGetStringField(object, field);
}

void AndroidJNI::INTERNAL_CALL_GetObjectField(void* object, void* field, void** result)
{
    s_AndroidJNIGetObjectField(object, field, result);
}

// The handle names the object the field held at the time of the call, so a later assignment to the
// field does not change it. A null field gives null.
void* AndroidJNI::GetObjectField(void* object, void* field)
{
    void* result = nullptr;
    s_AndroidJNIGetObjectField(object, field, &result);
    return result;
}

bool AndroidJNI::GetBooleanField(void* object, void* field)
{
    return s_AndroidJNIGetBooleanField(object, field);
}

uint8_t AndroidJNI::GetByteField(void* object, void* field)
{
    return s_AndroidJNIGetByteField(object, field);
}

char16_t AndroidJNI::GetCharField(void* object, void* field)
{
    return s_AndroidJNIGetCharField(object, field);
}

int16_t AndroidJNI::GetShortField(void* object, void* field)
{
    return s_AndroidJNIGetShortField(object, field);
}

int32_t AndroidJNI::GetIntField(void* object, void* field)
{
    return s_AndroidJNIGetIntField(object, field);
}

int64_t AndroidJNI::GetLongField(void* object, void* field)
{
    return s_AndroidJNIGetLongField(object, field);
}

float AndroidJNI::GetFloatField(void* object, void* field)
{
    return s_AndroidJNIGetFloatField(object, field);
}

double AndroidJNI::GetDoubleField(void* object, void* field)
{
    return s_AndroidJNIGetDoubleField(object, field);
}

// Takes the script string itself, so the caller makes and releases no Java string. Storing text
// through SetObjectField would need NewStringUTF before it and DeleteLocalRef after it.
void AndroidJNI::SetStringField(void* object, void* field, scriptrt::String* value)
{
    s_AndroidJNISetStringField(object, field, value);
}

// The compiler cannot check the Java type behind value against the type of the field. Once stored,
// the field keeps the object alive by itself, so the caller may delete its own reference. Null
// empties the field.
void AndroidJNI::SetObjectField(void* object, void* field, void* value)
{
    s_AndroidJNISetObjectField(object, field, value);
}

void AndroidJNI::SetBooleanField(void* object, void* field, bool value)
{
    s_AndroidJNISetBooleanField(object, field, value);
}

void AndroidJNI::SetByteField(void* object, void* field, uint8_t value)
{
    s_AndroidJNISetByteField(object, field, value);
}

void AndroidJNI::SetCharField(void* object, void* field, char16_t value)
{
    s_AndroidJNISetCharField(object, field, value);
}

void AndroidJNI::SetShortField(void* object, void* field, int16_t value)
{
    s_AndroidJNISetShortField(object, field, value);
}

void AndroidJNI::SetIntField(void* object, void* field, int32_t value)
{
    s_AndroidJNISetIntField(object, field, value);
}

void AndroidJNI::SetLongField(void* object, void* field, int64_t value)
{
    s_AndroidJNISetLongField(object, field, value);
}

void AndroidJNI::SetFloatField(void* object, void* field, float value)
{
    s_AndroidJNISetFloatField(object, field, value);
}

void AndroidJNI::SetDoubleField(void* object, void* field, double value)
{
    s_AndroidJNISetDoubleField(object, field, value);
}

// The counterpart of CallStringMethod with a class in place of the object. CheckException uses it
// to have Java turn a throwable's trace into text.
scriptrt::String* AndroidJNI::CallStaticStringMethod(void* javaClass, void* method, JValueArray* arguments)
{
    return s_AndroidJNICallStaticStringMethod(javaClass, method, arguments);
}

void AndroidJNI::INTERNAL_CALL_CallStaticObjectMethod(void* javaClass, void* method, JValueArray* arguments,
                                                      void** result)
{
    s_AndroidJNICallStaticObjectMethod(javaClass, method, arguments, result);
}

void* AndroidJNI::CallStaticObjectMethod(void* javaClass, void* method, JValueArray* arguments)
{
    void* result = nullptr;
    s_AndroidJNICallStaticObjectMethod(javaClass, method, arguments, &result);
    return result;
}

// The class is needed as well as the ID, even though the ID was looked up on a class, and the two
// have to belong together. As with the instance forms, a returned 0 does not show whether Java
// threw.
int32_t AndroidJNI::CallStaticIntMethod(void* javaClass, void* method, JValueArray* arguments)
{
    return s_AndroidJNICallStaticIntMethod(javaClass, method, arguments);
}

bool AndroidJNI::CallStaticBooleanMethod(void* javaClass, void* method, JValueArray* arguments)
{
    return s_AndroidJNICallStaticBooleanMethod(javaClass, method, arguments);
}

int16_t AndroidJNI::CallStaticShortMethod(void* javaClass, void* method, JValueArray* arguments)
{
    return s_AndroidJNICallStaticShortMethod(javaClass, method, arguments);
}

uint8_t AndroidJNI::CallStaticByteMethod(void* javaClass, void* method, JValueArray* arguments)
{
    return s_AndroidJNICallStaticByteMethod(javaClass, method, arguments);
}

char16_t AndroidJNI::CallStaticCharMethod(void* javaClass, void* method, JValueArray* arguments)
{
    return s_AndroidJNICallStaticCharMethod(javaClass, method, arguments);
}

float AndroidJNI::CallStaticFloatMethod(void* javaClass, void* method, JValueArray* arguments)
{
    return s_AndroidJNICallStaticFloatMethod(javaClass, method, arguments);
}

double AndroidJNI::CallStaticDoubleMethod(void* javaClass, void* method, JValueArray* arguments)
{
    return s_AndroidJNICallStaticDoubleMethod(javaClass, method, arguments);
}

int64_t AndroidJNI::CallStaticLongMethod(void* javaClass, void* method, JValueArray* arguments)
{
    return s_AndroidJNICallStaticLongMethod(javaClass, method, arguments);
}

void AndroidJNI::CallStaticVoidMethod(void* javaClass, void* method, JValueArray* arguments)
{
    s_AndroidJNICallStaticVoidMethod(javaClass, method, arguments);
}

scriptrt::String* AndroidJNI::GetStaticStringField(void* javaClass, void* field)
{
    return s_AndroidJNIGetStaticStringField(javaClass, field);
}

void AndroidJNI::INTERNAL_CALL_GetStaticObjectField(void* javaClass, void* field, void** result)
{
    s_AndroidJNIGetStaticObjectField(javaClass, field, result);
}

// Each read gives a new local reference, even when the field still holds the same object, so a
// loop has to delete each one. Two handles may differ in value and yet name one object, so
// comparing the pointers does not settle whether the objects are the same.
void* AndroidJNI::GetStaticObjectField(void* javaClass, void* field)
{
    void* result = nullptr;
    s_AndroidJNIGetStaticObjectField(javaClass, field, &result);
    return result;
}

bool AndroidJNI::GetStaticBooleanField(void* javaClass, void* field)
{
    return s_AndroidJNIGetStaticBooleanField(javaClass, field);
}

uint8_t AndroidJNI::GetStaticByteField(void* javaClass, void* field)
{
    return s_AndroidJNIGetStaticByteField(javaClass, field);
}

char16_t AndroidJNI::GetStaticCharField(void* javaClass, void* field)
{
    return s_AndroidJNIGetStaticCharField(javaClass, field);
}

int16_t AndroidJNI::GetStaticShortField(void* javaClass, void* field)
{
    return s_AndroidJNIGetStaticShortField(javaClass, field);
}

int32_t AndroidJNI::GetStaticIntField(void* javaClass, void* field)
{
    return s_AndroidJNIGetStaticIntField(javaClass, field);
}

int64_t AndroidJNI::GetStaticLongField(void* javaClass, void* field)
{
    return s_AndroidJNIGetStaticLongField(javaClass, field);
}

float AndroidJNI::GetStaticFloatField(void* javaClass, void* field)
{
    return s_AndroidJNIGetStaticFloatField(javaClass, field);
}

double AndroidJNI::GetStaticDoubleField(void* javaClass, void* field)
{
    return s_AndroidJNIGetStaticDoubleField(javaClass, field);
}

void AndroidJNI::SetStaticStringField(void* javaClass, void* field, scriptrt::String* value)
{
    s_AndroidJNISetStaticStringField(javaClass, field, value);
}

// The write is not tied to an instance, so all Java code that uses the class sees the new value.
// As with SetObjectField, the caller keeps its own reference and still has to delete it.
void AndroidJNI::SetStaticObjectField(void* javaClass, void* field, void* value)
{
    s_AndroidJNISetStaticObjectField(javaClass, field, value);
}

void AndroidJNI::SetStaticBooleanField(void* javaClass, void* field, bool value)
{
    s_AndroidJNISetStaticBooleanField(javaClass, field, value);
}

void AndroidJNI::SetStaticByteField(void* javaClass, void* field, uint8_t value)
{
    s_AndroidJNISetStaticByteField(javaClass, field, value);
}

void AndroidJNI::SetStaticCharField(void* javaClass, void* field, char16_t value)
{
    s_AndroidJNISetStaticCharField(javaClass, field, value);
}

void AndroidJNI::SetStaticShortField(void* javaClass, void* field, int16_t value)
{
    s_AndroidJNISetStaticShortField(javaClass, field, value);
}

void AndroidJNI::SetStaticIntField(void* javaClass, void* field, int32_t value)
{
    s_AndroidJNISetStaticIntField(javaClass, field, value);
}

void AndroidJNI::SetStaticLongField(void* javaClass, void* field, int64_t value)
{
    s_AndroidJNISetStaticLongField(javaClass, field, value);
}

void AndroidJNI::SetStaticFloatField(void* javaClass, void* field, float value)
{
    s_AndroidJNISetStaticFloatField(javaClass, field, value);
}

void AndroidJNI::SetStaticDoubleField(void* javaClass, void* field, double value)
{
    s_AndroidJNISetStaticDoubleField(javaClass, field, value);
}

void AndroidJNI::INTERNAL_CALL_ToBooleanArray(scriptrt::TypedArray<bool>* array, void** result)
{
    s_AndroidJNIToBooleanArray(array, result);
}

// Java's primitive array types are unrelated to each other, so the method chosen has to fit the
// Java parameter: one declared int[] will not take the result of ToLongArray. The typed parameter
// guards the script side, but the void* result no longer shows which kind of array it is.
void* AndroidJNI::ToBooleanArray(scriptrt::TypedArray<bool>* array)
{
    void* result = nullptr;
    s_AndroidJNIToBooleanArray(array, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_ToByteArray(scriptrt::TypedArray<uint8_t>* array, void** result)
{
    s_AndroidJNIToByteArray(array, result);
}

// The script side's elements are unsigned. A 200 in the script array has the same eight bits as
// -56 in a Java byte, since 200 - 256 = -56, so values above 127 turn negative for Java code that
// uses them as numbers.
void* AndroidJNI::ToByteArray(scriptrt::TypedArray<uint8_t>* array)
{
    void* result = nullptr;
    s_AndroidJNIToByteArray(array, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_ToCharArray(scriptrt::TypedArray<char16_t>* array, void** result)
{
    s_AndroidJNIToCharArray(array, result);
}

// Each element is one UTF-16 unit, as in a Java char[], so text with characters outside the basic
// plane gives more elements than it has characters.
void* AndroidJNI::ToCharArray(scriptrt::TypedArray<char16_t>* array)
{
    void* result = nullptr;
    s_AndroidJNIToCharArray(array, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_ToShortArray(scriptrt::TypedArray<int16_t>* array, void** result)
{
    s_AndroidJNIToShortArray(array, result);
}

void* AndroidJNI::ToShortArray(scriptrt::TypedArray<int16_t>* array)
{
    void* result = nullptr;
    s_AndroidJNIToShortArray(array, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_ToIntArray(scriptrt::TypedArray<int32_t>* array, void** result)
{
    s_AndroidJNIToIntArray(array, result);
}

void* AndroidJNI::ToIntArray(scriptrt::TypedArray<int32_t>* array)
{
    void* result = nullptr;
    s_AndroidJNIToIntArray(array, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_ToLongArray(scriptrt::TypedArray<int64_t>* array, void** result)
{
    s_AndroidJNIToLongArray(array, result);
}

void* AndroidJNI::ToLongArray(scriptrt::TypedArray<int64_t>* array)
{
    void* result = nullptr;
    s_AndroidJNIToLongArray(array, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_ToFloatArray(scriptrt::TypedArray<float>* array, void** result)
{
    s_AndroidJNIToFloatArray(array, result);
}

void* AndroidJNI::ToFloatArray(scriptrt::TypedArray<float>* array)
{
    void* result = nullptr;
    s_AndroidJNIToFloatArray(array, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_ToDoubleArray(scriptrt::TypedArray<double>* array, void** result)
{
    s_AndroidJNIToDoubleArray(array, result);
}

void* AndroidJNI::ToDoubleArray(scriptrt::TypedArray<double>* array)
{
    void* result = nullptr;
    s_AndroidJNIToDoubleArray(array, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_ToObjectArray(scriptrt::TypedArray<void*>* references, void* elementClass, void** result)
{
    s_AndroidJNIToObjectArray(references, elementClass, result);
}

// The elements are handles that already exist, for example from NewStringUTF. The Java array keeps
// its elements alive by itself, so the caller still has its own to release: for three strings,
// three element references and one for the array. elementClass is the class of an element, not of
// the array.
void* AndroidJNI::ToObjectArray(scriptrt::TypedArray<void*>* references, void* elementClass)
{
    void* result = nullptr;
    s_AndroidJNIToObjectArray(references, elementClass, &result);
    return result;
}

// The reference must name a Java boolean[], since the void* parameter lets a handle to another
// kind of array through. The script array that comes back is used without further JNI calls, and
// the Java reference is still the caller's.
scriptrt::TypedArray<bool>* AndroidJNI::FromBooleanArray(void* array)
{
    return s_AndroidJNIFromBooleanArray(array);
}

scriptrt::TypedArray<uint8_t>* AndroidJNI::FromByteArray(void* array)
{
    return s_AndroidJNIFromByteArray(array);
}

scriptrt::TypedArray<char16_t>* AndroidJNI::FromCharArray(void* array)
{
    return s_AndroidJNIFromCharArray(array);
}

scriptrt::TypedArray<int16_t>* AndroidJNI::FromShortArray(void* array)
{
    return s_AndroidJNIFromShortArray(array);
}

scriptrt::TypedArray<int32_t>* AndroidJNI::FromIntArray(void* array)
{
    return s_AndroidJNIFromIntArray(array);
}

scriptrt::TypedArray<int64_t>* AndroidJNI::FromLongArray(void* array)
{
    return s_AndroidJNIFromLongArray(array);
}

scriptrt::TypedArray<float>* AndroidJNI::FromFloatArray(void* array)
{
    return s_AndroidJNIFromFloatArray(array);
}

scriptrt::TypedArray<double>* AndroidJNI::FromDoubleArray(void* array)
{
    return s_AndroidJNIFromDoubleArray(array);
}

// Works for a Java array of any element type. A Java array's length is fixed, so one call before a
// loop is enough.
int32_t AndroidJNI::GetArrayLength(void* array)
{
    return s_AndroidJNIGetArrayLength(array);
}

void AndroidJNI::INTERNAL_CALL_NewObjectArray(int32_t size, void* elementClass, void* initialElement, void** result)
{
    s_AndroidJNINewObjectArray(size, elementClass, initialElement, result);
}

// initialElement goes into each slot, so with a non-null handle all slots name one shared object
// until they are replaced. This method and the two element methods below are registered on
// AndroidJNI but not on AndroidJNIChecked, so the caller runs CheckException itself after them.
void* AndroidJNI::NewObjectArray(int32_t size, void* elementClass, void* initialElement)
{
    void* result = nullptr;
    s_AndroidJNINewObjectArray(size, elementClass, initialElement, &result);
    return result;
}

void AndroidJNI::INTERNAL_CALL_GetObjectArrayElement(void* array, int32_t index, void** result)
{
    s_AndroidJNIGetObjectArrayElement(array, index, result);
}

// Valid indexes run from 0 to GetArrayLength - 1; outside that range Java raises
// ArrayIndexOutOfBoundsException. Each call makes a local reference, so a loop over 1000 elements
// holds 1000 of them unless each is deleted once it has been used.
void* AndroidJNI::GetObjectArrayElement(void* array, int32_t index)
{
    void* result = nullptr;
    s_AndroidJNIGetObjectArrayElement(array, index, &result);
    return result;
}

// The element has to fit the array's element class, or Java raises ArrayStoreException. The array
// holds the object afterwards, so the caller's reference can be deleted straight away. Null clears
// the slot.
void AndroidJNI::SetObjectArrayElement(void* array, int32_t index, void* element)
{
    s_AndroidJNISetObjectArrayElement(array, index, element);
}

// Turns a pending Java exception into a script exception and returns normally if there is none.
// The steps must keep their order: fetch the throwable, clear it, read its texts, release the
// references, raise. The lookups use AndroidJNI and not the checked methods, because those would
// call back into this one.
void AndroidJNIChecked::CheckException()
{
    void* throwable = AndroidJNI::ExceptionOccurred();
    // Nothing is pending, and a null throwable means there is no reference to release either.
    if (throwable == nullptr)
        return;
    // The lookups below are Java calls, which JNI forbids while the exception is pending. Once it
    // is cleared Java will not raise it again by itself, and from here on the local throwable is
    // the only hold this method has on it.
    AndroidJNI::ExceptionClear();
    // Both start as null because release may run before they are set. If the first FindClass
    // raises, release deletes the throwable and finds null in the other two.
    void* throwableClass = nullptr;
    void* logClass = nullptr;
    // Captures by reference so that it sees the handles as they are when it runs; copies taken
    // here would still be null and both class references would leak. DeleteLocalRef here means
    // this class's own version, which skips null and makes no exception check, so the cleanup
    // cannot lead back into CheckException.
    const auto release = [&]
    {
        DeleteLocalRef(throwable);
        DeleteLocalRef(throwableClass);
        DeleteLocalRef(logClass);
    };
    // Declared outside the try because the exception is built after it. Both are script strings,
    // so they can still be used once the Java references are gone.
    scriptrt::String* message = nullptr;
    scriptrt::String* trace = nullptr;
    try
    {
        // The bindings take script strings, so each name from JavaNames is turned into one first.
        // The two class references made here are the ones release has to delete.
        throwableClass = AndroidJNI::FindClass(scriptrt::StringNew(JavaNames::kThrowableClass));
        logClass = AndroidJNI::FindClass(scriptrt::StringNew(JavaNames::kLogClass));
        // This ID and the one for the trace method are not references, which is why release does
        // not mention them.
        void* description =
            AndroidJNI::GetMethodID(throwableClass, scriptrt::StringNew(JavaNames::kThrowableDescription),
                                    scriptrt::StringNew(JavaNames::kThrowableDescriptionDescriptor));
        void* stackTrace = AndroidJNI::GetStaticMethodID(logClass, scriptrt::StringNew(JavaNames::kLogStackTrace),
                                                         scriptrt::StringNew(JavaNames::kLogStackTraceDescriptor));
        // The method takes no parameters, and that is passed as an array of length 0 and not as
        // null. The text it returns becomes the message of the JavaBridgeException.
        message = AndroidJNI::CallStringMethod(throwable, description, scriptrt::NewArray<jvalue>(0));
        // The trace comes from a static method whose one argument is the throwable, so the
        // throwable is stored in entry 0 and the log class is passed as the first handle. The
        // array length of 1 matches that single parameter.
        JValueArray* traceArguments = scriptrt::NewArray<jvalue>(1);
        (*traceArguments)[0].l = throwable;
        trace = AndroidJNI::CallStaticStringMethod(logClass, stackTrace, traceArguments);
    }
    catch (...)
    {
        // A script exception raised during the lookups takes the place of the JavaBridgeException.
        // The references are freed first, and then it goes on to the caller unchanged.
        release();
        throw;
    }
    // This has to come before the raise, since nothing after the raise would run and the three
    // references would be left behind.
    release();
    scriptrt::Raise(JavaBridgeException::New(message, trace));
}

// Skips null, so cleanup code can call it for references that were never obtained. No exception
// check follows, because CheckException itself uses this while cleaning up, and a check there
// could raise in the middle of the release.
void AndroidJNIChecked::DeleteLocalRef(void* reference)
{
    if (reference != nullptr)
        AndroidJNI::DeleteLocalRef(reference);
}

// Has the same null rule as DeleteLocalRef. The two stay separate because JNI needs each kind of
// reference deleted by its own function, and the void* does not show which kind it is.
void AndroidJNIChecked::DeleteGlobalRef(void* reference)
{
    if (reference != nullptr)
        AndroidJNI::DeleteGlobalRef(reference);
}

// Shows the pattern for the methods that follow: a lambda holds the raw call, and Checked runs it
// and then looks for a Java exception. Capturing the parameters by reference works because Checked
// runs the lambda before this method returns. An unknown class therefore arrives as a
// JavaBridgeException and not as null.
void* AndroidJNIChecked::FindClass(scriptrt::String* name)
{
    return Checked([&] { return AndroidJNI::FindClass(name); });
}

void* AndroidJNIChecked::FromReflectedMethod(void* member)
{
    return Checked([&] { return AndroidJNI::FromReflectedMethod(member); });
}

void* AndroidJNIChecked::FromReflectedField(void* member)
{
    return Checked([&] { return AndroidJNI::FromReflectedField(member); });
}

// An exception thrown by the Java constructor and a refusal by JNI, such as for an abstract class,
// both reach the script as a JavaBridgeException. A normal return gives a local reference for the
// caller to release.
void* AndroidJNIChecked::NewObject(void* javaClass, void* constructor, JValueArray* arguments)
{
    return Checked([&] { return AndroidJNI::NewObject(javaClass, constructor, arguments); });
}

void* AndroidJNIChecked::GetObjectClass(void* object)
{
    return Checked([&] { return AndroidJNI::GetObjectClass(object); });
}

// A wrong name or descriptor raises here, at the lookup. With the raw method, the null ID could
// travel on to a later call, far from the mistake, and JNI call functions do not accept a null ID.
void* AndroidJNIChecked::GetMethodID(void* javaClass, scriptrt::String* name, scriptrt::String* descriptor)
{
    return Checked([&] { return AndroidJNI::GetMethodID(javaClass, name, descriptor); });
}

void* AndroidJNIChecked::GetFieldID(void* javaClass, scriptrt::String* name, scriptrt::String* descriptor)
{
    return Checked([&] { return AndroidJNI::GetFieldID(javaClass, name, descriptor); });
}

// JNI initialises the class for this lookup, so a Java static initialiser may run here and throw.
// That failure and a missing method both arrive as a JavaBridgeException, and the message tells
// them apart.
void* AndroidJNIChecked::GetStaticMethodID(void* javaClass, scriptrt::String* name, scriptrt::String* descriptor)
{
    return Checked([&] { return AndroidJNI::GetStaticMethodID(javaClass, name, descriptor); });
}

void* AndroidJNIChecked::GetStaticFieldID(void* javaClass, scriptrt::String* name, scriptrt::String* descriptor)
{
    return Checked([&] { return AndroidJNI::GetStaticFieldID(javaClass, name, descriptor); });
}

void* AndroidJNIChecked::NewStringUTF(scriptrt::String* text)
{
    return Checked([&] { return AndroidJNI::NewStringUTF(text); });
}

scriptrt::String* AndroidJNIChecked::GetStringUTFChars(void* javaString)
{
    return Checked([&] { return AndroidJNI::GetStringUTFChars(javaString); });
}

scriptrt::String* AndroidJNIChecked::CallStringMethod(void* object, void* method, JValueArray* arguments)
{
    return Checked([&] { return AndroidJNI::CallStringMethod(object, method, arguments); });
}

// Checked looks at the pending exception and not at the value, so a null that the Java method
// returned is passed on as null. Callers still have to test for it.
void* AndroidJNIChecked::CallObjectMethod(void* object, void* method, JValueArray* arguments)
{
    return Checked([&] { return AndroidJNI::CallObjectMethod(object, method, arguments); });
}

int32_t AndroidJNIChecked::CallIntMethod(void* object, void* method, JValueArray* arguments)
{
    return Checked([&] { return AndroidJNI::CallIntMethod(object, method, arguments); });
}

// When this returns, false is the Java method's own answer, so the result can be used in a
// condition without asking ExceptionOccurred first.
bool AndroidJNIChecked::CallBooleanMethod(void* object, void* method, JValueArray* arguments)
{
    return Checked([&] { return AndroidJNI::CallBooleanMethod(object, method, arguments); });
}

int16_t AndroidJNIChecked::CallShortMethod(void* object, void* method, JValueArray* arguments)
{
    return Checked([&] { return AndroidJNI::CallShortMethod(object, method, arguments); });
}

uint8_t AndroidJNIChecked::CallByteMethod(void* object, void* method, JValueArray* arguments)
{
    return Checked([&] { return AndroidJNI::CallByteMethod(object, method, arguments); });
}

char16_t AndroidJNIChecked::CallCharMethod(void* object, void* method, JValueArray* arguments)
{
    return Checked([&] { return AndroidJNI::CallCharMethod(object, method, arguments); });
}

float AndroidJNIChecked::CallFloatMethod(void* object, void* method, JValueArray* arguments)
{
    return Checked([&] { return AndroidJNI::CallFloatMethod(object, method, arguments); });
}

double AndroidJNIChecked::CallDoubleMethod(void* object, void* method, JValueArray* arguments)
{
    return Checked([&] { return AndroidJNI::CallDoubleMethod(object, method, arguments); });
}

int64_t AndroidJNIChecked::CallLongMethod(void* object, void* method, JValueArray* arguments)
{
    return Checked([&] { return AndroidJNI::CallLongMethod(object, method, arguments); });
}

// The lambda has no return statement, so Checked takes its void branch and there is nothing to
// pass back. The setters below work in the same way.
void AndroidJNIChecked::CallVoidMethod(void* object, void* method, JValueArray* arguments)
{
    Checked([&] { AndroidJNI::CallVoidMethod(object, method, arguments); });
}

// The check reports whatever is pending at that moment, not just what this call caused. A Java
// exception left by an earlier raw AndroidJNI call would surface here, at a read that had nothing
// to do with it. Calling CheckException after raw calls keeps the report next to its cause.
scriptrt::String* AndroidJNIChecked::GetStringField(void* object, void* field)
{
    return Checked([&] { return AndroidJNI::GetStringField(object, field); });
}

void* AndroidJNIChecked::GetObjectField(void* object, void* field)
{
    return Checked([&] { return AndroidJNI::GetObjectField(object, field); });
}

bool AndroidJNIChecked::GetBooleanField(void* object, void* field)
{
    return Checked([&] { return AndroidJNI::GetBooleanField(object, field); });
}

uint8_t AndroidJNIChecked::GetByteField(void* object, void* field)
{
    return Checked([&] { return AndroidJNI::GetByteField(object, field); });
}

char16_t AndroidJNIChecked::GetCharField(void* object, void* field)
{
    return Checked([&] { return AndroidJNI::GetCharField(object, field); });
}

int16_t AndroidJNIChecked::GetShortField(void* object, void* field)
{
    return Checked([&] { return AndroidJNI::GetShortField(object, field); });
}

int32_t AndroidJNIChecked::GetIntField(void* object, void* field)
{
    return Checked([&] { return AndroidJNI::GetIntField(object, field); });
}

int64_t AndroidJNIChecked::GetLongField(void* object, void* field)
{
    return Checked([&] { return AndroidJNI::GetLongField(object, field); });
}

float AndroidJNIChecked::GetFloatField(void* object, void* field)
{
    return Checked([&] { return AndroidJNI::GetFloatField(object, field); });
}

double AndroidJNIChecked::GetDoubleField(void* object, void* field)
{
    return Checked([&] { return AndroidJNI::GetDoubleField(object, field); });
}

void AndroidJNIChecked::SetStringField(void* object, void* field, scriptrt::String* value)
{
    Checked([&] { AndroidJNI::SetStringField(object, field, value); });
}

// If this raises, value is still the caller's reference, so cleanup has to run on both the normal
// and the failing path.
void AndroidJNIChecked::SetObjectField(void* object, void* field, void* value)
{
    Checked([&] { AndroidJNI::SetObjectField(object, field, value); });
}

void AndroidJNIChecked::SetBooleanField(void* object, void* field, bool value)
{
    Checked([&] { AndroidJNI::SetBooleanField(object, field, value); });
}

void AndroidJNIChecked::SetByteField(void* object, void* field, uint8_t value)
{
    Checked([&] { AndroidJNI::SetByteField(object, field, value); });
}

void AndroidJNIChecked::SetCharField(void* object, void* field, char16_t value)
{
    Checked([&] { AndroidJNI::SetCharField(object, field, value); });
}

void AndroidJNIChecked::SetShortField(void* object, void* field, int16_t value)
{
    Checked([&] { AndroidJNI::SetShortField(object, field, value); });
}

void AndroidJNIChecked::SetIntField(void* object, void* field, int32_t value)
{
    Checked([&] { AndroidJNI::SetIntField(object, field, value); });
}

void AndroidJNIChecked::SetLongField(void* object, void* field, int64_t value)
{
    Checked([&] { AndroidJNI::SetLongField(object, field, value); });
}

void AndroidJNIChecked::SetFloatField(void* object, void* field, float value)
{
    Checked([&] { AndroidJNI::SetFloatField(object, field, value); });
}

void AndroidJNIChecked::SetDoubleField(void* object, void* field, double value)
{
    Checked([&] { AndroidJNI::SetDoubleField(object, field, value); });
}

scriptrt::String* AndroidJNIChecked::CallStaticStringMethod(void* javaClass, void* method, JValueArray* arguments)
{
    return Checked([&] { return AndroidJNI::CallStaticStringMethod(javaClass, method, arguments); });
}

// A normal return hands over a new local reference, or null if Java returned null. When Java
// throws, control leaves before the return, so the caller has no result to delete, only the
// references it passed in.
void* AndroidJNIChecked::CallStaticObjectMethod(void* javaClass, void* method, JValueArray* arguments)
{
    return Checked([&] { return AndroidJNI::CallStaticObjectMethod(javaClass, method, arguments); });
}

int32_t AndroidJNIChecked::CallStaticIntMethod(void* javaClass, void* method, JValueArray* arguments)
{
    return Checked([&] { return AndroidJNI::CallStaticIntMethod(javaClass, method, arguments); });
}

bool AndroidJNIChecked::CallStaticBooleanMethod(void* javaClass, void* method, JValueArray* arguments)
{
    return Checked([&] { return AndroidJNI::CallStaticBooleanMethod(javaClass, method, arguments); });
}

int16_t AndroidJNIChecked::CallStaticShortMethod(void* javaClass, void* method, JValueArray* arguments)
{
    return Checked([&] { return AndroidJNI::CallStaticShortMethod(javaClass, method, arguments); });
}

uint8_t AndroidJNIChecked::CallStaticByteMethod(void* javaClass, void* method, JValueArray* arguments)
{
    return Checked([&] { return AndroidJNI::CallStaticByteMethod(javaClass, method, arguments); });
}

char16_t AndroidJNIChecked::CallStaticCharMethod(void* javaClass, void* method, JValueArray* arguments)
{
    return Checked([&] { return AndroidJNI::CallStaticCharMethod(javaClass, method, arguments); });
}

float AndroidJNIChecked::CallStaticFloatMethod(void* javaClass, void* method, JValueArray* arguments)
{
    return Checked([&] { return AndroidJNI::CallStaticFloatMethod(javaClass, method, arguments); });
}

double AndroidJNIChecked::CallStaticDoubleMethod(void* javaClass, void* method, JValueArray* arguments)
{
    return Checked([&] { return AndroidJNI::CallStaticDoubleMethod(javaClass, method, arguments); });
}

int64_t AndroidJNIChecked::CallStaticLongMethod(void* javaClass, void* method, JValueArray* arguments)
{
    return Checked([&] { return AndroidJNI::CallStaticLongMethod(javaClass, method, arguments); });
}

void AndroidJNIChecked::CallStaticVoidMethod(void* javaClass, void* method, JValueArray* arguments)
{
    Checked([&] { AndroidJNI::CallStaticVoidMethod(javaClass, method, arguments); });
}

scriptrt::String* AndroidJNIChecked::GetStaticStringField(void* javaClass, void* field)
{
    return Checked([&] { return AndroidJNI::GetStaticStringField(javaClass, field); });
}

// Adds the exception check to the raw read and nothing else: a field that holds null still gives
// null, and a non-null handle still has to be deleted.
void* AndroidJNIChecked::GetStaticObjectField(void* javaClass, void* field)
{
    return Checked([&] { return AndroidJNI::GetStaticObjectField(javaClass, field); });
}

bool AndroidJNIChecked::GetStaticBooleanField(void* javaClass, void* field)
{
    return Checked([&] { return AndroidJNI::GetStaticBooleanField(javaClass, field); });
}

uint8_t AndroidJNIChecked::GetStaticByteField(void* javaClass, void* field)
{
    return Checked([&] { return AndroidJNI::GetStaticByteField(javaClass, field); });
}

char16_t AndroidJNIChecked::GetStaticCharField(void* javaClass, void* field)
{
    return Checked([&] { return AndroidJNI::GetStaticCharField(javaClass, field); });
}

int16_t AndroidJNIChecked::GetStaticShortField(void* javaClass, void* field)
{
    return Checked([&] { return AndroidJNI::GetStaticShortField(javaClass, field); });
}

int32_t AndroidJNIChecked::GetStaticIntField(void* javaClass, void* field)
{
    return Checked([&] { return AndroidJNI::GetStaticIntField(javaClass, field); });
}

int64_t AndroidJNIChecked::GetStaticLongField(void* javaClass, void* field)
{
    return Checked([&] { return AndroidJNI::GetStaticLongField(javaClass, field); });
}

float AndroidJNIChecked::GetStaticFloatField(void* javaClass, void* field)
{
    return Checked([&] { return AndroidJNI::GetStaticFloatField(javaClass, field); });
}

double AndroidJNIChecked::GetStaticDoubleField(void* javaClass, void* field)
{
    return Checked([&] { return AndroidJNI::GetStaticDoubleField(javaClass, field); });
}

// There is no status value to look at. A normal return from this or the other static setters means
// that no Java exception was pending once the write was done.
void AndroidJNIChecked::SetStaticStringField(void* javaClass, void* field, scriptrt::String* value)
{
    Checked([&] { AndroidJNI::SetStaticStringField(javaClass, field, value); });
}

void AndroidJNIChecked::SetStaticObjectField(void* javaClass, void* field, void* value)
{
    Checked([&] { AndroidJNI::SetStaticObjectField(javaClass, field, value); });
}

void AndroidJNIChecked::SetStaticBooleanField(void* javaClass, void* field, bool value)
{
    Checked([&] { AndroidJNI::SetStaticBooleanField(javaClass, field, value); });
}

void AndroidJNIChecked::SetStaticByteField(void* javaClass, void* field, uint8_t value)
{
    Checked([&] { AndroidJNI::SetStaticByteField(javaClass, field, value); });
}

void AndroidJNIChecked::SetStaticCharField(void* javaClass, void* field, char16_t value)
{
    Checked([&] { AndroidJNI::SetStaticCharField(javaClass, field, value); });
}

void AndroidJNIChecked::SetStaticShortField(void* javaClass, void* field, int16_t value)
{
    Checked([&] { AndroidJNI::SetStaticShortField(javaClass, field, value); });
}

void AndroidJNIChecked::SetStaticIntField(void* javaClass, void* field, int32_t value)
{
    Checked([&] { AndroidJNI::SetStaticIntField(javaClass, field, value); });
}

void AndroidJNIChecked::SetStaticLongField(void* javaClass, void* field, int64_t value)
{
    Checked([&] { AndroidJNI::SetStaticLongField(javaClass, field, value); });
}

void AndroidJNIChecked::SetStaticFloatField(void* javaClass, void* field, float value)
{
    Checked([&] { AndroidJNI::SetStaticFloatField(javaClass, field, value); });
}

void AndroidJNIChecked::SetStaticDoubleField(void* javaClass, void* field, double value)
{
    Checked([&] { AndroidJNI::SetStaticDoubleField(javaClass, field, value); });
}

// Making a Java array can fail for lack of memory, which JNI reports as a pending
// OutOfMemoryError; here that becomes a script exception. The handle returned otherwise is an
// ordinary local reference, released with DeleteLocalRef.
void* AndroidJNIChecked::ToBooleanArray(scriptrt::TypedArray<bool>* array)
{
    return Checked([&] { return AndroidJNI::ToBooleanArray(array); });
}

void* AndroidJNIChecked::ToByteArray(scriptrt::TypedArray<uint8_t>* array)
{
    return Checked([&] { return AndroidJNI::ToByteArray(array); });
}

void* AndroidJNIChecked::ToCharArray(scriptrt::TypedArray<char16_t>* array)
{
    return Checked([&] { return AndroidJNI::ToCharArray(array); });
}

void* AndroidJNIChecked::ToShortArray(scriptrt::TypedArray<int16_t>* array)
{
    return Checked([&] { return AndroidJNI::ToShortArray(array); });
}

void* AndroidJNIChecked::ToIntArray(scriptrt::TypedArray<int32_t>* array)
{
    return Checked([&] { return AndroidJNI::ToIntArray(array); });
}

void* AndroidJNIChecked::ToLongArray(scriptrt::TypedArray<int64_t>* array)
{
    return Checked([&] { return AndroidJNI::ToLongArray(array); });
}

void* AndroidJNIChecked::ToFloatArray(scriptrt::TypedArray<float>* array)
{
    return Checked([&] { return AndroidJNI::ToFloatArray(array); });
}

void* AndroidJNIChecked::ToDoubleArray(scriptrt::TypedArray<double>* array)
{
    return Checked([&] { return AndroidJNI::ToDoubleArray(array); });
}

// The element handles belong to the caller before and after the call. If this raises, no array is
// handed back, but the elements already made still have to be released.
void* AndroidJNIChecked::ToObjectArray(scriptrt::TypedArray<void*>* references, void* elementClass)
{
    return Checked([&] { return AndroidJNI::ToObjectArray(references, elementClass); });
}

// Checked carries only the pointer to the script array, so the extra layer copies no elements. For
// the From methods the starting value of its result variable is a null pointer.
scriptrt::TypedArray<bool>* AndroidJNIChecked::FromBooleanArray(void* array)
{
    return Checked([&] { return AndroidJNI::FromBooleanArray(array); });
}

scriptrt::TypedArray<uint8_t>* AndroidJNIChecked::FromByteArray(void* array)
{
    return Checked([&] { return AndroidJNI::FromByteArray(array); });
}

scriptrt::TypedArray<char16_t>* AndroidJNIChecked::FromCharArray(void* array)
{
    return Checked([&] { return AndroidJNI::FromCharArray(array); });
}

scriptrt::TypedArray<int16_t>* AndroidJNIChecked::FromShortArray(void* array)
{
    return Checked([&] { return AndroidJNI::FromShortArray(array); });
}

scriptrt::TypedArray<int32_t>* AndroidJNIChecked::FromIntArray(void* array)
{
    return Checked([&] { return AndroidJNI::FromIntArray(array); });
}

scriptrt::TypedArray<int64_t>* AndroidJNIChecked::FromLongArray(void* array)
{
    return Checked([&] { return AndroidJNI::FromLongArray(array); });
}

scriptrt::TypedArray<float>* AndroidJNIChecked::FromFloatArray(void* array)
{
    return Checked([&] { return AndroidJNI::FromFloatArray(array); });
}

scriptrt::TypedArray<double>* AndroidJNIChecked::FromDoubleArray(void* array)
{
    return Checked([&] { return AndroidJNI::FromDoubleArray(array); });
}

// With the check in place, 0 means an empty array. From the raw call it could also be a failed
// one, and a loop over it would silently do nothing. A loop that goes on to
// AndroidJNI::GetObjectArrayElement needs its own CheckException in each round.
int32_t AndroidJNIChecked::GetArrayLength(void* array)
{
    return Checked([&] { return AndroidJNI::GetArrayLength(array); });
}

// Registered as a value type, so the entries of a jvalue array are the structs themselves and not
// references to objects. That is why CheckException can assign to a field of entry 0 straight
// after NewArray. Each quoted name has to stay in step with the member pointer beside it.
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

// Ties the C++ class to a script type that derives from the runtime's Exception, so script code
// can catch it as an ordinary exception. JavaBridgeException::New goes through the class object as
// well, by way of StaticClass.
SCRIPTRT_CLASS(JavaBridgeException, "VantoEngine.dll", "VantoEngine", "JavaBridgeException", scriptrt::Exception)
{
    c.Sealed();
    // Private to scripts, which see the Java trace through get_StackTrace, already joined to the
    // script trace.
    c.AddField("m_JavaStackTrace", &JavaBridgeException::m_JavaStackTrace, scriptrt::kFieldPrivate);
    // .ctor is the runtime's name for a constructor. JavaBridgeException::New calls the same
    // method directly, so both routes fill in the same fields.
    c.AddMethod<&JavaBridgeException::Construct>(".ctor");
    // Marked virtual so that code holding the object as a plain exception still gets the Java part
    // of the trace when it reads the stack trace.
    c.AddMethod<&JavaBridgeException::get_StackTrace>("get_StackTrace",
                                                      scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}

// Each line pairs a member pointer with the name the method is found under, and nothing here
// checks that the two agree. A copied line with only one half changed would put the wrong method
// behind a valid name. The INTERNAL_CALL_ forms are not registered, so scripts see the versions
// that return their handle.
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

// The names match those of AndroidJNI, so code can move from raw to checked calls by changing the
// class name. Adding a JNI call to both layers takes a binding, an AndroidJNI method, a checked
// method, and a line in each of the two registrations.
SCRIPTRT_CLASS(AndroidJNIChecked, "VantoEngine.dll", "VantoEngine", "AndroidJNIChecked", scriptrt::ManagedObject)
{
    c.Sealed();
    // Registered as a method of its own, so code that makes raw AndroidJNI calls can run the check
    // itself, after one call or after a short group of them.
    c.AddMethod<&AndroidJNIChecked::CheckException>("CheckException");
    // The two deletes share their names with the raw ones but behave differently: a null handle is
    // dropped before it reaches the binding. Unlike the methods registered after them, they make
    // no exception check.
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
