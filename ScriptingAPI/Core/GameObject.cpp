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

const Binding::InternalCall<void(GameObject*, String*)>
    s_GameObjectCreate("VantoEngine.GameObject::Internal_CreateGameObject(VantoEngine.GameObject,System.String)");
const Binding::InternalCall<Component*(GameObject*, ManagedObject*)>
    s_GameObjectGetComponent("VantoEngine.GameObject::GetComponent(System.Type)");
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
const Binding::InternalCall<GameObject*(String*)> s_GameObjectFind("VantoEngine.GameObject::Find(System.String)");

ManagedObject* SystemTypeOf(scriptrt::Class* klass)
{
    return scriptrt::TypeGetSystemType(scriptrt::ClassGetType(klass));
}
} // namespace

GameObject* GameObject::New(String* name)
{
    auto* gameObject = static_cast<GameObject*>(scriptrt::ObjectNew(StaticClass()));
    if (gameObject == nullptr)
        return nullptr;
    gameObject->Construct(name);
    return gameObject;
}

void GameObject::Construct()
{
    s_GameObjectCreate(this, nullptr);
}

void GameObject::Construct(String* name)
{
    s_GameObjectCreate(this, name);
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

Component* GameObject::GetComponentOfClass(scriptrt::Class* klass)
{
    // A result slot and the word after it; the engine stores into the slot one pointer before the
    // address it receives.
    ManagedObject* cells[2] = {nullptr, nullptr};
    s_GameObjectFastPath(this, SystemTypeOf(klass), &cells[1]);
    return static_cast<Component*>(cells[0]);
}

Component* GameObject::AddComponent(ManagedObject* type)
{
    return s_GameObjectAddComponent(this, type);
}

Component* GameObject::AddComponentOfClass(scriptrt::Class* klass)
{
    return AddComponent(SystemTypeOf(klass));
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

void GameObject::SendMessage(String* methodName)
{
    SendMessage(methodName, nullptr, SendMessageOptions::RequireReceiver);
}

void GameObject::SendMessage(String* methodName, SendMessageOptions options)
{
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

SCRIPTRT_CLASS(GameObject, "VantoEngine.dll", "VantoEngine", "GameObject", Object)
{
    using Self = GameObject;
    c.Sealed();
    c.AddMethod<static_cast<void (Self::*)()>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(String*)>(&Self::Construct)>(".ctor");
    c.AddMethod<&Self::get_transform>("get_transform");
    c.AddMethod<&Self::get_gameObject>("get_gameObject");
    c.AddMethod<static_cast<Component* (Self::*)(ManagedObject*)>(&Self::GetComponent)>("GetComponent");
    c.AddMethod<static_cast<Component* (Self::*)(String*)>(&Self::GetComponent)>("GetComponent");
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
    c.AddMethod<&Self::Find>("Find");
}
} // namespace VantoEngine
