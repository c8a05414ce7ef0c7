#pragma once

// VantoEngine.CullingGroup: visibility and distance changes of a set of spheres, reported by the engine
// through SendEvents to the group's onStateChanged listeners. Script code disposes of it; the finaliser
// reports a group that was not.

#include <cstdint>

#include "Shims/ScriptRuntime/Delegates.h"

namespace VantoEngine
{
// One change, as the engine fills it (8 bytes).
struct CullingGroupEvent
{
    SCRIPTRT_MANAGED_CLASS(CullingGroupEvent)
    int32_t m_Index = 0;
    uint8_t m_PrevState = 0;
    uint8_t m_ThisState = 0;
    uint8_t m_PrevDistance = 0;
    uint8_t m_ThisDistance = 0;
};
static_assert(sizeof(CullingGroupEvent) == 8);

class CullingGroup final : public scriptrt::ManagedObject, public scriptrt::IDisposable
{
    SCRIPTRT_MANAGED_CLASS(CullingGroup)
public:
    // CullingGroup.StateChanged(CullingGroupEvent).
    class StateChanged final : public scriptrt::Delegate
    {
        SCRIPTRT_MANAGED_CLASS(StateChanged)
    };

    void Dispose();
    void Finalize() override;
    StateChanged* get_onStateChanged() { return m_OnStateChanged; }
    void set_onStateChanged(StateChanged* value) { m_OnStateChanged = value; }

    // Called by the engine: each of `count` records at `events` to the listeners, in order. The field is
    // read again for every record, so a listener that clears it stops the rest with a null-reference
    // error; a null group raises the same.
    static void SendEvents(CullingGroup* group, void* events, int32_t count);

    void* m_Ptr = nullptr;
    StateChanged* m_OnStateChanged = nullptr;
};
} // namespace VantoEngine
