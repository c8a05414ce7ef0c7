#pragma once

// VantoEngine.GameObject: the handle of a scene object; components are found and added through it.
// Every plural lookup goes through the engine's one collector; the generic forms type its result by
// their parameter, the list forms let the engine fill the caller's list.

#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/SendMessageOptions.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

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
    // The same with one component added for each type (System.Type objects), in array order.
    static GameObject* New(scriptrt::String* name, scriptrt::TypedArray<scriptrt::ManagedObject*>* components);
    // The constructors, as the runtime calls them on an allocated handle.
    void Construct();
    void Construct(scriptrt::String* name);
    // The null-reference error for a null array, after the native object was made and named.
    void Construct(scriptrt::String* name, scriptrt::TypedArray<scriptrt::ManagedObject*>* components);

    Transform* get_transform();
    GameObject* get_gameObject() { return this; }
    int32_t get_layer();
    void set_layer(int32_t value);
    bool get_isStatic();
    scriptrt::String* get_tag();
    void set_tag(scriptrt::String* value);
    bool CompareTag(scriptrt::String* tag);

    // A component of the type (a System.Type object), or null.
    Component* GetComponent(scriptrt::ManagedObject* type);
    // By script or class name.
    Component* GetComponent(scriptrt::String* typeName);
    // The generic lookup: no allocation, the engine writes the result in place.
    template <class T> T* GetComponent() { return static_cast<T*>(GetComponentFastPath(SystemTypeOf<T>())); }
    // The generic lookup's native: the engine stores the component into a result slot on the stack.
    Component* GetComponentFastPath(scriptrt::ManagedObject* type);
    Component* GetComponentInChildren(scriptrt::ManagedObject* type, bool includeInactive);
    Component* GetComponentInChildren(scriptrt::ManagedObject* type);
    template <class T> T* GetComponentInChildren(bool includeInactive)
    {
        return CheckedCast<T>(GetComponentInChildren(SystemTypeOf<T>(), includeInactive));
    }
    template <class T> T* GetComponentInChildren() { return GetComponentInChildren<T>(false); }
    Component* GetComponentInParent(scriptrt::ManagedObject* type);
    template <class T> T* GetComponentInParent() { return CheckedCast<T>(GetComponentInParent(SystemTypeOf<T>())); }

    // Arrays of Component as the engine returns them (null stays null).
    scriptrt::TypedArray<Component*>* GetComponents(scriptrt::ManagedObject* type);
    scriptrt::TypedArray<Component*>* GetComponentsInChildren(scriptrt::ManagedObject* type, bool includeInactive);
    scriptrt::TypedArray<Component*>* GetComponentsInChildren(scriptrt::ManagedObject* type);
    scriptrt::TypedArray<Component*>* GetComponentsInParent(scriptrt::ManagedObject* type, bool includeInactive);
    scriptrt::TypedArray<Component*>* GetComponentsInParent(scriptrt::ManagedObject* type);
    // Arrays whose element type is T.
    template <class T> scriptrt::TypedArray<T*>* GetComponents() { return Collect<T>(false, true, false); }
    template <class T> scriptrt::TypedArray<T*>* GetComponentsInChildren(bool includeInactive)
    {
        return Collect<T>(true, includeInactive, false);
    }
    template <class T> scriptrt::TypedArray<T*>* GetComponentsInChildren() { return GetComponentsInChildren<T>(false); }
    template <class T> scriptrt::TypedArray<T*>* GetComponentsInParent(bool includeInactive)
    {
        return Collect<T>(true, includeInactive, true);
    }
    template <class T> scriptrt::TypedArray<T*>* GetComponentsInParent() { return GetComponentsInParent<T>(false); }
    // The engine fills the caller's list.
    template <class T> void GetComponents(scriptrt::List<T*>* results) { Fill<T>(false, false, true, false, results); }
    template <class T> void GetComponentsInChildren(bool includeInactive, scriptrt::List<T*>* results)
    {
        Fill<T>(true, true, includeInactive, false, results);
    }
    template <class T> void GetComponentsInParent(bool includeInactive, scriptrt::List<T*>* results)
    {
        Fill<T>(true, true, includeInactive, true, results);
    }

    // Null, after the engine logged why, when it cannot add the component; null too when what it added
    // is not a T. Neither raises.
    Component* AddComponent(scriptrt::ManagedObject* type);
    template <class T> T* AddComponent() { return TryCast<T>(AddComponent(SystemTypeOf<T>())); }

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

    // The engine's one component collector behind every plural lookup.
    scriptrt::ManagedObject* GetComponentsInternal(scriptrt::ManagedObject* type, bool typedResult, bool recursive,
                                                   bool includeInactive, bool towardParents,
                                                   scriptrt::ManagedObject* resultList);

private:
    template <class T> scriptrt::TypedArray<T*>* Collect(bool recursive, bool includeInactive, bool towardParents)
    {
        // Bound first, so that the engine builds its array of T's class as TypedArray<T*>.
        scriptrt::ClassFor<scriptrt::TypedArray<T*>*>();
        return scriptrt::ArrayAs<T*>(CheckedArrayCast(
            GetComponentsInternal(SystemTypeOf<T>(), true, recursive, includeInactive, towardParents, nullptr),
            T::StaticClass()));
    }
    template <class T>
    void Fill(bool typedResult, bool recursive, bool includeInactive, bool towardParents, scriptrt::List<T*>* results)
    {
        GetComponentsInternal(SystemTypeOf<T>(), typedResult, recursive, includeInactive, towardParents, results);
    }
    scriptrt::TypedArray<Component*>* CollectComponents(scriptrt::ManagedObject* type, bool recursive,
                                                        bool includeInactive, bool towardParents);
};
} // namespace VantoEngine
