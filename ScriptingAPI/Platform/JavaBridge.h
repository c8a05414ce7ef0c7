#pragma once

// The bridge to a Java virtual machine through its native interface, lowest two layers: AndroidJNI
// performs one JNI operation per call; AndroidJNIChecked performs the same and then turns a pending
// Java exception into a JavaBridgeException. On this platform the natives are inert (every lookup
// yields zero, nothing is ever pending); the scripting side works in full all the same.
//
// References and identifiers are opaque pointer-sized values, zero meaning none. Local references a
// call returns belong to the caller, who releases them with DeleteLocalRef.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
// The JNI argument union: every member starts at offset 0.
struct jvalue
{
    SCRIPTRT_MANAGED_CLASS(jvalue)
    union
    {
        bool z;
        uint8_t b;
        char16_t c;
        int16_t s;
        int32_t i;
        int64_t j;
        float f;
        double d;
        void* l;
    };
};
static_assert(sizeof(jvalue) == 8 && alignof(jvalue) == 8);

using JValueArray = scriptrt::TypedArray<jvalue>;

class JavaBridgeException final : public scriptrt::Exception
{
    SCRIPTRT_MANAGED_CLASS(JavaBridgeException)
public:
    static JavaBridgeException* New(scriptrt::String* message, scriptrt::String* javaStackTrace);
    void Construct(scriptrt::String* message, scriptrt::String* javaStackTrace);
    // The Java trace, then the scripting trace, with nothing between them.
    scriptrt::String* get_StackTrace();

    scriptrt::String* m_JavaStackTrace = nullptr;
};

class AndroidJNI final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(AndroidJNI)
public:
    static void INTERNAL_CALL_FindClass(scriptrt::String* a0, void** a1);
    static void* FindClass(scriptrt::String* a0);
    static void INTERNAL_CALL_FromReflectedMethod(void* a0, void** a1);
    static void* FromReflectedMethod(void* a0);
    static void INTERNAL_CALL_FromReflectedField(void* a0, void** a1);
    static void* FromReflectedField(void* a0);
    static void INTERNAL_CALL_ExceptionOccurred(void** a0);
    static void* ExceptionOccurred();
    static void ExceptionDescribe();
    static void ExceptionClear();
    static void INTERNAL_CALL_NewGlobalRef(void* a0, void** a1);
    static void* NewGlobalRef(void* a0);
    static void DeleteGlobalRef(void* a0);
    static void DeleteLocalRef(void* a0);
    static void INTERNAL_CALL_NewObject(void* a0, void* a1, JValueArray* a2, void** a3);
    static void* NewObject(void* a0, void* a1, JValueArray* a2);
    static void INTERNAL_CALL_GetObjectClass(void* a0, void** a1);
    static void* GetObjectClass(void* a0);
    static void INTERNAL_CALL_GetMethodID(void* a0, scriptrt::String* a1, scriptrt::String* a2, void** a3);
    static void* GetMethodID(void* a0, scriptrt::String* a1, scriptrt::String* a2);
    static void INTERNAL_CALL_GetFieldID(void* a0, scriptrt::String* a1, scriptrt::String* a2, void** a3);
    static void* GetFieldID(void* a0, scriptrt::String* a1, scriptrt::String* a2);
    static void INTERNAL_CALL_GetStaticMethodID(void* a0, scriptrt::String* a1, scriptrt::String* a2, void** a3);
    static void* GetStaticMethodID(void* a0, scriptrt::String* a1, scriptrt::String* a2);
    static void INTERNAL_CALL_GetStaticFieldID(void* a0, scriptrt::String* a1, scriptrt::String* a2, void** a3);
    static void* GetStaticFieldID(void* a0, scriptrt::String* a1, scriptrt::String* a2);
    static void INTERNAL_CALL_NewStringUTF(scriptrt::String* a0, void** a1);
    static void* NewStringUTF(scriptrt::String* a0);
    static scriptrt::String* GetStringUTFChars(void* a0);
    static scriptrt::String* CallStringMethod(void* a0, void* a1, JValueArray* a2);
    static void INTERNAL_CALL_CallObjectMethod(void* a0, void* a1, JValueArray* a2, void** a3);
    static void* CallObjectMethod(void* a0, void* a1, JValueArray* a2);
    static int32_t CallIntMethod(void* a0, void* a1, JValueArray* a2);
    static bool CallBooleanMethod(void* a0, void* a1, JValueArray* a2);
    static int16_t CallShortMethod(void* a0, void* a1, JValueArray* a2);
    static uint8_t CallByteMethod(void* a0, void* a1, JValueArray* a2);
    static char16_t CallCharMethod(void* a0, void* a1, JValueArray* a2);
    static float CallFloatMethod(void* a0, void* a1, JValueArray* a2);
    static double CallDoubleMethod(void* a0, void* a1, JValueArray* a2);
    static int64_t CallLongMethod(void* a0, void* a1, JValueArray* a2);
    static void CallVoidMethod(void* a0, void* a1, JValueArray* a2);
    static scriptrt::String* GetStringField(void* a0, void* a1);
    static void INTERNAL_CALL_GetObjectField(void* a0, void* a1, void** a2);
    static void* GetObjectField(void* a0, void* a1);
    static bool GetBooleanField(void* a0, void* a1);
    static uint8_t GetByteField(void* a0, void* a1);
    static char16_t GetCharField(void* a0, void* a1);
    static int16_t GetShortField(void* a0, void* a1);
    static int32_t GetIntField(void* a0, void* a1);
    static int64_t GetLongField(void* a0, void* a1);
    static float GetFloatField(void* a0, void* a1);
    static double GetDoubleField(void* a0, void* a1);
    static void SetStringField(void* a0, void* a1, scriptrt::String* a2);
    static void SetObjectField(void* a0, void* a1, void* a2);
    static void SetBooleanField(void* a0, void* a1, bool a2);
    static void SetByteField(void* a0, void* a1, uint8_t a2);
    static void SetCharField(void* a0, void* a1, char16_t a2);
    static void SetShortField(void* a0, void* a1, int16_t a2);
    static void SetIntField(void* a0, void* a1, int32_t a2);
    static void SetLongField(void* a0, void* a1, int64_t a2);
    static void SetFloatField(void* a0, void* a1, float a2);
    static void SetDoubleField(void* a0, void* a1, double a2);
    static scriptrt::String* CallStaticStringMethod(void* a0, void* a1, JValueArray* a2);
    static void INTERNAL_CALL_CallStaticObjectMethod(void* a0, void* a1, JValueArray* a2, void** a3);
    static void* CallStaticObjectMethod(void* a0, void* a1, JValueArray* a2);
    static int32_t CallStaticIntMethod(void* a0, void* a1, JValueArray* a2);
    static bool CallStaticBooleanMethod(void* a0, void* a1, JValueArray* a2);
    static int16_t CallStaticShortMethod(void* a0, void* a1, JValueArray* a2);
    static uint8_t CallStaticByteMethod(void* a0, void* a1, JValueArray* a2);
    static char16_t CallStaticCharMethod(void* a0, void* a1, JValueArray* a2);
    static float CallStaticFloatMethod(void* a0, void* a1, JValueArray* a2);
    static double CallStaticDoubleMethod(void* a0, void* a1, JValueArray* a2);
    static int64_t CallStaticLongMethod(void* a0, void* a1, JValueArray* a2);
    static void CallStaticVoidMethod(void* a0, void* a1, JValueArray* a2);
    static scriptrt::String* GetStaticStringField(void* a0, void* a1);
    static void INTERNAL_CALL_GetStaticObjectField(void* a0, void* a1, void** a2);
    static void* GetStaticObjectField(void* a0, void* a1);
    static bool GetStaticBooleanField(void* a0, void* a1);
    static uint8_t GetStaticByteField(void* a0, void* a1);
    static char16_t GetStaticCharField(void* a0, void* a1);
    static int16_t GetStaticShortField(void* a0, void* a1);
    static int32_t GetStaticIntField(void* a0, void* a1);
    static int64_t GetStaticLongField(void* a0, void* a1);
    static float GetStaticFloatField(void* a0, void* a1);
    static double GetStaticDoubleField(void* a0, void* a1);
    static void SetStaticStringField(void* a0, void* a1, scriptrt::String* a2);
    static void SetStaticObjectField(void* a0, void* a1, void* a2);
    static void SetStaticBooleanField(void* a0, void* a1, bool a2);
    static void SetStaticByteField(void* a0, void* a1, uint8_t a2);
    static void SetStaticCharField(void* a0, void* a1, char16_t a2);
    static void SetStaticShortField(void* a0, void* a1, int16_t a2);
    static void SetStaticIntField(void* a0, void* a1, int32_t a2);
    static void SetStaticLongField(void* a0, void* a1, int64_t a2);
    static void SetStaticFloatField(void* a0, void* a1, float a2);
    static void SetStaticDoubleField(void* a0, void* a1, double a2);
    static void INTERNAL_CALL_ToBooleanArray(scriptrt::TypedArray<bool>* a0, void** a1);
    static void* ToBooleanArray(scriptrt::TypedArray<bool>* a0);
    static void INTERNAL_CALL_ToByteArray(scriptrt::TypedArray<uint8_t>* a0, void** a1);
    static void* ToByteArray(scriptrt::TypedArray<uint8_t>* a0);
    static void INTERNAL_CALL_ToCharArray(scriptrt::TypedArray<char16_t>* a0, void** a1);
    static void* ToCharArray(scriptrt::TypedArray<char16_t>* a0);
    static void INTERNAL_CALL_ToShortArray(scriptrt::TypedArray<int16_t>* a0, void** a1);
    static void* ToShortArray(scriptrt::TypedArray<int16_t>* a0);
    static void INTERNAL_CALL_ToIntArray(scriptrt::TypedArray<int32_t>* a0, void** a1);
    static void* ToIntArray(scriptrt::TypedArray<int32_t>* a0);
    static void INTERNAL_CALL_ToLongArray(scriptrt::TypedArray<int64_t>* a0, void** a1);
    static void* ToLongArray(scriptrt::TypedArray<int64_t>* a0);
    static void INTERNAL_CALL_ToFloatArray(scriptrt::TypedArray<float>* a0, void** a1);
    static void* ToFloatArray(scriptrt::TypedArray<float>* a0);
    static void INTERNAL_CALL_ToDoubleArray(scriptrt::TypedArray<double>* a0, void** a1);
    static void* ToDoubleArray(scriptrt::TypedArray<double>* a0);
    static void INTERNAL_CALL_ToObjectArray(scriptrt::TypedArray<void*>* a0, void* a1, void** a2);
    static void* ToObjectArray(scriptrt::TypedArray<void*>* a0, void* a1);
    static scriptrt::TypedArray<bool>* FromBooleanArray(void* a0);
    static scriptrt::TypedArray<uint8_t>* FromByteArray(void* a0);
    static scriptrt::TypedArray<char16_t>* FromCharArray(void* a0);
    static scriptrt::TypedArray<int16_t>* FromShortArray(void* a0);
    static scriptrt::TypedArray<int32_t>* FromIntArray(void* a0);
    static scriptrt::TypedArray<int64_t>* FromLongArray(void* a0);
    static scriptrt::TypedArray<float>* FromFloatArray(void* a0);
    static scriptrt::TypedArray<double>* FromDoubleArray(void* a0);
    static int32_t GetArrayLength(void* a0);
    static void INTERNAL_CALL_NewObjectArray(int32_t a0, void* a1, void* a2, void** a3);
    static void* NewObjectArray(int32_t a0, void* a1, void* a2);
    static void INTERNAL_CALL_GetObjectArrayElement(void* a0, int32_t a1, void** a2);
    static void* GetObjectArrayElement(void* a0, int32_t a1);
    static void SetObjectArrayElement(void* a0, int32_t a1, void* a2);
};

// Each operation runs the raw one and then CheckException, also when the raw call threw; a pending
// Java exception replaces the raw result or exception.
class AndroidJNIChecked final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(AndroidJNIChecked)
public:
    // Clears a pending Java exception and raises it as a JavaBridgeException; uses raw calls only.
    static void CheckException();
    // Zero never reaches the raw layer; no exception check.
    static void DeleteLocalRef(void* reference);
    static void DeleteGlobalRef(void* reference);

    static void* FindClass(scriptrt::String* a0);
    static void* FromReflectedMethod(void* a0);
    static void* FromReflectedField(void* a0);
    static void* NewObject(void* a0, void* a1, JValueArray* a2);
    static void* GetObjectClass(void* a0);
    static void* GetMethodID(void* a0, scriptrt::String* a1, scriptrt::String* a2);
    static void* GetFieldID(void* a0, scriptrt::String* a1, scriptrt::String* a2);
    static void* GetStaticMethodID(void* a0, scriptrt::String* a1, scriptrt::String* a2);
    static void* GetStaticFieldID(void* a0, scriptrt::String* a1, scriptrt::String* a2);
    static void* NewStringUTF(scriptrt::String* a0);
    static scriptrt::String* GetStringUTFChars(void* a0);
    static scriptrt::String* CallStringMethod(void* a0, void* a1, JValueArray* a2);
    static void* CallObjectMethod(void* a0, void* a1, JValueArray* a2);
    static int32_t CallIntMethod(void* a0, void* a1, JValueArray* a2);
    static bool CallBooleanMethod(void* a0, void* a1, JValueArray* a2);
    static int16_t CallShortMethod(void* a0, void* a1, JValueArray* a2);
    static uint8_t CallByteMethod(void* a0, void* a1, JValueArray* a2);
    static char16_t CallCharMethod(void* a0, void* a1, JValueArray* a2);
    static float CallFloatMethod(void* a0, void* a1, JValueArray* a2);
    static double CallDoubleMethod(void* a0, void* a1, JValueArray* a2);
    static int64_t CallLongMethod(void* a0, void* a1, JValueArray* a2);
    static void CallVoidMethod(void* a0, void* a1, JValueArray* a2);
    static scriptrt::String* GetStringField(void* a0, void* a1);
    static void* GetObjectField(void* a0, void* a1);
    static bool GetBooleanField(void* a0, void* a1);
    static uint8_t GetByteField(void* a0, void* a1);
    static char16_t GetCharField(void* a0, void* a1);
    static int16_t GetShortField(void* a0, void* a1);
    static int32_t GetIntField(void* a0, void* a1);
    static int64_t GetLongField(void* a0, void* a1);
    static float GetFloatField(void* a0, void* a1);
    static double GetDoubleField(void* a0, void* a1);
    static void SetStringField(void* a0, void* a1, scriptrt::String* a2);
    static void SetObjectField(void* a0, void* a1, void* a2);
    static void SetBooleanField(void* a0, void* a1, bool a2);
    static void SetByteField(void* a0, void* a1, uint8_t a2);
    static void SetCharField(void* a0, void* a1, char16_t a2);
    static void SetShortField(void* a0, void* a1, int16_t a2);
    static void SetIntField(void* a0, void* a1, int32_t a2);
    static void SetLongField(void* a0, void* a1, int64_t a2);
    static void SetFloatField(void* a0, void* a1, float a2);
    static void SetDoubleField(void* a0, void* a1, double a2);
    static scriptrt::String* CallStaticStringMethod(void* a0, void* a1, JValueArray* a2);
    static void* CallStaticObjectMethod(void* a0, void* a1, JValueArray* a2);
    static int32_t CallStaticIntMethod(void* a0, void* a1, JValueArray* a2);
    static bool CallStaticBooleanMethod(void* a0, void* a1, JValueArray* a2);
    static int16_t CallStaticShortMethod(void* a0, void* a1, JValueArray* a2);
    static uint8_t CallStaticByteMethod(void* a0, void* a1, JValueArray* a2);
    static char16_t CallStaticCharMethod(void* a0, void* a1, JValueArray* a2);
    static float CallStaticFloatMethod(void* a0, void* a1, JValueArray* a2);
    static double CallStaticDoubleMethod(void* a0, void* a1, JValueArray* a2);
    static int64_t CallStaticLongMethod(void* a0, void* a1, JValueArray* a2);
    static void CallStaticVoidMethod(void* a0, void* a1, JValueArray* a2);
    static scriptrt::String* GetStaticStringField(void* a0, void* a1);
    static void* GetStaticObjectField(void* a0, void* a1);
    static bool GetStaticBooleanField(void* a0, void* a1);
    static uint8_t GetStaticByteField(void* a0, void* a1);
    static char16_t GetStaticCharField(void* a0, void* a1);
    static int16_t GetStaticShortField(void* a0, void* a1);
    static int32_t GetStaticIntField(void* a0, void* a1);
    static int64_t GetStaticLongField(void* a0, void* a1);
    static float GetStaticFloatField(void* a0, void* a1);
    static double GetStaticDoubleField(void* a0, void* a1);
    static void SetStaticStringField(void* a0, void* a1, scriptrt::String* a2);
    static void SetStaticObjectField(void* a0, void* a1, void* a2);
    static void SetStaticBooleanField(void* a0, void* a1, bool a2);
    static void SetStaticByteField(void* a0, void* a1, uint8_t a2);
    static void SetStaticCharField(void* a0, void* a1, char16_t a2);
    static void SetStaticShortField(void* a0, void* a1, int16_t a2);
    static void SetStaticIntField(void* a0, void* a1, int32_t a2);
    static void SetStaticLongField(void* a0, void* a1, int64_t a2);
    static void SetStaticFloatField(void* a0, void* a1, float a2);
    static void SetStaticDoubleField(void* a0, void* a1, double a2);
    static void* ToBooleanArray(scriptrt::TypedArray<bool>* a0);
    static void* ToByteArray(scriptrt::TypedArray<uint8_t>* a0);
    static void* ToCharArray(scriptrt::TypedArray<char16_t>* a0);
    static void* ToShortArray(scriptrt::TypedArray<int16_t>* a0);
    static void* ToIntArray(scriptrt::TypedArray<int32_t>* a0);
    static void* ToLongArray(scriptrt::TypedArray<int64_t>* a0);
    static void* ToFloatArray(scriptrt::TypedArray<float>* a0);
    static void* ToDoubleArray(scriptrt::TypedArray<double>* a0);
    static void* ToObjectArray(scriptrt::TypedArray<void*>* a0, void* a1);
    static scriptrt::TypedArray<bool>* FromBooleanArray(void* a0);
    static scriptrt::TypedArray<uint8_t>* FromByteArray(void* a0);
    static scriptrt::TypedArray<char16_t>* FromCharArray(void* a0);
    static scriptrt::TypedArray<int16_t>* FromShortArray(void* a0);
    static scriptrt::TypedArray<int32_t>* FromIntArray(void* a0);
    static scriptrt::TypedArray<int64_t>* FromLongArray(void* a0);
    static scriptrt::TypedArray<float>* FromFloatArray(void* a0);
    static scriptrt::TypedArray<double>* FromDoubleArray(void* a0);
    static int32_t GetArrayLength(void* a0);
};
} // namespace VantoEngine
