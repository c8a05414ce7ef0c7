/*
 * Gives the core a way to attach terrain colliders through its terrain physics interface. A static
 * registrar hooks the module into the global callbacks; start-up creates and publishes a single
 * instance, and cleanup withdraws and frees it.
 */
#include "Runtime/Terrain/TerrainPhysicsModule.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Init/StaticModules.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"

namespace
{
TerrainPhysicsModule* s_TerrainPhysics = nullptr;

void NoRegistration() {}

const StaticModuleRegistrar s_TerrainPhysicsRegistrar(&TerrainPhysicsModule::RegisterModuleCallbacks, 0);
} // namespace

TerrainCollider* TerrainPhysicsModule::CreateTerrainCollider(GameObject& gameObject, TerrainData* data)
{
    auto* collider = static_cast<TerrainCollider*>(AddComponentByClassName(gameObject, "TerrainCollider", nullptr));
    if (collider == nullptr)
        return nullptr;
    // Assigns the data only when it differs from what the new collider already refers to. Null
    // data leaves the collider as it was added.
    if (data != nullptr && data->GetInstanceID() != collider->GetTerrainDataID())
        collider->SetTerrainData(data->GetInstanceID());
    return collider;
}

void TerrainPhysicsModule::RegisterModuleCallbacks()
{
    GlobalCallbackRegistry& callbacks = GetGlobalCallbacks();
    callbacks.registered.Register(&NoRegistration);
    callbacks.initialized.Register(&TerrainPhysicsModule::Initialize);
    callbacks.cleanup.Register(&TerrainPhysicsModule::Cleanup);
}

void TerrainPhysicsModule::Initialize()
{
    // A repeated start-up keeps the instance already published.
    if (s_TerrainPhysics != nullptr)
        return;
    s_TerrainPhysics = VANTO_NEW(TerrainPhysicsModule, kMemPhysics)();
    SetITerrainPhysics(s_TerrainPhysics);
}

void TerrainPhysicsModule::Cleanup()
{
    if (s_TerrainPhysics == nullptr)
        return;
    // Withdrawn before it is freed, so the interface never points at a dead object. An
    // implementation that someone else has published since stays in place.
    if (GetITerrainPhysics() == s_TerrainPhysics)
        SetITerrainPhysics(nullptr);
    VantoDelete(s_TerrainPhysics, kMemPhysics);
    s_TerrainPhysics = nullptr;
}
