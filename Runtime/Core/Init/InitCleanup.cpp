#include "Runtime/Core/Init/InitCleanup.h"

#include <algorithm>
#include <cstdlib>

namespace
{
constinit InitCleanupTable s_Table;
}

void InitCleanupTable::Register(InitCleanupFunction init, InitCleanupFunction cleanup, int32_t order, void* userData)
{
    // Registration happens before main, where no reporting exists yet.
    if (m_Count >= kMaxEntries)
        std::_Exit(-1);
    m_Entries[m_Count++] = InitCleanupEntry{order, userData, init, cleanup, false};
}

void InitCleanupTable::RunInit()
{
    std::sort(m_Entries, m_Entries + m_Count,
              [](const InitCleanupEntry& a, const InitCleanupEntry& b) { return a.order < b.order; });
    // m_Count is read again after every call: an init may register more entries.
    for (int i = 0; i < m_Count; ++i)
    {
        InitCleanupEntry& entry = m_Entries[i];
        if (entry.init == nullptr || entry.done)
            continue;
        // Marked before the call, so that an init that runs the table again cannot run twice.
        entry.done = true;
        entry.init(entry.userData);
    }
}

void InitCleanupTable::RunCleanup()
{
    for (int i = m_Count - 1; i >= 0; --i)
    {
        if (m_Entries[i].cleanup != nullptr)
            m_Entries[i].cleanup(m_Entries[i].userData);
    }
}

void RegisterInitAndCleanupCallbacks(InitCleanupFunction init, InitCleanupFunction cleanup, int32_t order,
                                     void* userData)
{
    s_Table.Register(init, cleanup, order, userData);
}

void RunInitCallbacks()
{
    s_Table.RunInit();
}

void RunCleanupCallbacks()
{
    s_Table.RunCleanup();
}
