// The paged tab panel through the event system: the tabs and pages a definition list builds, taps on the
// tabs, the scroll value held for the frames after a switch while the page's layout moves it, the return
// to the default page on a computer-led nation's province (once per nation, never for the player's), and
// the tutorial highlight of a tab.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/PagedTabPanel.h"
#include "Game/UI/Foundation/TabPage.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Game/UI/Tutorials/TutorialHighlight.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/ScrollRect.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Graphics/Text.h"

namespace pagedtabpaneltests
{
using Game::PagedTabPanel;
using Game::PageTabButton;
using screentestsupport::Utf8;
using VantoEngine::GameObject;

constexpr float kTabWidth = 80.0f;

// One page definition for Build, whose list order is also the tab order. The title serves three
// times, as the page prefab's name, the page title key and the tab label key, so a test can look
// for the same word in the panel's title text.
struct PageSpec
{
    const char* title;
    bool isDefault = false;
    const char* highlight = "";
};

class PagedTabPanelTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        // The base set-up and StartHud come first: the lines below already use m_Session and add
        // to the HUD they start.
        HudTest::SetUp();
        StartHud();
        GameObject* cameraObject = Keep(GameObject::New(scriptrt::StringNew("MapCamera")));
        // Put to sleep before the controller is added, so the controller gets no Awake: the tests
        // need only its ProvinceClicked event, not a working camera.
        cameraObject->SetActive(false);
        m_Camera = cameraObject->AddComponent<Game::MapCameraController>();
        // Set before any panel is built, so that a panel looking for the session's camera finds
        // the one on which the tests raise ProvinceClicked.
        m_Session->SetMapCamera(m_Camera);
        m_Player = Nation("Player");
        // The player is marked on the nation and named in the session as well, so both ways of
        // asking who plays agree.
        m_Player->SetIsPlayer(true);
        m_Session->SetPlayerNation(m_Player);
        m_Canvas = ScreenCanvas("PagedCanvas");
        m_Templates = Game::Authoring::RectObject("Templates", m_Canvas->get_transform());
        // Prefabs under this sleeping root keep their own active flag but do not run. A copy
        // placed under a live parent wakes without further steps.
        m_Templates->SetActive(false);
    }

    void TearDown() override
    {
        // The camera leaves the session while the session is still up; the base tear-down then
        // runs last.
        m_Session->SetMapCamera(nullptr);
        HudTest::TearDown();
    }

    // Makes a page with the three parts set on TabPage: scroll view, scrollbar and header. Nothing
    // here links the bar to the scroll view, so a test can move the bar by itself to play a layout
    // that shifts the position.
    Game::TabPage* PagePrefab(const char* name)
    {
        GameObject* pageObject = Game::Authoring::RectObject(name, m_Templates->get_transform());
        auto* page = pageObject->AddComponent<Game::TabPage>();
        GameObject* view = Game::Authoring::RectObject("View", pageObject->get_transform());
        page->scrollView = view->AddComponent<VantoEngine::UI::ScrollRect>();
        page->scrollView->set_viewport(Game::Authoring::RectOf(view));
        GameObject* bar = Game::Authoring::RectObject("Scrollbar", pageObject->get_transform());
        page->scrollbar = bar->AddComponent<VantoEngine::UI::Scrollbar>();
        page->header = Game::Authoring::RectObject("Header", pageObject->get_transform());
        return page;
    }

    // Assembles the tab prefab, the panel and one definition for each spec, then wakes the panel
    // and returns it ready for taps. The order matters: the panel builds its tabs from Awake, so
    // whatever it reads must be set before that.
    PagedTabPanel* Build(const std::vector<PageSpec>& specs)
    {
        GameObject* tab = Game::Authoring::RectObject("Tab", m_Templates->get_transform());
        Game::Authoring::Place(tab, {0, 0, kTabWidth, 40});
        Game::Authoring::Panel("Face", tab->get_transform(), {0, 0, kTabWidth, 40}, {});
        tab->AddComponent<VantoEngine::UI::Button>();
        tab->AddComponent<PageTabButton>();
        GameObject* holder = Game::Authoring::RectObject("Paged", m_Canvas->get_transform());
        Game::Authoring::Place(holder, {100, 300, 400, 300});
        // Asleep while its fields are filled. On an active object AddComponent would run Awake at
        // once, with no tab prefab and no definitions yet.
        holder->SetActive(false);
        auto* panel = holder->AddComponent<PagedTabPanel>();
        panel->pageParent = Game::Authoring::RectObject("Pages", holder->get_transform());
        panel->titleText = Game::Authoring::Label("Title", holder->get_transform(), {0, 260, 400, 40}, "");
        panel->tabPrefab = tab;
        panel->pageDefinitions = scriptrt::List<Game::PageDefinition*>::New();
        for (const PageSpec& spec : specs)
        {
            auto* definition =
                static_cast<Game::PageDefinition*>(scriptrt::ObjectNew(Game::PageDefinition::StaticClass()));
            definition->pagePrefab = PagePrefab(spec.title);
            definition->pageTitleKey = scriptrt::StringNew(spec.title);
            definition->tabLabelKey = scriptrt::StringNew(spec.title);
            definition->isDefaultPage = spec.isDefault;
            definition->highlightId = scriptrt::StringNew(spec.highlight);
            panel->pageDefinitions->Add(definition);
        }
        // Awake runs here and builds the tabs, so GetTabs can be read from the next line on.
        holder->SetActive(true);
        // The tabs side by side along the panel's top, as the scene's layout places them.
        for (int32_t i = 0; i < panel->GetTabs()->Count(); ++i)
        {
            auto* rect = static_cast<VantoEngine::RectTransform*>((*panel->GetTabs())[i]->get_transform());
            // With a width of 80 the tabs start at 0, 80 and 160. Left where they were copied they
            // would cover each other, and a tap meant for one could land on another.
            rect->set_anchoredPosition({kTabWidth * static_cast<float>(i), 0.0f});
        }
        // A frame for Start to run before a test taps or raises events.
        Driver().Frames(1);
        return panel;
    }

    // Reads each page's own active flag in tab order. Comparing the whole list also catches two
    // pages shown at once, or none.
    static std::vector<bool> PagesShown(const PagedTabPanel* panel)
    {
        std::vector<bool> shown;
        for (int32_t i = 0; i < panel->GetPages()->Count(); ++i)
            shown.push_back((*panel->GetPages())[i]->get_gameObject()->get_activeSelf());
        return shown;
    }

    static PageTabButton* Tab(const PagedTabPanel* panel, int32_t index) { return (*panel->GetTabs())[index]; }

    // A province view of the nation.
    Game::ProvinceView* ViewOf(Game::Nation* owner)
    {
        GameObject* viewObject = Keep(GameObject::New(scriptrt::StringNew("View")));
        viewObject->SetActive(false);
        auto* view = viewObject->AddComponent<Game::ProvinceView>();
        view->SetProvince(Game::Province::New());
        // A null owner is allowed and gives a province that belongs to nobody.
        view->GetProvince()->SetOwner(owner);
        return view;
    }

    Game::MapCameraController* m_Camera = nullptr;
    Game::Nation* m_Player = nullptr;
    GameObject* m_Canvas = nullptr;
    GameObject* m_Templates = nullptr;
};

// The default page is put second on purpose: the build must open index 0 and only remember index
// 1, which a default in first place could not tell apart.
TEST_F(PagedTabPanelTest, BuildShowsTheFirstPageAndRemembersTheDefaultAndTapsSwitchPages)
{
    PagedTabPanel* panel = Build({{"First"}, {"Second", true}, {"Third"}});

    ASSERT_EQ(3, panel->GetTabs()->Count());
    EXPECT_EQ(Tab(panel, 0), panel->GetCurrentTab());
    EXPECT_EQ(Tab(panel, 1), panel->GetDefaultTab());
    EXPECT_EQ((std::vector<bool>{true, false, false}), PagesShown(panel));
    EXPECT_EQ("First", Utf8(panel->GetTitleText()->get_text()));
    EXPECT_EQ(Tab(panel, 2), panel->FindTabOfPage((*panel->GetPages())[2]->get_gameObject()));

    Driver().Tap(Tab(panel, 2)->get_gameObject());

    EXPECT_EQ(Tab(panel, 2), panel->GetCurrentTab());
    EXPECT_EQ((std::vector<bool>{false, false, true}), PagesShown(panel));
    EXPECT_EQ("Third", Utf8(panel->GetTitleText()->get_text()));
}

TEST_F(PagedTabPanelTest, TheRequestedScrollValueIsHeldForThirtyFramesWhileThePagesLayoutMovesIt)
{
    PagedTabPanel* panel = Build({{"First"}, {"Second"}});
    VantoEngine::UI::Scrollbar* bar = (*panel->GetPages())[1]->GetScrollbar();

    // Calls Select directly because a tap asks for 1. The value 0.5 differs from both that and the
    // 0 written below, so only the retry can bring it back.
    Tab(panel, 1)->Select(0.5f);
    ASSERT_FLOAT_EQ(0.5f, bar->get_value()) << "applied at once";
    for (int frame = 1; frame <= PagedTabPanel::kScrollRetryFrames; ++frame)
    {
        bar->set_value(0.0f); // the page grew and the scroll position moved
        Driver().Frame();
        ASSERT_FLOAT_EQ(0.5f, bar->get_value()) << "frame " << frame;
    }
    // Moved once more after the thirtieth retry. Now the 0 has to stay, and the tab's counter has
    // to stop at 30.
    bar->set_value(0.0f);
    Driver().Frames(3);
    EXPECT_FLOAT_EQ(0.0f, bar->get_value()) << "no retry after thirty frames";
    EXPECT_EQ(PagedTabPanel::kScrollRetryFrames, Tab(panel, 1)->GetScrollRetries());
}

TEST_F(PagedTabPanelTest, AComputerNationsProvinceReturnsToTheDefaultPageOnlyTheFirstTime)
{
    PagedTabPanel* panel = Build({{"First"}, {"Second", true}, {"Third"}});
    Game::Nation* computer = Nation("Computer");
    VantoEngine::UI::Scrollbar* bar = (*panel->GetPages())[1]->GetScrollbar();

    // No frame passes between the event and the checks, so the switch must happen inside Raise.
    m_Camera->ProvinceClicked.Raise(ViewOf(computer));
    ASSERT_EQ(Tab(panel, 1), panel->GetCurrentTab());
    EXPECT_EQ(computer, panel->GetClickedNation());
    EXPECT_FLOAT_EQ(1.0f, bar->get_value());
    // Thirty retries and two frames more. Before they are over, the hold would overwrite the 0.3
    // set next.
    Driver().Frames(PagedTabPanel::kScrollRetryFrames + 2);

    bar->set_value(0.3f); // the player scrolled the default page
    m_Camera->ProvinceClicked.Raise(ViewOf(computer));
    Driver().Frames(2);
    EXPECT_FLOAT_EQ(0.3f, bar->get_value()) << "another province of the same nation changes nothing";

    Game::Nation* other = Nation("Other");
    // The default tab is already current, so the tab cannot show that anything happened. The bar
    // going from 0.3 back to 1 does.
    m_Camera->ProvinceClicked.Raise(ViewOf(other));
    EXPECT_FLOAT_EQ(1.0f, bar->get_value()) << "another nation's province resets the default page";
    EXPECT_EQ(other, panel->GetClickedNation());
}

TEST_F(PagedTabPanelTest, LeavingTheDefaultPageForgetsTheNationAndThePlayersOwnProvinceChangesNothing)
{
    PagedTabPanel* panel = Build({{"First"}, {"Second", true}, {"Third"}});
    Game::Nation* computer = Nation("Computer");
    m_Camera->ProvinceClicked.Raise(ViewOf(computer));
    ASSERT_EQ(Tab(panel, 1), panel->GetCurrentTab());

    Driver().Tap(Tab(panel, 2)->get_gameObject());
    ASSERT_EQ(Tab(panel, 2), panel->GetCurrentTab());
    EXPECT_EQ(nullptr, panel->GetClickedNation()) << "forgotten on leaving the default page";

    // The player's province, no view and an unowned province in turn, all raised while the third
    // tab is current, so a wrong return to the default page would show.
    m_Camera->ProvinceClicked.Raise(ViewOf(m_Player));
    m_Camera->ProvinceClicked.Raise(nullptr);
    m_Camera->ProvinceClicked.Raise(ViewOf(nullptr));
    EXPECT_EQ(Tab(panel, 2), panel->GetCurrentTab());

    // The same nation as in the first tap. Had it still been remembered, the third tab would stay.
    m_Camera->ProvinceClicked.Raise(ViewOf(computer));
    EXPECT_EQ(Tab(panel, 1), panel->GetCurrentTab()) << "the forgotten nation counts as new again";
}

TEST_F(PagedTabPanelTest, OnlyATabWithAHighlightIdGetsATutorialHighlight)
{
    PagedTabPanel* panel = Build({{"First", false, "tabs.first"}, {"Second"}});

    auto* highlight = Tab(panel, 0)->get_gameObject()->GetComponent<Game::TutorialHighlight>();
    ASSERT_NE(nullptr, highlight);
    // The id must arrive on the tab's own object exactly as the definition gave it.
    EXPECT_EQ("tabs.first", Utf8(highlight->GetId()));
    EXPECT_EQ(nullptr, Tab(panel, 1)->get_gameObject()->GetComponent<Game::TutorialHighlight>());
}
} // namespace pagedtabpaneltests
