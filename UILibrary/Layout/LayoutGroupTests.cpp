// The layout groups through real rebuilds: the horizontal group's golden rows (surplus shared by
// flexible children, a block aligned without them, interpolation below the preferred size, a child only
// moved), the vertical group across and along its column, an empty group, the grid's counts and start
// corner, which children take part, and which changes mark the layout.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Core/CanvasRebuildRegistry.h"
#include "UILibrary/Layout/GridLayoutGroup.h"
#include "UILibrary/Layout/HorizontalLayoutGroup.h"
#include "UILibrary/Layout/LayoutElement.h"
#include "UILibrary/Layout/LayoutRebuildJob.h"
#include "UILibrary/Layout/LayoutTestSupport.h"
#include "UILibrary/Layout/VerticalLayoutGroup.h"
#include "UILibrary/UIAssembly.h"

namespace layoutgrouptests
{
using VantoEngine::GameObject;
using VantoEngine::RectTransform;
using VantoEngine::Vector2;
using VantoEngine::UI::GridConstraint;
using VantoEngine::UI::GridCorner;
using VantoEngine::UI::GridLayoutGroup;
using VantoEngine::UI::HorizontalLayoutGroup;
using VantoEngine::UI::LayoutAlignment;
using VantoEngine::UI::LayoutElement;
using VantoEngine::UI::LayoutRebuildJob;
using VantoEngine::UI::VerticalLayoutGroup;

// Used both to register the helper class below and by the fixture's constructor, so the two name
// the same assembly; change it here and not at either use.
constexpr const char* kLayoutGroupTestAssembly = "LayoutGroupTests.dll";

// Destroys another object the first time its own rectangle is resized, as a script may when a group
// places it.
class LayoutGroupSiblingDestroyer final : public VantoEngine::UI::WidgetBehaviour
{
    // The destroyer lets a test remove a sibling from inside a running layout pass: the group
    // resizes this object's rectangle, the engine calls back, and the sibling is gone before the
    // group reaches it.
    SCRIPTRT_MANAGED_CLASS(LayoutGroupSiblingDestroyer)
public:
    void OnRectTransformDimensionsChange() override
    {
        // The field is cleared before the destruction, so a further callback raised while the
        // other object goes away finds no target and cannot destroy it twice. The destruction is
        // immediate, which makes the group meet a dead child within the same pass instead of after
        // the frame.
        GameObject* doomed = target;
        target = nullptr;
        if (IsAlive(doomed))
            VantoEngine::Object::DestroyImmediate(doomed);
    }
    // Set by the test after the component is added; null before that and again after the first
    // callback.
    GameObject* target = nullptr;
};
SCRIPTRT_CLASS(LayoutGroupSiblingDestroyer, kLayoutGroupTestAssembly, "UITests", "LayoutGroupSiblingDestroyer",
               VantoEngine::UI::WidgetBehaviour)
{
}

// Most tests build a tree, rebuild it at once and compare each child's left, top, width and height
// with hand-computed numbers. Those about marking empty the queues first and then count the jobs a
// change leaves there.
class LayoutGroupTest : public uilibrarytests::LayoutEngineTest
{
protected:
    LayoutGroupTest() : LayoutEngineTest(kLayoutGroupTestAssembly) {}

    // A 300 by 100 horizontal group, padding 10 left and right, spacing 5.
    HorizontalLayoutGroup* Row(float width = 300.0f)
    {
        // Each call replaces m_Row without destroying the earlier row, so a test that calls this
        // in a loop has to destroy the row itself before the next case.
        m_Row = Sized("Row", Vector2{width, 100.0f});
        auto* group = AddBehaviour<HorizontalLayoutGroup>(m_Row);
        group->get_padding()->set_left(10);
        group->get_padding()->set_right(10);
        group->set_spacing(5.0f);
        return group;
    }
    // Lays the tree out within the call and does not wait for a queued job, so the expectations
    // can follow directly. Tests about queued work use RunCanvasRebuild instead.
    void Rebuild(GameObject* root) { LayoutRebuildJob::RebuildNow(RectOf(root)); }

    // The row made by the latest Row() call, null until then; children are created under it.
    GameObject* m_Row = nullptr;
};

TEST_F(LayoutGroupTest, FlexibleChildrenShareTheSurplusOfTheRow)
{
    HorizontalLayoutGroup* group = Row();
    LayoutElement* first = Element("First", m_Row, 50.0f, 50.0f);
    LayoutElement* second = Element("Second", m_Row, 70.0f, 70.0f);
    Rebuild(m_Row);
    // Padding 20, spacing 5 and the children's 50 + 70 make 145. Minimum and preferred are equal
    // here, so there is no range to interpolate over and whatever the row has beyond 145 is
    // surplus.
    EXPECT_FLOAT_EQ(145.0f, group->get_minWidth());
    EXPECT_FLOAT_EQ(145.0f, group->get_preferredWidth());
    EXPECT_FLOAT_EQ(2.0f, group->get_flexibleWidth()) << "expanding makes each child flexible 1";
    const auto a = PlacementOf(RectOf(first->get_gameObject()));
    const auto b = PlacementOf(RectOf(second->get_gameObject()));
    EXPECT_FLOAT_EQ(10.0f, a.left);
    // The surplus is 300 - 145 = 155, and two flexible shares of 1 give each child 77.5: 50 + 77.5
    // = 127.5. The second starts at 10 + 127.5 + 5 = 142.5 and is 70 + 77.5 = 147.5 wide, so it
    // ends at 290, exactly before the right padding.
    EXPECT_FLOAT_EQ(127.5f, a.width);
    EXPECT_FLOAT_EQ(142.5f, b.left);
    EXPECT_FLOAT_EQ(147.5f, b.width);
    // Across the row each child fills the inner height (no vertical padding).
    EXPECT_FLOAT_EQ(0.0f, a.top);
    EXPECT_FLOAT_EQ(100.0f, a.height);
}

// Without flexible children the row is aligned as a block; below the preferred width the children shrink
// towards their minimums by the same fraction.
TEST_F(LayoutGroupTest, RowsAlignAsABlockAndInterpolateBelowPreferred)
{
    // The arrays are indexed by child. The minimum and preferred widths go in; left and size are
    // what the placed rectangles must show.
    struct Case
    {
        const char* what;
        float width;
        LayoutAlignment alignment;
        float min[2];
        float preferred[2];
        float left[2];
        float size[2];
    };
    // In the 300 wide rows the surplus is again 155. Centred, half of it goes in front: 10 + 77.5
    // = 87.5, and the second child follows at 87.5 + 50 + 5 = 142.5. Aligned right, all of it
    // does: 10 + 155 = 165, then 220. At width 110 the children get 20 + 0.5 * 30 = 35 and 30 +
    // 0.5 * 40 = 50. At width 50 the fraction stops at 0, so they keep their minimums and run past
    // the row's edge.
    const Case cases[] = {
        {"upper centre, a block", 300.0f, LayoutAlignment::UpperCenter, {50, 70}, {50, 70}, {87.5f, 142.5f}, {50, 70}},
        {"upper right, a block", 300.0f, LayoutAlignment::UpperRight, {50, 70}, {50, 70}, {165.0f, 220.0f}, {50, 70}},
        // min total 75, preferred 145: at 110 the fraction is 0.5.
        {"half way below preferred", 110.0f, LayoutAlignment::UpperLeft, {20, 30}, {50, 70}, {10.0f, 50.0f}, {35, 50}},
        {"below the minimum", 50.0f, LayoutAlignment::UpperLeft, {20, 30}, {50, 70}, {10.0f, 35.0f}, {20, 30}},
    };
    for (const Case& c : cases)
    {
        HorizontalLayoutGroup* group = Row(c.width);
        // Expanding would make each child flexible and use up the surplus, leaving nothing for the
        // alignment to distribute.
        group->set_expandChildrenWidth(false);
        group->set_alignment(c.alignment);
        LayoutElement* children[2] = {Element("First", m_Row, c.min[0], c.preferred[0]),
                                      Element("Second", m_Row, c.min[1], c.preferred[1])};
        Rebuild(m_Row);
        for (int i = 0; i < 2; ++i)
        {
            const auto placed = PlacementOf(RectOf(children[i]->get_gameObject()));
            EXPECT_FLOAT_EQ(c.left[i], placed.left) << c.what << " child " << i;
            EXPECT_FLOAT_EQ(c.size[i], placed.width) << c.what << " child " << i;
        }
        // The next case builds its own row, so this one goes first and its children with it.
        VantoEngine::Object::DestroyImmediate(m_Row);
    }
}

TEST_F(LayoutGroupTest, AChildWhoseWidthIsNotControlledKeepsItAndIsOffsetInItsSlot)
{
    HorizontalLayoutGroup* group = Row();
    // Only the control of the width is turned off; expanding stays on, so the slots still grow
    // while the children do not. That difference is what the alignment then works on inside each
    // slot.
    group->set_controlChildrenWidth(false);
    group->set_alignment(LayoutAlignment::UpperCenter);
    GameObject* child = Sized("Child", Vector2{40.0f, 20.0f}, m_Row);
    Sized("Other", Vector2{40.0f, 20.0f}, m_Row);
    Rebuild(m_Row);
    // Totals 10 + 40 + 5 + 40 + 10 = 105, each slot 40 + 195 / 2 = 137.5, the child centred in it.
    EXPECT_FLOAT_EQ(105.0f, group->get_preferredWidth());
    const auto placed = PlacementOf(RectOf(child));
    EXPECT_FLOAT_EQ(40.0f, placed.width);
    // The slot has 137.5 - 40 = 97.5 to spare, half of which, 48.75, lies before the child: 10 +
    // 48.75 = 58.75.
    EXPECT_FLOAT_EQ(10.0f + (137.5f - 40.0f) * 0.5f, placed.left);
}

TEST_F(LayoutGroupTest, AColumnStacksDownwardsAndFillsItsInnerWidth)
{
    GameObject* column = Sized("Column", Vector2{200.0f, 100.0f});
    auto* group = AddBehaviour<VerticalLayoutGroup>(column);
    group->get_padding()->set_left(10);
    group->get_padding()->set_right(10);
    group->get_padding()->set_top(4);
    group->set_spacing(2.0f);
    LayoutElement* first = AddBehaviour<LayoutElement>(MakeRectObject("First", column));
    // Only a preferred height is given, so the column's width total has nothing but the padding in
    // it, while its height total shows the children.
    first->set_preferredHeight(30.0f);
    LayoutElement* second = AddBehaviour<LayoutElement>(MakeRectObject("Second", column));
    second->set_preferredHeight(40.0f);
    Rebuild(column);
    // Top padding 4, children 30 + 40 and one spacing of 2 make 76; the bottom padding is left at
    // 0.
    EXPECT_FLOAT_EQ(76.0f, group->get_preferredHeight());
    EXPECT_FLOAT_EQ(20.0f, group->get_preferredWidth()) << "the padding across, children prefer no width";
    const auto a = PlacementOf(RectOf(first->get_gameObject()));
    const auto b = PlacementOf(RectOf(second->get_gameObject()));
    EXPECT_FLOAT_EQ(4.0f, a.top);
    // The column is 100 high, so 24 is left over and each child gets 12: heights 42 and 52. The
    // second begins at 4 + 42 + 2 = 48 and ends at 100, the column's lower edge.
    EXPECT_FLOAT_EQ(42.0f, a.height);
    EXPECT_FLOAT_EQ(48.0f, b.top);
    EXPECT_FLOAT_EQ(52.0f, b.height);
    EXPECT_FLOAT_EQ(10.0f, a.left);
    // Across the column a child takes the inner width, 200 - 10 - 10 = 180, whatever it prefers.
    EXPECT_FLOAT_EQ(180.0f, a.width);
}

TEST_F(LayoutGroupTest, AnEmptyGroupReportsItsPaddingOnly)
{
    HorizontalLayoutGroup* group = Row();
    group->get_padding()->set_top(3);
    group->get_padding()->set_bottom(4);
    Rebuild(m_Row);
    // The row's spacing is 5. Spacing counts between children, so a total that took one spacing
    // off regardless of the number of children would come to 15 here.
    EXPECT_FLOAT_EQ(20.0f, group->get_minWidth()) << "no spacing taken off without children";
    EXPECT_FLOAT_EQ(20.0f, group->get_preferredWidth());
    EXPECT_FLOAT_EQ(0.0f, group->get_flexibleWidth());
    EXPECT_FLOAT_EQ(7.0f, group->get_preferredHeight());
    EXPECT_EQ(0, group->get_rectChildren()->Count());
}

TEST_F(LayoutGroupTest, AFixedColumnGridFillsFromTheLowerRightCorner)
{
    GameObject* holder = Sized("Grid", Vector2{200.0f, 300.0f});
    auto* grid = AddBehaviour<GridLayoutGroup>(holder);
    // The cell size and spacing stay at their defaults, which the expectations below show to be
    // 100 by 100 and none.
    grid->set_constraint(GridConstraint::FixedColumnCount);
    grid->set_constraintCount(2);
    grid->set_startCorner(GridCorner::LowerRight);
    GameObject* cells[5];
    for (GameObject*& cell : cells)
        cell = MakeRectObject("Cell", holder);
    Rebuild(holder);
    // With a fixed column count the minimum and the preferred width are the same: 2 columns of
    // 100.
    EXPECT_FLOAT_EQ(200.0f, grid->get_minWidth());
    EXPECT_FLOAT_EQ(200.0f, grid->get_preferredWidth());
    EXPECT_FLOAT_EQ(-1.0f, grid->get_flexibleWidth());
    EXPECT_FLOAT_EQ(300.0f, grid->get_preferredHeight()) << "three rows";
    // Five cells in two columns need three rows. Filling starts at the lower right, so cell 0 is
    // in the right column of the bottom row (left 100, top 200), cell 1 to its left, and cell 2
    // begins the row above. Cell 4 is alone in the top row and still on the right, because the
    // start corner decides where an incomplete row begins.
    const struct
    {
        int cell;
        float left;
        float top;
    } expected[] = {{0, 100.0f, 200.0f}, {1, 0.0f, 200.0f}, {2, 100.0f, 100.0f}, {4, 100.0f, 0.0f}};
    for (const auto& e : expected)
    {
        const auto placed = PlacementOf(RectOf(cells[e.cell]));
        EXPECT_FLOAT_EQ(e.left, placed.left) << "cell " << e.cell;
        EXPECT_FLOAT_EQ(e.top, placed.top) << "cell " << e.cell;
        EXPECT_FLOAT_EQ(100.0f, placed.width);
        EXPECT_FLOAT_EQ(100.0f, placed.height);
    }
}

TEST_F(LayoutGroupTest, AFlexibleGridPrefersASquareAndFitsColumnsToItsWidth)
{
    // The width is chosen so that the columns that fit, two, differ from the columns preferred,
    // four; the test can then tell which number each total uses.
    GameObject* holder = Sized("Grid", Vector2{250.0f, 100.0f});
    auto* grid = AddBehaviour<GridLayoutGroup>(holder);
    grid->set_spacing(Vector2{10.0f, 0.0f});
    GameObject* cells[10];
    for (GameObject*& cell : cells)
        cell = MakeRectObject("Cell", holder);
    Rebuild(holder);
    EXPECT_FLOAT_EQ(100.0f, grid->get_minWidth()) << "one column";
    // The square root of 10 is about 3.16, so four columns are preferred, with spacing only
    // between them: 440 - 10 = 430.
    EXPECT_FLOAT_EQ(4 * 110.0f - 10.0f, grid->get_preferredWidth()) << "ceiling of the square root of 10";
    // Two columns fit in 250: five rows.
    EXPECT_FLOAT_EQ(500.0f, grid->get_preferredHeight());
    // Cell 1 is the second column, after 100 and a spacing of 10; cell 2 already begins the second
    // row.
    EXPECT_FLOAT_EQ(110.0f, PlacementOf(RectOf(cells[1])).left);
    EXPECT_FLOAT_EQ(100.0f, PlacementOf(RectOf(cells[2])).top);
}

TEST_F(LayoutGroupTest, TheConstraintCountIsAtLeastOne)
{
    auto* grid = AddBehaviour<GridLayoutGroup>(MakeRectObject("Grid"));
    // The default is 2, so the 1 read back below comes from the setter's lower limit and not from
    // an assignment that was dropped.
    EXPECT_EQ(2, grid->get_constraintCount());
    for (const int32_t given : {0, -4})
    {
        grid->set_constraintCount(given);
        EXPECT_EQ(1, grid->get_constraintCount()) << given;
    }
    grid->set_constraintCount(3);
    EXPECT_EQ(3, grid->get_constraintCount());
}

// Past the setter (stored data holds any count) and far above the number of children, where N ÷ count
// rounds to 0 lines the other way, every line still holds a cell; a cell count past the integer range
// is unbounded, not wrapped.
TEST_F(LayoutGroupTest, AGridKeepsAtLeastOneCellPerLineWhateverTheCount)
{
    using VantoEngine::UI::GridAxis;
    // Both the count and the way it reaches the grid vary: with stored set, it is written straight
    // to the field, past the setter's limit.
    struct Case
    {
        const char* what;
        GridConstraint constraint;
        GridAxis startAxis;
        int32_t count;
        bool stored;
        Vector2 cellSize;
        float left[3];
        float top[3];
    };
    const Vector2 cell{100.0f, 100.0f};
    // A stored count of 0 or -1 behaves as 1, so fixed columns give one column going down and
    // fixed rows give one row going across. With 5000 columns filled column by column, three cells
    // need one row, so each takes a column of its own. In the last case 300000 / 0.0001 is 3e9,
    // above the int32_t limit of 2147483647; the cells must still share one row, hence top 0 for
    // all three.
    const Case cases[] = {
        {"stored 0 columns",
         GridConstraint::FixedColumnCount,
         GridAxis::Horizontal,
         0,
         true,
         cell,
         {0, 0, 0},
         {0, 100, 200}},
        {"stored -1 columns",
         GridConstraint::FixedColumnCount,
         GridAxis::Horizontal,
         -1,
         true,
         cell,
         {0, 0, 0},
         {0, 100, 200}},
        {"stored 0 rows", GridConstraint::FixedRowCount, GridAxis::Horizontal, 0, true, cell, {0, 100, 200}, {0, 0, 0}},
        {"5000 columns, columns first",
         GridConstraint::FixedColumnCount,
         GridAxis::Vertical,
         5000,
         false,
         cell,
         {0, 100, 200},
         {0, 0, 0}},
        {"5000 rows, rows first",
         GridConstraint::FixedRowCount,
         GridAxis::Horizontal,
         5000,
         false,
         cell,
         {0, 0, 0},
         {0, 100, 200}},
        {"3e9 columns fit",
         GridConstraint::Flexible,
         GridAxis::Horizontal,
         2,
         false,
         Vector2{0.0001f, 100.0f},
         {0, 0, 0},
         {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        // Three cells of 100 just fit in 300; the flexible case needs the far wider holder for its
        // quotient to pass the integer range.
        const float width = c.constraint == GridConstraint::Flexible ? 300000.0f : 300.0f;
        GameObject* holder = Sized("Grid", Vector2{width, 300.0f});
        auto* grid = AddBehaviour<GridLayoutGroup>(holder);
        grid->set_constraint(c.constraint);
        grid->set_startAxis(c.startAxis);
        grid->set_cellSize(c.cellSize);
        if (c.stored)
            grid->m_ConstraintCount = c.count;
        else
            grid->set_constraintCount(c.count);
        GameObject* cells[3];
        for (GameObject*& made : cells)
            made = MakeRectObject("Cell", holder);
        Rebuild(holder);
        for (int i = 0; i < 3; ++i)
        {
            const auto placed = PlacementOf(RectOf(cells[i]));
            // Floats near 300000 are 1/32 apart, far coarser than a cell width of 0.0001, so only
            // the row is compared there.
            if (c.constraint != GridConstraint::Flexible) // a 300000-wide parent has no precision left
            {
                EXPECT_FLOAT_EQ(c.left[i], placed.left) << c.what << " cell " << i;
            }
            EXPECT_FLOAT_EQ(c.top[i], placed.top) << c.what << " cell " << i;
        }
        VantoEngine::Object::DestroyImmediate(holder);
    }
}

// A group whose padding was set to none lays out as if unpadded.
TEST_F(LayoutGroupTest, AGroupWithoutAPaddingObjectPadsNothing)
{
    HorizontalLayoutGroup* group = Row();
    // Row() had set 10 on both sides; dropping the object drops those values too, so the start
    // moves from 10 to 0.
    group->set_padding(nullptr);
    Element("First", m_Row, 50.0f, 50.0f);
    LayoutElement* second = Element("Second", m_Row, 50.0f, 50.0f);
    Rebuild(m_Row);
    EXPECT_FLOAT_EQ(105.0f, group->get_preferredWidth());
    // The surplus is 300 - 105 = 195, or 97.5 for each child: the second starts at 50 + 97.5 + 5 =
    // 152.5.
    EXPECT_FLOAT_EQ(152.5f, PlacementOf(RectOf(second->get_gameObject())).left);

    GameObject* holder = Sized("Grid", Vector2{300.0f, 300.0f});
    auto* grid = AddBehaviour<GridLayoutGroup>(holder);
    grid->set_padding(nullptr);
    MakeRectObject("Cell", holder);
    GameObject* cell = MakeRectObject("Cell", holder);
    Rebuild(holder);
    // The grid reads its padding in its own computation, so it is tried separately: two cells
    // prefer ceil(sqrt(2)) = 2 columns, 200 wide.
    EXPECT_FLOAT_EQ(200.0f, grid->get_preferredWidth());
    EXPECT_FLOAT_EQ(100.0f, PlacementOf(RectOf(cell)).left);
}

// A child destroyed by a script while its group places an earlier sibling raises nothing: the group
// skips it, and the rebuild its removal queues closes the gap.
TEST_F(LayoutGroupTest, AChildDestroyedDuringTheRebuildIsSkippedAndTheNextRebuildClosesTheGap)
{
    struct Case
    {
        const char* what;
        int kind; // 0 a row, 1 a column, 2 a grid; the rows and columns only move their children
        float left;
        float top;
    };
    // These are the places of the last child once two children remain. In the row the surplus 300
    // - 20 = 280 gives slots of 10 + 140 = 150; in the column 100 - 20 = 80 gives slots of 50; in
    // the grid it becomes the second cell, at 100.
    const Case cases[] = {{"row", 0, 150.0f, 0.0f}, {"column", 1, 0.0f, 50.0f}, {"grid", 2, 100.0f, 0.0f}};
    for (const Case& c : cases)
    {
        GameObject* holder = Sized("Holder", Vector2{300.0f, 100.0f});
        if (c.kind == 2)
            AddBehaviour<GridLayoutGroup>(holder);
        else
        {
            // The cast on the first branch gives the conditional a common type; the second branch
            // then converts to the base by itself.
            VantoEngine::UI::LinearLayoutGroup* group =
                c.kind == 0
                    ? static_cast<VantoEngine::UI::LinearLayoutGroup*>(AddBehaviour<HorizontalLayoutGroup>(holder))
                    : AddBehaviour<VerticalLayoutGroup>(holder);
            group->set_controlChildrenWidth(false);
            group->set_controlChildrenHeight(false);
        }
        GameObject* first = Sized("First", Vector2{10.0f, 10.0f}, holder);
        GameObject* doomed = Sized("Doomed", Vector2{10.0f, 10.0f}, holder);
        GameObject* last = Sized("Last", Vector2{10.0f, 10.0f}, holder);
        // The doomed object comes after the one that destroys it, so it has been collected but not
        // yet placed when it disappears.
        AddBehaviour<LayoutGroupSiblingDestroyer>(first)->target = doomed;
        // Building the tree has queued jobs too. Without them, the rebuild run further down can
        // only come from the removal, so a closed gap proves that the removal queued it.
        ClearRebuildQueues();
        LogCapture log;
        EXPECT_EQ("nothing raised", uilibrarytests::Raised([&] { Rebuild(holder); })) << c.what;
        EXPECT_EQ(0u, log.Count()) << c.what;
        RunCanvasRebuild();
        const auto placed = PlacementOf(RectOf(last));
        EXPECT_FLOAT_EQ(c.left, placed.left) << c.what;
        EXPECT_FLOAT_EQ(c.top, placed.top) << c.what;
        VantoEngine::Object::DestroyImmediate(holder);
    }
}

TEST_F(LayoutGroupTest, IgnoredAndInactiveChildrenAreLeftOut)
{
    HorizontalLayoutGroup* group = Row();
    GameObject* kept = MakeRectObject("Kept", m_Row);
    GameObject* ignored = Sized("Ignored", Vector2{33.0f, 44.0f}, m_Row);
    AddBehaviour<LayoutElement>(ignored)->set_ignored(true);
    GameObject* inactive = MakeRectObject("Inactive", m_Row);
    inactive->SetActive(false);
    // Exclusions count whether enabled or not, and one that does not ignore brings the child back.
    GameObject* disabledIgnore = MakeRectObject("DisabledIgnore", m_Row);
    auto* disabled = AddBehaviour<LayoutElement>(disabledIgnore);
    disabled->set_ignored(true);
    disabled->set_enabled(false);
    GameObject* overruled = MakeRectObject("Overruled", m_Row);
    AddBehaviour<LayoutElement>(overruled)->set_ignored(true);
    AddBehaviour<LayoutElement>(overruled);
    // Taken before the rebuild, so that the comparison at the end shows the group did not move the
    // child.
    const Vector2 before = RectOf(ignored)->get_anchoredPosition();
    Rebuild(m_Row);
    auto* children = group->get_rectChildren();
    // An assertion, because the two reads that follow need both entries. The order is that of the
    // children in the hierarchy.
    ASSERT_EQ(2, children->Count());
    EXPECT_EQ(RectOf(kept), (*children)[0]);
    EXPECT_EQ(RectOf(overruled), (*children)[1]);
    EXPECT_FLOAT_EQ(33.0f, RectOf(ignored)->get_sizeDelta().x) << "an ignored child keeps its own rectangle";
    EXPECT_FLOAT_EQ(before.x, RectOf(ignored)->get_anchoredPosition().x);
}

TEST_F(LayoutGroupTest, OnlyTheRootGroupsOwnSizeChangeMarksTheLayout)
{
    GameObject* outer = Sized("Outer", Vector2{300.0f, 100.0f});
    AddBehaviour<VerticalLayoutGroup>(outer);
    GameObject* inner = Sized("Inner", Vector2{100.0f, 50.0f}, outer);
    auto* innerGroup = AddBehaviour<HorizontalLayoutGroup>(inner);
    // Adding the groups and parenting the inner object mark the layout as well; the counts below
    // must start from zero.
    ClearRebuildQueues();
    EXPECT_FALSE(innerGroup->get_isRootGroup());
    // The inner group's parent drives it, so the inner size is normally a result of the layout;
    // marking on it would make each rebuild ask for another.
    RectOf(inner)->set_sizeDelta(Vector2{120.0f, 60.0f});
    EXPECT_EQ(0, QueuedLayoutJobs()) << "a nested group's size change";
    RectOf(outer)->set_sizeDelta(Vector2{320.0f, 100.0f});
    EXPECT_EQ(1, QueuedLayoutJobs()) << "the root group's";
}

TEST_F(LayoutGroupTest, AnEqualValueMarksNothingAndAChangeDuringTheLayoutPhaseWaitsAFrame)
{
    HorizontalLayoutGroup* group = Row();
    // Row() has just set the spacing to 5 and left the alignment at its default, so the three
    // assignments below repeat the current values.
    ClearRebuildQueues();
    group->set_spacing(5.0f);
    group->set_padding(group->get_padding());
    group->set_alignment(LayoutAlignment::UpperLeft);
    EXPECT_EQ(0, QueuedLayoutJobs()) << "equal values";
    group->set_spacing(6.0f);
    EXPECT_EQ(1, QueuedLayoutJobs());
    ClearRebuildQueues();

    auto* registry = VantoEngine::UI::CanvasRebuildRegistry::get_instance();
    // Raises the registry's flag by hand in place of a real layout pass. It is lowered again
    // before the frame runs, so the deferred mark is then accepted.
    registry->m_LayoutPassRunning = true;
    group->set_spacing(7.0f);
    registry->m_LayoutPassRunning = false;
    EXPECT_EQ(0, QueuedLayoutJobs()) << "deferred while the layout phases run";
    // Lets the coroutine started by the change resume; it is this step, not the lowering of the
    // flag, that queues the job.
    Frame();
    EXPECT_EQ(1, QueuedLayoutJobs()) << "marked one frame later";
}
// Every leaf of a large nested layout marked in one frame still queues a single job, for the root.
TEST_F(LayoutGroupTest, MarkingTenThousandLeavesInOneFrameQueuesOneJob)
{
    GameObject* root = Sized("Root", Vector2{1600.0f, 900.0f});
    AddBehaviour<VerticalLayoutGroup>(root);
    // The leaves carry no layout component of their own: 100 rows of 100, each two levels below
    // the root's group.
    std::vector<RectTransform*> leaves;
    for (int r = 0; r < 100; ++r)
    {
        GameObject* row = MakeRectObject("Row", root);
        AddBehaviour<HorizontalLayoutGroup>(row);
        for (int l = 0; l < 100; ++l)
            leaves.push_back(RectOf(MakeRectObject("Leaf", row)));
    }
    // Drops what building the tree queued, so that the single job counted below comes from the
    // marks alone.
    ClearRebuildQueues();
    for (RectTransform* leaf : leaves)
        LayoutRebuildJob::MarkForRebuild(leaf);
    // Each mark climbs through the nested groups to the outermost one, so all 10000 ask for the
    // same rectangle and the queue keeps one job for it. It is asserted because the next statement
    // reads entry 0.
    ASSERT_EQ(1, QueuedLayoutJobs());
    auto* job = static_cast<LayoutRebuildJob*>(
        VantoEngine::UI::CanvasRebuildRegistry::get_instance()->m_LayoutQueue->get_Item(0));
    EXPECT_EQ(RectOf(root), job->m_ToRebuild);
    RunCanvasRebuild();
    // The pass has to empty the queue and, while placing the children, must not mark the layout
    // again.
    EXPECT_EQ(0, QueuedLayoutJobs());
}
} // namespace layoutgrouptests
