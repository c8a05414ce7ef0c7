#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Input/InputEvent.h"

// The queue of discrete input events the immediate-mode GUI consumes. Filled by the platform's input
// step, read and partly erased by the GUI, popped by scripts, cleared at the end of each frame.
// Main thread only.
class GUIEventManager
{
public:
    void PushBack(const InputEvent& event) { m_Events.push_back(event); }
    // False when empty; otherwise moves the first event out.
    [[nodiscard]] bool PopFront(InputEvent& out);
    size_t Count() const { return m_Events.size(); }
    InputEvent& At(size_t index) { return m_Events[index]; }
    void EraseAt(size_t index) { m_Events.erase(m_Events.begin() + static_cast<std::ptrdiff_t>(index)); }
    // The queued event nearest the back on that display; null when none.
    InputEvent* FindLastForDisplay(int32_t display);
    void Clear() { m_Events.clear(); }

private:
    std::deque<InputEvent, stl_allocator<InputEvent, kMemInput>> m_Events;
};

// Null before the init registry ran "GUIEventManager" and after its cleanup.
GUIEventManager* GetGUIEventManager();
