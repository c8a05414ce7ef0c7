#include "Runtime/Serialize/DirectReferenceLog.h"

constinit thread_local DirectReferenceLog* DirectReferenceLog::s_Open = nullptr;

DirectReferenceLog::DirectReferenceLog() : m_Entries(kMemTempAlloc), m_Outer(s_Open)
{
    s_Open = this;
}

DirectReferenceLog::~DirectReferenceLog()
{
    s_Open = m_Outer;
}

void DirectReferenceLog::Record(const void* field, const Object* object, int32_t instanceID)
{
    m_Entries.push_back(Entry{field, object, instanceID});
}

int32_t DirectReferenceLog::Find(const void* field, const Object* object)
{
    const size_t count = m_Entries.size();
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
