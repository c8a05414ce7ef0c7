#pragma once

#include <cstdint>

#include "Runtime/Objects/GameManager.h"

// What the navigation module plugs into the scene's navigation settings: the class's start-up creates the
// navigation manager and its shutdown destroys it. The module fills them at its static registration; until
// then both are null and scenes load without navigation.
struct NavMeshSettingsHooks
{
    void (*initializeClass)() = nullptr;
    void (*cleanupClass)() = nullptr;
};

// The one record of the hooks, empty from before main. Main thread only.
NavMeshSettingsHooks& GetNavMeshSettingsHooks();

// A scene's navigation settings: entry 27 of the manager table while its scene is the active one. It
// names the scene's baked navigation data, which the navigation manager loads with the scene.
class NavMeshSettings final : public LevelGameManager
{
public:
    explicit NavMeshSettings(MemLabelIdentifier label) : LevelGameManager(label) {}

    const TypeRecord* GetType() const override;
    // True when the navigation data reference resolves to an object.
    bool HasNavigationData() const override;
    VANTO_DECLARE_TRANSFERS;

    static void InitializeClass();
    static void CleanupClass();

    // The NavMeshData's instance identifier; 0 for none.
    int32_t GetNavMeshData() const { return m_NavMeshData; }
    void SetNavMeshData(int32_t instanceID) { m_NavMeshData = instanceID; }

private:
    int32_t m_NavMeshData = 0;
};

// Null while the active scene holds none.
NavMeshSettings* GetNavMeshSettingsPtr();
