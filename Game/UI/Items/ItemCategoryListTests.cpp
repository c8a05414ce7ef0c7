// The item category list over the played sample: a view per category of the scenario's item data, in
// order, titled and filled by its category (children only under an open node), placed `spacing` apart; a
// scenario without item data warns once per rebuild, naming the scenario, and adds no view.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Data/ScenarioAssetReference.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Rules/Items/ItemCategory.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/UI/Items/ItemCategoryList.h"
#include "Game/UI/Items/ItemCategoryView.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Graphics/Text.h"

namespace itemcategorylisttests
{
using VantoEngine::GameObject;

// Fixture for the list: a started sample game, one list object and one view template. Neither a
// view parent nor a spacing is set, so the tests run on the list's own transform and the default
// of 260.
class ItemCategoryListTest : public describedgametestsupport::DescribedGameTest
{
protected:
    void SetUp() override
    {
        DescribedGameTest::SetUp();
        // A failed start leaves SetUp here with the object pointers still null. TearDown runs all
        // the same, so it asks IsAlive before it destroys anything.
        ASSERT_EQ(
            "", StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
        m_Root = GameObject::New(scriptrt::StringNew("Categories"));
        m_Root->AddComponent<VantoEngine::RectTransform>();
        m_List = m_Root->AddComponent<Game::ItemCategoryList>();
        // The grid joins after the list component, so a lookup made while the list is being added
        // would not find it yet.
        m_Root->AddComponent<WidgetKit::KitGrid>();
        m_Template = GameObject::New(scriptrt::StringNew("ViewTemplate"));
        m_Template->AddComponent<VantoEngine::RectTransform>();
        // Switched off before the view component is added, so the template itself does not act as
        // a live view.
        m_Template->SetActive(false);
        auto* view = m_Template->AddComponent<Game::ItemCategoryView>();
        GameObject* title = GameObject::New(scriptrt::StringNew("Title"));
        title->get_transform()->SetParent(m_Template->get_transform(), false);
        // The title is a child of the template, so a copy brings its own text and each view can be
        // compared with its own category.
        view->titleText = title->AddComponent<VantoEngine::UI::Text>();
        m_List->viewTemplate = m_Template;
    }
    void TearDown() override
    {
        // The views made under the root go with it. Both objects go before the base class ends the
        // game they were built in.
        for (GameObject* made : {m_Root, m_Template})
            if (VantoEngine::IsAlive(made))
                VantoEngine::Object::DestroyImmediate(made);
        DescribedGameTest::TearDown();
    }
    Game::ScenarioDefinition* Scenario() { return m_Session->GetCurrentScenario(); }

    GameObject* m_Root = nullptr;
    GameObject* m_Template = nullptr;
    Game::ItemCategoryList* m_List = nullptr;
};

// Opens one node, rebuilds, then compares every view with its category and the first view's rows
// with a list worked out by hand.
TEST_F(ItemCategoryListTest, AViewPerCategoryInOrderWithChildRowsOnlyUnderOpenNodes)
{
    Game::ScenarioItemData* items = Scenario()->GetItemData();
    ASSERT_NE(nullptr, items);
    Game::ItemCategory* economy = (*items->categories)[0];
    ASSERT_NE(nullptr, economy->rootNodes);
    Game::ItemNode* parent = nullptr;
    // Stops at the first root that has children; the null test in the condition ends the loop once
    // one is found.
    for (int32_t i = 0; i < economy->rootNodes->Count() && parent == nullptr; ++i)
        if ((*economy->rootNodes)[i]->HasChildren())
            parent = (*economy->rootNodes)[i];
    ASSERT_NE(nullptr, parent) << "the sample's economy tree nests an item";
    // The node belongs to the scenario's data, not to this fixture, so the flag is set back at the
    // end of the test.
    parent->isOpen = true;

    LogCapture log;
    m_List->Rebuild();
    EXPECT_FALSE(log.Contains("no item data"));
    // An ASSERT, because the loop below indexes both lists with the same i.
    ASSERT_EQ(items->categories->Count(), m_List->views->Count());
    for (int32_t i = 0; i < m_List->views->Count(); ++i)
    {
        Game::ItemCategoryView* view = (*m_List->views)[i];
        Game::ItemCategory* category = (*items->categories)[i];
        EXPECT_EQ(m_List, view->owner);
        EXPECT_EQ(m_Root->get_transform(), view->get_transform()->get_parent()) << "no parent given: the list's";
        // Titles are compared by their characters, while the icon name below is compared as a
        // pointer: the view must hold the category's own string object.
        EXPECT_EQ(scriptrt::StringToUTF8(category->displayName), scriptrt::StringToUTF8(view->titleText->get_text()));
        EXPECT_EQ(category->iconName, view->iconName);
        // View 0 stands at 0, view 1 at 260, view 2 at 520.
        EXPECT_FLOAT_EQ(260.0f * static_cast<float>(i), view->get_transform()->get_localPosition().x)
            << "placed 260 apart";
    }
    // Economy: its roots, the open one followed by its children; the others closed.
    std::vector<Game::ItemNode*> expected;
    for (int32_t i = 0; i < economy->rootNodes->Count(); ++i)
    {
        Game::ItemNode* root = (*economy->rootNodes)[i];
        expected.push_back(root);
        // With roots A, B, C and B open over B1 and B2, the expected order is A, B, B1, B2, C. The
        // expectation goes one level deep, so it relies on the children being closed or childless.
        if (root == parent)
            for (int32_t c = 0; c < root->children->Count(); ++c)
                expected.push_back((*root->children)[c]);
    }
    scriptrt::List<Game::ItemNode*>* rows = (*m_List->views)[0]->rows;
    ASSERT_EQ(static_cast<int32_t>(expected.size()), rows->Count());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i], (*rows)[static_cast<int32_t>(i)]) << i;
    parent->isOpen = false;
}

TEST_F(ItemCategoryListTest, AScenarioWithoutItemDataWarnsOncePerRebuildAndAddsNoView)
{
    // Only the asset inside the reference is taken out, and it is put back at the end; the
    // reference itself stays in place.
    Game::ScenarioItemData* held = Scenario()->itemData->asset;
    Scenario()->itemData->asset = nullptr;
    // Spelled out here instead of built from kNoItemDataFormat, so a changed wording of the
    // warning fails the test.
    const std::string warning =
        "ItemCategoryList: the scenario " + scriptrt::StringToUTF8(Scenario()->displayName) + " has no item data.";
    LogCapture log;
    m_List->Rebuild();
    EXPECT_EQ(1u, log.CountOf(warning));
    // The capture keeps counting over both rebuilds, hence 1 and then 2.
    m_List->Rebuild();
    EXPECT_EQ(2u, log.CountOf(warning));
    EXPECT_EQ(0, m_List->views->Count());
    Scenario()->itemData->asset = held;
}

// Covers both ways a template can fail: none set, and an object that carries no view.
TEST_F(ItemCategoryListTest, ATemplateWithoutAViewMakesNothing)
{
    m_List->viewTemplate = nullptr;
    EXPECT_EQ(nullptr, m_List->CreateView());
    // Removes just the component; the template object lives on and can be set again. The immediate
    // form matters, as the rebuild below must already find the view gone.
    VantoEngine::Object::DestroyImmediate(m_Template->GetComponent<Game::ItemCategoryView>());
    m_List->viewTemplate = m_Template;
    m_List->Rebuild();
    // The item data is present in this test, so an empty list comes from the template alone, and
    // Rebuild must cope with a null from CreateView.
    EXPECT_EQ(0, m_List->views->Count());
}
} // namespace itemcategorylisttests
