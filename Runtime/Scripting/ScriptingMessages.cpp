/*
 * Delivers a message by method name to the script behaviours of one game object, of its ancestors
 * or of its descendants. The upward and broadcast forms both go through ScriptingSendMessage,
 * which finds the method with FindMethodCached and invokes it. Receivers run game code that may
 * destroy objects in the middle of a send, so whatever must outlive a call is held as an instance
 * ID and looked up again in the object registry.
 */
#include "Runtime/Scripting/ScriptingMessages.h"

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingMethodCache.h"

namespace
{
// Set while Awake, CheckConsistency or OnValidate runs.
constexpr int32_t kDestructionDisabledByAwake = 4;

// Null when the ID is no longer registered or belongs to something other than a GameObject, so
// callers can skip targets that have gone.
GameObject* FindGameObject(int32_t instanceID)
{
    Object* object = FindObjectInRegistry(instanceID);
    return object != nullptr && object->IsDerivedFrom(&TypeOf::GameObject) ? static_cast<GameObject*>(object) : nullptr;
}
} // namespace

bool ScriptingSendMessage(GameObject& gameObject, const char* name, ScriptingObject* argument)
{
    if (!gameObject.IsActive())
        return false;
    // The flag only adds a warning; the message is still sent.
    if ((GetDisableImmediateDestruction() & kDestructionDisabledByAwake) != 0)
        WarningString("SendMessage cannot be called during Awake, CheckConsistency, or OnValidate.");

    // Read before the first call, because the reference may dangle once a receiver has run.
    const int32_t gameObjectID = gameObject.GetInstanceID();
    bool received = false;
    // By index, the count read again after every call: a receiver may add or remove components.
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Vanto::Component& component = gameObject.GetComponentAtIndex(i);
        if (component.GetType() != &TypeOf::NovaBehaviour)
            continue;
        NovaBehaviour& behaviour = static_cast<NovaBehaviour&>(component);
        if (behaviour.GetInstance() == nullptr)
            continue;
        const ScriptingMethod method = FindMethodCached(behaviour.GetClass(), name);
        if (method.IsNull())
            continue;
        // Records that the method was found, whatever the call then does.
        received = true;
        behaviour.InvokeMethodOrCoroutine(method, argument);
        // Once the game object is gone, even the loop condition may not touch it.
        if (FindObjectInRegistry(gameObjectID) == nullptr)
            return true;
    }
    return received;
}

bool ScriptingSendMessageUpwards(GameObject& gameObject, const char* name, ScriptingObject* argument)
{
    // The chain is taken first: a receiver may re-parent or destroy what follows it.
    dynamic_array<int32_t> chain(kMemTempAlloc);
    for (const Transform* transform = gameObject.QueryTransform(); transform != nullptr;
         transform = transform->GetParent())
        chain.push_back(transform->GetGameObject().GetInstanceID());
    // Without a Transform there is no chain, but the game object itself still gets the message.
    if (chain.empty())
        chain.push_back(gameObject.GetInstanceID());

    bool received = false;
    for (int32_t instanceID : chain)
    {
        if (GameObject* target = FindGameObject(instanceID))
            received |= ScriptingSendMessage(*target, name, argument);
    }
    return received;
}

bool ScriptingBroadcastMessage(GameObject& gameObject, const char* name, ScriptingObject* argument)
{
    const int32_t gameObjectID = gameObject.GetInstanceID();
    bool received = ScriptingSendMessage(gameObject, name, argument);
    // The send above may have destroyed the game object; its children are then not visited.
    GameObject* self = FindGameObject(gameObjectID);
    const Transform* transform = self != nullptr ? self->QueryTransform() : nullptr;
    if (transform == nullptr)
        return received;
    // Copied before any child is called, so re-parenting by a receiver cannot shift the iteration.
    dynamic_array<int32_t> children(kMemTempAlloc);
    for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
        children.push_back(transform->GetChild(i).GetGameObject().GetInstanceID());
    for (int32_t instanceID : children)
    {
        if (GameObject* child = FindGameObject(instanceID))
            received |= ScriptingBroadcastMessage(*child, name, argument);
    }
    return received;
}
