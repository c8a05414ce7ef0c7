#pragma once

// VantoEngine.UI.EventDataBase: what every UI event carries to its receivers, the used flag a receiver
// sets when it consumed the event. Input modules keep their event data and reset it each frame rather
// than making new objects.

#include "ScriptingAPI/Core/ManagedCasts.h"
#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine::UI
{
class EventDataBase : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EventDataBase)
public:
    virtual void Reset() { m_Used = false; }
    virtual void Use() { m_Used = true; }
    virtual bool get_used() { return m_Used; }

    bool m_Used = false;
};

// The event data a handler reads; without one, the runtime's null-reference error, as reading it raises.
template <class T> T* RequireEventData(T* eventData)
{
    if (eventData == nullptr)
        RaiseNullReference();
    return eventData;
}
} // namespace VantoEngine::UI
