/*
 * Creates the one GUI event queue at runtime init and holds its pop and search operations.
 */
#include "Runtime/Input/GUIEventManager.h"

#include "Runtime/Core/Init/RuntimeStatic.h"

namespace
{
RuntimeStatic<GUIEventManager> s_GUIEventManager("Player", "GUIEventManager", kRuntimeStaticCreateAtInit, 0, kMemInput);
}

bool GUIEventManager::PopFront(InputEvent& out)
{
    // Calling front on an empty deque is undefined, so this test comes first.
    if (m_Events.empty())
        return false;
    out = m_Events.front();
    m_Events.pop_front();
    return true;
}

InputEvent* GUIEventManager::FindLastForDisplay(int32_t display)
{
    // The pointer refers into the queue, so use it before erasing events.
    for (auto it = m_Events.rbegin(); it != m_Events.rend(); ++it)
    {
        if (it->displayIndex == display)
            return &*it;
    }
    return nullptr;
}

GUIEventManager* GetGUIEventManager()
{
    return s_GUIEventManager.Get();
}
