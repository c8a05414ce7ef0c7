#pragma once

// Puts its own object just after the last cell of a kit grid: one cell across from the grid's origin
// per child (modulo the per-line count) and one cell down per full line plus one, each step only when
// switched on, plus an offset. Runs at start and after every frame's updates, so that it follows the
// grid's children as they come and go. Nothing without a grid. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace WidgetKit
{
class KitGrid;
} // namespace WidgetKit

namespace Game
{
class GridTailPlacer : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(GridTailPlacer)
public:
    // Scene data.
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    bool stepAcross = false;
    bool stepDown = false;
    WidgetKit::KitGrid* grid = nullptr;

    void Start() { Place(); }
    void LateUpdate() { Place(); }
    void Place();
};
} // namespace Game
