/*
 * Keeps halos in one list and hands out integer handles by which callers later find or delete
 * them. Both lookups are linear searches.
 */
#include "Runtime/Camera/HaloManager.h"

#include "Runtime/Core/Memory/MemLabel.h"

HaloManager::HaloManager() : m_Halos(kMemRenderer) {}

int32_t HaloManager::AddHalo()
{
    // Handles are not reused while the counter lasts; 0 stays the "none" of lights.
    if (++m_LastHandle <= 0)
        m_LastHandle = 1;
    Halo halo;
    halo.handle = m_LastHandle;
    m_Halos.push_back(halo);
    return halo.handle;
}

// The pointer leads into the list itself, so don't hold it across an AddHalo or DeleteHalo. An
// unknown handle gives null.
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

HaloManager& GetHaloManager()
{
    static HaloManager s_HaloManager;
    return s_HaloManager;
}
