/*
 * Keeps at most one name per control ID: binding an ID first removes the entry that held it, then
 * writes or overwrites the new name's entry.
 */
#include "Runtime/Input/GUIControlNames.h"

void GUIControlNames::SetControlName(const char* name, int32_t controlID, int32_t windowID)
{
    // One ID has at most one entry, so the scan stops at the first match.
    for (auto it = m_Names.begin(); it != m_Names.end(); ++it)
    {
        if (it->second.controlID == controlID)
        {
            m_Names.erase(it);
            break;
        }
    }
    m_Names[EngineString(name)] = Entry{controlID, windowID};
}

const GUIControlNames::Entry* GUIControlNames::Find(std::string_view name) const
{
    const auto found = m_Names.find(name);
    return found != m_Names.end() ? &found->second : nullptr;
}
