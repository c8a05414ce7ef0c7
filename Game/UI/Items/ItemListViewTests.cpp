// The item tree window's list of the shown tree over the sample's economy tree (roads with railways
// under it, then harbours): tag filters, entries the player lacks, the dropdown's no-filter choice, the
// three sort modes both ways, a row following the entry of the record it shows, and the sample's
// filter toggles and dropdown tapped in the built window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemCategory.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/UI/Items/ItemListRow.h"
#include "Game/UI/Items/ItemListView.h"
#include "Game/UI/Items/ItemTreeTestSupport.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Dropdown.h"
#include "UILibrary/Controls/Toggle.h"

namespace itemlistviewtests
{
using Game::ItemListRecord;
using Game::ItemListView;
using itemtreetestsupport::ItemTreeSampleTest;

class ItemListViewTest : public ItemTreeSampleTest
{
protected:
    void SetUp() override
    {
        ItemTreeSampleTest::SetUp();
        StartSample();
        ShowTree();
        ShowCategory("economy");
    }
    ItemListView* List() const { return Tree()->listView; }
    std::vector<std::string> Keys() const
    {
        std::vector<std::string> keys;
        for (int32_t i = 0; i < List()->GetListed()->Count(); ++i)
            keys.push_back(
                screentestsupport::Utf8(static_cast<ItemListRecord*>((*List()->GetListed())[i])->definition->key));
        return keys;
    }
    void Tag(const char* key, std::initializer_list<int32_t> tags)
    {
        Game::ItemNode* node = Entry(key)->GetData();
        node->tags = scriptrt::List<int32_t>::New();
        for (int32_t tag : tags)
            node->tags->Add(tag);
    }
    // The dropdown opened and its option of that name tapped, then closed.
    void Choose(const char* item)
    {
        VantoEngine::UI::Dropdown* dropdown = List()->filterDropdown;
        m_Driver->Tap(dropdown->get_gameObject());
        m_Driver->Frames(2);
        VantoEngine::Transform* list = dropdown->get_transform()->Find(scriptrt::StringNew("Dropdown List"));
        ASSERT_NE(nullptr, list) << "the dropdown opened";
        VantoEngine::Transform* option = nullptr;
        scriptrt::TypedArray<VantoEngine::Transform*>* all = list->GetComponentsInChildren<VantoEngine::Transform>();
        for (size_t i = 0; i < all->Length() && option == nullptr; ++i)
            if (screentestsupport::Utf8((*all)[i]->get_gameObject()->get_name()) == item)
                option = (*all)[i];
        ASSERT_NE(nullptr, option) << item;
        m_Driver->Tap(option->get_gameObject());
        // The list fades out before it is gone: the next opening makes a new one.
        ASSERT_TRUE(m_Driver->RunUntil(
            [&] { return dropdown->get_transform()->Find(scriptrt::StringNew("Dropdown List")) == nullptr; }, 60,
            "the dropdown closed"));
    }
    bool ToggleOn(const char* name) const
    {
        return Game::Testing::ScreenDriver::Find(PathIn(std::string("List/Filters/") + name).c_str())
            ->GetComponent<VantoEngine::UI::Toggle>()
            ->get_isOn();
    }
    using Keys_ = std::vector<std::string>;
};

TEST_F(ItemListViewTest, TheShownTreeIsListedDepthFirstInTreeOrderUnsorted)
{
    EXPECT_EQ(ItemListView::kUnsorted, List()->GetSortMode());
    EXPECT_EQ((Keys_{"roads", "railways", "harbours"}), Keys());
    EXPECT_EQ(3, List()->GetShownRowCount());
}

TEST_F(ItemListViewTest, OnlyEntriesWithEveryFilterTagAreListedAndAFailingParentKeepsItsChildren)
{
    Tag("roads", {2});
    Tag("railways", {1, 2});
    Tag("harbours", {1});
    List()->AddFilter(1);
    EXPECT_EQ((Keys_{"railways", "harbours"}), Keys());
    List()->AddFilter(2);
    EXPECT_EQ((Keys_{"railways"}), Keys()) << "both tags; roads fails but its child is listed";
    List()->AddFilter(2);
    EXPECT_EQ(2u, List()->GetFilters().size()) << "a tag already held changes nothing";
    List()->ResetFilters();
    EXPECT_EQ((Keys_{"roads", "railways", "harbours"}), Keys());
}

TEST_F(ItemListViewTest, AnItemThePlayerHasNoEntryOfHidesItsWholeSubtree)
{
    Game::NationItemEntry* roads = Entry("roads");
    Items()->entriesByKey.Remove(roads->GetName());
    List()->RefreshFromSource();
    EXPECT_EQ((Keys_{"harbours"}), Keys());
    Items()->entriesByKey.Set(roads->GetName(), roads);
}

TEST_F(ItemListViewTest, TheDropdownsChoiceOfTagZeroListsEverything)
{
    Tag("harbours", {7});
    auto* choices = scriptrt::List<Game::ItemFilterDefinition*>::New();
    for (int32_t tag : {0, 7})
    {
        Game::ItemFilterDefinition* filter = Game::ItemFilterDefinition::New();
        filter->tag = tag;
        choices->Add(filter);
    }
    List()->filterDefinitions = choices;
    List()->OnFilterSelected(1);
    EXPECT_EQ((Keys_{"harbours"}), Keys());
    List()->OnFilterSelected(0);
    EXPECT_EQ((Keys_{"roads", "railways", "harbours"}), Keys());
}

TEST_F(ItemListViewTest, ModesZeroAndOneSortByNameAndByTreePlaceInEitherDirection)
{
    const struct
    {
        int32_t mode;
        bool descending;
        Keys_ expected;
    } cases[] = {
        {ItemListView::kByName, false, {"harbours", "railways", "roads"}},
        {ItemListView::kByName, true, {"roads", "railways", "harbours"}},
        {ItemListView::kByIndex, false, {"roads", "railways", "harbours"}},
        {ItemListView::kByIndex, true, {"harbours", "railways", "roads"}},
    };
    for (const auto& test : cases)
    {
        List()->SetDescending(test.descending);
        List()->SetCurrentKey(test.mode);
        List()->RefreshFromSource();
        EXPECT_EQ(test.expected, Keys()) << "mode " << test.mode << (test.descending ? " descending" : "");
    }
}

TEST_F(ItemListViewTest, ARowGivenAnotherRecordFollowsTheNewEntryOnly)
{
    auto* row = static_cast<Game::ItemListRow*>((*List()->GetRows())[0]);
    Game::NationItemEntry* roads = Entry("roads");
    Game::NationItemEntry* harbours = Entry("harbours");
    ASSERT_EQ(roads, row->GetEntry());
    const auto follows = [row](Game::NationItemEntry* entry)
    {
        for (const auto& listener : entry->changedListeners)
            if (listener.context == row)
                return true;
        return false;
    };
    EXPECT_TRUE(follows(roads));
    row->SetRecord(ItemListRecord::New(harbours->GetData(), 9, harbours->GetDisplayName()), 0);
    EXPECT_FALSE(follows(roads));
    EXPECT_TRUE(follows(harbours));
}

TEST_F(ItemListViewTest, TheBuiltListsRowsAnswerWhetherTheirEntryCarriesAnActionOfAKind)
{
    auto* row = VantoEngine::TryCast<Game::ItemListActionFilterRow>((*List()->GetRows())[0]);
    ASSERT_NE(nullptr, row) << "the built list's rows are the filter rows";
    Game::ItemNode* roads = Entry("roads")->GetData();
    scriptrt::List<Game::NationActionDefinition*>* kept = roads->actions;
    roads->actions = scriptrt::List<Game::NationActionDefinition*>::New();
    Game::NationActionDefinition* action = Game::NationActionDefinition::New();
    action->kind = 6;
    roads->actions->Add(action);
    EXPECT_TRUE(row->HasActionOfKind(6));
    EXPECT_FALSE(row->HasActionOfKind(7));
    roads->actions = kept;
    row->SetRecord(nullptr, 0);
    row->entry = nullptr;
    EXPECT_FALSE(row->HasActionOfKind(6)) << "no entry, no action";
}

// The sample's own filters in the built window: "transport" (tag 1: roads, railways) and "industry"
// (tag 2: railways, harbours).
TEST_F(ItemListViewTest, TheSamplesFilterTogglesListOnlyItemsWithEveryTagOnAndAFailingParentKeepsItsChildren)
{
    EXPECT_EQ(nullptr, Game::Testing::ScreenDriver::Find(PathIn("List/Filters/items.filter.all").c_str()))
        << "tag 0 filters nothing: it has no toggle";
    const struct
    {
        const char* toggle;
        Keys_ expected;
    } steps[] = {
        {"items.filter.industry", {"railways", "harbours"}},
        {"items.filter.transport", {"railways"}},
        {"items.filter.industry", {"roads", "railways"}},
        {"items.filter.transport", {"roads", "railways", "harbours"}},
    };
    for (const auto& step : steps)
    {
        m_Driver->Tap(PathIn(std::string("List/Filters/") + step.toggle).c_str());
        m_Driver->Frames(1);
        EXPECT_EQ(step.expected, Keys()) << "after tapping " << step.toggle;
        EXPECT_EQ(static_cast<int32_t>(step.expected.size()), List()->GetShownRowCount());
    }
}

TEST_F(ItemListViewTest, TheDropdownsChoiceAppliesItsFilterAndItsFirstChoiceListsEverything)
{
    VantoEngine::UI::Dropdown* dropdown = List()->filterDropdown;
    ASSERT_TRUE(dropdown->get_gameObject()->get_activeInHierarchy());
    ASSERT_EQ(3, dropdown->get_options()->Count());
    Choose("Item 2: Industry");
    EXPECT_EQ(2, dropdown->get_value());
    EXPECT_EQ((Keys_{"railways", "harbours"}), Keys());
    Choose("Item 0: All items");
    EXPECT_EQ((Keys_{"roads", "railways", "harbours"}), Keys());
}

TEST_F(ItemListViewTest, TheDropdownsChoiceLightsExactlyTheTogglesOfTheFiltersItLeaves)
{
    m_Driver->Tap(PathIn("List/Filters/items.filter.transport").c_str());
    m_Driver->Frames(1);
    ASSERT_TRUE(ToggleOn("items.filter.transport"));
    Choose("Item 2: Industry");
    EXPECT_FALSE(ToggleOn("items.filter.transport")) << "its filter was cleared by the choice";
    EXPECT_TRUE(ToggleOn("items.filter.industry")) << "the chosen filter";
    Choose("Item 0: All items");
    EXPECT_FALSE(ToggleOn("items.filter.industry"));
    EXPECT_EQ((Keys_{"roads", "railways", "harbours"}), Keys());
    m_Driver->Tap(PathIn("List/Filters/items.filter.transport").c_str());
    m_Driver->Frames(1);
    EXPECT_EQ((Keys_{"roads", "railways"}), Keys()) << "one tap filters again";
}

TEST_F(ItemListViewTest, ATogglesFilterHoldsWhileTheListIsRebuiltByTheEntriesTheWindowShownAgainAndAnotherTree)
{
    m_Driver->Tap(PathIn("List/Filters/items.filter.industry").c_str());
    m_Driver->Frames(1);
    ASSERT_EQ((Keys_{"railways", "harbours"}), Keys());
    auto* money = Game::IntValueModule::Of(Player()->GetStateSet()->GetTreasury());
    auto* points = Game::IntValueModule::Of(Player()->GetPrimaryModule());
    money->SetValue(500);
    points->SetValue(50);
    ASSERT_NE(nullptr, Items()->StartOrder(Entry("roads"), nullptr, nullptr, false, -1));
    EXPECT_EQ((Keys_{"railways", "harbours"}), Keys()) << "rebuilt by the entry change, still filtered";
    Tree()->Show();
    m_Driver->Frames(2);
    EXPECT_EQ((Keys_{"railways", "harbours"}), Keys()) << "the window shown again";
    ShowCategory("state");
    ShowCategory("economy");
    EXPECT_EQ((Keys_{"railways", "harbours"}), Keys()) << "back from another tree";
    m_Driver->Tap(PathIn("List/Filters/items.filter.industry").c_str());
    m_Driver->Frames(1);
    EXPECT_EQ((Keys_{"roads", "railways", "harbours"}), Keys());
}

// Catalogues without filter choices, or with none at all: no dropdown, no toggles, every item listed.
class ItemListWithoutFiltersTest : public ItemTreeSampleTest
{
};

TEST_F(ItemListWithoutFiltersTest, NoFilterChoicesHideTheDropdownMakeNoTogglesAndListEverything)
{
    for (const bool none : {true, false})
    {
        StartSample([none](Game::ScenarioItemData& catalog)
                    { catalog.filters = none ? nullptr : scriptrt::List<Game::ItemFilterDefinition*>::New(); });
        ShowTree();
        ShowCategory("economy");
        ItemListView* list = Tree()->listView;
        EXPECT_FALSE(list->filterDropdown->get_gameObject()->get_activeInHierarchy()) << none;
        EXPECT_EQ(0, Tree()->filterToggleBar->get_childCount()) << none;
        list->OnFilterSelected(0);
        EXPECT_EQ(3, list->GetListed()->Count()) << none;
        m_Hud.Destroy();
        m_Game.Stop();
    }
}
} // namespace itemlistviewtests
