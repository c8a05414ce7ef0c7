#include "ScriptingAPI/Scenes/Resources.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<Object*(scriptrt::String*, scriptrt::ManagedObject*)>
    s_ResourcesLoad("VantoEngine.Resources::Load(System.String,System.Type)");
const Binding::InternalCall<ResourceRequest*(scriptrt::String*, scriptrt::ManagedObject*)>
    s_ResourcesLoadAsync("VantoEngine.Resources::LoadAsync(System.String,System.Type)");
const Binding::InternalCall<scriptrt::Array*(scriptrt::String*, scriptrt::ManagedObject*)>
    s_ResourcesLoadAll("VantoEngine.Resources::LoadAll(System.String,System.Type)");
const Binding::InternalCall<Object*(scriptrt::ManagedObject*, scriptrt::String*)>
    s_ResourcesGetBuiltinResource("VantoEngine.Resources::GetBuiltinResource(System.Type,System.String)");
const Binding::InternalCall<scriptrt::Array*(scriptrt::ManagedObject*)>
    s_ResourcesFindObjectsOfTypeAll("VantoEngine.Resources::FindObjectsOfTypeAll(System.Type)");
const Binding::InternalCall<void(Object*)>
    s_ResourcesUnloadAsset("VantoEngine.Resources::UnloadAsset(VantoEngine.Object)");
const Binding::InternalCall<void(ScriptableObject*)> s_ScriptableObjectInternalCreate(
    "VantoEngine.ScriptableObject::Internal_CreateScriptableObject(VantoEngine.ScriptableObject)");
const Binding::InternalCall<ScriptableObject*(scriptrt::String*)>
    s_ScriptableObjectCreateInstance("VantoEngine.ScriptableObject::CreateInstance(System.String)");
const Binding::InternalCall<ScriptableObject*(scriptrt::ManagedObject*)>
    s_ScriptableObjectCreateInstanceFromType("VantoEngine.ScriptableObject::CreateInstanceFromType(System.Type)");

EngineObjectArray* ResourcesObjects(scriptrt::Array* array)
{
    return scriptrt::ArrayAs<Object*>(CheckedArrayCast(array, Object::StaticClass()));
}
} // namespace

Object* ResourceRequest::get_asset()
{
    return Resources::Load(m_Path, m_Type);
}

Object* Resources::Load(scriptrt::String* path)
{
    return Load(path, SystemTypeOf<Object>());
}

Object* Resources::Load(scriptrt::String* path, scriptrt::ManagedObject* systemTypeInstance)
{
    return s_ResourcesLoad(path, systemTypeInstance);
}

ResourceRequest* Resources::LoadAsync(scriptrt::String* path)
{
    return LoadAsync(path, SystemTypeOf<Object>());
}

ResourceRequest* Resources::LoadAsync(scriptrt::String* path, scriptrt::ManagedObject* type)
{
    return s_ResourcesLoadAsync(path, type);
}

EngineObjectArray* Resources::LoadAll(scriptrt::String* path, scriptrt::ManagedObject* systemTypeInstance)
{
    return ResourcesObjects(s_ResourcesLoadAll(path, systemTypeInstance));
}

Object* Resources::GetBuiltinResource(scriptrt::ManagedObject* type, scriptrt::String* path)
{
    return s_ResourcesGetBuiltinResource(type, path);
}

EngineObjectArray* Resources::FindObjectsOfTypeAll(scriptrt::ManagedObject* type)
{
    return ResourcesObjects(s_ResourcesFindObjectsOfTypeAll(type));
}

void Resources::UnloadAsset(Object* assetToUnload)
{
    s_ResourcesUnloadAsset(assetToUnload);
}

ScriptableObject* ScriptableObject::New()
{
    auto* made = static_cast<ScriptableObject*>(scriptrt::ObjectNew(StaticClass()));
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a scriptable object.");
    made->Construct();
    return made;
}

void ScriptableObject::Construct()
{
    Internal_CreateScriptableObject(this);
}

void ScriptableObject::Internal_CreateScriptableObject(ScriptableObject* self)
{
    s_ScriptableObjectInternalCreate(self);
}

ScriptableObject* ScriptableObject::CreateInstance(scriptrt::String* className)
{
    return s_ScriptableObjectCreateInstance(className);
}

ScriptableObject* ScriptableObject::CreateInstance(scriptrt::ManagedObject* type)
{
    return CreateInstanceFromType(type);
}

ScriptableObject* ScriptableObject::CreateInstanceFromType(scriptrt::ManagedObject* type)
{
    return s_ScriptableObjectCreateInstanceFromType(type);
}

SCRIPTRT_CLASS(ResourceRequest, "VantoEngine.dll", "VantoEngine", "ResourceRequest", AsyncOperation)
{
    c.Sealed();
    c.AddField("m_Path", &ResourceRequest::m_Path, scriptrt::kFieldPrivate);
    c.AddField("m_Type", &ResourceRequest::m_Type, scriptrt::kFieldPrivate);
    c.AddMethod<&ResourceRequest::get_asset>("get_asset");
}

SCRIPTRT_CLASS(Resources, "VantoEngine.dll", "VantoEngine", "Resources", scriptrt::ManagedObject)
{
    using Self = Resources;
    c.Sealed();
    c.AddMethod<static_cast<Object* (*)(scriptrt::String*)>(&Self::Load)>("Load");
    c.AddMethod<static_cast<Object* (*)(scriptrt::String*, scriptrt::ManagedObject*)>(&Self::Load)>("Load");
    c.AddMethod<static_cast<ResourceRequest* (*)(scriptrt::String*)>(&Self::LoadAsync)>("LoadAsync");
    c.AddMethod<static_cast<ResourceRequest* (*)(scriptrt::String*, scriptrt::ManagedObject*)>(&Self::LoadAsync)>(
        "LoadAsync");
    c.AddMethod<static_cast<EngineObjectArray* (*)(scriptrt::String*, scriptrt::ManagedObject*)>(&Self::LoadAll)>(
        "LoadAll");
    c.AddMethod<static_cast<Object* (*)(scriptrt::ManagedObject*, scriptrt::String*)>(&Self::GetBuiltinResource)>(
        "GetBuiltinResource");
    c.AddMethod<&Self::FindObjectsOfTypeAll>("FindObjectsOfTypeAll");
    c.AddMethod<&Self::UnloadAsset>("UnloadAsset");
}

SCRIPTRT_CLASS(ScriptableObject, "VantoEngine.dll", "VantoEngine", "ScriptableObject", Object)
{
    using Self = ScriptableObject;
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<static_cast<ScriptableObject* (*)(scriptrt::String*)>(&Self::CreateInstance)>("CreateInstance");
    c.AddMethod<static_cast<ScriptableObject* (*)(scriptrt::ManagedObject*)>(&Self::CreateInstance)>("CreateInstance");
}
} // namespace VantoEngine
