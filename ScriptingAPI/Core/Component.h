#pragma once

// VantoEngine.Component: the handle of a component attached to a game object; base of every component
// class of the API. Lookups forward to the component's game object (the null-reference error, before
// any engine call, when it has none); messages, tag tests and the list lookup are its own natives.

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/SendMessageOptions.h"

namespace VantoEngine
{
class Transform;

class Component : public Object
{
    SCRIPTRT_MANAGED_CLASS(Component)
public:
    Transform* get_transform();
    GameObject* get_gameObject();

    // A component of the type (a System.Type object) on the same game object, or null.
    Component* GetComponent(scriptrt::ManagedObject* type);
    // By script or class name.
    Component* GetComponent(scriptrt::String* typeName);
    // The generic lookup: no allocation, the engine writes the result in place.
    template <class T> T* GetComponent() { return static_cast<T*>(GetComponentFastPath(SystemTypeOf<T>())); }
    // The generic lookup's native: the engine stores the component into a result slot on the stack.
    Component* GetComponentFastPath(scriptrt::ManagedObject* type);
    Component* GetComponentInChildren(scriptrt::ManagedObject* type);
    Component* GetComponentInChildren(scriptrt::ManagedObject* type, bool includeInactive);
    template <class T> T* GetComponentInChildren() { return GetComponentInChildren<T>(false); }
    template <class T> T* GetComponentInChildren(bool includeInactive)
    {
        return CheckedCast<T>(GetComponentInChildren(SystemTypeOf<T>(), includeInactive));
    }
    Component* GetComponentInParent(scriptrt::ManagedObject* type);
    template <class T> T* GetComponentInParent() { return CheckedCast<T>(GetComponentInParent(SystemTypeOf<T>())); }

    scriptrt::TypedArray<Component*>* GetComponents(scriptrt::ManagedObject* type);
    // The engine fills the caller's list (a List of components).
    void GetComponents(scriptrt::ManagedObject* type, scriptrt::ManagedObject* results);
    scriptrt::TypedArray<Component*>* GetComponentsInChildren(scriptrt::ManagedObject* type);
    scriptrt::TypedArray<Component*>* GetComponentsInChildren(scriptrt::ManagedObject* type, bool includeInactive);
    scriptrt::TypedArray<Component*>* GetComponentsInParent(scriptrt::ManagedObject* type);
    scriptrt::TypedArray<Component*>* GetComponentsInParent(scriptrt::ManagedObject* type, bool includeInactive);
    template <class T> scriptrt::TypedArray<T*>* GetComponents() { return RequireGameObject()->GetComponents<T>(); }
    template <class T> void GetComponents(scriptrt::List<T*>* results) { GetComponents(SystemTypeOf<T>(), results); }
    template <class T> scriptrt::TypedArray<T*>* GetComponentsInChildren()
    {
        return RequireGameObject()->GetComponentsInChildren<T>();
    }
    template <class T> scriptrt::TypedArray<T*>* GetComponentsInChildren(bool includeInactive)
    {
        return RequireGameObject()->GetComponentsInChildren<T>(includeInactive);
    }
    template <class T> void GetComponentsInChildren(scriptrt::List<T*>* results)
    {
        GetComponentsInChildren<T>(false, results);
    }
    template <class T> void GetComponentsInChildren(bool includeInactive, scriptrt::List<T*>* results)
    {
        RequireGameObject()->GetComponentsInChildren<T>(includeInactive, results);
    }
    template <class T> scriptrt::TypedArray<T*>* GetComponentsInParent()
    {
        return RequireGameObject()->GetComponentsInParent<T>();
    }
    template <class T> scriptrt::TypedArray<T*>* GetComponentsInParent(bool includeInactive)
    {
        return RequireGameObject()->GetComponentsInParent<T>(includeInactive);
    }
    template <class T> void GetComponentsInParent(bool includeInactive, scriptrt::List<T*>* results)
    {
        RequireGameObject()->GetComponentsInParent<T>(includeInactive, results);
    }

    scriptrt::String* get_tag();
    void set_tag(scriptrt::String* value);
    bool CompareTag(scriptrt::String* tag);

    void SendMessageUpwards(scriptrt::String* methodName, scriptrt::ManagedObject* value, SendMessageOptions options);
    void SendMessageUpwards(scriptrt::String* methodName, scriptrt::ManagedObject* value);
    void SendMessageUpwards(scriptrt::String* methodName);
    void SendMessageUpwards(scriptrt::String* methodName, SendMessageOptions options);
    void SendMessage(scriptrt::String* methodName, scriptrt::ManagedObject* value, SendMessageOptions options);
    void SendMessage(scriptrt::String* methodName, scriptrt::ManagedObject* value);
    void SendMessage(scriptrt::String* methodName);
    void SendMessage(scriptrt::String* methodName, SendMessageOptions options);
    void BroadcastMessage(scriptrt::String* methodName, scriptrt::ManagedObject* parameter, SendMessageOptions options);
    void BroadcastMessage(scriptrt::String* methodName, scriptrt::ManagedObject* parameter);
    void BroadcastMessage(scriptrt::String* methodName);
    void BroadcastMessage(scriptrt::String* methodName, SendMessageOptions options);

    // The game object, or the runtime's null-reference error when the component has none.
    GameObject* RequireGameObject();
};
} // namespace VantoEngine
