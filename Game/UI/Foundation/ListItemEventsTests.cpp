/*
 * Checks the order in which an item's handlers are called and that a removed one is called no
 * more. Two plain functions each record their own number in a shared list, so its content shows
 * who was called and when; the fixture empties it before each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Game/UI/Foundation/ListItemEvents.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace listitemeventstests
{
using Game::ListItemChangedHandler;
using Game::ListItemEvents;

std::vector<int> g_Heard;

void ListItemHeardFirst(Game::ListItemEvents*)
{
    g_Heard.push_back(1);
}

void ListItemHeardSecond(Game::ListItemEvents*)
{
    g_Heard.push_back(2);
}

class ListItemEventsTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        g_Heard.clear();
        m_Item = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Item")))->AddComponent<ListItemEvents>();
    }
    // The delegate maker takes the function as a template argument, so the run-time pointer can
    // only choose between two fixed calls; anything but the first function gives the second's
    // handler.
    static ListItemChangedHandler* Handler(void (*function)(Game::ListItemEvents*))
    {
        return static_cast<ListItemChangedHandler*>(
            function == &ListItemHeardFirst
                ? scriptrt::DelegateFromFunction<&ListItemHeardFirst>(ListItemChangedHandler::StaticClass())
                : scriptrt::DelegateFromFunction<&ListItemHeardSecond>(ListItemChangedHandler::StaticClass()));
    }
    ListItemEvents* m_Item = nullptr;
};

TEST_F(ListItemEventsTest, HandlersAreToldInTheOrderAddedAndARemovedOneNoLonger)
{
    ListItemChangedHandler* first = Handler(&ListItemHeardFirst);
    ListItemChangedHandler* second = Handler(&ListItemHeardSecond);
    m_Item->AddChangedHandler(first);
    m_Item->AddChangedHandler(second);
    m_Item->RaiseChanged();
    EXPECT_EQ(g_Heard, (std::vector<int>{1, 2}));
    m_Item->RemoveChangedHandler(first);
    m_Item->RaiseChanged();
    // The first raise left 1, 2; the second adds only a 2.
    EXPECT_EQ(g_Heard, (std::vector<int>{1, 2, 2}));
    m_Item->RemoveChangedHandler(second);
    EXPECT_EQ(m_Item->GetChanged(), nullptr);
    // Raising with an empty slot must do nothing, so the count stays at 3.
    m_Item->RaiseChanged();
    EXPECT_EQ(g_Heard.size(), 3u);
}

} // namespace listitemeventstests
