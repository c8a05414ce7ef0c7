#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

class GameObject;
class MessageIdentifier;
class Object;
class Transform;
struct MessageData;
struct TypeRecord;
namespace Vanto
{
class Component;
}

// Walks over the object model that engine modules and script bindings share. "Derived from" is the
// class registry's range test; a class ID no registered class bears finds nothing. Components are
// visited in list order and children in transform order. Main thread only.

// The first component derived from the class.
Vanto::Component* GetComponentByClassID(const GameObject& gameObject, int32_t persistentTypeID);
// The first component of exactly the class.
Vanto::Component* GetComponentExact(const GameObject& gameObject, int32_t persistentTypeID);
// On the game object, then on each ancestor's game object; null without a transform.
Vanto::Component* GetComponentInParent(const GameObject& gameObject, int32_t persistentTypeID);
Vanto::Component* GetComponentInParentExact(const GameObject& gameObject, int32_t persistentTypeID);
// Depth first from the game object itself; a game object inactive in the hierarchy adds nothing
// unless `includeInactive` is set, but its children are still visited.
void GetComponentsInChildren(const GameObject& gameObject, bool includeInactive, const TypeRecord* type,
                             dynamic_array<Vanto::Component*>& result);
// Depth first, whatever the activity.
void GetComponentsOfClassInHierarchy(const GameObject& gameObject, int32_t persistentTypeID,
                                     dynamic_array<Vanto::Component*>& result);

// A game object's transform, a component's game object's transform; null for anything else.
Transform* GetTransformOfObject(const Object& object);

// The active game objects with the tag, in the order of the active tagged list.
void FindGameObjectsWithTag(uint16_t tag, dynamic_array<GameObject*>& result);
// The first enabled Camera on the first active game object tagged "MainCamera" that has one.
Vanto::Component* FindMainCamera();

// Sends the message to every loaded game object that is active in the hierarchy. Objects destroyed
// or deactivated by an earlier receiver are skipped.
void SendMessageToEverything(const MessageIdentifier& message, const MessageData& data);
