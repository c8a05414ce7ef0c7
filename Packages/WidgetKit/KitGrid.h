#pragma once

// A kit grid: places the active children of its object in cells of a fixed size, in child order,
// `perLine` to a line (0: all on one line), lines running down from the grid's origin. Inactive
// children take no cell. Asked to reposition (`repositionNow`), it places them in its next update. With a
// custom order the active children are placed in that order instead (stable: equal ones keep child order).

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Transform;
} // namespace VantoEngine

namespace WidgetKit
{
// A grid's custom order of its children: negative puts `a` before `b`. The base keeps child order.
class KitGridOrder : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(KitGridOrder)
public:
    virtual int32_t Compare(VantoEngine::Transform* a, VantoEngine::Transform* b);
};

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
    // Null: child order.
    KitGridOrder* customOrder = nullptr;

    void Start() { Reposition(); }
    void Update();
    // Places the active children now.
    void Reposition();
    float GetCellHeight() const { return cellHeight; }
    void SetCustomOrder(KitGridOrder* order) { customOrder = order; }
    KitGridOrder* GetCustomOrder() const { return customOrder; }
};
} // namespace WidgetKit
