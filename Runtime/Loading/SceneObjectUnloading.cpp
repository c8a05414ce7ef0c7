/*
 * Destroys the unloadable game objects in two passes over one list of instance IDs, then lets the
 * scene manager drop its scenes, notifies the listeners and prints the time taken. The list is
 * taken once, before anything is destroyed. Both passes look each ID up again in the registry,
 * because destroying one object can destroy others in the list.
 */
#include "Runtime/Loading/SceneObjectUnloading.h"

#include <chrono>

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// Hide flag 4: the object survives scene changes.
constexpr uint32_t kHideFlagDontUnloadWithScene = 4;

// Returns IDs instead of pointers, since a pointer would dangle once its object was destroyed
// along with a parent.
dynamic_array<int32_t> CollectUnloadableGameObjects()
{
    dynamic_array<Object*> gameObjects(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::GameObject, gameObjects, false);
    dynamic_array<int32_t> unloadable(kMemTempAlloc);
    for (Object* object : gameObjects)
    {
        if (!object->IsPersistent() && (object->GetHideFlags() & kHideFlagDontUnloadWithScene) == 0)
            unloadable.push_back(object->GetInstanceID());
    }
    return unloadable;
}
} // namespace

void UnloadSceneObjects()
{
    const auto start = std::chrono::steady_clock::now();
    const dynamic_array<int32_t> unloadable = CollectUnloadableGameObjects();
    // Roots first: destroying a root takes its children along.
    for (int32_t instanceID : unloadable)
    {
        Object* object = FindObjectInRegistry(instanceID);
        if (object == nullptr)
            continue;
        // A game object without a transform counts as a root. One with a parent waits, as its root
        // may take it along.
        const Transform* transform = static_cast<GameObject*>(object)->QueryTransform();
        if (transform == nullptr || transform->GetParent() == nullptr)
            DestroyObjectWithChecks(object);
    }
    // What is left (children of kept parents); objects already gone resolve to null and are skipped.
    for (int32_t instanceID : unloadable)
        DestroyObjectWithChecks(FindObjectInRegistry(instanceID));

    GetRuntimeSceneManager().UnloadLoadedScenes();
    GetEngineCallbacks().sceneObjectsUnloaded.Invoke();
    // The clock is read after the callback, so the listeners' time counts. 2,500,000 ns become
    // 0.0025 s and then 2.5 ms.
    const int64_t nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    const float milliseconds = static_cast<float>(static_cast<double>(nanoseconds) * 1e-9) * 1000.0f;
    PrintfConsole("UnloadTime: %f ms\n", static_cast<double>(milliseconds));
}
