/*
 * Turns the table of event kinds into the code that lets the script runtime know each receiver
 * interface and lets C++ call it. One macro, expanded once per row, produces a call site, the
 * static function that sends through it, and the interface's registration. The method name and the
 * data class come from the same row in all three, so the method that is declared is also the one
 * the call site looks up.
 */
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
// The marker has no methods. It is registered so that the kinds below can name it as the interface
// they extend.
SCRIPTRT_INTERFACE(IEventReceiver, kUIAssembly, kUINamespace, "IEventReceiver") {}

// The row IMoveReceiver, OnMove, AxisEventData gives s_IMoveReceiverCall, IMoveReceiver::Call
// taking an AxisEventData pointer, and an interface that declares OnMove with that one parameter.
// Pasting the kind into the call site's name keeps the expansions apart, since they all share this
// file's unnamed namespace.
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

// The header declares the structs from this same table, so a new row there gets both its
// declaration and its definition without a change here.
VANTO_EVENT_RECEIVER_KINDS(VANTO_EVENT_RECEIVER)
#undef VANTO_EVENT_RECEIVER
} // namespace VantoEngine::UI
