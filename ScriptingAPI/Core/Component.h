#pragma once

// VantoEngine.Component: the handle of a component attached to a game object; base of every component
// class of the API. Lookups and messages forward to the component's game object.

#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/SendMessageOptions.h"

namespace VantoEngine
{
class GameObject;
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
    template <class T> T* GetComponent() { return static_cast<T*>(GetComponentOfClass(T::StaticClass())); }
    Component* GetComponentOfClass(scriptrt::Class* klass);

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

private:
    // The game object, or the runtime's null-reference error when the component has none.
    GameObject* RequireGameObject();
};
} // namespace VantoEngine
