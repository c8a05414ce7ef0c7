// The two-level pick list over the played sample: filled once on first use (every province of every nation
// in registry order, or every nation), filter buttons hidden while the list shows and back only from there,
// each button selecting its filter on the list.

#include <gtest/gtest.h>

#include <vector>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/UI/Foundation/PickList.h"
#include "Game/UI/Foundation/PickListFilter.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Text.h"

namespace picklistfiltertests
{
using VantoEngine::GameObject;

// Starts the sample game before each test and builds a small picker scene by hand, so a test can
// compare the list with the session's real registry.
class PickListFilterTest : public describedgametestsupport::DescribedGameTest
{
protected:
    void SetUp() override
    {
        DescribedGameTest::SetUp();
        ASSERT_EQ(
            "", StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    }
    void TearDown() override
    {
        // Newest first, and before the base fixture takes the game down. The IsAlive check allows
        // for objects a test has already destroyed.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if (VantoEngine::IsAlive(*it))
                VantoEngine::Object::DestroyImmediate(*it);
        DescribedGameTest::TearDown();
    }
    // Only objects without a parent are recorded for teardown; a child goes when its parent is
    // destroyed.
    GameObject* Made(const char* name, GameObject* parent = nullptr)
    {
        GameObject* made = GameObject::New(scriptrt::StringNew(name));
        if (parent != nullptr)
            made->get_transform()->SetParent(parent->get_transform(), false);
        else
            m_Made.push_back(made);
        return made;
    }
    // A filter over a hidden list and a grid, with a button template (a button and its label).
    Game::PickListFilter* Filter(int32_t mode, std::vector<const char*> keys)
    {
        GameObject* root = Made("Picker");
        auto* filter = root->AddComponent<Game::PickListFilter>();
        GameObject* listObject = Made("List", root);
        // Hidden at first, so that finding it active later shows that ShowList activated it.
        listObject->SetActive(false);
        filter->list = listObject->AddComponent<Game::PickList>();
        filter->buttonGrid = Made("Grid", root)->AddComponent<WidgetKit::KitGrid>();
        GameObject* templ = Made("ButtonTemplate", root);
        // Copies of an inactive template start inactive, so the buttons seen active after
        // ShowButtons were activated by the filter.
        templ->SetActive(false);
        templ->AddComponent<VantoEngine::UI::Button>();
        Made("Label", templ)->AddComponent<VantoEngine::UI::Text>();
        filter->buttonTemplate = templ;
        filter->mode = mode;
        filter->filterKeys = scriptrt::List<scriptrt::String*>::New();
        for (const char* key : keys)
            filter->filterKeys->Add(scriptrt::StringNew(key));
        return filter;
    }

    std::vector<GameObject*> m_Made;
};

TEST_F(PickListFilterTest, ModeZeroListsEveryProvinceOfEveryNationInRegistryOrderOnce)
{
    Game::PickListFilter* filter = Filter(Game::PickListFilter::kProvinces, {});
    // Expected order is nation by nation, and inside a nation the order of its own provinces.
    std::vector<scriptrt::ManagedObject*> expected;
    for (Game::Nation* nation : m_Session->GetWorldRegistry()->GetNations())
        for (Game::Province* province : nation->GetProvinces())
            expected.push_back(province);
    // More provinces than nations means at least one nation has two or more, so a fill that took a
    // single province per nation could not pass.
    ASSERT_GT(expected.size(), m_Session->GetWorldRegistry()->GetNations().size())
        << "the sample's nations own provinces";

    // Show, back and show again: a second fill would double the count, turning 3 provinces into 6.
    filter->ShowList();
    filter->ShowButtons();
    filter->ShowList();
    Game::PickList* list = filter->list;
    ASSERT_EQ(static_cast<int32_t>(expected.size()), list->GetCount()) << "filled on first use only";
    for (size_t i = 0; i < expected.size(); ++i)
    {
        // Compares pointers, so the list must hold the registry's own objects in the same places.
        EXPECT_EQ(expected[i], (*list->items)[static_cast<int32_t>(i)]) << i;
        EXPECT_EQ(0, list->GetFlag(static_cast<int32_t>(i))) << i;
    }
    EXPECT_TRUE(list->get_gameObject()->get_activeSelf());
}

TEST_F(PickListFilterTest, ModeOneListsEveryNationWithTheNationFlag)
{
    Game::PickListFilter* filter = Filter(Game::PickListFilter::kNations, {});
    filter->ShowList();
    const auto& nations = m_Session->GetWorldRegistry()->GetNations();
    ASSERT_EQ(static_cast<int32_t>(nations.size()), filter->list->GetCount());
    for (size_t i = 0; i < nations.size(); ++i)
    {
        // The cast brings the nation to the base pointer type the list stores, so both sides
        // compare as the same type.
        EXPECT_EQ(static_cast<scriptrt::ManagedObject*>(nations[i]), (*filter->list->items)[static_cast<int32_t>(i)]);
        EXPECT_EQ(1, filter->list->GetFlag(static_cast<int32_t>(i)));
    }
}

TEST_F(PickListFilterTest, ButtonsHideWithTheListComeBackOnlyFromItAndSelectTheirFilter)
{
    // The second key is meant to have no entry in the text table; its button must still get a
    // label text and still select its filter.
    Game::PickListFilter* filter = Filter(Game::PickListFilter::kNations, {"menu.close", "no.such.key"});
    EXPECT_FALSE(filter->initialised);
    filter->ShowButtons(); // before the list: nothing
    EXPECT_EQ(nullptr, filter->buttons);

    filter->ShowList();
    EXPECT_TRUE(filter->initialised);
    EXPECT_TRUE(filter->listShown);
    ASSERT_NE(nullptr, filter->buttons);
    ASSERT_EQ(2, filter->buttons->Count());
    for (int32_t i = 0; i < 2; ++i)
    {
        GameObject* button = (*filter->buttons)[i];
        EXPECT_EQ(filter->buttonGrid->get_transform(), button->get_transform()->get_parent());
        EXPECT_FALSE(button->get_activeSelf()) << "hidden while the list shows";
        // The true argument makes the search include inactive objects, which is needed while the
        // buttons are hidden.
        EXPECT_NE(nullptr, button->GetComponentInChildren<VantoEngine::UI::Text>(true)->get_text())
            << "the label shows the key's text";
    }

    filter->ShowButtons();
    EXPECT_FALSE(filter->listShown);
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_TRUE((*filter->buttons)[i]->get_activeSelf());
    // Again while shown: nothing changes, the buttons stay.
    (*filter->buttons)[0]->SetActive(false);
    // The first button was switched off by hand as a marker. If this call did not stop at
    // listShown, it would switch the button on again.
    filter->ShowButtons();
    EXPECT_FALSE((*filter->buttons)[0]->get_activeSelf());
    (*filter->buttons)[0]->SetActive(true);

    (*filter->buttons)[1]->GetComponent<VantoEngine::UI::Button>()->get_onClick()->Invoke();
    // One click runs the whole chain: the button's event, FilterClicked, OnClick and SelectFilter.
    // The index was -1 before it.
    EXPECT_EQ(1, filter->list->filterIndex);
    EXPECT_EQ("no.such.key", scriptrt::StringToUTF8(filter->list->filterKey));
    (*filter->buttons)[0]->GetComponent<VantoEngine::UI::Button>()->get_onClick()->Invoke();
    // A later click replaces the stored filter, taking the index from 1 to 0.
    EXPECT_EQ(0, filter->list->filterIndex);
}

TEST_F(PickListFilterTest, WithoutAGridNoButtonsAreMadeAndTheListStillFills)
{
    Game::PickListFilter* filter = Filter(Game::PickListFilter::kNations, {"menu.close"});
    // The grid is dead at once, so BuildButtons returns before it creates its list; that is why
    // buttons stays null and not merely empty.
    VantoEngine::Object::DestroyImmediate(filter->buttonGrid->get_gameObject());
    filter->ShowList();
    EXPECT_EQ(nullptr, filter->buttons);
    // SetObjectsActive accepts the null list, so ShowList still reaches the lines that record and
    // show the list.
    EXPECT_TRUE(filter->listShown);
    EXPECT_EQ(static_cast<int32_t>(m_Session->GetWorldRegistry()->GetNations().size()), filter->list->GetCount());
}
} // namespace picklistfiltertests
