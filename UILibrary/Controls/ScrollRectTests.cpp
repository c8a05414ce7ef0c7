/*
 * Checks a scroll rect by calling its pointer handlers directly and advancing time in fixed
 * frames, then reading back the content's anchored position, the velocity, the bars and the
 * reported positions. The handlers move the content at once; springing, coasting, velocity
 * estimates and position reports come from the late update, so a test that needs them must step a
 * frame after its input. Most tests step once before acting, so that the scroll rect has measured
 * the content. Reports land in static storage on a probe, which the fixture clears around each
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Scripting/NovaBehaviour.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/ControlTestSupport.h"
#include "UILibrary/Controls/ScrollRect.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/EventSystem/EventDispatch.h"
#include "UILibrary/EventSystem/EventSystemTestSupport.h"
#include "UILibrary/Graphics/Image.h"

namespace scrollrecttests
{
using controltests::PointerAt;
using uilibrarytests::Raised;
using VantoEngine::GameObject;
using VantoEngine::RectTransform;
using VantoEngine::Vector2;
using VantoEngine::UI::Scrollbar;
using VantoEngine::UI::ScrollbarShowMode;
using VantoEngine::UI::ScrollMovement;
using VantoEngine::UI::ScrollRect;

constexpr double kScrollFrameStep = 1.0 / 60.0;

// The positions the scroll rect reported, in order.
class ScrollPositionProbe final : public VantoEngine::UI::WidgetBehaviour
{
    // The record and the callback are static, so a test reaches them without holding the probe
    // component that the listener was built on.
    SCRIPTRT_MANAGED_CLASS(ScrollPositionProbe)
public:
    void OnPosition(Vector2 position)
    {
        // Recorded before the callback runs, so a callback that causes another report cannot put
        // the later position ahead of this one.
        s_Reported.push_back(position);
        if (s_OnReport != nullptr)
            s_OnReport(position);
    }
    static inline std::vector<Vector2> s_Reported;
    // A plain function pointer takes only lambdas without captures; a test that needs its scroll
    // rect inside the callback has to reach it through a static.
    static inline void (*s_OnReport)(Vector2) = nullptr; // run after each report is recorded
};
SCRIPTRT_CLASS(ScrollPositionProbe, eventsystemtests::kEventSystemTestAssembly, "UITests", "ScrollPositionProbe",
               VantoEngine::UI::WidgetBehaviour)
{
    // The listeners look this method up by the string "OnPosition" with one parameter, so the name
    // here and in those lookups must change together.
    c.AddMethod<&ScrollPositionProbe::OnPosition>("OnPosition");
}
constexpr float kScrollView = 200.0f;

// A 200 x 200 scroll rect centred on an 800 x 600 screen (y 200 to 400), a viewport spanning it, and a
// content 200 wide and 1000 tall hung from the viewport's top: its anchored y runs from 0 (top shown)
// to 800 (bottom shown).
class ScrollRectTest : public controltests::ControlEngineTest
{
protected:
    void SetUp() override
    {
        ControlEngineTest::SetUp();
        m_Time.SetMaximumTimestep(1.0f);
        GameObject* object = MakeRectObject("Scroll", m_Canvas);
        RectOf(object)->set_sizeDelta({kScrollView, kScrollView});
        m_Scroll = AddBehaviour<ScrollRect>(object);
        m_View = RectOf(Spanning("Viewport", object));
        m_Content = RectOf(MakeRectObject("Content", m_View->get_gameObject()));
        // Anchors and pivot all sit at the top centre, so the anchored y is how far the content's
        // top stands above the view's top. The normalised vertical position is then 1 - y / 800: y
        // = 16 reads 0.98, y = 800 reads 0.
        m_Content->set_anchorMin({0.5f, 1.0f});
        m_Content->set_anchorMax({0.5f, 1.0f});
        m_Content->set_pivot({0.5f, 1.0f});
        m_Content->set_sizeDelta({kScrollView, 1000.0f});
        m_Scroll->set_viewport(m_View);
        m_Scroll->set_content(m_Content);
        ScrollPositionProbe::s_Reported.clear();
    }
    void TearDown() override
    {
        ScrollPositionProbe::s_Reported.clear();
        // A callback left set would run in the next test that uses the probe, with a scroll rect
        // that belongs to this one.
        ScrollPositionProbe::s_OnReport = nullptr;
        ControlEngineTest::TearDown();
    }
    // One frame at the fixed step, the scroll rect's late update last.
    void Step()
    {
        // The frame comes first because the late update works from that frame's time step; the
        // late update is called by hand through the native behaviour behind the managed object.
        Frame(kScrollFrameStep);
        static_cast<::NovaBehaviour*>(m_Scroll->GetNativePtr())->LateUpdate();
    }
    float ContentY() { return m_Content->get_anchoredPosition().y; }
    // Leaves the drag open: no end is sent, so a late update that follows is still a drag frame. A
    // test that wants the spring or coasting calls OnEndDrag itself.
    void Drag(Vector2 from, Vector2 to)
    {
        m_Scroll->OnPotentialDrag(PointerAt(m_EventSystem, from));
        m_Scroll->OnBeginDrag(PointerAt(m_EventSystem, from));
        m_Scroll->OnDrag(PointerAt(m_EventSystem, to));
    }
    // Calls the handler without running a frame, so several wheel events can fall within one
    // frame. The pointer is at the centre of the scroll rect.
    void Wheel(Vector2 delta)
    {
        auto* data = PointerAt(m_EventSystem, {400.0f, 300.0f});
        data->set_scrollDelta(delta);
        m_Scroll->OnScroll(data);
    }
    // Counts the listeners added at run time on the bar's event, so a second registration of the
    // same scroll rect shows as 2.
    static int32_t ListenersOn(Scrollbar* bar) { return bar->get_valueChanged()->calls->runtimeCalls->Count(); }
    // The image gives the bar a graphic, which the expanding-bar test depends on to mark the
    // layout when the bar shows or hides.
    Scrollbar* MakeBar(const char* name, GameObject* parent)
    {
        GameObject* object = MakeRectObject(name, parent);
        AddBehaviour<VantoEngine::UI::Image>(object);
        return AddBehaviour<Scrollbar>(object);
    }

    ScrollRect* m_Scroll = nullptr;
    RectTransform* m_View = nullptr;
    RectTransform* m_Content = nullptr;
};

TEST_F(ScrollRectTest, AnElasticOverDragOfThreeViewsShowsAboutSixTenthsOfAViewAndSpringsBack)
{
    Scrollbar* bar = MakeBar("Vertical", m_Canvas);
    m_Scroll->set_verticalBar(bar);
    Step();
    EXPECT_FLOAT_EQ(0.2f, bar->get_handleSize()) << "200 of 1000 shown";
    Drag({400.0f, 300.0f}, {400.0f, 300.0f - 3.0f * kScrollView});
    // The over-drag is damped as 1 - 1 / (d * 0.55 / view + 1), in views. Here d is 600 and the
    // view 200, so 1 - 1 / 2.65 = 0.623 of a view, and the content stands about 124.5 units below
    // its top limit.
    const float shown = 1.0f - 1.0f / (3.0f * 0.55f + 1.0f);
    EXPECT_NEAR(0.623f, shown, 1e-3f);
    EXPECT_NEAR(-shown * kScrollView, ContentY(), 1e-3f);
    Step(); // a drag frame: only the velocity is estimated
    EXPECT_NEAR(-shown * kScrollView, ContentY(), 1e-3f);
    // The part of the view left empty by the over-drag no longer counts as shown: (200 - 124.5) /
    // 1000 gives a handle of about 0.075 instead of 0.2.
    EXPECT_NEAR((kScrollView - shown * kScrollView) / 1000.0f, bar->get_handleSize(), 1e-5f)
        << "the bar shrinks by the over-drag";

    m_Scroll->OnEndDrag(PointerAt(m_EventSystem, {400.0f, 300.0f}));
    float previous = ContentY();
    for (int i = 0; i < 120; ++i)
    {
        Step();
        // The content climbs from about -124.5 towards 0, so each frame's y must not fall below
        // the last; the 1e-4 only absorbs rounding.
        EXPECT_GE(ContentY(), previous - 1e-4f) << "the spring approaches without overshoot, frame " << i;
        previous = ContentY();
    }
    EXPECT_NEAR(0.0f, ContentY(), 0.1f);
    EXPECT_EQ(0.0f, m_Scroll->get_velocity().y) << "a spring slower than 1 unit/s stops";
}

TEST_F(ScrollRectTest, InertiaKeepsTheDecelerationRateOfTheVelocityAfterOneSecondAndStopsBelowOneUnit)
{
    // Unbounded keeps the spring and the clamp out of the measurement, leaving deceleration alone
    // to act on the velocity.
    m_Scroll->set_movement(ScrollMovement::Unbounded);
    Step();
    m_Scroll->set_velocity({0.0f, 1000.0f});
    double travelled = 0.0;
    for (int i = 1; i <= 60; ++i)
    {
        // The sum starts at i = 1 because a frame slows the velocity first and moves by the slowed
        // value: the first frame goes from 1000 to about 967.2 and moves the content 16.12 units,
        // not 16.67.
        travelled += 1000.0 * std::pow(0.135, i / 60.0) / 60.0;
        Step();
    }
    EXPECT_NEAR(135.0f, m_Scroll->get_velocity().y, 0.05f);
    EXPECT_NEAR(travelled, ContentY(), 0.05);
    float slowest = m_Scroll->get_velocity().y;
    // From 135 units/s the speed takes about 147 frames to fall below 1; the cap of 600 ends the
    // loop if it never reaches zero. The speed is read before each step, so the last non-zero
    // value survives the step that stops it.
    for (int i = 0; i < 600 && m_Scroll->get_velocity().y != 0.0f; ++i)
    {
        slowest = m_Scroll->get_velocity().y;
        Step();
    }
    EXPECT_EQ(0.0f, m_Scroll->get_velocity().y);
    EXPECT_GE(slowest, 1.0f) << "the last speed kept was at least 1 unit/s";
    const float stopped = ContentY();
    Step();
    EXPECT_EQ(stopped, ContentY());
}

TEST_F(ScrollRectTest, ADragReleasedInMotionCoastsAtTheSpeedItWasDraggedAt)
{
    Step();
    auto* data = PointerAt(m_EventSystem, {400.0f, 300.0f});
    m_Scroll->OnBeginDrag(data);
    // One late update follows each drag event, so every frame measures 5 units in 1/60 s. The
    // estimate starts at 0 and closes a sixth of the gap each time: 50, then 91.7, and about 298.7
    // after 30 frames. The 150 units travelled stay inside the 800 range, so no limit damps the
    // drag.
    for (int i = 1; i <= 30; ++i)
    {
        data->set_position({400.0f, 300.0f + 5.0f * float(i)}); // 5 units a frame: 300 a second
        m_Scroll->OnDrag(data);
        Step();
    }
    // Each frame takes a sixth of the way towards the measured speed.
    EXPECT_NEAR(300.0f * (1.0f - std::pow(5.0f / 6.0f, 30.0f)), m_Scroll->get_velocity().y, 0.5f);
    m_Scroll->OnEndDrag(data);
    const float released = ContentY();
    const float speed = m_Scroll->get_velocity().y;
    Step();
    EXPECT_NEAR(speed * std::pow(0.135f, 1.0f / 60.0f), m_Scroll->get_velocity().y, 1e-3f) << "decelerating";
    EXPECT_NEAR(released + m_Scroll->get_velocity().y / 60.0f, ContentY(), 1e-3f) << "coasting";
}

TEST_F(ScrollRectTest, AFrameWithoutTimeLeavesTheDragVelocityAsItWas)
{
    Step();
    auto* data = PointerAt(m_EventSystem, {400.0f, 300.0f});
    m_Scroll->OnBeginDrag(data);
    data->set_position({400.0f, 310.0f});
    m_Scroll->OnDrag(data);
    // The content has moved 10 units while no time passes, so a speed taken as distance over time
    // would divide by zero. The late update must leave the velocity at its earlier 0.
    Frame(0.0);
    static_cast<::NovaBehaviour*>(m_Scroll->GetNativePtr())->LateUpdate();
    EXPECT_TRUE(std::isfinite(m_Scroll->get_velocity().y)) << m_Scroll->get_velocity().y;
    EXPECT_EQ(0.0f, m_Scroll->get_velocity().y);
}

// Disabled mid-drag, the scroll rect hears no end of the drag; enabled again it springs back.
TEST_F(ScrollRectTest, AnOverDragCutShortByDisablingSpringsBackOnceEnabledAgain)
{
    Step();
    Drag({400.0f, 300.0f}, {400.0f, 200.0f});
    // A pull of 100 units is damped to 200 * (1 - 1 / 1.275), about 43 units past the limit, which
    // leaves the spring a clear distance to recover.
    EXPECT_LT(ContentY(), -10.0f);
    m_Scroll->set_enabled(false);
    // Sent through the dispatch so that the disabled state decides whether the handler runs;
    // calling OnEndDrag directly would reach it regardless.
    VantoEngine::UI::EventDispatch::Execute(m_Scroll->get_gameObject(), PointerAt(m_EventSystem, {400.0f, 200.0f}),
                                            VantoEngine::UI::EventDispatch::get_endDragCall());
    // A drag still counted as open would hold the content out of place, since drag frames do not
    // spring. The 120 frames give it two seconds to settle.
    m_Scroll->set_enabled(true);
    for (int i = 0; i < 120; ++i)
        Step();
    EXPECT_NEAR(0.0f, ContentY(), 0.1f);
}

TEST_F(ScrollRectTest, ThePositionIsReportedOnceInTheFrameAfterItChangesAndNotWhileItRests)
{
    m_Scroll->get_valueChanged()->AddListener(VantoEngine::EventAction<Vector2>::Create(
        AddBehaviour<ScrollPositionProbe>(m_Canvas),
        scriptrt::ClassGetMethodFromName(ScrollPositionProbe::StaticClass(), "OnPosition", 1)));
    Step();
    // Discards whatever the first frame reported while the layout settled, so the counts below
    // cover only the test's own moves.
    ScrollPositionProbe::s_Reported.clear();
    Step();
    EXPECT_TRUE(ScrollPositionProbe::s_Reported.empty()) << "at rest";
    Wheel({0.0f, -8.0f});
    Wheel({0.0f, -8.0f});
    EXPECT_TRUE(ScrollPositionProbe::s_Reported.empty()) << "reported from the late update only";
    Step();
    // Two wheel events of 8 units in one frame give a single report carrying their sum, 16 units.
    ASSERT_EQ(1u, ScrollPositionProbe::s_Reported.size());
    EXPECT_NEAR(1.0f - 16.0f / 800.0f, ScrollPositionProbe::s_Reported[0].y, 1e-5f);
    Step();
    EXPECT_EQ(1u, ScrollPositionProbe::s_Reported.size());
}

// A listener that moves the content on hearing a position: the move is reported, and the bar follows it.
TEST_F(ScrollRectTest, AMoveMadeByAPositionListenerIsReportedAndTheBarFollowsIt)
{
    Scrollbar* bar = MakeBar("Vertical", m_Canvas);
    m_Scroll->set_verticalBar(bar);
    m_Scroll->get_valueChanged()->AddListener(VantoEngine::EventAction<Vector2>::Create(
        AddBehaviour<ScrollPositionProbe>(m_Canvas),
        scriptrt::ClassGetMethodFromName(ScrollPositionProbe::StaticClass(), "OnPosition", 1)));
    // The callback is a captureless lambda, so it finds the scroll rect through this static, set
    // again on each run.
    static ScrollRect* s_Snapping = nullptr;
    s_Snapping = m_Scroll;
    Step();
    ScrollPositionProbe::s_Reported.clear();
    ScrollPositionProbe::s_OnReport = [](Vector2 position)
    {
        // The band stops the snapping from repeating: the wheel puts the content at 400, reported
        // as 0.5 and snapped; the resulting 0 lies outside the band and is only recorded.
        if (position.y > 0.1f && position.y < 0.9f)
            s_Snapping->set_verticalNormalizedPosition(0.0f); // snaps to the bottom
    };
    Wheel({0.0f, -400.0f});
    Step();
    // The listener's own move needs a further late update to be reported, which makes the second
    // of the two reports.
    Step();
    EXPECT_NEAR(800.0f, ContentY(), 1e-3f);
    ASSERT_EQ(2u, ScrollPositionProbe::s_Reported.size());
    EXPECT_NEAR(0.0f, ScrollPositionProbe::s_Reported[1].y, 1e-5f);
    EXPECT_NEAR(0.0f, bar->get_value(), 1e-5f);
}

TEST_F(ScrollRectTest, ClampedContentNeverLeavesTheViewByDragWheelOrCoasting)
{
    m_Scroll->set_movement(ScrollMovement::Clamped);
    Step();
    Drag({400.0f, 300.0f}, {400.0f, -300.0f});
    EXPECT_EQ(0.0f, ContentY()) << "dragged down past the top";
    // Starts afresh from the top, where the first drag was held, and asks for 5000 units of a
    // range of 800.
    Drag({400.0f, 300.0f}, {400.0f, 300.0f + 5000.0f});
    EXPECT_NEAR(800.0f, ContentY(), 1e-3f) << "dragged up past the bottom";
    m_Scroll->OnEndDrag(PointerAt(m_EventSystem, {400.0f, 300.0f}));

    Wheel({0.0f, 5000.0f});
    EXPECT_NEAR(0.0f, ContentY(), 1e-3f) << "wheel up past the top";
    Wheel({0.0f, -5000.0f});
    EXPECT_NEAR(800.0f, ContentY(), 1e-3f) << "wheel down past the bottom";

    Wheel({0.0f, 5000.0f});
    // The content already rests at its top limit, and this speed would carry it over 1600 units
    // past it in a single frame.
    m_Scroll->set_velocity({0.0f, -100000.0f});
    for (int i = 0; i < 30; ++i)
    {
        Step();
        EXPECT_GE(ContentY(), -1e-3f) << "coasting, frame " << i;
        EXPECT_LE(ContentY(), 800.0f + 1e-3f) << "coasting, frame " << i;
    }
}

TEST_F(ScrollRectTest, AVerticalOnlyViewScrollsByTheLargerHorizontalWheelDelta)
{
    m_Scroll->set_horizontal(false);
    m_Scroll->set_scrollSensitivity(2.0f);
    Step();
    // The horizontal 6 outweighs the vertical 2 and takes its place: 6 * 2 moves the content up to
    // 12. In the next event the vertical 3 is larger and moves it back by 3 * 2, to 6.
    Wheel({6.0f, 2.0f});
    EXPECT_NEAR(12.0f, ContentY(), 1e-4f);
    EXPECT_EQ(0.0f, m_Content->get_anchoredPosition().x);
    Wheel({1.0f, 3.0f});
    EXPECT_NEAR(6.0f, ContentY(), 1e-4f) << "the vertical delta, wheel up moving the content down";
}

TEST_F(ScrollRectTest, ANormalisedPositionThatMovesTheContentByAHundredthOrLessIsIgnored)
{
    Step();
    EXPECT_FLOAT_EQ(1.0f, m_Scroll->get_verticalNormalizedPosition()) << "the top shown";
    m_Scroll->set_verticalNormalizedPosition(1.0f - 0.00001f); // 0.008 units
    EXPECT_EQ(0.0f, ContentY());
    m_Scroll->set_verticalNormalizedPosition(1.0f - 0.0001f); // 0.08 units
    EXPECT_NEAR(0.08f, ContentY(), 1e-3f);
    m_Scroll->set_verticalNormalizedPosition(0.0f);
    EXPECT_NEAR(800.0f, ContentY(), 1e-3f) << "the bottom shown";
}

TEST_F(ScrollRectTest, ANormalisedPositionThatIsNoNumberOrInfiniteLeavesTheContentWhereItIs)
{
    Step();
    // Starts midway, at y = 400, so a fallback to either end would show as well as a position that
    // is not finite.
    m_Scroll->set_verticalNormalizedPosition(0.5f);
    const Vector2 placed = m_Content->get_anchoredPosition();
    constexpr float kInfinite = std::numeric_limits<float>::infinity();
    for (const Vector2 value : {Vector2{std::nanf(""), std::nanf("")}, Vector2{kInfinite, -kInfinite}})
    {
        m_Scroll->set_normalizedPosition(value);
        EXPECT_TRUE(m_Content->get_anchoredPosition() == placed) << value.x;
    }
}

TEST_F(ScrollRectTest, AWheelOrMotionOfNoFinitePlaceLeavesTheContentWhereItIs)
{
    constexpr float kInfinite = std::numeric_limits<float>::infinity();
    for (const ScrollMovement movement : {ScrollMovement::Unbounded, ScrollMovement::Elastic, ScrollMovement::Clamped})
    {
        m_Scroll->set_movement(movement);
        // A place inside the range 0 to 800, so neither the spring nor the clamp has a reason to
        // move the content, and one expected position serves all three movements.
        m_Content->set_anchoredPosition({0.0f, 100.0f});
        Step();
        m_Scroll->set_scrollSensitivity(kInfinite);
        Wheel({0.0f, -1.0f});
        m_Scroll->set_scrollSensitivity(1.0f);
        Wheel({std::nanf(""), std::nanf("")});
        // A negative rate raised to a fractional power of a second is not a number, so the
        // velocity turns unusable within the frame although it was set to a finite 500.
        m_Scroll->set_decelerationRate(-1.0f);
        m_Scroll->set_velocity({0.0f, 500.0f});
        Step();
        m_Scroll->set_decelerationRate(0.135f);
        m_Scroll->set_velocity({0.0f, kInfinite});
        Step();
        EXPECT_TRUE(m_Content->get_anchoredPosition() == (Vector2{0.0f, 100.0f})) << int(movement) << " " << ContentY();
    }
}

TEST_F(ScrollRectTest, ContentSmallerThanTheViewCountsAsFillingItAndStaysPut)
{
    m_Content->set_sizeDelta({100.0f, 100.0f});
    Step();
    EXPECT_EQ(0.0f, m_Scroll->get_horizontalNormalizedPosition());
    EXPECT_TRUE(m_Scroll->OffsetToLimits({0.0f, 0.0f}) == (Vector2{0.0f, 0.0f}));
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_TRUE(m_Content->get_anchoredPosition() == (Vector2{0.0f, 0.0f}));
    // The centred content now spans -110 to -10 from the view's middle while the view starts at
    // -100. With no range to divide by, the position is either 0 or 1, depending on which left
    // edge lies further right.
    m_Content->set_anchoredPosition({-60.0f, 0.0f});
    EXPECT_EQ(1.0f, m_Scroll->get_horizontalNormalizedPosition()) << "the view's left edge right of the content's";
}

// The bar hides while the content fits and the view spans the whole width; once the content is taller the
// bar shows and the view leaves it its width and the spacing. The bar's own graphic marks the layout when
// it shows or hides, which reaches the scroll rect's layout pass because the scroll rect counts as a group.
TEST_F(ScrollRectTest, AnExpandingBarHidesWhileTheContentFitsAndTheViewNarrowsWhenItShows)
{
    Scrollbar* bar = MakeBar("Vertical", m_Scroll->get_gameObject());
    RectTransform* barRect = RectOf(bar->get_gameObject());
    barRect->set_anchorMin({1.0f, 0.0f});
    barRect->set_anchorMax({1.0f, 1.0f});
    barRect->set_pivot({1.0f, 0.5f});
    barRect->set_sizeDelta({20.0f, 0.0f});
    m_Content->set_sizeDelta({kScrollView, 150.0f});
    m_Scroll->set_verticalBar(bar);
    m_Scroll->set_verticalBarShowMode(ScrollbarShowMode::WhenNeededExpandView);
    m_Scroll->set_verticalBarSpacing(5.0f);
    // The view's width changes in the layout pass, not in the late update, so each width check
    // below follows a rebuild.
    RunCanvasRebuild();
    Step();
    RunCanvasRebuild();
    EXPECT_FALSE(bar->get_gameObject()->get_activeSelf()) << "the content fits";
    EXPECT_EQ(kScrollView, m_View->get_rect().get_width());

    // A late update decides on the bar from the bounds it took the frame before.
    m_Content->set_sizeDelta({kScrollView, 1000.0f});
    Step();
    Step();
    EXPECT_TRUE(bar->get_gameObject()->get_activeSelf());
    RunCanvasRebuild();
    EXPECT_EQ(kScrollView - 25.0f, m_View->get_rect().get_width()) << "the bar's width and the spacing";

    m_Content->set_sizeDelta({kScrollView, 150.0f});
    Step();
    Step();
    RunCanvasRebuild();
    EXPECT_FALSE(bar->get_gameObject()->get_activeSelf());
    EXPECT_EQ(kScrollView, m_View->get_rect().get_width());
}

// A scrollbar on a transform that is no rectangle has no rectangle to place beside the expanding one.
TEST_F(ScrollRectTest, ABarOnAPlainTransformIsLeftUnplacedBesideAnExpandingBar)
{
    Scrollbar* vertical = MakeBar("Vertical", m_Scroll->get_gameObject());
    RectOf(vertical->get_gameObject())->set_sizeDelta({20.0f, 0.0f});
    m_Scroll->set_verticalBar(vertical);
    m_Scroll->set_verticalBarShowMode(ScrollbarShowMode::WhenNeededExpandView);
    ::GameObject& native = CreateGameObject("Plain bar", {"Transform"});
    Track(native);
    auto* plain = static_cast<GameObject*>(GetOrCreateScriptingWrapper(&native));
    plain->get_transform()->SetParent(m_Scroll->get_transform(), false);
    m_Scroll->set_horizontalBar(AddBehaviour<Scrollbar>(plain));
    RunCanvasRebuild();
    const std::string raised = Raised(
        [&]
        {
            // Both passes are called directly because either one may look at the other axis's bar,
            // and here the horizontal bar has no rectangle to offer.
            m_Scroll->ApplyHorizontal();
            m_Scroll->ApplyVertical();
        });
    EXPECT_EQ("nothing raised", raised);
    EXPECT_EQ(kScrollView - 20.0f, m_View->get_rect().get_width());
}

TEST_F(ScrollRectTest, EachScrollbarCarriesOneListenerHoweverItIsAssigned)
{
    Scrollbar* first = MakeBar("First", m_Canvas);
    Scrollbar* second = MakeBar("Second", m_Canvas);
    m_Scroll->set_verticalBar(first);
    m_Scroll->set_verticalBar(first);
    EXPECT_EQ(1, ListenersOn(first)) << "assigned twice";
    m_Scroll->set_enabled(false);
    EXPECT_EQ(0, ListenersOn(first));
    // Assigning while disabled must not lose the bar: enabling has to attach the listener to the
    // bar held at that moment, not to the one held when it was disabled.
    m_Scroll->set_verticalBar(second); // while disabled
    m_Scroll->set_enabled(true);
    EXPECT_EQ(0, ListenersOn(first));
    EXPECT_EQ(1, ListenersOn(second)) << "assigned while disabled, then enabled";

    // The listener follows the bar: paging it moves the content.
    Step();
    // A bar value of 0 is the bottom of the content, the same sense as the normalised position, so
    // the content goes to 800.
    second->set_value(0.0f);
    EXPECT_NEAR(800.0f, ContentY(), 1e-3f);
}

TEST_F(ScrollRectTest, AChangedViewportIsTheViewFromThenOn)
{
    RectTransform* other = RectOf(MakeRectObject("Other", m_Scroll->get_gameObject()));
    // Read once before the change, so that a view remembered from this call would show up as stale
    // after the viewport is replaced.
    EXPECT_EQ(m_View, m_Scroll->get_viewRectangle());
    m_Scroll->set_viewport(other);
    EXPECT_EQ(other, m_Scroll->get_viewRectangle());
    m_Scroll->set_viewport(nullptr);
    EXPECT_EQ(m_Scroll->get_transform(), m_Scroll->get_viewRectangle()) << "none: its own rectangle";
}

TEST_F(ScrollRectTest, AViewThatIsNotARectangleRaisesTheInvalidCastError)
{
    ::GameObject& native = CreateGameObjectWithHideFlags("Plain", true, 0, {});
    Track(native);
    auto* plain = static_cast<GameObject*>(GetOrCreateScriptingWrapper(&native));
    // Adding the component succeeds without a rectangle; with no viewport set, the error comes
    // only when the view falls back to the object's own transform.
    auto* scroll = AddBehaviour<ScrollRect>(plain);
    ASSERT_NE(nullptr, scroll);
    const std::string raised = Raised([&] { scroll->get_viewRectangle(); });
    EXPECT_EQ(0u, raised.find("System.InvalidCastException")) << raised;
}
TEST_F(ScrollRectTest, WithoutContentNothingMovesAndMissingEventDataRaisesTheNullReferenceError)
{
    m_Scroll->set_content(nullptr);
    Scrollbar* bar = MakeBar("Vertical", m_Canvas);
    m_Scroll->set_verticalBar(bar);
    // Setting the value runs the scroll rect's listener while there is no content, the same path
    // that moves the content when a bar is paged.
    bar->set_value(0.3f); // the listener has no content to place
    Step();
    Wheel({0.0f, -50.0f});
    Drag({400.0f, 300.0f}, {400.0f, 400.0f});
    EXPECT_TRUE(m_Content->get_anchoredPosition() == (Vector2{0.0f, 0.0f}));

    m_Scroll->set_content(m_Content);
    // The handlers share one signature, so a single loop covers them; the content is back in place
    // first, so its absence cannot hide the missing event data.
    for (const auto& handler : {&ScrollRect::OnPotentialDrag, &ScrollRect::OnBeginDrag, &ScrollRect::OnDrag,
                                &ScrollRect::OnEndDrag, &ScrollRect::OnScroll})
    {
        const std::string raised = Raised([&] { (m_Scroll->*handler)(nullptr); });
        EXPECT_EQ(0u, raised.find("System.NullReferenceException")) << raised;
    }
}
} // namespace scrollrecttests
