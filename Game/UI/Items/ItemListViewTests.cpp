// The item tree window's list of the shown tree over the sample's economy tree (roads with railways
// under it, then harbours): tag filters, entries the player lacks, the dropdown's no-filter choice, the
// three sort modes both ways, and a row following the entry of the record it shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Rules/Items/ItemNode.h"
#include "Game/UI/Items/ItemListRow.h"
#include "Game/UI/Items/ItemListView.h"
#include "Game/UI/Items/ItemTreeTestSupport.h"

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
} // namespace itemlistviewtests
