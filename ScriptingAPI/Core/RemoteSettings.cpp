/*
 * Holds the subscribers of one event in a single static delegate slot and invokes them when the
 * engine calls CallOnUpdate. Scripts change the slot through the add and remove methods, and the
 * registrations make all of it visible to the script runtime.
 */
#include "ScriptingAPI/Core/RemoteSettings.h"

#include <atomic>

namespace VantoEngine
{
scriptrt::Delegate* RemoteSettings::updated = nullptr;

void RemoteSettings::add_updated(UpdatedHandler* value)
{
    scriptrt::DelegateSlotCombine(&updated, value);
}

void RemoteSettings::remove_updated(UpdatedHandler* value)
{
    scriptrt::DelegateSlotRemove(&updated, value);
}

void RemoteSettings::CallOnUpdate()
{
    // The check and the invoke use the same loaded pointer, so a removal in between cannot leave a
    // null to invoke.
    scriptrt::Delegate* handlers = std::atomic_ref<scriptrt::Delegate*>(updated).load(std::memory_order_acquire);
    if (handlers != nullptr)
        scriptrt::DelegateInvoke(handlers, nullptr);
}

using RemoteSettingsUpdatedHandler = RemoteSettings::UpdatedHandler;
// Registered on its own and linked as nested by RemoteSettings: creating it never waits on RemoteSettings.
SCRIPTRT_CLASS(RemoteSettingsUpdatedHandler, "VantoEngine.dll", "", "UpdatedHandler", scriptrt::Delegate)
{
    c.Sealed();
    scriptrt::DelegateSignature<void()>::Add(c);
}

SCRIPTRT_CLASS(RemoteSettings, "VantoEngine.dll", "VantoEngine", "RemoteSettings", scriptrt::ManagedObject)
{
    c.Nested(RemoteSettingsUpdatedHandler::StaticClass());
    // Sealed and abstract together is how metadata describes a static class.
    c.Sealed().Abstract();
    // The C++ field is a plain Delegate, so its metadata type is set to UpdatedHandler by hand.
    c.AddStaticField("updated", &RemoteSettings::updated, scriptrt::kFieldPrivate).type =
        &RemoteSettingsUpdatedHandler::StaticClass()->byValue;
    c.AddMethod<&RemoteSettings::add_updated>("add_updated");
    c.AddMethod<&RemoteSettings::remove_updated>("remove_updated");
    c.AddMethod<&RemoteSettings::CallOnUpdate>("CallOnUpdate");
}
} // namespace VantoEngine
