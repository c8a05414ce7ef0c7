// The kit's label, grid and hierarchy helper: the printed size is the UI text's preferred size, a text
// equal to the shown one is not written, the grid places active children by its per-line count and
// cell size, and a child added from a prefab sits at the parent's origin on its layer.

#include <gtest/gtest.h>

#include <array>

#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTestSupport.h"
#include "Packages/WidgetKit/KitTools.h"
#include "Packages/WidgetKit/KitWidget.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Graphics/Text.h"

namespace kitwidgetstests
{
using VantoEngine::GameObject;
using VantoEngine::Vector3;
using WidgetKit::KitGrid;
using WidgetKit::KitLabel;

class KitWidgetsTest : public kittestsupport::KitTest
{
};

TEST_F(KitWidgetsTest, TheLabelsPrintedSizeIsTheTextsPreferredSize)
{
    GameObject* holder = MakeRectObject("Label");
    auto* text = AddBehaviour<VantoEngine::UI::Text>(holder);
    text->set_font(FixedFont());
    auto* label = AddBehaviour<KitLabel>(holder);
    // Empty, short, long and two-line texts go through the same label, so each pass also replaces
    // the text of the one before.
    for (const char* shown : {"", "Hi", "A longer line of text", "two\nlines"})
    {
        label->set_text(scriptrt::StringNew(shown));
        const VantoEngine::Vector2 printed = label->get_printedSize();
        EXPECT_FLOAT_EQ(text->get_preferredWidth(), printed.x) << shown;
        EXPECT_FLOAT_EQ(text->get_preferredHeight(), printed.y) << shown;
    }
    // This equals the last text of the loop. The height must be above zero, which rules out that
    // the sizes above matched only because both were zero.
    label->set_text(scriptrt::StringNew("two\nlines"));
    EXPECT_GT(label->get_printedSize().y, 0.0f);
}

TEST_F(KitWidgetsTest, AnEqualTextLeavesTheShownTextObjectInPlace)
{
    GameObject* holder = MakeRectObject("Label");
    auto* text = AddBehaviour<VantoEngine::UI::Text>(holder);
    auto* label = AddBehaviour<KitLabel>(holder);
    label->set_text(scriptrt::StringNew("Same"));
    // Pointers are compared, not contents: writing a separate string object with the same
    // characters would change the pointer while the text still read the same.
    scriptrt::String* shown = text->get_text();
    label->set_text(scriptrt::StringNew("Same"));
    EXPECT_EQ(shown, text->get_text()) << "an equal text is not written again";
    // A different text must still get through, so the check above cannot pass merely because
    // nothing is ever written.
    label->set_text(scriptrt::StringNew("Other"));
    EXPECT_EQ("Other", scriptrt::StringToUTF8(text->get_text()));
}

TEST_F(KitWidgetsTest, TheGridPlacesActiveChildrenByItsPerLineCountAndCellSize)
{
    struct Case
    {
        int32_t arrangement;
        // Children on a line before the next line starts; 0 keeps them all on one line.
        int32_t perLine;
        std::vector<bool> active;
        std::vector<Vector3> expected; // of the active children, in order
    };
    // Cells are 50 by 20 and y falls downwards, so with two per line the third horizontal child
    // wraps to (0, -20). The vertical case fills columns first, which puts its fifth child at
    // (100, 0). Inactive children take no cell: in the last case children 1 and 3 land in the
    // first two cells.
    const Case cases[] = {
        {KitGrid::kHorizontal, 0, {true, true, true}, {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}}},
        {KitGrid::kHorizontal, 2, {true, true, true}, {{0, 0, 0}, {50, 0, 0}, {0, -20, 0}}},
        {KitGrid::kHorizontal, 1, {true, false, true}, {{0, 0, 0}, {0, -20, 0}}},
        {KitGrid::kVertical,
         2,
         {true, true, true, true, true},
         {{0, 0, 0}, {0, -20, 0}, {50, 0, 0}, {50, -20, 0}, {100, 0, 0}}},
        {KitGrid::kHorizontal, 3, {false, true, false, true}, {{0, 0, 0}, {50, 0, 0}}},
    };
    for (const Case& c : cases)
    {
        GameObject* holder = MakeRectObject("Grid");
        auto* grid = AddBehaviour<KitGrid>(holder);
        grid->arrangement = c.arrangement;
        grid->perLine = c.perLine;
        grid->cellWidth = 50.0f;
        grid->cellHeight = 20.0f;
        std::vector<GameObject*> children;
        for (size_t i = 0; i < c.active.size(); ++i)
        {
            GameObject* child = MakeRectObject("Cell", holder);
            // No case expects this starting place, so an active child that was not moved cannot
            // match by chance, and an inactive one can be seen to stay.
            child->get_transform()->set_localPosition({-7.0f, 9.0f, 0.0f});
            child->SetActive(c.active[i]);
            children.push_back(child);
        }
        grid->repositionNow = true;
        grid->Update();
        EXPECT_FALSE(grid->repositionNow);
        // Counts active children only, so it indexes `expected` while i indexes all the children.
        size_t placed = 0;
        for (size_t i = 0; i < children.size(); ++i)
        {
            const Vector3 at = children[i]->get_transform()->get_localPosition();
            if (!c.active[i])
            {
                EXPECT_EQ((Vector3{-7.0f, 9.0f, 0.0f}), at) << "an inactive child keeps its place";
                continue;
            }
            ASSERT_LT(placed, c.expected.size());
            EXPECT_EQ(c.expected[placed], at) << "case per line " << c.perLine << ", child " << i;
            ++placed;
        }
        EXPECT_EQ(c.expected.size(), placed);
    }
}

TEST_F(KitWidgetsTest, AnAddedChildSitsAtTheParentsOriginWithScaleOneOnItsLayer)
{
    GameObject* parent = MakeRectObject("Parent");
    parent->set_layer(5);
    GameObject* prefab = MakeRectObject("Prefab");
    // Position and scale differ from the expected origin and scale one, so a pose left over from
    // the prefab would show.
    prefab->get_transform()->set_localPosition({3.0f, 4.0f, 5.0f});
    prefab->get_transform()->set_localScale({2.0f, 2.0f, 2.0f});
    GameObject* child = WidgetKit::KitTools::AddChild(parent, prefab);
    EXPECT_EQ(parent->get_transform(), child->get_transform()->get_parent());
    EXPECT_EQ((Vector3{0.0f, 0.0f, 0.0f}), child->get_transform()->get_localPosition());
    EXPECT_EQ((Vector3{1.0f, 1.0f, 1.0f}), child->get_transform()->get_localScale());
    EXPECT_EQ(5, child->get_layer());
}
} // namespace kitwidgetstests

namespace kitanchortests
{
using VantoEngine::GameObject;

// A widget and a target side by side under one parent rectangle of 400 x 300 (centred pivots).
class KitAnchorTest : public kittestsupport::KitTest
{
protected:
    // Positions count from the parent's centre. The widget starts at x 60 to 140 and y -20 to 20,
    // and shares no edge with the target.
    void SetUp() override
    {
        KitTest::SetUp();
        GameObject* parent = MakeRectObject("Parent");
        Rect(parent)->set_sizeDelta({400.0f, 300.0f});
        m_Target = Place("Target", parent, {-100.0f, 20.0f}, {100.0f, 60.0f}); // x -150..-50, y -10..50
        m_Widget = AddBehaviour<WidgetKit::KitWidget>(Place("Widget", parent, {100.0f, 0.0f}, {80.0f, 40.0f}));
    }

    static VantoEngine::RectTransform* Rect(GameObject* object)
    {
        return static_cast<VantoEngine::RectTransform*>(object->get_transform());
    }
    GameObject* Place(const char* name, GameObject* parent, VantoEngine::Vector2 position, VantoEngine::Vector2 size)
    {
        GameObject* object = MakeRectObject(name, parent);
        Rect(object)->set_anchoredPosition(position);
        Rect(object)->set_sizeDelta(size);
        return object;
    }
    // Left, bottom, right, top of the widget in the parent's space.
    std::array<float, 4> Edges() const
    {
        // The rectangle is relative to the pivot, so the anchored position is added: 100 + (-40) =
        // 60 for the left edge. The sum is in the parent's space only while the widget's anchors
        // sit at the parent's centre.
        const VantoEngine::Rect rect = Rect(m_Widget->get_gameObject())->get_rect();
        const VantoEngine::Vector2 at = Rect(m_Widget->get_gameObject())->get_anchoredPosition();
        return {at.x + rect.get_x(), at.y + rect.get_y(), at.x + rect.get_x() + rect.get_width(),
                at.y + rect.get_y() + rect.get_height()};
    }

    GameObject* m_Target = nullptr;
    WidgetKit::KitWidget* m_Widget = nullptr;
};

TEST_F(KitAnchorTest, AnchoredEdgesFollowTheTargetAndTheOthersStay)
{
    struct Case
    {
        float relativeBottom;
        int32_t absoluteBottom;
        float relativeTop;
        int32_t absoluteTop;
        float bottom;
        float top;
    };
    // The target spans y -10 to 50. The second case hangs both edges on its bottom, -10 + 5 = -5
    // and -10 + 25 = 15, so the widget's height comes from the absolute parts alone.
    for (const Case& c : {Case{0.0f, 0, 1.0f, 0, -10.0f, 50.0f}, Case{0.0f, 5, 0.0f, 25, -5.0f, 15.0f},
                          Case{0.5f, -4, 1.0f, 10, 16.0f, 60.0f}})
    {
        m_Widget->bottomAnchor->Set(m_Target->get_transform(), c.relativeBottom, c.absoluteBottom);
        m_Widget->topAnchor->Set(m_Target->get_transform(), c.relativeTop, c.absoluteTop);
        m_Widget->Update();
        const std::array<float, 4> edges = Edges();
        EXPECT_FLOAT_EQ(60.0f, edges[0]) << "the left edge stays";
        EXPECT_FLOAT_EQ(c.bottom, edges[1]);
        EXPECT_FLOAT_EQ(140.0f, edges[2]) << "the right edge stays";
        EXPECT_FLOAT_EQ(c.top, edges[3]);
    }
    // The target moves: the next update follows it.
    Rect(m_Target)->set_anchoredPosition({-100.0f, 120.0f});
    m_Widget->Update();
    // The last case's anchors are still set. The target now spans y 90 to 150, so half its height
    // adds 30 and the absolute part takes off 4, giving 116.
    EXPECT_FLOAT_EQ(90.0f + 30.0f - 4.0f, Edges()[1]);
}

TEST_F(KitAnchorTest, WithoutTargetsTheWidgetIsLeftAlone)
{
    // The anchors exist but have no target, so Update returns before it writes an offset and the
    // edges can be compared exactly.
    const std::array<float, 4> before = Edges();
    m_Widget->Update();
    EXPECT_EQ(before, Edges());
    // Relative 1 puts the left edge on the target's right side at x -50. The right edge stays at
    // 140, so the widget widens from 80 to 190 instead of moving.
    m_Widget->leftAnchor->Set(m_Target->get_transform(), 1.0f, 0);
    m_Widget->Update();
    EXPECT_FLOAT_EQ(-50.0f, Edges()[0]) << "the left edge on the target's right";
    EXPECT_FLOAT_EQ(before[2], Edges()[2]);
}
} // namespace kitanchortests
