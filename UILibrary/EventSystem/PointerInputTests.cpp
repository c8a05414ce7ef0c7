// Pointer input: move directions, the hover walk between siblings and out, a locked cursor, the drag
// threshold, the default input source, a derived module's say over a press's click, and touches fed to
// the engine's touch table that reach the front of two overlapping images through frames of the player.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Platform/TouchTable.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "UILibrary/EventSystem/EventDispatch.h"
#include "UILibrary/EventSystem/EventSystemTestSupport.h"
#include "UILibrary/EventSystem/GraphicRaycaster.h"
#include "UILibrary/EventSystem/InputSource.h"
#include "UILibrary/EventSystem/MouseState.h"
#include "UILibrary/EventSystem/PointerPressRelease.h"
#include "UILibrary/EventSystem/StandaloneInputModule.h"
#include "UILibrary/Graphics/Image.h"

namespace pointerinputtests
{
using eventsystemtests::EventRecorder;
using eventsystemtests::EventTrace;
using eventsystemtests::kEventSystemTestAssembly;
using eventsystemtests::s_EventPositions;
using eventsystemtests::s_EventTrace;
using VantoEngine::GameObject;
using VantoEngine::Vector2;
using VantoEngine::UI::InputModuleBase;
using VantoEngine::UI::MoveDirection;
using VantoEngine::UI::PointerEventData;

// A mouse that stays where the test puts it.
class StillMouseSource final : public VantoEngine::UI::InputSource
{
    // No button ever goes down or up and nothing scrolls, so the position is the one thing that
    // changes the mouse state built from this source.
    SCRIPTRT_MANAGED_CLASS(StillMouseSource)
public:
    Vector2 get_mousePosition() override { return position; }
    Vector2 get_mouseScrollDelta() override { return {}; }
    bool GetMouseButtonDown(int32_t) override { return false; }
    bool GetMouseButtonUp(int32_t) override { return false; }
    // Tests write this directly; it is read again at each PrepareMouseState.
    Vector2 position{};
};
// The body is empty because no field or method is exposed. The registration gives the class its
// own StaticClass, distinct from that of InputSource, which the default source test depends on.
SCRIPTRT_CLASS(StillMouseSource, kEventSystemTestAssembly, "UITests", "StillMouseSource", VantoEngine::UI::InputSource)
{
}

// A module that takes the click away from the second tap of a quick pair, and keeps what it was asked last.
class SecondTapTakingModule final : public VantoEngine::UI::PointerInputModuleBase
{
    SCRIPTRT_MANAGED_CLASS(SecondTapTakingModule)
public:
    // Does nothing by itself, so the presses this module sees are those a test passes to
    // PointerPressRelease.
    void Process() override {}
    void FilterPress(PointerEventData* data, GameObject* pressed, int32_t tapCount) override
    {
        lastPressed = pressed;
        lastTapCount = tapCount;
        // Any count from 2 up loses its click, so a third quick tap would too. Nothing but the
        // click eligibility changes, which is why down and up are still sent.
        if (tapCount >= 2)
            data->set_clickEligible(false);
    }
    GameObject* lastPressed = nullptr;
    int32_t lastTapCount = 0;
};
SCRIPTRT_CLASS(SecondTapTakingModule, kEventSystemTestAssembly, "UITests", "SecondTapTakingModule",
               VantoEngine::UI::PointerInputModuleBase)
{
}

class PointerInputTest : public eventsystemtests::EventSystemEngineTest
{
protected:
    // The data is made directly and is not in the module's map, so the tests fill its position,
    // delta and targets by hand.
    PointerEventData* Pointer() { return PointerEventData::New(m_EventSystem); }
};

TEST(PointerMoveDirection, TheDominantAxisOutsideTheDeadZoneWithTiesGoingVertical)
{
    // The first row has both axes below 0.6 but a length of about 0.71, so the dead zone is
    // measured on the length. The second has a length of 0.5 and gives no direction. In the last
    // row zero is not inside a dead zone of zero; the tie goes vertical, and a y that is not
    // positive means down.
    const struct
    {
        float x, y, deadZone;
        MoveDirection expected;
    } cases[] = {
        {0.5f, 0.5f, 0.6f, MoveDirection::Up},    {0.4f, 0.3f, 0.6f, MoveDirection::None},
        {-0.7f, 0.2f, 0.6f, MoveDirection::Left}, {0.7f, -0.2f, 0.6f, MoveDirection::Right},
        {0.0f, -1.0f, 0.6f, MoveDirection::Down}, {0.0f, 0.0f, 0.0f, MoveDirection::Down},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, InputModuleBase::MoveDirectionOf(c.x, c.y, c.deadZone)) << c.x << ", " << c.y;
    EXPECT_EQ(MoveDirection::None, InputModuleBase::MoveDirectionOf(0.4f, 0.3f)) << "the default dead zone is 0.6";
}

TEST_F(PointerInputTest, HoverMovesBetweenSiblingsWithoutTheirParentAndLeavesInTheOrderEntered)
{
    EventRecorder* parent = Recorder("Parent");
    EventRecorder* first = Recorder("First", parent->get_gameObject());
    EventRecorder* second = Recorder("Second", parent->get_gameObject());
    PointerEventData* data = Pointer();

    // The deepest object is entered first and its parent after it, so the hover list becomes
    // First, Parent.
    m_Module->UpdateHover(data, first->get_gameObject());
    EXPECT_EQ((EventTrace{"First OnPointerEnter", "Parent OnPointerEnter"}), s_EventTrace);
    s_EventTrace.clear();
    // Parent is above both siblings, so it is neither left nor entered again. First drops out of
    // the list and Second is added at the end, leaving Parent, Second.
    m_Module->UpdateHover(data, second->get_gameObject());
    EXPECT_EQ((EventTrace{"First OnPointerExit", "Second OnPointerEnter"}), s_EventTrace);
    EXPECT_EQ(second->get_gameObject(), data->get_hoverTarget());
    s_EventTrace.clear();
    m_Module->UpdateHover(data, second->get_gameObject());
    EXPECT_TRUE(s_EventTrace.empty()) << "nothing changed";

    // Exits follow the list from its start, which is why Parent is left before its child Second
    // here.
    m_Module->UpdateHover(data, nullptr);
    EXPECT_EQ((EventTrace{"Parent OnPointerExit", "Second OnPointerExit"}), s_EventTrace);
    EXPECT_EQ(nullptr, data->get_hoverTarget());
    EXPECT_EQ(0, data->hoveredObjects->Count());
}

TEST_F(PointerInputTest, AnObjectThatDestroysItselfOnEnterOrExitLeavesTheWalkToGoOnUpItsParents)
{
    EventRecorder* parent = Recorder("Parent");
    EventRecorder* entered = Recorder("Entered", parent->get_gameObject());
    EventRecorder* left = Recorder("Left", parent->get_gameObject());
    // DestroyImmediate removes the object inside its own handler, while the hover walk is still
    // standing on it.
    const auto destroySelf = [](EventRecorder* self, VantoEngine::UI::EventDataBase*)
    { VantoEngine::Object::DestroyImmediate(self->get_gameObject()); };
    entered->hook = destroySelf;
    PointerEventData* data = Pointer();
    // The walk must not depend on the destroyed object to find the next parent: Parent is still
    // entered, and nothing is raised.
    EXPECT_EQ("nothing raised",
              uilibrarytests::Raised([&] { m_Module->UpdateHover(data, entered->get_gameObject()); }));
    EXPECT_EQ((EventTrace{"Entered OnPointerEnter", "Parent OnPointerEnter"}), s_EventTrace);

    // Ends the hover that still involves the destroyed object, then enters Left and Parent so that
    // the exit case starts from a known state.
    m_Module->UpdateHover(data, nullptr);
    m_Module->UpdateHover(data, left->get_gameObject());
    left->hook = destroySelf;
    s_EventTrace.clear();
    // This object shares no parent with Left, so the walk has to leave Parent as well, after Left
    // has already destroyed itself.
    GameObject* elsewhere = Recorder("Elsewhere")->get_gameObject();
    EXPECT_EQ("nothing raised", uilibrarytests::Raised([&] { m_Module->UpdateHover(data, elsewhere); }));
    EXPECT_EQ((EventTrace{"Left OnPointerExit", "Parent OnPointerExit", "Elsewhere OnPointerEnter"}), s_EventTrace);
    // Neither the destroyed object nor its parent may stay in the list; a leftover entry would get
    // an exit at the next change.
    ASSERT_EQ(1, data->hoveredObjects->Count());
    EXPECT_EQ(elsewhere, (*data->hoveredObjects)[0]);
}

TEST_F(PointerInputTest, ALockedCursorParksTheMouseAndHoversNothing)
{
    // The source sits on the module's object and is set as the override, so PrepareMouseState
    // reads this position and not the real mouse.
    auto* source = AddBehaviour<StillMouseSource>(m_Module->get_gameObject());
    m_Module->set_inputOverride(source);
    Drawn("Target", MakeCanvas("Canvas")->get_gameObject(), {0, 0}, {100, 100});
    AddBehaviour<VantoEngine::UI::GraphicRaycaster>(GameObject::Find(scriptrt::StringNew("Canvas")));
    DrawCanvases();
    source->position = {400, 300};

    // The module keeps one data per button id, so this pointer stays valid and shows what the
    // later PrepareMouseState call writes.
    PointerEventData* left = m_Module->PrepareMouseState()
                                 ->GetButtonState(VantoEngine::UI::PointerButton::Left)
                                 ->get_frameData()
                                 ->pointerData;
    m_Module->ProcessPointerMove(left);
    EXPECT_EQ((EventTrace{"Target OnPointerEnter"}), s_EventTrace) << "unlocked, the mouse hovers";
    s_EventTrace.clear();

    m_Module->locked = true;
    // The mouse moves 10 pixels while locked. That must not appear in the delta, and the position
    // must be the parked one.
    source->position = {410, 300};
    m_Module->PrepareMouseState();
    EXPECT_EQ((Vector2{-1, -1}), left->get_position());
    EXPECT_EQ((Vector2{0, 0}), left->get_delta());
    // ProcessPointerDrag returns early for a pointer without movement. The delta is set by hand so
    // that the call gets as far as the lock test.
    left->set_dragTarget(left->get_hoverTarget());
    left->set_delta({10, 0});
    m_Module->ProcessPointerDrag(left);
    // The locked move passes no target, so the hover from the unlocked part ends with an exit.
    m_Module->ProcessPointerMove(left);
    EXPECT_EQ((EventTrace{"Target OnPointerExit"}), s_EventTrace) << "no drag, and the hover ends";
}

TEST_F(PointerInputTest, ADragBeginsAtTheThresholdAndEndsAPressOnAnotherObject)
{
    EventRecorder* dragged = Recorder("Dragged");
    EventRecorder* pressed = Recorder("Pressed");
    PointerEventData* data = Pointer();
    // Dragged and pressed objects differ, as when a button inside a scrolling area is pressed.
    // This is the case in which the drag ends the press.
    data->set_dragTarget(dragged->get_gameObject());
    data->set_pressTarget(pressed->get_gameObject());
    data->set_clickEligible(true);
    data->set_pressPosition({100, 100});
    // The delta only has to be nonzero for the drag step to run. The distance is measured between
    // the press position and the current position.
    data->set_delta({1, 0});

    data->set_position({104.9f, 100});
    m_Module->ProcessPointerDrag(data);
    EXPECT_TRUE(s_EventTrace.empty()) << "4.9 pixels of 5";
    EXPECT_FALSE(data->get_isDragging());

    // Exactly 5 pixels counts: 25 is not less than 25. In one call the drag begins, the press is
    // released and the first drag is sent, in that order.
    data->set_position({105, 100});
    m_Module->ProcessPointerDrag(data);
    EXPECT_EQ((EventTrace{"Dragged OnBeginDrag", "Pressed OnPointerUp", "Dragged OnDrag"}), s_EventTrace);
    EXPECT_TRUE(data->get_isDragging());
    EXPECT_FALSE(data->get_clickEligible());
    EXPECT_EQ(nullptr, data->get_pressTarget());
    // The drag clears the press target through its setter, which moves the old one here.
    EXPECT_EQ(pressed->get_gameObject(), data->get_lastPressTarget());

    s_EventTrace.clear();
    // The drag is still under way, but the movement test comes before everything else in
    // ProcessPointerDrag.
    data->set_delta({0, 0});
    m_Module->ProcessPointerDrag(data);
    EXPECT_TRUE(s_EventTrace.empty()) << "a pointer that does not move sends no drag";
}

TEST_F(PointerInputTest, ADerivedModuleMayTakeAwayTheClickOfAPressThatStillPressesAndReleases)
{
    EventRecorder* target = Recorder("Target");
    // Added beside the fixture's own module and passed to the press code directly, so it need not
    // be the active module.
    auto* module = AddBehaviour<SecondTapTakingModule>(m_Module->get_gameObject());
    PointerEventData* data = Pointer();
    // A hit made by hand takes the place of a raycast; the press takes its object from here.
    VantoEngine::UI::RaycastResult hit;
    hit.m_GameObject = target->get_gameObject();
    data->set_pointerCurrentRaycast(hit);
    const auto received = [](const char* kind)
    { return std::count(s_EventTrace.begin(), s_EventTrace.end(), std::string("Target ") + kind); };

    // Pressed and released are both true, so one call is a whole tap. The last argument is the tap
    // count that the filter receives.
    VantoEngine::UI::PointerPressRelease::Touch(module, data, true, true, 1);
    EXPECT_EQ(1, received("OnPointerDown"));
    EXPECT_EQ(1, received("OnPointerUp"));
    EXPECT_EQ(1, received("OnPointerClick"));
    EXPECT_EQ(target->get_gameObject(), module->lastPressed) << "the filter sees what the press found";
    EXPECT_EQ(1, module->lastTapCount);

    // Without clearing, the counts below would include the first tap's events.
    s_EventTrace.clear();
    VantoEngine::UI::PointerPressRelease::Touch(module, data, true, true, 2);
    EXPECT_EQ(1, received("OnPointerDown"));
    EXPECT_EQ(1, received("OnPointerUp"));
    EXPECT_EQ(0, received("OnPointerClick")) << "the second tap presses and releases, but does not click";
    EXPECT_EQ(2, module->lastTapCount);
}

// A mouse click has no device count: the module counts a press soon after the button's last one as the
// next of a quick series wherever it lands, so a derived module judges a mouse pair as it judges a touch's.
TEST_F(PointerInputTest, AQuickMousePressIsTheSecondOfAPairOnAnyObjectAndASlowOneStandsAlone)
{
    EventRecorder* first = Recorder("First");
    EventRecorder* second = Recorder("Second");
    auto* module = AddBehaviour<SecondTapTakingModule>(m_Module->get_gameObject());
    VantoEngine::UI::MouseState* mouse = VantoEngine::UI::MouseState::New();
    PointerEventData* data = Pointer();
    // Pressed and released in the same frame, so each later use of this frame data is a full
    // click. It is set once and reused, while the hit changes from click to click.
    mouse->SetButtonState(VantoEngine::UI::PointerButton::Left, VantoEngine::UI::FramePress::PressedAndReleased, data);
    VantoEngine::UI::ButtonFrameData* frame =
        mouse->GetButtonState(VantoEngine::UI::PointerButton::Left)->get_frameData();
    // Aims the pointer at the object, clicks it and returns how many clicks that object received.
    // The trace is cleared on each call, so earlier clicks do not count.
    const auto clickOn = [&](EventRecorder* target)
    {
        VantoEngine::UI::RaycastResult hit;
        hit.m_GameObject = target->get_gameObject();
        data->set_pointerCurrentRaycast(hit);
        s_EventTrace.clear();
        VantoEngine::UI::PointerPressRelease::MouseButton(module, frame);
        return std::count(s_EventTrace.begin(), s_EventTrace.end(),
                          std::string(target == first ? "First" : "Second") + " OnPointerClick");
    };

    EXPECT_EQ(1, clickOn(first));
    EXPECT_EQ(1, module->lastTapCount) << "the button's first press";
    // The object is a different one, yet the count goes to 2: the series belongs to the button's
    // data and not to what was pressed.
    EXPECT_EQ(0, clickOn(second)) << "pressed in the same instant: the second of a pair";
    EXPECT_EQ(2, module->lastTapCount);
    // Moves the recorded time of the last press one second back, which has the effect of waiting
    // without slowing the test.
    data->set_clickTime(data->get_clickTime() - 1.0f);
    EXPECT_EQ(1, clickOn(second)) << "a second after the last press: a click of its own";
    EXPECT_EQ(1, module->lastTapCount);
    EXPECT_EQ(0, clickOn(second));
    EXPECT_EQ(2, module->lastTapCount) << "the same object pressed again at once";
}

// The library's own module applies no rule of a game's to a quick pair: the second tap clicks what it
// presses even when the first tap's object is no longer under the pointer.
TEST_F(PointerInputTest, TheStandaloneModuleLetsTheSecondTapOfAPairClickWhateverTheFirstChanged)
{
    EventRecorder* first = Recorder("First");
    EventRecorder* second = Recorder("Second");
    auto* module = AddBehaviour<VantoEngine::UI::StandaloneInputModule>(m_Module->get_gameObject());
    PointerEventData* data = Pointer();
    VantoEngine::UI::RaycastResult hit;
    hit.m_GameObject = first->get_gameObject();
    data->set_pointerCurrentRaycast(hit);
    VantoEngine::UI::PointerPressRelease::Touch(module, data, true, true, 1);
    // Acts as a first click that hides what it pressed, so the second tap finds another object
    // under the same pointer.
    first->get_gameObject()->SetActive(false);
    hit.m_GameObject = second->get_gameObject();
    data->set_pointerCurrentRaycast(hit);
    s_EventTrace.clear();
    // The tap count is 2, the value for which SecondTapTakingModule would take the click away;
    // here the click must arrive.
    VantoEngine::UI::PointerPressRelease::Touch(module, data, true, true, 2);
    EXPECT_EQ(1, std::count(s_EventTrace.begin(), s_EventTrace.end(), std::string("Second OnPointerClick")));
}

TEST_F(PointerInputTest, TheDefaultInputSourceIsNeverADerivedOne)
{
    // The derived source is on the module's object before the first get_input call, so a lookup
    // that accepted derived classes would find it.
    auto* derived = AddBehaviour<StillMouseSource>(m_Module->get_gameObject());
    VantoEngine::UI::InputSource* input = m_Module->get_input();
    ASSERT_NE(nullptr, input);
    EXPECT_NE(static_cast<VantoEngine::UI::InputSource*>(derived), input);
    // The class has to be exactly InputSource.
    EXPECT_EQ(VantoEngine::UI::InputSource::StaticClass(), input->GetClass());
    EXPECT_EQ(input, m_Module->get_input()) << "looked up once";
    // An explicit override wins over the default already found, and it may be a derived source.
    m_Module->set_inputOverride(derived);
    EXPECT_EQ(static_cast<VantoEngine::UI::InputSource*>(derived), m_Module->get_input());
}

TEST_F(PointerInputTest, ATouchFedToTheTouchTableReachesOnlyTheFrontImageInOrder)
{
    // The touch table is shared by the whole process, so touches left by another test are dropped
    // before this one starts.
    ResetTouchTable();
    TouchView view;
    view.size = Vector2f(800.0f, 600.0f);
    GetTouchTable().SetEngineView(&view);
    VantoEngine::Canvas* canvas = MakeCanvas("Canvas");
    AddBehaviour<VantoEngine::UI::GraphicRaycaster>(canvas->get_gameObject());
    // Front is offset by 20 from Back and both are 100 wide, so they overlap. The fed points lie
    // in the shared part, where only the front image may react.
    AddBehaviour<VantoEngine::UI::Image>(Placed("Back", canvas->get_gameObject(), {0, 0}, {100, 100}));
    AddBehaviour<VantoEngine::UI::Image>(Placed("Front", canvas->get_gameObject(), {20, 0}, {100, 100}));
    DrawCanvases();
    m_Updated.push_back(static_cast<::NovaBehaviour*>(m_EventSystem->GetNativePtr()));

    // Screen points (y up) as the window's points (y down) of a view the size of the screen.
    PlatformTouch touch;
    // The platform's id for the touch, which differs from the finger id the module uses for it.
    touch.id = 7;
    touch.view = &view;
    // Moves the touch and turns y over for a height of 600: the screen point (412, 301) is fed as
    // (412, 299). The old location is saved first, and each call advances the time by one frame.
    const auto at = [&](float x, float y)
    {
        touch.previousLocation = touch.location;
        touch.location = Vector2f(x, 600.0f - y);
        touch.timestamp += 1.0 / 60.0;
    };
    // Closes the touch table's frame, then runs one frame of the player. Each phase below is fed
    // and followed by its own frame, so began, moved and ended are not merged.
    const auto frame = [&]
    {
        EndTouchFrame();
        Frame(1.0 / 60.0);
    };
    const std::vector<Vector2> fed = {{410, 300}, {412, 301}, {413, 302}};
    frame(); // the module activates; it processes from the next frame
    at(fed[0].x, fed[0].y);
    touch.phase = kTouchBegan;
    OnTouchesBegan({touch}, {touch});
    frame();
    at(fed[1].x, fed[1].y);
    touch.phase = kTouchMoved;
    OnTouchesMoved({touch}, {touch});
    frame();
    // The touch table numbers fingers by slot: the only touch is finger 0.
    PointerEventData* moved = m_Module->LastPointerData(0);
    ASSERT_NE(nullptr, moved);
    EXPECT_EQ(fed[1], moved->get_position()) << "the moved touch is where it was fed";
    // The difference is (2, 1), with y pointing up again after the turn in the feed.
    EXPECT_EQ(fed[1] - fed[0], moved->get_delta());
    at(fed[2].x, fed[2].y);
    touch.phase = kTouchEnded;
    OnTouchesEnded({touch}, {touch});
    frame();
    frame();

    // The comparison is exact, so any event on Back, or a second enter on Front, would fail it.
    // The move between the two points adds no entry.
    EXPECT_EQ((EventTrace{"Front OnPointerEnter", "Front OnPointerDown", "Front OnPointerUp", "Front OnPointerExit"}),
              s_EventTrace);
    ASSERT_EQ(4u, s_EventPositions.size());
    // There is one position per traced event. Enter and down happen where the touch began, up and
    // exit where it ended; the middle point appears in none of them.
    EXPECT_EQ(fed[0], s_EventPositions[0]);
    EXPECT_EQ(fed[0], s_EventPositions[1]);
    EXPECT_EQ(fed[2], s_EventPositions[2]);
    EXPECT_EQ(fed[2], s_EventPositions[3]);
    EXPECT_EQ(nullptr, m_Module->LastPointerData(0)) << "the ended touch is forgotten";
    // The view is a local of this test, so the table must let go of it before the test returns.
    GetTouchTable().SetEngineView(nullptr);
    ResetTouchTable();
}
} // namespace pointerinputtests
