/*
 * Keeps a list of command buffers per event and runs them in order, with one reference held for
 * each entry. Functions that take entries out shorten the list first and release afterwards,
 * because a last release runs a destructor. The three event functions share RunEvent, which links
 * a guard on its own stack into m_Running; the destructor marks those guards, so a run can tell
 * that its owner has gone.
 */
#include "Runtime/Graphics/CommandBuffer/CommandBufferEventLists.h"

#include <utility>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/CommandBuffer/RenderingCommandBuffer.h"

// A negative count gives no events, so every event number is then refused.
CommandBufferEventLists::CommandBufferEventLists(int eventCount)
    : m_Lists(static_cast<size_t>(eventCount > 0 ? eventCount : 0),
              dynamic_array<RenderingCommandBuffer*>(kMemDynamicArray))
{
}

CommandBufferEventLists::~CommandBufferEventLists()
{
    // Walks outwards through nested runs as well. The guards live on the stacks of the RunEvent
    // calls, so they outlive this object and can still be read there.
    for (RunGuard* guard = m_Running; guard != nullptr; guard = guard->outer)
        guard->destroyed = true;
    Clear();
}

void CommandBufferEventLists::CopyFrom(const CommandBufferEventLists& other)
{
    // Without this the Clear below would empty the source as well.
    if (&other == this)
        return;
    Clear();
    m_Lists.resize(other.m_Lists.size(), dynamic_array<RenderingCommandBuffer*>(kMemDynamicArray));
    for (int event = 0; event < GetEventCount(); ++event)
    {
        m_Lists[event].reserve(other.m_Lists[event].size());
        // The reference a new buffer starts with becomes the entry's, so no AddRef is needed,
        // unlike in ShareFrom.
        for (const RenderingCommandBuffer* buffer : other.m_Lists[event])
            m_Lists[event].push_back(
                VANTO_NEW(RenderingCommandBuffer, buffer->GetMemLabel())(buffer->GetMemLabel(), *buffer));
    }
}

void CommandBufferEventLists::ShareFrom(const CommandBufferEventLists& other)
{
    if (&other == this)
        return;
    Clear();
    m_Lists.resize(other.m_Lists.size(), dynamic_array<RenderingCommandBuffer*>(kMemDynamicArray));
    for (int event = 0; event < GetEventCount(); ++event)
        for (RenderingCommandBuffer* buffer : other.m_Lists[event])
        {
            buffer->AddRef();
            m_Lists[event].push_back(buffer);
        }
}

bool CommandBufferEventLists::Add(int event, RenderingCommandBuffer& buffer)
{
    if (!IsValidEvent(event))
        return false;
    buffer.AddRef();
    m_Lists[event].push_back(&buffer);
    return true;
}

bool CommandBufferEventLists::Remove(int event, const RenderingCommandBuffer& buffer)
{
    if (!IsValidEvent(event))
        return false;
    // Packs the kept entries to the front in order. Removing A from A, B, A moves B to slot 0,
    // leaves `kept` at 1 and puts A in `removed` twice, once for each reference to give back. The
    // write position never passes the read position, so the loop may write into the list it walks.
    dynamic_array<RenderingCommandBuffer*>& list = m_Lists[event];
    dynamic_array<RenderingCommandBuffer*> removed(kMemTempAlloc);
    size_t kept = 0;
    for (RenderingCommandBuffer* entry : list)
    {
        if (entry == &buffer)
            removed.push_back(entry);
        else
            list[kept++] = entry;
    }
    list.resize_uninitialized(kept);
    for (RenderingCommandBuffer* entry : removed)
        entry->Release();
    return !removed.empty();
}

void CommandBufferEventLists::RemoveAll(int event)
{
    if (!IsValidEvent(event))
        return;
    // Out of the list before the references go: the last release runs the buffer's destructor.
    const dynamic_array<RenderingCommandBuffer*> removed(std::move(m_Lists[event]));
    for (RenderingCommandBuffer* buffer : removed)
        buffer->Release();
}

void CommandBufferEventLists::Clear()
{
    for (int event = 0; event < GetEventCount(); ++event)
        RemoveAll(event);
}

int CommandBufferEventLists::GetCount(int event) const
{
    return IsValidEvent(event) ? static_cast<int>(m_Lists[event].size()) : 0;
}

// The pointer holds only until the event's list changes.
RenderingCommandBuffer* const* CommandBufferEventLists::GetBuffers(int event) const
{
    return IsValidEvent(event) ? m_Lists[event].data() : nullptr;
}

template <class Step> void CommandBufferEventLists::RunEvent(int event, Step step)
{
    if (!IsValidEvent(event))
        return;
    RunGuard guard;
    guard.outer = m_Running;
    m_Running = &guard;
    // By index: a buffer may change the list it sits in.
    for (size_t i = 0; i < m_Lists[event].size(); ++i)
    {
        RenderingCommandBuffer* buffer = m_Lists[event][i];
        // Keeps the buffer alive when its own step removes it from the list or destroys the owner.
        buffer->AddRef();
        step(*buffer);
        const bool destroyed = guard.destroyed;
        buffer->Release();
        // The object is gone, so neither m_Lists nor m_Running may be touched; the guard is left
        // linked.
        if (destroyed)
            return;
    }
    m_Running = guard.outer;
}

void CommandBufferEventLists::PrepareEvent(int event, ShaderPassContext& context, RenderNodeQueue& queue)
{
    static_cast<void>(context);
    RunEvent(event, [&](RenderingCommandBuffer& buffer) { buffer.Prepare(queue); });
}

void CommandBufferEventLists::ExecuteEvent(int event, ShaderPassContext& context, RenderNodeQueue& queue)
{
    RunEvent(event, [&](RenderingCommandBuffer& buffer) { buffer.Execute(context, queue); });
}

void CommandBufferEventLists::ReplayEventGlobalState(int event, ShaderPassContext& context, RenderTexture* target)
{
    RunEvent(event,
             [&](RenderingCommandBuffer& buffer)
             {
                 // Set on every buffer before its replay, as the current target is held by the
                 // buffer and not by the list.
                 buffer.SetCurrentTarget(target);
                 buffer.ReplayGlobalState(context);
             });
}

// Walks the lists directly without a guard, so the calls must not change the lists or destroy the
// owner.
void CommandBufferEventLists::ReleaseFrameResources()
{
    for (const dynamic_array<RenderingCommandBuffer*>& list : m_Lists)
        for (RenderingCommandBuffer* buffer : list)
            buffer->ReleaseFrameResources();
}
