/*
 * Holds the project's physics settings and ties them to the kit's scene, which is created when the
 * class is initialised. A manager attaches itself to that scene on construction; Transfer then
 * fills the members from stored data, and AwakeFromLoad hands gravity and bounce threshold on to
 * the scene. Most setters and readers check for the kit first, so the object can also exist
 * without one. When unused assets are unloaded, an empty scene is replaced and the manager repeats
 * the attach and awake steps on the new one.
 */
#include "Runtime/Physics/PhysicsManager.h"

#include <algorithm>
#include <type_traits>

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsLoop.h"
#include "Runtime/Physics/PhysicsSDK.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SceneRaycast.h"
#include "Runtime/Serialize/AllowNameConversionTable.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Shims/PhysicsKit/Material.h"
#include "Shims/PhysicsKit/Physics.h"
#include "Shims/PhysicsKit/Scene.h"

namespace
{
constexpr int kPhysicsManagerVersion = 3;
constexpr uint32_t kAllLayersCollide = 0xFFFFFFFFu;
const Vector3f kDefaultGravity(0.0f, -9.81f, 0.0f);

// All bits set means no pair is ignored, since GetIgnoreCollision looks for a clear bit. Taking
// the array by reference keeps its length, which std::begin and std::end need.
void ResetLayerCollisionMatrix(uint32_t (&matrix)[PhysicsManager::kLayerCount])
{
    std::fill(std::begin(matrix), std::end(matrix), kAllLayersCollide);
}

// Kept apart from the published interface so that CleanupClass can tell whether the slot still
// holds this object, and can delete it either way.
SceneRaycast* s_SceneRaycast = nullptr;
} // namespace

PhysicsManager::PhysicsManager(MemLabelIdentifier label)
    : GlobalGameManager(label), m_RaycastAllHits(kMemPhysics), m_RaycastTouches(kMemPhysics),
      m_TriggerEvents(kMemPhysics), m_CollisionRecords(kMemPhysics), m_CollisionContacts(kMemPhysics),
      m_BrokenJoints(kMemPhysics), m_ContactPointScratch(kMemPhysics), m_TriggerStayErase(kMemPhysics),
      m_TriggerErase(kMemPhysics)
{
    // The matrix has no initialiser in the class, so it must be filled here, with or without the
    // kit.
    ResetLayerCollisionMatrix(m_LayerCollisionMatrix);
    if (GetPhysicsObject() != nullptr)
    {
        ApplyDefaultMaterial();
        ListenToScene();
    }
}

PhysicsManager::~PhysicsManager() = default;

const TypeRecord* PhysicsManager::GetType() const
{
    return &TypeOf::PhysicsManager;
}

// Restores only part of the settings: sleep threshold, contact offset, the default material's ID
// and the four switches keep their values. Without the kit nothing beyond the base class is reset.
void PhysicsManager::Reset()
{
    GlobalGameManager::Reset();
    if (GetPhysicsObject() == nullptr)
        return;
    m_Gravity = kDefaultGravity;
    m_BounceThreshold = 2.0f;
    ResetLayerCollisionMatrix(m_LayerCollisionMatrix);
    m_DefaultSolverIterations = 6;
    m_DefaultSolverVelocityIterations = 1;
    ClearTriggerPairs();
}

void PhysicsManager::AwakeFromLoad(int32_t awakeMode)
{
    GlobalGameManager::AwakeFromLoad(awakeMode);
    physkit::Scene* scene = GetPhysicsScene();
    if (GetPhysicsObject() == nullptr || scene == nullptr)
        return;
    scene->SetGravity(physkit::Vec3(m_Gravity.x, m_Gravity.y, m_Gravity.z));
    scene->SetBounceThresholdVelocity(m_BounceThreshold);
    // The kit's default material is shared, so only the manager registered in the table writes to
    // it.
    if (GetManagerByIndex(ManagerContext::kPhysicsManager) == this)
        ApplyDefaultMaterial();
}

void PhysicsManager::ApplyDefaultMaterial()
{
    // No physics-material asset exists in this program, so the kit's first material takes the values of
    // a shape without one.
    physkit::Material* material = GetPhysicsSDK().defaultMaterial;
    if (material == nullptr)
        return;
    material->SetDynamicFriction(0.6f);
    material->SetStaticFriction(0.6f);
    material->SetRestitution(0.0f);
}

void PhysicsManager::ListenToScene()
{
    if (physkit::Scene* scene = GetPhysicsScene())
        scene->SetSimulationEventCallback(this);
}

void PhysicsManager::CleanupBeforeDestroy()
{
    // A manager constructed later takes the callback over, so it is cleared only while it still
    // points here.
    if (physkit::Scene* scene = GetPhysicsScene(); scene != nullptr && scene->GetSimulationEventCallback() == this)
        scene->SetSimulationEventCallback(nullptr);
    // These lists link nodes that live inside other objects. Each pass unlinks the front node,
    // which ends the loop, and frees nothing; a node left linked would refer to a list that dies
    // with the manager.
    while (!m_InterpolatedBodies.empty())
        m_InterpolatedBodies.front_node().RemoveFromList();
    for (List<Rigidbody>& bucket : m_DepthBuckets)
        while (!bucket.empty())
            bucket.front_node().RemoveFromList();
    while (!m_DeferredReports.empty())
        m_DeferredReports.front_node().RemoveFromList();
    GlobalGameManager::CleanupBeforeDestroy();
}

void PhysicsManager::SetDefaultContactOffset(float offset)
{
    if (GetPhysicsObject() == nullptr)
        return;
    // Written as a negated comparison so that NaN is refused too; a plain test for offset <= 0
    // would let it through.
    if (!(offset > 0.0f))
    {
        ErrorString("The default contact offset must be greater than zero");
        return;
    }
    m_DefaultContactOffset = offset;
}

bool PhysicsManager::GetIgnoreCollision(int layerA, int layerB) const
{
    // The range check has to come before the shift, because shifting a 32-bit value by a negative
    // count or by 32 is undefined.
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount)
    {
        ErrorString(Format("layer numbers must be between 0 and %d", kLayerCount - 1).c_str());
        return false;
    }
    // For layers 3 and 5 this tests bit 5 (0x20) of word 3. Word 5 is not consulted, so the order
    // of the arguments matters when the matrix is not symmetric.
    return (m_LayerCollisionMatrix[layerA] & (1u << layerB)) == 0;
}

void PhysicsManager::AddDeferredReport(PhysicsDeferredReport& report)
{
    m_DeferredReports.push_front(report.node);
}

void PhysicsManager::SetRigidbodyDepth(Rigidbody& body, int depth)
{
    // Depth 62 is the last with a bucket of its own. Depth 63 already reports, because its bucket
    // also takes everything deeper, and there a parent is no longer sure to precede its child.
    // Negative depths go to bucket 0.
    if (depth >= kDepthBucketCount - 1)
    {
        ErrorString("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange");
        depth = kDepthBucketCount - 1;
    }
    m_DepthBuckets[std::max(depth, 0)].push_back(body.m_DepthNode);
}

void PhysicsManager::InitializeClass()
{
    // The first name is the one found in stored data, so its spelling must stay as it is. Two old
    // names lead to the velocity iteration count.
    RegisterAllowNameConversion("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    RegisterAllowNameConversion("PhysicsManager", "m_SolverIterationCount", "m_DefaultSolverIterations");
    RegisterAllowNameConversion("PhysicsManager", "m_SolverVelocityIterationCount",
                                "m_DefaultSolverVelocityIterations");
    RegisterAllowNameConversion("PhysicsManager", "m_SolverVelocityIterations", "m_DefaultSolverVelocityIterations");
    s_SceneRaycast = VANTO_NEW(SceneRaycast, kMemPhysics)();
    SetIRaycast(s_SceneRaycast);
    CreatePhysicsSDK();
    InstallPhysicsLoopSlots();
    CallbackArray<>& unloaded = GetEngineCallbacks().unusedAssetsUnloaded;
    // Keeps the hook from being registered twice if the class is initialised again.
    if (!unloaded.Contains(&PhysicsManager::ResetSceneIfEmpty))
        unloaded.Register(&PhysicsManager::ResetSceneIfEmpty);
}

void PhysicsManager::CleanupClass()
{
    // The hook and the loop entries go first, so that neither can call into the kit once it is
    // released below.
    GetEngineCallbacks().unusedAssetsUnloaded.Unregister(&PhysicsManager::ResetSceneIfEmpty);
    RemovePhysicsLoopSlots();
    // The slot is emptied before the object is deleted, and only if nobody else has published
    // another interface since.
    if (GetIRaycast() == s_SceneRaycast)
        SetIRaycast(nullptr);
    VantoDelete(s_SceneRaycast, kMemPhysics);
    s_SceneRaycast = nullptr;
    ReleasePhysicsSDK();
}

void PhysicsManager::ResetSceneIfEmpty()
{
    PhysicsSDK& sdk = GetPhysicsSDK();
    if (sdk.physics == nullptr || sdk.scene == nullptr)
        return;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr)
        manager->ClearTriggerPairs();
    sdk.scene->FetchResults(true);
    if (sdk.scene->GetNbActors(physkit::kActorTypeRigidStatic | physkit::kActorTypeRigidDynamic) != 0)
        return;
    // Without a manager the flags take the same values as the members' initialisers: adaptive
    // force off, PCM on.
    const bool adaptiveForce = manager != nullptr && manager->m_EnableAdaptiveForce;
    const bool persistentContactManifolds = manager == nullptr || manager->m_EnablePCM;
    sdk.scene->SetSimulationEventCallback(nullptr);
    ReleasePhysicsScene();
    CreatePhysicsScene(adaptiveForce, persistentContactManifolds);
    if (manager != nullptr)
    {
        // Creation is given only the two flags, so the manager must attach itself again and pass
        // on gravity and bounce threshold through the awake step.
        manager->ListenToScene();
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
}

// The sequence of calls is the stored layout, so moving, adding or dropping one changes the
// stream.
template <class TransferFunction> void PhysicsManager::Transfer(TransferFunction& transfer)
{
    constexpr bool kReading = kIsReadingTransfer<TransferFunction>;
    const bool kitRunning = GetPhysicsObject() != nullptr;
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(kPhysicsManagerVersion);
    transfer.Transfer(m_Gravity, "m_Gravity");
    PPtr<PhysicMaterial> defaultMaterial(m_DefaultMaterial);
    transfer.Transfer(defaultMaterial, "m_DefaultMaterial");
    m_DefaultMaterial = defaultMaterial.GetInstanceID();
    transfer.Transfer(m_BounceThreshold, "m_BounceThreshold");

    // These reach the settings only while the kit runs (the contact offset through its setter).
    float sleepThreshold = m_SleepThreshold;
    // The value goes through a local so that the field is consumed from the stream even when the
    // setting may not change. A field absent from the data leaves the setting alone.
    transfer.Transfer(sleepThreshold, "m_SleepThreshold");
    if (kReading && DidReadLastField(transfer) && kitRunning)
        m_SleepThreshold = sleepThreshold;
    float contactOffset = m_DefaultContactOffset;
    transfer.Transfer(contactOffset, "m_DefaultContactOffset");
    // The setter makes its own kit check and refuses a stored 0, in which case the earlier offset
    // stays.
    if (kReading && DidReadLastField(transfer))
        SetDefaultContactOffset(contactOffset);
    int32_t solverIterations = m_DefaultSolverIterations;
    transfer.Transfer(solverIterations, "m_DefaultSolverIterations");
    if (kReading && DidReadLastField(transfer) && kitRunning)
        m_DefaultSolverIterations = ClampSolverIterations(solverIterations);
    int32_t velocityIterations = m_DefaultSolverVelocityIterations;
    transfer.Transfer(velocityIterations, "m_DefaultSolverVelocityIterations");
    if (kReading && DidReadLastField(transfer) && kitRunning)
        m_DefaultSolverVelocityIterations = ClampSolverIterations(velocityIterations);

    transfer.Transfer(m_QueriesHitBackfaces, "m_QueriesHitBackfaces");
    bool oldTriggerName = false;
    // Only this reader is asked for the stored version; version 1 data has the trigger switch
    // under its older name.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
        oldTriggerName = transfer.IsVersion(1);
    transfer.Transfer(m_QueriesHitTriggers, oldTriggerName ? "m_RaycastsHitTriggers" : "m_QueriesHitTriggers");
    transfer.Transfer(m_EnableAdaptiveForce, "m_EnableAdaptiveForce");
    transfer.Transfer(m_EnablePCM, "m_EnablePCM");
    transfer.Align();

    // The member has a fixed length but stored data may not, so the words pass through a resizable
    // copy, filled beforehand for the writing case.
    dynamic_array<uint32_t> matrix(kMemTempAlloc);
    matrix.assign(std::begin(m_LayerCollisionMatrix), std::end(m_LayerCollisionMatrix));
    transfer.TransferSTLStyleArray(matrix, "m_LayerCollisionMatrix");
    if constexpr (kReading)
    {
        // A stored matrix of another length keeps its first 32 words; missing words let every layer collide.
        for (int layer = 0; layer < kLayerCount; ++layer)
            m_LayerCollisionMatrix[layer] =
                static_cast<size_t>(layer) < matrix.size() ? matrix[layer] : kAllLayersCollide;
    }
}

VANTO_IMPLEMENT_TRANSFERS(PhysicsManager);

VANTO_REGISTER_CLASS_WITH_CALLBACKS(PhysicsManager, PhysicsManager, &PhysicsManager::InitializeClass,
                                    &PhysicsManager::CleanupClass);

PhysicsManager* GetPhysicsManagerPtr()
{
    return static_cast<PhysicsManager*>(GetManagerByIndex(ManagerContext::kPhysicsManager));
}

// The caller must know that the table holds a manager; where that is uncertain, the pointer form
// is the one to test.
PhysicsManager& GetPhysicsManager()
{
    return *GetPhysicsManagerPtr();
}
