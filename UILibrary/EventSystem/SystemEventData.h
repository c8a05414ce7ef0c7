#pragma once

// VantoEngine.UI.SystemEventData: event data that belongs to one event system, through which a receiver
// reads the active input module and reads or changes the selection.

#include "UILibrary/EventSystem/EventDataBase.h"

namespace VantoEngine
{
class GameObject;
}

namespace VantoEngine::UI
{
class EventSystem;
class InputModuleBase;

class SystemEventData : public EventDataBase
{
    SCRIPTRT_MANAGED_CLASS(SystemEventData)
public:
    // The event system is set once here and never changed.
    static SystemEventData* New(EventSystem* eventSystem);

    InputModuleBase* get_activeModule();
    GameObject* get_selectedObject();
    // Through the event system's selection change, with this data.
    void set_selectedObject(GameObject* value);

    EventSystem* m_EventSystem = nullptr;

protected:
    // Allocation of a derived data class, failing loudly when the heap is out of room.
    static scriptrt::ManagedObject* NewOfClass(scriptrt::Class* klass, EventSystem* eventSystem);
};
} // namespace VantoEngine::UI
