/*
 * Arranges children in a grid of equal cells, filling it by rows or by columns from a chosen
 * corner. ComputeHorizontalInput collects the children and reports the width; ComputeVerticalInput
 * reuses that list and, with a flexible constraint, the rectangle's current width to find the
 * height. PlaceCellsAlongAxis then runs per axis: axis 0 only prepares anchors and sizes, and axis
 * 1 positions the cells both ways, since the grid's shape can depend on the final width and
 * height. The end of the file registers the class and its enums with the script runtime.
 */
#include "UILibrary/Layout/GridLayoutGroup.h"

#include <climits>
#include <cmath>

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
// DrivenProperties mask registered for each live child before the grid writes its anchors and
// size.
constexpr int32_t kGridCellDriven = 0x3F06;
} // namespace

void GridLayoutGroup::Construct()
{
    LayoutGroup::Construct();
    m_CellSize = Vector2{100.0f, 100.0f};
    m_ConstraintCount = 2;
}

// The number of cells that fit in a length, at least 1. n cells have n - 1 gaps, so one spacing is
// added to the length to make every cell cost cell + spacing. With length 320, no padding, cell
// 100 and spacing 10 this is 330.001 / 110, so 3. The 0.001 keeps an exact fit from rounding down
// to 2.
int32_t GridLayoutGroup::CellsThatFit(float length, float padding, float cell, float spacing)
{
    // Cells that take up no room, or a negative amount, fit without limit; this also keeps the
    // division below from having a zero divisor.
    if (cell + spacing <= 0.0f)
        return INT_MAX;
    // Clamped before the conversion: a count past the integer range (or not a number) has none.
    const float fit = std::floor((length - padding + spacing + 0.001f) / (cell + spacing));
    // Written as a negation so that a NaN, which fails every comparison, also ends up as 1.
    if (!(fit > 1.0f))
        return 1;
    // INT_MAX as a float rounds up to 2^31, so any float below it converts to an integer without
    // overflow.
    return fit < static_cast<float>(INT_MAX) ? static_cast<int32_t>(fit) : INT_MAX;
}

// The constraint count, raised to 1 when it is smaller, so that LinesFor never divides by 0.
int32_t GridLayoutGroup::FixedCount()
{
    return m_ConstraintCount > 1 ? m_ConstraintCount : 1;
}

// Lines needed for the children at count per line, rounded up: 7 children at 3 per line give 3
// lines. The 0.001 taken off keeps an exact quotient with a small rounding error from adding a
// line, and 6 at 3 still gives 2.
int32_t GridLayoutGroup::LinesFor(int32_t count)
{
    const int32_t children = m_RectChildren->Count();
    return static_cast<int32_t>(std::ceil(static_cast<float>(children) / static_cast<float>(count) - 0.001f));
}

void GridLayoutGroup::ComputeHorizontalInput()
{
    // Has to come first: the counts below, and the vertical input later, read the list it fills.
    CollectChildren();
    int32_t minColumns = 0;
    int32_t preferredColumns = 0;
    if (m_Constraint == GridConstraint::FixedColumnCount)
        minColumns = preferredColumns = FixedCount();
    else if (m_Constraint == GridConstraint::FixedRowCount)
        minColumns = preferredColumns = LinesFor(FixedCount());
    else
    {
        // A flexible grid can shrink to a single column but prefers a roughly square shape: 10
        // children have a square root of about 3.16, so 4 columns.
        minColumns = 1;
        preferredColumns = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<float>(m_RectChildren->Count()))));
    }
    const float padding = PaddingOn(0);
    const float step = m_CellSize.x + m_Spacing.x;
    // The last column has no gap after it, so one spacing comes off. Padding 20, cell 100, spacing
    // 10 and 3 columns give 20 + 330 - 10 = 340.
    SetInputForAxis(padding + step * static_cast<float>(minColumns) - m_Spacing.x,
                    padding + step * static_cast<float>(preferredColumns) - m_Spacing.x, -1.0f, 0);
}

void GridLayoutGroup::ComputeVerticalInput()
{
    int32_t rows = 0;
    if (m_Constraint == GridConstraint::FixedRowCount)
        rows = FixedCount();
    else if (m_Constraint == GridConstraint::FixedColumnCount)
        rows = LinesFor(FixedCount());
    else
    {
        // Reads the width the rectangle has now, so the horizontal layout must already be applied.
        // If 3 columns fit in it, 10 children need 4 rows.
        const float width = get_rectTransform()->get_rect().m_Width;
        const int32_t columns = CellsThatFit(width, PaddingOn(0), m_CellSize.x, m_Spacing.x);
        rows =
            static_cast<int32_t>(std::ceil(static_cast<float>(m_RectChildren->Count()) / static_cast<float>(columns)));
    }
    const float height = PaddingOn(1) + (m_CellSize.y + m_Spacing.y) * static_cast<float>(rows) - m_Spacing.y;
    // Minimum and preferred height are equal, because the number of rows is already settled at
    // this point.
    SetInputForAxis(height, height, -1.0f, 1);
}

// Axis 0 prepares the children and axis 1 places them in both directions, so a call for axis 0
// alone moves no child to its cell.
void GridLayoutGroup::PlaceCellsAlongAxis(int32_t axis)
{
    const int32_t count = m_RectChildren->Count();
    if (axis == 0)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            RectTransform* child = (*m_RectChildren)[i];
            if (!IsAlive(child))
                continue;
            m_Tracker.Add(this, child, static_cast<DrivenProperties>(kGridCellDriven));
            // Both anchors sit on the parent's upper left corner. As they coincide, sizeDelta is
            // the child's actual size and not an offset from a stretched one.
            child->set_anchorMin(Vector2{0.0f, 1.0f});
            child->set_anchorMax(Vector2{0.0f, 1.0f});
            child->set_sizeDelta(m_CellSize);
        }
        return;
    }
    const Rect rect = get_rectTransform()->get_rect();
    int32_t columns = 1;
    int32_t rows = 1;
    if (m_Constraint == GridConstraint::FixedColumnCount)
    {
        columns = FixedCount();
        rows = LinesFor(columns);
    }
    else if (m_Constraint == GridConstraint::FixedRowCount)
    {
        rows = FixedCount();
        columns = LinesFor(rows);
    }
    else
    {
        // Without a fixed count, both directions come from the space the rectangle offers, not
        // from the number of children.
        columns = CellsThatFit(rect.m_Width, PaddingOn(0), m_CellSize.x, m_Spacing.x);
        rows = CellsThatFit(rect.m_Height, PaddingOn(1), m_CellSize.y, m_Spacing.y);
    }
    // The corner's number holds two choices: the remainder is 1 for the right side and the
    // quotient is 1 for the lower side. LowerRight is 3, which gives 1 and 1.
    const int32_t cornerX = static_cast<int32_t>(m_StartCorner) % 2;
    const int32_t cornerY = static_cast<int32_t>(m_StartCorner) / 2;
    int32_t perLine = 0;
    int32_t actualColumns = 0;
    int32_t actualRows = 0;
    const auto linesOf = [count](int32_t cellsPerLine)
    { return static_cast<int32_t>(std::ceil(static_cast<float>(count) / static_cast<float>(cellsPerLine))); };
    // A fixed count far above the number of children leaves 0 lines the other way (N ÷ count is below
    // the hair taken off); a line still holds at least one cell.
    if (m_StartAxis == GridAxis::Horizontal)
    {
        // perLine decides where the children wrap, while the actual counts cover only the cells in
        // use. With room for 5 columns but only 2 children, perLine is 5 and actualColumns is 2,
        // so the block is aligned by its real width.
        perLine = Mathf::Max(columns, 1);
        actualColumns = Mathf::Clamp(columns, 1, count);
        actualRows = Mathf::Clamp(rows, 1, linesOf(perLine));
    }
    else
    {
        // The same with the roles swapped: children fill a column first, so the rows set the wrap.
        perLine = Mathf::Max(rows, 1);
        actualRows = Mathf::Clamp(rows, 1, count);
        actualColumns = Mathf::Clamp(columns, 1, linesOf(perLine));
    }
    // The size of the used block without padding, with one gap fewer than cells: 3 columns of 100
    // with spacing 10 take 320.
    const Vector2 required{
        static_cast<float>(actualColumns) * m_CellSize.x + static_cast<float>(actualColumns - 1) * m_Spacing.x,
        static_cast<float>(actualRows) * m_CellSize.y + static_cast<float>(actualRows - 1) * m_Spacing.y};
    const Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int32_t i = 0; i < count; ++i)
    {
        // With 3 per line, child 5 lands in column 2, row 1 when rows are filled first, and in
        // column 1, row 2 when columns are.
        int32_t column = m_StartAxis == GridAxis::Horizontal ? i % perLine : i / perLine;
        int32_t row = m_StartAxis == GridAxis::Horizontal ? i / perLine : i % perLine;
        // Mirrors the index within the used cells: of 3 columns, column 0 becomes 2. The filling
        // order stays the same and only the side it starts from changes.
        if (cornerX == 1)
            column = actualColumns - 1 - column;
        if (cornerY == 1)
            row = actualRows - 1 - row;
        RectTransform* child = (*m_RectChildren)[i];
        PlaceChild(child, 0, start.x + (m_CellSize.x + m_Spacing.x) * static_cast<float>(column), m_CellSize.x);
        PlaceChild(child, 1, start.y + (m_CellSize.y + m_Spacing.y) * static_cast<float>(row), m_CellSize.y);
    }
}

SCRIPTRT_CLASS(GridLayoutGroup, kUIAssembly, kUINamespace, "GridLayoutGroup", LayoutGroup)
{
    using Self = GridLayoutGroup;
    using scriptrt::kFieldPrivate;
    c.Sealed();
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("Layout/Grid Layout Group"), 152); });
    c.Nested(scriptrt::ClassFor<GridCorner>());
    c.Nested(scriptrt::ClassFor<GridAxis>());
    c.Nested(scriptrt::ClassFor<GridConstraint>());
    MarkSerialized(c.AddField("m_StartCorner", &Self::m_StartCorner, kFieldPrivate));
    MarkSerialized(c.AddField("m_StartAxis", &Self::m_StartAxis, kFieldPrivate));
    MarkSerialized(c.AddField("m_CellSize", &Self::m_CellSize, kFieldPrivate));
    MarkSerialized(c.AddField("m_Spacing", &Self::m_Spacing, kFieldPrivate));
    MarkSerialized(c.AddField("m_Constraint", &Self::m_Constraint, kFieldPrivate));
    MarkSerialized(c.AddField("m_ConstraintCount", &Self::m_ConstraintCount, kFieldPrivate));
    // Registered as the constructor, so an object created by the script runtime starts with the
    // cell size and count that Construct sets.
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_startCorner>("get_startCorner");
    c.AddMethod<&Self::set_startCorner>("set_startCorner");
    c.AddMethod<&Self::get_startAxis>("get_startAxis");
    c.AddMethod<&Self::set_startAxis>("set_startAxis");
    c.AddMethod<&Self::get_cellSize>("get_cellSize");
    c.AddMethod<&Self::set_cellSize>("set_cellSize");
    c.AddMethod<&Self::get_spacing>("get_spacing");
    c.AddMethod<&Self::set_spacing>("set_spacing");
    c.AddMethod<&Self::get_constraint>("get_constraint");
    c.AddMethod<&Self::set_constraint>("set_constraint");
    c.AddMethod<&Self::get_constraintCount>("get_constraintCount");
    c.AddMethod<&Self::set_constraintCount>("set_constraintCount");
    c.AddMethod<&Self::PlaceCellsAlongAxis>("PlaceCellsAlongAxis");
}
} // namespace VantoEngine::UI

// The numbering matters: PlaceCellsAlongAxis splits the corner into its right and lower parts by
// arithmetic, so reordering these would change where a grid starts.
SCRIPTRT_ENUM(VantoEngine::UI::GridCorner, GridCorner, VantoEngine::UI::kUIAssembly, "", "Corner")
{
    c.EnumValue("UpperLeft", 0);
    c.EnumValue("UpperRight", 1);
    c.EnumValue("LowerLeft", 2);
    c.EnumValue("LowerRight", 3);
}

SCRIPTRT_ENUM(VantoEngine::UI::GridAxis, GridAxis, VantoEngine::UI::kUIAssembly, "", "Axis")
{
    c.EnumValue("Horizontal", 0);
    c.EnumValue("Vertical", 1);
}

// Under Flexible the constraint count is ignored; the two fixed values apply it to columns or to
// rows and derive the other direction from the number of children.
SCRIPTRT_ENUM(VantoEngine::UI::GridConstraint, GridConstraint, VantoEngine::UI::kUIAssembly, "", "Constraint")
{
    c.EnumValue("Flexible", 0);
    c.EnumValue("FixedColumnCount", 1);
    c.EnumValue("FixedRowCount", 2);
}
