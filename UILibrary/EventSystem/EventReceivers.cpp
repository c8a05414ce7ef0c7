#include "UILibrary/EventSystem/EventReceivers.h"

#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/VirtualCallSite.h"
#include "UILibrary/Core/InterfaceMembers.h"
#include "UILibrary/EventSystem/AxisEventData.h"
#include "UILibrary/EventSystem/EventDataBase.h"
#include "UILibrary/EventSystem/PointerEventData.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
SCRIPTRT_INTERFACE(IEventReceiver, kUIAssembly, kUINamespace, "IEventReceiver") {}

#define VANTO_EVENT_RECEIVER(Kind, Member, Data)                                                                       \
    namespace                                                                                                          \
    {                                                                                                                  \
    scriptrt::VirtualCallSite s_##Kind##Call(                                                                          \
        [] {                                                                                                           \
            return scriptrt::ClassGetMethodFromSignature(Kind::StaticClass(), #Member, {scriptrt::ClassFor<Data*>()}); \
        });                                                                                                            \
    }                                                                                                                  \
    void Kind::Call(scriptrt::ManagedObject* receiver, Data* data)                                                     \
    {                                                                                                                  \
        s_##Kind##Call.Call<void, Data*>(receiver, data);                                                              \
    }                                                                                                                  \
    SCRIPTRT_INTERFACE(Kind, kUIAssembly, kUINamespace, #Kind)                                                         \
    {                                                                                                                  \
        c.Interface(IEventReceiver::StaticClass());                                                                    \
        DeclareInterfaceMethod(c, #Member, scriptrt::ClassFor<void>(), {scriptrt::ClassFor<Data*>()});                 \
    }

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
