/*
 * Broadcasts a message in two steps: it first collects the identifiers of the game objects, then
 * looks each one up again when its turn comes.
 */
#include "Runtime/Player/ComponentQueries.h"

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"

void SendMessageToEverything(const MessageIdentifier& message, const MessageData& data)
{
    // Identifiers, not pointers: a receiver may destroy other game objects.
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    Object::FindAllObjectInstanceIDsOfType(&TypeOf::GameObject, instanceIDs, false);
    for (int32_t instanceID : instanceIDs)
    {
        Object* object = FindObjectInRegistry(instanceID);
        if (object == nullptr)
            continue;
        GameObject& gameObject = static_cast<GameObject&>(*object);
        // Read just before sending, so a change made by an earlier receiver counts.
        if (gameObject.IsActive())
            gameObject.SendMessageAny(message, data);
    }
}
