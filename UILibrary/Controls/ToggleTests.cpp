/*
 * Checks toggles alone and in groups by the exact order of the events they fire. A probe on each
 * toggle's object writes the object's name and the new value to one shared list, so a single
 * comparison covers which toggles fired, with what and in which order. MakeToggle attaches that
 * probe last, after the starting value is set and the group joined, so a toggle's own set-up stays
 * out of the list. Frames are advanced by hand for the fade test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Controls/ToggleGroup.h"
#include "UILibrary/EventSystem/EventSystemTestSupport.h"

namespace toggletests
{
using VantoEngine::GameObject;
using VantoEngine::Vector2;
using VantoEngine::UI::PointerButton;
using VantoEngine::UI::PointerEventData;
using VantoEngine::UI::Toggle;
using VantoEngine::UI::ToggleGroup;

// "Name value" for every value event, in the order they fired.
std::vector<std::string> s_ToggleHeard;

class ToggleValueProbe final : public VantoEngine::UI::WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ToggleValueProbe)
public:
    // The event carries just the value, so the name comes from the object the probe shares with
    // its toggle.
    void OnValue(bool value)
    {
        s_ToggleHeard.push_back(scriptrt::StringToUTF8(get_gameObject()->get_name()) + (value ? " true" : " false"));
    }
};

SCRIPTRT_CLASS(ToggleValueProbe, eventsystemtests::kEventSystemTestAssembly, "UITests", "ToggleValueProbe",
               VantoEngine::UI::WidgetBehaviour)
{
    // MakeToggle looks the method up by this name with one argument, so the two have to agree.
    c.AddMethod<&ToggleValueProbe::OnValue>("OnValue");
}

class ToggleTest : public eventsystemtests::EventSystemEngineTest
{
protected:
    void SetUp() override
    {
        EventSystemEngineTest::SetUp();
        s_ToggleHeard.clear();
        m_Canvas = MakeCanvas("Canvas")->get_gameObject();
    }
    void TearDown() override
    {
        // The objects go first and the collection runs last, when the test no longer needs them.
        EventSystemEngineTest::TearDown();
        s_ToggleHeard.clear();
        scriptrt::CollectFull();
    }
    // A toggle with a check mark of its own, listened to; in the group when one is given.
    Toggle* MakeToggle(const char* name, bool on, ToggleGroup* group = nullptr)
    {
        GameObject* object = MakeRectObject(name, m_Canvas);
        auto* toggle = AddBehaviour<Toggle>(object);
        toggle->m_Graphic = Drawn("Check", object, {0.0f, 0.0f}, {10.0f, 10.0f});
        // Set without an event and before any group is known, so the starting value is taken as
        // given and no group rule can change it.
        toggle->Set(on, false);
        toggle->PlayGraphicFade(true); // as its Start does
        // Joining while on turns off the members already there, and their probes do hear that.
        // Tests therefore make the toggle that is on first and the others off.
        if (group != nullptr)
            toggle->set_group(group);
        auto* probe = AddBehaviour<ToggleValueProbe>(object);
        toggle->m_OnValueChanged->AddListener(VantoEngine::EventAction<bool>::Create(
            probe, scriptrt::ClassGetMethodFromName(ToggleValueProbe::StaticClass(), "OnValue", 1)));
        return toggle;
    }
    ToggleGroup* Group(bool allowSwitchOff)
    {
        auto* group = AddBehaviour<ToggleGroup>(MakeRectObject("Group", m_Canvas));
        group->set_allowSwitchOff(allowSwitchOff);
        return group;
    }
    PointerEventData* Click(PointerButton button = PointerButton::Left)
    {
        PointerEventData* data = PointerEventData::New(m_EventSystem);
        data->set_button(button);
        return data;
    }
    // Reads the alpha on the canvas renderer, which is what CrossFadeAlpha changes and what the
    // toggle itself looks at after an animation.
    static float CheckAlpha(Toggle* toggle) { return toggle->m_Graphic->get_canvasRenderer()->GetColor().a; }

    GameObject* m_Canvas = nullptr;
};

using Heard = std::vector<std::string>;

TEST_F(ToggleTest, TheSameValueFiresNothingAndAClickOrSubmitFlips)
{
    Toggle* toggle = MakeToggle("T", false);
    toggle->set_isOn(false);
    EXPECT_TRUE(s_ToggleHeard.empty());
    toggle->OnPointerClick(Click(PointerButton::Right));
    EXPECT_TRUE(s_ToggleHeard.empty()) << "a right click does nothing";
    toggle->OnPointerClick(Click());
    // A submit never reads its event data, so null is accepted here, unlike in a click, where the
    // button is needed.
    toggle->OnSubmit(nullptr);
    EXPECT_EQ((Heard{"T true", "T false"}), s_ToggleHeard);
    toggle->set_interactable(false);
    // Two flips left the value at false, so a flip that got through would show as true.
    toggle->OnSubmit(nullptr);
    EXPECT_FALSE(toggle->get_isOn()) << "not interactable: no flip";
}

TEST_F(ToggleTest, TurningOneMemberOnTurnsTheOthersOffFirst)
{
    ToggleGroup* group = Group(false);
    MakeToggle("A", true, group);
    MakeToggle("B", false, group);
    Toggle* c = MakeToggle("C", false, group);
    c->set_isOn(true);
    // C's Set has the group turn A off before it fires its own event, so A is heard first. B was
    // already off and stays silent.
    EXPECT_EQ((Heard{"A false", "C true"}), s_ToggleHeard);
    EXPECT_TRUE(group->HasAnyOn());
}

TEST_F(ToggleTest, TheLastToggleOnStaysOnUnlessTheGroupAllowsSwitchingOff)
{
    for (const bool allow : {false, true})
    {
        s_ToggleHeard.clear();
        ToggleGroup* group = Group(allow);
        Toggle* a = MakeToggle("A", true, group);
        MakeToggle("B", false, group);
        a->OnPointerClick(Click());
        EXPECT_EQ(!allow, a->get_isOn()) << "allow " << allow;
        // A refused switch-off is still reported: A goes to false, finds no member on, returns to
        // true and fires with that. Where the group allows it, false stands and is what listeners
        // get.
        EXPECT_EQ((Heard{allow ? "A false" : "A true"}), s_ToggleHeard) << "allow " << allow;
    }
}

TEST_F(ToggleTest, TurnAllOffTurnsEveryMemberOffAndKeepsTheSwitchOffRule)
{
    ToggleGroup* group = Group(false);
    Toggle* a = MakeToggle("A", true, group);
    Toggle* b = MakeToggle("B", false, group);
    group->TurnAllOff();
    EXPECT_FALSE(a->get_isOn());
    EXPECT_FALSE(b->get_isOn());
    // The rule is lifted only during the walk. Had it stayed in force there, A would have turned
    // itself on again.
    EXPECT_FALSE(group->get_allowSwitchOff());
    EXPECT_EQ((Heard{"A false"}), s_ToggleHeard);
}

TEST_F(ToggleTest, ADisabledToggleLeavesTheListKeepsItsGroupAndRejoinsOnEnable)
{
    ToggleGroup* group = Group(true);
    Toggle* a = MakeToggle("A", true, group);
    Toggle* b = MakeToggle("B", false, group);
    b->set_enabled(false);
    EXPECT_EQ(group, b->get_group());
    EXPECT_EQ(1, group->m_Toggles->Count());
    // Written straight to the field, so no event fires and the group has no say.
    b->m_IsOn = true; // on while away, as a loaded value would be
    b->set_enabled(true);
    EXPECT_EQ(2, group->m_Toggles->Count());
    // Enabling compares the stored group with itself, finds no change and skips TurnOthersOff, so
    // A and B are both on here.
    EXPECT_TRUE(a->get_isOn()) << "a plain re-enable joins the same group: nobody is turned off";
    ToggleGroup* other = Group(true);
    Toggle* c = MakeToggle("C", true, other);
    // C leaves its old group and joins this one while on. The groups differ, so both A and B are
    // turned off, and the old list is left empty.
    c->set_group(group);
    EXPECT_FALSE(a->get_isOn()) << "joining a different group while on turns its members off";
    EXPECT_FALSE(b->get_isOn());
    EXPECT_EQ(0, other->m_Toggles->Count());
}

TEST_F(ToggleTest, TurningOthersOffForANonMemberRaisesAnArgumentErrorAndChangesNothing)
{
    ToggleGroup* group = Group(false);
    Toggle* a = MakeToggle("A", true, group);
    Toggle* stranger = MakeToggle("Stranger", true);
    try
    {
        // The stranger is on but belongs to no group, so the membership check raises before any
        // member is touched.
        group->TurnOthersOff(stranger);
        ADD_FAILURE() << "nothing raised";
    }
    catch (const scriptrt::ManagedException& raised)
    {
        EXPECT_EQ("ArgumentException", raised.Object()->GetClass()->name);
        // The message is built from the text of both objects, so each name has to appear in it.
        const std::string message = scriptrt::StringToUTF8(static_cast<scriptrt::Exception*>(raised.Object())->message);
        EXPECT_NE(std::string::npos, message.find("Stranger")) << message;
        EXPECT_NE(std::string::npos, message.find("Group")) << message;
    }
    EXPECT_TRUE(a->get_isOn());
}

TEST_F(ToggleTest, TheCheckMarkFadesWithTheValueOrSwitchesAtOnceWithoutATransition)
{
    Toggle* fading = MakeToggle("Fading", false);
    EXPECT_FLOAT_EQ(0.0f, CheckAlpha(fading)) << "an off toggle hides its mark";
    m_Time.SetMaximumTimestep(1.0f);
    Frame(0.02);
    fading->set_isOn(true);
    // No frame has passed since the fade began, so the mark cannot be fully visible yet.
    EXPECT_LT(CheckAlpha(fading), 1.0f) << "fading in";
    // Four frames of 0.05 make 0.2 seconds, twice the fade time of 0.1, so the fade has ended by
    // then.
    for (int i = 0; i < 4; ++i)
        Frame(0.05);
    EXPECT_FLOAT_EQ(1.0f, CheckAlpha(fading));

    Toggle* instant = MakeToggle("Instant", false);
    instant->m_GraphicTransition = VantoEngine::UI::ToggleTransition::None;
    // Without a transition the fade gets a duration of 0, so the alpha is right at once and no
    // frame is needed, in either direction.
    instant->set_isOn(true);
    EXPECT_FLOAT_EQ(1.0f, CheckAlpha(instant));
    instant->set_isOn(false);
    EXPECT_FLOAT_EQ(0.0f, CheckAlpha(instant));
}
} // namespace toggletests
