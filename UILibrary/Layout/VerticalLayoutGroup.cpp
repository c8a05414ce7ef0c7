#include "UILibrary/Layout/VerticalLayoutGroup.h"

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
void VerticalLayoutGroup::ComputeHorizontalInput()
{
    CollectChildren();
    ComputeAlongAxis(0, true);
}

SCRIPTRT_CLASS(VerticalLayoutGroup, kUIAssembly, kUINamespace, "VerticalLayoutGroup", LinearLayoutGroup)
{
    c.Sealed();
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("Layout/Vertical Layout Group"), 151); });
}
} // namespace VantoEngine::UI
