#include "Runtime/Navigation/NavMeshProjectSettings.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/ReadIntegrity.h"
#include "Runtime/Serialize/TransferKindTraits.h"

namespace
{
// Defines how the project's navigation areas are reset, priced and transferred. One Transfer
// template serves reading, writing and the other transfer kinds: it works on a temporary list
// copied from the fixed array, and only an undamaged read copies entries back. Reset supplies the
// values that a short or failed read then leaves standing, so it has to come before the read.
constexpr int kNavMeshProjectSettingsVersion = 2;

using AreaList = std::vector<NavMeshAreaData, stl_allocator<NavMeshAreaData, kMemSerialization>>;
} // namespace

template <class TransferFunction> void NavMeshAreaData::Transfer(TransferFunction& transfer)
{
    transfer.TransferString(name, "name");
    // A name can end at any byte, so the stream is padded before the cost; reader and writer share
    // this step and so agree on where the cost begins.
    transfer.Align();
    transfer.Transfer(cost, "cost");
}

const TypeRecord* NavMeshProjectSettings::GetType() const
{
    return &TypeOf::NavMeshProjectSettings;
}

void NavMeshProjectSettings::Reset()
{
    GlobalGameManager::Reset();
    // Prices all areas first, so the jump's cost of 2 has to be set after this loop.
    for (NavMeshAreaData& area : m_Areas)
        area.cost = 1.0f;
    m_Areas[0].name = "Walkable";
    m_Areas[1].name = "Not Walkable";
    m_Areas[2].name = "Jump";
    m_Areas[2].cost = 2.0f;
}

float NavMeshProjectSettings::GetAreaCost(uint32_t index) const
{
    // Index 31 passes and 32 is refused; the index is unsigned, so a negative number converted by
    // a caller lands here too.
    if (index >= kAreaCount)
    {
        ErrorString("Index out of bounds");
        return 0.0f;
    }
    return m_Areas[index].cost;
}

template <class TransferFunction> void NavMeshProjectSettings::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(kNavMeshProjectSettingsVersion);
    // The transfer can resize this copy to any stored length while m_Areas stays untouched until
    // the read is known to be whole.
    AreaList areas(m_Areas, m_Areas + kAreaCount);
    transfer.TransferSTLStyleArray(areas, "areas");
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        SetStoredFormDamaged(ReadRanPastData(transfer));
        // Stored areas beyond 32 are ignored; a shorter list leaves the areas it lacks as they were.
        if (!IsStoredFormDamaged() && DidReadLastField(transfer))
            std::copy_n(areas.begin(), std::min<size_t>(areas.size(), kAreaCount), m_Areas);
    }
    // After every kind, so that data stored under the old name is written back under it.
    if (std::strcmp(m_Areas[0].name.c_str(), "Default") == 0)
        m_Areas[0].name = "Walkable";
}

VANTO_IMPLEMENT_TRANSFERS(NavMeshProjectSettings);

VANTO_REGISTER_CLASS(NavMeshProjectSettings, NavMeshProjectSettings);

NavMeshProjectSettings* GetNavMeshProjectSettingsPtr()
{
    return static_cast<NavMeshProjectSettings*>(GetManagerByIndex(ManagerContext::kNavMeshProjectSettings));
}
