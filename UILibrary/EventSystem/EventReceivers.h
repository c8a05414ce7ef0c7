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

// The receiver kinds in their order, 0 to 16: interface, member, event data class.
#define VANTO_EVENT_RECEIVER_KINDS(X)                                                                                  \
    X(IPointerEnterReceiver, OnPointerEnter, PointerEventData)                                                         \
    X(IPointerExitReceiver, OnPointerExit, PointerEventData)                                                           \
    X(IPointerDownReceiver, OnPointerDown, PointerEventData)                                                           \
    X(IPointerUpReceiver, OnPointerUp, PointerEventData)                                                               \
    X(IPointerClickReceiver, OnPointerClick, PointerEventData)                                                         \
    X(IPotentialDragReceiver, OnPotentialDrag, PointerEventData)                                                       \
    X(IBeginDragReceiver, OnBeginDrag, PointerEventData)                                                               \
    X(IDragReceiver, OnDrag, PointerEventData)                                                                         \
    X(IEndDragReceiver, OnEndDrag, PointerEventData)                                                                   \
    X(IDropReceiver, OnDrop, PointerEventData)                                                                         \
    X(IScrollReceiver, OnScroll, PointerEventData)                                                                     \
    X(ISelectedUpdateReceiver, OnSelectedUpdate, EventDataBase)                                                        \
    X(ISelectReceiver, OnSelect, EventDataBase)                                                                        \
    X(IDeselectReceiver, OnDeselect, EventDataBase)                                                                    \
    X(IMoveReceiver, OnMove, AxisEventData)                                                                            \
    X(ISubmitReceiver, OnSubmit, EventDataBase)                                                                        \
    X(ICancelReceiver, OnCancel, EventDataBase)

#define VANTO_EVENT_RECEIVER(Interface, Member, Data)                                                                  \
    struct Interface                                                                                                   \
    {                                                                                                                  \
        SCRIPTRT_MANAGED_CLASS(Interface)                                                                              \
    public:                                                                                                            \
        using EventData = Data;                                                                                        \
        static void Call(scriptrt::ManagedObject* receiver, Data* data);                                               \
    };

// In the kinds' order, 0 to 16.
VANTO_EVENT_RECEIVER_KINDS(VANTO_EVENT_RECEIVER)
#undef VANTO_EVENT_RECEIVER
} // namespace VantoEngine::UI
