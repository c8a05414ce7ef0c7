/*
 * Turns the grid's child count into a column and a line and sets its own local position from the
 * grid's. Both positions are local, so the two objects need a common parent to line up.
 */
#include "Game/UI/Map/GridTailPlacer.h"

#include <algorithm>

#include "Packages/WidgetKit/KitGrid.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
void GridTailPlacer::Place()
{
    if (!VantoEngine::IsAlive(grid))
        return;
    VantoEngine::Transform* gridTransform = grid->get_transform();
    // Inactive children count here too, unlike in GridBackdropFitter.
    const int32_t children = gridTransform->get_childCount();
    // At least 1, since it divides below: a per-line count of 0 means one child to a line.
    const int32_t columns = std::max(1, grid->perLine);
    const float x = stepAcross ? grid->cellWidth * static_cast<float>(children % columns) : 0.0f;
    const float y = stepDown ? grid->cellHeight * static_cast<float>(children / columns + 1) : 0.0f;
    const VantoEngine::Vector3 right{1.0f, 0.0f, 0.0f};
    const VantoEngine::Vector3 up{0.0f, 1.0f, 0.0f};
    get_transform()->set_localPosition(gridTransform->get_localPosition() + right * (x + offsetX) - up * (y + offsetY));
}

SCRIPTRT_CLASS(GridTailPlacer, "Game.dll", "Game", "GridTailPlacer", VantoEngine::NovaBehaviour)
{
    using Self = GridTailPlacer;
    c.AddField("offsetX", &Self::offsetX);
    c.AddField("offsetY", &Self::offsetY);
    c.AddField("stepAcross", &Self::stepAcross);
    c.AddField("stepDown", &Self::stepDown);
    c.AddField("grid", &Self::grid);
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::LateUpdate>("LateUpdate");
}
} // namespace Game
