/*
 * Implements the native side of the managed Resources class: blocking and asynchronous loads by
 * path, built-in resources, object searches and unloading. Load and LoadAll fold the path, select
 * entries from the ResourceManager table and pass each one to ResourceOfType, which loads it,
 * preloads its dependencies and checks its managed type. LoadAsync leaves the work to a load
 * operation and hands that operation to a managed request object. The table at the end binds these
 * functions to their managed names.
 */
#include "Runtime/Resources/ResourcesBindings.h"

#include <vector>

#include "Runtime/Core/Interfaces/IProceduralMaterialSystem.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Loading/LoadOperation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TypeRegistry.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingDestruction.h"
#include "Runtime/Scripting/ScriptingObjectQueries.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
// The engine class a managed class stands for, or null.
const TypeRecord* NativeTypeOfScriptingClass(ScriptingClass* klass)
{
    // Without this test a null class would match the first engine type whose class lookup gives
    // null.
    if (klass == nullptr)
        return nullptr;
    const TypeRegistry& registry = GetTypeRegistry();
    // The loop has no upper bound of its own; it relies on the registry returning null for the
    // first index past its last type.
    for (uint32_t index = 0;; ++index)
    {
        const TypeRecord* type = registry.GetTypeByRuntimeTypeIndex(index);
        if (type == nullptr)
            return nullptr;
        if (GetScriptingClassForNativeType(*type) == klass)
            return type;
    }
}

ScriptingObject* Resources_GetBuiltinResource(ScriptingObject* systemType, ICallString path)
{
    BuiltinResourceManager* manager = GetBuiltinResourceManager();
    if (manager == nullptr)
    {
        // Checked here too, so that an empty path raises the same exception whether or not the
        // manager exists.
        if (path.Length() == 0)
            RaiseArgumentException("Invalid path");
        return nullptr;
    }
    return GetBuiltinResourceForScripting(*manager, systemType, path);
}

// Paths are stored lower case; only ASCII letters are folded.
EngineString LowerCasePath(ICallString path)
{
    EngineString text = path.ToUTF8();
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The entry's object (loaded with its dependencies) when its managed class derives from the
// requested one; else, for a game object, its own first component of that type; else null.
ScriptingObject* ResourceOfType(const ResourceManager& resources, int32_t instanceID, ScriptingClass* requested,
                                ScriptingObject* systemType)
{
    Object* object = InstanceIDToObjectThreadSafe(instanceID, false);
    if (object == nullptr)
        return nullptr;
    // Runs before the type is checked, so an entry that turns out to have the wrong type has still
    // had its dependencies loaded.
    resources.PreloadDependencies(instanceID);
    ScriptingObject* wrapper = GetOrCreateScriptingWrapper(object);
    if (wrapper != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), requested))
        return wrapper;
    // Lets a prefab be requested by component type: asking for a component class at a game
    // object's path gives the component, not the game object.
    if (!object->IsDerivedFrom(&TypeOf::GameObject))
        return nullptr;
    ScriptingComponentQuery query;
    query.gameObject = static_cast<GameObject*>(object);
    query.systemType = systemType;
    query.firstOnly = true;
    // Components that are inactive count as well, so the result doesn't depend on the object's
    // active state.
    query.includeInactive = true;
    return GetComponentsImplementation(query);
}

// A blocking load returns with the procedural materials it brought generated.
void WaitForProceduralMaterials()
{
    if (IProceduralMaterialSystem* materials = GetProceduralMaterialSystem())
        materials->WaitForAll();
}

ScriptingObject* Resources_Load(ICallString path, ScriptingObject* systemType)
{
    // Comes before the manager is looked up, so a null type raises even when there is no resource
    // table.
    RaiseIfNull(systemType);
    ScriptingClass* requested = scriptrt::ClassFromSystemType(systemType);
    const ResourceManager* resources = GetResourceManager();
    if (resources == nullptr)
        return nullptr;
    const EngineString lowerPath = LowerCasePath(path);
    const ResourceManager::Range range = resources->GetResourcesWithPath(lowerPath.c_str());
    ScriptingObject* found = nullptr;
    // Several objects may share a path, such as a texture and a font at "ui/hero". They are tried
    // in stored order until one fits, and the rest are not loaded by this call.
    for (auto entry = range.first; entry != range.second && found == nullptr; ++entry)
        found = ResourceOfType(*resources, entry->second, requested, systemType);
    // Also reached when nothing matched, since the entries tried may have brought materials in.
    WaitForProceduralMaterials();
    return found;
}

ScriptingArray* Resources_LoadAll(ICallString path, ScriptingObject* systemType)
{
    // Null is an error, while the empty string is a valid query that selects the whole table.
    if (path.IsNull())
        RaiseArgumentException("Input path is null.");
    RaiseIfNull(systemType);
    ScriptingClass* requested = scriptrt::ClassFromSystemType(systemType);
    const EngineString folder = LowerCasePath(path);
    // Holds identifiers, which are turned back into managed objects when the array is filled. For
    // a game object matched through a component, it is the component's identifier.
    std::vector<int32_t, stl_allocator<int32_t, kMemResource>> found;
    if (const ResourceManager* resources = GetResourceManager())
    {
        const ResourceManager::Range range = resources->GetAllResources();
        // A folder query is a prefix match with case folding on both sides, which equal_range
        // can't answer, so each entry is tested. Results therefore come in key order.
        for (auto entry = range.first; entry != range.second; ++entry)
        {
            if (!ResourcePathMatchesFolder(entry->first.c_str(), entry->first.size(), folder.c_str(), folder.size()))
                continue;
            if (ScriptingObject* object = ResourceOfType(*resources, entry->second, requested, systemType))
                found.push_back(ScriptingObjectToInstanceID(object));
        }
        WaitForProceduralMaterials();
    }
    ScriptingClass* objectClass = GetCommonScriptingClasses()->object;
    if (objectClass == nullptr)
        return nullptr; // no engine assembly
    // The element class is the root Object class, whatever type was asked for.
    ScriptingArray* array = CreateScriptingArray(objectClass, sizeof(void*), found.size());
    for (size_t i = 0; i < found.size(); ++i)
        SetScriptingArrayElement(array, i, InstanceIDToScriptingObject(found[i]));
    return array;
}

// The request's two fields after the operation pointer it inherits: the caller's path and the type.
void StoreRequestField(ScriptingObject* request, const char* name, ScriptingObject* value)
{
    ScriptingField* field = ScriptingClassGetFieldByName(ScriptingObjectGetClass(request), name);
    // Writes straight into the managed object at the field's byte offset, so the named field must
    // hold an object reference. A class without the field is left untouched.
    if (field != nullptr)
        *reinterpret_cast<ScriptingObject**>(reinterpret_cast<uint8_t*>(request) + ScriptingFieldGetOffset(field)) =
            value;
}

// The managed ResourceRequest takes over the operation's reference.
ScriptingObject* Resources_LoadAsync(ICallString path, ScriptingObject* systemType)
{
    const EngineString lowerPath = LowerCasePath(path);
    // The load is created from the path alone; the requested type is only recorded in the request
    // below.
    LoadResourceOperation* operation = CreateLoadResourceOperation(lowerPath.c_str());
    ScriptingClass* requestClass = GetCommonScriptingClasses()->resourceRequest;
    ScriptingObject* request = requestClass != nullptr ? CreateScriptingObject(requestClass) : nullptr;
    if (request == nullptr)
    {
        operation->Release(); // the load goes on; nobody can ask for its asset
        return nullptr;
    }
    // Converted to the base class first, because the request inherits its pointer field from the
    // managed AsyncOperation and the address is stored untyped. No Release follows on this path:
    // the reference now belongs to the request.
    SetScriptingWrapperPointer(request, static_cast<AsyncOperation*>(operation));
    // Keeps the caller's own spelling, not the folded copy used for the lookup.
    StoreRequestField(request, "m_Path", path.GetString());
    StoreRequestField(request, "m_Type", systemType);
    return request;
}

ScriptingArray* Resources_FindObjectsOfTypeAll(ScriptingObject* systemType)
{
    return FindAllObjectsOfType(systemType, kFindEverythingIncludingHidden);
}

void Resources_UnloadAsset(ScriptingObject* asset)
{
    UnloadAssetFromScripting(ScriptingObjectToNativePtr(asset));
}

// The casts erase the signatures, so the compiler can't check them: a change to a function's
// parameters has to be matched by the managed declaration and by callers that resolve the name.
const InternalCallEntry kResourcesCalls[] = {
    {"FindObjectsOfTypeAll", reinterpret_cast<const void*>(&Resources_FindObjectsOfTypeAll)},
    {"Load", reinterpret_cast<const void*>(&Resources_Load)},
    {"LoadAll", reinterpret_cast<const void*>(&Resources_LoadAll)},
    {"LoadAsync", reinterpret_cast<const void*>(&Resources_LoadAsync)},
    {"GetBuiltinResource", reinterpret_cast<const void*>(&Resources_GetBuiltinResource)},
    {"UnloadAsset", reinterpret_cast<const void*>(&Resources_UnloadAsset)},
};
const InternalCallRegistrar s_ResourcesCalls("VantoEngine.Resources", kResourcesCalls);
} // namespace

ScriptingObject* GetBuiltinResourceForScripting(BuiltinResourceManager& manager, ScriptingObject* systemType,
                                                ICallString path)
{
    if (path.Length() == 0)
        RaiseArgumentException("Invalid path");
    ScriptingClass* requested = scriptrt::ClassFromSystemType(systemType);
    const EngineString name = path.ToUTF8();
    // A class that stands for no engine type gives a null type here. The manager is still asked,
    // so it can report the missing resource.
    Object* resource = manager.GetResource(NativeTypeOfScriptingClass(requested), name.c_str());
    ScriptingObject* wrapper = GetOrCreateScriptingWrapper(resource);
    if (wrapper == nullptr || requested == nullptr ||
        !scriptrt::ClassIsSubclassOf(ScriptingObjectGetClass(wrapper), requested, false))
        return nullptr;
    return wrapper;
}

bool ResourcePathMatchesFolder(const char* entry, size_t entryLength, const char* query, size_t queryLength)
{
    // Keeps the loop below inside the entry. It also means "ui/" doesn't match the entry "ui".
    if (entryLength < queryLength)
        return false;
    // Must come before the final test, which reads query[queryLength - 1].
    if (queryLength == 0)
        return true;
    for (size_t i = 0; i < queryLength; ++i)
    {
        char a = entry[i];
        char b = query[i];
        // The entry is folded too, so a path stored as "Upper/Case" is found by the folder query
        // "upper", although a lookup by exact path misses it.
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    // "ui" must not match "uikit/button": past the query the entry has to continue with a folder.
    if (entryLength > queryLength && entry[queryLength] != '/')
        return query[queryLength - 1] == '/';
    return true;
}
