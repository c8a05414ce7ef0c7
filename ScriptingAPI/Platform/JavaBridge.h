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
    static void INTERNAL_CALL_FindClass(scriptrt::String* name, void** result);
    static void* FindClass(scriptrt::String* name);
    static void INTERNAL_CALL_FromReflectedMethod(void* member, void** result);
    static void* FromReflectedMethod(void* member);
    static void INTERNAL_CALL_FromReflectedField(void* member, void** result);
    static void* FromReflectedField(void* member);
    static void INTERNAL_CALL_ExceptionOccurred(void** result);
    static void* ExceptionOccurred();
    static void ExceptionDescribe();
    static void ExceptionClear();
    static void INTERNAL_CALL_NewGlobalRef(void* reference, void** result);
    static void* NewGlobalRef(void* reference);
    static void DeleteGlobalRef(void* reference);
    static void DeleteLocalRef(void* reference);
    static void INTERNAL_CALL_NewObject(void* javaClass, void* constructor, JValueArray* arguments, void** result);
    static void* NewObject(void* javaClass, void* constructor, JValueArray* arguments);
    static void INTERNAL_CALL_GetObjectClass(void* object, void** result);
    static void* GetObjectClass(void* object);
    static void INTERNAL_CALL_GetMethodID(void* javaClass, scriptrt::String* name, scriptrt::String* descriptor,
                                          void** result);
    static void* GetMethodID(void* javaClass, scriptrt::String* name, scriptrt::String* descriptor);
    static void INTERNAL_CALL_GetFieldID(void* javaClass, scriptrt::String* name, scriptrt::String* descriptor,
                                         void** result);
    static void* GetFieldID(void* javaClass, scriptrt::String* name, scriptrt::String* descriptor);
    static void INTERNAL_CALL_GetStaticMethodID(void* javaClass, scriptrt::String* name, scriptrt::String* descriptor,
                                                void** result);
    static void* GetStaticMethodID(void* javaClass, scriptrt::String* name, scriptrt::String* descriptor);
    static void INTERNAL_CALL_GetStaticFieldID(void* javaClass, scriptrt::String* name, scriptrt::String* descriptor,
                                               void** result);
    static void* GetStaticFieldID(void* javaClass, scriptrt::String* name, scriptrt::String* descriptor);
    static void INTERNAL_CALL_NewStringUTF(scriptrt::String* text, void** result);
    static void* NewStringUTF(scriptrt::String* text);
    static scriptrt::String* GetStringUTFChars(void* javaString);
    static scriptrt::String* CallStringMethod(void* object, void* method, JValueArray* arguments);
    static void INTERNAL_CALL_CallObjectMethod(void* object, void* method, JValueArray* arguments, void** result);
    static void* CallObjectMethod(void* object, void* method, JValueArray* arguments);
    static int32_t CallIntMethod(void* object, void* method, JValueArray* arguments);
    static bool CallBooleanMethod(void* object, void* method, JValueArray* arguments);
    static int16_t CallShortMethod(void* object, void* method, JValueArray* arguments);
    static uint8_t CallByteMethod(void* object, void* method, JValueArray* arguments);
    static char16_t CallCharMethod(void* object, void* method, JValueArray* arguments);
    static float CallFloatMethod(void* object, void* method, JValueArray* arguments);
    static double CallDoubleMethod(void* object, void* method, JValueArray* arguments);
    static int64_t CallLongMethod(void* object, void* method, JValueArray* arguments);
    static void CallVoidMethod(void* object, void* method, JValueArray* arguments);
    static scriptrt::String* GetStringField(void* object, void* field);
    static void INTERNAL_CALL_GetObjectField(void* object, void* field, void** result);
    static void* GetObjectField(void* object, void* field);
    static bool GetBooleanField(void* object, void* field);
    static uint8_t GetByteField(void* object, void* field);
    static char16_t GetCharField(void* object, void* field);
    static int16_t GetShortField(void* object, void* field);
    static int32_t GetIntField(void* object, void* field);
    static int64_t GetLongField(void* object, void* field);
    static float GetFloatField(void* object, void* field);
    static double GetDoubleField(void* object, void* field);
    static void SetStringField(void* object, void* field, scriptrt::String* value);
    static void SetObjectField(void* object, void* field, void* value);
    static void SetBooleanField(void* object, void* field, bool value);
    static void SetByteField(void* object, void* field, uint8_t value);
    static void SetCharField(void* object, void* field, char16_t value);
    static void SetShortField(void* object, void* field, int16_t value);
    static void SetIntField(void* object, void* field, int32_t value);
    static void SetLongField(void* object, void* field, int64_t value);
    static void SetFloatField(void* object, void* field, float value);
    static void SetDoubleField(void* object, void* field, double value);
    static scriptrt::String* CallStaticStringMethod(void* javaClass, void* method, JValueArray* arguments);
    static void INTERNAL_CALL_CallStaticObjectMethod(void* javaClass, void* method, JValueArray* arguments,
                                                     void** result);
    static void* CallStaticObjectMethod(void* javaClass, void* method, JValueArray* arguments);
    static int32_t CallStaticIntMethod(void* javaClass, void* method, JValueArray* arguments);
    static bool CallStaticBooleanMethod(void* javaClass, void* method, JValueArray* arguments);
    static int16_t CallStaticShortMethod(void* javaClass, void* method, JValueArray* arguments);
    static uint8_t CallStaticByteMethod(void* javaClass, void* method, JValueArray* arguments);
    static char16_t CallStaticCharMethod(void* javaClass, void* method, JValueArray* arguments);
    static float CallStaticFloatMethod(void* javaClass, void* method, JValueArray* arguments);
    static double CallStaticDoubleMethod(void* javaClass, void* method, JValueArray* arguments);
    static int64_t CallStaticLongMethod(void* javaClass, void* method, JValueArray* arguments);
    static void CallStaticVoidMethod(void* javaClass, void* method, JValueArray* arguments);
    static scriptrt::String* GetStaticStringField(void* javaClass, void* field);
    static void INTERNAL_CALL_GetStaticObjectField(void* javaClass, void* field, void** result);
    static void* GetStaticObjectField(void* javaClass, void* field);
    static bool GetStaticBooleanField(void* javaClass, void* field);
    static uint8_t GetStaticByteField(void* javaClass, void* field);
    static char16_t GetStaticCharField(void* javaClass, void* field);
    static int16_t GetStaticShortField(void* javaClass, void* field);
    static int32_t GetStaticIntField(void* javaClass, void* field);
    static int64_t GetStaticLongField(void* javaClass, void* field);
    static float GetStaticFloatField(void* javaClass, void* field);
    static double GetStaticDoubleField(void* javaClass, void* field);
    static void SetStaticStringField(void* javaClass, void* field, scriptrt::String* value);
    static void SetStaticObjectField(void* javaClass, void* field, void* value);
    static void SetStaticBooleanField(void* javaClass, void* field, bool value);
    static void SetStaticByteField(void* javaClass, void* field, uint8_t value);
    static void SetStaticCharField(void* javaClass, void* field, char16_t value);
    static void SetStaticShortField(void* javaClass, void* field, int16_t value);
    static void SetStaticIntField(void* javaClass, void* field, int32_t value);
    static void SetStaticLongField(void* javaClass, void* field, int64_t value);
    static void SetStaticFloatField(void* javaClass, void* field, float value);
    static void SetStaticDoubleField(void* javaClass, void* field, double value);
    static void INTERNAL_CALL_ToBooleanArray(scriptrt::TypedArray<bool>* array, void** result);
    static void* ToBooleanArray(scriptrt::TypedArray<bool>* array);
    static void INTERNAL_CALL_ToByteArray(scriptrt::TypedArray<uint8_t>* array, void** result);
    static void* ToByteArray(scriptrt::TypedArray<uint8_t>* array);
    static void INTERNAL_CALL_ToCharArray(scriptrt::TypedArray<char16_t>* array, void** result);
    static void* ToCharArray(scriptrt::TypedArray<char16_t>* array);
    static void INTERNAL_CALL_ToShortArray(scriptrt::TypedArray<int16_t>* array, void** result);
    static void* ToShortArray(scriptrt::TypedArray<int16_t>* array);
    static void INTERNAL_CALL_ToIntArray(scriptrt::TypedArray<int32_t>* array, void** result);
    static void* ToIntArray(scriptrt::TypedArray<int32_t>* array);
    static void INTERNAL_CALL_ToLongArray(scriptrt::TypedArray<int64_t>* array, void** result);
    static void* ToLongArray(scriptrt::TypedArray<int64_t>* array);
    static void INTERNAL_CALL_ToFloatArray(scriptrt::TypedArray<float>* array, void** result);
    static void* ToFloatArray(scriptrt::TypedArray<float>* array);
    static void INTERNAL_CALL_ToDoubleArray(scriptrt::TypedArray<double>* array, void** result);
    static void* ToDoubleArray(scriptrt::TypedArray<double>* array);
    static void INTERNAL_CALL_ToObjectArray(scriptrt::TypedArray<void*>* references, void* elementClass, void** result);
    static void* ToObjectArray(scriptrt::TypedArray<void*>* references, void* elementClass);
    static scriptrt::TypedArray<bool>* FromBooleanArray(void* array);
    static scriptrt::TypedArray<uint8_t>* FromByteArray(void* array);
    static scriptrt::TypedArray<char16_t>* FromCharArray(void* array);
    static scriptrt::TypedArray<int16_t>* FromShortArray(void* array);
    static scriptrt::TypedArray<int32_t>* FromIntArray(void* array);
    static scriptrt::TypedArray<int64_t>* FromLongArray(void* array);
    static scriptrt::TypedArray<float>* FromFloatArray(void* array);
    static scriptrt::TypedArray<double>* FromDoubleArray(void* array);
    static int32_t GetArrayLength(void* array);
    static void INTERNAL_CALL_NewObjectArray(int32_t size, void* elementClass, void* initialElement, void** result);
    static void* NewObjectArray(int32_t size, void* elementClass, void* initialElement);
    static void INTERNAL_CALL_GetObjectArrayElement(void* array, int32_t index, void** result);
    static void* GetObjectArrayElement(void* array, int32_t index);
    static void SetObjectArrayElement(void* array, int32_t index, void* element);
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

    static void* FindClass(scriptrt::String* name);
    static void* FromReflectedMethod(void* member);
    static void* FromReflectedField(void* member);
    static void* NewObject(void* javaClass, void* constructor, JValueArray* arguments);
    static void* GetObjectClass(void* object);
    static void* GetMethodID(void* javaClass, scriptrt::String* name, scriptrt::String* descriptor);
    static void* GetFieldID(void* javaClass, scriptrt::String* name, scriptrt::String* descriptor);
    static void* GetStaticMethodID(void* javaClass, scriptrt::String* name, scriptrt::String* descriptor);
    static void* GetStaticFieldID(void* javaClass, scriptrt::String* name, scriptrt::String* descriptor);
    static void* NewStringUTF(scriptrt::String* text);
    static scriptrt::String* GetStringUTFChars(void* javaString);
    static scriptrt::String* CallStringMethod(void* object, void* method, JValueArray* arguments);
    static void* CallObjectMethod(void* object, void* method, JValueArray* arguments);
    static int32_t CallIntMethod(void* object, void* method, JValueArray* arguments);
    static bool CallBooleanMethod(void* object, void* method, JValueArray* arguments);
    static int16_t CallShortMethod(void* object, void* method, JValueArray* arguments);
    static uint8_t CallByteMethod(void* object, void* method, JValueArray* arguments);
    static char16_t CallCharMethod(void* object, void* method, JValueArray* arguments);
    static float CallFloatMethod(void* object, void* method, JValueArray* arguments);
    static double CallDoubleMethod(void* object, void* method, JValueArray* arguments);
    static int64_t CallLongMethod(void* object, void* method, JValueArray* arguments);
    static void CallVoidMethod(void* object, void* method, JValueArray* arguments);
    static scriptrt::String* GetStringField(void* object, void* field);
    static void* GetObjectField(void* object, void* field);
    static bool GetBooleanField(void* object, void* field);
    static uint8_t GetByteField(void* object, void* field);
    static char16_t GetCharField(void* object, void* field);
    static int16_t GetShortField(void* object, void* field);
    static int32_t GetIntField(void* object, void* field);
    static int64_t GetLongField(void* object, void* field);
    static float GetFloatField(void* object, void* field);
    static double GetDoubleField(void* object, void* field);
    static void SetStringField(void* object, void* field, scriptrt::String* value);
    static void SetObjectField(void* object, void* field, void* value);
    static void SetBooleanField(void* object, void* field, bool value);
    static void SetByteField(void* object, void* field, uint8_t value);
    static void SetCharField(void* object, void* field, char16_t value);
    static void SetShortField(void* object, void* field, int16_t value);
    static void SetIntField(void* object, void* field, int32_t value);
    static void SetLongField(void* object, void* field, int64_t value);
    static void SetFloatField(void* object, void* field, float value);
    static void SetDoubleField(void* object, void* field, double value);
    static scriptrt::String* CallStaticStringMethod(void* javaClass, void* method, JValueArray* arguments);
    static void* CallStaticObjectMethod(void* javaClass, void* method, JValueArray* arguments);
    static int32_t CallStaticIntMethod(void* javaClass, void* method, JValueArray* arguments);
    static bool CallStaticBooleanMethod(void* javaClass, void* method, JValueArray* arguments);
    static int16_t CallStaticShortMethod(void* javaClass, void* method, JValueArray* arguments);
    static uint8_t CallStaticByteMethod(void* javaClass, void* method, JValueArray* arguments);
    static char16_t CallStaticCharMethod(void* javaClass, void* method, JValueArray* arguments);
    static float CallStaticFloatMethod(void* javaClass, void* method, JValueArray* arguments);
    static double CallStaticDoubleMethod(void* javaClass, void* method, JValueArray* arguments);
    static int64_t CallStaticLongMethod(void* javaClass, void* method, JValueArray* arguments);
    static void CallStaticVoidMethod(void* javaClass, void* method, JValueArray* arguments);
    static scriptrt::String* GetStaticStringField(void* javaClass, void* field);
    static void* GetStaticObjectField(void* javaClass, void* field);
    static bool GetStaticBooleanField(void* javaClass, void* field);
    static uint8_t GetStaticByteField(void* javaClass, void* field);
    static char16_t GetStaticCharField(void* javaClass, void* field);
    static int16_t GetStaticShortField(void* javaClass, void* field);
    static int32_t GetStaticIntField(void* javaClass, void* field);
    static int64_t GetStaticLongField(void* javaClass, void* field);
    static float GetStaticFloatField(void* javaClass, void* field);
    static double GetStaticDoubleField(void* javaClass, void* field);
    static void SetStaticStringField(void* javaClass, void* field, scriptrt::String* value);
    static void SetStaticObjectField(void* javaClass, void* field, void* value);
    static void SetStaticBooleanField(void* javaClass, void* field, bool value);
    static void SetStaticByteField(void* javaClass, void* field, uint8_t value);
    static void SetStaticCharField(void* javaClass, void* field, char16_t value);
    static void SetStaticShortField(void* javaClass, void* field, int16_t value);
    static void SetStaticIntField(void* javaClass, void* field, int32_t value);
    static void SetStaticLongField(void* javaClass, void* field, int64_t value);
    static void SetStaticFloatField(void* javaClass, void* field, float value);
    static void SetStaticDoubleField(void* javaClass, void* field, double value);
    static void* ToBooleanArray(scriptrt::TypedArray<bool>* array);
    static void* ToByteArray(scriptrt::TypedArray<uint8_t>* array);
    static void* ToCharArray(scriptrt::TypedArray<char16_t>* array);
    static void* ToShortArray(scriptrt::TypedArray<int16_t>* array);
    static void* ToIntArray(scriptrt::TypedArray<int32_t>* array);
    static void* ToLongArray(scriptrt::TypedArray<int64_t>* array);
    static void* ToFloatArray(scriptrt::TypedArray<float>* array);
    static void* ToDoubleArray(scriptrt::TypedArray<double>* array);
    static void* ToObjectArray(scriptrt::TypedArray<void*>* references, void* elementClass);
    static scriptrt::TypedArray<bool>* FromBooleanArray(void* array);
    static scriptrt::TypedArray<uint8_t>* FromByteArray(void* array);
    static scriptrt::TypedArray<char16_t>* FromCharArray(void* array);
    static scriptrt::TypedArray<int16_t>* FromShortArray(void* array);
    static scriptrt::TypedArray<int32_t>* FromIntArray(void* array);
    static scriptrt::TypedArray<int64_t>* FromLongArray(void* array);
    static scriptrt::TypedArray<float>* FromFloatArray(void* array);
    static scriptrt::TypedArray<double>* FromDoubleArray(void* array);
    static int32_t GetArrayLength(void* array);
};
} // namespace VantoEngine
