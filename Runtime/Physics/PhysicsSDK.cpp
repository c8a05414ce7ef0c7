/*
 * Brings up and tears down the physics kit, keeping its objects in one shared static record that
 * GetPhysicsSDK hands out. Creation runs from the foundation through the physics object and
 * cooking to a first scene, and release runs the other way. The scene has its own pair of
 * functions, so it can be replaced while the rest stays up.
 */
#include "Runtime/Physics/PhysicsSDK.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Physics/PhysicsFilterShader.h"
#include "Runtime/Physics/PhysicsKitGlue.h"
#include "Shims/PhysicsKit/Controller.h"
#include "Shims/PhysicsKit/Cooking.h"
#include "Shims/PhysicsKit/Foundation.h"
#include "Shims/PhysicsKit/Material.h"
#include "Shims/PhysicsKit/Physics.h"
#include "Shims/PhysicsKit/Scene.h"

namespace
{
PhysicsSDK s_PhysicsSDK;

const physkit::Vec3 kSceneGravity(0.0f, -9.81f, 0.0f);
// Every report but the performance and debug warnings.
constexpr uint32_t kKitErrorLevel = ~uint32_t(physkit::kPerfWarning | physkit::kDebugWarning);
constexpr uint32_t kCookingTargetPlatform = 3;

// The tolerances follow the world's length unit, linearly for the skin and squared for the area.
// At length 1 they are 0.025 and 0.06.
physkit::CookingParams MakeCookingParams(const physkit::TolerancesScale& scale)
{
    physkit::CookingParams params(scale);
    params.targetPlatform = kCookingTargetPlatform;
    params.skinWidth = 0.025f * scale.length;
    params.areaTestEpsilon = 0.06f * scale.length * scale.length;
    params.suppressTriangleMeshRemapTable = false;
    params.buildTriangleAdjacencies = false;
    params.meshPreprocessParams = 0;
    params.meshWeldTolerance = 0.0f;
    params.meshCookingHint = 0;
    params.meshSizePerformanceTradeOff = 0.55f;
    return params;
}

void ReportPhysicsUnavailable()
{
    ErrorString("Couldn't load physics");
}
} // namespace

PhysicsSDK& GetPhysicsSDK()
{
    return s_PhysicsSDK;
}

// Returns false if the foundation or the physics object cannot be made. In the second case the
// foundation stays in the record, and ReleasePhysicsSDK still frees it. Failing extensions are
// only logged.
bool CreatePhysicsSDK()
{
    PhysicsSDK& sdk = s_PhysicsSDK;
    sdk.foundation = physkit::CreateFoundation(physkit::kVersion, GetKitAllocator(), GetKitErrorStream());
    if (sdk.foundation == nullptr)
    {
        ReportPhysicsUnavailable();
        return false;
    }
    sdk.foundation->SetErrorLevel(kKitErrorLevel);
    const physkit::TolerancesScale scale; // length 1, mass 1000, speed 10
    sdk.physics = physkit::CreatePhysics(physkit::kVersion, *sdk.foundation, scale);
    if (sdk.physics == nullptr)
    {
        ReportPhysicsUnavailable();
        return false;
    }
    physkit::RegisterHeightFields(*sdk.physics);
    if (!physkit::InitExtensions(*sdk.physics))
        ErrorString("InitExtensions failed!");
    sdk.cooking = physkit::CreateCooking(physkit::kVersion, *sdk.foundation, MakeCookingParams(scale));
    CreatePhysicsScene(false, true);
    return true;
}

// Each object goes before the one it was created from, so the foundation is last. Pointers are
// cleared on the way, which makes a second call do nothing.
void ReleasePhysicsSDK()
{
    PhysicsSDK& sdk = s_PhysicsSDK;
    if (sdk.physics != nullptr)
    {
        ReleasePhysicsScene();
        if (sdk.defaultMaterial != nullptr)
            sdk.defaultMaterial->Release();
        sdk.defaultMaterial = nullptr;
        if (sdk.cooking != nullptr)
            sdk.cooking->Release();
        sdk.cooking = nullptr;
        physkit::CloseExtensions();
        sdk.physics->Release();
        sdk.physics = nullptr;
    }
    if (sdk.foundation != nullptr)
        sdk.foundation->Release();
    sdk.foundation = nullptr;
}

// Needs the physics object. The scene pointer is overwritten, so an existing scene must go through
// ReleasePhysicsScene first.
void CreatePhysicsScene(bool adaptiveForce, bool persistentContactManifolds)
{
    PhysicsSDK& sdk = s_PhysicsSDK;
    physkit::SceneDesc desc(sdk.physics->GetTolerancesScale());
    desc.gravity = kSceneGravity;
    desc.filterShader = &PhysicsFilterShader;
    desc.cpuDispatcher = &GetKitJobDispatcher();
    desc.flags = physkit::kSceneEnableCcd;
    if (adaptiveForce)
        desc.flags |= physkit::kSceneAdaptiveForce;
    if (persistentContactManifolds)
        desc.flags |= physkit::kSceneEnablePcm;
    sdk.scene = sdk.physics->CreateScene(desc);
    if (sdk.scene != nullptr)
    {
        sdk.scene->SetGravity(kSceneGravity);
        sdk.controllers = physkit::CreateControllerManager(*sdk.physics, *sdk.scene);
    }
    // The default material outlives the scene, as ReleasePhysicsScene leaves it alone. A later
    // scene therefore finds it here and sets it back to the starting values instead of creating
    // another.
    if (sdk.defaultMaterial == nullptr)
        sdk.defaultMaterial = sdk.physics->CreateMaterial(1.0f, 1.0f, 0.01f);
    else
    {
        sdk.defaultMaterial->SetStaticFriction(1.0f);
        sdk.defaultMaterial->SetDynamicFriction(1.0f);
        sdk.defaultMaterial->SetRestitution(0.01f);
    }
}

void ReleasePhysicsScene()
{
    PhysicsSDK& sdk = s_PhysicsSDK;
    // The controller manager was built on the scene, so it has to be released before it.
    if (sdk.controllers != nullptr)
        sdk.controllers->Release();
    sdk.controllers = nullptr;
    if (sdk.scene != nullptr)
        sdk.scene->Release();
    sdk.scene = nullptr;
}
