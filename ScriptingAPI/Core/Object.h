#pragma once

// VantoEngine.Object: the scripting-side handle of a native engine object, base of every engine class
// of the API. The engine binds a handle by storing the native object's address in m_NativePtr (right
// after the object header) and clears it when it destroys the native object: from then on the handle
// is dead, compares equal to null and converts to false, yet stays a valid reference.

#include <cstdint>

#include "ScriptingAPI/Core/HideFlags.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
class Transform;

class Object : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Object)
public:
    // 0 for a dead handle; the first call on a live handle asks the engine for the identifier's offset.
    int32_t GetInstanceID();
    void* GetNativePtr() const { return m_NativePtr; }
    // The runtime's identity hash of the handle, not the instance identifier.
    int32_t GetHashCode();
    // A dead handle equals null; a value that is no engine object is never equal.
    bool Equals(scriptrt::ManagedObject* other);
    scriptrt::String* ToString();

    scriptrt::String* get_name();
    void set_name(scriptrt::String* value);
    HideFlags get_hideFlags();
    void set_hideFlags(HideFlags value);

    // The one equality rule of engine objects: null references and dead handles are equal; two
    // different handles never are.
    // Inline: the game tests liveness millions of times a day.
    static bool CompareBaseObjects(Object* lhs, Object* rhs)
    {
        if (lhs == nullptr)
            return rhs == nullptr || !HasLiveNative(rhs);
        if (rhs == nullptr)
            return !HasLiveNative(lhs);
        return lhs == rhs;
    }
    static bool op_Equality(Object* lhs, Object* rhs) { return CompareBaseObjects(lhs, rhs); }
    static bool op_Inequality(Object* lhs, Object* rhs) { return !CompareBaseObjects(lhs, rhs); }
    // The truth value: the handle is alive.
    static bool op_Implicit(Object* object) { return !CompareBaseObjects(object, nullptr); }

    static Object* Instantiate(Object* original);
    static Object* Instantiate(Object* original, Vector3 position, Quaternion rotation);
    static Object* Instantiate(Object* original, Vector3 position, Quaternion rotation, Transform* parent);
    static Object* Instantiate(Object* original, Transform* parent);
    static Object* Instantiate(Object* original, Transform* parent, bool worldPositionStays);
    // The copy typed as its source (the runtime's invalid-cast error if the engine made another class);
    // each checks and fails as its untyped form.
    template <class T> static T* Instantiate(T* original)
    {
        return CheckedCast<T>(Instantiate(static_cast<Object*>(original)));
    }
    template <class T> static T* Instantiate(T* original, Transform* parent)
    {
        return Instantiate<T>(original, parent, false);
    }
    template <class T> static T* Instantiate(T* original, Transform* parent, bool worldPositionStays)
    {
        return CheckedCast<T>(Instantiate(static_cast<Object*>(original), parent, worldPositionStays));
    }
    template <class T> static T* Instantiate(T* original, Vector3 position, Quaternion rotation)
    {
        return CheckedCast<T>(Instantiate(static_cast<Object*>(original), position, rotation));
    }
    template <class T> static T* Instantiate(T* original, Vector3 position, Quaternion rotation, Transform* parent)
    {
        return CheckedCast<T>(Instantiate(static_cast<Object*>(original), position, rotation, parent));
    }

    static void Destroy(Object* object, float delay);
    static void Destroy(Object* object) { Destroy(object, 0.0f); }
    static void DestroyImmediate(Object* object, bool allowDestroyingAssets);
    static void DestroyImmediate(Object* object) { DestroyImmediate(object, false); }
    static void DestroyObject(Object* object, float delay);
    static void DestroyObject(Object* object) { DestroyObject(object, 0.0f); }
    static void DontDestroyOnLoad(Object* target);

    // The objects of the type (a System.Type object); a new array each call.
    static scriptrt::TypedArray<Object*>* FindObjectsOfType(scriptrt::ManagedObject* type);
    static scriptrt::TypedArray<Object*>* FindSceneObjectsOfType(scriptrt::ManagedObject* type);
    static scriptrt::TypedArray<Object*>* FindObjectsOfTypeIncludingAssets(scriptrt::ManagedObject* type);
    // The first object of the type, or null; the null-reference error when the engine gives no array.
    static Object* FindObjectOfType(scriptrt::ManagedObject* type);
    template <class T> static T* FindObjectOfType() { return CheckedCast<T>(FindObjectOfType(SystemTypeOf<T>())); }
    // A new array of T; the invalid-cast error should the engine give an object of another class.
    template <class T> static scriptrt::TypedArray<T*>* FindObjectsOfType()
    {
        return CastArrayElements<T>(FindObjectsOfType(SystemTypeOf<T>()));
    }
    static bool DoesObjectWithInstanceIDExist(int32_t instanceID);
    // Returns on the main thread; elsewhere raises the engine's error.
    static void EnsureRunningOnMainThread();

    // The byte offset of the instance identifier in a native object; -1 until the engine was asked.
    // Read and written as a relaxed atomic (racing first callers store the same value).
    static int32_t s_InstanceIDOffset;

    // Address of the native object; zero while unbound or after the engine destroyed it. Written by
    // the engine only; game code reads it through GetNativePtr.
    void* m_NativePtr = nullptr;

private:
    static bool HasLiveNative(Object* object) { return object->m_NativePtr != nullptr; }
    static void CheckNullArgument(scriptrt::ManagedObject* value, const char* message);
    static Object* Internal_InstantiateSingle(Object* data, Vector3 position, Quaternion rotation);
    static Object* Internal_InstantiateSingleWithParent(Object* data, Transform* parent, Vector3 position,
                                                        Quaternion rotation);
};

// True when `object` is a live engine object: the truth value of a handle in game code.
inline bool IsAlive(Object* object)
{
    return Object::op_Implicit(object);
}
} // namespace VantoEngine
