// Picking on the built map through the screen driver and the engine's sphere casts: the click
// threshold, releases over the UI, unowned provinces, clicking the selected province again, clicks
// before play, and the hover, press and long-hold notifications of the interactive layer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Map/MapPointerTarget.h"
#include "Game/UI/Map/MapViewTestSupport.h"
#include "ScriptingAPI/Physics/BoxCollider.h"

namespace
{
// Shared by all recording targets, so the order of calls between two targets can be checked.
// Entries read like "enter First".
std::vector<std::string> s_PickingLog;

// A pointer target that writes what it is told, named by its object.
class RecordingPointerTarget final : public Game::MapPointerTarget
{
    SCRIPTRT_MANAGED_CLASS(RecordingPointerTarget)
public:
    // Set by the test to choose which branch the touch hover step takes.
    bool highlighted = false;

    bool IsHighlighted() override { return highlighted; }
    void OnHoverEnter() override { Note("enter"); }
    void OnHoverExit() override { Note("exit"); }
    void OnPress() override { Note("press"); }

private:
    void Note(const char* what)
    {
        s_PickingLog.push_back(std::string(what) + " " + scriptrt::StringToUTF8(get_name()));
    }
};
} // namespace

SCRIPTRT_CLASS(RecordingPointerTarget, "Game.dll", "GameTests", "RecordingPointerTarget", Game::MapPointerTarget) {}

namespace mappickingtests
{
using Game::ProvinceView;
using VantoEngine::Vector2;
using VantoEngine::Vector3;

class MapPickingTest : public mapviewtestsupport::MapViewTest
{
protected:
    void SetUp() override
    {
        // The two logs are static and outlive the fixture object, so they are emptied here;
        // otherwise a test would see the entries of the one before.
        MapViewTest::SetUp();
        s_PickingLog.clear();
        s_Clicks.clear();
    }

    Vector2 PointOf(ProvinceView* view) const { return ScreenPoint(view->GetAnchorPosition()); }

    // Down at the point, moved by `travel` pixels, up there: a frame each.
    void Click(Vector2 point, float travel = 0.0f)
    {
        // Each step gets its own frame because button down and button up are each seen in a single
        // frame. Without travel the move is left out, which makes two frames instead of three.
        m_Driver->PressAt(point);
        m_Driver->Frame();
        const Vector2 to{point.x + travel, point.y};
        if (travel != 0.0f)
        {
            m_Driver->MoveTo(to);
            m_Driver->Frame();
        }
        m_Driver->ReleaseAt(to);
        m_Driver->Frame();
    }

    // Call it after BuildMap, since it adds the listener to the built map's camera.
    void ListenToClicks() { Camera()->ProvinceButtonClicked.Add(nullptr, &Clicked); }
    static void Clicked(scriptrt::ManagedObject*, ProvinceView* view, bool right) { s_Clicks.push_back({view, right}); }

    // An interactive map object over the province's cell: the pointer-target tag on layer 8.
    RecordingPointerTarget* Target(const char* name, ProvinceView* over)
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew(name)));
        // Raised 0.2 above the anchor with a box 0.1 thick, so the box spans 0.15 to 0.25 above
        // the anchor and stays clear of it.
        holder->get_transform()->set_position(over->GetAnchorPosition() + Vector3{0.0f, 0.2f, 0.0f});
        holder->set_layer(Game::MapNames::kInteractiveLayer);
        holder->set_tag(scriptrt::StringNew(Game::MapNames::kPointerTargetTag));
        holder->AddComponent<VantoEngine::BoxCollider>()->set_size({1.0f, 0.1f, 1.0f});
        return holder->AddComponent<RecordingPointerTarget>();
    }

    struct ClickRecord
    {
        ProvinceView* view;
        bool right;
    };
    // Static because the listener is a plain static function with no fixture to write to.
    static inline std::vector<ClickRecord> s_Clicks;
};

TEST_F(MapPickingTest, AReleaseWithinTheClickThresholdSelectsTheProvinceUnderThePointerAndBeyondItNothing)
{
    struct Case
    {
        float travel;
        bool selects;
    };
    // Zero and one pixel of travel lie within the click threshold, three pixels beyond it.
    for (const Case& test : {Case{0.0f, true}, Case{1.0f, true}, Case{3.0f, false}})
    {
        BuildMap();
        LookAt({0.0f, 0.0f, 0.0f});
        ListenToClicks();
        ProvinceView* view = View(2, 3);
        Click(PointOf(view), test.travel);
        EXPECT_EQ(test.selects ? view : nullptr, Camera()->GetSelectedView()) << test.travel << " pixels";
        EXPECT_EQ(test.selects ? m_Owner : nullptr, Camera()->GetFocusedNation()) << test.travel;
        // An assertion, not an expectation, because the first entry is read just below.
        ASSERT_EQ(test.selects ? 1u : 0u, s_Clicks.size()) << test.travel;
        if (test.selects)
        {
            EXPECT_EQ(view, s_Clicks[0].view);
            EXPECT_FALSE(s_Clicks[0].right);
            EXPECT_TRUE(view->IsSelected());
        }
        // Gives the next case a fresh map and empty logs. Ending on SetUp also leaves a set-up
        // fixture for the TearDown that the test framework runs after the body.
        TearDown();
        SetUp();
    }
}

TEST_F(MapPickingTest, AReleaseOverTheUiSelectsNothingAndKeepsTheTooltipWhichAMapClickHides)
{
    BuildMap(false, false, true);
    LookAt({0.0f, 0.0f, 0.0f});
    Game::TooltipPanel* tooltip = Game::PanelManager::GetInstance()->GetTooltipPanel();
    ASSERT_NE(nullptr, tooltip);
    // The tooltip's owner: a map click takes the tooltip from it (and hides it).
    VantoEngine::GameObject* owner = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("TipOwner")));
    // Gives the tooltip an anchor that can be lost, so its survival after the first click and its
    // loss after the second both show.
    tooltip->SetAnchor(owner);
    // The time bar's speed toggles are UI; the map lies under them.
    VantoEngine::GameObject* pause = Game::Testing::ScreenDriver::Find("HudCanvas/TimeBar/Pause");
    ASSERT_NE(nullptr, pause);
    // The release is stopped by the UI test in UpdateClick, ahead of the tooltip and the cast, so
    // neither the selection nor the anchor changes.
    Click(Game::Testing::ScreenDriver::ScreenCentre(pause));
    EXPECT_EQ(nullptr, Camera()->GetSelectedView());
    EXPECT_EQ(owner, tooltip->GetAnchor()) << "a release over the UI leaves the tooltip";

    // The same gesture away from the controls, which shows that the first one failed because of
    // the UI.
    Click(PointOf(View(2, 3)));
    EXPECT_EQ(View(2, 3), Camera()->GetSelectedView());
    EXPECT_EQ(nullptr, tooltip->GetAnchor()) << "a click on the map";
    EXPECT_FALSE(tooltip->IsShown());
}

TEST_F(MapPickingTest, AnUnownedProvinceChangesNothing)
{
    BuildMap(false, true);
    LookAt({0.0f, 0.0f, 0.0f});
    ListenToClicks();
    ProvinceView* view = View(2, 3);
    // The pick finds the view, but the click handler returns at the missing owner, before the
    // selection is set and before either event.
    Click(PointOf(view));
    EXPECT_EQ(nullptr, Camera()->GetSelectedView());
    EXPECT_FALSE(view->IsSelected());
    EXPECT_TRUE(s_Clicks.empty());
}

TEST_F(MapPickingTest, TheSelectedProvinceAgainReappliesTheHighlightAndCallsBackWithoutRepaintingTheMap)
{
    BuildMap();
    LookAt({0.0f, 0.0f, 0.0f});
    ListenToClicks();
    ProvinceView* view = View(2, 3);
    Click(PointOf(view));
    ASSERT_EQ(view, Camera()->GetSelectedView());
    // A colour no map mode paints: a repaint would replace it.
    ProvinceView* other = View(0, 3);
    other->SetBaseColor(0.123f, 0.456f, 0.789f);
    // Takes off only the view's highlight; the camera still holds it as selected. The next click
    // therefore goes down the path for an unchanged selection and has to bring the highlight back.
    view->Deselect();
    Click(PointOf(view));
    EXPECT_TRUE(view->IsSelected()) << "the highlight again";
    EXPECT_EQ(view->GetSelectionColor(), view->GetCurrentMainColor());
    // One entry from each of the two clicks.
    EXPECT_EQ(2u, s_Clicks.size()) << "the callbacks again";
    // The map mode refresh runs only when the selection changes, so the odd colour has to survive.
    EXPECT_NEAR(0.123f, other->GetBaseColor().r, 1e-6f) << "no repaint";
}

TEST_F(MapPickingTest, BeforePlayAClickSelectsNothingWithoutAnOpenNationChoice)
{
    BuildMap();
    LookAt({0.0f, 0.0f, 0.0f});
    // Any state other than the playing one fails the check in UpdateClick, which then depends on
    // the scenario selection being open.
    m_Session->SetGameState(Game::GameSession::kStatePlaying - 1);
    Click(PointOf(View(2, 3)));
    EXPECT_EQ(nullptr, Camera()->GetSelectedView()) << "no scenario leaves the choice open";
    m_Session->SetGameState(Game::GameSession::kStatePlaying);
    // The same click at the same point now selects, so the game state alone held back the first
    // one.
    Click(PointOf(View(2, 3)));
    EXPECT_EQ(View(2, 3), Camera()->GetSelectedView());
}

TEST_F(MapPickingTest, MouseHoverSendsEnterToTheNewTargetThenExitToTheOld)
{
    BuildMap(true);
    LookAt({0.0f, 0.0f, 0.0f});
    RecordingPointerTarget* first = Target("First", View(2, 3));
    Target("Second", View(2, 4));
    const auto hoverAt = [&](Vector2 point)
    {
        SetMouse(point.x, point.y);
        m_Driver->Frame();
    };
    hoverAt(PointOf(View(2, 3)));
    hoverAt(PointOf(View(2, 4)));
    hoverAt(PointOf(View(1, 0))); // no target there
    // Entering First has no old target to leave. The step to Second sends enter before exit, and
    // the last move, onto no target, sends only the exit.
    EXPECT_EQ((std::vector<std::string>{"enter First", "enter Second", "exit First", "exit Second"}), s_PickingLog);

    s_PickingLog.clear();
    // First stays on the interactive layer, so the cast still hits it; only the tag check turns it
    // away.
    first->get_gameObject()->set_tag(scriptrt::StringNew(Game::MapNames::kProvinceTag));
    hoverAt(PointOf(View(2, 4)));
    // Moving onto the retagged object counts as leaving: Second gets its exit, and First hears
    // nothing.
    hoverAt(PointOf(View(2, 3)));
    EXPECT_EQ((std::vector<std::string>{"enter Second", "exit Second"}), s_PickingLog)
        << "an untagged object is no target";
}

TEST_F(MapPickingTest, TouchALongHoldOnAHighlightedTargetHoversEveryFrameAndAShortTapPresses)
{
    BuildMap();
    LookAt({0.0f, 0.0f, 0.0f});
    RecordingPointerTarget* target = Target("Target", View(2, 3));
    // Highlighted from the start, so the down must not press and the outcome depends on how long
    // the touch is held.
    target->highlighted = true;
    const Vector2 point = PointOf(View(2, 3));
    m_Driver->PressAt(point);
    m_Driver->Frame(); // down: no press on a highlighted target
    // Drops whatever the down frame wrote, so that the log holds the held frames alone.
    s_PickingLog.clear();
    constexpr int kHeldFrames = 40; // 0.8 s
    m_Driver->Frames(kHeldFrames);
    // The frames left once the hold time has passed the limit, at 0.02 s a frame. A limit of 0.5
    // s, for example, would use up 25 of the 40 frames and leave 15 enters. The tolerance of one
    // covers rounding at the limit.
    const int afterLongHold = kHeldFrames - static_cast<int>(Camera()->longHoldTime / kFrameTime);
    EXPECT_NEAR(afterLongHold, static_cast<int>(s_PickingLog.size()), 1) << "hover every frame past the long hold";
    for (const std::string& entry : s_PickingLog)
        EXPECT_EQ("enter Target", entry);
    m_Driver->ReleaseAt(point);
    m_Driver->Frame();

    // The release after the long hold sends one more enter, which is dropped here before the short
    // tap.
    s_PickingLog.clear();
    m_Driver->PressAt(point);
    m_Driver->Frame();
    m_Driver->ReleaseAt(point);
    m_Driver->Frame();
    // The down sends an exit to last frame's target, here the same object, and sets the hold time
    // to zero. The release a frame later is still under the limit, so it presses.
    EXPECT_EQ((std::vector<std::string>{"exit Target", "press Target"}), s_PickingLog)
        << "the down ends the last hover; the short tap presses";
}
} // namespace mappickingtests
