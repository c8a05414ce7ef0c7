// The category menu as the HUD builds it, driven through the event system: tabs open, switch and close
// the shared window, item buttons are reused and never destroyed, a foreign province's tap switches the
// open window to the default tab, screen links and the tutorial open a tab and item, and the tab row
// draws the selected tab in its selected colour.

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Tutorials/TutorialEntry.h"
#include "Game/Rules/Tutorials/TutorialManager.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/ScreenLink.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Hud/CategoryItemButton.h"
#include "Game/UI/Hud/CategoryMenu.h"
#include "Game/UI/Hud/CategoryTabButton.h"
#include "Game/UI/Hud/CategoryWindow.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Game/UI/Tutorials/HintMarker.h"
#include "Game/UI/Tutorials/TutorialHighlight.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace categorymenutests
{
using Game::CategoryItemButton;
using Game::CategoryMenu;
using Game::CategoryTabButton;
using Game::CategoryWindow;
using VantoEngine::GameObject;

class CategoryMenuTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        m_Index = Game::WorldIndex::New({worldtestsupport::NewSmallDatabase(), nullptr, nullptr, nullptr, nullptr});
        m_Own = View("p1");
        m_Foreign = View("p2");
        m_Index->CreateProvinces(1);
        m_Player = Nation("Player");
        m_Other = Nation("Other");
        m_Own->GetProvince()->SetOwner(m_Player);
        m_Foreign->GetProvince()->SetOwner(m_Other);
        GameObject* cameraObject = Keep(GameObject::New(scriptrt::StringNew("Camera")));
        cameraObject->SetActive(false);
        m_Camera = cameraObject->AddComponent<Game::MapCameraController>();
        StartHud();
        m_Session->SetPlayerNation(m_Player);
        m_Session->SetMapCamera(m_Camera);
        Menu()->OnStart(); // again now that the camera is there
        Driver().Frames(2);
    }
    void TearDown() override
    {
        m_Session->SetMapCamera(nullptr);
        m_Session->SetTutorialManager(nullptr);
        VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(Game::Keys::kTutorialsEnabledKey));
        HudTest::TearDown();
    }

    Game::ProvinceView* View(const char* key)
    {
        GameObject* holder = Keep(GameObject::New(scriptrt::StringNew(key)));
        holder->SetActive(false);
        auto* view = holder->AddComponent<Game::ProvinceView>();
        view->key = scriptrt::StringNew(key);
        holder->SetActive(true);
        return view;
    }
    CategoryMenu* Menu() const { return m_Hud.categoryMenu; }
    CategoryWindow* Window() const { return Menu()->GetWindow(); }
    CategoryTabButton* Tab(int32_t index) const { return (*Menu()->GetTabButtons())[index]; }
    void TapTab(int32_t index) { Driver().Tap(Tab(index)->get_gameObject()); }
    bool WindowShown() const { return Window()->GetRoot()->get_activeSelf(); }
    std::vector<bool> Selected() const
    {
        std::vector<bool> selected;
        for (int32_t i = 0; i < Menu()->GetTabButtons()->Count(); ++i)
            selected.push_back(Tab(i)->selection->get_enabled());
        return selected;
    }
    std::vector<bool> ItemsShown() const
    {
        std::vector<bool> shown;
        for (int32_t i = 0; i < Window()->GetItemButtonCount(); ++i)
            shown.push_back(Window()->GetItemButton(i)->get_gameObject()->get_activeSelf());
        return shown;
    }
    GameObject* Content(int32_t tab, int32_t item) const { return (*Tab(tab)->contentObjects)[item]; }
    static std::string TextOf(VantoEngine::UI::Text* label) { return scriptrt::StringToUTF8(label->get_text()); }

    Game::WorldIndex* m_Index = nullptr;
    Game::ProvinceView* m_Own = nullptr;
    Game::ProvinceView* m_Foreign = nullptr;
    Game::Nation* m_Player = nullptr;
    Game::Nation* m_Other = nullptr;
    Game::MapCameraController* m_Camera = nullptr;
};

// Each tab shows its name beside its icon (the key here: no text table), not an empty label area.
TEST_F(CategoryMenuTest, EachTabShowsItsNameBesideItsIcon)
{
    const char* names[] = {"category.nation", "category.diplomacy", "category.war"};
    ASSERT_EQ(3, Menu()->GetTabButtons()->Count());
    for (int32_t i = 0; i < 3; ++i)
    {
        ASSERT_NE(nullptr, Tab(i)->nameLabel);
        EXPECT_EQ(names[i], TextOf(Tab(i)->nameLabel));
        const VantoEngine::Rect label = Game::Testing::ScreenDriver::ScreenRect(Tab(i)->nameLabel->get_gameObject());
        const VantoEngine::Rect icon = Game::Testing::ScreenDriver::ScreenRect(Tab(i)->iconImage->get_gameObject());
        EXPECT_GE(label.get_xMin(), icon.get_xMax()) << names[i] << ": the name stands right of the icon";
    }
}

TEST_F(CategoryMenuTest, TappingATabOpensItTappingAnotherSwitchesAndTappingTheOpenOneCloses)
{
    ASSERT_EQ(3, Menu()->GetTabButtons()->Count());
    EXPECT_FALSE(WindowShown());
    TapTab(1);
    ASSERT_TRUE(WindowShown());
    EXPECT_EQ((std::vector<bool>{false, true, false}), Selected());
    EXPECT_EQ("category.diplomacy", TextOf(Window()->titleLabel)) << "the tab's name (the key: no text table here)";
    EXPECT_EQ(Window()->GetItemButton(0), Window()->GetSelectedItem());
    EXPECT_EQ(Content(1, 0), Window()->GetShownContent());
    EXPECT_TRUE(Content(1, 0)->get_activeSelf());

    Driver().Frame();
    Driver().Tap(Window()->GetItemButton(2)->get_gameObject());
    EXPECT_EQ(Window()->GetItemButton(2), Window()->GetSelectedItem());
    EXPECT_FALSE(Content(1, 0)->get_activeSelf()) << "one content object shown at a time";
    EXPECT_TRUE(Content(1, 2)->get_activeSelf());

    TapTab(0);
    EXPECT_EQ((std::vector<bool>{true, false, false}), Selected());
    EXPECT_EQ(Window()->GetItemButton(0), Window()->GetSelectedItem()) << "the new tab's first item";
    EXPECT_EQ(Content(0, 0), Window()->GetShownContent());
    EXPECT_FALSE(Content(1, 2)->get_activeSelf());
    TapTab(0);
    EXPECT_FALSE(WindowShown());
    EXPECT_EQ(nullptr, Menu()->GetSelectedTab());
    EXPECT_EQ((std::vector<bool>{false, false, false}), Selected());
}

TEST_F(CategoryMenuTest, ThreeItemsAfterEightReuseTheButtonsAndHideFive)
{
    TapTab(0);
    std::vector<CategoryItemButton*> eight;
    for (int32_t i = 0; i < Window()->GetItemButtonCount(); ++i)
        eight.push_back(Window()->GetItemButton(i));
    ASSERT_EQ(8u, eight.size()) << "six made in advance, two more for the eight items";
    EXPECT_EQ(std::vector<bool>(8, true), ItemsShown());
    TapTab(1);
    EXPECT_EQ((std::vector<bool>{true, true, true, false, false, false, false, false}), ItemsShown());
    for (size_t i = 0; i < eight.size(); ++i)
    {
        EXPECT_EQ(eight[i], Window()->GetItemButton(static_cast<int32_t>(i))) << "never destroyed";
        EXPECT_EQ(static_cast<int32_t>(i), eight[i]->index);
    }
    EXPECT_EQ(nullptr, Window()->GetItemButton(8));
    EXPECT_EQ(nullptr, Window()->GetItemButton(-1));
    EXPECT_EQ(nullptr, Menu()->GetEntry(3));
}

TEST_F(CategoryMenuTest, OnlyAForeignProvinceWhileTheWindowIsShownSwitchesToTheDefaultTab)
{
    m_Camera->ProvinceButtonClicked.Raise(m_Foreign, false);
    EXPECT_FALSE(WindowShown()) << "hidden: nothing";
    TapTab(2);
    m_Camera->ProvinceButtonClicked.Raise(m_Own, false);
    EXPECT_EQ(Tab(2), Menu()->GetSelectedTab()) << "the player's own province: nothing";
    m_Camera->ProvinceButtonClicked.Raise(nullptr, false);
    m_Camera->ProvinceButtonClicked.Raise(m_Foreign, false);
    EXPECT_EQ(Menu()->GetDefaultTab(), Menu()->GetSelectedTab());
    EXPECT_EQ(Tab(0), Menu()->GetDefaultTab());
    EXPECT_EQ(m_Other, Menu()->GetClickedNation());
    EXPECT_TRUE(WindowShown());
}

// The tab open before a foreign nation's province switched the window comes back with a tap on the
// player's own province or on no nation; from one foreign nation straight to another, the tab open at
// that change is the default one, and that is what comes back. A closed window forgets the tab.
TEST_F(CategoryMenuTest, TheTabOpenBeforeAForeignNationComesBackWithThePlayersOwnOrNoNation)
{
    Game::Nation* third = Nation("Third");
    const auto tapForeign = [&](Game::Nation* owner)
    {
        m_Foreign->GetProvince()->SetOwner(owner);
        m_Camera->ProvinceButtonClicked.Raise(m_Foreign, false);
    };
    TapTab(2);
    tapForeign(m_Other);
    ASSERT_EQ(Tab(0), Menu()->GetSelectedTab());
    m_Camera->ProvinceButtonClicked.Raise(m_Own, false);
    EXPECT_EQ(Tab(2), Menu()->GetSelectedTab()) << "the player's own nation";
    EXPECT_EQ((std::vector<bool>{false, false, true}), Selected());

    TapTab(1);
    tapForeign(m_Other);
    m_Camera->ProvinceButtonClicked.Raise(nullptr, false);
    EXPECT_EQ(Tab(1), Menu()->GetSelectedTab()) << "no nation";

    TapTab(2);
    tapForeign(m_Other);
    tapForeign(third);
    EXPECT_EQ(Tab(0), Menu()->GetSelectedTab());
    m_Camera->ProvinceButtonClicked.Raise(m_Own, false);
    EXPECT_EQ(Tab(0), Menu()->GetSelectedTab()) << "taken at the change to the second nation: the default tab";

    TapTab(1);
    tapForeign(m_Other);
    m_Camera->ProvinceButtonClicked.Raise(m_Own, false);
    m_Camera->ProvinceButtonClicked.Raise(m_Own, false);
    EXPECT_EQ(Tab(1), Menu()->GetSelectedTab()) << "the same focus again changes nothing";

    TapTab(2);
    tapForeign(m_Other);
    TapTab(0); // the open tab's tap closes the window
    ASSERT_FALSE(WindowShown());
    TapTab(1);
    m_Camera->ProvinceButtonClicked.Raise(m_Own, false);
    EXPECT_EQ(Tab(1), Menu()->GetSelectedTab()) << "closed: the tab before is forgotten";
}

// A tap the window did not take (hidden, or the map picking provinces) is no change of its focus: the
// same foreign nation tapped again once the window is open still takes the open tab, and the player's
// own nation brings it back.
TEST_F(CategoryMenuTest, AForeignTapTheWindowDidNotTakeLeavesTheNextOneToRememberTheOpenTab)
{
    m_Camera->ProvinceButtonClicked.Raise(m_Foreign, false); // hidden
    TapTab(2);
    m_Camera->ProvinceButtonClicked.Raise(m_Foreign, false);
    ASSERT_EQ(Tab(0), Menu()->GetSelectedTab());
    m_Camera->ProvinceButtonClicked.Raise(m_Own, false);
    EXPECT_EQ(Tab(2), Menu()->GetSelectedTab()) << "after a tap while hidden";

    TapTab(1);
    m_Camera->ProvinceButtonClicked.Raise(m_Foreign, false);
    TapTab(0); // closes the window while the foreign nation has the focus
    ASSERT_FALSE(WindowShown());
    TapTab(2);
    m_Camera->ProvinceButtonClicked.Raise(m_Foreign, false);
    m_Camera->ProvinceButtonClicked.Raise(m_Own, false);
    EXPECT_EQ(Tab(2), Menu()->GetSelectedTab()) << "after the window closed on the foreign nation";
}

TEST_F(CategoryMenuTest, AScreenLinkAndATutorialThatOpensItsScreenOpenTheirTabAndItem)
{
    Game::ScreenLinkRegistry* links = Game::ScreenLinkRegistry::GetInstance();
    ASSERT_NE(nullptr, links);
    links->Open(scriptrt::StringNew("diplomacy.pacts"));
    ASSERT_TRUE(WindowShown());
    EXPECT_EQ(Tab(1), Menu()->GetSelectedTab());
    EXPECT_EQ(Window()->GetItemButton(2), Window()->GetSelectedItem());
    EXPECT_TRUE(Content(1, 2)->get_activeSelf());
    links->Open(scriptrt::StringNew("nowhere"));
    EXPECT_EQ(Tab(1), Menu()->GetSelectedTab());

    Menu()->CloseWindow();
    ASSERT_FALSE(WindowShown());
    GameObject* holder = Keep(GameObject::New(scriptrt::StringNew("Tutorials")));
    holder->SetActive(false);
    auto* manager = holder->AddComponent<Game::TutorialManager>();
    Game::TutorialEntry* hint = Game::TutorialEntry::New();
    hint->id = scriptrt::StringNew("pacts.hint");
    hint->opensScreen = true;
    hint->screenId = scriptrt::StringNew("diplomacy.pacts");
    manager->entries->Add(hint);
    holder->SetActive(true);
    m_Session->SetTutorialManager(manager);
    manager->Request(scriptrt::StringNew("pacts.hint"));
    EXPECT_TRUE(WindowShown()) << "through the screens' hook";
    EXPECT_EQ(Window()->GetItemButton(2), Window()->GetSelectedItem());
}

// A window's link outside the menu is given the menu too: asked and put away, it still means its window,
// and the category window the player has open stays.
TEST_F(CategoryMenuTest, AWindowsLinkGivenTheMenuOpensAsksAndClosesItsWindowAndLeavesTheCategoryWindow)
{
    Game::ScreenLinkRegistry* links = Game::ScreenLinkRegistry::GetInstance();
    ASSERT_NE(nullptr, links);
    GameObject* holder = Keep(GameObject::New(scriptrt::StringNew("Link")));
    auto* link = holder->AddComponent<Game::ScreenLink>();
    link->target =
        Game::Testing::ScreenDriver::Find("MainCanvas(Clone)/WarEffortWindow")->GetComponent<Game::GameWindowBase>();
    ASSERT_NE(nullptr, link->target);
    scriptrt::TypedArray<Game::ScreenLink*>* added = holder->GetComponents<Game::ScreenLink>();
    links->AddLinks(added);
    links->SetMenu(Menu());
    TapTab(1);
    ASSERT_TRUE(WindowShown());

    EXPECT_FALSE(link->IsOpen());
    link->Open();
    EXPECT_TRUE(link->target->IsShown());
    EXPECT_TRUE(link->IsOpen());
    link->Close();
    EXPECT_FALSE(link->target->IsShown());
    EXPECT_FALSE(link->IsOpen());
    EXPECT_TRUE(WindowShown()) << "the category window the player opened";
}

// Escape closes the top-most open window of any kind through its own close, one at a time, and the
// clock runs as it ran before: the war effort over the category window first, then the category window.
TEST_F(CategoryMenuTest, EscapeClosesTheTopMostOpenWindowFirstAndLeavesTheClockAsItWas)
{
    auto* effort =
        Game::Testing::ScreenDriver::Find("MainCanvas(Clone)/WarEffortWindow")->GetComponent<Game::GameWindowBase>();
    ASSERT_NE(nullptr, effort);
    for (const int32_t speed : {1, 0})
    {
        Clock()->SetSpeed(speed);
        TapTab(1);
        ASSERT_TRUE(WindowShown());
        effort->Show();
        Driver().Frames(2);
        ASSERT_TRUE(effort->IsShown());
        Driver().Key(SDLK_ESCAPE);
        EXPECT_FALSE(effort->IsShown()) << "the upper window first; speed " << speed;
        EXPECT_TRUE(WindowShown()) << "the category window stays under it; speed " << speed;
        Driver().Key(SDLK_ESCAPE);
        EXPECT_FALSE(WindowShown()) << "then the category window; speed " << speed;
        EXPECT_EQ(speed, Clock()->GetSpeedIndex()) << "the clock as before";
    }
}

TEST_F(CategoryMenuTest, OnlyATabWithAHighlightIdGetsAMarkAndATabClickRequestsItsTutorial)
{
    const auto marks = [this](int32_t tab)
    { return Tab(tab)->GetComponentsInChildren<Game::TutorialHighlight>(true)->Length(); };
    ASSERT_EQ(1u, marks(0));
    EXPECT_EQ(
        "tab.nation",
        scriptrt::StringToUTF8(Tab(0)->GetComponentsInChildren<Game::TutorialHighlight>(true)->operator[](0)->GetId()));
    EXPECT_EQ(0u, marks(1)) << "an empty highlight id";
    EXPECT_EQ(0u, marks(2));

    GameObject* holder = Keep(GameObject::New(scriptrt::StringNew("Tutorials")));
    holder->SetActive(false);
    auto* manager = holder->AddComponent<Game::TutorialManager>();
    Game::TutorialEntry* guide = Game::TutorialEntry::New();
    guide->id = scriptrt::StringNew("war.guide");
    guide->isGuide = true;
    manager->entries->Add(guide);
    holder->SetActive(true);
    m_Session->SetTutorialManager(manager);
    TapTab(2);
    EXPECT_EQ(guide, manager->GetCurrentGuide());
}

// A guide whose shown page leaves the window's id out closes the open tab; one that allows it leaves it
// open (the window's handler of the manager's guide event).
TEST_F(CategoryMenuTest, AGuidePageThatDoesNotAllowTheWindowClosesTheOpenTab)
{
    const auto guide = [](bool allows)
    {
        Game::TutorialEntry* entry = Game::TutorialEntry::New();
        entry->isGuide = true;
        Game::TutorialPage* page = Game::TutorialPage::New();
        if (allows)
            page->allowedIds->Add(scriptrt::StringNew("category.window"));
        entry->pages->Add(page);
        return entry;
    };
    TapTab(1);
    Window()->OnGuideChanged(nullptr);
    Window()->OnGuideChanged(guide(true));
    EXPECT_TRUE(WindowShown());
    Window()->OnGuideChanged(guide(false));
    EXPECT_FALSE(WindowShown());
    EXPECT_EQ(nullptr, Menu()->GetSelectedTab());
}

// A separator line after a line adds a separator; as the first line it is shown as a line.
TEST_F(CategoryMenuTest, ATooltipsSeparatorTokenFirstIsALineAndLaterASeparator)
{
    CategoryTabButton* tab = Tab(1);
    tab->SetTooltip(scriptrt::StringNew("---\nPacts\n---\nBlocs"));
    ASSERT_TRUE(tab->FillTooltip());
    Game::TooltipPanel* panel = Game::TooltipPanel::GetInstance();
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(3, panel->GetLineCount());
    EXPECT_EQ("---", TextOf(panel->GetFirstLine()->GetLabel()));
    EXPECT_EQ("Blocs", TextOf(panel->GetLastLine()->GetLabel()));
}

// A desktop mouse in the window hovers before it clicks. The hover is not a finger landing: it must not
// toggle the tab's tooltip open over the tab, where the click would land on the tooltip instead.
TEST_F(CategoryMenuTest, AMouseHoveringOverATabLeavesItsTooltipShutAndAClickThenOpensTheTab)
{
    CategoryTabButton* tab = Tab(0);
    tab->SetTooltip(scriptrt::StringNew("Your nation"));
    Game::TooltipPanel* panel = Game::TooltipPanel::GetInstance();
    ASSERT_NE(nullptr, panel);
    const VantoEngine::Vector2 centre = Game::Testing::ScreenDriver::ScreenCentre(tab->get_gameObject());
    Driver().HoverAt({centre.x + 300.0f, centre.y - 300.0f});
    Driver().Frame();
    Driver().HoverAt(centre);
    Driver().Frames(2);
    EXPECT_FALSE(panel->IsShown()) << "the hover opened no tooltip";
    Driver().PressAt(centre);
    Driver().Frames(5);
    Driver().ReleaseAt(centre);
    Driver().Frames(2);
    EXPECT_TRUE(WindowShown()) << "the click reached the tab";
    EXPECT_EQ((std::vector<bool>{true, false, false}), Selected());

    // A click that comes with no hover before it (a finger, or the input script) opens the same way.
    Driver().HoverAt({centre.x + 300.0f, centre.y - 300.0f});
    Driver().Frame();
    Driver().TapAt(centre);
    Driver().Frames(2);
    EXPECT_FALSE(WindowShown()) << "the open tab closes on a second click";
}

// The menu's markers through the manager's own events: the HUD woken with the session's tutorials and the
// sample's markers, one of the menu pointing at the nation tab and one inside the window (the window
// template carries it into the clone).
class CategoryMenuMarkerTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        m_Session = Session(false);
        m_Session->SetGameState(Game::GameSession::kStatePlaying);
        GameObject* holder = Keep(GameObject::New(scriptrt::StringNew("Tutorials")));
        holder->SetActive(false);
        m_Manager = holder->AddComponent<Game::TutorialManager>();
        m_Guide = Game::TutorialEntry::New();
        m_Guide->id = scriptrt::StringNew("guide");
        m_Guide->isGuide = true;
        for (const char* highlight : {"tab.nation", ""})
        {
            Game::TutorialPage* page = Game::TutorialPage::New();
            if (*highlight != '\0')
                page->highlightIds->Add(scriptrt::StringNew(highlight));
            page->allowedIds->Add(scriptrt::StringNew("category.window"));
            m_Guide->pages->Add(page);
        }
        m_Manager->entries->Add(m_Guide);
        holder->SetActive(true);
        m_Session->SetTutorialManager(m_Manager);

        m_Hud = Game::Authoring::HudBuilder::Build();
        m_Hud.Activate();
        Driver().Frames(2);
    }
    void TearDown() override
    {
        m_Session->SetTutorialManager(nullptr);
        VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(Game::Keys::kTutorialsEnabledKey));
        HudTest::TearDown();
    }

    GameObject* WindowTarget() const
    {
        return m_Hud.categoryMenu->GetWindow()->GetHintMarkers()->operator[](0)->target;
    }
    void TapTab(int32_t index) { Driver().Tap((*m_Hud.categoryMenu->GetTabButtons())[index]->get_gameObject()); }

    Game::TutorialManager* m_Manager = nullptr;
    Game::TutorialEntry* m_Guide = nullptr;
};

TEST_F(CategoryMenuMarkerTest, AMarkedPageShowsTheWindowMarkerOnlyOnTheTabTheMenuMarkerNamesAndAGuideChangeHidesIt)
{
    CategoryMenu* menu = m_Hud.categoryMenu;
    ASSERT_EQ(1u, menu->GetWindow()->GetHintMarkers()->Length());
    auto* menuMarker = menu->get_transform()->Find(scriptrt::StringNew("TabMarker"))->GetComponent<Game::HintMarker>();
    ASSERT_NE(nullptr, menuMarker);
    GameObject* menuTarget = menuMarker->target;
    EXPECT_EQ(0, menuMarker->number) << "the nation tab, which the guide's page highlights";
    TapTab(0);
    m_Manager->Request(m_Guide->id);
    ASSERT_TRUE(menu->GetWindow()->IsShown()) << "the guide's page allows the window";
    // The tutorial window presents the guide from page 1, which marks: the menu marker names the open tab.
    ASSERT_EQ(1, m_Guide->PageNumber());
    EXPECT_TRUE(WindowTarget()->get_activeSelf());
    m_Guide->NextPage(); // page 2 marks nothing: the announcement hides the remembered markers
    EXPECT_FALSE(WindowTarget()->get_activeSelf());
    TapTab(2);
    m_Guide->NextPage(); // page 1 again, another tab open
    EXPECT_FALSE(WindowTarget()->get_activeSelf());
    EXPECT_FALSE(menuTarget->get_activeSelf()) << "the menu's marker itself is only remembered";
}
} // namespace categorymenutests
