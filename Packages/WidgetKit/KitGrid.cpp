#include "Packages/WidgetKit/KitGrid.h"

#include "Packages/WidgetKit/KitAssembly.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace WidgetKit
{
void KitGrid::Update()
{
    if (!repositionNow)
        return;
    repositionNow = false;
    Reposition();
}

void KitGrid::Reposition()
{
    VantoEngine::Transform* own = get_transform();
    const int32_t count = own->get_childCount();
    int32_t along = 0;
    int32_t line = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        VantoEngine::Transform* child = own->GetChild(i);
        if (!child->get_gameObject()->get_activeSelf())
            continue;
        const float depth = child->get_localPosition().z;
        if (arrangement == kVertical)
            child->set_localPosition(
                {cellWidth * static_cast<float>(line), -cellHeight * static_cast<float>(along), depth});
        else
            child->set_localPosition(
                {cellWidth * static_cast<float>(along), -cellHeight * static_cast<float>(line), depth});
        if (++along >= perLine && perLine > 0)
        {
            along = 0;
            ++line;
        }
    }
}

SCRIPTRT_CLASS(KitGrid, kKitAssembly, kKitNamespace, "KitGrid", VantoEngine::NovaBehaviour)
{
    c.AddField("arrangement", &KitGrid::arrangement);
    c.AddField("perLine", &KitGrid::perLine);
    c.AddField("cellWidth", &KitGrid::cellWidth);
    c.AddField("cellHeight", &KitGrid::cellHeight);
    c.AddField("repositionNow", &KitGrid::repositionNow);
    c.AddMethod<&KitGrid::Start>("Start");
    c.AddMethod<&KitGrid::Update>("Update");
}
} // namespace WidgetKit
