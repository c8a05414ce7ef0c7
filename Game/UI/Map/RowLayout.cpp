/*
 * Places the live, active renderers of a list one after another and adds up their widths. The
 * total stays in rowWidth and sets where the next call starts, so after the items change it takes
 * a second call for the shift to match the new widths.
 */
#include "Game/UI/Map/RowLayout.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void RowLayout::Arrange()
{
    using VantoEngine::Vector3;
    // Read before the reset below: at the default factor of 0.25, a previous width of 8 starts
    // this row at -2.
    float start = -(rowWidth * centreFactor);
    rowWidth = 0.0f;
    int32_t placed = 0;
    for (int32_t i = 0; items != nullptr && i < items->Count(); ++i)
    {
        VantoEngine::Renderer* item = (*items)[i];
        if (!VantoEngine::IsAlive(item) || !item->get_gameObject()->get_activeSelf())
            continue;
        const float width = item->get_bounds().get_size().x * widthFactor + widthPadding;
        rowWidth += width;
        item->get_transform()->set_localPosition(Vector3::get_right() * start + Vector3::get_up() * upOffset +
                                                 Vector3::get_forward() * forwardOffset);
        // With the default factor and padding, bounds 2 and 3 wide take 3 and 4 units: the second
        // item sits 3 after the first and rowWidth ends at 7.
        start += width;
        ++placed;
    }
    if (placed == 1)
        rowWidth = 0.0f;
}

SCRIPTRT_CLASS(RowLayout, "Game.dll", "Game", "RowLayout", VantoEngine::NovaBehaviour)
{
    using Self = RowLayout;
    c.AddField("items", &Self::items);
    c.AddField("widthFactor", &Self::widthFactor);
    c.AddField("widthPadding", &Self::widthPadding);
    c.AddField("upOffset", &Self::upOffset);
    c.AddField("forwardOffset", &Self::forwardOffset);
    c.AddField("centreFactor", &Self::centreFactor);
    c.AddField("rowWidth", &Self::rowWidth);
    c.AddMethod<&Self::Arrange>("Arrange");
}
} // namespace Game
