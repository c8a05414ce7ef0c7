#pragma once

// The seventeen UI event kinds and their receiver interfaces. A component receives a kind by
// implementing its interface and registering its one member under the interface's name with the
// interface's event data class (`OnPointerDown(PointerEventData)`, `OnSelect(EventDataBase)`,
// `OnMove(AxisEventData)`); every receiver interface extends the marker IEventReceiver. Dispatch
// (EventDispatch) calls implementers through the members below, each resolved once per class and
// reaching a C++ member directly.

#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine::UI
{
class EventDataBase;
class PointerEventData;
class AxisEventData;

// VantoEngine.UI.IEventReceiver: what receiver lists hold.
struct IEventReceiver
{
    SCRIPTRT_MANAGED_CLASS(IEventReceiver)
};

#define VANTO_EVENT_RECEIVER(Interface, Member, Data)                                                                  \
    struct Interface                                                                                                   \
    {                                                                                                                  \
        SCRIPTRT_MANAGED_CLASS(Interface)                                                                              \
    public:                                                                                                            \
        using EventData = Data;                                                                                        \
        static void Call(scriptrt::ManagedObject* receiver, Data* data);                                               \
    };

// In the kinds' order, 0 to 16.
VANTO_EVENT_RECEIVER(IPointerEnterReceiver, OnPointerEnter, PointerEventData)
VANTO_EVENT_RECEIVER(IPointerExitReceiver, OnPointerExit, PointerEventData)
VANTO_EVENT_RECEIVER(IPointerDownReceiver, OnPointerDown, PointerEventData)
VANTO_EVENT_RECEIVER(IPointerUpReceiver, OnPointerUp, PointerEventData)
VANTO_EVENT_RECEIVER(IPointerClickReceiver, OnPointerClick, PointerEventData)
VANTO_EVENT_RECEIVER(IPotentialDragReceiver, OnPotentialDrag, PointerEventData)
VANTO_EVENT_RECEIVER(IBeginDragReceiver, OnBeginDrag, PointerEventData)
VANTO_EVENT_RECEIVER(IDragReceiver, OnDrag, PointerEventData)
VANTO_EVENT_RECEIVER(IEndDragReceiver, OnEndDrag, PointerEventData)
VANTO_EVENT_RECEIVER(IDropReceiver, OnDrop, PointerEventData)
VANTO_EVENT_RECEIVER(IScrollReceiver, OnScroll, PointerEventData)
VANTO_EVENT_RECEIVER(ISelectedUpdateReceiver, OnSelectedUpdate, EventDataBase)
VANTO_EVENT_RECEIVER(ISelectReceiver, OnSelect, EventDataBase)
VANTO_EVENT_RECEIVER(IDeselectReceiver, OnDeselect, EventDataBase)
VANTO_EVENT_RECEIVER(IMoveReceiver, OnMove, AxisEventData)
VANTO_EVENT_RECEIVER(ISubmitReceiver, OnSubmit, EventDataBase)
VANTO_EVENT_RECEIVER(ICancelReceiver, OnCancel, EventDataBase)
#undef VANTO_EVENT_RECEIVER
} // namespace VantoEngine::UI
