/*
 * Gives scripts the component side of the game object API. Calls take one of two routes: some go
 * straight to the engine through an internal call on the component, the others fetch the
 * component's game object and let it do the work. The second route passes through
 * RequireGameObject, which raises a null reference when there is no game object. Shorter overloads
 * only fill in defaults and end in the fullest form, so a change of behaviour belongs there. The
 * registration at the end must list each overload that the runtime should find.
 */
#include "ScriptingAPI/Core/Component.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
using scriptrt::ManagedObject;
using scriptrt::String;
using ComponentSend = void(Component*, String*, ManagedObject*, SendMessageOptions);

// Each binding pairs a C++ signature with the engine's name for the call. The two must agree in
// parameter order and type, since the compiler cannot compare the text with the template argument.
const Binding::InternalCall<Transform*(Component*)> s_ComponentGetTransform("VantoEngine.Component::get_transform()");
const Binding::InternalCall<GameObject*(Component*)>
    s_ComponentGetGameObject("VantoEngine.Component::get_gameObject()");
// System.IntPtr in the name corresponds to void* here: a raw address that the engine writes
// through, not an object.
const Binding::InternalCall<ManagedObject*(Component*, ManagedObject*, void*)>
    s_ComponentFastPath("VantoEngine.Component::GetComponentFastPath(System.Type,System.IntPtr)");
const Binding::InternalCall<Component*(Component*, String*)>
    s_ComponentGetByName("VantoEngine.Component::GetComponent(System.String)");
const Binding::InternalCall<void(Component*, ManagedObject*, ManagedObject*)>
    s_ComponentGetComponentsForList("VantoEngine.Component::GetComponentsForListInternal(System.Type,System.Object)");
const Binding::InternalCall<bool(Component*, String*)>
    s_ComponentCompareTag("VantoEngine.Component::CompareTag(System.String)");
// The three message calls have the same shape and share ComponentSend; only the bound name decides
// whether a message goes up, stays or goes down.
const Binding::InternalCall<ComponentSend> s_ComponentSendMessageUpwards(
    "VantoEngine.Component::SendMessageUpwards(System.String,System.Object,VantoEngine.SendMessageOptions)");
const Binding::InternalCall<ComponentSend> s_ComponentSendMessage(
    "VantoEngine.Component::SendMessage(System.String,System.Object,VantoEngine.SendMessageOptions)");
const Binding::InternalCall<ComponentSend> s_ComponentBroadcastMessage(
    "VantoEngine.Component::BroadcastMessage(System.String,System.Object,VantoEngine.SendMessageOptions)");
} // namespace

Transform* Component::get_transform()
{
    return s_ComponentGetTransform(this);
}

GameObject* Component::get_gameObject()
{
    return s_ComponentGetGameObject(this);
}

// Turns a missing game object into a managed null reference at one place, so the forwarding
// methods can use the result without a test of their own.
GameObject* Component::RequireGameObject()
{
    GameObject* gameObject = get_gameObject();
    if (gameObject == nullptr)
        RaiseNullReference();
    return gameObject;
}

// Takes the route over the game object, unlike the overload by name below, which asks the engine
// directly.
Component* Component::GetComponent(ManagedObject* type)
{
    return RequireGameObject()->GetComponent(type);
}

Component* Component::GetComponent(String* typeName)
{
    return s_ComponentGetByName(this, typeName);
}

Component* Component::GetComponentFastPath(ManagedObject* type)
{
    // A result slot and the word after it; the engine stores into the slot one pointer before the
    // address it receives.
    ManagedObject* cells[2] = {nullptr, nullptr};
    // Passing &cells[1] makes the engine store into cells[0]. With 8-byte pointers and the array
    // at address 1000, it receives 1008 and writes at 1000. Passing &cells[0] would make it write
    // in front of the array.
    s_ComponentFastPath(this, type, &cells[1]);
    // Still null when the engine stored nothing. The cast is unchecked, so type has to name a
    // component class.
    return static_cast<Component*>(cells[0]);
}

// Inactive objects are left out unless the caller asks for them with the longer form.
Component* Component::GetComponentInChildren(ManagedObject* type)
{
    return GetComponentInChildren(type, false);
}

Component* Component::GetComponentInChildren(ManagedObject* type, bool includeInactive)
{
    return RequireGameObject()->GetComponentInChildren(type, includeInactive);
}

Component* Component::GetComponentInParent(ManagedObject* type)
{
    return RequireGameObject()->GetComponentInParent(type);
}

scriptrt::TypedArray<Component*>* Component::GetComponents(ManagedObject* type)
{
    return RequireGameObject()->GetComponents(type);
}

// Returns nothing: the list that the caller passes in receives the components. It is typed as a
// plain object because the engine's signature takes System.Object, and the call does not go
// through RequireGameObject.
void Component::GetComponents(ManagedObject* type, ManagedObject* results)
{
    s_ComponentGetComponentsForList(this, type, results);
}

// The default is false here too, in line with the search for a single component.
scriptrt::TypedArray<Component*>* Component::GetComponentsInChildren(ManagedObject* type)
{
    return GetComponentsInChildren(type, false);
}

scriptrt::TypedArray<Component*>* Component::GetComponentsInChildren(ManagedObject* type, bool includeInactive)
{
    return RequireGameObject()->GetComponentsInChildren(type, includeInactive);
}

// Unlike GetComponentInParent, the array form has a switch for inactive objects, and it is off by
// default.
scriptrt::TypedArray<Component*>* Component::GetComponentsInParent(ManagedObject* type)
{
    return GetComponentsInParent(type, false);
}

scriptrt::TypedArray<Component*>* Component::GetComponentsInParent(ManagedObject* type, bool includeInactive)
{
    return RequireGameObject()->GetComponentsInParent(type, includeInactive);
}

// The tag belongs to the game object, so all components on one object read and write the same one.
String* Component::get_tag()
{
    return RequireGameObject()->get_tag();
}

void Component::set_tag(String* value)
{
    RequireGameObject()->set_tag(value);
}

// Has the engine compare directly, so no managed string is made for the component's own tag as
// get_tag would need.
bool Component::CompareTag(String* tag)
{
    return s_ComponentCompareTag(this, tag);
}

// The only upward form that reaches the engine; the three below end here.
void Component::SendMessageUpwards(String* methodName, ManagedObject* value, SendMessageOptions options)
{
    s_ComponentSendMessageUpwards(this, methodName, value, options);
}

// A receiver is required unless the caller says otherwise, and the same default holds for
// SendMessage and BroadcastMessage.
void Component::SendMessageUpwards(String* methodName, ManagedObject* value)
{
    SendMessageUpwards(methodName, value, SendMessageOptions::RequireReceiver);
}

void Component::SendMessageUpwards(String* methodName)
{
    SendMessageUpwards(methodName, nullptr, SendMessageOptions::RequireReceiver);
}

// Lets a caller set the options without a value. A literal nullptr as second argument picks the
// overload with a value instead, since it converts to an object pointer but not to an enum.
void Component::SendMessageUpwards(String* methodName, SendMessageOptions options)
{
    SendMessageUpwards(methodName, nullptr, options);
}

// The options go to the engine untouched; what happens without a receiver is decided there.
void Component::SendMessage(String* methodName, ManagedObject* value, SendMessageOptions options)
{
    s_ComponentSendMessage(this, methodName, value, options);
}

void Component::SendMessage(String* methodName, ManagedObject* value)
{
    SendMessage(methodName, value, SendMessageOptions::RequireReceiver);
}

void Component::SendMessage(String* methodName)
{
    SendMessage(methodName, nullptr, SendMessageOptions::RequireReceiver);
}

void Component::SendMessage(String* methodName, SendMessageOptions options)
{
    SendMessage(methodName, nullptr, options);
}

// The argument is called parameter here and value in the other two families, but it is passed on
// in the same position.
void Component::BroadcastMessage(String* methodName, ManagedObject* parameter, SendMessageOptions options)
{
    s_ComponentBroadcastMessage(this, methodName, parameter, options);
}

void Component::BroadcastMessage(String* methodName, ManagedObject* parameter)
{
    BroadcastMessage(methodName, parameter, SendMessageOptions::RequireReceiver);
}

void Component::BroadcastMessage(String* methodName)
{
    BroadcastMessage(methodName, nullptr, SendMessageOptions::RequireReceiver);
}

void Component::BroadcastMessage(String* methodName, SendMessageOptions options)
{
    BroadcastMessage(methodName, nullptr, options);
}

// Registers the methods under their managed names. The casts are needed because
// &Self::GetComponent alone names a whole overload set, and the compiler must know which member to
// take.
SCRIPTRT_CLASS(Component, "VantoEngine.dll", "VantoEngine", "Component", Object)
{
    using Self = Component;
    c.AddMethod<&Self::get_transform>("get_transform");
    c.AddMethod<&Self::get_gameObject>("get_gameObject");
    // This overload and the next both take one parameter, so name and count fit either; the
    // parameter type, System.Type or string, is what separates them.
    c.AddMethod<static_cast<Component* (Self::*)(ManagedObject*)>(&Self::GetComponent)>("GetComponent");
    c.AddMethod<static_cast<Component* (Self::*)(String*)>(&Self::GetComponent)>("GetComponent");
    c.AddMethod<static_cast<Component* (Self::*)(ManagedObject*)>(&Self::GetComponentInChildren)>(
        "GetComponentInChildren");
    c.AddMethod<static_cast<Component* (Self::*)(ManagedObject*, bool)>(&Self::GetComponentInChildren)>(
        "GetComponentInChildren");
    c.AddMethod<static_cast<Component* (Self::*)(ManagedObject*)>(&Self::GetComponentInParent)>("GetComponentInParent");
    using ComponentArray = scriptrt::TypedArray<Component*>;
    c.AddMethod<static_cast<ComponentArray* (Self::*)(ManagedObject*)>(&Self::GetComponents)>("GetComponents");
    // The list form shares its name with the array form but has two parameters and no result.
    c.AddMethod<static_cast<void (Self::*)(ManagedObject*, ManagedObject*)>(&Self::GetComponents)>("GetComponents");
    c.AddMethod<static_cast<ComponentArray* (Self::*)(ManagedObject*)>(&Self::GetComponentsInChildren)>(
        "GetComponentsInChildren");
    c.AddMethod<static_cast<ComponentArray* (Self::*)(ManagedObject*, bool)>(&Self::GetComponentsInChildren)>(
        "GetComponentsInChildren");
    c.AddMethod<static_cast<ComponentArray* (Self::*)(ManagedObject*)>(&Self::GetComponentsInParent)>(
        "GetComponentsInParent");
    c.AddMethod<static_cast<ComponentArray* (Self::*)(ManagedObject*, bool)>(&Self::GetComponentsInParent)>(
        "GetComponentsInParent");
    // GetComponentFastPath is not among the registered methods, so it is reached from C++ only.
    c.AddMethod<&Self::get_tag>("get_tag");
    c.AddMethod<&Self::set_tag>("set_tag");
    c.AddMethod<&Self::CompareTag>("CompareTag");
    c.AddMethod<static_cast<void (Self::*)(String*, ManagedObject*, SendMessageOptions)>(&Self::SendMessageUpwards)>(
        "SendMessageUpwards");
    c.AddMethod<static_cast<void (Self::*)(String*, ManagedObject*)>(&Self::SendMessageUpwards)>("SendMessageUpwards");
    c.AddMethod<static_cast<void (Self::*)(String*)>(&Self::SendMessageUpwards)>("SendMessageUpwards");
    // Has two parameters like the overload with a value; only the type of the second one differs.
    c.AddMethod<static_cast<void (Self::*)(String*, SendMessageOptions)>(&Self::SendMessageUpwards)>(
        "SendMessageUpwards");
    c.AddMethod<static_cast<void (Self::*)(String*, ManagedObject*, SendMessageOptions)>(&Self::SendMessage)>(
        "SendMessage");
    c.AddMethod<static_cast<void (Self::*)(String*, ManagedObject*)>(&Self::SendMessage)>("SendMessage");
    c.AddMethod<static_cast<void (Self::*)(String*)>(&Self::SendMessage)>("SendMessage");
    c.AddMethod<static_cast<void (Self::*)(String*, SendMessageOptions)>(&Self::SendMessage)>("SendMessage");
    c.AddMethod<static_cast<void (Self::*)(String*, ManagedObject*, SendMessageOptions)>(&Self::BroadcastMessage)>(
        "BroadcastMessage");
    c.AddMethod<static_cast<void (Self::*)(String*, ManagedObject*)>(&Self::BroadcastMessage)>("BroadcastMessage");
    c.AddMethod<static_cast<void (Self::*)(String*)>(&Self::BroadcastMessage)>("BroadcastMessage");
    c.AddMethod<static_cast<void (Self::*)(String*, SendMessageOptions)>(&Self::BroadcastMessage)>("BroadcastMessage");
}
} // namespace VantoEngine

// Stands outside the namespace and therefore names the enum in full.
SCRIPTRT_ENUM(VantoEngine::SendMessageOptions, SendMessageOptions, "VantoEngine.dll", "VantoEngine",
              "SendMessageOptions")
{
    // The numbers are what managed code sees for each name, so they have to agree with the C++
    // enum whose values are passed to the engine.
    c.EnumValue("RequireReceiver", 0);
    c.EnumValue("DontRequireReceiver", 1);
}
