// The natives of the scripting API's bridge to another mobile platform's virtual machine
// (VantoEngine.AndroidJNIHelper and AndroidJNI). No such virtual machine exists here: the natives
// exist so that every scripting-API name resolves, and each answers the empty result of its kind
// without reading its arguments: the null handle (0) written to the out argument of the
// "INTERNAL_CALL_" members, null, 0, false or 0.0 as the result of the readers and calls, nothing
// at all for the others. None raises or logs.
#include "Runtime/Scripting/NativeBindings.h"

namespace
{
// Handles and identifiers are pointer-sized; the result handle is written through the out argument
// after `Leading` other arguments (handles, strings, arrays, 32-bit sizes or indices).
template <int Leading> struct NullHandleWriter;
// With no leading arguments the out pointer comes first, as for ExceptionOccurred. The primary
// template has no definition, so a count without a specialisation, such as 4, fails to compile
// instead of registering a function that writes to the wrong place.
template <> struct NullHandleWriter<0>
{
    // The caller has to pass storage for one pointer-sized handle. The write matters even though
    // the handle is empty: without it the caller would go on to read whatever its variable held
    // before.
    static void Write(void** result) { *result = nullptr; }
};
template <> struct NullHandleWriter<1>
{
    // The unnamed parameter is there to push the out pointer into second position. With the zero
    // form registered in its place, null would be stored through the first argument, over the
    // start of whatever that points at.
    static void Write(void*, void** result) { *result = nullptr; }
};
template <> struct NullHandleWriter<2>
{
    // The second argument can be a 32-bit index, as for GetObjectArrayElement, although it is
    // declared as a pointer. Its value is not read, so it only has to take up one integer argument
    // position for the out pointer to remain the third.
    static void Write(void*, void*, void** result) { *result = nullptr; }
};
// The widest form, used where a call takes an object or class, a method and its arguments, or
// where an identifier is looked up by class, name and signature. A member with four leading
// arguments would need another specialisation.
template <> struct NullHandleWriter<3>
{
    static void Write(void*, void*, void*, void** result) { *result = nullptr; }
};
// The type changes with the count, hence `auto`: WriteNullHandle<2> is a pointer to a function
// taking two void* and one void**. The tables cast it to const void*, which drops that signature,
// so the compiler cannot compare the count with the managed declaration and each entry has to
// state it correctly by hand.
template <int Leading> constexpr auto WriteNullHandle = &NullHandleWriter<Leading>::Write;

// Readers and calls: (object or class, method or field, arguments) or (array); the arguments are
// left unread, so the count only documents the managed signature.
template <class Result, int ArgumentCount> Result ReturnNothing()
{
    // Value-initialisation yields the empty result: nullptr for ScriptingString*, 0 for int64_t,
    // false for bool, 0.0 for double. Unlike ArgumentCount, Result has to match the managed return
    // type, because it decides the width of the value and where the caller looks for it; common
    // 64-bit calling conventions return a float in a different register from an int32_t.
    return Result{};
}

// Serves the members without a result. It declares no parameters although callers pass some, which
// relies on a calling convention where the caller cleans up its own arguments. Deleting references
// needs no work here, since the members that create them hand out null handles.
void DoNothing() {}

// The count of 1 skips the proxy, so the null goes through the second argument.
const InternalCallEntry kAndroidJNIHelperCalls[] = {
    // Static: (proxy, out handle).
    {"INTERNAL_CALL_CreateJavaProxy", reinterpret_cast<const void*>(WriteNullHandle<1>)},
};
// Defined below its table on purpose: objects in one translation unit are initialised in order of
// definition, so the entries are filled in before the registrar's constructor receives them. The
// class name has to match the managed class exactly, namespace included.
const InternalCallRegistrar s_AndroidJNIHelperCalls("VantoEngine.AndroidJNIHelper", kAndroidJNIHelperCalls);

// The name decides the kind of entry. Those with the "INTERNAL_CALL_" prefix return a handle
// through an out argument and use WriteNullHandle; those without it return their value directly
// through ReturnNothing, or have none and use DoNothing. For example, GetObjectField takes an
// object and a field before the out pointer, so its count is 2, while GetIntField returns an
// int32_t 0. The answers agree with each other: ExceptionOccurred gives null even after FindClass
// gave null, so a script has to test the handle itself, and GetArrayLength gives 0 for the null
// arrays made here.
const InternalCallEntry kAndroidJNICalls[] = {
    {"INTERNAL_CALL_FindClass", reinterpret_cast<const void*>(WriteNullHandle<1>)},
    {"INTERNAL_CALL_FromReflectedMethod", reinterpret_cast<const void*>(WriteNullHandle<1>)},
    {"INTERNAL_CALL_FromReflectedField", reinterpret_cast<const void*>(WriteNullHandle<1>)},
    {"INTERNAL_CALL_ExceptionOccurred", reinterpret_cast<const void*>(WriteNullHandle<0>)},
    {"ExceptionDescribe", reinterpret_cast<const void*>(&DoNothing)},
    {"ExceptionClear", reinterpret_cast<const void*>(&DoNothing)},
    {"INTERNAL_CALL_NewGlobalRef", reinterpret_cast<const void*>(WriteNullHandle<1>)},
    {"DeleteGlobalRef", reinterpret_cast<const void*>(&DoNothing)},
    {"DeleteLocalRef", reinterpret_cast<const void*>(&DoNothing)},
    {"INTERNAL_CALL_NewObject", reinterpret_cast<const void*>(WriteNullHandle<3>)},
    {"INTERNAL_CALL_GetObjectClass", reinterpret_cast<const void*>(WriteNullHandle<1>)},
    {"INTERNAL_CALL_GetMethodID", reinterpret_cast<const void*>(WriteNullHandle<3>)},
    {"INTERNAL_CALL_GetFieldID", reinterpret_cast<const void*>(WriteNullHandle<3>)},
    {"INTERNAL_CALL_GetStaticMethodID", reinterpret_cast<const void*>(WriteNullHandle<3>)},
    {"INTERNAL_CALL_GetStaticFieldID", reinterpret_cast<const void*>(WriteNullHandle<3>)},
    {"INTERNAL_CALL_NewStringUTF", reinterpret_cast<const void*>(WriteNullHandle<1>)},
    {"GetStringUTFChars", reinterpret_cast<const void*>(&ReturnNothing<ScriptingString*, 3>)},
    {"CallStringMethod", reinterpret_cast<const void*>(&ReturnNothing<ScriptingString*, 3>)},
    {"INTERNAL_CALL_CallObjectMethod", reinterpret_cast<const void*>(WriteNullHandle<3>)},
    {"CallIntMethod", reinterpret_cast<const void*>(&ReturnNothing<int32_t, 3>)},
    {"CallBooleanMethod", reinterpret_cast<const void*>(&ReturnNothing<bool, 3>)},
    {"CallShortMethod", reinterpret_cast<const void*>(&ReturnNothing<int16_t, 3>)},
    {"CallByteMethod", reinterpret_cast<const void*>(&ReturnNothing<uint8_t, 3>)},
    {"CallCharMethod", reinterpret_cast<const void*>(&ReturnNothing<char16_t, 3>)},
    {"CallFloatMethod", reinterpret_cast<const void*>(&ReturnNothing<float, 3>)},
    {"CallDoubleMethod", reinterpret_cast<const void*>(&ReturnNothing<double, 3>)},
    {"CallLongMethod", reinterpret_cast<const void*>(&ReturnNothing<int64_t, 3>)},
    {"CallVoidMethod", reinterpret_cast<const void*>(&DoNothing)},
    {"GetStringField", reinterpret_cast<const void*>(&ReturnNothing<ScriptingString*, 3>)},
    {"INTERNAL_CALL_GetObjectField", reinterpret_cast<const void*>(WriteNullHandle<2>)},
    {"GetBooleanField", reinterpret_cast<const void*>(&ReturnNothing<bool, 3>)},
    {"GetByteField", reinterpret_cast<const void*>(&ReturnNothing<uint8_t, 3>)},
    {"GetCharField", reinterpret_cast<const void*>(&ReturnNothing<char16_t, 3>)},
    {"GetShortField", reinterpret_cast<const void*>(&ReturnNothing<int16_t, 3>)},
    {"GetIntField", reinterpret_cast<const void*>(&ReturnNothing<int32_t, 3>)},
    {"GetLongField", reinterpret_cast<const void*>(&ReturnNothing<int64_t, 3>)},
    {"GetFloatField", reinterpret_cast<const void*>(&ReturnNothing<float, 3>)},
    {"GetDoubleField", reinterpret_cast<const void*>(&ReturnNothing<double, 3>)},
    {"SetStringField", reinterpret_cast<const void*>(&DoNothing)},
    {"SetObjectField", reinterpret_cast<const void*>(&DoNothing)},
    {"SetBooleanField", reinterpret_cast<const void*>(&DoNothing)},
    {"SetByteField", reinterpret_cast<const void*>(&DoNothing)},
    {"SetCharField", reinterpret_cast<const void*>(&DoNothing)},
    {"SetShortField", reinterpret_cast<const void*>(&DoNothing)},
    {"SetIntField", reinterpret_cast<const void*>(&DoNothing)},
    {"SetLongField", reinterpret_cast<const void*>(&DoNothing)},
    {"SetFloatField", reinterpret_cast<const void*>(&DoNothing)},
    {"SetDoubleField", reinterpret_cast<const void*>(&DoNothing)},
    {"CallStaticStringMethod", reinterpret_cast<const void*>(&ReturnNothing<ScriptingString*, 3>)},
    {"INTERNAL_CALL_CallStaticObjectMethod", reinterpret_cast<const void*>(WriteNullHandle<3>)},
    {"CallStaticIntMethod", reinterpret_cast<const void*>(&ReturnNothing<int32_t, 3>)},
    {"CallStaticBooleanMethod", reinterpret_cast<const void*>(&ReturnNothing<bool, 3>)},
    {"CallStaticShortMethod", reinterpret_cast<const void*>(&ReturnNothing<int16_t, 3>)},
    {"CallStaticByteMethod", reinterpret_cast<const void*>(&ReturnNothing<uint8_t, 3>)},
    {"CallStaticCharMethod", reinterpret_cast<const void*>(&ReturnNothing<char16_t, 3>)},
    {"CallStaticFloatMethod", reinterpret_cast<const void*>(&ReturnNothing<float, 3>)},
    {"CallStaticDoubleMethod", reinterpret_cast<const void*>(&ReturnNothing<double, 3>)},
    {"CallStaticLongMethod", reinterpret_cast<const void*>(&ReturnNothing<int64_t, 3>)},
    {"CallStaticVoidMethod", reinterpret_cast<const void*>(&DoNothing)},
    {"GetStaticStringField", reinterpret_cast<const void*>(&ReturnNothing<ScriptingString*, 3>)},
    {"INTERNAL_CALL_GetStaticObjectField", reinterpret_cast<const void*>(WriteNullHandle<2>)},
    {"GetStaticBooleanField", reinterpret_cast<const void*>(&ReturnNothing<bool, 3>)},
    {"GetStaticByteField", reinterpret_cast<const void*>(&ReturnNothing<uint8_t, 3>)},
    {"GetStaticCharField", reinterpret_cast<const void*>(&ReturnNothing<char16_t, 3>)},
    {"GetStaticShortField", reinterpret_cast<const void*>(&ReturnNothing<int16_t, 3>)},
    {"GetStaticIntField", reinterpret_cast<const void*>(&ReturnNothing<int32_t, 3>)},
    {"GetStaticLongField", reinterpret_cast<const void*>(&ReturnNothing<int64_t, 3>)},
    {"GetStaticFloatField", reinterpret_cast<const void*>(&ReturnNothing<float, 3>)},
    {"GetStaticDoubleField", reinterpret_cast<const void*>(&ReturnNothing<double, 3>)},
    {"SetStaticStringField", reinterpret_cast<const void*>(&DoNothing)},
    {"SetStaticObjectField", reinterpret_cast<const void*>(&DoNothing)},
    {"SetStaticBooleanField", reinterpret_cast<const void*>(&DoNothing)},
    {"SetStaticByteField", reinterpret_cast<const void*>(&DoNothing)},
    {"SetStaticCharField", reinterpret_cast<const void*>(&DoNothing)},
    {"SetStaticShortField", reinterpret_cast<const void*>(&DoNothing)},
    {"SetStaticIntField", reinterpret_cast<const void*>(&DoNothing)},
    {"SetStaticLongField", reinterpret_cast<const void*>(&DoNothing)},
    {"SetStaticFloatField", reinterpret_cast<const void*>(&DoNothing)},
    {"SetStaticDoubleField", reinterpret_cast<const void*>(&DoNothing)},
    {"INTERNAL_CALL_ToBooleanArray", reinterpret_cast<const void*>(WriteNullHandle<1>)},
    {"INTERNAL_CALL_ToByteArray", reinterpret_cast<const void*>(WriteNullHandle<1>)},
    {"INTERNAL_CALL_ToCharArray", reinterpret_cast<const void*>(WriteNullHandle<1>)},
    {"INTERNAL_CALL_ToShortArray", reinterpret_cast<const void*>(WriteNullHandle<1>)},
    {"INTERNAL_CALL_ToIntArray", reinterpret_cast<const void*>(WriteNullHandle<1>)},
    {"INTERNAL_CALL_ToLongArray", reinterpret_cast<const void*>(WriteNullHandle<1>)},
    {"INTERNAL_CALL_ToFloatArray", reinterpret_cast<const void*>(WriteNullHandle<1>)},
    {"INTERNAL_CALL_ToDoubleArray", reinterpret_cast<const void*>(WriteNullHandle<1>)},
    {"INTERNAL_CALL_ToObjectArray", reinterpret_cast<const void*>(WriteNullHandle<1>)},
    {"FromBooleanArray", reinterpret_cast<const void*>(&ReturnNothing<ScriptingArray*, 1>)},
    {"FromByteArray", reinterpret_cast<const void*>(&ReturnNothing<ScriptingArray*, 1>)},
    {"FromCharArray", reinterpret_cast<const void*>(&ReturnNothing<ScriptingArray*, 1>)},
    {"FromShortArray", reinterpret_cast<const void*>(&ReturnNothing<ScriptingArray*, 1>)},
    {"FromIntArray", reinterpret_cast<const void*>(&ReturnNothing<ScriptingArray*, 1>)},
    {"FromLongArray", reinterpret_cast<const void*>(&ReturnNothing<ScriptingArray*, 1>)},
    {"FromFloatArray", reinterpret_cast<const void*>(&ReturnNothing<ScriptingArray*, 1>)},
    {"FromDoubleArray", reinterpret_cast<const void*>(&ReturnNothing<ScriptingArray*, 1>)},
    {"GetArrayLength", reinterpret_cast<const void*>(&ReturnNothing<int32_t, 1>)},
    {"INTERNAL_CALL_NewObjectArray", reinterpret_cast<const void*>(WriteNullHandle<3>)},
    {"INTERNAL_CALL_GetObjectArrayElement", reinterpret_cast<const void*>(WriteNullHandle<2>)},
    {"SetObjectArrayElement", reinterpret_cast<const void*>(&DoNothing)},
};
// Everything above has internal linkage, so the two registrars are the way these functions become
// reachable from outside. An entry added to the table needs no further step here, but a table for
// another managed class needs a registrar of its own.
const InternalCallRegistrar s_AndroidJNICalls("VantoEngine.AndroidJNI", kAndroidJNICalls);
} // namespace
