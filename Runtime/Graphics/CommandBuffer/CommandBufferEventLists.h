#pragma once

#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"

class RenderNodeQueue;
class RenderTexture;
class RenderingCommandBuffer;
struct ShaderPassContext;

// The command buffers attached to the numbered events of one owner's rendering (23 for a camera, 4 for a
// light), each event's in the order they were added. Every entry holds one reference on its buffer and is
// never null; a buffer may stand in several lists of one or several owners. Changed on the main thread only.
class CommandBufferEventLists
{
public:
    static constexpr int kCameraEventCount = 23;
    static constexpr int kLightEventCount = 4;

    explicit CommandBufferEventLists(int eventCount);
    // An event being run learns of it: the buffer running finishes, the rest of the event is left.
    ~CommandBufferEventLists();
    CommandBufferEventLists(const CommandBufferEventLists&) = delete;
    CommandBufferEventLists& operator=(const CommandBufferEventLists&) = delete;

    int GetEventCount() const { return static_cast<int>(m_Lists.size()); }
    // A new copy of each of the other's buffers (same commands and name), event by event; what this one held is
    // released first. Takes the other's event count; the other is not changed.
    void CopyFrom(const CommandBufferEventLists& other);
    // The other's buffers themselves, each with one more reference: a record copied on write lists what its owner
    // was given, not copies of it.
    void ShareFrom(const CommandBufferEventLists& other);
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

    // The render loops' use of an event, each buffer in list order: prepared once per camera render, then executed
    // at the event; a light's shadow job replays only the global state on the rendering thread. A buffer may destroy
    // the owner (a plug-in callback, a renderer's pre-render script): it is held until its own run ends, and the
    // event's later buffers do not run.
    void PrepareEvent(int event, ShaderPassContext& context, RenderNodeQueue& queue);
    void ExecuteEvent(int event, ShaderPassContext& context, RenderNodeQueue& queue);
    // After a light's shadow map is drawn: each buffer of the event takes the map as its current target (for its
    // target references and temporaries) and replays its global state against it.
    void ReplayEventGlobalState(int event, ShaderPassContext& context, RenderTexture* target);
    // After the owner's camera render: every buffer gives back its temporaries and material references.
    void ReleaseFrameResources();

private:
    // One per event run in progress, innermost first: the destructor marks each.
    struct RunGuard
    {
        RunGuard* outer = nullptr;
        bool destroyed = false;
    };

    bool IsValidEvent(int event) const { return event >= 0 && event < GetEventCount(); }
    template <class Step> void RunEvent(int event, Step step);

    std::vector<dynamic_array<RenderingCommandBuffer*>> m_Lists;
    RunGuard* m_Running = nullptr;
};
