#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/ObjectRegistry.h"

class Object;

// The identifiers that fields keeping an address were read as, while one operation reads objects and
// remaps them afterwards (cloning). Script code that runs in between (serialization callbacks) may destroy
// a referenced object that nothing tells the field about; the remap then takes the identifier recorded here
// instead of asking the freed object for it. Opened on the stack for the operation's thread; nested
// operations open their own and give the outer one back when they end.
class DirectReferenceLog
{
public:
    // Room for `expected` references is taken at the first one recorded.
    explicit DirectReferenceLog(size_t expected);
    ~DirectReferenceLog();
    DirectReferenceLog(const DirectReferenceLog&) = delete;
    DirectReferenceLog& operator=(const DirectReferenceLog&) = delete;

    // The log open on this thread, null outside such an operation.
    static DirectReferenceLog* Open() { return s_Open; }

    void Record(const void* field, const Object* object, int32_t instanceID)
    {
        if (m_Entries.capacity() == 0)
            m_Entries.reserve(m_Expected);
        m_Entries.push_back(Entry{field, object, instanceID});
    }
    // The identifier the field was read as while it still holds that object; 0 while nothing was destroyed
    // since the log opened (every address read then still names its object) or when the field is not here.
    int32_t Find(const void* field, const Object* object)
    {
        return GetObjectRegistry().GetErasureCount() == m_Erasures ? 0 : Search(field, object);
    }

private:
    struct Entry
    {
        const void* field;
        const Object* object;
        int32_t instanceID;
    };

    int32_t Search(const void* field, const Object* object);

    static constinit thread_local DirectReferenceLog* s_Open;

    dynamic_array<Entry> m_Entries;
    size_t m_Expected;
    uint64_t m_Erasures;
    // The remap visits the fields in the order they were read: the search starts after the last found.
    size_t m_Next = 0;
    DirectReferenceLog* m_Outer;
};
