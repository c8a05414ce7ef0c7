/*
 * Forwards the scripting-side game object to the engine: each operation passes the handle and its
 * arguments to a native bound by name at the top. Convenience overloads fill in defaults and call
 * the fuller form, so a default is decided in one place. Plural lookups meet in
 * GetComponentsInternal, whose untyped result is checked before it is returned as an array. A
 * handle made by New has no native object until Construct runs, so creation has to come before any
 * other call on it. The class block at the end registers the methods with the runtime under their
 * scripting names.
 */
#include "ScriptingAPI/Core/GameObject.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
using scriptrt::ManagedObject;
using scriptrt::String;
using GameObjectSend = void(GameObject*, String*, ManagedObject*, SendMessageOptions);

// The template argument and the string describe the same native and have to change together. For
// an instance method the receiver is an explicit first C++ parameter that the string leaves out:
// GetComponent(System.Type) takes a GameObject* and a type. This creation call is static on the
// scripting side, so its string does list the object.
const Binding::InternalCall<void(GameObject*, String*)>
    s_GameObjectCreate("VantoEngine.GameObject::Internal_CreateGameObject(VantoEngine.GameObject,System.String)");
const Binding::InternalCall<Component*(GameObject*, ManagedObject*)>
    s_GameObjectGetComponent("VantoEngine.GameObject::GetComponent(System.Type)");
// The component comes back through the pointer argument; GetComponentFastPath does not read the
// declared return value.
const Binding::InternalCall<ManagedObject*(GameObject*, ManagedObject*, void*)>
    s_GameObjectFastPath("VantoEngine.GameObject::GetComponentFastPath(System.Type,System.IntPtr)");
const Binding::InternalCall<Component*(GameObject*, String*)>
    s_GameObjectGetByName("VantoEngine.GameObject::GetComponentByName(System.String)");
const Binding::InternalCall<Component*(GameObject*, ManagedObject*)>
    s_GameObjectAddComponent("VantoEngine.GameObject::Internal_AddComponentWithType(System.Type)");
const Binding::InternalCall<Transform*(GameObject*)>
    s_GameObjectGetTransform("VantoEngine.GameObject::get_transform()");
const Binding::InternalCall<void(GameObject*, bool)>
    s_GameObjectSetActive("VantoEngine.GameObject::SetActive(System.Boolean)");
const Binding::InternalCall<bool(GameObject*)> s_GameObjectActiveSelf("VantoEngine.GameObject::get_activeSelf()");
const Binding::InternalCall<bool(GameObject*)>
    s_GameObjectActiveInHierarchy("VantoEngine.GameObject::get_activeInHierarchy()");
const Binding::InternalCall<GameObjectSend> s_GameObjectSendMessage(
    "VantoEngine.GameObject::SendMessage(System.String,System.Object,VantoEngine.SendMessageOptions)");
const Binding::InternalCall<GameObjectSend> s_GameObjectBroadcastMessage(
    "VantoEngine.GameObject::BroadcastMessage(System.String,System.Object,VantoEngine.SendMessageOptions)");
// A static native without a receiver, so the name is its sole argument.
const Binding::InternalCall<GameObject*(String*)> s_GameObjectFind("VantoEngine.GameObject::Find(System.String)");
const Binding::InternalCall<Component*(GameObject*, ManagedObject*, bool)>
    s_GameObjectGetComponentInChildren("VantoEngine.GameObject::GetComponentInChildren(System.Type,System.Boolean)");
const Binding::InternalCall<Component*(GameObject*, ManagedObject*)>
    s_GameObjectGetComponentInParent("VantoEngine.GameObject::GetComponentInParent(System.Type)");
// The two adjacent literals join into one signature. It holds four booleans in a row, which the
// compiler cannot tell apart, so their order has to stay the one GetComponentsInternal uses: typed
// result, recursive, include inactive, toward parents.
const Binding::InternalCall<ManagedObject*(GameObject*, ManagedObject*, bool, bool, bool, bool, ManagedObject*)>
    s_GameObjectGetComponentsInternal("VantoEngine.GameObject::GetComponentsInternal(System.Type,System.Boolean,"
                                      "System.Boolean,System.Boolean,System.Boolean,System.Object)");
const Binding::InternalCall<int32_t(GameObject*)> s_GameObjectGetLayer("VantoEngine.GameObject::get_layer()");
const Binding::InternalCall<void(GameObject*, int32_t)>
    s_GameObjectSetLayer("VantoEngine.GameObject::set_layer(System.Int32)");
const Binding::InternalCall<bool(GameObject*)> s_GameObjectGetIsStatic("VantoEngine.GameObject::get_isStatic()");
const Binding::InternalCall<String*(GameObject*)> s_GameObjectGetTag("VantoEngine.GameObject::get_tag()");
const Binding::InternalCall<void(GameObject*, String*)>
    s_GameObjectSetTag("VantoEngine.GameObject::set_tag(System.String)");
const Binding::InternalCall<bool(GameObject*, String*)>
    s_GameObjectCompareTag("VantoEngine.GameObject::CompareTag(System.String)");
} // namespace

// Allocation and construction are separate steps: ObjectNew gives the handle and Construct has the
// engine make the native object behind it. A failed allocation returns null before any engine
// call.
GameObject* GameObject::New(String* name)
{
    auto* gameObject = static_cast<GameObject*>(scriptrt::ObjectNew(StaticClass()));
    if (gameObject == nullptr)
        return nullptr;
    gameObject->Construct(name);
    return gameObject;
}

GameObject* GameObject::New(String* name, scriptrt::TypedArray<ManagedObject*>* components)
{
    auto* gameObject = static_cast<GameObject*>(scriptrt::ObjectNew(StaticClass()));
    if (gameObject == nullptr)
        return nullptr;
    gameObject->Construct(name, components);
    return gameObject;
}

// Hands the engine a null name, which leaves the new object unnamed.
void GameObject::Construct()
{
    s_GameObjectCreate(this, nullptr);
}

void GameObject::Construct(String* name)
{
    s_GameObjectCreate(this, name);
}

// The native object is created before the array is examined, so a null array raises with that
// object already made. Moving the check up would change what a caller sees after the error.
void GameObject::Construct(String* name, scriptrt::TypedArray<ManagedObject*>* components)
{
    s_GameObjectCreate(this, name);
    if (components == nullptr)
        RaiseNullReference();
    // Equal types are not merged, so an array of A, B, A makes three add calls in that order. The
    // result of each call is not looked at, so a type the engine cannot add does not stop the ones
    // after it. An empty array adds nothing.
    for (size_t i = 0; i < components->Length(); ++i)
        s_GameObjectAddComponent(this, (*components)[i]);
}

Transform* GameObject::get_transform()
{
    return s_GameObjectGetTransform(this);
}

Component* GameObject::GetComponent(ManagedObject* type)
{
    return s_GameObjectGetComponent(this, type);
}

Component* GameObject::GetComponent(String* typeName)
{
    return s_GameObjectGetByName(this, typeName);
}

Component* GameObject::GetComponentFastPath(ManagedObject* type)
{
    // A result slot and the word after it; the engine stores into the slot one pointer before the
    // address it receives.
    ManagedObject* cells[2] = {nullptr, nullptr};
    // The address passed is that of the second cell. With 8-byte pointers and cells at 0x1000, the
    // engine receives 0x1008 and stores at 0x1000, which is cells[0]. Both cells start as null, so
    // a lookup that stores nothing yields null.
    s_GameObjectFastPath(this, type, &cells[1]);
    // The cast is unchecked, as is the one to T in the generic GetComponent, so both rely on the
    // engine storing a component of the requested type.
    return static_cast<Component*>(cells[0]);
}

Component* GameObject::GetComponentInChildren(ManagedObject* type, bool includeInactive)
{
    return s_GameObjectGetComponentInChildren(this, type, includeInactive);
}

Component* GameObject::GetComponentInChildren(ManagedObject* type)
{
    return GetComponentInChildren(type, false);
}

Component* GameObject::GetComponentInParent(ManagedObject* type)
{
    return s_GameObjectGetComponentInParent(this, type);
}

// Passes the request on unchanged and returns the engine's object without a check. Callers that
// want an array have to cast it themselves, and callers that pass a list drop the returned value
// because the results go into the list.
ManagedObject* GameObject::GetComponentsInternal(ManagedObject* type, bool typedResult, bool recursive,
                                                 bool includeInactive, bool towardParents, ManagedObject* resultList)
{
    return s_GameObjectGetComponentsInternal(this, type, typedResult, recursive, includeInactive, towardParents,
                                             resultList);
}

// Asks for an untyped result with no list, then checks that what came back is an array of
// Component. Null passes through, while a string or other non-array object raises an invalid cast
// error.
scriptrt::TypedArray<Component*>* GameObject::CollectComponents(ManagedObject* type, bool recursive,
                                                                bool includeInactive, bool towardParents)
{
    return scriptrt::ArrayAs<Component*>(
        CheckedArrayCast(GetComponentsInternal(type, false, recursive, includeInactive, towardParents, nullptr),
                         Component::StaticClass()));
}

scriptrt::TypedArray<Component*>* GameObject::GetComponents(ManagedObject* type)
{
    // Not recursive, yet with inactive ones included: the same flags the generic GetComponents
    // passes.
    return CollectComponents(type, false, true, false);
}

scriptrt::TypedArray<Component*>* GameObject::GetComponentsInChildren(ManagedObject* type, bool includeInactive)
{
    return CollectComponents(type, true, includeInactive, false);
}

scriptrt::TypedArray<Component*>* GameObject::GetComponentsInChildren(ManagedObject* type)
{
    return GetComponentsInChildren(type, false);
}

scriptrt::TypedArray<Component*>* GameObject::GetComponentsInParent(ManagedObject* type, bool includeInactive)
{
    // Recursive stays true here as well; the last flag alone turns the search from children to
    // parents.
    return CollectComponents(type, true, includeInactive, true);
}

scriptrt::TypedArray<Component*>* GameObject::GetComponentsInParent(ManagedObject* type)
{
    return GetComponentsInParent(type, false);
}

int32_t GameObject::get_layer()
{
    return s_GameObjectGetLayer(this);
}

void GameObject::set_layer(int32_t value)
{
    s_GameObjectSetLayer(this, value);
}

bool GameObject::get_isStatic()
{
    return s_GameObjectGetIsStatic(this);
}

String* GameObject::get_tag()
{
    return s_GameObjectGetTag(this);
}

void GameObject::set_tag(String* value)
{
    s_GameObjectSetTag(this, value);
}

bool GameObject::CompareTag(String* tag)
{
    return s_GameObjectCompareTag(this, tag);
}

Component* GameObject::AddComponent(ManagedObject* type)
{
    // The result is returned as it came, so a null from the engine reaches the caller; the generic
    // form applies its own cast on top.
    return s_GameObjectAddComponent(this, type);
}

void GameObject::SetActive(bool value)
{
    s_GameObjectSetActive(this, value);
}

bool GameObject::get_activeSelf()
{
    return s_GameObjectActiveSelf(this);
}

bool GameObject::get_activeInHierarchy()
{
    return s_GameObjectActiveInHierarchy(this);
}

void GameObject::SendMessage(String* methodName, ManagedObject* value, SendMessageOptions options)
{
    s_GameObjectSendMessage(this, methodName, value, options);
}

// Without a value or options, the message carries null and demands a receiver.
void GameObject::SendMessage(String* methodName)
{
    SendMessage(methodName, nullptr, SendMessageOptions::RequireReceiver);
}

void GameObject::SendMessage(String* methodName, SendMessageOptions options)
{
    // The explicit null selects the three-argument overload, so the options cannot be mistaken for
    // a value.
    SendMessage(methodName, nullptr, options);
}

void GameObject::BroadcastMessage(String* methodName, ManagedObject* parameter, SendMessageOptions options)
{
    s_GameObjectBroadcastMessage(this, methodName, parameter, options);
}

void GameObject::BroadcastMessage(String* methodName)
{
    BroadcastMessage(methodName, nullptr, SendMessageOptions::RequireReceiver);
}

GameObject* GameObject::Find(String* name)
{
    return s_GameObjectFind(name);
}

// Registers the class with the runtime under its assembly, namespace and name, with Object as its
// base. Methods are found by these strings, so renaming a C++ method must not change its string.
// Where a name has several overloads, the static_cast picks the one to register.
SCRIPTRT_CLASS(GameObject, "VantoEngine.dll", "VantoEngine", "GameObject", Object)
{
    using Self = GameObject;
    c.Sealed();
    // The three constructors share the name ".ctor" and differ by their parameter lists alone.
    c.AddMethod<static_cast<void (Self::*)()>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(String*)>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(String*, scriptrt::TypedArray<ManagedObject*>*)>(&Self::Construct)>(".ctor");
    c.AddMethod<&Self::get_transform>("get_transform");
    c.AddMethod<&Self::get_gameObject>("get_gameObject");
    c.AddMethod<static_cast<Component* (Self::*)(ManagedObject*)>(&Self::GetComponent)>("GetComponent");
    c.AddMethod<static_cast<Component* (Self::*)(String*)>(&Self::GetComponent)>("GetComponent");
    c.AddMethod<static_cast<Component* (Self::*)(ManagedObject*, bool)>(&Self::GetComponentInChildren)>(
        "GetComponentInChildren");
    c.AddMethod<static_cast<Component* (Self::*)(ManagedObject*)>(&Self::GetComponentInChildren)>(
        "GetComponentInChildren");
    // There is one non-template form, but the template of the same name still makes a bare address
    // ambiguous, so the cast is needed here and for AddComponent.
    c.AddMethod<static_cast<Component* (Self::*)(ManagedObject*)>(&Self::GetComponentInParent)>("GetComponentInParent");
    using ComponentArray = scriptrt::TypedArray<Component*>;
    c.AddMethod<static_cast<ComponentArray* (Self::*)(ManagedObject*)>(&Self::GetComponents)>("GetComponents");
    c.AddMethod<static_cast<ComponentArray* (Self::*)(ManagedObject*, bool)>(&Self::GetComponentsInChildren)>(
        "GetComponentsInChildren");
    c.AddMethod<static_cast<ComponentArray* (Self::*)(ManagedObject*)>(&Self::GetComponentsInChildren)>(
        "GetComponentsInChildren");
    c.AddMethod<static_cast<ComponentArray* (Self::*)(ManagedObject*, bool)>(&Self::GetComponentsInParent)>(
        "GetComponentsInParent");
    c.AddMethod<static_cast<ComponentArray* (Self::*)(ManagedObject*)>(&Self::GetComponentsInParent)>(
        "GetComponentsInParent");
    // No cast is needed, since this name has a single declaration.
    c.AddMethod<&Self::GetComponentsInternal>("GetComponentsInternal");
    c.AddMethod<&Self::get_layer>("get_layer");
    c.AddMethod<&Self::set_layer>("set_layer");
    c.AddMethod<&Self::get_isStatic>("get_isStatic");
    c.AddMethod<&Self::get_tag>("get_tag");
    c.AddMethod<&Self::set_tag>("set_tag");
    c.AddMethod<&Self::CompareTag>("CompareTag");
    c.AddMethod<static_cast<Component* (Self::*)(ManagedObject*)>(&Self::AddComponent)>("AddComponent");
    c.AddMethod<&Self::SetActive>("SetActive");
    c.AddMethod<&Self::get_activeSelf>("get_activeSelf");
    c.AddMethod<&Self::get_activeInHierarchy>("get_activeInHierarchy");
    c.AddMethod<static_cast<void (Self::*)(String*, ManagedObject*, SendMessageOptions)>(&Self::SendMessage)>(
        "SendMessage");
    c.AddMethod<static_cast<void (Self::*)(String*)>(&Self::SendMessage)>("SendMessage");
    c.AddMethod<static_cast<void (Self::*)(String*, SendMessageOptions)>(&Self::SendMessage)>("SendMessage");
    c.AddMethod<static_cast<void (Self::*)(String*, ManagedObject*, SendMessageOptions)>(&Self::BroadcastMessage)>(
        "BroadcastMessage");
    c.AddMethod<static_cast<void (Self::*)(String*)>(&Self::BroadcastMessage)>("BroadcastMessage");
    // Find is static, so what is registered is a plain function pointer and not a member pointer.
    c.AddMethod<&Self::Find>("Find");
}
} // namespace VantoEngine
