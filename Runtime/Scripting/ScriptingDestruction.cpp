#include "Runtime/Scripting/ScriptingDestruction.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// Disable handlers may add, remove or destroy components, or destroy the game object itself: the
// behaviours are taken from a copy of their identifiers and each is looked up again before its turn.
void DisableBehaviours(const GameObject& gameObject)
{
    dynamic_array<int32_t> behaviours(kMemTempAlloc);
    behaviours.reserve(gameObject.GetComponentCount());
    for (const GameObject::ComponentPair& pair : gameObject.GetComponentContainer())
    {
        if (pair.component != nullptr && pair.component->GetType()->IsDerivedFrom(&TypeOf::Behaviour))
            behaviours.push_back(pair.component->GetInstanceID());
    }
    for (int32_t id : behaviours)
    {
        if (Object* behaviour = FindObjectInRegistry(id))
            static_cast<Vanto::Component*>(behaviour)->SetEnabled(false);
    }
}

// Scriptable objects are script behaviours that live without a game object.
bool IsScriptableObject(const Object& object)
{
    return object.GetType()->IsDerivedFrom(&TypeOf::NovaBehaviour) &&
           static_cast<const Vanto::Component&>(object).GetGameObjectPtr() == nullptr;
}
} // namespace

void DestroyObjectFromScripting(int32_t instanceID, float delay)
{
    if (!IsWorldPlaying())
    {
        ErrorString("Destroy may not be called from edit mode! Use DestroyImmediate instead.\nAlso think twice if you "
                    "really want to destroy something in edit mode. Since this will destroy objects permanently.");
        return;
    }
    // Looked for before the lookup below, which would hand a queued object over to the world early.
    if (RefuseDestroyWhileLoading(instanceID))
        return;
    Object* object = InstanceIDToObjectThreadSafe(instanceID, false);
    if (object == nullptr)
        return;

    if (delay <= 0.0f)
    {
        const TypeRecord* type = object->GetType();
        if (type->IsDerivedFrom(&TypeOf::Behaviour))
        {
            static_cast<Vanto::Component*>(object)->SetEnabled(false);
        }
        else if (type->IsDerivedFrom(&TypeOf::GameObject))
        {
            // Disabling may run handlers that destroy objects: children go by identifier.
            GameObject& gameObject = static_cast<GameObject&>(*object);
            dynamic_array<int32_t> children(kMemTempAlloc);
            if (const Transform* transform = gameObject.QueryTransform())
            {
                for (const Transform* child : transform->GetChildren())
                {
                    if (const GameObject* childObject = child->GetGameObjectPtr())
                        children.push_back(childObject->GetInstanceID());
                }
            }
            DisableBehaviours(gameObject);
            for (int32_t childID : children)
            {
                if (Object* child = FindObjectInRegistry(childID))
                    DisableBehaviours(static_cast<GameObject&>(*child));
            }
        }
        // A disable handler may have destroyed it already.
        object = FindObjectInRegistry(instanceID);
        if (object == nullptr)
            return;
    }
    DestroyObjectDelayed(object, delay);
}

void DestroyImmediateFromScripting(Object* object, bool /*allowAssets*/)
{
    DestroyObjectWithChecks(object, false);
}

void UnloadAssetFromScripting(Object* object)
{
    if (object == nullptr)
        return;
    if (!object->IsPersistent())
    {
        ErrorStringObject("UnloadAsset can only be used on assets;", object->GetInstanceID());
        return;
    }
    const TypeRecord* type = object->GetType();
    const bool isComponent = type->IsDerivedFrom(&TypeOf::Component);
    if (type->IsDerivedFrom(&TypeOf::GameObject) || type->IsDerivedFrom(&TypeOf::AssetBundle) ||
        (isComponent && !IsScriptableObject(*object)))
    {
        ErrorStringObject("UnloadAsset may only be used on individual assets and can not be used on GameObject's / "
                          "Components or AssetBundles",
                          object->GetInstanceID());
        return;
    }
    DestroyAndFreeObjectNoUnbind(object);
}
