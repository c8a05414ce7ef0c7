// The page switcher: the page of an id shown and the others hidden, an unknown id hiding every page
// but keeping the current one, and two pages sharing an id both shown.

#include <gtest/gtest.h>

#include <vector>

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/PageSwitcher.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace pageswitchertests
{
using Game::PageSwitcher;
using Game::SwitchedPage;

// The four pages have the ids 4, 7, 9 and 7 at indices 0 to 3, so 7 is the shared id and 5 belongs
// to none.
class PageSwitcherTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        VantoEngine::GameObject* canvas = ScreenCanvas();
        m_Switcher = canvas->AddComponent<PageSwitcher>();
        m_Switcher->pages = scriptrt::List<SwitchedPage*>::New();
        for (int32_t id : {4, 7, 9, 7})
        {
            VantoEngine::GameObject* page = Game::Authoring::RectObject("Page", canvas->get_transform());
            auto* switched = page->AddComponent<SwitchedPage>();
            switched->id = id;
            m_Switcher->pages->Add(switched);
        }
    }

    std::vector<bool> Shown() const
    {
        std::vector<bool> shown;
        // Every entry is read without a liveness check, so this helper is only for tests that
        // destroy no page.
        for (int32_t i = 0; i < m_Switcher->pages->Count(); ++i)
            shown.push_back((*m_Switcher->pages)[i]->get_gameObject()->get_activeSelf());
        return shown;
    }
    SwitchedPage* Page(int32_t index) const { return (*m_Switcher->pages)[index]; }

    PageSwitcher* m_Switcher = nullptr;
};

TEST_F(PageSwitcherTest, ShowsOnlyThePagesOfTheIdAndMakesTheLastOfThemCurrent)
{
    m_Switcher->ShowPage(9);
    EXPECT_EQ((std::vector<bool>{false, false, true, false}), Shown());
    EXPECT_EQ(Page(2), m_Switcher->GetCurrentPage());

    // Page 2 is still shown from the call before, so this step also proves that a switch hides the
    // old page. Index 3 is the later of the two matches and becomes current.
    m_Switcher->ShowPage(7);
    EXPECT_EQ((std::vector<bool>{false, true, false, true}), Shown());
    EXPECT_EQ(Page(3), m_Switcher->GetCurrentPage());
    EXPECT_EQ(7, m_Switcher->GetCurrentId());
}

TEST_F(PageSwitcherTest, AnIdNoPageHasHidesEveryPageAndKeepsTheCurrentPage)
{
    m_Switcher->ShowPage(4);
    // The id is stored although nothing matches, while the current page stays the one from the
    // call with 4.
    m_Switcher->ShowPage(5);
    EXPECT_EQ((std::vector<bool>{false, false, false, false}), Shown());
    EXPECT_EQ(Page(0), m_Switcher->GetCurrentPage());
    EXPECT_EQ(5, m_Switcher->GetCurrentId());
}

TEST_F(PageSwitcherTest, ADestroyedPageIsPassedOver)
{
    // The dead page stays in the list as one of the two with id 7, so the loop has to step over it
    // to reach index 3.
    VantoEngine::Object::DestroyImmediate(Page(1)->get_gameObject());
    m_Switcher->ShowPage(7);
    EXPECT_TRUE(Page(3)->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Page(3), m_Switcher->GetCurrentPage());
}
} // namespace pageswitchertests
