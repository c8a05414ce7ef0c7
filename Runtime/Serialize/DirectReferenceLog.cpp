/*
 * Keeps a per-thread chain of logs linked through m_Outer, and finds a recorded identifier by its
 * field and object together.
 */
#include "Runtime/Serialize/DirectReferenceLog.h"

constinit thread_local DirectReferenceLog* DirectReferenceLog::s_Open = nullptr;

DirectReferenceLog::DirectReferenceLog(size_t expected)
    : m_Entries(kMemTempAlloc), m_Expected(expected), m_Erasures(GetObjectRegistry().GetErasureCount()), m_Outer(s_Open)
{
    s_Open = this;
}

DirectReferenceLog::~DirectReferenceLog()
{
    s_Open = m_Outer;
}

int32_t DirectReferenceLog::Search(const void* field, const Object* object)
{
    const size_t count = m_Entries.size();
    // Wraps round once: with 5 entries and m_Next at 3 the order is 3, 4, 0, 1, 2, so lookups in
    // recording order hit at the first step.
    for (size_t step = 0, i = m_Next; step < count; ++step, i = i + 1 < count ? i + 1 : 0)
    {
        const Entry& entry = m_Entries[i];
        if (entry.field == field && entry.object == object)
        {
            m_Next = i + 1 < count ? i + 1 : 0;
            return entry.instanceID;
        }
    }
    return 0;
}
