// The nation ring reached with the window's mouse on the built map: a right tap on a foreign province
// opens it at the pointer, a left tap on its war button asks for the declaration, and a tap on a ring
// button, even one pressed and released within a frame, is never also a map click closing the ring. By the
// seam a right tap picks the province shown under the pointer, a view or its twin beyond the seam, and an
// input script taps a view only where the screen shows it.

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "Classes/InputScript.h"

#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Tutorials/TutorialEntry.h"
#include "Game/Rules/Tutorials/TutorialManager.h"
#include "Game/UI/ActionRing/DeclareWarAction.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/ActionRing/ProvinceActionPanel.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Hud/CategoryMenu.h"
#include "Game/UI/Map/MapViewTestSupport.h"
#include "Game/UI/Notifications/NotificationTray.h"
#include "Game/UI/Testing/SoundTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Settings/Screen.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Testing/TemporaryFolder.h"
#include "UILibrary/Graphics/Text.h"

namespace mapactionringclicktests
{
using Game::Testing::ScreenDriver;
using VantoEngine::Vector2;

class MapActionRingClickTest : public mapviewtestsupport::MapViewTest
{
protected:
    // A tutorial manager on the session running one guide of one page that allows the given keys and marks
    // the highlighted ones.
    Game::TutorialManager* StartGuide(std::initializer_list<const char*> allowed,
                                      std::initializer_list<const char*> highlighted = {})
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Tutorials")));
        auto* tutorials = holder->AddComponent<Game::TutorialManager>();
        Game::TutorialEntry* guide = Game::TutorialEntry::New();
        guide->id = scriptrt::StringNew("guide");
        guide->isGuide = true;
        Game::TutorialPage* page = Game::TutorialPage::New();
        page->allowedIds = scriptrt::List<scriptrt::String*>::New();
        for (const char* key : allowed)
            page->allowedIds->Add(scriptrt::StringNew(key));
        if (highlighted.size() != 0)
        {
            guide->highlightIds = scriptrt::List<scriptrt::String*>::New();
            for (const char* key : highlighted)
                guide->highlightIds->Add(scriptrt::StringNew(key));
        }
        guide->pages->Add(page);
        tutorials->entries->Add(guide);
        tutorials->Awake();
        m_Session->SetTutorialManager(tutorials);
        tutorials->Request(guide->id);
        return tutorials;
    }
    void SetUp() override
    {
        MapViewTest::SetUp();
        s_Declarations.clear();
        s_LeftClicks = 0;
        m_SavedDeclarationHook = Game::WarManager::Screens.showDeclareWarPanel;
    }

    void TearDown() override
    {
        Game::WarManager::Screens.showDeclareWarPanel = m_SavedDeclarationHook;
        MapViewTest::TearDown();
    }

    // The map under the mouse with the HUD, the player a nation of its own and the grid another's, a war
    // manager whose rules let the player declare, and the declaration's screen hook recording.
    void Build()
    {
        BuildMap(true, false, true);
        LookAt({0.0f, 0.0f, 0.0f});
        m_Player = Nation("Player");
        m_Session->SetPlayerNation(m_Player);
        m_Session->SetWarManager(
            static_cast<Game::WarManager*>(MakeBehaviour(Game::WarManager::StaticClass(), "Wars").GetInstance()));
        if (Game::MapModeController::GetCurrent() == nullptr)
            Game::MapModeController::New(nullptr);
        Game::WarManager::Screens.showDeclareWarPanel = [](Game::Nation* attacker, Game::Nation* target, Game::War*) {
            s_Declarations.push_back({attacker, target});
        };
        // The frames step only the behaviours listed: the nation ring and its buttons join them.
        m_Updated.push_back(static_cast<NovaBehaviour*>(Ring()->GetNativePtr()));
        for (int32_t i = 0; i < Ring()->buttons->Count(); ++i)
            m_Updated.push_back(static_cast<NovaBehaviour*>((*Ring()->buttons)[i]->GetNativePtr()));
        Camera()->ProvinceButtonClicked.Add(nullptr, &Clicked);
    }

    Game::MapActionMenu* Ring() const { return m_Hud.panels->GetNationRing(); }
    Game::DeclareWarAction* WarButton() const
    {
        return static_cast<Game::DeclareWarAction*>(m_Hud.panels->GetDeclareWarButton());
    }
    Vector2 ProvincePoint() const { return ScreenPoint(View(2, 3)->GetAnchorPosition()); }

    // A right tap on the province, then frames for the ring to ease its buttons out.
    void OpenRingOnProvince()
    {
        m_Driver->TapAt(ProvincePoint(), ScreenDriver::Button::Right);
        m_Driver->Frames(20);
    }

    static void Clicked(scriptrt::ManagedObject*, Game::ProvinceView*, bool right)
    {
        if (!right)
            ++s_LeftClicks;
    }

    struct Declaration
    {
        Game::Nation* attacker;
        Game::Nation* target;
    };
    static inline std::vector<Declaration> s_Declarations;
    static inline int s_LeftClicks = 0;
    Game::Nation* m_Player = nullptr;
    decltype(Game::WarManager::Screens.showDeclareWarPanel) m_SavedDeclarationHook = nullptr;
};

TEST_F(MapActionRingClickTest, ARightTapOnAForeignProvinceOpensTheRingThereAndALeftTapOnWarAsksForTheDeclaration)
{
    Build();
    ASSERT_NE(nullptr, Ring());
    ASSERT_NE(nullptr, WarButton());
    OpenRingOnProvince();
    ASSERT_TRUE(Ring()->IsOpen()) << "the right tap on the grid's owner's province";
    EXPECT_EQ(View(2, 3), Camera()->GetSelectedView());
    EXPECT_EQ(m_Owner, Camera()->GetFocusedNation());
    EXPECT_NEAR(ProvincePoint().x, Ring()->GetCentre().x, 1.0f);
    EXPECT_NEAR(ProvincePoint().y, Ring()->GetCentre().y, 1.0f);
    ASSERT_TRUE(WarButton()->get_gameObject()->get_activeInHierarchy());
    ASSERT_TRUE(WarButton()->IsUsable()) << "the rules let the player declare";

    m_Driver->Tap(WarButton()->get_gameObject());
    ASSERT_EQ(1u, s_Declarations.size()) << "the tap reached the war button";
    EXPECT_EQ(m_Player, s_Declarations[0].attacker);
    EXPECT_EQ(m_Owner, s_Declarations[0].target);
    EXPECT_FALSE(Ring()->IsOpen()) << "the button's click closes the ring";
    EXPECT_EQ(0, s_LeftClicks) << "the tap on the button is no map click";
    EXPECT_EQ(View(2, 3), Camera()->GetSelectedView());
}

// At a small and a large screen the opened ring lays its buttons round the tapped point on its round frame,
// each with its caption below it and the focused nation named at the centre: none of these rectangles
// overlaps another, all lie inside the frame (which hides the map's labels beneath), and the frame goes
// with the ring. The frame takes no taps: a tap on it beside the buttons is the map's.
TEST_F(MapActionRingClickTest, TheOpenRingLaysItsCaptionedButtonsApartInsideItsFrameAtEachScreenSize)
{
    struct Size
    {
        int width, height;
    };
    for (const Size size : {Size{800, 600}, Size{1920, 1080}})
    {
        m_Screen.SetScreenSize(size.width, size.height);
        Build();
        OpenRingOnProvince();
        const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
        ASSERT_TRUE(Ring()->IsOpen()) << at;
        VantoEngine::GameObject* frame = Ring()->frame->get_gameObject();
        ASSERT_TRUE(frame->get_activeInHierarchy()) << at;
        const float radius = Ring()->GetFrameRadius();
        const Vector2 centre{Ring()->GetCentre().x, Ring()->GetCentre().y};
        const VantoEngine::Rect frameRect = ScreenDriver::ScreenRect(frame);
        EXPECT_NEAR(centre.x, frameRect.get_center().x, 1.0f) << at;
        EXPECT_NEAR(centre.y, frameRect.get_center().y, 1.0f) << at;
        EXPECT_TRUE(scriptrt::StringEquals(m_Owner->GetDisplayName(), Ring()->centreLabel->get_text())) << at;

        std::vector<std::pair<std::string, VantoEngine::Rect>> placed{
            {"the nation's name", ScreenDriver::ScreenRect(Ring()->centreLabel->get_gameObject())}};
        for (int32_t i = 0; i < Ring()->buttons->Count(); ++i)
        {
            VantoEngine::GameObject* button = (*Ring()->buttons)[i]->get_gameObject();
            if (!button->get_activeInHierarchy())
                continue;
            const std::string name = scriptrt::StringToUTF8(button->get_name());
            placed.push_back({name, ScreenDriver::ScreenRect(button)});
            VantoEngine::Transform* caption = button->get_transform()->Find(scriptrt::StringNew("Caption"));
            ASSERT_NE(nullptr, caption) << at << " " << name;
            auto* text = caption->GetComponent<VantoEngine::UI::Text>();
            EXPECT_FALSE(scriptrt::StringToUTF8(text->get_text()).empty()) << at << " " << name << " has a caption";
            placed.push_back({name + "'s caption", ScreenDriver::ScreenRect(caption->get_gameObject())});
        }
        ASSERT_GE(placed.size(), 3u) << at << ": a button and its caption";
        for (size_t i = 0; i < placed.size(); ++i)
        {
            const VantoEngine::Rect& rect = placed[i].second;
            for (const Vector2 corner :
                 {Vector2{rect.get_xMin(), rect.get_yMin()}, Vector2{rect.get_xMax(), rect.get_yMin()},
                  Vector2{rect.get_xMin(), rect.get_yMax()}, Vector2{rect.get_xMax(), rect.get_yMax()}})
                EXPECT_LE(Vector2::Distance(corner, centre), radius + 0.5f) << at << ": " << placed[i].first;
            for (size_t j = i + 1; j < placed.size(); ++j)
                EXPECT_FALSE(rect.Overlaps(placed[j].second))
                    << at << ": " << placed[i].first << " overlaps " << placed[j].first;
        }

        // Between the top button and the centre, off every rectangle, a tap passes through the frame.
        const Vector2 beside{centre.x + radius * 0.7f, centre.y - radius * 0.6f};
        m_Driver->TapAt(beside);
        m_Driver->Frames(2);
        EXPECT_FALSE(Ring()->IsOpen()) << at << ": the tap on the frame was the map's";
        EXPECT_FALSE(frame->get_activeSelf()) << at << ": the frame closes with the ring";
        TearDown();
        SetUp();
    }
}

// A locked button answers its click with the denied sound and leaves the ring open, so only a map click
// could close it: pressed and released before any frame saw the pointer there, the tap still goes to
// the button and not to the map under it.
TEST_F(MapActionRingClickTest, ATapPressedAndReleasedWithinAFrameOnARingButtonClicksItAndLeavesTheMapAlone)
{
    Build();
    soundtestsupport::SoundRig sounds;
    m_Session->SetFloatSettings(sounds.Wake());
    OpenRingOnProvince();
    ASSERT_TRUE(Ring()->IsOpen());
    ASSERT_EQ(soundtestsupport::kOpen, sounds.LastPlayed());
    Game::DeclareWarAction* war = WarButton();
    war->SetLocked(true);
    m_Driver->Frames(2);

    const Vector2 button = ScreenDriver::ScreenCentre(war->get_gameObject());
    m_Driver->PressAt(button);
    m_Driver->ReleaseAt(button);
    m_Driver->Frames(2);
    EXPECT_EQ(soundtestsupport::kDenied, sounds.LastPlayed()) << "the click reached the button";
    EXPECT_TRUE(Ring()->IsOpen()) << "no map click closed the ring";
    EXPECT_EQ(0, s_LeftClicks);
    EXPECT_TRUE(s_Declarations.empty());

    // The same press and release on the map beside the ring is a map click, which closes it.
    const Vector2 map{button.x, button.y - 200.0f};
    m_Driver->PressAt(map);
    m_Driver->ReleaseAt(map);
    m_Driver->Frames(2);
    EXPECT_FALSE(Ring()->IsOpen());
    EXPECT_EQ(1, s_LeftClicks);
    m_Session->SetFloatSettings(nullptr);
}
// A guide whose page allows only another control locks the war button through its own lock: the tap
// answers with the denied sound and declares nothing; once the guide ends the button acts again.
TEST_F(MapActionRingClickTest, AGuideThatDoesNotAllowTheWarButtonLocksItUntilTheGuideEnds)
{
    Build();
    soundtestsupport::SoundRig sounds;
    m_Session->SetFloatSettings(sounds.Wake());
    Game::TutorialManager* tutorials = StartGuide({"category.window"});

    OpenRingOnProvince();
    ASSERT_TRUE(Ring()->IsOpen());
    EXPECT_TRUE(WarButton()->IsLocked()) << "the button took up the running guide";
    m_Driver->Tap(WarButton()->get_gameObject());
    EXPECT_EQ(soundtestsupport::kDenied, sounds.LastPlayed());
    EXPECT_TRUE(s_Declarations.empty());
    EXPECT_TRUE(Ring()->IsOpen());

    tutorials->Dismiss(scriptrt::StringNew("guide"));
    EXPECT_FALSE(WarButton()->IsLocked());
    m_Driver->Tap(WarButton()->get_gameObject());
    EXPECT_EQ(1u, s_Declarations.size()) << "usable again";
    m_Session->SetTutorialManager(nullptr);
    m_Session->SetFloatSettings(nullptr);
}

// The ring buttons' guide keys in play: a guide allowing the war button and marking it by its key leaves
// that button usable and shows the pulsing bar above it; its end hides the bar.
TEST_F(MapActionRingClickTest, AGuideAllowingTheWarButtonByItsKeyLeavesItUsableAndMarksIt)
{
    Build();
    ASSERT_STREQ("War", scriptrt::StringToUTF8(WarButton()->get_gameObject()->get_name()).c_str());
    const char* key = "ring.War";
    Game::TutorialManager* tutorials = StartGuide({key}, {key});

    OpenRingOnProvince();
    ASSERT_TRUE(Ring()->IsOpen());
    EXPECT_FALSE(WarButton()->IsLocked()) << "the guide allows " << key;
    VantoEngine::Transform* mark = WarButton()->get_transform()->Find(scriptrt::StringNew("GuideMark"));
    ASSERT_NE(nullptr, mark);
    EXPECT_TRUE(mark->get_gameObject()->get_activeSelf()) << "the guide marks " << key;
    tutorials->Dismiss(scriptrt::StringNew("guide"));
    EXPECT_FALSE(mark->get_gameObject()->get_activeSelf());
    m_Session->SetTutorialManager(nullptr);
}

// The HUD listens to the map's selection: moved while a ring is open, the selection takes the menu to the
// newly focused nation at the pointer (the player's own land gets its own ring); with none open it opens none.
TEST_F(MapActionRingClickTest, AMenuOpenWhenTheSelectionMovesFollowsItToTheNewlyFocusedNation)
{
    Build();
    Game::ProvinceView* own = View(1, 1);
    own->GetProvince()->SetOwner(m_Player);
    Game::MapActionMenu* ownRing = m_Hud.panels->GetProvinceRing();
    ASSERT_NE(nullptr, ownRing);
    Camera()->SelectProvinceView(own);
    m_Driver->Frames(2);
    EXPECT_FALSE(ownRing->IsOpen()) << "no menu was open";
    EXPECT_FALSE(Ring()->IsOpen());

    OpenRingOnProvince();
    ASSERT_TRUE(Ring()->IsOpen());
    // Mid-screen: a ring opened near an edge moves inward to keep its frame on the screen.
    const Vector2 pointer{static_cast<float>(VantoEngine::Screen::get_width()) * 0.5f,
                          static_cast<float>(VantoEngine::Screen::get_height()) * 0.5f};
    m_Driver->HoverAt(pointer);
    m_Driver->Frames(1);
    Camera()->SelectProvinceView(own);
    EXPECT_FALSE(Ring()->IsOpen()) << "the other nation's ring closed";
    ASSERT_TRUE(ownRing->IsOpen()) << "the player's ring opened for its own land";
    EXPECT_NEAR(pointer.x, ownRing->GetCentre().x, 1.0f);
    EXPECT_NEAR(pointer.y, ownRing->GetCentre().y, 1.0f);
}

// A drag of the map with the ring open puts the ring away while the pointer is still held: the frame and the
// nation's name go with the buttons, not only once the camera stops.
TEST_F(MapActionRingClickTest, ADragOfTheMapPutsTheFrameAwayWithTheButtonsWhileItMoves)
{
    Build();
    OpenRingOnProvince();
    ASSERT_TRUE(Ring()->IsOpen());
    VantoEngine::GameObject* frame = Ring()->frame->get_gameObject();
    ASSERT_TRUE(frame->get_activeSelf());
    const Vector2 centre{Ring()->GetCentre().x, Ring()->GetCentre().y};
    const Vector2 start{centre.x, centre.y - Ring()->GetFrameRadius() - 40.0f};
    m_Driver->PressAt(start);
    m_Driver->Frame();
    for (int step = 1; step <= 8; ++step)
    {
        m_Driver->MoveTo({start.x + 15.0f * static_cast<float>(step), start.y});
        m_Driver->Frame();
    }
    ASSERT_TRUE(Camera()->IsDragMoving()) << "the map is being dragged";
    EXPECT_FALSE(Ring()->IsOpen());
    EXPECT_FALSE(frame->get_activeSelf()) << "the frame stayed over the moving map";
    m_Driver->ReleaseAt({start.x + 120.0f, start.y});
    m_Driver->Frames(2);
}

// A ring opened by a corner or an edge of the screen moves in until its frame lies on the screen, so that
// every button and caption can be seen and tapped; the buttons keep their round order about its centre.
TEST_F(MapActionRingClickTest, ARingOpenedByAScreenEdgeKeepsItsFrameAndButtonsOnTheScreen)
{
    struct Size
    {
        int width, height;
    };
    for (const Size size : {Size{800, 600}, Size{1920, 1080}})
    {
        m_Screen.SetScreenSize(size.width, size.height);
        Build();
        OpenRingOnProvince();
        ASSERT_TRUE(Ring()->IsOpen());
        const float w = static_cast<float>(size.width);
        const float h = static_cast<float>(size.height);
        for (const Vector2 at : {Vector2{2.0f, 2.0f}, Vector2{w - 2.0f, 2.0f}, Vector2{2.0f, h - 2.0f},
                                 Vector2{w - 2.0f, h - 2.0f}, Vector2{w / 2.0f, 1.0f}, Vector2{w - 30.0f, h / 2.0f}})
        {
            const std::string where = std::to_string(size.width) + "x" + std::to_string(size.height) + " at (" +
                                      std::to_string(at.x) + ", " + std::to_string(at.y) + ")";
            Ring()->HideAll();
            Ring()->OpenAt(at.x, at.y, 0.0f);
            m_Driver->Frames(20);
            ASSERT_TRUE(Ring()->IsOpen()) << where;
            const VantoEngine::Rect frame = ScreenDriver::ScreenRect(Ring()->frame->get_gameObject());
            EXPECT_TRUE(frame.get_xMin() >= -0.5f && frame.get_yMin() >= -0.5f && frame.get_xMax() <= w + 0.5f &&
                        frame.get_yMax() <= h + 0.5f)
                << where << ": the frame leaves the screen";
            int shown = 0;
            for (int32_t i = 0; i < Ring()->buttons->Count(); ++i)
            {
                VantoEngine::GameObject* button = (*Ring()->buttons)[i]->get_gameObject();
                if (!button->get_activeInHierarchy())
                    continue;
                ++shown;
                const VantoEngine::Rect rect = ScreenDriver::ScreenRect(button);
                EXPECT_TRUE(rect.get_xMin() >= 0.0f && rect.get_yMin() >= 0.0f && rect.get_xMax() <= w &&
                            rect.get_yMax() <= h)
                    << where << ": " << scriptrt::StringToUTF8(button->get_name()) << " leaves the screen";
            }
            EXPECT_GE(shown, 1) << where;
        }
        // Opened away from the edges, the ring stays at the point it was opened at.
        Ring()->HideAll();
        Ring()->OpenAt(w / 2.0f, h / 2.0f, 0.0f);
        EXPECT_EQ(w / 2.0f, Ring()->GetCentre().x);
        EXPECT_EQ(h / 2.0f, Ring()->GetCentre().y);
        TearDown();
        SetUp();
    }
}

// A ring open when the screen changes its size either is put away or still stands round its province with
// its frame on the screen; it never points at a place the province has left.
TEST_F(MapActionRingClickTest, AResizeWithTheRingOpenLeavesNoRingAwayFromItsProvince)
{
    Build();
    OpenRingOnProvince();
    ASSERT_TRUE(Ring()->IsOpen());
    for (const Vector2 size : {Vector2{800.0f, 600.0f}, Vector2{1920.0f, 1080.0f}})
    {
        m_Screen.SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
        ScreenDriver::ScaleCanvases();
        m_Driver->Frames(20);
        if (!Ring()->IsOpen())
        {
            EXPECT_FALSE(Ring()->frame->get_gameObject()->get_activeSelf());
            continue;
        }
        const Vector2 province = ProvincePoint();
        EXPECT_NEAR(province.x, Ring()->GetCentre().x, 2.0f) << size.x;
        EXPECT_NEAR(province.y, Ring()->GetCentre().y, 2.0f) << size.x;
    }
}

// The ring by the right edge is drawn over the notification trays there: a tap on its frame where a tray
// button lies hidden beneath puts the ring away and leaves the tray's unread count as it was; with the ring
// gone the same tap presses the tray's button, which marks the alerts read.
TEST_F(MapActionRingClickTest, ATapOnTheFrameOverAHiddenHudControlClosesTheRingAndPressesNothing)
{
    Build();
    auto* tray = m_Hud.panels->hudCanvas->get_transform()
                     ->Find(scriptrt::StringNew("NotificationTray0"))
                     ->GetComponent<Game::NotificationTray>();
    ASSERT_NE(nullptr, tray);
    tray->AddUnread(2, nullptr);
    ASSERT_EQ(2, tray->GetUnread());
    const Vector2 button = ScreenDriver::ScreenCentre(tray->get_gameObject());
    Ring()->OpenAt(static_cast<float>(VantoEngine::Screen::get_width()) - 2.0f, button.y, 0.0f);
    m_Driver->Frames(20);
    ASSERT_TRUE(Ring()->IsOpen());
    const Vector2 centre{Ring()->GetCentre().x, Ring()->GetCentre().y};
    ASSERT_LT(Vector2::Distance(button, centre), Ring()->GetFrameRadius() - 4.0f) << "the frame covers the tray";
    for (int32_t i = 0; i < Ring()->buttons->Count(); ++i)
    {
        VantoEngine::GameObject* shown = (*Ring()->buttons)[i]->get_gameObject();
        if (shown->get_activeInHierarchy())
        {
            ASSERT_FALSE(ScreenDriver::ScreenRect(shown).Contains(button)) << "no ring button over the tray";
        }
    }

    m_Driver->TapAt(button);
    m_Driver->Frames(2);
    EXPECT_FALSE(Ring()->IsOpen()) << "the tap on the frame put the ring away";
    EXPECT_EQ(2, tray->GetUnread()) << "the hidden tray took no tap";
    EXPECT_EQ(0, s_LeftClicks) << "nor did the map under the HUD";

    // Apart from the first, so that the two make no quick pair.
    m_Driver->Frames(60);
    m_Driver->TapAt(button);
    m_Driver->Frames(2);
    EXPECT_EQ(0, tray->GetUnread()) << "shown again, the tray takes its taps";
}

// A double tap on the war button asks for one declaration: the first tap closes the ring, and the second,
// landing where the button was, neither presses it again nor opens the ring anew.
TEST_F(MapActionRingClickTest, ADoubleTapOnARingButtonActsOnceAndLeavesTheRingClosed)
{
    Build();
    OpenRingOnProvince();
    ASSERT_TRUE(Ring()->IsOpen());
    const Vector2 war = ScreenDriver::ScreenCentre(WarButton()->get_gameObject());
    m_Driver->DoubleTapAt(war);
    m_Driver->Frames(4);
    EXPECT_EQ(1u, s_Declarations.size());
    EXPECT_FALSE(Ring()->IsOpen());
}

// The HUD's action panel follows the nation ring the player opens and closes with the window's mouse: a right
// tap on a foreign province opens the ring over the panel's focus, the panel keeps the war-window button away
// while the pair is at peace, and a left tap beside the buttons closes the ring; the same taps again open and
// close it anew.
TEST_F(MapActionRingClickTest, TheActionPanelFollowsTheRingARightTapOpensAndALeftTapBesideCloses)
{
    Build();
    VantoEngine::Transform* holder = Ring()->get_transform()->get_parent()->Find(scriptrt::StringNew("ActionPanel"));
    ASSERT_NE(nullptr, holder);
    auto* panel = holder->GetComponent<Game::ProvinceActionPanel>();
    ASSERT_NE(nullptr, panel);
    ASSERT_EQ(Ring(), panel->ring);
    ASSERT_NE(nullptr, panel->warButton);

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round == 0 ? "first" : "again");
        OpenRingOnProvince();
        ASSERT_TRUE(Ring()->IsOpen()) << "the right tap opens the ring";
        EXPECT_EQ(m_Owner, Game::ProvinceActionPanel::FocusedNation());
        EXPECT_FALSE(panel->IsAtWarWithFocused());
        EXPECT_FALSE(panel->warButton->get_activeSelf()) << "no war with the focused nation";

        const Vector2 centre{Ring()->GetCentre().x, Ring()->GetCentre().y};
        const float radius = Ring()->GetFrameRadius();
        m_Driver->TapAt({centre.x + radius * 0.7f, centre.y - radius * 0.6f});
        m_Driver->Frames(2);
        EXPECT_FALSE(Ring()->IsOpen()) << "the left tap beside the buttons closes the ring";
        m_Driver->Frames(60); // apart, so that the next taps make no quick pair
    }
}

// The panel holding the ring fades it in over frames after the right tap and out after a tap elsewhere,
// the ring inactive at the fade's end; a close while it still opens is ignored until the opening ends, and a
// reopen while it still closes brings it back.
TEST_F(MapActionRingClickTest, ThePanelFadesTheRingInAndOutAndACloseWhileOpeningWaitsForTheOpeningsEnd)
{
    Build();
    Game::ProvinceActionPanel* panel = Ring()->holder;
    ASSERT_NE(nullptr, panel);
    ASSERT_EQ(Ring()->get_gameObject(), panel->panel) << "the ring is the panel's content";
    auto* fade = Ring()->GetComponent<VantoEngine::CanvasGroup>();
    ASSERT_NE(nullptr, fade);
    // A province far from the ring, where a left tap is the map's and no double tap on the ring's view.
    const Vector2 elsewhere = ScreenPoint(View(0, 0)->GetAnchorPosition());
    const auto tapElsewhere = [&] { m_Driver->TapAt(elsewhere); };

    m_Driver->TapAt(ProvincePoint(), ScreenDriver::Button::Right);
    m_Driver->Frames(1);
    ASSERT_TRUE(Ring()->IsOpen());
    EXPECT_EQ(Game::TweenedPanel::kOpening, panel->GetState());
    EXPECT_LT(fade->get_alpha(), 1.0f) << "one frame into the fade";
    ASSERT_TRUE(m_Driver->RunUntil([&] { return panel->IsOpen(); }, 30, "the panel open"));
    EXPECT_FLOAT_EQ(1.0f, fade->get_alpha());
    ASSERT_GT(Vector2::Distance(elsewhere, {Ring()->GetCentre().x, Ring()->GetCentre().y}), Ring()->GetFrameRadius());

    tapElsewhere();
    m_Driver->Frames(1);
    EXPECT_FALSE(Ring()->IsOpen());
    EXPECT_EQ(Game::TweenedPanel::kClosing, panel->GetState());
    EXPECT_TRUE(Ring()->get_gameObject()->get_activeSelf()) << "still fading out";
    ASSERT_TRUE(m_Driver->RunUntil([&] { return panel->IsClosed(); }, 30, "the panel closed"));
    EXPECT_FALSE(Ring()->get_gameObject()->get_activeSelf()) << "inactive once faded out";
    m_Driver->Frames(60); // apart, so that the next taps make no quick pair

    m_Driver->TapAt(ProvincePoint(), ScreenDriver::Button::Right);
    m_Driver->Frames(1);
    ASSERT_TRUE(Ring()->get_gameObject()->get_activeSelf()) << "the reopened ring shows again";
    ASSERT_EQ(Game::TweenedPanel::kOpening, panel->GetState());
    tapElsewhere();
    m_Driver->Frames(1);
    ASSERT_FALSE(Ring()->IsOpen());
    EXPECT_EQ(Game::TweenedPanel::kOpening, panel->GetState()) << "a close while opening is ignored";
    ASSERT_TRUE(m_Driver->RunUntil([&] { return panel->IsClosed(); }, 30, "closed after the opening's end"));
    EXPECT_FALSE(Ring()->get_gameObject()->get_activeSelf());
    m_Driver->Frames(60);

    m_Driver->TapAt(ProvincePoint(), ScreenDriver::Button::Right);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return panel->IsOpen(); }, 30, "open again"));
    m_Driver->Frames(60);
    tapElsewhere();
    m_Driver->Frames(1);
    ASSERT_EQ(Game::TweenedPanel::kClosing, panel->GetState());
    // A tap on another view than the last: no double tap.
    m_Driver->TapAt(ProvincePoint(), ScreenDriver::Button::Right);
    m_Driver->Frames(1);
    ASSERT_TRUE(Ring()->IsOpen());
    EXPECT_TRUE(panel->pending) << "reopened while the fade-out runs";
    ASSERT_TRUE(m_Driver->RunUntil([&] { return panel->IsOpen(); }, 30, "back open"));
    EXPECT_TRUE(Ring()->get_gameObject()->get_activeSelf());
    EXPECT_FLOAT_EQ(1.0f, fade->get_alpha());
}

// Mid-fade, a drag of the map closes the ring at once and the panel closes at its opening's end, leaving it
// ready for the next right tap; a second right tap on the ring's province while it fades in opens the ring
// there again and the fade runs on to full alpha. Neither leaves the panel stuck half open or the ring shown but faded
// out.
TEST_F(MapActionRingClickTest, ADragOrASecondRightTapWhileThePanelFadesInLeavesItInAConsistentState)
{
    Build();
    Game::ProvinceActionPanel* panel = Ring()->holder;
    ASSERT_NE(nullptr, panel);
    auto* fade = Ring()->GetComponent<VantoEngine::CanvasGroup>();
    ASSERT_NE(nullptr, fade);

    m_Driver->TapAt(ProvincePoint(), ScreenDriver::Button::Right);
    m_Driver->Frames(1);
    ASSERT_EQ(Game::TweenedPanel::kOpening, panel->GetState());
    const Vector2 centre{Ring()->GetCentre().x, Ring()->GetCentre().y};
    const Vector2 start{centre.x, centre.y - Ring()->GetFrameRadius() - 40.0f};
    m_Driver->PressAt(start);
    m_Driver->Frame();
    for (int step = 1; step <= 8; ++step)
    {
        m_Driver->MoveTo({start.x + 15.0f * static_cast<float>(step), start.y});
        m_Driver->Frame();
    }
    m_Driver->ReleaseAt({start.x + 120.0f, start.y});
    EXPECT_FALSE(Ring()->IsOpen()) << "the drag closes the ring mid-fade";
    ASSERT_TRUE(m_Driver->RunUntil([&] { return panel->IsClosed(); }, 60, "the panel closed after its opening"));
    EXPECT_FALSE(Ring()->get_gameObject()->get_activeSelf());
    m_Driver->Frames(60);

    m_Driver->TapAt(ProvincePoint(), ScreenDriver::Button::Right);
    m_Driver->Frames(1);
    ASSERT_EQ(Game::TweenedPanel::kOpening, panel->GetState()) << "the next right tap opens it again";
    m_Driver->TapAt(ProvincePoint(), ScreenDriver::Button::Right);
    ASSERT_TRUE(
        m_Driver->RunUntil([&] { return panel->GetState() != Game::TweenedPanel::kOpening; }, 60, "the opening's end"));
    m_Driver->Frames(30);
    ASSERT_TRUE(Ring()->IsOpen()) << "the second right tap opens the ring again over the province";
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_TRUE(Ring()->get_gameObject()->get_activeSelf());
    EXPECT_FLOAT_EQ(1.0f, fade->get_alpha()) << "the reopened ring is fully shown";
}

// With the settings there before the HUD wakes, the HUD's buttons carry the settings' click: a category
// tab clicks once, while a ring button plays only its own confirm sound, never the click as well.
class MapActionRingSoundTest : public soundtestsupport::WithSounds<MapActionRingClickTest>
{
};

TEST_F(MapActionRingSoundTest, ARingButtonPlaysItsConfirmWithoutTheClickAndATabClicksOnce)
{
    Build();
    OpenRingOnProvince();
    ASSERT_TRUE(Ring()->IsOpen());
    m_Driver->Tap(WarButton()->get_gameObject());
    ASSERT_EQ(1u, s_Declarations.size()) << "the tap reached the war button";
    EXPECT_EQ(1, m_Rig->Plays(soundtestsupport::kConfirm));
    EXPECT_EQ(0, m_Rig->Plays(soundtestsupport::kClick)) << "no click beside the ring's own sound";

    VantoEngine::Transform* tab =
        m_Hud.categoryMenu->get_transform()->Find(scriptrt::StringNew("Tabs/category.nation"));
    ASSERT_NE(nullptr, tab);
    m_Driver->Tap(tab->get_gameObject());
    EXPECT_EQ(1, m_Rig->Plays(soundtestsupport::kClick)) << "the tab's click";
}

// The view of the east column seen through its twin west of the seam: with the camera over the west edge, the
// east column's own views lie a map's width away, off the screen, and their twins show beside the west column.
class MapActionRingSeamTest : public MapActionRingClickTest
{
protected:
    void BuildOverTheWestSeam()
    {
        Build();
        m_East = View(2, kColumns - 1);
        m_Neighbour = Nation("Neighbour");
        m_East->GetProvince()->SetOwner(m_Neighbour);
        LookAt({m_Map.extent->GetWestX(), 0.0f, 0.0f});
        m_Twin = m_East->GetTwinCopy();
    }

    static bool OnScreen(Vector2 point)
    {
        return point.x >= 0.0f && point.y >= 0.0f && point.x < static_cast<float>(VantoEngine::Screen::get_width()) &&
               point.y < static_cast<float>(VantoEngine::Screen::get_height());
    }

    Game::ProvinceView* m_East = nullptr;
    Game::ProvinceView* m_Twin = nullptr;
    Game::Nation* m_Neighbour = nullptr;
};

TEST_F(MapActionRingSeamTest, ARightTapOnEitherSideOfTheSeamPicksTheProvinceShownThereAndOpensTheRingWhereTapped)
{
    BuildOverTheWestSeam();
    ASSERT_NE(nullptr, m_Twin) << "the east column's view has its twin beyond the west seam";
    // The view's bounds are its own cell's: the twin a map's width away is no part of them.
    const float cell = m_Map.cellWidth;
    EXPECT_LE(m_East->GetBoundsMax().x - m_East->GetBoundsMin().x, 1.5f * cell);
    EXPECT_GT(m_East->GetBoundsMin().x, m_Map.extent->GetEastX() - 1.5f * cell);
    EXPECT_FALSE(OnScreen(ScreenPoint(m_East->GetAnchorPosition()))) << "the east view itself is off the screen";

    // Half a cell either side of the seam, in the middle row.
    const float seam = m_Map.extent->GetWestX();
    const float z = m_East->GetAnchorPosition().z;
    struct Case
    {
        const char* what;
        float x;
        Game::ProvinceView* tapped;
        Game::Nation* owner;
    };
    for (const Case& each : {Case{"the twin west of the seam", seam - 0.5f * cell, m_Twin, m_Neighbour},
                             Case{"the west column's view east of it", seam + 0.5f * cell, View(2, 0), m_Owner},
                             Case{"the twin again", seam - 0.5f * cell, m_Twin, m_Neighbour}})
    {
        SCOPED_TRACE(each.what);
        Game::MapActionMenu::CloseAll();
        const Vector2 point = ScreenPoint({each.x, 0.0f, z});
        ASSERT_TRUE(OnScreen(point));
        m_Driver->TapAt(point, ScreenDriver::Button::Right);
        m_Driver->Frames(20);
        ASSERT_TRUE(Ring()->IsOpen());
        EXPECT_EQ(each.owner, Camera()->GetFocusedNation());
        ASSERT_NE(nullptr, Camera()->GetSelectedView());
        EXPECT_EQ(each.tapped->GetProvince(), Camera()->GetSelectedView()->GetProvince());
        // Where it was tapped, its frame on the screen.
        const float reach = Ring()->GetFrameRadius();
        ASSERT_TRUE(point.x > reach && point.x < static_cast<float>(VantoEngine::Screen::get_width()) - reach);
        EXPECT_NEAR(point.x, Ring()->GetCentre().x, 1.0f);
        EXPECT_NEAR(point.y, Ring()->GetCentre().y, 1.0f);
        EXPECT_TRUE(scriptrt::StringEquals(each.owner->GetDisplayName(), Ring()->centreLabel->get_text()));
    }
}

// An input script's tap on a view the screen shows only through its twin fails, naming the step and the point
// off the screen, instead of tapping there (where the ring would open at the screen's edge); the twin's own
// path taps what is shown.
TEST_F(MapActionRingSeamTest, AScriptsTapOnAViewShownOnlyThroughItsTwinFailsAndTheTwinsPathOpensTheRingOnIt)
{
    BuildOverTheWestSeam();
    ASSERT_NE(nullptr, m_Twin);
    const std::string view = "Map/" + scriptrt::StringToUTF8(m_East->get_gameObject()->get_name());
    const std::string twin = "Map/" + scriptrt::StringToUTF8(m_Twin->get_gameObject()->get_name());
    ASSERT_EQ("Map/p27 (copy)", twin) << "the twin takes its key and the suffix as its name";
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("seam-script"));
    const auto play = [&](const std::string& path)
    {
        const std::string file = folder.GetPath() + "/script.txt";
        std::ofstream(file) << "tap-right \"" << path << "\"\nwait-frames 20\n";
        InputScript script;
        std::string error;
        EXPECT_TRUE(InputScript::Load(file, script, error)) << error;
        script.Start(&InputScript::HoldForHook);
        for (int frame = 0; frame < 40 && script.Advance(); ++frame)
        {
            InputScript::DeliverHeld();
            m_Driver->Frame();
        }
        script.Stop();
        return script.HasFailed() ? script.GetFailure() : std::string();
    };
    const std::string failure = play(view);
    EXPECT_NE(std::string::npos,
              failure.find("step 1 (line 1: tap-right \"" + view + "\"): " + view + " lies off the screen, at ("))
        << failure;
    EXPECT_FALSE(Ring()->IsOpen()) << "nothing was tapped";

    EXPECT_EQ("", play(twin));
    ASSERT_TRUE(Ring()->IsOpen());
    EXPECT_EQ(m_Neighbour, Camera()->GetFocusedNation());
    // The script taps the centre of the twin's bounds, where the ring opens.
    const Vector2 shown = ScreenPoint(m_Twin->GetMainRenderer()->get_bounds().get_center());
    EXPECT_NEAR(shown.x, Ring()->GetCentre().x, 1.0f);
    EXPECT_NEAR(shown.y, Ring()->GetCentre().y, 1.0f);
}
} // namespace mapactionringclicktests
