#pragma once

// A kit grid: places the active children of its object in cells of a fixed size, in child order,
// `perLine` to a line (0: all on one line), lines running down from the grid's origin. Inactive
// children take no cell. Asked to reposition (`repositionNow`), it places them in its next update.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace WidgetKit
{
class KitGrid : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(KitGrid)
public:
    enum Arrangement : int32_t
    {
        kHorizontal = 0, // a line is a row; lines go down
        kVertical = 1,   // a line is a column; lines go right
    };

    // Scene data.
    int32_t arrangement = kHorizontal;
    int32_t perLine = 0;
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;
    // Set by anyone who changed the children; the next update places them.
    bool repositionNow = false;

    void Start() { Reposition(); }
    void Update();
    // Places the active children now.
    void Reposition();
    float GetCellHeight() const { return cellHeight; }
};
} // namespace WidgetKit
