#pragma once

#include "Runtime/Objects/TypeRegistry.h"

class Object;

// Fixed slots of the manager table; code everywhere fetches a manager by its number.
struct ManagerContext
{
    enum Slot : int
    {
        kPlayerSettings = 0,
        kInputManager = 1,
        kTagManager = 2,
        kAudioManager = 3,
        kScriptMapper = 4,
        kNovaManager = 5,
        kGraphicsSettings = 6,
        kTimeManager = 7,
        kDelayedCallManager = 8,
        kPhysicsManager = 9,
        kBuildSettings = 10,
        kQualitySettings = 11,
        kResourceManager = 12,
        kNetworkManager = 13,
        kMasterServerInterface = 14,
        kNavMeshProjectSettings = 15,
        kPhysics2DSettings = 16,
        kVantoAdsManager = 17,
        kClusterInputManager = 18,
        kRuntimeInitializeOnLoadManager = 19,
        kCloudWebServicesManager = 20,
        kVantoAnalyticsManager = 21,
        kVantoConnectSettings = 22,
        kCrashReportManager = 23,
        kOcclusionCullingSettings = 24,
        kRenderSettings = 25,
        kLightmapSettings = 26,
        kNavMeshSettings = 27,

        kGlobalManagerCount = 24, // slots 0..23 are global, 24..27 belong to the active scene
        kManagerCount = 28,
    };
};

// One process-wide table, zero at start: entries 0..27 hold the managers, entry 28 + i the
// type record of the class expected in slot i (null when that class is not registered in this build).
// Main thread only.
struct ManagerTable
{
    Object* managers[ManagerContext::kManagerCount];
    const TypeRecord* types[ManagerContext::kManagerCount];
};

ManagerTable& GetManagerTable();

Object* GetManagerByIndex(int slot);
inline Object* GetManagerByIndexInline(int slot)
{
    return GetManagerTable().managers[slot];
}
bool HasManagerByIndex(int slot);
void SetManagerByIndex(int slot, Object* manager);

// The class name the slot expects, whether or not that class is registered.
const char* GetManagerClassName(int slot);

// Fills the expected type of every slot by exact class name; a class not registered leaves null.
// Start-up runs it once, after the message handler is initialised and before any manager is loaded.
void InitializeManagerTypes();
