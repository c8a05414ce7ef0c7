/*
 * Checks selectable controls and buttons against a running test engine: the tint or sprite shown
 * for a state, canvas groups, pointer events, selection, neighbour search, clicks, submits and
 * hierarchy copies. The fixture builds a canvas, and its helpers place controls, fake pointer
 * events and attach a click listener. Visual checks advance time with Frame and then read the
 * colour from the canvas renderer, because a state change fades in over several frames. Clicks
 * reach a file-wide counter that SetUp resets. The two plain tests near the end need no scene and
 * look at class metadata and record accessors through the script runtime.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptingAPI/Core/FieldAttributes.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/ControlTestSupport.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/EventSystem/EventSystemTestSupport.h"
#include "UILibrary/Graphics/Image.h"

namespace selectabletests
{
using VantoEngine::Color;
using VantoEngine::GameObject;
using VantoEngine::Vector2;
using VantoEngine::UI::Button;
using VantoEngine::UI::InteractionState;
using VantoEngine::UI::NavigationMode;
using VantoEngine::UI::PointerButton;
using VantoEngine::UI::PointerEventData;
using VantoEngine::UI::Selectable;
using VantoEngine::UI::StateColors;

// Shared by the listeners of a test. SetUp sets it back to 0, so a fixture test can compare it
// with absolute numbers unless it loops over several buttons.
int s_SelectableClicks = 0;

// The listener of the buttons' click events; `disable` switches its button off while it is told, and
// `destroy` goes at once.
class SelectableClickProbe final : public VantoEngine::UI::WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SelectableClickProbe)
public:
    void OnClick()
    {
        // Counted before the side effects, so a click is recorded even when the listener goes on
        // to disable or destroy its button.
        ++s_SelectableClicks;
        if (disable != nullptr)
            disable->set_interactable(false);
        if (destroy != nullptr)
            VantoEngine::Object::DestroyImmediate(destroy);
    }
    // Null leaves the button's interactable flag alone.
    Selectable* disable = nullptr;
    // Either the button component or its whole game object; null destroys nothing.
    VantoEngine::Object* destroy = nullptr;
};

// Listen looks the handler up by the name "OnClick" with zero parameters, so the name registered
// here and the one used there must stay the same.
SCRIPTRT_CLASS(SelectableClickProbe, eventsystemtests::kEventSystemTestAssembly, "UITests", "SelectableClickProbe",
               VantoEngine::UI::WidgetBehaviour)
{
    c.AddMethod<&SelectableClickProbe::OnClick>("OnClick");
}

// Every test of this fixture starts with an empty canvas and a zero click count. Objects that are
// not part of that canvas, such as sprites, textures and copies, have to be put in m_Made to be
// destroyed at the end.
class SelectableTest : public eventsystemtests::EventSystemEngineTest
{
protected:
    void SetUp() override
    {
        // The base goes first: the canvas and the clock used below belong to the environment it
        // prepares.
        EventSystemEngineTest::SetUp();
        s_SelectableClicks = 0;
        m_Canvas = MakeCanvas("Canvas")->get_gameObject();
        // The longest frame in these tests is 0.2, well under this cap, so a Frame call advances
        // the clock by its full step and the fades end when the tests expect.
        m_Time.SetMaximumTimestep(1.0f);
    }
    void TearDown() override
    {
        // Runs while the engine environment is still up, before the base tears it down.
        for (VantoEngine::Object* made : m_Made)
            VantoEngine::Object::DestroyImmediate(made);
        // One test pauses the game with a time scale of 0; without this the pause could reach the
        // tests after it.
        m_Time.SetTimeScale(1.0f);
        EventSystemEngineTest::TearDown();
        // Collected last, when the fixture has let go of its scene, so that garbage from one test
        // does not build up into the next.
        scriptrt::CollectFull();
    }

    template <class T = Selectable> T* Control(const char* name, Vector2 centre, Vector2 size = {40.0f, 40.0f})
    {
        // The drawn graphic must exist before the behaviour is added, because the control picks up
        // the graphic beside it in Awake. Added the other way round, the control would have no
        // target to tint.
        GameObject* object = Drawn(name, m_Canvas, centre, size)->get_gameObject();
        return AddBehaviour<T>(object);
    }
    PointerEventData* Pointer(PointerButton button = PointerButton::Left)
    {
        // A new event per call, so no button or position carries over from one simulated step to
        // the next.
        PointerEventData* data = PointerEventData::New(m_EventSystem);
        data->set_button(button);
        return data;
    }
    // Reads the renderer's colour, where the state tint ends up, and not the graphic's own colour.
    // It needs a control that has a target graphic.
    static Color Shown(Selectable* control) { return control->get_targetGraphic()->get_canvasRenderer()->GetColor(); }
    // The listener lives on its own object, so that it outlives a button it destroys.
    SelectableClickProbe* Listen(Button* button, Selectable* disable = nullptr)
    {
        auto* probe = AddBehaviour<SelectableClickProbe>(MakeRectObject("Listener", m_Canvas));
        probe->disable = disable;
        // The listener is bound by runtime method lookup, as a script delegate would be, so a
        // click travels through the event and the method registered above. The returned probe lets
        // a test set `destroy` afterwards.
        button->get_onClick()->AddListener(VantoEngine::EventAction<>::Create(
            probe, scriptrt::ClassGetMethodFromName(SelectableClickProbe::StaticClass(), "OnClick", 0)));
        return probe;
    }

    VantoEngine::Sprite* MakeSprite()
    {
        VantoEngine::Texture2D* texture = VantoEngine::Texture2D::New(4, 4);
        // Recorded as soon as it is made, so TearDown destroys the texture as well as the sprite
        // cut from it.
        m_Made.push_back(texture);
        // The sprite covers the whole 4 by 4 texture. The tests compare sprites by identity, so
        // its size and look do not matter.
        const VantoEngine::Rect whole = VantoEngine::Rect::New(0.0f, 0.0f, 4.0f, 4.0f);
        const Vector2 pivot{0.5f, 0.5f};
        const VantoEngine::Vector4 border{};
        VantoEngine::Sprite* sprite = VantoEngine::Sprite::INTERNAL_CALL_Create(
            texture, &whole, &pivot, 100.0f, 0, VantoEngine::SpriteMeshType::FullRect, &border);
        m_Made.push_back(sprite);
        return sprite;
    }
    static VantoEngine::CanvasGroup* AddGroup(GameObject* object, bool interactable, bool ignoreParents)
    {
        auto* group = object->AddComponent<VantoEngine::CanvasGroup>();
        group->set_interactable(interactable);
        // The ignore flag is written straight into the native group. Tests call
        // OnCanvasGroupChanged themselves afterwards, so the control reads the new group settings
        // at a known moment.
        static_cast<::UI::CanvasGroup*>(group->GetNativePtr())->SetStoredIgnoreParentGroups(ignoreParents);
        return group;
    }

    GameObject* m_Canvas = nullptr;
    // Destroyed by TearDown in the order they were added.
    std::vector<VantoEngine::Object*> m_Made;
};

void ExpectSelectableColor(Color expected, Color actual, const std::string& what)
{
    // Channels are compared one by one with a small tolerance, since a fade ends on interpolated
    // floats; `what` tells the loop's cases apart in a failure message.
    EXPECT_NEAR(expected.r, actual.r, 1e-5f) << what;
    EXPECT_NEAR(expected.g, actual.g, 1e-5f) << what;
    EXPECT_NEAR(expected.b, actual.b, 1e-5f) << what;
    EXPECT_NEAR(expected.a, actual.a, 1e-5f) << what;
}

TEST_F(SelectableTest, EachStateTintsTheTargetByItsColourTimesTheMultiplierOnceTheFadeEnds)
{
    Selectable* control = Control("Control", {0.0f, 0.0f});
    ASSERT_NE(nullptr, control->get_targetGraphic()) << "Awake takes the graphic beside it";
    StateColors colors = control->get_colors();
    // A multiplier other than 1 shows that it is applied at all. Doubling takes the disabled alpha
    // from 128/255, about 0.502, to about 1.004, so a tint cut off at 1 would miss the 1e-5
    // tolerance.
    colors.m_ColorMultiplier = 2.0f;
    control->set_colors(colors);
    struct Case
    {
        InteractionState state;
        Color base;
    };
    const StateColors d = StateColors::get_defaultColorBlock();
    EXPECT_FLOAT_EQ(128.0f / 255.0f, d.m_DisabledColor.a);
    for (const Case& c : std::vector<Case>{{InteractionState::Normal, d.m_NormalColor},
                                           {InteractionState::Highlighted, d.m_HighlightedColor},
                                           {InteractionState::Pressed, d.m_PressedColor},
                                           {InteractionState::Disabled, d.m_DisabledColor}})
    {
        // False asks for the fade and not an instant change, hence the three frames, 0.15 in
        // total, before the colour is read.
        control->ApplyStateTransition(c.state, false);
        for (int i = 0; i < 3; ++i)
            Frame(0.05);
        ExpectSelectableColor(c.base * 2.0f, Shown(control), "state " + std::to_string(static_cast<int>(c.state)));
    }
    // No frame runs between this call and the check, so the clearing has to take effect at once.
    control->ClearStateInstantly();
    ExpectSelectableColor(Color::get_white(), Shown(control), "cleared: white, not multiplied");
}

TEST_F(SelectableTest, EachStateSwapsInItsSpriteAndNormalRestoresTheImagesOwn)
{
    GameObject* object = Placed("Control", m_Canvas, {0.0f, 0.0f}, {40.0f, 40.0f});
    // The image is added before the control so that it becomes the control's target graphic.
    auto* image = AddBehaviour<VantoEngine::UI::Image>(object);
    VantoEngine::Sprite* own = MakeSprite();
    image->set_sprite(own);
    auto* control = AddBehaviour<Selectable>(object);
    control->set_transition(VantoEngine::UI::TransitionKind::SwapSprite);
    VantoEngine::UI::SpriteState sprites;
    sprites.m_HighlightedSprite = MakeSprite();
    sprites.m_PressedSprite = MakeSprite();
    sprites.m_DisabledSprite = MakeSprite();
    control->set_spriteState(sprites);
    // Normal comes last on purpose: by then the disabled sprite is showing, so getting `own` back
    // proves that the override was removed. Had Normal come first, the image would have shown its
    // own sprite anyway.
    const struct
    {
        InteractionState state;
        VantoEngine::Sprite* shown;
    } cases[] = {{InteractionState::Highlighted, sprites.m_HighlightedSprite},
                 {InteractionState::Pressed, sprites.m_PressedSprite},
                 {InteractionState::Disabled, sprites.m_DisabledSprite},
                 {InteractionState::Normal, own}};
    for (const auto& c : cases)
    {
        control->ApplyStateTransition(c.state, false);
        // Read without running a frame, since a sprite swap has no fade to wait for.
        EXPECT_EQ(c.shown, image->get_overrideSprite()) << static_cast<int>(c.state);
    }
}

TEST_F(SelectableTest, AGroupAboveWithInteractionOffShowsDisabledUnlessCutOffBelowIt)
{
    GameObject* outer = MakeRectObject("Outer", m_Canvas);
    GameObject* inner = MakeRectObject("Inner", outer);
    // The outer group forbids interaction, and the control sits two levels below it, so the ban
    // has to be found by walking up the parents.
    AddGroup(outer, false, false);
    GameObject* object = Drawn("Control", inner, {0.0f, 0.0f}, {40.0f, 40.0f})->get_gameObject();
    auto* control = AddBehaviour<Selectable>(object);
    control->OnCanvasGroupChanged();
    EXPECT_FALSE(control->CanInteract());
    // One step of 0.2 is meant to outlast the colour fade, so the end colour can be compared.
    Frame(0.2);
    ExpectSelectableColor(control->get_colors().m_DisabledColor, Shown(control), "a group above forbids");

    // This group allows interaction and ignores its parents, so the walk up from the control stops
    // here and never meets the outer ban.
    AddGroup(inner, true, true);
    control->OnCanvasGroupChanged();
    EXPECT_TRUE(control->CanInteract()) << "the group below ignores the ones above it";
    Frame(0.2);
    ExpectSelectableColor(control->get_colors().m_NormalColor, Shown(control), "normal again");
}

TEST_F(SelectableTest, PointerEventsDriveTheStateAndOnlyTheLeftButtonPresses)
{
    Selectable* control = Control("Control", {0.0f, 0.0f});
    // The right press comes first, while nothing is selected or pressed, so any effect it had
    // would show in the two checks below.
    control->OnPointerDown(Pointer(PointerButton::Right));
    EXPECT_FALSE(control->m_PointerDown);
    EXPECT_EQ(nullptr, m_EventSystem->get_selectedObject()) << "a right press selects nothing";

    control->OnPointerEnter(Pointer());
    EXPECT_EQ(InteractionState::Highlighted, control->get_currentState());
    control->OnPointerDown(Pointer());
    EXPECT_EQ(InteractionState::Pressed, control->get_currentState());
    EXPECT_EQ(control->get_gameObject(), m_EventSystem->get_selectedObject());
    // After the release and the exit neither pointer flag is set. The selection made by the left
    // press is what keeps the control highlighted.
    control->OnPointerUp(Pointer());
    control->OnPointerExit(Pointer());
    EXPECT_EQ(InteractionState::Highlighted, control->get_currentState()) << "still selected";
}

TEST_F(SelectableTest, SwitchingInteractionOffClearsTheSelectionAndShowsDisabled)
{
    Selectable* control = Control("Control", {0.0f, 0.0f});
    control->Select();
    ASSERT_EQ(control->get_gameObject(), m_EventSystem->get_selectedObject());
    control->set_interactable(false);
    EXPECT_EQ(nullptr, m_EventSystem->get_selectedObject());
    Frame(0.2);
    ExpectSelectableColor(control->get_colors().m_DisabledColor, Shown(control), "disabled look");
    // The selection was cleared above, so the pointer being inside is the one reason left for the
    // highlight once interaction is switched on again.
    control->OnPointerEnter(Pointer());
    EXPECT_TRUE(control->m_PointerInside) << "flags follow the pointer while not interactable";
    control->set_interactable(true);
    EXPECT_EQ(InteractionState::Highlighted, control->get_currentState()) << "recomputed from the flags";
}

TEST_F(SelectableTest, AssigningAnEqualValueReappliesNothing)
{
    Selectable* control = Control("Control", {0.0f, 0.0f});
    // Red is a marker written past the control, straight into the renderer. If one of the setters
    // below applied the state again, the tint would overwrite it.
    control->get_targetGraphic()->get_canvasRenderer()->SetColor(Color::get_red());
    control->set_colors(control->get_colors());
    control->set_transition(control->get_transition());
    control->set_navigation(control->get_navigation());
    control->set_interactable(true);
    // Time has to pass, because a wrongly started fade would not show until a later frame.
    Frame(0.2);
    ExpectSelectableColor(Color::get_red(), Shown(control), "nothing re-applied");
}

TEST_F(SelectableTest, TheRegistryHoldsEnabledControlsInEnablingOrder)
{
    Selectable* a = Control("A", {0.0f, 0.0f});
    Selectable* b = Control("B", {50.0f, 0.0f});
    auto* registry = Selectable::get_registeredSelectables();
    // Disabling takes A out and enabling it again appends it, so the order changes from A, B to B,
    // A.
    a->set_enabled(false);
    ASSERT_EQ(1, registry->Count());
    a->set_enabled(true);
    // Fatal on purpose: the index reads below need two entries.
    ASSERT_EQ(2, registry->Count());
    EXPECT_EQ(b, (*registry)[0]);
    EXPECT_EQ(a, (*registry)[1]);
}

// A 3 by 3 grid, 100 pixels apart: each cell's automatic neighbour in each direction.
TEST_F(SelectableTest, AutomaticNavigationFindsTheGridNeighbourInEachDirection)
{
    std::vector<Selectable*> grid;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            const std::string name = "Cell" + std::to_string(row) + std::to_string(column);
            // Columns run to the right and rows run downwards while y grows upwards: cell 0,0 lies
            // at (-100, 100), cell 1,1 at the origin and cell 2,2 at (100, -100).
            grid.push_back(Control(name.c_str(), {-100.0f + 100.0f * column, 100.0f - 100.0f * row}));
        }
    auto at = [&](int row, int column) -> Selectable*
    {
        // Outside the grid the expected neighbour is null, so the edge cells also check that the
        // search does not wrap round.
        if (row < 0 || row > 2 || column < 0 || column > 2)
            return nullptr;
        return grid[static_cast<size_t>(row * 3 + column)];
    };
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            Selectable* cell = at(row, column);
            const std::string where = "cell " + std::to_string(row) + "," + std::to_string(column);
            EXPECT_EQ(at(row, column - 1), cell->FindNeighbourLeft()) << where << " left";
            EXPECT_EQ(at(row, column + 1), cell->FindNeighbourRight()) << where << " right";
            EXPECT_EQ(at(row - 1, column), cell->FindNeighbourUp()) << where << " up";
            EXPECT_EQ(at(row + 1, column), cell->FindNeighbourDown()) << where << " down";
        }

    VantoEngine::UI::Navigation none;
    none.m_Mode = NavigationMode::None;
    at(1, 2)->set_navigation(none);
    // Only the cell itself is ruled out, not a null result, because a diagonal cell such as 0,2
    // also lies to the right and may be found in its place.
    EXPECT_NE(at(1, 2), at(1, 1)->FindNeighbourRight()) << "a control without navigation is never found";
    VantoEngine::UI::Navigation explicitTargets;
    explicitTargets.m_Mode = NavigationMode::ExplicitTargets;
    // The right target is the sole one set; the up target keeps its default null, which the last
    // check relies on although cell 0,1 lies straight above.
    explicitTargets.m_SelectOnRight = at(1, 2);
    at(1, 1)->set_navigation(explicitTargets);
    EXPECT_EQ(at(1, 2), at(1, 1)->FindNeighbourRight()) << "but it is reachable explicitly";
    EXPECT_EQ(nullptr, at(1, 1)->FindNeighbourUp()) << "an explicit none goes nowhere";
}

TEST_F(SelectableTest, APerpendicularCandidateIsNeverChosenAndTiesKeepTheEarlierEnabled)
{
    Selectable* from = Control("From", {0.0f, 0.0f});
    Control("Above", {20.0f, 100.0f}); // exactly on the right edge's line: dot product 0 for "right"
    EXPECT_EQ(nullptr, from->FindNeighbourRight());
    // Both candidates are the same distance ahead. From the right edge at (20, 0) the offsets are
    // (80, 50) and (80, -50): equal dot products of 80 and equal squared lengths of 8900. The
    // score cannot separate them, so the one enabled first has to win.
    Selectable* first = Control("First", {100.0f, 50.0f});
    Control("Second", {100.0f, -50.0f});
    EXPECT_EQ(first, from->FindNeighbourRight());
}

TEST_F(SelectableTest, AButtonClicksOnlyWithTheLeftButtonAndWhileInteractable)
{
    Button* button = Control<Button>("Button", {0.0f, 0.0f});
    Listen(button);
    button->OnPointerClick(Pointer(PointerButton::Right));
    button->OnPointerClick(Pointer(PointerButton::Middle));
    EXPECT_EQ(0, s_SelectableClicks);
    button->OnPointerClick(Pointer());
    EXPECT_EQ(1, s_SelectableClicks);
    // The same left click that counted a moment ago must now leave the counter at 1.
    button->set_interactable(false);
    button->OnPointerClick(Pointer());
    EXPECT_EQ(1, s_SelectableClicks);
}

TEST_F(SelectableTest, APointerHandlerWithoutEventDataRaisesTheNullReferenceError)
{
    Button* button = Control<Button>("Button", {0.0f, 0.0f});
    Listen(button);
    using Handler = void (Button::*)(PointerEventData*);
    // The cast to one Button handler type lets the loop hold inherited handlers as well as the
    // button's own.
    for (Handler handler :
         {Handler{&Button::OnPointerClick}, Handler{&Button::OnPointerDown}, Handler{&Button::OnPointerUp}})
    {
        try
        {
            (button->*handler)(nullptr);
            // Reached only when the handler returned normally. The failure is not fatal, so the
            // remaining handlers are still tried.
            ADD_FAILURE() << "nothing raised";
        }
        catch (const scriptrt::ManagedException& raised)
        {
            EXPECT_EQ("NullReferenceException", raised.Object()->GetClass()->name);
        }
    }
    // The click handler has to raise before it invokes the event, or the listener would have been
    // counted.
    EXPECT_EQ(0, s_SelectableClicks);
}

TEST_F(SelectableTest, ASubmitShowsThePressedLookForTheFadeDurationOfUnscaledTime)
{
    Button* button = Control<Button>("Button", {0.0f, 0.0f});
    Listen(button);
    // With a time scale of 0 scaled time stands still, so a fade driven by it would never move and
    // the checks below would fail.
    m_Time.SetTimeScale(0.0f);
    Frame(0.05);
    // A submit accepts null event data, unlike the pointer handlers tested above.
    button->OnSubmit(nullptr);
    EXPECT_EQ(1, s_SelectableClicks);
    Frame(0.05);
    // Checked part of the way through the fade: a red channel below 1 is enough to show that the
    // pressed look has started.
    EXPECT_LT(Shown(button).r, 1.0f) << "fading towards the pressed colour while the game is paused";
    // Another 0.2 of unscaled time has to cover the rest of the pressed look and the fade back to
    // normal.
    for (int i = 0; i < 4; ++i)
        Frame(0.05);
    ExpectSelectableColor(button->get_colors().m_NormalColor, Shown(button), "faded back");
}

TEST_F(SelectableTest, AListenerThatDisablesTheButtonDuringSubmitGetsNoPressedLook)
{
    Button* button = Control<Button>("Button", {0.0f, 0.0f});
    // The listener switches off the very button that is being submitted, so interactability
    // changes between the click event and the pressed look.
    Listen(button, button);
    button->OnSubmit(nullptr);
    EXPECT_EQ(1, s_SelectableClicks);
    for (int i = 0; i < 4; ++i)
        Frame(0.05);
    ExpectSelectableColor(button->get_colors().m_DisabledColor, Shown(button), "disabled, never pressed");
}

// A listener that closes its screen at once, the button with it or the button alone: the submit
// stops as for a disabled button, with no error.
TEST_F(SelectableTest, AListenerThatDestroysItsButtonDuringSubmitEndsTheSubmitQuietly)
{
    // Each pass builds a new button, because the one from the pass before is destroyed. When only
    // the component goes, its game object and graphic live on.
    for (const bool wholeObject : {true, false})
    {
        Button* button = Control<Button>("Button", {0.0f, 0.0f});
        Listen(button)->destroy = wholeObject ? static_cast<VantoEngine::Object*>(button->get_gameObject()) : button;
        // The counter is not reset between passes, so the count is compared with its value just
        // before the submit.
        const int before = s_SelectableClicks;
        EXPECT_NO_THROW(button->OnSubmit(nullptr)) << "whole object " << wholeObject;
        EXPECT_EQ(before + 1, s_SelectableClicks);
        // Frames run on after the destruction, so a pressed look that was still pending would get
        // its chance to touch the dead button.
        for (int i = 0; i < 4; ++i)
            Frame(0.05);
    }
}
// The text an attribute of the class carries, read through `text`; empty when there is none.
template <class A>
std::string SelectableAttributeText(const std::vector<scriptrt::AttributeUse>& attributes,
                                    scriptrt::String* (*text)(A*))
{
    // The first use with a matching class and a factory wins. The factory builds the attribute
    // object, so a use without one has no text to read and is passed over.
    for (const scriptrt::AttributeUse& use : attributes)
        if (use.klass == A::StaticClass() && use.factory != nullptr)
            return scriptrt::StringToUTF8(text(static_cast<A*>(use.factory())));
    return "";
}

TEST(SelectableTexts, TheTooltipsAndTheObsoletePressQueryReadAsCallersSeeThem)
{
    const auto tooltip = [](scriptrt::Class* klass, const char* field)
    {
        return SelectableAttributeText<VantoEngine::InspectorTooltipAttribute>(
            scriptrt::ClassGetFieldFromName(klass, field)->attributes,
            [](VantoEngine::InspectorTooltipAttribute* a) { return a->tooltip; });
    };
    EXPECT_EQ("Can the Selectable be interacted with?", tooltip(Selectable::StaticClass(), "m_Interactable"));
    EXPECT_EQ("Is the toggle currently on or off?", tooltip(VantoEngine::UI::Toggle::StaticClass(), "m_IsOn"));
    // The 1 selects the overload that takes one parameter, which is the one carrying the obsolete
    // message.
    const scriptrt::Method* pressed = scriptrt::ClassGetMethodFromName(Selectable::StaticClass(), "IsPressedNow", 1);
    ASSERT_NE(nullptr, pressed);
    EXPECT_EQ("Is Pressed no longer requires eventData",
              SelectableAttributeText<scriptrt::ObsoleteAttribute>(
                  pressed->attributes, [](scriptrt::ObsoleteAttribute* a) { return a->GetMessage(); }));
}
// The records' accessors as a caller through the runtime reaches them: a set, then the get.
TEST(SelectableRecords, EachFieldIsReachedThroughItsAccessorsByName)
{
    // A null argument means a getter: it selects the overload without parameters. So this helper
    // cannot pass null to a setter. A missing method is reported and then skipped, not invoked
    // through a null pointer.
    const auto call = [](scriptrt::Class* klass, const char* name, void* self, void* argument)
    {
        const scriptrt::Method* method = scriptrt::ClassGetMethodFromName(klass, name, argument != nullptr ? 1 : 0);
        EXPECT_NE(nullptr, method) << name;
        void* args[] = {argument};
        scriptrt::ManagedObject* raised = nullptr;
        scriptrt::ManagedObject* result =
            method != nullptr ? scriptrt::RuntimeInvoke(method, self, args, &raised) : nullptr;
        EXPECT_EQ(nullptr, raised) << name;
        return result;
    };
    StateColors colors;
    float fade = 0.25f;
    // Values are passed by address and the record itself serves as `self`, so the setter has to
    // write into this local and not into a copy.
    call(StateColors::StaticClass(), "set_fadeDuration", &colors, &fade);
    EXPECT_FLOAT_EQ(0.25f, colors.m_FadeDuration);
    // A float result comes back boxed and must be unboxed before it is compared.
    EXPECT_FLOAT_EQ(0.25f, *static_cast<float*>(scriptrt::ObjectUnbox(
                               call(StateColors::StaticClass(), "get_fadeDuration", &colors, nullptr))));
    VantoEngine::UI::Navigation navigation;
    NavigationMode mode = NavigationMode::VerticalOnly;
    call(VantoEngine::UI::Navigation::StaticClass(), "set_mode", &navigation, &mode);
    EXPECT_EQ(NavigationMode::VerticalOnly, navigation.m_Mode);
    auto* triggers = VantoEngine::UI::StateTriggers::New();
    scriptrt::String* pressed = scriptrt::StringNew("Push");
    // A string is a reference, so the object itself is the argument, and the getter must hand back
    // the same object and not just equal text.
    call(VantoEngine::UI::StateTriggers::StaticClass(), "set_pressedTrigger", triggers, pressed);
    EXPECT_EQ(pressed, call(VantoEngine::UI::StateTriggers::StaticClass(), "get_pressedTrigger", triggers, nullptr));
    // For the sprite set it is enough that the getters can be found by name; they are not invoked.
    for (const char* name : {"get_highlightedSprite", "get_pressedSprite", "get_disabledSprite"})
        EXPECT_NE(nullptr, scriptrt::ClassGetMethodFromName(VantoEngine::UI::SpriteState::StaticClass(), name, 0))
            << name;
}
} // namespace selectabletests

namespace selectabletests
{
// The colour block, the navigation and the sprite set are the control's own records: a copy of the
// hierarchy keeps custom ones (the defaults alone would hide a block that is not copied), and the
// navigation's references point into the copy.
TEST_F(SelectableTest, ACopyOfTheHierarchyKeepsCustomColoursNavigationAndSprites)
{
    controltests::LoadUIAssembly();
    Button* button = Control<Button>("Copied", {0.0f, 0.0f});
    Selectable* above = Control("Above", {0.0f, 60.0f});
    StateColors colors = button->get_colors();
    // The pressed colour is left at its default, while the others changed here differ from the
    // defaults and from one another, so swapped or skipped fields show up.
    colors.m_NormalColor = Color{0.5f, 0.3f, 0.7f, 1.0f};
    colors.m_HighlightedColor = Color{0.1f, 0.2f, 0.3f, 0.4f};
    colors.m_DisabledColor = Color{0.5f, 0.5f, 0.5f, 1.0f};
    colors.m_ColorMultiplier = 1.5f;
    colors.m_FadeDuration = 0.3f;
    button->set_colors(colors);
    VantoEngine::UI::Navigation navigation;
    navigation.m_Mode = NavigationMode::ExplicitTargets;
    navigation.m_SelectOnUp = above;
    button->set_navigation(navigation);
    VantoEngine::UI::SpriteState sprites;
    sprites.m_PressedSprite = MakeSprite();
    button->set_spriteState(sprites);

    auto* copy = VantoEngine::Object::Instantiate<GameObject>(m_Canvas);
    // The copy stands outside m_Canvas, so it has to be listed for destruction separately.
    m_Made.push_back(copy);
    auto* copied = copy->get_transform()->Find(scriptrt::StringNew("Copied"))->GetComponent<Button>();
    auto* copiedAbove = copy->get_transform()->Find(scriptrt::StringNew("Above"))->GetComponent<Selectable>();
    ASSERT_NE(nullptr, copied);
    ASSERT_NE(nullptr, copiedAbove);
    const StateColors got = copied->get_colors();
    ExpectSelectableColor(colors.m_NormalColor, got.m_NormalColor, "normal");
    ExpectSelectableColor(colors.m_HighlightedColor, got.m_HighlightedColor, "highlighted");
    ExpectSelectableColor(colors.m_PressedColor, got.m_PressedColor, "pressed");
    ExpectSelectableColor(colors.m_DisabledColor, got.m_DisabledColor, "disabled");
    EXPECT_FLOAT_EQ(1.5f, got.m_ColorMultiplier);
    EXPECT_FLOAT_EQ(0.3f, got.m_FadeDuration);
    EXPECT_EQ(NavigationMode::ExplicitTargets, copied->get_navigation().m_Mode);
    // The target lies inside the copied hierarchy, so the reference must lead to the copied
    // control and not to the original `above`.
    EXPECT_EQ(copiedAbove, copied->get_navigation().m_SelectOnUp);
    // The sprite lies outside the hierarchy, so here the copy shares the original object.
    EXPECT_EQ(sprites.m_PressedSprite, copied->get_spriteState().m_PressedSprite);
}
} // namespace selectabletests
