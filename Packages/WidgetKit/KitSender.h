#pragma once

// The kit's current sender: while a kit control's notification runs, the control that sent it; none
// outside notifications. Listeners bound in scene data ask it which control called them.

#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace WidgetKit
{
class KitSender final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(KitSender)
public:
    static scriptrt::ManagedObject* GetCurrent() { return current; }

    static scriptrt::ManagedObject* current;

    // Sets the sender for its lifetime, then puts back the one before (notifications may nest).
    class Scope
    {
    public:
        explicit Scope(scriptrt::ManagedObject* sender) : m_Previous(current) { current = sender; }
        ~Scope() { current = m_Previous; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        scriptrt::ManagedObject* m_Previous;
    };
};
} // namespace WidgetKit
