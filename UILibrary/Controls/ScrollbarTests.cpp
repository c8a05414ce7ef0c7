/*
 * Runs scrollbars inside a test engine with a canvas, an event system and simulated frames, and
 * checks value, handle anchors and reported changes. MakeScrollbar builds the same geometry for
 * each test, which the pointer positions and expected numbers rely on. FloatValueProbe collects
 * reported values in a static list, so tests that check it clear it after their setup.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/ControlTestSupport.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/EventSystem/EventDispatch.h"
#include "UILibrary/EventSystem/EventSystemTestSupport.h"

namespace scrollbartests
{
using controltests::FloatValueProbe;
using controltests::MoveTowards;
using controltests::PointerAt;
using VantoEngine::GameObject;
using VantoEngine::RectTransform;
using VantoEngine::Vector2;
using VantoEngine::UI::MoveDirection;
using VantoEngine::UI::Scrollbar;
using VantoEngine::UI::ScrollbarDirection;

using Heard = std::vector<float>;

// A 200 x 20 scrollbar centred on an 800 x 600 screen (x 300 to 500), its handle in a sliding area that
// spans it.
class ScrollbarTest : public controltests::ControlEngineTest
{
protected:
    Scrollbar* MakeScrollbar(ScrollbarDirection direction = ScrollbarDirection::Rightward)
    {
        GameObject* object = MakeRectObject("Scrollbar", m_Canvas);
        RectOf(object)->set_sizeDelta({200.0f, 20.0f});
        auto* bar = AddBehaviour<Scrollbar>(object);
        bar->set_direction(direction);
        GameObject* handle = MakeRectObject("Handle", Spanning("Sliding Area", object));
        // With no extra size, the handle's rectangle is exactly what its anchors span, so its
        // width is the size's fraction of the 200 wide track.
        RectOf(handle)->set_sizeDelta({0.0f, 0.0f});
        // Assigned only once the handle sits under the sliding area, because the setter caches the
        // handle's parent as the container.
        bar->set_handle(RectOf(handle));
        FloatValueProbe::Listen(object, bar->get_valueChanged());
        return bar;
    }
    // Packs the handle's left and right anchors into x and y, so it describes horizontal bars
    // only.
    static Vector2 HandleSpan(Scrollbar* bar)
    {
        return {bar->get_handle()->get_anchorMin().x, bar->get_handle()->get_anchorMax().x};
    }
};

TEST_F(ScrollbarTest, ThreeStepsReadTheNearestStepWithHalvesToEvenAndKeepTheRawValue)
{
    Scrollbar* bar = MakeScrollbar();
    bar->set_steps(3);
    // Three steps have two intervals between them, hence a move of 1 / 2.
    EXPECT_FLOAT_EQ(0.5f, bar->get_moveStep());
    struct Case
    {
        float set, reads;
    };
    // Doubled, the inputs are 1.48, 1.5, 0.5, 0.6 and, after clamping, 2. They round to 1, 2, 0, 1
    // and 2, and halving gives the expected readings; the two exact halves show the rounding to
    // even.
    for (const Case c : {Case{0.74f, 0.5f}, {0.75f, 1.0f}, {0.25f, 0.0f}, {0.3f, 0.5f}, {1.4f, 1.0f}})
    {
        bar->set_value(c.set);
        EXPECT_EQ(c.reads, bar->get_value()) << c.set;
    }
    bar->set_value(0.74f);
    EXPECT_FLOAT_EQ(0.74f, bar->m_Value) << "the raw value is stored";
    // Both counts mean a continuous value, for which the move step is a fixed 0.1.
    for (const int32_t steps : {0, 1})
    {
        bar->set_steps(steps);
        EXPECT_FLOAT_EQ(0.1f, bar->get_moveStep()) << steps;
    }
}

TEST_F(ScrollbarTest, AnUnchangedValueSendsNothingNorDoesARawChangeTheStepsSwallow)
{
    Scrollbar* bar = MakeScrollbar();
    bar->set_value(0.5f);
    // Drops what the setup reported, so that only the calls below can fill the list.
    FloatValueProbe::s_Heard.clear();
    bar->set_value(0.5f);
    bar->set_steps(3);    // 0.5 reads 0.5
    bar->set_value(0.6f); // still reads 0.5, the old raw value
    EXPECT_TRUE(FloatValueProbe::s_Heard.empty());
    // 0.8 gives 1.6, rounds to 2 and reads 1.0, which differs from the raw 0.6 stored just before.
    bar->set_value(0.8f);
    EXPECT_EQ((Heard{1.0f}), FloatValueProbe::s_Heard) << "the stepped value is reported";
}

TEST_F(ScrollbarTest, TheHandleSpansTheSizeAtTheValueFromTheDirectionsStart)
{
    Scrollbar* bar = MakeScrollbar();
    bar->set_handleSize(0.25f);
    bar->set_value(1.0f);
    // Size 0.25 leaves 0.75 of free track, and value 1 uses all of it.
    EXPECT_TRUE(HandleSpan(bar) == (Vector2{0.75f, 1.0f}));
    bar->ChangeDirection(ScrollbarDirection::Leftward, false);
    bar->set_value(0.0f);
    EXPECT_TRUE(HandleSpan(bar) == (Vector2{0.75f, 1.0f})) << "a leftward bar at 0 is at the right end";
    bar->set_handleSize(3.0f);
    EXPECT_EQ(1.0f, bar->get_handleSize()) << "clamped";
    // At full size the free track is zero, so the handle spans everything whatever the value is.
    EXPECT_TRUE(HandleSpan(bar) == (Vector2{0.0f, 1.0f}));
}

TEST_F(ScrollbarTest, ChangingTheAxisWithItsLayoutTurnsTheRectangle)
{
    Scrollbar* bar = MakeScrollbar();
    bar->ChangeDirection(ScrollbarDirection::Upward, true);
    EXPECT_EQ(1, bar->get_axisIndex());
    EXPECT_TRUE(RectOf(bar->get_gameObject())->get_sizeDelta() == (Vector2{20.0f, 200.0f}));
    // The axis turns back, but without the layout flag the rectangle keeps its upright 20 x 200
    // shape.
    bar->ChangeDirection(ScrollbarDirection::Rightward, false);
    EXPECT_TRUE(RectOf(bar->get_gameObject())->get_sizeDelta() == (Vector2{20.0f, 200.0f})) << "layout left alone";
}

TEST_F(ScrollbarTest, ADragMovesTheGrabbedHandleWithThePointerUnlessItFillsTheTrack)
{
    Scrollbar* bar = MakeScrollbar();
    bar->set_handleSize(0.2f);                               // 40 wide; 160 of track to move in
    // At value 0 the handle covers screen x 300 to 340, so its centre is at 320.
    auto* data = PointerAt(m_EventSystem, {330.0f, 300.0f}); // 10 right of the handle's centre
    bar->OnPotentialDrag(data);
    EXPECT_FALSE(data->get_useDragThreshold()) << "dragging starts at once";
    bar->OnBeginDrag(data);
    EXPECT_NEAR(10.0f, bar->m_Offset.x, 1e-4f);
    // The pointer goes 40 to the right and the handle with it, keeping the 10 between pointer and
    // centre.
    data->set_position({370.0f, 300.0f});
    bar->OnDrag(data);
    EXPECT_FLOAT_EQ(0.25f, bar->get_value()) << "40 of 160";

    bar->set_handleSize(1.0f);
    data->set_position({450.0f, 300.0f});
    bar->OnDrag(data);
    EXPECT_FLOAT_EQ(0.25f, bar->get_value()) << "no track is left to move in";
}

// The page repeat runs at the end of each frame: the value rises by the handle size until the handle
// covers the held pointer.
TEST_F(ScrollbarTest, AHeldPressOnTheTrackPagesOncePerFrameUntilTheHandleCoversIt)
{
    Scrollbar* bar = MakeScrollbar();
    bar->set_handleSize(0.2f);
    // At value v the handle starts at 300 + 160v and is 40 wide. At 0.8 it covers 428 to 468 and
    // misses the pointer; at 1.0 it covers 460 to 500 and paging stops.
    auto* data = PointerAt(m_EventSystem, {480.0f, 300.0f});
    bar->OnPointerDown(data);
    // Read before any frame has run: the press itself makes the first page, to 0.2.
    std::vector<float> seen{bar->get_value()};
    for (int i = 0; i < 5; ++i)
    {
        Frame(1.0 / 60.0);
        seen.push_back(bar->get_value());
    }
    const std::vector<float> expected{0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], seen[i], 1e-5f) << "after frame " << i;

    bar->OnPointerUp(data);
    // Moved off the handle to the far side, where a repeat that was still running would page again
    // and change the value.
    data->set_position({310.0f, 300.0f});
    Frame(1.0 / 60.0);
    EXPECT_NEAR(1.0f, bar->get_value(), 1e-5f) << "released: no more paging";

    // With the handle filling the track a page clamps at the end.
    bar->set_handleSize(1.0f);
    bar->OnPointerDown(data);
    Frame(1.0 / 60.0);
    bar->OnPointerUp(data);
    EXPECT_EQ(1.0f, bar->get_value());
}

// A component disabled mid-press hears no pointer up, while its page repeat keeps running in the frame
// loop: the disable ends the press.
TEST_F(ScrollbarTest, ABarDisabledWhileHeldOnTheTrackPagesNoMore)
{
    Scrollbar* bar = MakeScrollbar();
    auto* data = PointerAt(m_EventSystem, {480.0f, 300.0f});
    bar->OnPointerDown(data);
    EXPECT_NEAR(0.2f, bar->get_value(), 1e-5f);
    bar->set_enabled(false);
    // Sends the release the way the event system would, to show that the disabled bar's press does
    // not depend on receiving it.
    VantoEngine::UI::EventDispatch::Execute(bar->get_gameObject(), data,
                                            VantoEngine::UI::EventDispatch::get_pointerUpCall());
    for (int i = 0; i < 3; ++i)
        Frame(1.0 / 60.0);
    EXPECT_NEAR(0.2f, bar->get_value(), 1e-5f);
    // Enabling must not revive the press, although the pointer data still points beside the
    // handle.
    bar->set_enabled(true);
    Frame(1.0 / 60.0);
    EXPECT_NEAR(0.2f, bar->get_value(), 1e-5f) << "enabled again, the old press is over";
}

TEST_F(ScrollbarTest, NoNumberLeavesTheValueAndTheHandleSizeAsTheyWere)
{
    constexpr float kNoNumber = std::numeric_limits<float>::quiet_NaN();
    Scrollbar* bar = MakeScrollbar();
    bar->set_value(0.5f);
    FloatValueProbe::s_Heard.clear();
    bar->set_value(kNoNumber);
    bar->Set(kNoNumber, true);
    EXPECT_EQ(0.5f, bar->get_value());
    EXPECT_TRUE(FloatValueProbe::s_Heard.empty());
    bar->set_handleSize(kNoNumber);
    EXPECT_FLOAT_EQ(0.2f, bar->get_handleSize());
    // Value 0.5 of the 0.8 free track gives 0.4, and the size of 0.2 ends the span at 0.6.
    EXPECT_TRUE(HandleSpan(bar) == (Vector2{0.4f, 0.6f}));
    // Infinity passes the test for NaN and is left to the clamp.
    bar->set_value(std::numeric_limits<float>::infinity());
    EXPECT_EQ(1.0f, bar->get_value()) << "infinity clamps";
}

TEST_F(ScrollbarTest, MovesAlongTheAxisStepTheValueAndMovesAcrossItNavigate)
{
    Scrollbar* bar = MakeScrollbar();
    bar->set_value(0.5f);
    GameObject* above = Drawn("Above", m_Canvas, {0.0f, 100.0f}, {40.0f, 40.0f})->get_gameObject();
    // Being enabled puts the object in the list of selectables, which is where the upward search
    // finds it.
    AddBehaviour<VantoEngine::UI::Selectable>(above);
    // Without steps, a move changes the value by 0.1.
    bar->OnMove(MoveTowards(m_EventSystem, MoveDirection::Left));
    EXPECT_FLOAT_EQ(0.4f, bar->get_value());
    bar->OnMove(MoveTowards(m_EventSystem, MoveDirection::Up));
    EXPECT_FLOAT_EQ(0.4f, bar->get_value());
    EXPECT_EQ(above, m_EventSystem->get_selectedObject());

    // Turning the bar swaps the roles: vertical moves now change the value.
    bar->ChangeDirection(ScrollbarDirection::Downward, false);
    bar->OnMove(MoveTowards(m_EventSystem, MoveDirection::Down));
    EXPECT_FLOAT_EQ(0.5f, bar->get_value()) << "down raises a downward bar";
}
} // namespace scrollbartests
