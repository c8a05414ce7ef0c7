// The two layouts around a kit grid: the tail placer one cell past the grid's last child, the backdrop
// fitter centring the grid and sizing its plate over the active children (the minimum size padded
// with the other axis' margin), hiding the plate when no child is active.

#include <gtest/gtest.h>

#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Map/GridBackdropFitter.h"
#include "Game/UI/Map/GridTailPlacer.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitWidget.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace gridfittertests
{
using VantoEngine::Vector3;

// Builds a small hierarchy per case: a canvas, a root, and under the root the grid and the
// widgets, so that their local positions share one parent.
class GridFitterTest : public screentestsupport::ScreenTest
{
protected:
    // A grid of 10 x 20 cells at (5, 7) with `children` children, the first `active` of them active.
    WidgetKit::KitGrid* Grid(int32_t perLine, int children, int active)
    {
        // Each call makes a new canvas and root, so a loop over cases never meets the children of
        // an earlier one.
        m_Root = MakeRectObject("Root", MakeCanvas("Canvas")->get_gameObject());
        VantoEngine::GameObject* holder = MakeRectObject("Grid", m_Root);
        // Away from the origin, so that a grid left alone (5, 7) can be told from one that was
        // moved to 0.
        holder->get_transform()->set_localPosition({5.0f, 7.0f, 0.0f});
        auto* grid = holder->AddComponent<WidgetKit::KitGrid>();
        grid->perLine = perLine;
        grid->cellWidth = 10.0f;
        grid->cellHeight = 20.0f;
        // The inactive ones remain children: they count in the child count but not among the
        // active.
        for (int i = 0; i < children; ++i)
            MakeRectObject("Cell", holder)->SetActive(i < active);
        return grid;
    }
    // Hangs the widget under m_Root, which Grid sets, so Grid has to be called first.
    WidgetKit::KitWidget* Widget(const char* name, float width, float height)
    {
        auto* widget = MakeRectObject(name, m_Root)->AddComponent<WidgetKit::KitWidget>();
        widget->set_size({width, height});
        return widget;
    }

    VantoEngine::GameObject* m_Root = nullptr;
};

// The expected position is the grid's own plus the step and the offset; the last part checks a
// placer without a grid.
TEST_F(GridFitterTest, TheTailSitsOneCellPastTheLastChildInTheStepsSwitchedOn)
{
    struct Case
    {
        int32_t perLine;
        int children;
        bool across;
        bool down;
        float x; // from the grid's position, before the offset
        float y;
    };
    // In cells of 10 x 20, six children at four per line give 6 mod 4 = 2 cells, 20 across, and 6
    // div 4 + 1 = 2 lines, 40 down. A step that is off contributes 0.
    const Case cases[] = {
        {0, 3, true, true, 0.0f, 80.0f},  // one to a line: 3 mod 1 across, 3 div 1 + 1 down
        {4, 6, true, true, 20.0f, 40.0f}, // 6 mod 4 across, 6 div 4 + 1 down
        {4, 6, false, true, 0.0f, 40.0f}, // across off
        {4, 6, true, false, 20.0f, 0.0f}, // down off
        {4, 0, true, true, 0.0f, 20.0f},  // an empty grid: the first cell's line
    };
    for (const Case& c : cases)
    {
        WidgetKit::KitGrid* grid = Grid(c.perLine, c.children, c.children);
        auto* tail = MakeRectObject("Tail", m_Root)->AddComponent<Game::GridTailPlacer>();
        tail->grid = grid;
        tail->stepAcross = c.across;
        tail->stepDown = c.down;
        // The two offsets differ, so that mixing up the axes would show.
        tail->offsetX = 1.0f;
        tail->offsetY = 2.0f;
        tail->Place();
        const Vector3 position = tail->get_transform()->get_localPosition();
        EXPECT_FLOAT_EQ(5.0f + c.x + 1.0f, position.x) << c.perLine << " " << c.children;
        // Down is negative y: the first case ends at 7 - (80 + 2) = -75.
        EXPECT_FLOAT_EQ(7.0f - (c.y + 2.0f), position.y) << c.perLine << " " << c.children;
    }
    auto* alone = MakeRectObject("Alone", m_Root)->AddComponent<Game::GridTailPlacer>();
    // A position other than zero, so that a reset would be noticed too.
    alone->get_transform()->set_localPosition({3.0f, 4.0f, 0.0f});
    alone->Place();
    EXPECT_FLOAT_EQ(3.0f, alone->get_transform()->get_localPosition().x) << "no grid: nothing moves";
}

// Checks the columns and rows through what they lead to: the grid's x, the plate's size and the
// plate's y.
TEST_F(GridFitterTest, TheBackdropCoversTheActiveChildrenInTheColumnsAndRowsTheyNeed)
{
    struct Case
    {
        int32_t perLine;
        int children;
        int active;
        int32_t columns;
        int32_t rows;
    };
    // Inactive children take no cell.
    const Case cases[] = {{4, 6, 6, 4, 2}, {4, 6, 3, 3, 1}, {0, 5, 5, 5, 1}, {4, 4, 4, 4, 1}, {2, 7, 5, 2, 3}};
    // Five active at two per line need (5 - 1) / 2 + 1 = 3 rows, although the grid has seven
    // children. Three active at four per line take 3 columns, not 4.
    for (const Case& c : cases)
    {
        WidgetKit::KitGrid* grid = Grid(c.perLine, c.children, c.active);
        auto* fitter = m_Root->AddComponent<Game::GridBackdropFitter>();
        fitter->grid = grid;
        fitter->background = Widget("Plate", 1.0f, 1.0f);
        // Unequal margins, adding 7 to the width and 3 to the height, keep the axes apart.
        fitter->marginX = 3.5f;
        fitter->marginY = 1.5f;
        fitter->headerHeight = 4.0f;
        fitter->Fit();
        const float columns = static_cast<float>(c.columns);
        const float rows = static_cast<float>(c.rows);
        // Four columns give -(20 - 5) = -15. The grid began at x = 5, so this also shows that Fit
        // replaces the position and does not add to it.
        EXPECT_FLOAT_EQ(-(10.0f * columns * 0.5f - 5.0f), grid->get_transform()->get_localPosition().x)
            << c.perLine << " " << c.active;
        EXPECT_FLOAT_EQ(0.0f, grid->get_transform()->get_localPosition().y) << "top anchored";
        const VantoEngine::Vector2 size = fitter->background->get_size();
        EXPECT_FLOAT_EQ(static_cast<float>(static_cast<int>(10.0f * columns + 7.0f)), size.x) << c.active;
        EXPECT_FLOAT_EQ(static_cast<float>(static_cast<int>(4.0f + 20.0f * rows + 3.0f)), size.y) << c.active;
        // Two rows give half = 10 and a plate at -(10 - 2) = -8. One row gives half = 0 and +2,
        // which is half the header.
        const float half = (rows - 1.0f) * 0.5f * 20.0f;
        EXPECT_FLOAT_EQ(-(half - 2.0f), fitter->background->get_transform()->get_localPosition().y);
        VantoEngine::Object::DestroyImmediate(fitter);
    }
}

// Goes through the four combinations of the two flags with the same six cells.
TEST_F(GridFitterTest, TheGridAndPlateMoveUpWhenNotTopAnchoredOrCentredVertically)
{
    struct Case
    {
        bool topAnchored;
        bool centred;
        float gridY;
        float plateY;
    };
    // Six children, four to a line: two rows of 20, a header of 4 (g = 10).
    const Case cases[] = {{true, false, 0.0f, -(10.0f - 2.0f)},
                          {true, true, 10.0f, 2.0f},
                          {false, false, 20.0f, 10.0f + 2.0f},
                          {false, true, 30.0f, 10.0f + 2.0f}};
    // Not top anchored lifts the grid by 40 - 20 = 20 and centring by 20 - 10 = 10; both together
    // give 30.
    for (const Case& c : cases)
    {
        WidgetKit::KitGrid* grid = Grid(4, 6, 6);
        auto* fitter = m_Root->AddComponent<Game::GridBackdropFitter>();
        fitter->grid = grid;
        fitter->background = Widget("Plate", 1.0f, 1.0f);
        fitter->headerHeight = 4.0f;
        fitter->topAnchored = c.topAnchored;
        fitter->centredVertically = c.centred;
        fitter->Fit();
        EXPECT_FLOAT_EQ(c.gridY, grid->get_transform()->get_localPosition().y) << c.topAnchored << c.centred;
        // Centring changes the plate's place only when top anchored: the last two cases expect the
        // same 12.
        EXPECT_FLOAT_EQ(c.plateY, fitter->background->get_transform()->get_localPosition().y)
            << c.topAnchored << c.centred;
    }
}

// The minimum's width takes twice the vertical margin and its height twice the horizontal one, each
// truncated: a layout laid out against that rule keeps it.
TEST_F(GridFitterTest, AMinimumSizeWidgetPadsWithTheOtherAxisMargin)
{
    WidgetKit::KitGrid* grid = Grid(4, 2, 2); // 20 x 20 of cells
    auto* fitter = m_Root->AddComponent<Game::GridBackdropFitter>();
    fitter->grid = grid;
    fitter->background = Widget("Plate", 1.0f, 1.0f);
    fitter->minimumSize = Widget("Least", 100.0f, 50.0f);
    // Fractions large enough to show the truncation: 3.7 counts as 3 and 1.9 as 1, so the plate is
    // 102 x 56. Truncating after doubling would give 103 x 57.
    fitter->marginX = 3.7f;
    fitter->marginY = 1.9f;
    fitter->Fit();
    const VantoEngine::Vector2 size = fitter->background->get_size();
    EXPECT_FLOAT_EQ(100.0f + 2.0f * 1.0f, size.x) << "plus twice the truncated vertical margin";
    EXPECT_FLOAT_EQ(50.0f + 2.0f * 3.0f, size.y) << "plus twice the truncated horizontal margin";

    // Now the minimum asks for 1 + 2 = 3 by 1 + 6 = 7, below the 27 x 23 that the cells and
    // margins need, so the larger size wins on both axes.
    fitter->minimumSize->set_size({1.0f, 1.0f});
    fitter->Fit();
    EXPECT_FLOAT_EQ(static_cast<float>(static_cast<int>(20.0f + 7.4f)), fitter->background->get_size().x)
        << "a small minimum leaves the grid's size";
}

// Takes one fitter through three states: no active child, one active child, and no grid.
TEST_F(GridFitterTest, NoActiveChildHidesThePlateAndLeavesTheGrid)
{
    WidgetKit::KitGrid* grid = Grid(4, 3, 0);
    auto* fitter = m_Root->AddComponent<Game::GridBackdropFitter>();
    fitter->grid = grid;
    fitter->background = Widget("Plate", 30.0f, 30.0f);
    fitter->Fit();
    EXPECT_FALSE(fitter->background->get_gameObject()->get_activeSelf());
    // Still where Grid put it: Fit returns before it moves anything.
    EXPECT_FLOAT_EQ(5.0f, grid->get_transform()->get_localPosition().x);

    // One active child out of three makes one column, whose x is -(5 - 5) = 0; its place among the
    // children does not matter.
    grid->get_transform()->GetChild(1)->get_gameObject()->SetActive(true);
    fitter->Fit();
    EXPECT_TRUE(fitter->background->get_gameObject()->get_activeSelf()) << "a child again: shown";
    EXPECT_FLOAT_EQ(0.0f, grid->get_transform()->get_localPosition().x);

    fitter->grid = nullptr;
    // Set again because the last Fit resized the plate; an unchanged 30 then shows that Fit did
    // not touch it.
    fitter->background->set_size({30.0f, 30.0f});
    fitter->Fit();
    EXPECT_FLOAT_EQ(30.0f, fitter->background->get_size().x) << "no grid: nothing changes";
}
} // namespace gridfittertests
