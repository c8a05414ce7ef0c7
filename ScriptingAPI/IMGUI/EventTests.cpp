// Events against the engine's natives: a new record, its use, the master event as its display's current event
// (and what the display reads once the managed event is gone), and the refusals without a record or a GUI.

#include <gtest/gtest.h>

#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "ScriptingAPI/IMGUI/Event.h"
#include "ScriptingAPI/ScriptingApiTestSupport.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace eventapitests
{
using VantoEngine::Event;

// The GUI states exist for each test, made here unless something else runs them.
class EventApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scriptrt::Initialize();
        RegisterAllInternalCalls();
        m_MadeStates = GetGUISharedState() == nullptr;
        if (m_MadeStates)
            CreateGUIStates();
    }
    void TearDown() override
    {
        if (m_MadeStates)
            DestroyGUIStates();
    }

    static InputEvent& Record(Event* event) { return *static_cast<InputEvent*>(event->m_Ptr); }

    bool m_MadeStates = false;
};

TEST_F(EventApiTest, ANewEventIsIgnoredUntilUsed)
{
    Event* event = Event::New(2);
    ASSERT_NE(nullptr, event->m_Ptr);
    EXPECT_EQ(11, event->get_rawType());
    EXPECT_EQ(11, event->get_type());
    EXPECT_EQ(0.0f, event->get_mousePosition().x);
    EXPECT_EQ(0.0f, event->get_mousePosition().y);
    EXPECT_EQ("", scriptrt::StringToUTF8(event->get_commandName()));
    EXPECT_EQ(2, Record(event).displayIndex);

    Record(event).SetCommandName("Copy");
    Record(event).character = u'\u00e9';
    Record(event).keyCode = 99;
    Record(event).modifiers = 2;
    EXPECT_EQ("Copy", scriptrt::StringToUTF8(event->get_commandName()));
    EXPECT_EQ(u'\u00e9', event->get_character());
    EXPECT_EQ(99, event->get_keyCode());
    EXPECT_EQ(2, event->get_modifiers());

    event->Use();
    EXPECT_EQ(12, event->get_rawType());
    event->set_displayIndex(5);
    EXPECT_EQ(5, Record(event).displayIndex);
    event->Finalize();
    EXPECT_EQ(nullptr, event->m_Ptr);
    event->Finalize(); // a second clean-up frees nothing
}

TEST_F(EventApiTest, TheMasterEventBecomesTheCurrentEventOfItsDisplayAndANullRecordIsRefused)
{
    Event* event = Event::New(3);
    Event::Internal_SetNativeEvent(event->m_Ptr);
    GUIDisplayState* display = GetGUIDisplayState(3);
    ASSERT_NE(nullptr, display);
    EXPECT_EQ(event->m_Ptr, display->event);
    EXPECT_FALSE(display->ownsEvent);
    EXPECT_NE(event->m_Ptr, GetGUIDisplayState(0)->event);

    // Once the managed event is gone the display reads an event of its own, not the freed record.
    event->Finalize();
    ASSERT_NE(nullptr, display->event);
    EXPECT_TRUE(display->ownsEvent);
    EXPECT_EQ(11, display->event->type);
    EXPECT_EQ(3, display->event->displayIndex);

    EXPECT_EQ("System.NullReferenceException: GetRef",
              scriptingapitests::Raised([] { Event::Internal_SetNativeEvent(nullptr); }));
    Event* empty = Event::New(0);
    empty->Finalize();
    EXPECT_EQ("System.NullReferenceException: GetRef", scriptingapitests::Raised([&] { empty->get_rawType(); }));
    EXPECT_EQ("System.NullReferenceException: GetRef", scriptingapitests::Raised([&] { Event::PopEvent(empty); }));
}

TEST_F(EventApiTest, AnEventOfADisplayOutsideTheGUIOrWithoutAGUIIsRefused)
{
    Event* event = Event::New(8);
    EXPECT_EQ("System.ArgumentOutOfRangeException: GUI display 8 is outside 0 to 7.",
              scriptingapitests::Raised([&] { event->get_type(); }));
    EXPECT_EQ("System.ArgumentOutOfRangeException: GUI display 8 is outside 0 to 7.",
              scriptingapitests::Raised([&] { Event::Internal_SetNativeEvent(event->m_Ptr); }));
    if (!m_MadeStates)
        return;
    DestroyGUIStates();
    event->set_displayIndex(0);
    EXPECT_EQ("System.InvalidOperationException: The immediate-mode GUI is not running.",
              scriptingapitests::Raised([&] { event->get_type(); }));
    EXPECT_EQ(11, event->get_rawType()); // the record itself needs no GUI
    CreateGUIStates();
}
} // namespace eventapitests
