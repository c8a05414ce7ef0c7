/*
 * Keeps halos in one array, searched from the front by handle, and owns the single instance behind
 * the global accessors. CreateHaloManager must run before GetHaloManager is used.
 */
#include "Runtime/Graphics/HaloManager.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
HaloManager* s_HaloManager = nullptr;
} // namespace

HaloManager::HaloManager() : m_Halos(kMemRenderer) {}

int32_t HaloManager::AddHalo()
{
    Halo halo;
    // Appending and order-keeping erases leave the handles ascending, so one past the last is
    // free: after 1 and 3 comes 4.
    halo.handle = m_Halos.empty() ? 1 : m_Halos.back().handle + 1;
    m_Halos.push_back(halo);
    return halo.handle;
}

// The pointer leads into the array, so do not keep it across an add or a delete.
HaloManager::Halo* HaloManager::FindHalo(int32_t handle)
{
    for (Halo& halo : m_Halos)
        if (halo.handle == handle)
            return &halo;
    return nullptr;
}

void HaloManager::DeleteHalo(int32_t handle)
{
    for (size_t i = 0; i < m_Halos.size(); ++i)
    {
        if (m_Halos[i].handle == handle)
        {
            m_Halos.erase(m_Halos.begin() + i);
            return;
        }
    }
}

void CreateHaloManager()
{
    if (s_HaloManager == nullptr)
        s_HaloManager = VANTO_NEW(HaloManager, kMemRenderer)();
}

void DestroyHaloManager()
{
    VantoDelete(s_HaloManager, kMemRenderer);
    s_HaloManager = nullptr;
}

HaloManager* GetHaloManagerPtr()
{
    return s_HaloManager;
}

HaloManager& GetHaloManager()
{
    VANTO_ASSERT(s_HaloManager != nullptr);
    return *s_HaloManager;
}
