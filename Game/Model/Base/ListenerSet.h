#pragma once

// Listeners of a game record that subscribe and unsubscribe by toggling and are told from the last
// to the first; a null entry is removed. A listener that unsubscribes itself or another while being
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
        std::erase(m_Listeners, nullptr);
        // The walk goes over the listeners as they were: one unsubscribed on the way is not told, and
        // none is told twice.
        const GameList<Listener*> told = m_Listeners;
        for (size_t i = told.size(); i-- > 0;)
            if (std::find(m_Listeners.begin(), m_Listeners.end(), told[i]) != m_Listeners.end())
                call(*told[i]);
    }

private:
    GameList<Listener*> m_Listeners;
};
} // namespace Game
