/*
 * Implements a scene's navigation settings, which store one reference to baked data, and the hooks
 * through which class start-up and shutdown reach the navigation module. Registration hands
 * InitializeClass and CleanupClass to the class system, and they forward to whatever hooks are set
 * at that moment.
 */
#include "Runtime/Navigation/NavMeshSettings.h"

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/ReadIntegrity.h"
#include "Runtime/Serialize/StoredForms.h"
#include "Runtime/Serialize/TransferKindTraits.h"

namespace
{
constexpr int kNavMeshSettingsVersion = 2;

// A named array because a string literal cannot be a template argument; it lets the reference
// carry the class name without the class itself.
constexpr char kNavMeshDataClassName[] = "NavMeshData";
using NavMeshDataReference = PPtr<ClassNamed<kNavMeshDataClassName>>;

NavMeshSettingsHooks s_Hooks;
} // namespace

NavMeshSettingsHooks& GetNavMeshSettingsHooks()
{
    return s_Hooks;
}

const TypeRecord* NavMeshSettings::GetType() const
{
    return &TypeOf::NavMeshSettings;
}

bool NavMeshSettings::HasNavigationData() const
{
    // A nonzero identifier is not enough: one that no object answers to counts as no data.
    return ResolvePPtr(m_NavMeshData) != nullptr;
}

void NavMeshSettings::InitializeClass()
{
    if (s_Hooks.initializeClass != nullptr)
        s_Hooks.initializeClass();
}

void NavMeshSettings::CleanupClass()
{
    if (s_Hooks.cleanupClass != nullptr)
        s_Hooks.cleanupClass();
}

template <class TransferFunction> void NavMeshSettings::Transfer(TransferFunction& transfer)
{
    LevelGameManager::Transfer(transfer);
    transfer.SetVersion(kNavMeshSettingsVersion);
    // The member is a bare identifier; this wrapper gives it the stored type PPtr<NavMeshData>.
    NavMeshDataReference data(m_NavMeshData);
    transfer.Transfer(data, "m_NavMeshData");
    // Half a stored reference names some other object: a read cut short keeps the reference held before.
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        SetStoredFormDamaged(ReadRanPastData(transfer));
        if (IsStoredFormDamaged())
            return;
    }
    // Also reached when references are remapped, which is how a replaced identifier gets from the
    // local into the member.
    m_NavMeshData = data.GetInstanceID();
}

VANTO_IMPLEMENT_TRANSFERS(NavMeshSettings);

VANTO_REGISTER_CLASS_WITH_CALLBACKS(NavMeshSettings, NavMeshSettings, &NavMeshSettings::InitializeClass,
                                    &NavMeshSettings::CleanupClass);

NavMeshSettings* GetNavMeshSettingsPtr()
{
    return static_cast<NavMeshSettings*>(GetManagerByIndex(ManagerContext::kNavMeshSettings));
}
