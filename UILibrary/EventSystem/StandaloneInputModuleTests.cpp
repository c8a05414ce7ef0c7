// The concrete input modules driven as the player drives them: touches fed to the engine's touch table,
// the mouse and the navigation axes from a scripted input source, the event system updated each frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Platform/TouchTable.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/EventSystem/EventSystemTestSupport.h"
#include "UILibrary/EventSystem/GraphicRaycaster.h"
#include "UILibrary/EventSystem/InputSource.h"
#include "UILibrary/EventSystem/StandaloneInputModule.h"
#include "UILibrary/EventSystem/TouchInputModule.h"
#include "UILibrary/Graphics/Image.h"

namespace standalonemoduletests
{
using eventsystemtests::EventRecorder;
using eventsystemtests::EventTrace;
using eventsystemtests::s_EventTrace;
using VantoEngine::GameObject;
using VantoEngine::Vector2;
using VantoEngine::UI::EventDataBase;
using VantoEngine::UI::PointerEventData;
using VantoEngine::UI::StandaloneInputModule;

// The mouse, the navigation axes and the buttons as the test sets them; touches come from the engine.
class ModuleScriptedSource final : public VantoEngine::UI::InputSource
{
    SCRIPTRT_MANAGED_CLASS(ModuleScriptedSource)
public:
    // The overrides hand back whatever the test last stored, and nothing resets itself between
    // frames. A down flag left set reads as a new press on every frame until the test lowers it.
    bool get_mousePresent() override { return mousePresent; }
    bool get_touchSupported() override { return touchSupported; }
    Vector2 get_mousePosition() override { return mousePosition; }
    Vector2 get_mouseScrollDelta() override { return {}; }
    // Only button 0 can be pressed, so the right and middle buttons stay idle when the module
    // processes them.
    bool GetMouseButtonDown(int32_t button) override { return button == 0 && leftDown; }
    bool GetMouseButtonUp(int32_t button) override { return button == 0 && leftUp; }
    bool GetMouseButton(int32_t button) override { return button == 0 && leftHeld; }
    float GetAxisRaw(scriptrt::String* name) override
    {
        // Any other axis reads 0, so moves are purely horizontal. The tests never set axis names,
        // so the module's defaults have to match these literals.
        return scriptrt::StringToUTF8(name) == "Horizontal" ? horizontal : 0.0f;
    }
    bool GetButtonDown(scriptrt::String* name) override
    {
        const std::string n = scriptrt::StringToUTF8(name);
        // Cancel and the vertical axis never report a press, which leaves submit and horizontal
        // moves as the only navigation input.
        return (n == "Horizontal" && horizontalDown) || (n == "Submit" && submitDown);
    }

    bool mousePresent = false;
    bool touchSupported = true;
    Vector2 mousePosition{};
    bool leftDown = false, leftUp = false, leftHeld = false;
    float horizontal = 0.0f;
    bool horizontalDown = false, submitDown = false;
};
// No field or method is registered; the overrides are reached through the virtual calls of
// InputSource.
SCRIPTRT_CLASS(ModuleScriptedSource, eventsystemtests::kEventSystemTestAssembly, "UITests", "ModuleScriptedSource",
               VantoEngine::UI::InputSource)
{
}

// These live at namespace scope because the recorder hooks that write to them capture nothing.
// SetUp clears them so that no test sees the results of another.
int s_ModuleFrame = 0;
std::vector<int> s_ModuleEventFrames;
std::vector<int> s_ModuleClickCounts;

// Sets up an 800 by 600 view with a raycasting canvas and leaves the choice of module to each
// test. Canvas point (0, 0) lies at screen (400, 300), so a target at (250, 0) is hit at (650,
// 300). Tests build their objects, call DrawCanvases, run one frame to activate the module and
// then usually clear the trace before the input they check.
class StandaloneInputModuleTest : public eventsystemtests::EventSystemEngineTest
{
protected:
    void SetUp() override
    {
        // The base must go first, since the lines below use the event system and module it
        // provides.
        EventSystemEngineTest::SetUp();
        ResetTouchTable();
        // One id for the whole test, so began, moved and ended all speak of the same touch.
        m_Touch.id = 11;
        s_ModuleFrame = 0;
        s_ModuleEventFrames.clear();
        s_ModuleClickCounts.clear();
        m_View.size = Vector2f(800.0f, 600.0f);
        GetTouchTable().SetEngineView(&m_View);
        // Raised so that the long waits some tests use, up to 0.34 s in a single frame, pass in
        // full.
        m_Time.SetMaximumTimestep(1.0f);
        // The fixture's own module is switched off so that only the one a test adds handles the
        // input.
        m_Module->set_enabled(false);
        m_Source = AddBehaviour<ModuleScriptedSource>(m_EventSystem->get_gameObject());
        m_Canvas = MakeCanvas("Canvas")->get_gameObject();
        AddBehaviour<VantoEngine::UI::GraphicRaycaster>(m_Canvas);
        m_Updated.push_back(static_cast<::NovaBehaviour*>(m_EventSystem->GetNativePtr()));
    }
    void TearDown() override
    {
        // The table was given a pointer to m_View, a member of this fixture, so it has to be
        // cleared before the fixture is destroyed.
        GetTouchTable().SetEngineView(nullptr);
        ResetTouchTable();
        EventSystemEngineTest::TearDown();
    }
    StandaloneInputModule* Standalone()
    {
        auto* module = AddBehaviour<StandaloneInputModule>(m_EventSystem->get_gameObject());
        // The scripted source has to be in place before the first frame, or the module would poll
        // other input. Forcing the module active lets it start without any mouse, touch or key.
        module->set_inputOverride(m_Source);
        module->set_forceModuleActive(true);
        return module;
    }
    // A drawn object centred at the canvas point, with a recorder of every event.
    GameObject* Target(const char* name, GameObject* parent, Vector2 centre, Vector2 size = {100.0f, 100.0f})
    {
        GameObject* object = Placed(name, parent, centre, size);
        // The image gives the raycaster something to hit; objects made without one receive pointer
        // events only through their children.
        AddBehaviour<VantoEngine::UI::Image>(object);
        return object;
    }
    void Frame(double seconds = 1.0 / 60.0)
    {
        // Touches queued since the last call are closed off before the engine frame that reads
        // them. The counter rises afterwards, so a hook running inside the first frame after a
        // reset still sees 0.
        EndTouchFrame();
        EventSystemEngineTest::Frame(seconds);
        ++s_ModuleFrame;
    }
    // A touch at the screen point (y up), as the window reports it (y down).
    void Touch(int32_t phase, Vector2 screen, int32_t type = kTouchDirect)
    {
        m_Touch.view = &m_View;
        m_Touch.phase = phase;
        m_Touch.type = type;
        // The old location must be copied before it is overwritten. The view is 600 high, so a
        // screen y of 100 is reported as 500.
        m_Touch.previousLocation = m_Touch.location;
        m_Touch.location = Vector2f(screen.x, 600.0f - screen.y);
        m_Touch.timestamp += 1.0 / 120.0;
        if (phase == kTouchBegan)
            OnTouchesBegan({m_Touch}, {m_Touch});
        else if (phase == kTouchMoved)
            OnTouchesMoved({m_Touch}, {m_Touch});
        else
            OnTouchesEnded({m_Touch}, {m_Touch});
    }
    // The trace without the selected-update the selection receives every frame.
    static EventTrace Trace()
    {
        EventTrace trace;
        for (const std::string& entry : s_EventTrace)
            if (entry.find("OnSelectedUpdate") == std::string::npos)
                trace.push_back(entry);
        return trace;
    }
    void Tap(Vector2 screen, int32_t type = kTouchDirect)
    {
        // Both phases arrive before any frame runs, so the module meets a touch that is already
        // over.
        Touch(kTouchBegan, screen, type);
        Touch(kTouchEnded, screen, type);
        Frame();
        Frame(); // the table reports the end of a touch that began in the same frame one frame later
    }

    TouchView m_View;
    PlatformTouch m_Touch;
    ModuleScriptedSource* m_Source = nullptr;
    GameObject* m_Canvas = nullptr;
};

// The exact sequence for one tap on Front with Other selected, shared by the touch test and the
// left button test. The old selection is dropped first, enter runs from the child to its parent,
// and click comes only after pointer-up.
const EventTrace kModuleTapTrace = {"Other OnDeselect",     "Front OnPointerEnter",  "Panel OnPointerEnter",
                                    "Front OnPointerDown",  "Front OnPotentialDrag", "Front OnPointerUp",
                                    "Front OnPointerClick", "Front OnPointerExit"};

TEST_F(StandaloneInputModuleTest, AOneFrameTapSendsThePressAndReleaseInOrderAndDropsThePointer)
{
    StandaloneInputModule* module = Standalone();
    // Panel has no image, so its enter event can only come by way of Front, which is its child.
    GameObject* panel = Placed("Panel", m_Canvas, {0.0f, 0.0f}, {300.0f, 300.0f});
    Target("Front", panel, {0.0f, 0.0f});
    GameObject* other = Recorder("Other")->get_gameObject();
    m_EventSystem->SetSelectedGameObject(other);
    DrawCanvases();
    Frame(); // the module activates
    // Removes what selecting Other and activating the module recorded, so the comparison below
    // starts with the tap.
    s_EventTrace.clear();

    Tap({400.0f, 300.0f});
    EXPECT_EQ(kModuleTapTrace, Trace());
    EXPECT_EQ(0, module->m_PointerData->Count()) << "the touch's data is dropped";

    s_EventTrace.clear();
    // The same place is tapped again with only the type changed, so the empty trace can be put
    // down to the type.
    Tap({400.0f, 300.0f}, kTouchIndirect);
    EXPECT_TRUE(Trace().empty()) << "an indirect touch is ignored";
    EXPECT_EQ(0, module->m_PointerData->Count());
}

TEST_F(StandaloneInputModuleTest, AFrameWithATouchProcessesNoMouse)
{
    Standalone();
    Target("Front", m_Canvas, {0.0f, 0.0f});
    Target("Side", m_Canvas, {250.0f, 0.0f});
    m_Source->mousePresent = true;
    // This is the centre of Side, which spans 600 to 700 in x. The later move to 655 stays inside
    // it, so a processed mouse would have to show up in the trace as an event on Side.
    m_Source->mousePosition = {650.0f, 300.0f};
    DrawCanvases();
    Frame();
    s_EventTrace.clear();
    Touch(kTouchBegan, {400.0f, 300.0f});
    Frame();
    m_Source->mousePosition = {655.0f, 300.0f};
    Frame();
    // The touch is still down during both frames, although it is not moving, and that alone must
    // keep the mouse out.
    for (const std::string& entry : Trace())
        EXPECT_EQ(std::string::npos, entry.find("Side")) << entry;
    Touch(kTouchEnded, {400.0f, 300.0f});
    Frame();
    s_EventTrace.clear();
    Frame();
    Frame();
    EXPECT_EQ((EventTrace{"Side OnPointerEnter"}), Trace()) << "the mouse again once the touches are gone";
}

TEST_F(StandaloneInputModuleTest, PressesOnTheSameTargetCountAsOneMoreClickWithinThreeTenthsOfASecond)
{
    Standalone();
    GameObject* front = Target("Front", m_Canvas, {0.0f, 0.0f});
    front->GetComponent<EventRecorder>()->hook = [](EventRecorder*, EventDataBase* data)
    {
        // Relies on the recorder adding its entry before it calls the hook, so the last entry
        // names the current event. The cast is valid because it is made only for clicks, which
        // carry pointer data.
        if (s_EventTrace.back().find("OnPointerClick") != std::string::npos)
            s_ModuleClickCounts.push_back(static_cast<PointerEventData*>(data)->get_clickCount());
    };
    m_Source->mousePresent = true;
    m_Source->mousePosition = {400.0f, 300.0f};
    DrawCanvases();
    Frame();
    const auto click = [&](double waitBefore)
    {
        Frame(waitBefore);
        // Down and up in one frame make a complete click. Both are lowered afterwards so that the
        // next waiting frame does not press again.
        m_Source->leftDown = m_Source->leftUp = true;
        // This short frame adds to the wait, so presses lie 0.01 s further apart than the argument
        // says.
        Frame(0.01);
        m_Source->leftDown = m_Source->leftUp = false;
    };
    click(0.1);
    click(0.24); // 0.25 s after the first press
    click(0.34); // 0.35 s after the second
    // The second press comes within the limit and raises the count to 2; the third comes too late
    // and starts again at 1.
    EXPECT_EQ((std::vector<int>{1, 2, 1}), s_ModuleClickCounts);
}

TEST_F(StandaloneInputModuleTest, AHeldDirectionMovesAtOnceThenAfterTheFirstDelayThenAtTheRepeatRate)
{
    Standalone();
    EventRecorder* selected = Recorder("Selected");
    selected->hook = [](EventRecorder*, EventDataBase*)
    {
        if (s_EventTrace.back().find("OnMove") != std::string::npos)
            s_ModuleEventFrames.push_back(s_ModuleFrame);
    };
    m_EventSystem->SetSelectedGameObject(selected->get_gameObject());
    Frame();
    // Reset after the activation frame, so the frame with the press is number 0.
    s_ModuleFrame = 0;
    m_Source->horizontal = 1.0f;
    m_Source->horizontalDown = true;
    // Frame 13 is at 0.52 s, the first past the 0.5 s delay. The repeats then need more than 0.1
    // s, which gives frame 16 at 0.64 s and 19 at 0.76 s. The next would be frame 22, beyond the
    // 21 frames run here.
    for (int i = 0; i < 21; ++i)
    {
        Frame(0.04); // frame i runs at 0.04 i seconds after the press
        // Lowered after the first frame; if it stayed set, each frame would count as a fresh press
        // and send a move without waiting.
        m_Source->horizontalDown = false;
    }
    // Moves at 0, then the first frames past 0.5 s, 0.6 s and 0.7 s after the last move.
    EXPECT_EQ((std::vector<int>{0, 13, 16, 19}), s_ModuleEventFrames);
}

TEST_F(StandaloneInputModuleTest, WithNavigationEventsOffOnlyTheSelectedUpdateIsSent)
{
    Standalone();
    EventRecorder* selected = Recorder("Selected");
    m_EventSystem->SetSelectedGameObject(selected->get_gameObject());
    m_EventSystem->set_navigationEventsEnabled(false);
    Frame();
    s_EventTrace.clear();
    m_Source->horizontal = 1.0f;
    m_Source->horizontalDown = m_Source->submitDown = true;
    Frame();
    // Compares the full trace and not Trace(), because the selected-update is the very event being
    // checked.
    EXPECT_EQ((EventTrace{"Selected OnSelectedUpdate"}), s_EventTrace);
    m_EventSystem->set_navigationEventsEnabled(true);
    s_EventTrace.clear();
    // The axis and both down flags are still set from before, so turning navigation on is the only
    // change between the two halves.
    Frame();
    EXPECT_EQ((EventTrace{"Selected OnSelectedUpdate", "Selected OnMove", "Selected OnSubmit"}), s_EventTrace)
        << "a move nobody used lets submit follow";
}

TEST_F(StandaloneInputModuleTest, TheTouchModuleWithoutTouchSupportTreatsTheLeftButtonAsATouch)
{
    auto* module = AddBehaviour<VantoEngine::UI::TouchInputModule>(m_EventSystem->get_gameObject());
    module->set_inputOverride(m_Source);
    module->set_forceModuleActive(true);
    // With no touch support and a mouse present, the module has to build its pointer from the left
    // button.
    m_Source->touchSupported = false;
    m_Source->mousePresent = true;
    m_Source->mousePosition = {400.0f, 300.0f};
    GameObject* panel = Placed("Panel", m_Canvas, {0.0f, 0.0f}, {300.0f, 300.0f});
    Target("Front", panel, {0.0f, 0.0f});
    GameObject* other = Recorder("Other")->get_gameObject();
    m_EventSystem->SetSelectedGameObject(other);
    DrawCanvases();
    Frame();
    s_EventTrace.clear();
    m_Source->leftDown = m_Source->leftUp = true;
    // One frame is enough here because the source reports down and up together, while a tap
    // through the touch table takes two.
    Frame();
    EXPECT_EQ(kModuleTapTrace, Trace());
}

// A button inside a drag receiver: the drag takes the press over, and the release over another
// receiver drops there before the drag ends.
TEST_F(StandaloneInputModuleTest, ADragThatBeginsElsewhereEndsThePressAndDropsBeforeItEnds)
{
    Standalone();
    GameObject* scroller = Placed("Scroller", m_Canvas, {0.0f, 0.0f}, {300.0f, 300.0f});
    // Built without a recorder on purpose to the test: a recorder takes every event, drags
    // included, and would keep the drag from reaching Scroller. The press is watched through the
    // button's own flag instead.
    GameObject* pressed = MakeRectObject("Pressed", scroller);
    static_cast<VantoEngine::RectTransform*>(pressed->get_transform())->set_sizeDelta({100.0f, 100.0f});
    AddBehaviour<VantoEngine::UI::Image>(pressed);
    auto* button = AddBehaviour<VantoEngine::UI::Button>(pressed);
    Target("Bin", m_Canvas, {250.0f, 0.0f});
    DrawCanvases();
    Frame();
    s_EventTrace.clear();

    Touch(kTouchBegan, {400.0f, 300.0f});
    Frame();
    EXPECT_TRUE(button->m_PointerDown);
    // Moves 250 units to the right, out of Scroller, which ends at 550 in x, and onto the centre
    // of Bin.
    Touch(kTouchMoved, {650.0f, 300.0f});
    Frame();
    EXPECT_FALSE(button->m_PointerDown) << "pointer-up reached the pressed button when the drag began";
    Touch(kTouchEnded, {650.0f, 300.0f});
    Frame();
    Frame();
    const EventTrace trace = Trace();
    // Only the last three events are compared, since the order of drop, end of drag and exit is
    // what matters here, not how many drag events came before.
    const EventTrace tail(trace.end() - 3, trace.end());
    EXPECT_EQ((EventTrace{"Bin OnDrop", "Scroller OnEndDrag", "Bin OnPointerExit"}), tail);
    for (const std::string& entry : trace)
        EXPECT_EQ(std::string::npos, entry.find("OnPointerClick")) << entry;
}

// A tinted button tapped through the touch table fires its click once, stays selected and shows the
// highlighted tint once the fade ends.
TEST_F(StandaloneInputModuleTest, ATappedButtonClicksAndStaysSelected)
{
    Standalone();
    GameObject* object = Target("Button", m_Canvas, {0.0f, 0.0f});
    auto* button = AddBehaviour<VantoEngine::UI::Button>(object);
    DrawCanvases();
    Frame();
    Tap({400.0f, 300.0f});
    // The selection has to outlast the release, and it is what keeps the button highlighted with
    // no pointer over it.
    EXPECT_EQ(object, m_EventSystem->get_selectedObject());
    EXPECT_EQ(VantoEngine::UI::InteractionState::Highlighted, button->get_currentState());
    // Ten frames of 0.05 s give the colour fade half a second to finish before the tint is read.
    for (int i = 0; i < 10; ++i)
        Frame(0.05);
    const VantoEngine::Color shown = button->get_targetGraphic()->get_canvasRenderer()->GetColor();
    EXPECT_NEAR(button->get_colors().m_HighlightedColor.r, shown.r, 1e-5f);
}
} // namespace standalonemoduletests
