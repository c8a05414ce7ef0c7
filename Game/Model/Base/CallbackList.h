#pragma once

// An event of a game record: listeners are called in subscription order with the argument raised. A
// listener is a function and the managed object it is called for (which may be null); the list keeps
// the object alive. Subscribing during a raise takes effect from the next raise; a listener removed
// during a raise is not called after its removal. Main thread only.

#include <cstddef>

#include "Game/Model/Base/GameList.h"

namespace scriptrt
{
class ManagedObject;
}

namespace Game
{
template <class... Args> class CallbackList
{
public:
    using Function = void (*)(scriptrt::ManagedObject* listener, Args... args);

    void Add(scriptrt::ManagedObject* listener, Function function) { m_Entries.push_back({listener, function}); }

    // The first matching subscription goes; false when there is none.
    bool Remove(scriptrt::ManagedObject* listener, Function function)
    {
        for (size_t i = 0; i < m_Entries.size(); ++i)
        {
            if (m_Entries[i].listener == listener && m_Entries[i].function == function)
            {
                m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(i));
                ++m_Removals;
                return true;
            }
        }
        return false;
    }

    bool HasListeners() const { return !m_Entries.empty(); }

    void Raise(Args... args)
    {
        // A copy: listeners may subscribe or leave while they are called.
        const GameList<Entry> entries = m_Entries;
        const size_t removals = m_Removals;
        for (const Entry& entry : entries)
        {
            if (removals != m_Removals && !IsSubscribed(entry))
                continue;
            entry.function(entry.listener, args...);
        }
    }

private:
    struct Entry
    {
        scriptrt::ManagedObject* listener;
        Function function;
    };

    bool IsSubscribed(const Entry& entry) const
    {
        for (const Entry& present : m_Entries)
        {
            if (present.listener == entry.listener && present.function == entry.function)
                return true;
        }
        return false;
    }

    GameList<Entry> m_Entries;
    size_t m_Removals = 0;
};
} // namespace Game
