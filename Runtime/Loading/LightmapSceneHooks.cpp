/*
 * Connects the scene callbacks to the lightmap settings. Loads and unloads are passed straight on,
 * while a change of active scene looks up the settings of both scenes and lets the new one take
 * over the merged lighting of the old. Nothing happens until the handlers are registered, and they
 * keep no state of their own.
 */
#include "Runtime/Loading/LightmapSceneHooks.h"

#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Loading/Scene.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisteredTypes.h"

namespace
{
void OnSceneLoaded(int32_t sceneHandle, const AwakeFromLoadQueue& objects, int32_t mode)
{
    LightmapSettings::OnSceneLoaded(sceneHandle, objects, mode == kLoadSceneAdditive);
}

void OnSceneUnloaded(int32_t sceneHandle)
{
    LightmapSettings::OnSceneUnloaded(sceneHandle);
}

// The scene's own lightmap settings, or null (no such scene, or the slot holds something else).
LightmapSettings* SceneLightmapSettings(int32_t sceneHandle)
{
    const VantoScene* scene = GetRuntimeSceneManager().GetSceneByHandle(sceneHandle);
    if (scene == nullptr)
        return nullptr;
    Object* manager = scene->GetLevelManager(ManagerContext::kLightmapSettings);
    // The type is checked before the cast because the slot is only known to hold an Object.
    return manager != nullptr && manager->IsDerivedFrom(&TypeOf::LightmapSettings)
               ? static_cast<LightmapSettings*>(manager)
               : nullptr;
}

void OnActiveSceneChanged(int32_t previousHandle, int32_t newHandle)
{
    const LightmapSettings* previous = SceneLightmapSettings(previousHandle);
    LightmapSettings* next = SceneLightmapSettings(newHandle);
    // Without settings on both sides there is nothing to hand over, or nowhere to put it, so the
    // change is ignored.
    if (previous != nullptr && next != nullptr)
        next->TakeOverMergedLighting(*previous);
}
} // namespace

void RegisterLightmapSceneCallbacks()
{
    SceneCallbacks& callbacks = GetSceneCallbacks();
    callbacks.sceneLoaded.Register(&OnSceneLoaded);
    callbacks.sceneUnloaded.Register(&OnSceneUnloaded);
    callbacks.activeSceneChanged.Register(&OnActiveSceneChanged);
}

void UnregisterLightmapSceneCallbacks()
{
    // Handlers are matched by function address, so this list must mirror the one in the register
    // function.
    SceneCallbacks& callbacks = GetSceneCallbacks();
    callbacks.sceneLoaded.Unregister(&OnSceneLoaded);
    callbacks.sceneUnloaded.Unregister(&OnSceneUnloaded);
    callbacks.activeSceneChanged.Unregister(&OnActiveSceneChanged);
}
