/*
 * Drives a slider on a test canvas through its setters, pointer events and moves, then checks the
 * stored value, the anchors of the fill and handle, and the values its event sent. Each test
 * starts from MakeSlider, which builds the object tree and attaches the listening probe last, so
 * nothing from the set-up is heard. Tests that first bring the slider to a starting value clear
 * the probe's shared list before the step they measure, since that first set is heard too.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/ControlTestSupport.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/EventSystem/EventSystemTestSupport.h"
#include "UILibrary/Graphics/Image.h"

namespace slidertests
{
using controltests::FloatValueProbe;
using controltests::MoveTowards;
using controltests::PointerAt;
using VantoEngine::GameObject;
using VantoEngine::RectTransform;
using VantoEngine::Vector2;
using VantoEngine::UI::MoveDirection;
using VantoEngine::UI::Slider;
using VantoEngine::UI::SliderDirection;

using Heard = std::vector<float>;

// A 200 x 20 slider centred on an 800 x 600 screen (x 300 to 500): a fill in a fill area and a 20-wide
// handle in a handle area, both areas spanning the slider.
class SliderTest : public controltests::ControlEngineTest
{
protected:
    Slider* MakeSlider(SliderDirection direction = SliderDirection::Rightward)
    {
        GameObject* object = MakeRectObject("Slider", m_Canvas);
        RectOf(object)->set_sizeDelta({200.0f, 20.0f});
        auto* slider = AddBehaviour<Slider>(object);
        slider->set_direction(direction);
        // The fill and the handle are parented to their areas before the slider is given them, so
        // it receives a finished tree.
        GameObject* fill = Spanning("Fill", Spanning("Fill Area", object));
        m_FillImage = AddBehaviour<VantoEngine::UI::Image>(fill);
        GameObject* handle = MakeRectObject("Handle", Spanning("Handle Area", object));
        // The size is relative to the anchors: along the axis they meet in a point, so 20 is the
        // full width, while across it they span the area, so 0 means exactly as tall as the area.
        RectOf(handle)->set_sizeDelta({20.0f, 0.0f});
        slider->set_fill(RectOf(fill));
        slider->set_handle(RectOf(handle));
        FloatValueProbe::Listen(object, slider->get_valueChanged());
        return slider;
    }

    VantoEngine::UI::Image* m_FillImage = nullptr;
};

TEST_F(SliderTest, WholeNumbersTakeHalvesToTheEvenNeighbourAndStepByOne)
{
    Slider* slider = MakeSlider();
    slider->set_maximum(10.0f);
    slider->set_integersOnly(true);
    EXPECT_EQ(1.0f, slider->get_moveStep());
    struct Case
    {
        float input, stored;
    };
    // 2.5 lies halfway between 2 and 3 and goes to the even 2, while 3.5 goes up to 4. 12 and -3
    // lie outside the range 0 to 10 and end at its limits.
    for (const Case c : {Case{2.5f, 2.0f}, {3.5f, 4.0f}, {7.4f, 7.0f}, {12.0f, 10.0f}, {-3.0f, 0.0f}})
    {
        slider->set_value(c.input);
        EXPECT_EQ(c.stored, slider->get_value()) << c.input;
        // The getter rounds as well, so only the field shows that the rounding happened before the
        // value was stored.
        EXPECT_EQ(c.stored, slider->m_Value) << "stored already whole";
    }
    slider->set_value(2.0f);
    EXPECT_FLOAT_EQ(0.2f, slider->get_fraction());
}

TEST_F(SliderTest, AMoveBelowTheMinimumStaysAndSendsNothing)
{
    Slider* slider = MakeSlider();
    slider->set_maximum(10.0f);
    EXPECT_FLOAT_EQ(1.0f, slider->get_moveStep()) << "a tenth of the range";
    // The value starts at 0, so a step left asks for -1. That is limited to 0, which equals the
    // stored value, and an unchanged value is not reported. The step right then gives 1, the
    // single value heard.
    slider->OnMove(MoveTowards(m_EventSystem, MoveDirection::Left));
    EXPECT_EQ(0.0f, slider->get_value());
    EXPECT_TRUE(FloatValueProbe::s_Heard.empty());
    slider->OnMove(MoveTowards(m_EventSystem, MoveDirection::Right));
    EXPECT_EQ((Heard{1.0f}), FloatValueProbe::s_Heard);
}

TEST_F(SliderTest, RaisingTheMinimumAboveTheValueRaisesItAndReportsIt)
{
    Slider* slider = MakeSlider();
    slider->set_value(0.3f);
    FloatValueProbe::s_Heard.clear();
    // The range becomes 0.5 to 1, which leaves 0.3 outside, so the value is limited again and the
    // move is reported just as a direct set would be.
    slider->set_minimum(0.5f);
    EXPECT_EQ(0.5f, slider->get_value());
    slider->set_minimum(0.5f);
    EXPECT_EQ((Heard{0.5f}), FloatValueProbe::s_Heard) << "an equal minimum changes nothing";
    EXPECT_EQ(0.0f, slider->get_fraction()) << "the value sits at the new minimum";
}

TEST_F(SliderTest, TheFillAndTheHandleFollowTheFractionFromTheDirectionsStart)
{
    struct Case
    {
        SliderDirection direction;
        Vector2 fillMin, fillMax;
        Vector2 handleAt;
    };
    // The value 0.3 in a range of 0 to 1 is also the fraction. Leftward and Downward measure it
    // from the far end, so the handle sits at 1 - 0.3 = 0.7 and the fill covers 0.7 to 1. Of the
    // handle position, the checks use just the component along the slider's axis.
    const Case cases[] = {
        {SliderDirection::Rightward, {0.0f, 0.0f}, {0.3f, 1.0f}, {0.3f, 0.0f}},
        {SliderDirection::Leftward, {0.7f, 0.0f}, {1.0f, 1.0f}, {0.7f, 0.0f}},
        {SliderDirection::Upward, {0.0f, 0.0f}, {1.0f, 0.3f}, {0.0f, 0.3f}},
        {SliderDirection::Downward, {0.0f, 0.7f}, {1.0f, 1.0f}, {0.0f, 0.7f}},
    };
    for (const Case& c : cases)
    {
        Slider* slider = MakeSlider(c.direction);
        slider->set_value(0.3f);
        const int axis = slider->get_axisIndex();
        EXPECT_TRUE(slider->get_fill()->get_anchorMin() == c.fillMin) << int(c.direction);
        EXPECT_TRUE(slider->get_fill()->get_anchorMax() == c.fillMax) << int(c.direction);
        const Vector2 handleMin = slider->get_handle()->get_anchorMin();
        const Vector2 handleMax = slider->get_handle()->get_anchorMax();
        EXPECT_FLOAT_EQ(c.handleAt.get_Item(axis), handleMin.get_Item(axis)) << int(c.direction);
        EXPECT_FLOAT_EQ(c.handleAt.get_Item(axis), handleMax.get_Item(axis)) << "a point on the axis";
        EXPECT_EQ(0.0f, handleMin.get_Item(1 - axis)) << "the handle spans its area across the axis";
        EXPECT_EQ(1.0f, handleMax.get_Item(1 - axis));
        VantoEngine::Object::DestroyImmediate(slider->get_gameObject());
    }
}

TEST_F(SliderTest, AFilledFillImageIsFilledByTheFractionAndKeepsFullAnchors)
{
    Slider* slider = MakeSlider();
    m_FillImage->set_type(VantoEngine::UI::ImageType::Filled);
    slider->CacheContainers();
    slider->set_value(0.3f);
    EXPECT_FLOAT_EQ(0.3f, m_FillImage->get_fillAmount());
    // For a filled image the amount does the cutting. The anchors stay at the whole area, where a
    // stretched fill would have its maximum at 0.3; doing both would shorten the fill twice.
    EXPECT_TRUE(slider->get_fill()->get_anchorMin() == (Vector2{0.0f, 0.0f}));
    EXPECT_TRUE(slider->get_fill()->get_anchorMax() == (Vector2{1.0f, 1.0f}));
}

TEST_F(SliderTest, VisualsAnAnimationWroteAreRestoredAndTheChangeReportedOnce)
{
    Slider* slider = MakeSlider();
    slider->set_value(0.3f);
    FloatValueProbe::s_Heard.clear();
    // Writing the anchor directly goes past the slider: the fill now shows 0.9 while the stored
    // value is still 0.3.
    slider->get_fill()->set_anchorMax({0.9f, 1.0f}); // as an animation would
    slider->OnDidApplyAnimationProperties();
    EXPECT_FLOAT_EQ(0.3f, slider->get_fill()->get_anchorMax().x);
    ASSERT_EQ(1u, FloatValueProbe::s_Heard.size());
    EXPECT_FLOAT_EQ(0.3f, FloatValueProbe::s_Heard[0]);
    // The first call put the anchor back to 0.3, so picture and value agree and there is no
    // difference left to report.
    slider->OnDidApplyAnimationProperties();
    EXPECT_EQ(1u, FloatValueProbe::s_Heard.size()) << "nothing changed since";
}

TEST_F(SliderTest, APressOnTheHandleKeepsTheValueAndItsGrabPointWhileBesideItTheValueJumps)
{
    Slider* slider = MakeSlider();
    slider->set_value(0.5f); // the handle is centred at x 400
    FloatValueProbe::s_Heard.clear();
    // The handle is 20 wide around 400, so it covers 390 to 410 and the press at 405 lands on it.
    slider->OnPointerDown(PointerAt(m_EventSystem, {405.0f, 300.0f}));
    EXPECT_EQ(0.5f, slider->get_value());
    EXPECT_TRUE(FloatValueProbe::s_Heard.empty());
    EXPECT_NEAR(5.0f, slider->m_Offset.x, 1e-4f) << "grabbed 5 right of the handle's centre";

    // The grab offset of 5 is taken off the pointer, which puts the handle's centre at 450: (450 -
    // 300) / 200 = 0.75. Without the offset the value would jump to 0.775.
    slider->OnDrag(PointerAt(m_EventSystem, {455.0f, 300.0f}));
    EXPECT_FLOAT_EQ(0.75f, slider->get_value()) << "the grab point follows the pointer";

    slider->OnPointerUp(PointerAt(m_EventSystem, {455.0f, 300.0f}));
    // The handle now covers 440 to 460, so 340 is beside it and the value becomes (340 - 300) /
    // 200 = 0.2. Together with the drag this makes two reports.
    slider->OnPointerDown(PointerAt(m_EventSystem, {340.0f, 300.0f}));
    EXPECT_FLOAT_EQ(0.2f, slider->get_value()) << "beside the handle the value jumps under the pointer";
    ASSERT_EQ(2u, FloatValueProbe::s_Heard.size());
    EXPECT_FLOAT_EQ(0.2f, FloatValueProbe::s_Heard.back());

    auto* right = PointerAt(m_EventSystem, {340.0f, 300.0f});
    // A left drag to 480 would give (480 - 300) / 200 = 0.9, so a value still at 0.2 shows that
    // the button was checked.
    right->set_position({480.0f, 300.0f});
    right->set_button(VantoEngine::UI::PointerButton::Right);
    slider->OnDrag(right);
    EXPECT_FLOAT_EQ(0.2f, slider->get_value()) << "another button does not drag";
}

TEST_F(SliderTest, NoNumberLeavesTheValueAndItsVisualsAsTheyWere)
{
    Slider* slider = MakeSlider();
    slider->set_value(0.3f);
    FloatValueProbe::s_Heard.clear();
    // NaN compares unequal to every number, itself included, so a plain test against the stored
    // value would take it for a change. The value and the fraction are separate ways in, and both
    // are tried.
    slider->set_value(std::numeric_limits<float>::quiet_NaN());
    slider->set_fraction(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(0.3f, slider->get_value());
    EXPECT_TRUE(FloatValueProbe::s_Heard.empty());
    EXPECT_FLOAT_EQ(0.3f, slider->get_fill()->get_anchorMax().x);
    EXPECT_FLOAT_EQ(0.3f, slider->get_handle()->get_anchorMin().x);
    slider->set_value(-std::numeric_limits<float>::infinity());
    EXPECT_EQ(0.0f, slider->get_value()) << "infinity is limited";
}

TEST_F(SliderTest, MovesAlongTheAxisStepTheValueAndMovesAcrossItNavigate)
{
    struct Case
    {
        SliderDirection direction;
        MoveDirection move;
        float expected;
    };
    // A step is a tenth of the range, here 0.1. The sign depends on the direction: a move left
    // lowers a Rightward slider from 0.5 to 0.4 but raises a Leftward one to 0.6.
    for (const Case c : {Case{SliderDirection::Rightward, MoveDirection::Left, 0.4f},
                         {SliderDirection::Leftward, MoveDirection::Left, 0.6f},
                         {SliderDirection::Upward, MoveDirection::Up, 0.6f},
                         {SliderDirection::Downward, MoveDirection::Up, 0.4f}})
    {
        Slider* slider = MakeSlider(c.direction);
        slider->set_value(0.5f);
        slider->OnMove(MoveTowards(m_EventSystem, c.move));
        EXPECT_FLOAT_EQ(c.expected, slider->get_value()) << int(c.direction);
        // Removed in each round, so that one slider is left on the canvas when navigation is tried
        // below.
        VantoEngine::Object::DestroyImmediate(slider->get_gameObject());
    }

    Slider* slider = MakeSlider();
    slider->set_value(0.5f);
    GameObject* above = Drawn("Above", m_Canvas, {0.0f, 100.0f}, {40.0f, 40.0f})->get_gameObject();
    AddBehaviour<VantoEngine::UI::Selectable>(above);
    // Up lies across a horizontal slider's axis, so the value stays at 0.5 and the selection goes
    // to the object 100 above.
    slider->OnMove(MoveTowards(m_EventSystem, MoveDirection::Up));
    EXPECT_EQ(0.5f, slider->get_value());
    EXPECT_EQ(above, m_EventSystem->get_selectedObject()) << "a move across the axis navigates";
}
} // namespace slidertests
