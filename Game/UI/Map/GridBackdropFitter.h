#pragma once

// Centres a kit grid on its parent and sizes a background widget around the grid's active children:
// as many columns as the per-line count allows, the rows they need, a margin on each side and an
// optional header height, never smaller than an optional minimum-size widget. That minimum pads its
// width with the vertical margin and its height with the horizontal one, the other way round from the
// plate's own size; screens laid out against it rely on that. No active child hides the background.
// Runs at start and after every frame's updates. Nothing without a grid. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace WidgetKit
{
class KitGrid;
class KitWidget;
} // namespace WidgetKit

namespace Game
{
class GridBackdropFitter : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(GridBackdropFitter)
public:
    // Scene data.
    WidgetKit::KitGrid* grid = nullptr;
    WidgetKit::KitWidget* background = nullptr;
    float marginX = 2.0f;
    float marginY = 2.0f;
    float headerHeight = 0.0f;
    bool topAnchored = true;
    bool centredVertically = false;
    WidgetKit::KitWidget* minimumSize = nullptr;

    void Start() { Fit(); }
    void LateUpdate() { Fit(); }
    void Fit();
};
} // namespace Game
