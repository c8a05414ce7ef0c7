// The recycling list over a long data list: the pool's size whatever the data, the element shown at a
// scroll offset inside a row's band, the hidden items of an empty list, the items reused while the list
// scrolls from top to bottom, the scroll bar's moves and a source's change reaching the list.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/RecyclingListView.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Scrollbar.h"

namespace recyclinglistviewtests
{
using Game::RecyclingListItem;
using Game::RecyclingListView;
using VantoEngine::GameObject;

constexpr float kRow = 20.0f;
constexpr int32_t kVisibleRows = 10;

class RecyclingListViewTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        StartHud();
        m_Canvas = ScreenCanvas("ListCanvas");
        GameObject* templates = Game::Authoring::RectObject("Templates", m_Canvas->get_transform());
        templates->SetActive(false);
        GameObject* prefab = Game::Authoring::RectObject("Item", templates->get_transform());
        Game::Authoring::Place(prefab, {0.0f, 0.0f, 200.0f, kRow});
        m_Prefab = prefab->AddComponent<RecyclingListItem>();
        m_Viewport = Game::Authoring::RectObject("Viewport", m_Canvas->get_transform());
        Game::Authoring::Place(m_Viewport, {0.0f, 0.0f, 200.0f, kRow * kVisibleRows});
        GameObject* bar = Game::Authoring::RectObject("Bar", m_Canvas->get_transform());
        m_Bar = bar->AddComponent<VantoEngine::UI::Scrollbar>();
    }

    // A list of `count` elements under the viewport, woken with them.
    RecyclingListView* Build(int32_t count, int32_t margin = 10)
    {
        GameObject* holder = Game::Authoring::RectObject("Content", m_Viewport->get_transform());
        holder->SetActive(false);
        // At the top of the viewport: no offset yet.
        holder->get_transform()->set_localPosition({0.0f, 0.0f, 0.0f});
        auto* list = holder->AddComponent<RecyclingListView>();
        list->itemPrefab = m_Prefab;
        list->viewportTransform = Game::Authoring::RectOf(m_Viewport);
        list->scrollBar = m_Bar;
        list->margin = margin;
        for (int32_t i = 0; i < count; ++i)
            list->data->Add(NewElement());
        holder->SetActive(true);
        return list;
    }
    scriptrt::ManagedObject* NewElement()
    {
        m_Elements.push_back(scriptrt::ObjectNew(Game::RecyclingListSource::StaticClass()));
        return m_Elements.back();
    }
    static void ScrollTo(RecyclingListView* list, float y)
    {
        VantoEngine::Transform* content = list->get_transform();
        VantoEngine::Vector3 at = content->get_localPosition();
        at.y = y;
        content->set_localPosition(at);
        list->UpdateVisibleRange();
    }
    // The active items by data index: each must show the element of its index.
    std::vector<int32_t> ShownIndices(RecyclingListView* list) const
    {
        std::vector<int32_t> shown;
        for (int32_t i = 0; i < list->GetItems()->Count(); ++i)
        {
            RecyclingListItem* item = (*list->GetItems())[i];
            if (!item->get_gameObject()->get_activeSelf())
                continue;
            shown.push_back(item->GetIndex());
            EXPECT_EQ(m_Elements[static_cast<size_t>(item->GetIndex())], item->GetData()) << item->GetIndex();
            EXPECT_EQ(-kRow * static_cast<float>(item->GetIndex()), item->get_transform()->get_localPosition().y);
        }
        std::sort(shown.begin(), shown.end());
        return shown;
    }
    static std::vector<int32_t> Range(int32_t from, int32_t to)
    {
        std::vector<int32_t> range;
        for (int32_t i = from; i <= to; ++i)
            range.push_back(i);
        return range;
    }

    GameObject* m_Canvas = nullptr;
    GameObject* m_Viewport = nullptr;
    RecyclingListItem* m_Prefab = nullptr;
    VantoEngine::UI::Scrollbar* m_Bar = nullptr;
    std::vector<scriptrt::ManagedObject*> m_Elements;
};

// 1,000 elements, 10 visible rows and a margin of 10: 30 items, the top range shown, the content as tall as
// all the rows.
TEST_F(RecyclingListViewTest, AThousandElementsMakeNoMoreItemsThanTheVisibleRowsAndTwoMargins)
{
    RecyclingListView* list = Build(1000);
    EXPECT_EQ(kVisibleRows, list->GetVisibleCount());
    EXPECT_EQ(kRow, list->GetItemHeight());
    EXPECT_EQ(30, list->GetItems()->Count());
    EXPECT_EQ(30, list->get_transform()->get_childCount());
    EXPECT_EQ(0, list->GetFirstIndex());
    EXPECT_EQ(Range(0, 19), ShownIndices(list));
    EXPECT_EQ(1000.0f * kRow, Game::Authoring::RectOf(list->get_gameObject())->get_sizeDelta().y);
    EXPECT_EQ(1.0f, m_Bar->get_value()) << "a list first shown starts at its top";
}

// An offset of one and a half rows lies in the second row's band: element 1 is at the top.
TEST_F(RecyclingListViewTest, AnOffsetInsideARowsBandShowsThatRowsElementAtTheTop)
{
    RecyclingListView* list = Build(1000);
    const struct
    {
        float offset;
        int32_t first;
        int32_t low;
        int32_t high;
    } cases[] = {{1.5f * kRow, 1, 0, 20},
                 {12.99f * kRow, 12, 2, 31},
                 {998.5f * kRow, 998, 988, 999},
                 {5000.0f * kRow, 999, 989, 999},
                 {-3.0f * kRow, 0, 0, 19}};
    for (const auto& c : cases)
    {
        ScrollTo(list, c.offset);
        EXPECT_EQ(c.first, list->GetFirstIndex()) << c.offset;
        EXPECT_EQ(Range(c.low, c.high), ShownIndices(list)) << c.offset;
    }
}

// No data, or the data gone after a build: every item hidden, none made.
TEST_F(RecyclingListViewTest, AnEmptyListHidesEveryItem)
{
    RecyclingListView* list = Build(0);
    EXPECT_EQ(30, list->GetItems()->Count());
    EXPECT_TRUE(ShownIndices(list).empty());
    EXPECT_EQ(1, list->AddData(NewElement()));
    EXPECT_EQ(Range(0, 0), ShownIndices(list));
    list->data->Clear();
    list->Refresh();
    EXPECT_TRUE(ShownIndices(list).empty());
    EXPECT_EQ(-1, list->GetFirstIndex());
}

// Scrolling one row at a time from the top to the bottom and back moves the same 30 items: no object is made.
TEST_F(RecyclingListViewTest, ScrollingReusesTheItemsOfTheFirstBuild)
{
    RecyclingListView* list = Build(1000);
    std::set<RecyclingListItem*> built;
    for (int32_t i = 0; i < list->GetItems()->Count(); ++i)
        built.insert((*list->GetItems())[i]);
    for (int32_t row = 0; row < 1000; ++row)
        ScrollTo(list, static_cast<float>(row) * kRow);
    EXPECT_EQ(Range(989, 999), ShownIndices(list));
    for (int32_t row = 999; row >= 0; row -= 7)
        ScrollTo(list, static_cast<float>(row) * kRow);
    EXPECT_EQ(30, list->get_transform()->get_childCount());
    std::set<RecyclingListItem*> after;
    for (int32_t i = 0; i < list->GetItems()->Count(); ++i)
        after.insert((*list->GetItems())[i]);
    EXPECT_EQ(built, after);
}

// The scroll bar's move updates the range; a source's change refreshes the list with the data it holds now.
TEST_F(RecyclingListViewTest, TheScrollBarsMoveAndASourcesChangeReachTheList)
{
    GameObject* holder = Game::Authoring::RectObject("Content", m_Viewport->get_transform());
    holder->SetActive(false);
    auto* list = holder->AddComponent<RecyclingListView>();
    list->itemPrefab = m_Prefab;
    list->viewportTransform = Game::Authoring::RectOf(m_Viewport);
    list->scrollBar = m_Bar;
    auto* source =
        static_cast<Game::RecyclingListSource*>(scriptrt::ObjectNew(Game::RecyclingListSource::StaticClass()));
    list->sources->Add(source);
    for (int32_t i = 0; i < 100; ++i)
        list->data->Add(NewElement());
    holder->SetActive(true);

    VantoEngine::Vector3 at = holder->get_transform()->get_localPosition();
    at.y = 40.0f * kRow;
    holder->get_transform()->set_localPosition(at);
    m_Bar->set_value(0.5f);
    EXPECT_EQ(40, list->GetFirstIndex());

    scriptrt::ManagedObject* replaced = m_Elements[45];
    m_Elements[45] = scriptrt::ObjectNew(Game::RecyclingListSource::StaticClass());
    (*list->data)[45] = m_Elements[45];
    source->Changed.Raise();
    EXPECT_EQ(Range(30, 59), ShownIndices(list)) << "element 45 is the new one";
    EXPECT_NE(replaced, m_Elements[45]);

    // Gone, the list no longer hears the source.
    VantoEngine::Object::DestroyImmediate(holder);
    EXPECT_FALSE(source->Changed.HasListeners());
}
} // namespace recyclinglistviewtests
