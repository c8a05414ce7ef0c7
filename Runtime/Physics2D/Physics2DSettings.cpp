/*
 * Holds the project's 2D physics settings, moves them to and from stored data and passes them on
 * to the solver. A transfer only fills in the values, CheckConsistency brings them into range, and
 * AwakeFromLoad and Reset push them out, so a loaded set should be clamped before it is awakened.
 * The solver gets one tuning record with angles turned into radians, while the physics module is
 * reached through a shared set of hooks, each skipped while null. Queries read the values
 * directly.
 */
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Solver/b2Tuning.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/AllowNameConversionTable.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/ReadIntegrity.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/StoredForms.h"

namespace
{
// Raised when the stored layout changes; Transfer still accepts version 1, whose two query
// switches had other names.
constexpr int kPhysics2DSettingsVersion = 2;
constexpr float kMinimumTolerance = 0.0001f;
constexpr float kMaximumTolerance = 1000000.0f;
// The penetration gets a far lower ceiling than the other tolerances because it becomes the
// solver's polygon radius.
constexpr float kMaximumPenetrationForPenalty = 1.0f;

// Pi / 180: the default angular correction of 8 degrees reaches the solver as about 0.1396.
constexpr float kDegreesToRadians = 0.017453292f;

// Its members start as null constants, so it is ready before any static constructor runs and a
// hook set by one is not wiped later.
Physics2DSettingsHooks s_Hooks;

// For example 0 becomes 0.0001, and infinity becomes the given maximum.
float ClampTolerance(float value, float maximum)
{
    // NaN fails every comparison, so it takes the lower bound instead of reaching the solver.
    return !(value >= kMinimumTolerance) ? kMinimumTolerance : std::min(value, maximum);
}
} // namespace

// The reference is to the record itself, so a caller installs a hook by assigning to it.
Physics2DSettingsHooks& GetPhysics2DSettingsHooks()
{
    return s_Hooks;
}

// The collision matrix starts with no rows, which GetIgnoreLayerCollision reads as every layer
// colliding.
Physics2DSettings::Physics2DSettings(MemLabelIdentifier label) : GlobalGameManager(label), m_Values(label) {}

const TypeRecord* Physics2DSettings::GetType() const
{
    return &TypeOf::Physics2DSettings;
}

// The values go out as they are held; nothing is clamped on this path.
void Physics2DSettings::AwakeFromLoad(int32_t awakeMode)
{
    GlobalGameManager::AwakeFromLoad(awakeMode);
    if (s_Hooks.applyGravity != nullptr)
        s_Hooks.applyGravity(m_Values.gravity);
    ApplyTunables();
}

// Changes only the held values. The solver keeps its earlier tuning until ApplyTunables runs.
void Physics2DSettings::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    Values& values = m_Values;
    values.velocityIterations = std::max(values.velocityIterations, 1);
    values.positionIterations = std::max(values.positionIterations, 1);
    // The angles are clamped while still in degrees, so their lower bound is 0.0001 degrees, not
    // radians.
    for (float* tolerance : {&values.velocityThreshold, &values.maxLinearCorrection, &values.maxAngularCorrection,
                             &values.maxTranslationSpeed, &values.maxRotationSpeed, &values.baumgarteScale,
                             &values.baumgarteTimeOfImpactScale, &values.timeToSleep, &values.linearSleepTolerance,
                             &values.angularSleepTolerance})
        *tolerance = ClampTolerance(*tolerance, kMaximumTolerance);
    values.minPenetrationForPenalty = ClampTolerance(values.minPenetrationForPenalty, kMaximumPenetrationForPenalty);
}

void Physics2DSettings::Reset()
{
    GlobalGameManager::Reset();
    Values defaults(GetMemoryLabel());
    // Values leaves the matrix empty, so its 32 rows have to be added here.
    defaults.layerCollisionMatrix.resize_initialized(kLayerCount, kAllLayersCollide, true);
    m_Values = std::move(defaults);
    ApplyTunables();
}

void Physics2DSettings::ApplyTunables() const
{
    // As stored: only CheckConsistency brings the values into range.
    const Values& values = m_Values;
    b2Tuning tuning;
    tuning.polygonRadius = values.minPenetrationForPenalty;
    tuning.velocityThreshold = values.velocityThreshold;
    tuning.maxLinearCorrection = values.maxLinearCorrection;
    tuning.maxAngularCorrection = values.maxAngularCorrection * kDegreesToRadians;
    tuning.maxTranslation = values.maxTranslationSpeed;
    // The squares are kept beside the limits and must be derived from the same value: 100 gives
    // 10000.
    tuning.maxTranslationSquared = values.maxTranslationSpeed * values.maxTranslationSpeed;
    tuning.maxRotation = values.maxRotationSpeed * kDegreesToRadians;
    // Squared after the conversion: 360 degrees are about 6.283 radians, which gives about 39.48.
    tuning.maxRotationSquared = tuning.maxRotation * tuning.maxRotation;
    tuning.baumgarte = values.baumgarteScale;
    tuning.toiBaumgarte = values.baumgarteTimeOfImpactScale;
    tuning.timeToSleep = values.timeToSleep;
    tuning.linearSleepTolerance = values.linearSleepTolerance;
    tuning.angularSleepTolerance = values.angularSleepTolerance * kDegreesToRadians;
    // The record is complete before it is handed over, and it is in place by the time the module's
    // hook runs.
    b2SetTuning(tuning);
    if (s_Hooks.applyTunables != nullptr)
        s_Hooks.applyTunables(*this);
}

bool Physics2DSettings::GetIgnoreLayerCollision(int32_t layerA, int32_t layerB) const
{
    // Also keeps the shift and the row index below within bounds, as a negative layer would break
    // both.
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount)
    {
        ErrorString(
            Format("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and %d", kLayerCount - 1).c_str());
        return false;
    }
    const dynamic_array<uint32_t>& matrix = m_Values.layerCollisionMatrix;
    const uint32_t row = static_cast<size_t>(layerA) < matrix.size() ? matrix[layerA] : kAllLayersCollide;
    // With row 0 at 0xFFFFFEFF, layers 0 and 8 give true because bit 8 is clear. Only layerA's row
    // is consulted, so swapping the arguments gives the same answer only if the matrix is
    // symmetric.
    return (row & (1u << layerB)) == 0;
}

void Physics2DSettings::InitializeClass()
{
    // Data stored before the switch covered changed contacts named it for removed ones only.
    RegisterAllowNameConversion("Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks");
    if (s_Hooks.initializeClass != nullptr)
        s_Hooks.initializeClass();
}

void Physics2DSettings::CleanupClass()
{
    if (s_Hooks.cleanupClass != nullptr)
        s_Hooks.cleanupClass();
}

// One body serves reading, writing and reference remapping. The order of the calls is the stored
// layout, so moving or inserting a field makes existing data unreadable for a reader that goes by
// position.
template <class TransferFunction> void Physics2DSettings::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(kPhysics2DSettingsVersion);
    // Read into a copy, so that a read that runs out of data changes nothing; a field the stored layout lacks
    // keeps its current value.
    Values values = m_Values;
    transfer.Transfer(values.gravity, "m_Gravity");
    // The value is held as a bare identifier but transferred as a reference; it is copied back
    // afterwards because a read or a remap may change it.
    PhysicsMaterial2DReference material(values.defaultMaterial);
    transfer.Transfer(material, "m_DefaultMaterial");
    values.defaultMaterial = material.GetInstanceID();
    transfer.Transfer(values.velocityIterations, "m_VelocityIterations");
    transfer.Transfer(values.positionIterations, "m_PositionIterations");
    transfer.Transfer(values.velocityThreshold, "m_VelocityThreshold");
    transfer.Transfer(values.maxLinearCorrection, "m_MaxLinearCorrection");
    transfer.Transfer(values.maxAngularCorrection, "m_MaxAngularCorrection");
    transfer.Transfer(values.maxTranslationSpeed, "m_MaxTranslationSpeed");
    transfer.Transfer(values.maxRotationSpeed, "m_MaxRotationSpeed");
    transfer.Transfer(values.minPenetrationForPenalty, "m_MinPenetrationForPenalty");
    transfer.Transfer(values.baumgarteScale, "m_BaumgarteScale");
    transfer.Transfer(values.baumgarteTimeOfImpactScale, "m_BaumgarteTimeOfImpactScale");
    transfer.Transfer(values.timeToSleep, "m_TimeToSleep");
    transfer.Transfer(values.linearSleepTolerance, "m_LinearSleepTolerance");
    transfer.Transfer(values.angularSleepTolerance, "m_AngularSleepTolerance");
    // Version 1 named the query switches after the raycasts.
    bool raycastNames = false;
    // Only the type tree reader is asked for the stored version; every other transfer uses the
    // current names.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
        raycastNames = transfer.IsVersion(1);
    transfer.Transfer(values.queriesHitTriggers, raycastNames ? "m_RaycastsHitTriggers" : "m_QueriesHitTriggers");
    transfer.Transfer(values.queriesStartInColliders,
                      raycastNames ? "m_RaycastsStartInColliders" : "m_QueriesStartInColliders");
    transfer.Transfer(values.changeStopsCallbacks, "m_ChangeStopsCallbacks");
    // The three switches before this take a byte each, so padding is needed before the array.
    transfer.Align();
    transfer.TransferSTLStyleArray(values.layerCollisionMatrix, "m_LayerCollisionMatrix");

    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        // Set on every read, so a complete read also clears a mark left by an earlier one. The
        // early return drops the copy and leaves the held values alone.
        SetStoredFormDamaged(ReadRanPastData(transfer));
        if (IsStoredFormDamaged())
            return;
    }
    // A remapper is not a reader but does change the material's identifier, so its copy must be
    // kept too. A writer's copy is simply discarded.
    if constexpr (kIsReadingTransfer<TransferFunction> || std::is_same_v<TransferFunction, ReferenceRemapper>)
        m_Values = std::move(values);
}

VANTO_IMPLEMENT_TRANSFERS(Physics2DSettings);

VANTO_REGISTER_CLASS_WITH_CALLBACKS(Physics2DSettings, Physics2DSettings, &Physics2DSettings::InitializeClass,
                                    &Physics2DSettings::CleanupClass);

// The cast is unchecked and relies on this slot holding no other type. An empty slot stays null,
// and the query filters then take both query switches as on.
Physics2DSettings* GetPhysics2DSettingsPtr()
{
    return static_cast<Physics2DSettings*>(GetManagerByIndex(ManagerContext::kPhysics2DSettings));
}
