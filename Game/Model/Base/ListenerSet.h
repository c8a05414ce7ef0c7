#pragma once

// Listeners of a game record that subscribe and unsubscribe by toggling and are told from the last
// to the first; an entry found null on the way is removed. A listener that unsubscribes while being
// told does not break the walk. Main thread only.

#include <algorithm>
#include <cstddef>

#include "Game/Model/Base/GameList.h"

namespace Game
{
template <class Listener> class ListenerSet
{
public:
    // add: appended unless present; otherwise removed when present. Null does nothing.
    void Subscribe(Listener* listener, bool add)
    {
        if (listener == nullptr)
            return;
        const auto found = std::find(m_Listeners.begin(), m_Listeners.end(), listener);
        if (add && found == m_Listeners.end())
            m_Listeners.push_back(listener);
        else if (!add && found != m_Listeners.end())
            m_Listeners.erase(found);
    }

    template <class Call> void NotifyLastFirst(Call call)
    {
        for (size_t i = m_Listeners.size(); i-- > 0;)
        {
            if (i >= m_Listeners.size())
                continue;
            if (Listener* listener = m_Listeners[i])
                call(*listener);
            else
                m_Listeners.erase(m_Listeners.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

private:
    GameList<Listener*> m_Listeners;
};
} // namespace Game
