/*
 * Defines the static slot that KitSender::Scope swaps and restores, and registers the slot and its
 * getter with the script runtime.
 */
#include "Packages/WidgetKit/KitSender.h"

#include "Packages/WidgetKit/KitAssembly.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace WidgetKit
{
scriptrt::ManagedObject* KitSender::current = nullptr;

SCRIPTRT_CLASS(KitSender, kKitAssembly, kKitNamespace, "KitSender", scriptrt::ManagedObject)
{
    c.Sealed();
    c.AddStaticField("current", &KitSender::current);
    c.AddMethod<&KitSender::GetCurrent>("get_current");
}
} // namespace WidgetKit
