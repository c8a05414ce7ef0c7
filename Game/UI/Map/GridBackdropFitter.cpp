/*
 * Counts the grid's active children, derives columns and rows, then moves the grid and places and
 * sizes the background to match. Fit works from the current fields and children and keeps nothing
 * between calls, so Start and LateUpdate can both run it. Without a background it still moves the
 * grid.
 */
#include "Game/UI/Map/GridBackdropFitter.h"

#include <algorithm>

#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitWidget.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
void GridBackdropFitter::Fit()
{
    if (!VantoEngine::IsAlive(grid))
        return;
    VantoEngine::Transform* gridTransform = grid->get_transform();
    int32_t active = 0;
    // Direct children only, by their own flag, so a switched-off parent does not change the count.
    for (int32_t i = 0; i < gridTransform->get_childCount(); ++i)
        if (gridTransform->GetChild(i)->get_gameObject()->get_activeSelf())
            ++active;
    const int32_t perLine = grid->perLine;
    int32_t columns = active;
    int32_t rows = 1;
    // A per-line count of 0, or one that holds them all, leaves a single row. Six at four per line
    // need (6 - 1) / 4 + 1 = 2 rows; eight also need 2.
    if (perLine > 0 && perLine < active)
    {
        columns = perLine;
        rows = (active - 1) / perLine + 1;
    }
    const bool hasBackground = VantoEngine::IsAlive(background);
    // Leaves before the grid is moved: zero columns would shift it by half a cell.
    if (active == 0)
    {
        if (hasBackground)
            background->get_gameObject()->SetActive(false);
        return;
    }
    const float cellWidth = grid->cellWidth;
    const float cellHeight = grid->cellHeight;
    const auto columnCount = static_cast<float>(columns);
    const auto rowCount = static_cast<float>(rows);
    const VantoEngine::Vector3 up{0.0f, 1.0f, 0.0f};
    // Four columns of 10 start at -(20 - 5) = -15, so they stand at -15, -5, 5 and 15, centred on
    // the parent.
    VantoEngine::Vector3 position{-(cellWidth * columnCount * 0.5f - cellWidth * 0.5f), 0.0f, 0.0f};
    // The two upward shifts add up: two rows of 20 give 20 here and 10 below, 30 with both.
    if (!topAnchored)
        position = position + up * (cellHeight * rowCount - cellHeight);
    if (centredVertically)
        position = position + up * (cellHeight * rowCount * 0.5f - cellHeight * 0.5f);
    gridTransform->set_localPosition(position);
    if (!hasBackground)
        return;
    background->get_gameObject()->SetActive(true);
    // Half the distance between the first and last rows: 10 for two rows of 20. With a header of
    // 4, the plate's y is 2 when top anchored and centred, -8 when only top anchored, and 12
    // otherwise.
    const float half = (rowCount - 1.0f) * 0.5f * cellHeight;
    VantoEngine::Vector3 backgroundPosition = up * (half + headerHeight * 0.5f);
    if (topAnchored && centredVertically)
        backgroundPosition = up * (headerHeight * 0.5f);
    else if (topAnchored)
        backgroundPosition = up * -(half - headerHeight * 0.5f);
    background->get_transform()->set_localPosition(backgroundPosition);
    // The whole sum is truncated: 20 + 2 * 3.7 = 27.4 becomes 27.
    auto width = static_cast<int32_t>(cellWidth * columnCount + 2.0f * marginX);
    auto height = static_cast<int32_t>(headerHeight + cellHeight * rowCount + 2.0f * marginY);
    if (VantoEngine::IsAlive(minimumSize))
    {
        const VantoEngine::Vector2 least = minimumSize->get_size();
        // Here the margin is truncated before it is doubled, so 1.9 adds 2 and not 3.
        width = std::max(static_cast<int32_t>(least.x) + 2 * static_cast<int32_t>(marginY), width);
        height = std::max(static_cast<int32_t>(least.y) + 2 * static_cast<int32_t>(marginX), height);
    }
    background->set_size({static_cast<float>(width), static_cast<float>(height)});
}

SCRIPTRT_CLASS(GridBackdropFitter, "Game.dll", "Game", "GridBackdropFitter", VantoEngine::NovaBehaviour)
{
    using Self = GridBackdropFitter;
    c.AddField("grid", &Self::grid);
    c.AddField("background", &Self::background);
    c.AddField("marginX", &Self::marginX);
    c.AddField("marginY", &Self::marginY);
    c.AddField("headerHeight", &Self::headerHeight);
    c.AddField("topAnchored", &Self::topAnchored);
    c.AddField("centredVertically", &Self::centredVertically);
    c.AddField("minimumSize", &Self::minimumSize);
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::LateUpdate>("LateUpdate");
}
} // namespace Game
