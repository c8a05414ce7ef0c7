// The kit's label, grid and hierarchy helper: the printed size is the UI text's preferred size, a text
// equal to the shown one is not written, the grid places active children by its per-line count and
// cell size, and a child added from a prefab sits at the parent's origin on its layer.

#include <gtest/gtest.h>

#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTestSupport.h"
#include "Packages/WidgetKit/KitTools.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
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
    for (const char* shown : {"", "Hi", "A longer line of text", "two\nlines"})
    {
        label->set_text(scriptrt::StringNew(shown));
        const VantoEngine::Vector2 printed = label->get_printedSize();
        EXPECT_FLOAT_EQ(text->get_preferredWidth(), printed.x) << shown;
        EXPECT_FLOAT_EQ(text->get_preferredHeight(), printed.y) << shown;
    }
    label->set_text(scriptrt::StringNew("two\nlines"));
    EXPECT_GT(label->get_printedSize().y, 0.0f);
}

TEST_F(KitWidgetsTest, AnEqualTextLeavesTheShownTextObjectInPlace)
{
    GameObject* holder = MakeRectObject("Label");
    auto* text = AddBehaviour<VantoEngine::UI::Text>(holder);
    auto* label = AddBehaviour<KitLabel>(holder);
    label->set_text(scriptrt::StringNew("Same"));
    scriptrt::String* shown = text->get_text();
    label->set_text(scriptrt::StringNew("Same"));
    EXPECT_EQ(shown, text->get_text()) << "an equal text is not written again";
    label->set_text(scriptrt::StringNew("Other"));
    EXPECT_EQ("Other", scriptrt::StringToUTF8(text->get_text()));
}

TEST_F(KitWidgetsTest, TheGridPlacesActiveChildrenByItsPerLineCountAndCellSize)
{
    struct Case
    {
        int32_t arrangement;
        int32_t perLine;
        std::vector<bool> active;
        std::vector<Vector3> expected; // of the active children, in order
    };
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
            child->get_transform()->set_localPosition({-7.0f, 9.0f, 0.0f});
            child->SetActive(c.active[i]);
            children.push_back(child);
        }
        grid->repositionNow = true;
        grid->Update();
        EXPECT_FALSE(grid->repositionNow);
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
    prefab->get_transform()->set_localPosition({3.0f, 4.0f, 5.0f});
    prefab->get_transform()->set_localScale({2.0f, 2.0f, 2.0f});
    GameObject* child = WidgetKit::KitTools::AddChild(parent, prefab);
    EXPECT_EQ(parent->get_transform(), child->get_transform()->get_parent());
    EXPECT_EQ((Vector3{0.0f, 0.0f, 0.0f}), child->get_transform()->get_localPosition());
    EXPECT_EQ((Vector3{1.0f, 1.0f, 1.0f}), child->get_transform()->get_localScale());
    EXPECT_EQ(5, child->get_layer());
}
} // namespace kitwidgetstests
