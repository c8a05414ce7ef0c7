/*
 * Finds components, transforms and game objects by walking game objects' component lists, the
 * transform hierarchy and the active tagged list, and sends a message to all active game objects.
 * Lookups by class ID first turn the ID into a type record and find nothing when there is none.
 * The parent searches share one upward walk that takes the per-object query as a parameter, and
 * the downward ones share one appending helper. Results are appended, so a caller's array keeps
 * what it already held.
 */
#include "Runtime/ObjectUtility/ComponentQueries.h"
#include "Runtime/ObjectUtility/HierarchyWalk.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"

using Vanto::Component;

namespace
{
constexpr uint16_t kMainCameraTag = 5;

// Null at the root, and also when the object has no transform, which is what ends the upward walk.
const GameObject* ParentGameObject(const GameObject& gameObject)
{
    const Transform* transform = gameObject.QueryTransform();
    const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    return parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
}

template <class Query> Component* FindInParents(const GameObject& gameObject, Query query)
{
    // Checked before the object itself is queried: without a transform, even a matching component
    // on the object is not returned.
    if (gameObject.QueryTransform() == nullptr)
        return nullptr;
    for (const GameObject* each = &gameObject; each != nullptr; each = ParentGameObject(*each))
    {
        if (Component* found = query(*each))
            return found;
    }
    return nullptr;
}

void AppendDerived(const GameObject& gameObject, const TypeRecord* type, dynamic_array<Component*>& result)
{
    for (const GameObject::ComponentPair& pair : gameObject.GetComponentContainer())
    {
        // A pair may hold no component, so the pointer is tested before its type is asked for.
        if (pair.component != nullptr && pair.component->GetType()->IsDerivedFrom(type))
            result.push_back(pair.component);
    }
}
} // namespace

Component* GetComponentByClassID(const GameObject& gameObject, int32_t persistentTypeID)
{
    const TypeRecord* type = GetTypeByClassID(persistentTypeID);
    return type != nullptr ? gameObject.QueryComponentByType(type) : nullptr;
}

Component* GetComponentExact(const GameObject& gameObject, int32_t persistentTypeID)
{
    const TypeRecord* type = GetTypeByClassID(persistentTypeID);
    return type != nullptr ? gameObject.QueryComponentExactType(type) : nullptr;
}

Component* GetComponentInParent(const GameObject& gameObject, int32_t persistentTypeID)
{
    const TypeRecord* type = GetTypeByClassID(persistentTypeID);
    if (type == nullptr)
        return nullptr;
    return FindInParents(gameObject, [type](const GameObject& each) { return each.QueryComponentByType(type); });
}

Component* GetComponentInParentExact(const GameObject& gameObject, int32_t persistentTypeID)
{
    const TypeRecord* type = GetTypeByClassID(persistentTypeID);
    if (type == nullptr)
        return nullptr;
    return FindInParents(gameObject, [type](const GameObject& each) { return each.QueryComponentExactType(type); });
}

void GetComponentsInChildren(const GameObject& gameObject, bool includeInactive, const TypeRecord* type,
                             dynamic_array<Component*>& result)
{
    // Leaves the result as it was, like the unknown class ID below.
    if (type == nullptr)
        return;
    ForEachInHierarchy(gameObject,
                       [&](const GameObject& each)
                       {
                           // The filter sits in the visitor and not in the walk, so an inactive
                           // object drops only its own components.
                           if (includeInactive || each.IsActive())
                               AppendDerived(each, type, result);
                       });
}

void GetComponentsOfClassInHierarchy(const GameObject& gameObject, int32_t persistentTypeID,
                                     dynamic_array<Component*>& result)
{
    const TypeRecord* type = GetTypeByClassID(persistentTypeID);
    if (type == nullptr)
        return;
    ForEachInHierarchy(gameObject, [&](const GameObject& each) { AppendDerived(each, type, result); });
}

Transform* GetTransformOfObject(const Object& object)
{
    const TypeRecord* type = object.GetType();
    // The type record decides which cast is valid; the static_casts do no check of their own. A
    // component without a game object gives null.
    if (type->IsDerivedFrom(&TypeOf::Component))
    {
        const GameObject* gameObject = static_cast<const Component&>(object).GetGameObjectPtr();
        return gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    }
    if (type->IsDerivedFrom(&TypeOf::GameObject))
        return static_cast<const GameObject&>(object).QueryTransform();
    return nullptr;
}

void FindGameObjectsWithTag(uint16_t tag, dynamic_array<GameObject*>& result)
{
    ActiveGameObjectLists* lists = GetActiveGameObjectLists();
    if (lists == nullptr)
        return;
    for (GameObject& gameObject : lists->tagged)
    {
        if (gameObject.GetTag() == tag)
            result.push_back(&gameObject);
    }
}

Component* FindMainCamera()
{
    ActiveGameObjectLists* lists = GetActiveGameObjectLists();
    if (lists == nullptr)
        return nullptr;
    for (GameObject& gameObject : lists->tagged)
    {
        if (gameObject.GetTag() != kMainCameraTag)
            continue;
        Component* camera = gameObject.QueryComponentByType(&TypeOf::Camera);
        // A tagged object with no camera, or with a disabled one, does not end the search; the
        // next tagged object is tried.
        if (camera != nullptr && camera->GetEnabled())
            return camera;
    }
    return nullptr;
}

void SendMessageToEverything(const MessageIdentifier& message, const MessageData& data)
{
    // Identifiers, not pointers: a receiver may destroy other game objects.
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    Object::FindAllObjectInstanceIDsOfType(&TypeOf::GameObject, instanceIDs, false);
    for (int32_t instanceID : instanceIDs)
    {
        // Resolved right before each send. If the first receiver destroys the third object, the
        // third identifier finds nothing and is passed over.
        Object* object = FindObjectInRegistry(instanceID);
        if (object == nullptr)
            continue;
        GameObject& gameObject = static_cast<GameObject&>(*object);
        // Activity is read at the moment of sending, not when the identifiers were gathered, so a
        // deactivation by an earlier receiver counts.
        if (gameObject.IsActive())
            gameObject.SendMessageAny(message, data);
    }
}
