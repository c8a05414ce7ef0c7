#pragma once

// VantoEngine.UI.GridLayoutGroup: places its children in equal cells, filling rows or columns first from
// one of the four corners. The count of columns or rows may be fixed; otherwise it follows from the
// group's size (columns from its final width, rows from its height). Children get the cell size; every
// position is set in the vertical apply pass, when both sizes of the group are final.

#include "UILibrary/Layout/LayoutGroup.h"

namespace VantoEngine::UI
{
// Bit 0 set: start at the right; bit 1 set: start at the bottom.
enum class GridCorner : int32_t
{
    UpperLeft = 0,
    UpperRight = 1,
    LowerLeft = 2,
    LowerRight = 3,
};

enum class GridAxis : int32_t
{
    Horizontal = 0, // rows first
    Vertical = 1,   // columns first
};

enum class GridConstraint : int32_t
{
    Flexible = 0,
    FixedColumnCount = 1,
    FixedRowCount = 2,
};

class GridLayoutGroup final : public LayoutGroup
{
    SCRIPTRT_MANAGED_CLASS(GridLayoutGroup)
public:
    void Construct();

    GridCorner get_startCorner() { return m_StartCorner; }
    void set_startCorner(GridCorner value) { SetIfChanged(m_StartCorner, value); }
    GridAxis get_startAxis() { return m_StartAxis; }
    void set_startAxis(GridAxis value) { SetIfChanged(m_StartAxis, value); }
    Vector2 get_cellSize() { return m_CellSize; }
    void set_cellSize(Vector2 value) { SetIfChanged(m_CellSize, value); }
    Vector2 get_spacing() { return m_Spacing; }
    void set_spacing(Vector2 value) { SetIfChanged(m_Spacing, value); }
    GridConstraint get_constraint() { return m_Constraint; }
    void set_constraint(GridConstraint value) { SetIfChanged(m_Constraint, value); }
    int32_t get_constraintCount() { return m_ConstraintCount; }
    // At least 1.
    void set_constraintCount(int32_t value) { SetIfChanged(m_ConstraintCount, value > 1 ? value : 1); }

    void ComputeHorizontalInput() override;
    void ComputeVerticalInput() override;
    void ApplyHorizontal() override { PlaceCellsAlongAxis(0); }
    void ApplyVertical() override { PlaceCellsAlongAxis(1); }
    void PlaceCellsAlongAxis(int32_t axis);

    GridCorner m_StartCorner = GridCorner::UpperLeft;
    GridAxis m_StartAxis = GridAxis::Horizontal;
    Vector2 m_CellSize{100.0f, 100.0f};
    Vector2 m_Spacing;
    GridConstraint m_Constraint = GridConstraint::Flexible;
    int32_t m_ConstraintCount = 2;

private:
    // How many cells of the size and spacing fit in the length, at least 1; unbounded when a cell takes
    // no room.
    static int32_t CellsThatFit(float length, float padding, float cell, float spacing);
    // The fixed count, at least 1 also when stored data holds less.
    int32_t FixedCount();
    // N ÷ count rounded up, a hair below whole numbers rounding down.
    int32_t LinesFor(int32_t count);
};
} // namespace VantoEngine::UI

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::GridCorner)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::GridAxis)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::GridConstraint)
