#pragma once

#include <algorithm>
#include <cstdint>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Log/LogAssert.h"

// Fixed-capacity list of notification callbacks, invoked in registration order. A plain
// value type with a constant default state, so a static array is usable before main.
// No lock: the thread that owns the event registers, removes and invokes.
template <typename... Args> class CallbackArray
{
public:
    using Callback = void (*)(Args...);
    using CallbackWithUserData = void (*)(void* userData, Args...);

    static constexpr uint32_t kMaxCallback = 64;

    constexpr CallbackArray() = default;

    // Exactly one of the two callbacks is given. A full array refuses the registration
    // with a logged error and stays unchanged.
    void Register(Callback callback, CallbackWithUserData callbackWithUserData = nullptr, void* userData = nullptr)
    {
        VANTO_ASSERT((callback != nullptr) != (callbackWithUserData != nullptr));
        if (m_Count == kMaxCallback)
        {
            ErrorString("Callback registration failed. Increase kMaxCallback.");
            return;
        }
        Entry& entry = m_Entries[m_Count++];
        entry.serial = ++m_LastSerial;
        entry.callback = callback;
        entry.callbackWithUserData = callbackWithUserData;
        entry.userData = userData;
        entry.hasUserData = callback == nullptr;
    }

    // Removes the first entry with this callback; an entry that was registered with user
    // data matches only the same user data. Later entries keep their order.
    void Unregister(Callback callback, void* userData = nullptr) { RemoveFirst(callback, nullptr, userData); }
    void Unregister(CallbackWithUserData callback, void* userData) { RemoveFirst(nullptr, callback, userData); }

    // Calls, once each and in order, every entry registered when the pass begins that is still
    // registered when its turn comes. Callbacks may register and unregister entries, themselves
    // included: removals skip nobody, and an entry registered during the pass waits for the next.
    void Invoke(Args... args) const
    {
        // Entries stay in registration order, so their serials ascend: the next entry to call is the
        // first one after the last called, found afresh after every call.
        const uint64_t lastOfPass = m_LastSerial;
        uint64_t called = 0;
        for (;;)
        {
            const Entry* end = m_Entries + m_Count;
            const Entry* next = std::upper_bound(
                m_Entries, end, called, [](uint64_t serial, const Entry& entry) { return serial < entry.serial; });
            if (next == end || next->serial > lastOfPass)
                return;
            const Entry entry = *next;
            called = entry.serial;
            if (entry.hasUserData)
                entry.callbackWithUserData(entry.userData, args...);
            else
                entry.callback(args...);
        }
    }

    // Whether an entry has this callback; user data is compared only for entries that carry it.
    bool Contains(Callback callback) const
    {
        for (uint32_t i = 0; i < m_Count; ++i)
        {
            const Entry& entry = m_Entries[i];
            if (!entry.hasUserData && entry.callback == callback)
                return true;
        }
        return false;
    }
    bool Contains(CallbackWithUserData callback, void* userData) const
    {
        for (uint32_t i = 0; i < m_Count; ++i)
        {
            const Entry& entry = m_Entries[i];
            if (entry.hasUserData && entry.callbackWithUserData == callback && entry.userData == userData)
                return true;
        }
        return false;
    }

    uint32_t GetCount() const { return m_Count; }

private:
    struct Entry
    {
        Callback callback = nullptr;
        CallbackWithUserData callbackWithUserData = nullptr;
        void* userData = nullptr;
        bool hasUserData = false;
        uint64_t serial = 0; // registration number, ascending along the array
    };

    void RemoveFirst(Callback callback, CallbackWithUserData callbackWithUserData, void* userData)
    {
        for (uint32_t i = 0; i < m_Count; ++i)
        {
            const Entry& entry = m_Entries[i];
            const bool sameCallback = entry.hasUserData ? callbackWithUserData != nullptr &&
                                                              entry.callbackWithUserData == callbackWithUserData &&
                                                              entry.userData == userData
                                                        : callback != nullptr && entry.callback == callback;
            if (!sameCallback)
                continue;
            for (uint32_t j = i + 1; j < m_Count; ++j)
                m_Entries[j - 1] = m_Entries[j];
            m_Entries[--m_Count] = Entry();
            return;
        }
    }

    Entry m_Entries[kMaxCallback] = {};
    uint32_t m_Count = 0;
    uint64_t m_LastSerial = 0;
};
