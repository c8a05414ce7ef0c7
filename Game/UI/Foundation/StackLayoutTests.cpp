// The stack layout on a screen canvas: rows and columns of kit widgets with the spacing between them,
// the container's size (never below the minimums), and the children it leaves alone: grandchildren,
// inactive children, excluded ones; a nested stack is laid out before its size is read; a change of
// orientation lays out at once.

#include <gtest/gtest.h>

#include <vector>

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/StackLayout.h"
#include "Packages/WidgetKit/KitWidget.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace stacklayouttests
{
using Game::StackLayout;
using VantoEngine::GameObject;
using VantoEngine::Vector2;
using WidgetKit::KitWidget;

class StackLayoutTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_Canvas = ScreenCanvas();
    }

    // A stack of its own on the canvas, not yet awake.
    StackLayout* Stack(VantoEngine::Transform* parent, bool horizontal, int32_t spacing)
    {
        GameObject* holder = Game::Authoring::RectObject("Stack", parent);
        holder->SetActive(false);
        holder->AddComponent<KitWidget>();
        auto* stack = holder->AddComponent<StackLayout>();
        stack->horizontal = horizontal;
        stack->spacing = spacing;
        return stack;
    }
    static KitWidget* Widget(VantoEngine::Transform* parent, float width, float height)
    {
        GameObject* made = Game::Authoring::RectObject("Child", parent);
        auto* widget = made->AddComponent<KitWidget>();
        widget->set_size({width, height});
        return widget;
    }
    // The child's top-left corner from the stack's top-left corner, y down.
    static Vector2 TopLeft(StackLayout* stack, KitWidget* child)
    {
        auto* own = static_cast<VantoEngine::RectTransform*>(stack->get_transform());
        auto* rect = static_cast<VantoEngine::RectTransform*>(child->get_transform());
        const VantoEngine::Rect outer = own->get_rect();
        const VantoEngine::Rect inner = rect->get_rect();
        const VantoEngine::Vector3 at = rect->get_localPosition();
        return {at.x + inner.get_xMin() - outer.get_xMin(), outer.get_yMax() - (at.y + inner.get_yMax())};
    }
    static Vector2 Size(StackLayout* stack) { return stack->GetComponent<KitWidget>()->get_size(); }

    GameObject* m_Canvas = nullptr;
};

TEST_F(StackLayoutTest, WithoutChildrenTheContainerTakesTheMinimumSize)
{
    StackLayout* stack = Stack(m_Canvas->get_transform(), true, 10);
    stack->minWidth = 40;
    stack->minHeight = 25;
    stack->get_gameObject()->SetActive(true);
    stack->Relayout();
    EXPECT_EQ((Vector2{40.0f, 25.0f}), Size(stack));
}

TEST_F(StackLayoutTest, ARowAndAColumnPlaceEachChildPastItsPredecessorBySpacing)
{
    struct Case
    {
        bool horizontal;
        int32_t minWidth;
        Vector2 size;
        std::vector<Vector2> corners;
    };
    const Case cases[] = {
        {true, 0, {200.0f, 30.0f}, {{0.0f, 0.0f}, {110.0f, 0.0f}, {170.0f, 0.0f}}},
        {true, 260, {260.0f, 30.0f}, {{0.0f, 0.0f}, {110.0f, 0.0f}, {170.0f, 0.0f}}},
        {false, 0, {100.0f, 80.0f}, {{0.0f, 0.0f}, {0.0f, 30.0f}, {0.0f, 70.0f}}},
    };
    for (const Case& c : cases)
    {
        StackLayout* stack = Stack(m_Canvas->get_transform(), c.horizontal, 10);
        stack->minWidth = c.minWidth;
        const std::vector<KitWidget*> children = {Widget(stack->get_transform(), 100.0f, 20.0f),
                                                  Widget(stack->get_transform(), 50.0f, 30.0f),
                                                  Widget(stack->get_transform(), 30.0f, 10.0f)};
        stack->get_gameObject()->SetActive(true);
        stack->Relayout();
        EXPECT_EQ(c.size, Size(stack)) << "horizontal " << c.horizontal << ", minimum width " << c.minWidth;
        for (size_t i = 0; i < children.size(); ++i)
        {
            EXPECT_EQ(c.corners[i], TopLeft(stack, children[i])) << "child " << i << ", horizontal " << c.horizontal;
            EXPECT_EQ((std::vector<float>{100.0f, 50.0f, 30.0f})[i], children[i]->get_size().x) << "size kept";
        }
    }
}

TEST_F(StackLayoutTest, GrandchildrenInactiveAndExcludedChildrenAreLeftWhereTheyAre)
{
    StackLayout* stack = Stack(m_Canvas->get_transform(), true, 10);
    KitWidget* first = Widget(stack->get_transform(), 100.0f, 20.0f);
    KitWidget* grandchild = Widget(first->get_transform(), 500.0f, 90.0f);
    KitWidget* inactive = Widget(stack->get_transform(), 400.0f, 90.0f);
    inactive->get_gameObject()->SetActive(false);
    KitWidget* excluded = Widget(stack->get_transform(), 300.0f, 90.0f);
    KitWidget* last = Widget(stack->get_transform(), 30.0f, 10.0f);
    stack->get_gameObject()->SetActive(true); // awake: the excluded list exists
    stack->excluded->Add(excluded->get_transform());
    auto anchoredAt = [](KitWidget* widget)
    { return static_cast<VantoEngine::RectTransform*>(widget->get_transform())->get_anchoredPosition(); };
    const Vector2 grandchildAt = anchoredAt(grandchild);
    const Vector2 excludedAt = anchoredAt(excluded);
    stack->Relayout();
    EXPECT_EQ((Vector2{140.0f, 20.0f}), Size(stack));
    EXPECT_EQ((Vector2{110.0f, 0.0f}), TopLeft(stack, last));
    EXPECT_EQ(grandchildAt, anchoredAt(grandchild));
    EXPECT_EQ(excludedAt, anchoredAt(excluded));
    EXPECT_EQ((Vector2{500.0f, 90.0f}), grandchild->get_size());
}

TEST_F(StackLayoutTest, ANestedStackIsLaidOutBeforeItsSizeIsRead)
{
    StackLayout* outer = Stack(m_Canvas->get_transform(), false, 4);
    StackLayout* inner = Stack(outer->get_transform(), true, 6);
    Widget(inner->get_transform(), 20.0f, 10.0f);
    Widget(inner->get_transform(), 30.0f, 12.0f);
    KitWidget* below = Widget(outer->get_transform(), 40.0f, 8.0f);
    outer->get_gameObject()->SetActive(true);
    inner->get_gameObject()->SetActive(true);
    outer->Relayout();
    EXPECT_EQ((Vector2{56.0f, 12.0f}), Size(inner));
    EXPECT_EQ((Vector2{0.0f, 16.0f}), TopLeft(outer, below)) << "below the inner stack's new height";
    EXPECT_EQ((Vector2{56.0f, 24.0f}), Size(outer));
}

TEST_F(StackLayoutTest, SetHorizontalTurnsAColumnIntoARowAtOnce)
{
    StackLayout* stack = Stack(m_Canvas->get_transform(), false, 10);
    Widget(stack->get_transform(), 100.0f, 20.0f);
    KitWidget* second = Widget(stack->get_transform(), 50.0f, 30.0f);
    stack->get_gameObject()->SetActive(true);
    stack->Relayout();
    EXPECT_EQ((Vector2{100.0f, 60.0f}), Size(stack));
    EXPECT_EQ((Vector2{0.0f, 30.0f}), TopLeft(stack, second));

    stack->SetHorizontal(true);
    EXPECT_EQ((Vector2{160.0f, 30.0f}), Size(stack));
    EXPECT_EQ((Vector2{110.0f, 0.0f}), TopLeft(stack, second));
}
} // namespace stacklayouttests
