// The map's action ring over a built map: where its visible buttons sit, what a second close does, the
// small-screen scale's edge, and the camera's movement closing it.

#include <gtest/gtest.h>

#include <cmath>

#include "Game/Rules/Map/MapModeController.h"
#include "Game/UI/ActionRing/MapActionButton.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Map/MapViewTestSupport.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/CanvasGroup.h"

namespace mapactionmenutests
{
using VantoEngine::Vector2;
using VantoEngine::Vector3;

// Builds rings over the fixture's map and remembers each button with the visibility it is meant to
// have. The flags are applied in a separate step because a button's SetUp sets visible to true; a
// test therefore calls Ring, then ApplyFlags, then opens the ring.
class MapActionMenuTest : public mapviewtestsupport::MapViewTest
{
protected:
    // A ring of `count` buttons, each with the flag given, started over the built map.
    Game::MapActionMenu* Ring(std::initializer_list<bool> shown)
    {
        VantoEngine::GameObject* object = Keep(Game::Authoring::RectObject("Ring", nullptr));
        // Kept inactive while it is put together, so nothing wakes until all the buttons are in
        // place for Start to collect.
        object->SetActive(false);
        auto* ring = object->AddComponent<Game::MapActionMenu>();
        // Ten units of radius per visible button: three buttons give 30, none gives 0.
        ring->radiusCurve = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 10.0f, 100.0f);
        for (bool flag : shown)
        {
            VantoEngine::GameObject* child = Game::Authoring::RectObject("Button", object->get_transform());
            auto* button = child->AddComponent<Game::MapActionButton>();
            // The list runs on across calls, so with two rings the first ring's buttons come
            // first.
            m_Shown.push_back({button, flag});
        }
        object->SetActive(true);
        // The frame lets Start run, which collects the buttons and closes the ring; opened before
        // that, the ring would have no button list.
        m_Driver->Frame();
        return ring;
    }
    void ApplyFlags()
    {
        for (const auto& [button, flag] : m_Shown)
            button->visible = flag;
    }
    std::vector<std::pair<Game::MapActionButton*, bool>> m_Shown;
};

TEST_F(MapActionMenuTest, ThreeVisibleButtonsSitAtAThirdTwoThirdsAndTheTopAndTheHiddenStayInactive)
{
    BuildMap();
    Game::MapActionMenu* ring = Ring({true, false, true, false, true});
    ASSERT_FALSE(ring->IsOpen()) << "closed once started";
    ApplyFlags();
    // This ring has no frame, so KeepFrameOnScreen returns at once and the centre stays exactly at
    // the point given.
    ring->OpenAt(100.0f, 200.0f, 0.0f);
    ASSERT_TRUE(ring->IsOpen());
    // Full easing: the radius reaches the curve's value at three buttons.
    ring->radius = 0.0f;
    // Times a frame of one second this is far above 1, so the clamped easing reaches the target in
    // a single layout.
    ring->radiusSpeed = 1.0e6f;
    ring->Layout(1.0f);
    EXPECT_FLOAT_EQ(30.0f, ring->radius);
    const float pi = 3.1415927f;
    // The flags true, false, true, false, true give the first, third and fifth buttons the places
    // 1, 2 and 3 of three. The first, at 120 degrees, stands near (125.98, 185): right of the
    // centre and below it.
    const float angles[] = {2.0f * pi / 3.0f, 4.0f * pi / 3.0f, 2.0f * pi};
    int k = 0;
    for (const auto& [button, flag] : m_Shown)
    {
        EXPECT_EQ(flag, button->get_gameObject()->get_activeSelf());
        if (!flag)
            continue;
        const Vector3 at = button->get_transform()->get_position();
        EXPECT_NEAR(100.0f + std::sin(angles[k]) * 30.0f, at.x, 1e-3f) << k;
        EXPECT_NEAR(200.0f + std::cos(angles[k]) * 30.0f, at.y, 1e-3f) << k;
        ++k;
    }

    // These buttons have no tween, so Hide deactivates them within the call and the checks need no
    // frame in between.
    ring->HideAll();
    EXPECT_FALSE(ring->IsOpen());
    for (const auto& [button, flag] : m_Shown)
        EXPECT_FALSE(button->get_gameObject()->get_activeSelf());
    // A second close hides nothing again: a button shown by hand stays.
    m_Shown[0].first->get_gameObject()->SetActive(true);
    ring->HideAll();
    EXPECT_TRUE(m_Shown[0].first->get_gameObject()->get_activeSelf());
}

TEST_F(MapActionMenuTest, WithEveryButtonUnavailableTheRadiusEasesToTheCurveAtNoneAndNothingIsPlaced)
{
    BuildMap();
    Game::MapActionMenu* ring = Ring({false, false, false});
    ApplyFlags();
    // An off-centre mark: a placement at radius 0 would move the button to the ring's centre and
    // show up in the comparison below.
    for (const auto& [button, flag] : m_Shown)
        button->get_transform()->set_localPosition({-7.0f, -7.0f, 0.0f}); // the ring's children
    ring->OpenAt(100.0f, 200.0f, 0.0f);
    ASSERT_TRUE(ring->IsOpen());
    // Starts well away from the target, so that reaching 0 proves the easing ran although no
    // button is visible. The button extents are left at zero width, so only the curve decides.
    ring->radius = 50.0f;
    ring->radiusSpeed = 1.0e6f;
    ring->Layout(1.0f);
    EXPECT_FLOAT_EQ(0.0f, ring->radius) << "the curve at no visible button";
    for (const auto& [button, flag] : m_Shown)
    {
        EXPECT_FALSE(button->get_gameObject()->get_activeSelf());
        EXPECT_EQ((Vector3{-7.0f, -7.0f, 0.0f}), button->get_transform()->get_localPosition()) << "not placed";
    }
}

TEST_F(MapActionMenuTest, ClosingAllClosesEveryOpenRingAndASecondCloseChangesNothing)
{
    BuildMap();
    Game::MapActionMenu* first = Ring({true});
    Game::MapActionMenu* second = Ring({true, true});
    ApplyFlags();
    first->OpenAt(100.0f, 200.0f, 0.0f);
    second->OpenAt(300.0f, 200.0f, 0.0f);
    ASSERT_TRUE(first->IsOpen() && second->IsOpen());
    // Both rings entered the static list in their Start, which is how one static call reaches
    // them.
    Game::MapActionMenu::CloseAll();
    EXPECT_FALSE(first->IsOpen());
    EXPECT_FALSE(second->IsOpen());
    for (const auto& [button, flag] : m_Shown)
        EXPECT_FALSE(button->get_gameObject()->get_activeSelf());
    // This button belongs to the first ring. It serves as a probe: had the second CloseAll run the
    // hiding again, the button would be inactive.
    m_Shown[0].first->get_gameObject()->SetActive(true);
    Game::MapActionMenu::CloseAll();
    EXPECT_TRUE(m_Shown[0].first->get_gameObject()->get_activeSelf()) << "closed rings hide nothing again";
}

TEST_F(MapActionMenuTest, OutsideMapModesOneToSixTheRingStaysClosed)
{
    BuildMap();
    Game::MapActionMenu* ring = Ring({true});
    Game::MapModeController* modes = Game::MapModeController::GetCurrent();
    ASSERT_NE(nullptr, modes);
    const int32_t before = modes->GetMode();
    // 0 and 7 lie just outside the allowed range, 1 and 6 are its two ends.
    for (int32_t mode : {0, 7, 1, 6})
    {
        modes->SetMode(mode);
        ring->OpenAtOrigin();
        EXPECT_EQ(mode >= 1 && mode <= 6, ring->IsOpen()) << mode;
        // Closes the ring after each round, so that an open state can come only from that round's
        // own opening.
        ring->HideAll();
    }
    modes->SetMode(before);
}

TEST_F(MapActionMenuTest, ATouchScreenBelowTheWidthUsesTheSmallScale)
{
    BuildMap();
    Game::MapActionMenu* ring = Ring({true});
    ring->smallScreenScale = 0.5f;
    struct Case
    {
        bool touch;
        int32_t width;
        float scale;
    };
    // 1919 and 1920 stand on either side of the default smallScreenWidth, which is itself not
    // small. The last case is narrow but has no touch, so width alone does not count.
    for (const Case& c : {Case{true, 1919, 0.5f}, Case{true, 1920, 1.0f}, Case{false, 1000, 1.0f}})
    {
        // Put back by hand, because ApplyScreenScale leaves an earlier scale in place when its
        // rule does not hold.
        ring->radiusScale = 1.0f;
        ring->ApplyScreenScale(c.touch, c.width);
        EXPECT_FLOAT_EQ(c.scale, ring->radiusScale) << c.width;
    }
}

TEST_F(MapActionMenuTest, ATweenedButtonIsDeactivatedOnlyWhenItsReversePlayEnds)
{
    BuildMap();
    VantoEngine::GameObject* object = Keep(Game::Authoring::RectObject("Tweened", nullptr));
    // Inactive until both components are on it, so that the button's SetUp finds the tween when it
    // looks for one.
    object->SetActive(false);
    object->AddComponent<VantoEngine::CanvasGroup>();
    auto* tween = object->AddComponent<WidgetKit::KitTween>();
    tween->duration = 0.1f;
    auto* button = object->AddComponent<Game::MapActionButton>();
    object->SetActive(true);
    ASSERT_EQ(tween, button->tween) << "found when the button woke";
    m_Updated.push_back(static_cast<NovaBehaviour*>(tween->GetNativePtr()));
    button->Show();
    m_Driver->Frames(10);
    EXPECT_EQ(1.0f, tween->GetFactor());
    button->Hide();
    EXPECT_TRUE(object->get_activeSelf()) << "the reverse play runs first";
    // The two checks bracket the end of the play: after 2 frames it is still running, and by 12 in
    // all it has finished and the listener has deactivated the object.
    m_Driver->Frames(2);
    EXPECT_TRUE(object->get_activeSelf());
    m_Driver->Frames(10);
    EXPECT_FALSE(object->get_activeSelf()) << "deactivated at the end of the reverse play";

    // Without a tween a button goes at once.
    VantoEngine::GameObject* plain = Keep(Game::Authoring::RectObject("Plain", nullptr));
    // Added to an object with no tween, so Hide takes its other branch and no frame has to pass
    // before the check.
    auto* untweened = plain->AddComponent<Game::MapActionButton>();
    untweened->Hide();
    EXPECT_FALSE(plain->get_activeSelf());
}

TEST_F(MapActionMenuTest, MovingTheMapCameraClosesAnOpenRing)
{
    BuildMap();
    Game::MapActionMenu* ring = Ring({true, true});
    m_Updated.push_back(static_cast<NovaBehaviour*>(ring->GetNativePtr()));
    ApplyFlags();
    ring->OpenAtOrigin();
    // Frames without input run Update with an unchanged screen size and no drag, so a closing seen
    // later must come from the drag.
    m_Driver->Frames(2);
    ASSERT_TRUE(ring->IsOpen()) << "a still camera keeps it";
    const Vector2 centre{m_Screen.GetWidth() / 2.0f, m_Screen.GetHeight() / 2.0f};
    m_Driver->PressAt(centre);
    m_Driver->Frame();
    // The pointer moves 80 units while pressed, which the camera takes as a drag; the ring's
    // Update sees IsDragMoving and calls HideAll.
    m_Driver->MoveTo({centre.x + 80.0f, centre.y});
    m_Driver->Frames(3);
    EXPECT_FALSE(ring->IsOpen()) << "the drag closed it";
    // Ends the press, so that the pointer is not left held down when the test is over.
    m_Driver->ReleaseAt({centre.x + 80.0f, centre.y});
    m_Driver->Frame();
}

// Halves go to the even neighbour.
TEST(MapActionButtonScoreTest, ShownScoresRoundWithAnyShareAboveZeroShownAsOne)
{
    struct Case
    {
        float score;
        int32_t shown;
    };
    // 0.4 is the case plain rounding would show as 0, while 0.99 gives 1 either way. 56.5 tells
    // the rule for halves from rounding up, which would give 57; 57.5 gives 58 under both.
    for (const Case& c : {Case{0.0f, 0}, Case{0.4f, 1}, Case{0.99f, 1}, Case{57.4f, 57}, Case{57.6f, 58},
                          Case{57.5f, 58}, Case{56.5f, 56}, Case{100.0f, 100}})
        EXPECT_EQ(c.shown, Game::MapActionButton::ShownScore(c.score)) << c.score;
}
} // namespace mapactionmenutests
