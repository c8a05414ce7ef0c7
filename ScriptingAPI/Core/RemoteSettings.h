#pragma once

// VantoEngine.RemoteSettings: the engine's analytics service calls CallOnUpdate when new remote
// configuration has arrived; script code subscribes to `updated`.

#include "Shims/ScriptRuntime/Delegates.h"

namespace VantoEngine
{
class RemoteSettings final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(RemoteSettings)
public:
    // RemoteSettings.UpdatedHandler(): no parameters, no result.
    class UpdatedHandler final : public scriptrt::Delegate
    {
        SCRIPTRT_MANAGED_CLASS(UpdatedHandler)
    };

    static void add_updated(UpdatedHandler* value);
    static void remove_updated(UpdatedHandler* value);
    // Reads the event once and invokes it when set.
    static void CallOnUpdate();

    static scriptrt::Delegate* updated; // a static field: a collector root
};
} // namespace VantoEngine
