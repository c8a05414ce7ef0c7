// The collapsible stack: visible items follow one another by their sizes in the stack's direction, a
// hidden item takes no room and has its parts switched off, and showing a shown item (or hiding a
// hidden one) places nothing.

#include <gtest/gtest.h>

#include <vector>

#include "Game/UI/Foundation/CollapsibleStack.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Graphics/Image.h"

namespace collapsiblestacktests
{
using Game::CollapsibleStack;
using Game::CollapsibleStackItem;

class CollapsibleStackTest : public screentestsupport::ScreenTest
{
protected:
    // A stack in `direction` over items of the given sizes (width and height alike), each with an image.
    CollapsibleStack* Stack(int32_t direction, const std::vector<float>& sizes)
    {
        VantoEngine::GameObject* canvas = ScreenCanvas();
        VantoEngine::GameObject* holder = MakeRectObject("Stack", canvas);
        auto* stack = holder->AddComponent<CollapsibleStack>();
        stack->direction = direction;
        for (float size : sizes)
        {
            VantoEngine::GameObject* row = MakeRectObject("Row", holder);
            static_cast<VantoEngine::RectTransform*>(row->get_transform())->set_sizeDelta({size, size});
            row->AddComponent<VantoEngine::UI::Image>();
            row->AddComponent<CollapsibleStackItem>();
        }
        stack->Start();
        return stack;
    }
    static CollapsibleStackItem* Item(CollapsibleStack* stack, int32_t index) { return (*stack->items)[index]; }
    static VantoEngine::Vector3 Place(CollapsibleStack* stack, int32_t index)
    {
        return Item(stack, index)->get_transform()->get_localPosition();
    }
};

TEST_F(CollapsibleStackTest, VisibleItemsFollowOneAnotherDownwardByTheirHeights)
{
    CollapsibleStack* stack = Stack(0, {30.0f, 20.0f, 40.0f});
    for (int32_t i = 0; i < 3; ++i)
        Item(stack, i)->Show();
    EXPECT_FLOAT_EQ(0.0f, Place(stack, 0).y);
    EXPECT_FLOAT_EQ(-30.0f, Place(stack, 1).y);
    EXPECT_FLOAT_EQ(-50.0f, Place(stack, 2).y);
    EXPECT_FLOAT_EQ(0.0f, Place(stack, 2).x);

    // Hiding the middle one moves the last up and switches the hidden one's parts off.
    Item(stack, 1)->Hide();
    EXPECT_FLOAT_EQ(-30.0f, Place(stack, 2).y);
    EXPECT_FALSE(Item(stack, 1)->GetComponent<VantoEngine::UI::Image>()->get_enabled());
    EXPECT_TRUE(Item(stack, 2)->GetComponent<VantoEngine::UI::Image>()->get_enabled());
}

struct DirectionCase
{
    int32_t direction;
    VantoEngine::Vector3 second;
};

TEST_F(CollapsibleStackTest, EachDirectionStepsByTheSizeAlongItsAxis)
{
    const DirectionCase cases[] = {
        {0, {0.0f, -100.0f, 0.0f}}, {1, {0.0f, 100.0f, 0.0f}}, {2, {100.0f, 0.0f, 0.0f}}, {3, {-100.0f, 0.0f, 0.0f}}};
    for (const DirectionCase& c : cases)
    {
        CollapsibleStack* stack = Stack(c.direction, {100.0f, 50.0f});
        Item(stack, 0)->Show();
        Item(stack, 1)->Show();
        EXPECT_FLOAT_EQ(c.second.x, Place(stack, 1).x) << c.direction;
        EXPECT_FLOAT_EQ(c.second.y, Place(stack, 1).y) << c.direction;
    }
}

TEST_F(CollapsibleStackTest, TheFirstHiddenPutsTheSecondAtTheStart)
{
    CollapsibleStack* stack = Stack(2, {100.0f, 50.0f});
    Item(stack, 0)->HideQuietly();
    Item(stack, 1)->Show();
    EXPECT_FLOAT_EQ(0.0f, Place(stack, 1).x);
}

TEST_F(CollapsibleStackTest, ShowingAShownItemOrHidingAHiddenOnePlacesNothing)
{
    CollapsibleStack* stack = Stack(0, {30.0f, 20.0f});
    Item(stack, 0)->Show();
    Item(stack, 1)->Show();
    Item(stack, 1)->get_transform()->set_localPosition({5.0f, 5.0f, 0.0f});
    Item(stack, 1)->Show();
    Item(stack, 0)->HideQuietly();
    Item(stack, 0)->Hide();
    EXPECT_FLOAT_EQ(5.0f, Place(stack, 1).y);
    EXPECT_FLOAT_EQ(5.0f, Place(stack, 1).x);
}
TEST_F(CollapsibleStackTest, AnItemDestroyedAfterTheGatheringTakesNoRoom)
{
    CollapsibleStack* stack = Stack(0, {30.0f, 20.0f, 40.0f});
    Item(stack, 0)->Show();
    Item(stack, 1)->Show();
    VantoEngine::Object::DestroyImmediate(Item(stack, 0)->get_gameObject());
    Item(stack, 2)->Show();
    EXPECT_FLOAT_EQ(0.0f, Place(stack, 1).y);
    EXPECT_FLOAT_EQ(-20.0f, Place(stack, 2).y);
}

// A part destroyed after the gathering (a row's icon replaced) is skipped when the item switches its parts.
TEST_F(CollapsibleStackTest, APartDestroyedAfterTheGatheringIsSkippedWhenTheItemHides)
{
    CollapsibleStack* stack = Stack(0, {30.0f, 20.0f});
    Item(stack, 0)->Show();
    Item(stack, 1)->Show();
    VantoEngine::Object::DestroyImmediate(Item(stack, 0)->GetComponent<VantoEngine::UI::Image>());
    Item(stack, 0)->Hide();
    EXPECT_FLOAT_EQ(0.0f, Place(stack, 1).y);
    Item(stack, 0)->Show();
    EXPECT_FLOAT_EQ(-30.0f, Place(stack, 1).y);
}

// An item shown before its stack gathered it (its stack's start not yet run) keeps the choice; the stack
// places it once it lays out.
TEST_F(CollapsibleStackTest, AnItemShownBeforeItsStackStartedIsPlacedByTheStacksFirstLayout)
{
    VantoEngine::GameObject* holder = MakeRectObject("Stack", ScreenCanvas());
    auto* stack = holder->AddComponent<CollapsibleStack>();
    VantoEngine::GameObject* first = MakeRectObject("Row", holder);
    static_cast<VantoEngine::RectTransform*>(first->get_transform())->set_sizeDelta({30.0f, 30.0f});
    auto* early = first->AddComponent<CollapsibleStackItem>();
    VantoEngine::GameObject* second = MakeRectObject("Row", holder);
    static_cast<VantoEngine::RectTransform*>(second->get_transform())->set_sizeDelta({20.0f, 20.0f});
    second->AddComponent<CollapsibleStackItem>();
    early->Show();
    EXPECT_TRUE(early->IsVisible());
    stack->Start();
    Item(stack, 1)->Show();
    EXPECT_FLOAT_EQ(0.0f, Place(stack, 0).y);
    EXPECT_FLOAT_EQ(-30.0f, Place(stack, 1).y);
}

// A window fills its rows on the frame it opens, before its stack starts: a row hidden then has its parts
// switched off when the stack gathers them, and the start places the rows shown then.
TEST_F(CollapsibleStackTest, ChoicesMadeBeforeTheStackStartedTakeEffectAtItsStart)
{
    VantoEngine::GameObject* holder = MakeRectObject("Stack", ScreenCanvas());
    auto* stack = holder->AddComponent<CollapsibleStack>();
    std::vector<CollapsibleStackItem*> rows;
    for (float size : {30.0f, 20.0f, 40.0f})
    {
        VantoEngine::GameObject* row = MakeRectObject("Row", holder);
        static_cast<VantoEngine::RectTransform*>(row->get_transform())->set_sizeDelta({size, size});
        row->get_transform()->set_localPosition({0.0f, 99.0f, 0.0f});
        row->AddComponent<VantoEngine::UI::Image>();
        rows.push_back(row->AddComponent<CollapsibleStackItem>());
    }
    rows[0]->HideQuietly();
    rows[1]->Show();
    rows[2]->Show();
    stack->Start();
    EXPECT_FALSE(rows[0]->GetComponent<VantoEngine::UI::Image>()->get_enabled()) << "hidden before the gathering";
    EXPECT_TRUE(rows[1]->GetComponent<VantoEngine::UI::Image>()->get_enabled());
    EXPECT_FLOAT_EQ(0.0f, Place(stack, 1).y);
    EXPECT_FLOAT_EQ(-20.0f, Place(stack, 2).y);
    EXPECT_FLOAT_EQ(99.0f, Place(stack, 0).y) << "a hidden item keeps its place";
}

// Never chosen before the gathering, an item's parts stay as the scene made them.
TEST_F(CollapsibleStackTest, AnItemLeftAloneKeepsItsPartsAsTheSceneMadeThem)
{
    CollapsibleStack* stack = Stack(0, {30.0f});
    EXPECT_FALSE(Item(stack, 0)->IsVisible());
    EXPECT_TRUE(Item(stack, 0)->GetComponent<VantoEngine::UI::Image>()->get_enabled());
}
} // namespace collapsiblestacktests
