#pragma once

// VantoEngine.Resources: assets the build keeps under resource paths, loaded now or through a request,
// the engine's built-in resources, every loaded object of a type, and unloading one asset.
// VantoEngine.ResourceRequest is the request LoadAsync returns; VantoEngine.ScriptableObject the base of
// script-defined data objects, engine objects without a game object.

#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Scenes/AsyncOperation.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
using EngineObjectArray = scriptrt::TypedArray<Object*>;

// The engine fills both fields when it makes the request.
class ResourceRequest final : public AsyncOperation
{
    SCRIPTRT_MANAGED_CLASS(ResourceRequest)
public:
    // After the request completed, the asset it loaded; read earlier, the asset loaded now.
    Object* get_asset();

    scriptrt::String* m_Path = nullptr;
    scriptrt::ManagedObject* m_Type = nullptr; // a System.Type object
};

class Resources final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Resources)
public:
    // Null when the path holds no asset of the type.
    static Object* Load(scriptrt::String* path);
    static Object* Load(scriptrt::String* path, scriptrt::ManagedObject* systemTypeInstance);
    // Null when the path holds nothing; the invalid-cast error when it holds an asset of another type.
    template <class T> static T* Load(scriptrt::String* path) { return CheckedCast<T>(Load(path, SystemTypeOf<T>())); }
    static ResourceRequest* LoadAsync(scriptrt::String* path);
    static ResourceRequest* LoadAsync(scriptrt::String* path, scriptrt::ManagedObject* type);
    static EngineObjectArray* LoadAll(scriptrt::String* path, scriptrt::ManagedObject* systemTypeInstance);
    // Empty, not null, when the path holds nothing of the type.
    template <class T> static scriptrt::TypedArray<T*>* LoadAll(scriptrt::String* path)
    {
        return CastObjects<T>(LoadAll(path, SystemTypeOf<T>()));
    }
    // A new array of T as long as `objects`, each element cast (the invalid-cast error for one that is
    // not a T); null for null.
    template <class T> static scriptrt::TypedArray<T*>* CastObjects(EngineObjectArray* objects)
    {
        return CastArrayElements<T>(objects);
    }
    static Object* GetBuiltinResource(scriptrt::ManagedObject* type, scriptrt::String* path);
    template <class T> static T* GetBuiltinResource(scriptrt::String* path)
    {
        return CheckedCast<T>(GetBuiltinResource(SystemTypeOf<T>(), path));
    }
    static EngineObjectArray* FindObjectsOfTypeAll(scriptrt::ManagedObject* type);
    static void UnloadAsset(Object* assetToUnload);
};

class ScriptableObject : public Object
{
    SCRIPTRT_MANAGED_CLASS(ScriptableObject)
public:
    // The handle, then its native object: made this way rather than through CreateInstance, the engine
    // warns and still binds the two.
    static ScriptableObject* New();
    void Construct();

    // Null, after the engine logged why, when no scriptable-object script has that class name.
    static ScriptableObject* CreateInstance(scriptrt::String* className);
    static ScriptableObject* CreateInstance(scriptrt::ManagedObject* type);
    template <class T> static T* CreateInstance() { return CheckedCast<T>(CreateInstance(SystemTypeOf<T>())); }
    static ScriptableObject* CreateInstanceFromType(scriptrt::ManagedObject* type);

private:
    static void Internal_CreateScriptableObject(ScriptableObject* self);
};
} // namespace VantoEngine
