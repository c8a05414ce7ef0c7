#include "Runtime/Camera/FlareManager.h"

#include "Runtime/Core/Memory/MemLabel.h"

FlareManager::FlareManager() : m_Flares(kMemRenderer) {}

int32_t FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Flares.size(); ++i)
    {
        if (!m_Flares[i].used)
        {
            m_Flares[i] = Flare();
            m_Flares[i].used = true;
            return static_cast<int32_t>(i);
        }
    }
    Flare flare;
    flare.used = true;
    m_Flares.push_back(flare);
    return static_cast<int32_t>(m_Flares.size() - 1);
}

void FlareManager::UpdateFlare(int32_t slot, const Flare& values)
{
    if (slot < 0 || static_cast<size_t>(slot) >= m_Flares.size())
        return;
    m_Flares[slot] = values;
    m_Flares[slot].used = true;
}

void FlareManager::DeleteFlare(int32_t slot)
{
    if (slot >= 0 && static_cast<size_t>(slot) < m_Flares.size())
        m_Flares[slot].used = false;
}

const FlareManager::Flare* FlareManager::GetFlare(int32_t slot) const
{
    if (slot < 0 || static_cast<size_t>(slot) >= m_Flares.size())
        return nullptr;
    return &m_Flares[slot];
}

FlareManager& GetFlareManager()
{
    static FlareManager s_FlareManager;
    return s_FlareManager;
}
