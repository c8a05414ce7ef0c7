// The natives of VantoEngine.Object: copies, destruction, names, hide flags, searches and the
// survival of objects across scene loads.

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/ObjectUtility/ObjectCloning.h"
#include "Runtime/ObjectUtility/ObjectDescription.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingDestruction.h"
#include "Runtime/Scripting/ScriptingObjectQueries.h"

namespace
{
// The result of RequireNativeObject is dereferenced with no null check, here and in the other
// natives that use it, so they rely on it never returning null. The copy is a native object; the
// script receives its wrapper.
ScriptingObject* Object_Internal_CloneSingle(ScriptingObject* source)
{
    return GetOrCreateScriptingWrapper(CloneObject(*RequireNativeObject<Object>(source)));
}

ScriptingObject* Object_Internal_CloneSingleWithParent(ScriptingObject* source, ScriptingObject* parent,
                                                       bool worldPositionStays)
{
    // Separate statements fix the order of the two lookups: the source is resolved before the
    // parent. As arguments of one call, their order would be unspecified.
    Object* original = RequireNativeObject<Object>(source);
    Transform* into = RequireNativeObject<Transform>(parent);
    return GetOrCreateScriptingWrapper(CloneObjectWithParent(*original, *into, worldPositionStays));
}

// Position and rotation arrive as pointers and are dereferenced unchecked, so the caller must pass
// valid addresses for both.
ScriptingObject* Object_INTERNAL_CALL_Internal_InstantiateSingle(ScriptingObject* source, const Vector3f* position,
                                                                 const Quaternionf* rotation)
{
    Object* original = RequireNativeObject<Object>(source);
    return GetOrCreateScriptingWrapper(InstantiateObject(*original, *position, *rotation));
}

ScriptingObject* Object_INTERNAL_CALL_Internal_InstantiateSingleWithParent(ScriptingObject* source,
                                                                           ScriptingObject* parent,
                                                                           const Vector3f* position,
                                                                           const Quaternionf* rotation)
{
    Object* original = RequireNativeObject<Object>(source);
    Transform* into = RequireNativeObject<Transform>(parent);
    // No worldPositionStays choice exists on this path; the position and rotation are handed over
    // together with the parent.
    return GetOrCreateScriptingWrapper(InstantiateObjectWithParent(*original, *into, *position, *rotation));
}

int32_t Object_GetOffsetOfInstanceIDInCPlusPlusObject()
{
    return static_cast<int32_t>(Object::GetInstanceIDOffset());
}

void Object_EnsureRunningOnMainThread()
{
    EnsureRunningOnMainThread();
}

void Object_Destroy(ScriptingObject* object, float delay)
{
    // Passes on an instance ID rather than a native pointer, so this function never dereferences
    // the target. The table binds it under two names, Destroy and DestroyObject, and a change here
    // affects both.
    DestroyObjectFromScripting(ScriptingObjectToInstanceID(object), delay);
}

void Object_DestroyImmediate(ScriptingObject* object, bool allowDestroyingAssets)
{
    // The pointer goes on unchecked, which leaves the handling of null to
    // DestroyImmediateFromScripting.
    DestroyImmediateFromScripting(ScriptingObjectToNativePtr(object), allowDestroyingAssets);
}

ScriptingArray* Object_FindObjectsOfType(ScriptingObject* systemType)
{
    return FindAllObjectsOfType(systemType, kFindSceneObjectsOnly);
}

ScriptingArray* Object_FindObjectsOfTypeIncludingAssets(ScriptingObject* systemType)
{
    // Differs from Object_FindObjectsOfType only in the scope flag, which widens the search from
    // scene objects to loaded objects and assets.
    return FindAllObjectsOfType(systemType, kFindLoadedObjectsAndAssets);
}

ScriptingString* Object_get_name(ScriptingObject* self)
{
    return CreateScriptingStringFromCString(RequireNativeObject<Object>(self)->GetName());
}

void Object_set_name(ScriptingObject* self, ICallString name)
{
    Object* object = RequireNativeObject<Object>(self);
    // This local owns the UTF-8 bytes that c_str() points into, so it has to stay alive until
    // SetName returns.
    const EngineString text = name.ToUTF8();
    object->SetName(text.c_str());
}

void Object_DontDestroyOnLoad(ScriptingObject* object)
{
    // A wrapper without a native object is ignored here, whereas the name and hide flag accessors
    // require one. The cast drops the result of the call, so the script is not told the outcome.
    if (Object* native = ScriptingObjectToNativePtr(object))
        static_cast<void>(GetRuntimeSceneManager().DontDestroyOnLoad(*native));
}

int32_t Object_get_hideFlags(ScriptingObject* self)
{
    return static_cast<int32_t>(RequireNativeObject<Object>(self)->GetHideFlags());
}

void Object_set_hideFlags(ScriptingObject* self, int32_t flags)
{
    // Replaces the whole set of flags, without masking. The cast keeps the bit pattern: -1 from
    // the script becomes 0xFFFFFFFF.
    RequireNativeObject<Object>(self)->SetHideFlags(static_cast<uint32_t>(flags));
}

// A destroyed self describes itself as "null" instead of raising.
ScriptingString* Object_ToString(ScriptingObject* self)
{
    return ScriptingStringNew(GetObjectDescription(ScriptingObjectToNativePtr(self)));
}

bool Object_DoesObjectWithInstanceIDExist(int32_t instanceID)
{
    // ID 0 is answered at once, without taking the registry lock or asking about a file.
    if (instanceID == 0)
        return false;
    // The lock covers only the lookup, and the pointer is reduced to a bool while it is held, so
    // no object pointer is used after the unlock. IsObjectAvailable runs outside the lock, and
    // only when the object was not found loaded.
    LockObjectRegistry();
    const bool loaded = FindObjectInRegistry(instanceID) != nullptr;
    UnlockObjectRegistry();
    // Not loaded, but still readable from its file.
    return loaded || IsObjectAvailable(instanceID);
}

// Expands to the braced initializer of one table entry. The cast erases the function's signature,
// so the compiler cannot check it against the script declaration: parameter and return types must
// be kept in step by hand.
#define OBJBIND_CALL(name, function)                                                                                   \
    {                                                                                                                  \
        name, reinterpret_cast<const void*>(&function)                                                                 \
    }

// The strings are the names that get bound, independent of the C++ function names. Two functions
// appear twice: Object_Destroy, and Object_FindObjectsOfType, which also serves
// FindSceneObjectsOfType.
const InternalCallEntry kObjectCalls[] = {
    OBJBIND_CALL("Internal_CloneSingle", Object_Internal_CloneSingle),
    OBJBIND_CALL("Internal_CloneSingleWithParent", Object_Internal_CloneSingleWithParent),
    OBJBIND_CALL("INTERNAL_CALL_Internal_InstantiateSingle", Object_INTERNAL_CALL_Internal_InstantiateSingle),
    OBJBIND_CALL("INTERNAL_CALL_Internal_InstantiateSingleWithParent",
                 Object_INTERNAL_CALL_Internal_InstantiateSingleWithParent),
    OBJBIND_CALL("GetOffsetOfInstanceIDInCPlusPlusObject", Object_GetOffsetOfInstanceIDInCPlusPlusObject),
    OBJBIND_CALL("EnsureRunningOnMainThread", Object_EnsureRunningOnMainThread),
    OBJBIND_CALL("Destroy", Object_Destroy),
    OBJBIND_CALL("DestroyImmediate", Object_DestroyImmediate),
    OBJBIND_CALL("FindObjectsOfType", Object_FindObjectsOfType),
    OBJBIND_CALL("get_name", Object_get_name),
    OBJBIND_CALL("set_name", Object_set_name),
    OBJBIND_CALL("DontDestroyOnLoad", Object_DontDestroyOnLoad),
    OBJBIND_CALL("get_hideFlags", Object_get_hideFlags),
    OBJBIND_CALL("set_hideFlags", Object_set_hideFlags),
    OBJBIND_CALL("DestroyObject", Object_Destroy),
    OBJBIND_CALL("FindSceneObjectsOfType", Object_FindObjectsOfType),
    OBJBIND_CALL("FindObjectsOfTypeIncludingAssets", Object_FindObjectsOfTypeIncludingAssets),
    OBJBIND_CALL("ToString", Object_ToString),
    OBJBIND_CALL("DoesObjectWithInstanceIDExist", Object_DoesObjectWithInstanceIDExist),
};
// Constructed during static initialization, so no explicit call is needed here. It must stay below
// kObjectCalls: within one source file, such objects are initialized in order of definition.
const InternalCallRegistrar s_ObjectCalls("VantoEngine.Object", kObjectCalls);
#undef OBJBIND_CALL
} // namespace
