/*
 * Starts a row's layout by gathering its children and totalling their widths, and registers the
 * class as a sealed linear group.
 */
#include "UILibrary/Layout/HorizontalLayoutGroup.h"

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
void HorizontalLayoutGroup::ComputeHorizontalInput()
{
    // Must come first: the totals need the new list, and the other three overrides do not collect.
    CollectChildren();
    ComputeAlongAxis(0, false);
}

SCRIPTRT_CLASS(HorizontalLayoutGroup, kUIAssembly, kUINamespace, "HorizontalLayoutGroup", LinearLayoutGroup)
{
    c.Sealed();
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("Layout/Horizontal Layout Group"), 150); });
}
} // namespace VantoEngine::UI
