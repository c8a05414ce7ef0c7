/*
 * Lays out a grid's children by setting their local positions. Reposition gathers the active
 * children, sorts them if there is a custom order, then walks them with a position along the line
 * and a line number. It runs at Start and from Update whenever repositionNow has been set, so
 * several requests within a frame cost one layout.
 */
#include "Packages/WidgetKit/KitGrid.h"

#include <algorithm>
#include <vector>

#include "Packages/WidgetKit/KitAssembly.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace WidgetKit
{
// Calling all children equal keeps child order, because the grid sorts stably.
int32_t KitGridOrder::Compare(VantoEngine::Transform*, VantoEngine::Transform*)
{
    return 0;
}

void KitGrid::Update()
{
    if (!repositionNow)
        return;
    // Cleared before the layout, so that a request made while it runs, for instance by a custom
    // order, is kept for the next update.
    repositionNow = false;
    Reposition();
}

void KitGrid::Reposition()
{
    VantoEngine::Transform* own = get_transform();
    const int32_t count = own->get_childCount();
    // A separate list, so sorting leaves the real child order alone and inactive children leave no
    // gaps.
    std::vector<VantoEngine::Transform*> placed;
    placed.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        VantoEngine::Transform* child = own->GetChild(i);
        if (child->get_gameObject()->get_activeSelf())
            placed.push_back(child);
    }
    if (customOrder != nullptr)
        std::stable_sort(placed.begin(), placed.end(),
                         [this](VantoEngine::Transform* a, VantoEngine::Transform* b)
                         { return customOrder->Compare(a, b) < 0; });
    int32_t along = 0;
    int32_t line = 0;
    for (VantoEngine::Transform* child : placed)
    {
        // Only x and y belong to the grid; a child keeps its own depth.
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

SCRIPTRT_CLASS(KitGridOrder, kKitAssembly, kKitNamespace, "KitGridOrder", scriptrt::ManagedObject) {}

SCRIPTRT_CLASS(KitGrid, kKitAssembly, kKitNamespace, "KitGrid", VantoEngine::NovaBehaviour)
{
    c.AddField("arrangement", &KitGrid::arrangement);
    c.AddField("perLine", &KitGrid::perLine);
    c.AddField("cellWidth", &KitGrid::cellWidth);
    c.AddField("cellHeight", &KitGrid::cellHeight);
    c.AddField("repositionNow", &KitGrid::repositionNow);
    c.AddField("customOrder", &KitGrid::customOrder);
    c.AddMethod<&KitGrid::Start>("Start");
    c.AddMethod<&KitGrid::Update>("Update");
}
} // namespace WidgetKit
