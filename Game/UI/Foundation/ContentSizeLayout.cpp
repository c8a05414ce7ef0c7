/*
 * Measures the direct children in one pass and then writes a single size to the target. Nothing
 * here calls Relayout by itself, so a change to a child shows in the size only after the next
 * call.
 */
#include "Game/UI/Foundation/ContentSizeLayout.h"

#include <algorithm>

#include "Game/Model/Base/Checked.h"
#include "Packages/WidgetKit/KitWidget.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void ContentSizeLayout::Relayout()
{
    ++m_RelayoutCount;
    VantoEngine::Transform* own = get_transform();
    float along = 0.0f;
    float across = 0.0f;
    int32_t counted = 0;
    for (int32_t i = 0; i < own->get_childCount(); ++i)
    {
        VantoEngine::GameObject* child = own->GetChild(i)->get_gameObject();
        auto* widget = child->GetComponent<WidgetKit::KitWidget>();
        // Children without a kit widget are skipped before counting, so they add neither size nor
        // spacing.
        if (!child->get_activeSelf() || !VantoEngine::IsAlive(widget))
            continue;
        const VantoEngine::Vector2 size = widget->get_size();
        along += direction == kHorizontal ? size.x : size.y;
        across = std::max(across, direction == kHorizontal ? size.y : size.x);
        ++counted;
    }
    // Spacing falls only between counted widgets: three of length 20 with spacing 5 give 60 + 10 =
    // 70. The test keeps an empty layout from adding a negative gap.
    if (counted > 1)
        along += spacing * static_cast<float>(counted - 1);
    WidgetKit::KitWidget* sized = VantoEngine::IsAlive(target) ? target : GetComponent<WidgetKit::KitWidget>();
    const float width = direction == kHorizontal ? along : across;
    const float height = direction == kHorizontal ? across : along;
    // With nothing counted both sums are 0, so positive minimums alone set the size.
    Checked::Ref(sized, "the sized widget").set_size({std::max(width, minWidth), std::max(height, minHeight)});
}

SCRIPTRT_CLASS(ContentSizeLayout, "Game.dll", "Game", "ContentSizeLayout", VantoEngine::NovaBehaviour)
{
    using Self = ContentSizeLayout;
    c.AddField("target", &Self::target);
    c.AddField("direction", &Self::direction);
    c.AddField("spacing", &Self::spacing);
    c.AddField("minWidth", &Self::minWidth);
    c.AddField("minHeight", &Self::minHeight);
    c.AddMethod<&Self::Relayout>("Relayout");
}
} // namespace Game
