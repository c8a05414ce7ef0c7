#pragma once

// VantoEngine.GameObject: the handle of a scene object; components are found and added through it.

#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/SendMessageOptions.h"

namespace VantoEngine
{
class Component;
class Transform;

class GameObject : public Object
{
    SCRIPTRT_MANAGED_CLASS(GameObject)
public:
    // A new game object with its native object (null name: no name), as `new GameObject(name)`.
    static GameObject* New(scriptrt::String* name);
    // The constructors, as the runtime calls them on an allocated handle.
    void Construct();
    void Construct(scriptrt::String* name);

    Transform* get_transform();
    GameObject* get_gameObject() { return this; }

    // A component of the type (a System.Type object), or null.
    Component* GetComponent(scriptrt::ManagedObject* type);
    // By script or class name.
    Component* GetComponent(scriptrt::String* typeName);
    // The generic lookup: no allocation, the engine writes the result in place.
    template <class T> T* GetComponent() { return static_cast<T*>(GetComponentOfClass(T::StaticClass())); }
    Component* GetComponentOfClass(scriptrt::Class* klass);
    Component* AddComponent(scriptrt::ManagedObject* type);
    template <class T> T* AddComponent() { return static_cast<T*>(AddComponentOfClass(T::StaticClass())); }
    Component* AddComponentOfClass(scriptrt::Class* klass);

    void SetActive(bool value);
    bool get_activeSelf();
    bool get_activeInHierarchy();

    void SendMessage(scriptrt::String* methodName, scriptrt::ManagedObject* value, SendMessageOptions options);
    void SendMessage(scriptrt::String* methodName);
    void SendMessage(scriptrt::String* methodName, SendMessageOptions options);
    void BroadcastMessage(scriptrt::String* methodName, scriptrt::ManagedObject* parameter, SendMessageOptions options);
    void BroadcastMessage(scriptrt::String* methodName);

    // A game object by name or path, or null.
    static GameObject* Find(scriptrt::String* name);
};
} // namespace VantoEngine
