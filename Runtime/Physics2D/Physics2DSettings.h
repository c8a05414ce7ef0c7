#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Objects/GameManager.h"

#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/StoredForms.h"

class Physics2DSettings;

// How the settings and the colliders store a PhysicsMaterial2D: that asset class is not part of this system,
// so the reference is kept by name and never resolves.
inline constexpr char kPhysicsMaterial2DClassName[] = "PhysicsMaterial2D";
using PhysicsMaterial2DReference = PPtr<ClassNamed<kPhysicsMaterial2DClassName>>;

// What the 2D physics module plugs into its settings: the class's start-up and shutdown bring the module's
// state to life and end it, and the settings hand it their gravity and solver tunables. The module fills
// them when it exists; until then every entry is null and the settings only keep their values.
struct Physics2DSettingsHooks
{
    void (*initializeClass)() = nullptr;
    void (*cleanupClass)() = nullptr;
    void (*applyGravity)(const Vector2f& gravity) = nullptr;
    void (*applyTunables)(const Physics2DSettings& settings) = nullptr;
};

// The one record of the hooks, empty from before main. Main thread only.
Physics2DSettingsHooks& GetPhysics2DSettingsHooks();

// The project's 2D physics settings: entry 16 of the manager table, read from the global managers file.
// A read that runs out of stored data keeps the values held before and marks the manager damaged, so that
// the loader leaves its slot empty.
class Physics2DSettings final : public GlobalGameManager
{
public:
    static constexpr int kLayerCount = 32;
    static constexpr uint32_t kAllLayersCollide = 0xFFFFFFFFu;

    // The stored fields, in their stored order. The three angles are in degrees.
    struct Values
    {
        explicit Values(MemLabelIdentifier label) : layerCollisionMatrix(label) {}

        Vector2f gravity{0.0f, -9.81f};
        int32_t defaultMaterial = 0; // a PhysicsMaterial2D, by instance identifier
        int32_t velocityIterations = 8;
        int32_t positionIterations = 3;
        float velocityThreshold = 1.0f;
        float maxLinearCorrection = 0.2f;
        float maxAngularCorrection = 8.0f;
        float maxTranslationSpeed = 100.0f;
        float maxRotationSpeed = 360.0f;
        float minPenetrationForPenalty = 0.01f;
        float baumgarteScale = 0.2f;
        float baumgarteTimeOfImpactScale = 0.75f;
        float timeToSleep = 0.5f;
        float linearSleepTolerance = 0.01f;
        float angularSleepTolerance = 2.0f;
        bool queriesHitTriggers = true;
        bool queriesStartInColliders = true;
        bool changeStopsCallbacks = false;
        // Row i: bit j set when layer i collides with layer j. Exactly as stored: a stored matrix of another
        // length keeps its length, and rows it lacks count as all bits set.
        dynamic_array<uint32_t> layerCollisionMatrix;
    };

    explicit Physics2DSettings(MemLabelIdentifier label);

    const TypeRecord* GetType() const override;
    // Gravity reaches the module, then the tunables (the tuning record, then the module's hook).
    void AwakeFromLoad(int32_t awakeMode) override;
    // Iterations below 1 become 1; tolerances below 0.0001 become 0.0001 and are held at most 1000000
    // (the minimum penetration at most 1).
    void CheckConsistency() override;
    // Every default, the matrix 32 rows of all bits; the tunables reach the tuning record and the module,
    // gravity does not.
    void Reset() override;
    VANTO_DECLARE_TRANSFERS;

    // Registered with the class: the old name of the change switch, then the module's start-up hook.
    static void InitializeClass();
    static void CleanupClass();

    const Values& GetValues() const { return m_Values; }
    // True when the pair does not collide: bit layerB of row layerA is clear. Layers outside 0..31 are
    // reported and collide.
    bool GetIgnoreLayerCollision(int32_t layerA, int32_t layerB) const;
    // Unchecked, as the scripting property sets it.
    void SetQueriesStartInColliders(bool value) { m_Values.queriesStartInColliders = value; }
    void SetChangeStopsCallbacks(bool value) { m_Values.changeStopsCallbacks = value; }

private:
    void ApplyTunables() const;

    Values m_Values;
};

// Null when the global managers file holds none.
Physics2DSettings* GetPhysics2DSettingsPtr();
