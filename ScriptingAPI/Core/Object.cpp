/*
 * Carries the operations of engine-object handles across to the engine. A call from game code
 * lands in a thin method, which passes the handle to a file-level InternalCall bound to one engine
 * entry by its signature string. Equality, the null check before a copy, the choice between a
 * parented and an unparented copy, and the read of the instance identifier are decided on this
 * side. The static identifier offset is the one piece of state shared between handles, and it is
 * filled on first use. The registration blocks at the end describe the class and its flags enum to
 * the script runtime by name.
 */
#include "ScriptingAPI/Core/Object.h"

#include <atomic>
#include <cstring>

#include "Runtime/Scripting/ScriptingObject.h"
#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// The engine reads and writes the native pointer at a fixed offset, without the class's metadata.
// The class is polymorphic (its vtable pointer is the class word), so offsetof is only
// conditionally supported here; both compilers the project uses give the real offset.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(VantoEngine::Object, m_NativePtr) == kScriptingNativePointerOffset,
              "the engine reads VantoEngine.Object's native pointer right after the object header");
#pragma GCC diagnostic pop

namespace VantoEngine
{
namespace
{
using scriptrt::ManagedObject;
using scriptrt::String;

// Text of the System.ArgumentException that CheckNullArgument raises for the Instantiate
// overloads.
constexpr const char* kObjectInstantiateNull = "The Object you want to instantiate is null.";

// In each of these bindings the template argument and the signature string describe the same call,
// so they have to change together. An instance member such as get_name() takes the handle as an
// extra first C++ parameter that the string does not list.
const Binding::InternalCall<Object*(Object*)>
    s_ObjectCloneSingle("VantoEngine.Object::Internal_CloneSingle(VantoEngine.Object)");
const Binding::InternalCall<Object*(Object*, Transform*, bool)> s_ObjectCloneSingleWithParent(
    "VantoEngine.Object::Internal_CloneSingleWithParent(VantoEngine.Object,VantoEngine.Transform,System.Boolean)");
// The structs cross by address here, which is why the string writes them with '&' and the C++ side
// takes pointers.
const Binding::InternalCall<Object*(Object*, const Vector3*, const Quaternion*)> s_ObjectInstantiateSingle(
    "VantoEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle(VantoEngine.Object,VantoEngine.Vector3&,"
    "VantoEngine.Quaternion&)");
const Binding::InternalCall<Object*(Object*, Transform*, const Vector3*, const Quaternion*)>
    s_ObjectInstantiateSingleWithParent("VantoEngine.Object::INTERNAL_CALL_Internal_InstantiateSingleWithParent("
                                        "VantoEngine.Object,VantoEngine.Transform,VantoEngine.Vector3&,"
                                        "VantoEngine.Quaternion&)");
const Binding::InternalCall<int32_t()>
    s_ObjectInstanceIDOffset("VantoEngine.Object::GetOffsetOfInstanceIDInCPlusPlusObject()");
const Binding::InternalCall<void(Object*, float)>
    s_ObjectDestroy("VantoEngine.Object::Destroy(VantoEngine.Object,System.Single)");
const Binding::InternalCall<void(Object*, bool)>
    s_ObjectDestroyImmediate("VantoEngine.Object::DestroyImmediate(VantoEngine.Object,System.Boolean)");
const Binding::InternalCall<void(Object*, float)>
    s_ObjectDestroyObject("VantoEngine.Object::DestroyObject(VantoEngine.Object,System.Single)");
const Binding::InternalCall<void(Object*)>
    s_ObjectDontDestroyOnLoad("VantoEngine.Object::DontDestroyOnLoad(VantoEngine.Object)");
const Binding::InternalCall<String*(Object*)> s_ObjectGetName("VantoEngine.Object::get_name()");
const Binding::InternalCall<void(Object*, String*)> s_ObjectSetName("VantoEngine.Object::set_name(System.String)");
const Binding::InternalCall<String*(Object*)> s_ObjectToString("VantoEngine.Object::ToString()");
const Binding::InternalCall<HideFlags(Object*)> s_ObjectGetHideFlags("VantoEngine.Object::get_hideFlags()");
const Binding::InternalCall<void(Object*, HideFlags)>
    s_ObjectSetHideFlags("VantoEngine.Object::set_hideFlags(VantoEngine.HideFlags)");
using ObjectFind = scriptrt::TypedArray<Object*>*(ManagedObject*);
const Binding::InternalCall<ObjectFind> s_ObjectFindObjectsOfType("VantoEngine.Object::FindObjectsOfType(System.Type)");
const Binding::InternalCall<ObjectFind>
    s_ObjectFindSceneObjectsOfType("VantoEngine.Object::FindSceneObjectsOfType(System.Type)");
const Binding::InternalCall<ObjectFind>
    s_ObjectFindIncludingAssets("VantoEngine.Object::FindObjectsOfTypeIncludingAssets(System.Type)");
const Binding::InternalCall<bool(int32_t)>
    s_ObjectDoesExist("VantoEngine.Object::DoesObjectWithInstanceIDExist(System.Int32)");
const Binding::InternalCall<void()> s_ObjectEnsureMainThread("VantoEngine.Object::EnsureRunningOnMainThread()");

// Reads the value's class, so the value must not be null; Equals tests for that first.
bool IsEngineObject(const ManagedObject* value)
{
    return scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(value), Object::StaticClass(), false);
}
} // namespace

// One offset serves every handle. The unset mark is -1 because 0 is a usable offset: the
// identifier may sit at the very start of the native object.
int32_t Object::s_InstanceIDOffset = -1;

// Reads the identifier straight out of native memory, so only the first lookup costs an engine
// call. With an offset of 0 and a native object that begins with 4321, the result is 4321.
int32_t Object::GetInstanceID()
{
    // Comes before the offset lookup, so a dead handle neither asks the engine nor reads through a
    // null address.
    if (m_NativePtr == nullptr)
        return 0;
    // Racing first callers store the same value; relaxed atomics keep that race defined.
    std::atomic_ref<int32_t> offsetSlot(s_InstanceIDOffset);
    // Relaxed order is enough because the number stands alone: no other data is published through
    // this slot.
    int32_t offset = offsetSlot.load(std::memory_order_relaxed);
    if (offset == -1)
    {
        // Several threads can get here before the first store is seen, so the engine may be asked
        // more than once, at most once by each racing thread.
        offset = s_ObjectInstanceIDOffset();
        offsetSlot.store(offset, std::memory_order_relaxed);
    }
    int32_t instanceID = 0;
    // The offset counts bytes, hence the char pointer. Copying the bytes avoids reading an int32_t
    // through a pointer of unrelated type.
    std::memcpy(&instanceID, static_cast<const char*>(m_NativePtr) + static_cast<intptr_t>(offset), sizeof instanceID);
    return instanceID;
}

// Agrees with Equals, since two different handles never compare equal, and does not depend on
// whether the native object still exists.
int32_t Object::GetHashCode()
{
    // The root object's own member: dictionaries keyed by engine objects hash them through this.
    return scriptrt::ObjectGetHashCode(this);
}

bool Object::Equals(ManagedObject* other)
{
    // Null stays null here, and so does a value of a foreign class; the next test separates the
    // two.
    Object* engineObject = other != nullptr && IsEngineObject(other) ? static_cast<Object*>(other) : nullptr;
    // Without this exit a foreign value would go on as null, and a dead handle would then equal,
    // say, a string.
    if (other != nullptr && engineObject == nullptr)
        return false;
    // With a null argument this is true exactly when this handle is dead.
    return CompareBaseObjects(this, engineObject);
}

String* Object::ToString()
{
    return s_ObjectToString(this);
}

// Like the other name and flag accessors, it makes no liveness check: a dead handle is passed to
// the engine as it is.
String* Object::get_name()
{
    return s_ObjectGetName(this);
}

void Object::set_name(String* value)
{
    s_ObjectSetName(this, value);
}

HideFlags Object::get_hideFlags()
{
    return s_ObjectGetHideFlags(this);
}

void Object::set_hideFlags(HideFlags value)
{
    s_ObjectSetHideFlags(this, value);
}

// Callers go straight on to the engine call afterwards, so they rely on the raise to leave the
// method.
void Object::CheckNullArgument(ManagedObject* value, const char* message)
{
    // A plain reference test: a dead handle passes.
    if (value == nullptr)
    {
        ManagedObject* exception =
            scriptrt::ExceptionFromNameMessage(scriptrt::GetCoreLibraryImage(), "System", "ArgumentException", message);
        scriptrt::Raise(exception);
    }
}

// The parameters are by-value copies, so their addresses hold for the length of the call and the
// caller's own values are not exposed.
Object* Object::Internal_InstantiateSingle(Object* data, Vector3 position, Quaternion rotation)
{
    return s_ObjectInstantiateSingle(data, &position, &rotation);
}

Object* Object::Internal_InstantiateSingleWithParent(Object* data, Transform* parent, Vector3 position,
                                                     Quaternion rotation)
{
    return s_ObjectInstantiateSingleWithParent(data, parent, &position, &rotation);
}

Object* Object::Instantiate(Object* original)
{
    CheckNullArgument(original, kObjectInstantiateNull);
    return s_ObjectCloneSingle(original);
}

Object* Object::Instantiate(Object* original, Vector3 position, Quaternion rotation)
{
    CheckNullArgument(original, kObjectInstantiateNull);
    return Internal_InstantiateSingle(original, position, rotation);
}

Object* Object::Instantiate(Object* original, Vector3 position, Quaternion rotation, Transform* parent)
{
    // Uses the engine's equality rule, not a pointer test: a parent whose native object was
    // destroyed is a non-null handle, yet counts as no parent, and the copy is made unparented.
    if (op_Equality(parent, nullptr))
        return Internal_InstantiateSingle(original, position, rotation);
    CheckNullArgument(original, kObjectInstantiateNull);
    return Internal_InstantiateSingleWithParent(original, parent, position, rotation);
}

// Leaves worldPositionStays off; callers that want it pass it explicitly.
Object* Object::Instantiate(Object* original, Transform* parent)
{
    return Instantiate(original, parent, false);
}

Object* Object::Instantiate(Object* original, Transform* parent, bool worldPositionStays)
{
    // Without a live parent worldPositionStays has no effect and is dropped, so a null parent with
    // true gives the same plain clone as with false.
    if (op_Equality(parent, nullptr))
        return s_ObjectCloneSingle(original);
    CheckNullArgument(original, kObjectInstantiateNull);
    return s_ObjectCloneSingleWithParent(original, parent, worldPositionStays);
}

// Leaves m_NativePtr alone. The handle turns dead only when the engine destroys the native object
// and clears the pointer, so liveness after this call is the engine's to decide.
void Object::Destroy(Object* object, float delay)
{
    s_ObjectDestroy(object, delay);
}

void Object::DestroyImmediate(Object* object, bool allowDestroyingAssets)
{
    s_ObjectDestroyImmediate(object, allowDestroyingAssets);
}

void Object::DestroyObject(Object* object, float delay)
{
    s_ObjectDestroyObject(object, delay);
}

void Object::DontDestroyOnLoad(Object* target)
{
    s_ObjectDontDestroyOnLoad(target);
}

// The engine's array is handed back untouched, null included, so callers must tell null from empty
// as FindObjectOfType does.
scriptrt::TypedArray<Object*>* Object::FindObjectsOfType(ManagedObject* type)
{
    return s_ObjectFindObjectsOfType(type);
}

scriptrt::TypedArray<Object*>* Object::FindSceneObjectsOfType(ManagedObject* type)
{
    return s_ObjectFindSceneObjectsOfType(type);
}

scriptrt::TypedArray<Object*>* Object::FindObjectsOfTypeIncludingAssets(ManagedObject* type)
{
    return s_ObjectFindIncludingAssets(type);
}

// Runs the full search and keeps element 0: two objects found give the first, an empty array gives
// null.
Object* Object::FindObjectOfType(ManagedObject* type)
{
    scriptrt::TypedArray<Object*>* found = FindObjectsOfType(type);
    // Has to precede Length(), which would otherwise be called on a null array.
    if (found == nullptr)
        RaiseNullReference();
    return found->Length() == 0 ? nullptr : (*found)[0];
}

// Takes a bare number, such as one kept from GetInstanceID, so no handle is needed to ask.
bool Object::DoesObjectWithInstanceIDExist(int32_t instanceID)
{
    return s_ObjectDoesExist(instanceID);
}

void Object::EnsureRunningOnMainThread()
{
    s_ObjectEnsureMainThread();
}

// The runtime finds members by the names given here, so a new method stays unknown to it until it
// is added. The typed templates of the header have no entry of their own.
SCRIPTRT_CLASS(Object, "VantoEngine.dll", "VantoEngine", "Object", scriptrt::ManagedObject)
{
    // Private to the runtime's metadata although the C++ member is public.
    c.AddField("m_NativePtr", &Object::m_NativePtr, scriptrt::kFieldPrivate);
    c.AddStaticField("s_InstanceIDOffset", &Object::s_InstanceIDOffset, scriptrt::kFieldPrivate);
    c.AddMethod<&Object::GetInstanceID>("GetInstanceID");
    c.AddMethod<&Object::GetNativePtr>("GetNativePtr");
    // This entry and the next two carry the virtual flag because the root object type declares the
    // same members.
    c.AddMethod<&Object::GetHashCode>("GetHashCode", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Object::Equals>("Equals", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Object::ToString>("ToString", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Object::get_name>("get_name");
    c.AddMethod<&Object::set_name>("set_name");
    c.AddMethod<&Object::CompareBaseObjects>("CompareBaseObjects");
    c.AddMethod<&Object::op_Equality>("op_Equality");
    c.AddMethod<&Object::op_Inequality>("op_Inequality");
    c.AddMethod<&Object::op_Implicit>("op_Implicit");
    // The name is overloaded, so the cast to an exact function pointer type selects which overload
    // is registered; all five go in under one name.
    c.AddMethod<static_cast<Object* (*)(Object*)>(&Object::Instantiate)>("Instantiate");
    c.AddMethod<static_cast<Object* (*)(Object*, Vector3, Quaternion)>(&Object::Instantiate)>("Instantiate");
    c.AddMethod<static_cast<Object* (*)(Object*, Vector3, Quaternion, Transform*)>(&Object::Instantiate)>(
        "Instantiate");
    c.AddMethod<static_cast<Object* (*)(Object*, Transform*)>(&Object::Instantiate)>("Instantiate");
    c.AddMethod<static_cast<Object* (*)(Object*, Transform*, bool)>(&Object::Instantiate)>("Instantiate");
    c.AddMethod<static_cast<void (*)(Object*, float)>(&Object::Destroy)>("Destroy");
    c.AddMethod<static_cast<void (*)(Object*)>(&Object::Destroy)>("Destroy");
    c.AddMethod<static_cast<void (*)(Object*, bool)>(&Object::DestroyImmediate)>("DestroyImmediate");
    c.AddMethod<static_cast<void (*)(Object*)>(&Object::DestroyImmediate)>("DestroyImmediate");
    c.AddMethod<static_cast<void (*)(Object*, float)>(&Object::DestroyObject)>("DestroyObject");
    c.AddMethod<static_cast<void (*)(Object*)>(&Object::DestroyObject)>("DestroyObject");
    c.AddMethod<&Object::DontDestroyOnLoad>("DontDestroyOnLoad");
    c.AddMethod<&Object::get_hideFlags>("get_hideFlags");
    c.AddMethod<&Object::set_hideFlags>("set_hideFlags");
    // The cast is needed because a template form shares this name; the two searches below have a
    // single form and go without.
    c.AddMethod<static_cast<scriptrt::TypedArray<Object*>* (*)(ManagedObject*)>(&Object::FindObjectsOfType)>(
        "FindObjectsOfType");
    c.AddMethod<&Object::FindSceneObjectsOfType>("FindSceneObjectsOfType");
    c.AddMethod<&Object::FindObjectsOfTypeIncludingAssets>("FindObjectsOfTypeIncludingAssets");
    c.AddMethod<static_cast<Object* (*)(ManagedObject*)>(&Object::FindObjectOfType)>("FindObjectOfType");
    c.AddMethod<&Object::DoesObjectWithInstanceIDExist>("DoesObjectWithInstanceIDExist");
    c.AddMethod<&Object::EnsureRunningOnMainThread>("EnsureRunningOnMainThread");
}
} // namespace VantoEngine

// Single flags are powers of two and combine by addition. The numbers are literals, so a change to
// the C++ enum has to be repeated here.
SCRIPTRT_ENUM(VantoEngine::HideFlags, HideFlags, "VantoEngine.dll", "VantoEngine", "HideFlags")
{
    c.EnumValue("None", 0);
    c.EnumValue("HideInHierarchy", 1);
    c.EnumValue("HideInInspector", 2);
    c.EnumValue("DontSaveInEditor", 4);
    c.EnumValue("NotEditable", 8);
    c.EnumValue("DontSaveInBuild", 16);
    c.EnumValue("DontUnloadUnusedAsset", 32);
    // 4 + 16 + 32: both DontSave flags and DontUnloadUnusedAsset.
    c.EnumValue("DontSave", 52);
    // DontSave's 52 plus HideInHierarchy (1) and NotEditable (8); HideInInspector (2) is not part
    // of it.
    c.EnumValue("HideAndDontSave", 61);
}
