/*
 * Keeps one static table with two parallel arrays, the manager in each slot and the type record
 * expected there, plus a list of class names that drives the second. InitializeManagerTypes
 * resolves those names through the type registry, so the types must be registered before it runs.
 * Manager pointers arrive separately through SetManagerByIndex, which stores them without looking
 * at the expected type.
 */
#include "Runtime/Objects/ManagerTable.h"

#include "Runtime/Core/Assert.h"

namespace
{
ManagerTable s_ManagerTable = {};

// Entries are matched by position and must keep the order of ManagerContext::Slot: "TimeManager"
// stands at index 7 because kTimeManager is 7.
const char* const kManagerClassNames[ManagerContext::kManagerCount] = {
    "PlayerSettings",
    "InputManager",
    "TagManager",
    "AudioManager",
    "ScriptMapper",
    "NovaManager",
    "GraphicsSettings",
    "TimeManager",
    "DelayedCallManager",
    "PhysicsManager",
    "BuildSettings",
    "QualitySettings",
    "ResourceManager",
    "NetworkManager",
    "MasterServerInterface",
    "NavMeshProjectSettings",
    "Physics2DSettings",
    "VantoAdsManager",
    "ClusterInputManager",
    "RuntimeInitializeOnLoadManager",
    "CloudWebServicesManager",
    "VantoAnalyticsManager",
    "VantoConnectSettings",
    "CrashReportManager",
    "OcclusionCullingSettings",
    "RenderSettings",
    "LightmapSettings",
    "NavMeshSettings",
};

bool IsValidSlot(int slot)
{
    return slot >= 0 && slot < ManagerContext::kManagerCount;
}
} // namespace

ManagerTable& GetManagerTable()
{
    return s_ManagerTable;
}

Object* GetManagerByIndex(int slot)
{
    VANTO_ASSERT(IsValidSlot(slot));
    return s_ManagerTable.managers[slot];
}

bool HasManagerByIndex(int slot)
{
    VANTO_ASSERT(IsValidSlot(slot));
    return s_ManagerTable.managers[slot] != nullptr;
}

void SetManagerByIndex(int slot, Object* manager)
{
    VANTO_ASSERT(IsValidSlot(slot));
    s_ManagerTable.managers[slot] = manager;
}

const char* GetManagerClassName(int slot)
{
    VANTO_ASSERT(IsValidSlot(slot));
    return kManagerClassNames[slot];
}

void InitializeManagerTypes()
{
    const TypeRegistry& registry = GetTypeRegistry();
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
        s_ManagerTable.types[slot] = registry.FindTypeByName(kManagerClassNames[slot]);
}
