#pragma once

#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"

class RenderingCommandBuffer;

// The command buffers attached to the numbered events of one owner's rendering (23 for a camera, 4 for a
// light), each event's in the order they were added. Every entry holds one reference on its buffer and is
// never null; a buffer may stand in several lists of one or several owners. Changed on the main thread only.
class CommandBufferEventLists
{
public:
    static constexpr int kCameraEventCount = 23;
    static constexpr int kLightEventCount = 4;

    explicit CommandBufferEventLists(int eventCount);
    ~CommandBufferEventLists() { Clear(); }
    CommandBufferEventLists(const CommandBufferEventLists&) = delete;
    CommandBufferEventLists& operator=(const CommandBufferEventLists&) = delete;

    int GetEventCount() const { return static_cast<int>(m_Lists.size()); }
    // The other's buffers, each with a reference of this one's; what this one held is released first. Takes
    // the other's event count.
    void CopyFrom(const CommandBufferEventLists& other);
    // Takes a reference on the buffer; an event outside the owner's range is refused (false).
    bool Add(int event, RenderingCommandBuffer& buffer);
    // Every entry of the buffer at the event goes, each giving back its reference; false when it had none.
    bool Remove(int event, const RenderingCommandBuffer& buffer);
    // Releases every buffer of the event.
    void RemoveAll(int event);
    // Releases every buffer of every event.
    void Clear();
    // 0 and none for an event outside the range.
    int GetCount(int event) const;
    RenderingCommandBuffer* const* GetBuffers(int event) const;

private:
    bool IsValidEvent(int event) const { return event >= 0 && event < GetEventCount(); }

    std::vector<dynamic_array<RenderingCommandBuffer*>> m_Lists;
};
