#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

class Object;

// The identifiers that fields keeping an address were read as, while one operation reads objects and
// remaps them afterwards (cloning). Script code that runs in between (serialization callbacks) may destroy
// a referenced object that nothing tells the field about; the remap then takes the identifier recorded here
// instead of asking the freed object for it. Opened on the stack for the operation's thread; nested
// operations open their own and give the outer one back when they end.
class DirectReferenceLog
{
public:
    DirectReferenceLog();
    ~DirectReferenceLog();
    DirectReferenceLog(const DirectReferenceLog&) = delete;
    DirectReferenceLog& operator=(const DirectReferenceLog&) = delete;

    // The log open on this thread, null outside such an operation.
    static DirectReferenceLog* Open() { return s_Open; }

    void Record(const void* field, const Object* object, int32_t instanceID);
    // The identifier the field was read as while it still holds that object, else 0.
    int32_t Find(const void* field, const Object* object);

private:
    struct Entry
    {
        const void* field;
        const Object* object;
        int32_t instanceID;
    };

    static constinit thread_local DirectReferenceLog* s_Open;

    dynamic_array<Entry> m_Entries;
    // The remap visits the fields in the order they were read: the search starts after the last found.
    size_t m_Next = 0;
    DirectReferenceLog* m_Outer;
};
