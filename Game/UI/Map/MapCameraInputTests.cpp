// The map camera driven through the screen driver at a fixed frame time over the built map: drags,
// the north pull-back, the glide across the seam, the zoom inputs and limits, and what ends a drag or
// blocks the keyboard pan. Mouse mode is set after wake, as the phone platform wakes in touch mode.

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Map/MapViewTestSupport.h"
#include "Game/UI/Popups/PopupWindow.h"

namespace mapcamerainputtests
{
using Game::MapCameraController;
using VantoEngine::Vector2;
using VantoEngine::Vector3;

class MapCameraInputTest : public mapviewtestsupport::MapViewTest
{
protected:
    static constexpr Vector2 kCentre{kScreenWidth / 2.0f, kScreenHeight / 2.0f};

    Game::MapActionMenu* Menu(const char* name)
    {
        return Keep(Game::Authoring::RectObject(name, nullptr))->AddComponent<Game::MapActionMenu>();
    }

    // The map built in the given mode and looked at from its centre, with a province ring and a nation
    // ring registered; the nation ring, which a ring request on another nation's province opens.
    Game::MapActionMenu* MapWithRings(bool mouse)
    {
        BuildMap(mouse, false, true);
        LookAt({0.0f, 0.0f, 0.0f});
        Game::PanelManager* panels = Game::PanelManager::GetInstance();
        panels->SetProvinceRing(Menu("PlayerMenu"));
        Game::MapActionMenu* other = Menu("OtherMenu");
        panels->SetNationRing(other);
        return other;
    }

    static constexpr const char* kPopupAnswer = "MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First";

    // A message popup shown over the map; where its answer stands once its touch layout has moved it.
    Vector2 ShowPopupAnswer(const char* what)
    {
        Game::PopupWindow::ShowMessage(nullptr, scriptrt::StringNew("Title"), scriptrt::StringNew("Text"), 0, false,
                                       nullptr, nullptr);
        EXPECT_TRUE(
            m_Driver->RunUntil([] { return Game::Testing::ScreenDriver::Find(kPopupAnswer) != nullptr; }, 30, what));
        // The touch layout moves the answer once the window has started.
        m_Driver->Frames(2);
        return Game::Testing::ScreenDriver::ScreenCentre(Game::Testing::ScreenDriver::Find(kPopupAnswer));
    }

    // The left button pressed at the centre, the pointer moved by (dx, dy) pixels and held there for
    // the frames, then released; the target's movement.
    Vector3 Drag(float dx, float dy, int frames, Vector2 from = kCentre)
    {
        const Vector3 before = Camera()->GetTarget();
        m_Driver->PressAt(from);
        m_Driver->Frame();
        const Vector2 to{from.x + dx, from.y + dy};
        m_Driver->MoveTo(to);
        m_Driver->Frames(frames);
        m_Driver->ReleaseAt(to);
        m_Driver->Frame();
        return Camera()->GetTarget() - before;
    }
};

TEST_F(MapCameraInputTest, DragsPanTheViewAndMouseModeIgnoresASmallNorthSouthDelta)
{
    struct Case
    {
        bool mouse;
        float dy;
        int expectedSign; // of the z movement: 1 north, -1 south, 0 none
    };
    const Case cases[] = {
        {true, -60.0f, 1},  {true, 60.0f, -1},  {true, -1.0f, 0},
        {false, -60.0f, 1}, {false, 60.0f, -1}, {false, -1.0f, 1},
    };
    for (const Case& test : cases)
    {
        BuildMap(test.mouse);
        LookAt({0.0f, 0.0f, 0.0f});
        const Vector3 moved = Drag(0.0f, test.dy, 5);
        const char* mode = test.mouse ? "mouse" : "touch";
        if (test.expectedSign == 0)
            EXPECT_EQ(0.0f, moved.z) << mode << " " << test.dy;
        else
            EXPECT_GT(moved.z * static_cast<float>(test.expectedSign), 0.0f) << mode << " " << test.dy;
        TearDown();
        SetUp();
    }
}

// The plate under the HUD's window buttons at the right edge takes no pointer: a drag begun on it, between two
// buttons or in its margin, pans the map as far as one begun in the open, and a tap there opens no window.
TEST_F(MapCameraInputTest, ADragOrATapBegunOnThePlateUnderTheRightEdgeButtonsIsTheMaps)
{
    BuildMap(true, false, true);
    LookAt({0.0f, 0.0f, 0.0f});
    VantoEngine::GameObject* plate = Game::Testing::ScreenDriver::Find("HudCanvas/IconClusterPlate");
    ASSERT_NE(nullptr, plate);
    const VantoEngine::Rect rect = Game::Testing::ScreenDriver::ScreenRect(plate);
    const VantoEngine::Rect first =
        Game::Testing::ScreenDriver::ScreenRect(Game::Testing::ScreenDriver::Find("HudCanvas/SeparatismButton"));
    const VantoEngine::Rect second =
        Game::Testing::ScreenDriver::ScreenRect(Game::Testing::ScreenDriver::Find("HudCanvas/ModuleWindowButton"));
    const float gapX = first.get_xMax() < second.get_xMin() ? (first.get_xMax() + second.get_xMin()) / 2.0f
                                                            : (second.get_xMax() + first.get_xMin()) / 2.0f;
    const Vector3 open = Drag(-60.0f, 0.0f, 5);
    ASSERT_NE(0.0f, open.x) << "a drag in the open pans";
    struct Case
    {
        const char* what;
        Vector2 from;
    };
    for (const Case& c : {Case{"between the first two buttons", {gapX, first.get_center().y}},
                          Case{"in the plate's lower margin", {first.get_center().x, rect.get_yMin() + 1.0f}}})
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(rect.Contains(c.from));
        m_Driver->Frames(30);
        EXPECT_NEAR(open.x, Drag(-60.0f, 0.0f, 5, c.from).x, std::fabs(open.x) * 0.05f);
        m_Driver->Frames(30);
        m_Driver->TapAt(c.from);
        m_Driver->Frames(2);
        EXPECT_EQ(nullptr, Game::PanelManager::GetInstance()->TopOpenWindow()) << "no window opened";
    }
}

// The limit follows the view's reach at the distance shown: past it the point comes back in the same
// frame, a north drag moves nothing north, and zooming out at the edge takes the point south with it.
TEST_F(MapCameraInputTest, PastTheNorthLimitTheViewComesBackAtOnceNorthDragIsBlockedAndAZoomOutKeepsItInside)
{
    BuildMap(true);
    LookAt({0.0f, 0.0f, 0.0f});
    MapCameraController* camera = Camera();
    const auto limit = [&]
    { return m_Map.extent->GetNorthZ() - camera->northPerDistance * camera->GetCurrentDistance(); };
    ASSERT_GT(camera->northPerDistance, 0.0f) << "the view's reach is measured";
    camera->SetTarget({0.0f, 0.0f, limit() + 3.0f});
    m_Driver->Frame();
    EXPECT_NEAR(limit(), camera->GetTarget().z, 1e-4f);
    EXPECT_FALSE(camera->MayMoveNorth());

    float previous = camera->GetTarget().z;
    m_Driver->PressAt(kCentre);
    m_Driver->Frame();
    m_Driver->MoveTo({kCentre.x, kCentre.y - 80.0f});
    for (int i = 0; i < 5; ++i)
    {
        m_Driver->Frame();
        EXPECT_LE(camera->GetTarget().z, previous + 1e-4f) << "frame " << i << ": a north drag moves nothing north";
        previous = camera->GetTarget().z;
    }
    m_Driver->ReleaseAt({kCentre.x, kCentre.y - 80.0f});
    m_Driver->Frame();

    const float before = camera->GetTarget().z;
    camera->SetDesiredDistance(camera->GetCurrentDistance() * 2.0f);
    for (int i = 0; i < 30; ++i)
    {
        m_Driver->Frame();
        EXPECT_LE(camera->GetTarget().z, limit() + 1e-4f) << "frame " << i << " of the zoom out";
    }
    EXPECT_LT(camera->GetTarget().z, before) << "the wider view took the point south";
}

// However far the zoom asks, the camera stops where the view fills the map's depth and, at its widest row,
// no more than the map's width (the copies beyond the seam fill that much on either side).
TEST_F(MapCameraInputTest, TheFarthestZoomShowsNoMoreThanTheMapsDepthAndWidth)
{
    for (const bool mouse : {true, false})
    {
        BuildMap(mouse);
        LookAt({0.0f, 0.0f, 0.0f});
        MapCameraController* camera = Camera();
        camera->SetDesiredDistance(1000.0f);
        m_Driver->Frames(5);
        // The view scales with the distance (mouse mode eases towards it over many seconds).
        const float distance = camera->GetDesiredDistance();
        EXPECT_FLOAT_EQ(camera->GetFarDistance(), distance) << (mouse ? "mouse" : "touch");
        EXPECT_LT(distance, camera->GetActiveSettings()->farLimit);
        const float depth = (camera->northPerDistance + camera->southPerDistance) * distance;
        const float width = 2.0f * camera->topHalfWidthPerDistance * distance;
        const float mapDepth = m_Map.extent->GetNorthZ() - m_Map.extent->GetSouthZ();
        const float mapWidth = m_Map.extent->GetEastX() - m_Map.extent->GetWestX();
        EXPECT_LE(depth, mapDepth + 1e-2f);
        EXPECT_LE(width, mapWidth + 1e-2f);
        EXPECT_TRUE(std::abs(depth - mapDepth) < 1e-2f || std::abs(width - mapWidth) < 1e-2f)
            << "one of the two fills the map: depth " << depth << ", width " << width;
        TearDown();
        SetUp();
    }
}

// At the farthest zoom the screen turns wider (a window stretched, a phone turned): within a few frames the
// view, measured from the camera itself, again shows no more than the map's width at its widest row and no
// more than its depth, and a drag across the seam there keeps it so.
TEST_F(MapCameraInputTest, AtTheFarthestZoomAWiderScreenSoonShowsNoMoreThanTheMapAgain)
{
    for (const bool mouse : {true, false})
    {
        BuildMap(mouse);
        LookAt({m_Map.extent->GetWestX() + 0.5f, 0.0f, 0.0f});
        MapCameraController* camera = Camera();
        camera->SetDesiredDistance(1000.0f);
        camera->currentDistance = camera->GetFarDistance();
        m_Driver->Frames(5);
        const float mapDepth = m_Map.extent->GetNorthZ() - m_Map.extent->GetSouthZ();
        const float mapWidth = m_Map.extent->GetEastX() - m_Map.extent->GetWestX();
        const auto ground = [&](float u, float v)
        {
            const VantoEngine::Ray ray = camera->GetCamera()->ViewportPointToRay({u, v, 0.0f});
            float enter = 0.0f;
            camera->groundPlane.Raycast(ray, &enter);
            return ray.GetPoint(enter);
        };
        for (const auto& [width, height] : {std::pair{2400, 1080}, std::pair{1920, 1080}, std::pair{800, 600}})
        {
            m_Screen.SetScreenSize(width, height);
            // The window's camera takes the new shape (the test's camera keeps the aspect it is given).
            camera->GetCamera()->set_aspect(static_cast<float>(width) / static_cast<float>(height));
            m_Driver->Frames(5);
            const std::string at =
                std::string(mouse ? "mouse " : "touch ") + std::to_string(width) + "x" + std::to_string(height);
            const float shownWidth = ground(1.0f, 1.0f).x - ground(0.0f, 1.0f).x;
            const float shownDepth = ground(0.5f, 1.0f).z - ground(0.5f, 0.0f).z;
            EXPECT_LE(shownWidth, mapWidth + 0.05f) << at;
            EXPECT_LE(shownDepth, mapDepth + 0.05f) << at;
            EXPECT_LE(ground(0.5f, 1.0f).z, m_Map.extent->GetNorthZ() + 0.05f) << at;
            EXPECT_GE(ground(0.5f, 0.0f).z, m_Map.extent->GetSouthZ() - 0.05f) << at;
        }
        TearDown();
        SetUp();
    }
}

TEST_F(MapCameraInputTest, AGlideFromTheWestEdgeToTheEastEdgeCrossesTheSeamInMouseModeOnly)
{
    for (const bool mouse : {true, false})
    {
        BuildMap(mouse);
        LookAt({-6.0f, 0.0f, 0.0f});
        Camera()->MoveTo({6.0f, 0.0f, 0.0f});
        m_Driver->Frame();
        const float x = Camera()->GetTarget().x;
        if (mouse)
            EXPECT_LT(x, -6.0f) << "westward, the short way";
        else
            EXPECT_GT(x, -6.0f) << "straight east";
        TearDown();
        SetUp();
    }
}

// In touch mode too: the window's wheel is the mouse's, and no touch says where it is.
TEST_F(MapCameraInputTest, TheWheelZoomsTheMapOnlyWhileTheHoveringMouseIsNotOverTheUi)
{
    for (const bool mouse : {true, false})
    {
        BuildMap(mouse, false, true);
        MapCameraController* camera = Camera();
        const Vector2 pause =
            Game::Testing::ScreenDriver::ScreenCentre(Game::Testing::ScreenDriver::Find("HudCanvas/TimeBar/Pause"));
        for (const bool overUi : {false, true})
        {
            m_Driver->HoverAt(overUi ? pause : kCentre);
            m_Driver->Frame();
            camera->SetDesiredDistance(3.0f);
            m_Driver->Wheel(1.0f);
            m_Driver->Frame();
            if (overUi)
                EXPECT_EQ(3.0f, camera->GetDesiredDistance()) << "the wheel over the time bar leaves the map";
            else
                EXPECT_LT(camera->GetDesiredDistance(), 3.0f) << "the wheel over the map zooms in";
        }
        TearDown();
        SetUp();
    }
}

TEST_F(MapCameraInputTest, AZoomKeysPressStepsAsFarAsAWheelNotchHeldItZoomsAtItsRateAndTheWheelOutranksIt)
{
    BuildMap(true);
    MapCameraController* camera = Camera();
    // One frame with the wheel turned a notch and/or the plus key pressed; the change of the desired
    // distance.
    const auto zoom = [&](bool wheel, bool key)
    {
        camera->SetDesiredDistance(3.0f);
        if (wheel)
            m_Input->mouseScrollDelta = Vector2f(0.0f, 1.0f);
        m_Input->SetKeyState(MapCameraController::kPlusKey, key);
        m_Driver->Frame();
        m_Input->SetKeyState(MapCameraController::kPlusKey, false);
        return camera->GetDesiredDistance() - 3.0f;
    };
    const float wheelOnly = zoom(true, false);
    EXPECT_LT(wheelOnly, 0.0f) << "the wheel zooms in";
    EXPECT_NEAR(wheelOnly, zoom(false, true), 1e-5f) << "a press of plus zooms as far as a wheel notch";
    EXPECT_EQ(wheelOnly, zoom(true, true)) << "the keys add nothing to the wheel";

    m_Input->SetKeyState(MapCameraController::kPlusKey, true);
    m_Driver->Frame();
    camera->SetDesiredDistance(3.0f);
    m_Driver->Frame();
    EXPECT_NEAR(-kFrameTime * MapCameraController::kZoomKeyRate, camera->GetDesiredDistance() - 3.0f, 1e-5f)
        << "held past its press, the key zooms at its rate";
    m_Input->SetKeyState(MapCameraController::kPlusKey, false);
}

TEST_F(MapCameraInputTest, TheDistanceStaysWithinTheLimitsFollowingAtOnceInTouchModeEasingInMouseMode)
{
    for (const bool mouse : {true, false})
    {
        BuildMap(mouse);
        MapCameraController* camera = Camera();
        const Game::MapCameraSettings* settings = camera->GetActiveSettings();
        for (const float asked : {9.0f, -2.0f, 2.5f})
        {
            const float before = camera->GetCurrentDistance();
            camera->SetDesiredDistance(asked);
            m_Driver->Frame();
            const float desired = camera->GetDesiredDistance();
            EXPECT_GE(desired, settings->closeLimit) << asked;
            EXPECT_LE(desired, settings->farLimit) << asked;
            if (mouse)
            {
                EXPECT_NE(desired, camera->GetCurrentDistance()) << asked << ": eases";
                EXPECT_LT(std::abs(desired - camera->GetCurrentDistance()), std::abs(desired - before)) << asked;
            }
            else
                EXPECT_EQ(desired, camera->GetCurrentDistance()) << asked << ": at once";
        }
        TearDown();
        SetUp();
    }
}

TEST_F(MapCameraInputTest, LosingFocusOrPausingEndsADrag)
{
    BuildMap();
    for (const bool focus : {true, false})
    {
        m_Driver->PressAt(kCentre);
        m_Driver->Frame();
        ASSERT_TRUE(Camera()->IsDragging());
        if (focus)
            Camera()->OnApplicationFocus(false);
        else
            Camera()->OnApplicationPause(true);
        EXPECT_FALSE(Camera()->IsDragging()) << (focus ? "focus lost" : "paused");
        m_Driver->ReleaseAt(kCentre);
        m_Driver->Frame();
    }
}

TEST_F(MapCameraInputTest, TheArrowKeysPanUnlessTheSaveWindowIsShown)
{
    BuildMap(true, false, true);
    // The window's root is its own object once it started.
    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("SaveLoad")));
    auto* window = holder->AddComponent<Game::GameWindowBase>();
    m_Driver->Frame();
    Game::PanelManager::GetInstance()->SetSaveLoadWindow(window);
    for (const bool shown : {true, false})
    {
        holder->SetActive(shown);
        LookAt({0.0f, 0.0f, 0.0f});
        const float before = Camera()->GetTarget().x;
        m_Driver->HoldKey(SDLK_RIGHT, 5);
        const float after = Camera()->GetTarget().x;
        if (shown)
            EXPECT_EQ(before, after) << "the save window takes the keys";
        else
            EXPECT_GT(after, before) << "east";
    }
}
TEST_F(MapCameraInputTest, APinchZoomsByTheChangeOfTheFingersSeparationAndFallsBackToTheKeysOverTheUi)
{
    BuildMap(false, false, true);
    MapCameraController* camera = Camera();
    const float screen = (static_cast<float>(kScreenWidth) + static_cast<float>(kScreenHeight)) * 0.5f;
    const float pinch = camera->GetActiveSettings()->pinchSensitivity;
    // The plus key goes down in the measured frame: one notch's step.
    const float key = -MapCameraController::kZoomKeyNotch * camera->mouseSettings->wheelSensitivity;
    const Vector2 pause =
        Game::Testing::ScreenDriver::ScreenCentre(Game::Testing::ScreenDriver::Find("HudCanvas/TimeBar/Pause"));
    struct Case
    {
        const char* what;
        bool firstOverUi;
        float spread; // half the pixels the second finger moves away from the first
        float expected;
    };
    // The fingers 100 pixels apart, then the second moved; the plus key is held all the while.
    const Case cases[] = {
        {"spread to 200 pixels", false, 50.0f, -100.0f / screen * pinch},
        {"closed to 50 pixels", false, -25.0f, 50.0f / screen * pinch},
        {"one finger over the UI", true, 50.0f, key},
    };
    for (const Case& test : cases)
    {
        const Vector2 first = test.firstOverUi ? pause : Vector2{kCentre.x - 50.0f, kCentre.y};
        const Vector2 second{first.x + 100.0f, first.y};
        m_Driver->FingerDown(0, first);
        m_Driver->FingerDown(1, second);
        m_Driver->Frame();
        camera->SetDesiredDistance(3.0f);
        m_Input->SetKeyState(MapCameraController::kPlusKey, true);
        const Vector2 moved{second.x + 2.0f * test.spread, second.y};
        m_Driver->FingerMove(1, moved);
        m_Driver->Frame();
        EXPECT_NEAR(test.expected, camera->GetDesiredDistance() - 3.0f, 1e-4f) << test.what;
        m_Input->SetKeyState(MapCameraController::kPlusKey, false);
        m_Driver->FingerUp(0, first);
        m_Driver->FingerUp(1, moved);
        m_Driver->Frames(2);
    }
}

TEST_F(MapCameraInputTest, TheNationContextMenuOpensOnARightReleaseInEitherModeAndADoubleTapOrTheMenuKeyInTouchMode)
{
    enum class Gesture
    {
        RightRelease,
        DoubleTap,
        MenuKey,
    };
    struct Case
    {
        const char* what;
        Gesture gesture;
        bool mouse;
    };
    // The window's right button asks in touch mode too: it is no finger, and a phone has none.
    for (const Case& test :
         {Case{"mouse: right release on a province", Gesture::RightRelease, true},
          Case{"touch: right release on a province", Gesture::RightRelease, false},
          Case{"touch: a second tap", Gesture::DoubleTap, false}, Case{"touch: the menu key", Gesture::MenuKey, false}})
    {
        Game::MapActionMenu* other = MapWithRings(test.mouse);
        Game::MapActionMenu* open = Menu("OpenMenu");
        open->OpenAtOrigin();
        static std::vector<bool> s_Right;
        s_Right.clear();
        Camera()->ProvinceButtonClicked.Add(nullptr, [](scriptrt::ManagedObject*, Game::ProvinceView*, bool right)
                                            { s_Right.push_back(right); });
        Game::ProvinceView* view = View(2, 3);
        const Vector2 point = ScreenPoint(view->GetAnchorPosition());
        switch (test.gesture)
        {
        case Gesture::RightRelease:
            // This platform's window reports only the left button: the right one goes to the input state.
            m_Input->mousePosition = Vector2f(point.x, point.y);
            m_Input->SetKeyState(kMouseButtonKeyCode + 1, true);
            m_Driver->Frame();
            m_Input->SetKeyState(kMouseButtonKeyCode + 1, false);
            m_Driver->Frame();
            EXPECT_EQ(view, Camera()->GetSelectedView()) << test.what;
            EXPECT_EQ(std::vector<bool>{true}, s_Right) << test.what;
            break;
        case Gesture::DoubleTap:
            // A double click in the window, counted by SDL, reaches the map as a second tap.
            Camera()->SelectProvinceView(view);
            m_Driver->DoubleTapAt(point);
            break;
        case Gesture::MenuKey:
            Camera()->SelectProvinceView(view);
            m_Driver->Key(SDLK_SLASH);
            break;
        }
        EXPECT_TRUE(other->IsOpen()) << test.what << ": the focused nation is not the player's";
        EXPECT_FALSE(open->IsOpen()) << test.what << ": the other menus close first";
        TearDown();
        SetUp();
    }
}

// SDL counts two quick clicks near each other as a double click, whether or not they are on one province. A
// quick pair on two provinces is two single clicks: each picks its province and neither opens the ring; a
// double click on the second province then does.
TEST_F(MapCameraInputTest, AQuickPairOnTwoProvincesIsTwoClicksAndADoubleClickNeedsBothOnOne)
{
    MapWithRings(false);
    Game::PanelManager* panels = Game::PanelManager::GetInstance();
    const auto anyRingOpen = [panels]
    { return panels->GetNationRing()->IsOpen() || panels->GetProvinceRing()->IsOpen(); };
    Game::ProvinceView* first = View(2, 3);
    Game::ProvinceView* second = View(3, 3);
    m_Driver->TapAt(ScreenPoint(first->GetAnchorPosition()));
    ASSERT_EQ(first, Camera()->GetSelectedView()) << "the first click picks its province";
    m_Driver->TapAt(ScreenPoint(second->GetAnchorPosition()), Game::Testing::ScreenDriver::Button::Left, 2);
    m_Driver->Frames(2);
    EXPECT_EQ(second, Camera()->GetSelectedView()) << "the second click picks its own province";
    EXPECT_FALSE(anyRingOpen()) << "a pair on two provinces is no double click";

    m_Driver->TapAt(ScreenPoint(second->GetAnchorPosition()), Game::Testing::ScreenDriver::Button::Left, 3);
    m_Driver->Frames(2);
    EXPECT_TRUE(anyRingOpen()) << "the second and third clicks were both on one province";
}

// The menu key with the pointer resting on the HUD: the pointer marks no map point, so the key picks the
// province under the screen's centre and opens the ring there.
TEST_F(MapCameraInputTest, TheMenuKeyOverTheHudOpensTheRingAtTheProvinceUnderTheScreensCentre)
{
    MapWithRings(false);
    Game::PanelManager* panels = Game::PanelManager::GetInstance();
    // The province a tap at the centre picks; then another one focused.
    m_Driver->TapAt(kCentre);
    Game::ProvinceView* centre = Camera()->GetSelectedView();
    ASSERT_NE(nullptr, centre);
    Camera()->SelectProvinceView(View(0, 0));
    ASSERT_NE(centre, Camera()->GetSelectedView());
    m_Driver->Frames(30);

    m_Driver->HoverAt(
        Game::Testing::ScreenDriver::ScreenCentre(Game::Testing::ScreenDriver::Find("HudCanvas/TimeBar/Pause")));
    m_Driver->Frame();
    m_Driver->Key(SDLK_SLASH);
    m_Driver->Frame();
    EXPECT_EQ(centre, Camera()->GetSelectedView()) << "the province under the centre is picked";
    EXPECT_TRUE(panels->GetNationRing()->IsOpen() || panels->GetProvinceRing()->IsOpen()) << "its ring opens";
}

// A quick double click on a popup's answer: the first click answers and closes it, the second lands on the map
// where it stood and SDL counts it as a double click. That is no double tap on the map; two taps on the map are.
TEST_F(MapCameraInputTest, ADoubleClickOnAPopupsAnswerOpensNoRingOnTheMapBeneath)
{
    MapWithRings(false);
    Game::PanelManager* panels = Game::PanelManager::GetInstance();
    const auto anyRingOpen = [panels]
    { return panels->GetNationRing()->IsOpen() || panels->GetProvinceRing()->IsOpen(); };
    Camera()->SelectProvinceView(View(2, 3));
    const Vector2 answer = ShowPopupAnswer("the popup's answer shown");
    m_Driver->DoubleTapAt(answer);
    m_Driver->Frames(2);
    ASSERT_FALSE(panels->GetPopupWindow()->IsShown()) << "the first click answered the popup";
    EXPECT_FALSE(anyRingOpen()) << "the second click was half of a double click on the popup";

    m_Driver->Frames(30);
    m_Driver->DoubleTapAt(answer);
    EXPECT_TRUE(anyRingOpen()) << "a double click on the map, the popup gone";
}

// Quick clicks on a message's answer, as a player clicks through: the first answers and closes it, the rest
// of the series (SDL counts the second, third and fourth) was aimed at the message and falls on the map
// beneath as nothing: no pick, no ring. A series begun on the map after it is the map's.
TEST_F(MapCameraInputTest, TheRestOfAQuickSeriesWhoseFirstClickClosedAWindowIsNoMapClick)
{
    MapWithRings(false);
    Game::PanelManager* panels = Game::PanelManager::GetInstance();
    const auto anyRingOpen = [panels]
    { return panels->GetNationRing()->IsOpen() || panels->GetProvinceRing()->IsOpen(); };
    Camera()->SelectProvinceView(View(2, 3));
    const Vector2 answer = ShowPopupAnswer("the popup's answer shown");
    Game::ProvinceView* before = Camera()->GetSelectedView();
    for (uint8_t clicks = 1; clicks <= 4; ++clicks)
        m_Driver->TapAt(answer, Game::Testing::ScreenDriver::Button::Left, clicks);
    m_Driver->Frames(2);
    ASSERT_FALSE(panels->GetPopupWindow()->IsShown()) << "the first click answered the message";
    EXPECT_FALSE(anyRingOpen()) << "no click of the series asked the map for the ring";
    EXPECT_EQ(before, Camera()->GetSelectedView()) << "no click of the series picked on the map";

    m_Driver->Frames(30);
    m_Driver->TapAt(answer);
    m_Driver->TapAt(answer, Game::Testing::ScreenDriver::Button::Left, 2);
    EXPECT_TRUE(anyRingOpen()) << "a double click of the map's own";
}

// The other way round: a click on the map, a popup opening under the pointer, and a quick click on its answer
// that SDL counts as the second of a double click. The pair began on the map: the second click neither answers
// the popup nor asks the map for the ring.
TEST_F(MapCameraInputTest, AClickOnTheMapThenOneOnAPopupOpenedThereOpensNoRing)
{
    MapWithRings(false);
    Game::PanelManager* panels = Game::PanelManager::GetInstance();
    Camera()->SelectProvinceView(View(2, 3));
    const Vector2 answer = ShowPopupAnswer("the popup's answer shown");
    m_Driver->TapAt(answer);
    m_Driver->Frames(30);
    ASSERT_FALSE(panels->GetPopupWindow()->IsShown());

    m_Driver->TapAt(answer);
    ShowPopupAnswer("the popup's answer shown again");
    m_Driver->TapAt(answer, Game::Testing::ScreenDriver::Button::Left, 2);
    m_Driver->Frames(2);
    EXPECT_TRUE(panels->GetPopupWindow()->IsShown()) << "the second click of the map's pair answered the popup";
    EXPECT_FALSE(panels->GetNationRing()->IsOpen() || panels->GetProvinceRing()->IsOpen())
        << "the second click of the pair fell on the popup";
    m_Driver->TapAt(answer);
    m_Driver->Frames(2);
    EXPECT_FALSE(panels->GetPopupWindow()->IsShown()) << "a click of its own answers the popup";
}

// A mouse hovers before it clicks; a click held a few frames on the time bar stays the bar's, never a map click.
TEST_F(MapCameraInputTest, AHeldClickOnTheTimeBarAfterAHoverIsNoMapClick)
{
    for (const bool hover : {false, true})
    {
        BuildMap(false, false, true);
        LookAt({0.0f, 0.0f, 0.0f});
        const Vector2 pause =
            Game::Testing::ScreenDriver::ScreenCentre(Game::Testing::ScreenDriver::Find("HudCanvas/TimeBar/Pause"));
        if (hover)
        {
            m_Driver->HoverAt({pause.x + 40.0f, pause.y - 40.0f});
            m_Driver->Frame();
            m_Driver->HoverAt(pause);
            m_Driver->Frame();
        }
        m_Driver->PressAt(pause);
        m_Driver->Frames(6);
        m_Driver->ReleaseAt(pause);
        m_Driver->Frames(2);
        EXPECT_EQ(nullptr, Camera()->GetSelectedView()) << (hover ? "hover" : "no hover");
        TearDown();
        SetUp();
    }
}

// The window's right button is no finger: in touch mode no touch tells that it is over the HUD, so the
// mouse's point does, or the click would pick the province under the bar and open the ring over it.
TEST_F(MapCameraInputTest, ARightClickOnTheTimeBarSelectsNothingBeneathAndOpensNoRingInEitherMode)
{
    for (const bool mouse : {true, false})
    {
        Game::MapActionMenu* other = MapWithRings(mouse);
        Camera()->SelectProvinceView(View(2, 3));
        const Vector2 pause =
            Game::Testing::ScreenDriver::ScreenCentre(Game::Testing::ScreenDriver::Find("HudCanvas/TimeBar/Pause"));
        m_Driver->HoverAt(pause);
        m_Driver->Frame();
        m_Driver->TapAt(pause, Game::Testing::ScreenDriver::Button::Right);
        m_Driver->Frames(2);
        const char* mode = mouse ? "mouse" : "touch";
        EXPECT_EQ(View(2, 3), Camera()->GetSelectedView()) << mode << ": the province under the bar stays unpicked";
        EXPECT_FALSE(other->IsOpen()) << mode << ": no ring over the bar";
        TearDown();
        SetUp();
    }
}

// The engine reports a second finger as the mouse's second button: lifting it ends a pinch, and is no
// right click asking for the ring.
TEST_F(MapCameraInputTest, TheEndOfAPinchOpensNoRingInTouchMode)
{
    Game::MapActionMenu* other = MapWithRings(false);
    Camera()->SelectProvinceView(View(2, 3));
    const Vector2 first{kCentre.x - 50.0f, kCentre.y};
    const Vector2 second{kCentre.x + 50.0f, kCentre.y};
    m_Driver->FingerDown(0, first);
    m_Driver->FingerDown(1, second);
    m_Driver->Frame();
    const Vector2 moved{second.x + 60.0f, second.y};
    m_Driver->FingerMove(1, moved);
    m_Driver->Frame();
    m_Driver->FingerUp(1, moved);
    m_Driver->Frame();
    m_Driver->FingerUp(0, first);
    m_Driver->Frames(2);
    EXPECT_FALSE(other->IsOpen()) << "the fingers lifted after a pinch";
}
} // namespace mapcamerainputtests
