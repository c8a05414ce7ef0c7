#include "Classes/DisplayManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Classes/EngineBridgeTestSupport.h"
#include "Classes/MainThreadQueue.h"
#include "Classes/UI/VantoView.h"
#include "Classes/VantoAppController.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Platform/ApplicationEvents.h"
#include "Runtime/Platform/DisplayExtents.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Player/EngineEntryPoints.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"
#include "Runtime/Scripting/ScriptingTestSupport.h"
#include "Shims/OS/Views.h"

// The display manager over the platform's screens, the engine's display records, and the display
// list as a stand-in of the engine assembly's "VantoEngine.Display" receives it.
namespace
{
// What the stand-in's two static methods were called with.
std::vector<std::vector<void*>> s_DisplayManagerListsReceived;
int s_DisplayManagerUpdatesFired = 0;

// Copies the screen addresses out of the managed array, so that a test can compare whole lists,
// order included, after the call has returned.
scriptrt::ManagedObject* DisplayManagerRecreateDisplayList(const scriptrt::Method*, void*, void** args)
{
    const auto* pointers = static_cast<const scriptrt::Array*>(args[0]);
    std::vector<void*> list;
    for (size_t i = 0; i < pointers->Length(); ++i)
        list.push_back(pointers->At<void*>(i));
    s_DisplayManagerListsReceived.push_back(list);
    return nullptr;
}

scriptrt::ManagedObject* DisplayManagerFireDisplaysUpdated(const scriptrt::Method*, void*, void**)
{
    ++s_DisplayManagerUpdatesFired;
    return nullptr;
}

// A type of its own lets EXPECT_THROW tell a refused assertion from any other runtime_error.
struct DisplayManagerAssertRefused : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Leaves the asserting function by throwing, so nothing after the failed check runs. Install it
// only around the call that is expected to fail.
[[noreturn]] void DisplayManagerThrowingAssert(const char* condition, const char* file, int)
{
    throw DisplayManagerAssertRefused(std::string(file) + ": " + condition);
}

// Bounds are given before scaling; pixel sizes are bounds times scale, so 100 by 50 at scale 2 is
// a display of 200 by 100 pixels.
osshim::Screen DisplayManagerScreen(double width, double height, double scale = 1.0)
{
    osshim::Screen screen;
    screen.bounds = {0.0, 0.0, width, height};
    screen.scale = scale;
    return screen;
}

class DisplayManagerTest : public testing::Test
{
protected:
    // Leaves the process without a manager, so that each test chooses which screens exist when the
    // manager is first made.
    void SetUp() override
    {
        osshim::ResetViewEnvironment();
        osshim::SetMainScreen(DisplayManagerScreen(1024.0, 768.0));
        DisplayManager::Destroy();
        // Takes away a change still pending from earlier code; otherwise the first frame run here
        // would fire an update that no screen change of this test caused.
        ConsumeApplicationEvent(kApplicationDisplaysChanged);
        s_DisplayManagerListsReceived.clear();
        s_DisplayManagerUpdatesFired = 0;

        scriptrt::Initialize();
        scriptrt::Class& display = m_Engine.Class("VantoEngine", "Display");
        scriptrt::Method& recreate = m_Engine.Method(display, "RecreateDisplayList");
        recreate.flags |= scriptrt::kMethodStatic;
        recreate.invoker = &DisplayManagerRecreateDisplayList;
        scriptrt::Method& fire = m_Engine.Method(display, "FireDisplaysUpdated");
        fire.flags |= scriptrt::kMethodStatic;
        fire.invoker = &DisplayManagerFireDisplaysUpdated;
        ScriptingImage* images[] = {m_Engine.Get()};
        // The image has to be registered before the class table is created, because the table
        // finds its classes in the loaded images.
        SetLoadedScriptingImages(images, 1);
        LogCapture missing; // the rest of the engine assembly is not there
        CommonScriptingClasses::Create();
    }

    void TearDown() override
    {
        // The manager ends before the simulated screens are reset, since its connections hold
        // plain pointers to them.
        DisplayManager::Destroy();
        osshim::ResetViewEnvironment();
        // One test installs a screen manager that is a local of its body; clearing the pointer
        // keeps later tests from asking an object that no longer exists.
        SetScreenManager(nullptr);
        ConsumeApplicationEvent(kApplicationDisplaysChanged);
        CommonScriptingClasses::Destroy();
        UnregisterScriptingReloadCallbacks(&CommonScriptingClasses::Create, &CommonScriptingClasses::Destroy);
        ClearLoadedScriptingAssemblies();
    }

    // The player loop's slot that delivers the platform's events, as a frame runs it.
    static void RunApplicationEventsOfFrame()
    {
        // Registering on each call lets a test run several frames without set-up of its own. Only
        // this one slot is called, not the rest of the frame.
        RegisterCorePlayerLoopSlots();
        GetPlayerLoopSlots().frame[kDispatchApplicationEvents]();
    }

    // As a member it exists from before SetUp until after TearDown, which covers the whole time
    // its image is registered.
    scriptingtests::HandImage m_Engine{kCommonScriptingAssembly};
};

TEST_F(DisplayManagerTest, DisplayRecordsExistForTheConnectedScreensUpToEight)
{
    DisplayManager::Instance();
    struct Case
    {
        int index;
        bool present;
        int32_t width;
        int32_t height;
    };
    // -1 and 8 lie just outside the eight possible records; 1 lies inside them but has no screen
    // yet.
    const Case oneScreen[] = {{-1, false, 0, 0}, {0, true, 1024, 768}, {1, false, 0, 0}, {8, false, 0, 0}};
    for (const Case& c : oneScreen)
    {
        const DisplayRecord* record = GetDisplayRecord(c.index);
        ASSERT_EQ(record != nullptr, c.present) << "one screen, index " << c.index;
        if (record != nullptr)
        {
            EXPECT_EQ(record->renderingWidth, c.width) << c.index;
            EXPECT_EQ(record->renderingHeight, c.height) << c.index;
        }
    }

    // Nine screens: the ninth has no record.
    for (int i = 1; i <= 8; ++i)
        osshim::ConnectScreen(DisplayManagerScreen(100.0 * i, 50.0 * i, 2.0));
    // Records follow connection order behind the main screen: index 7 is the screen made with i =
    // 7, 700 by 350 at scale 2, so 1400 by 700. The one made with i = 8 would be index 8 and gets
    // none.
    const Case nineScreens[] = {{0, true, 1024, 768}, {1, true, 200, 100}, {7, true, 1400, 700}, {8, false, 0, 0}};
    for (const Case& c : nineScreens)
    {
        const DisplayRecord* record = GetDisplayRecord(c.index);
        ASSERT_EQ(record != nullptr, c.present) << "nine screens, index " << c.index;
        if (record != nullptr)
        {
            EXPECT_EQ(record->renderingWidth, c.width) << c.index;
            EXPECT_EQ(record->renderingHeight, c.height) << c.index;
        }
    }
}

TEST_F(DisplayManagerTest, TheMainDisplayRendersAtTheSizeTheEngineAsksOfIt)
{
    // 512 by 384 at scale 2 gives 1024 by 768 pixels, the size expected as long as no screen
    // manager is set.
    osshim::SetMainScreen(DisplayManagerScreen(512.0, 384.0, 2.0));
    DisplayManager::Instance();
    const DisplayRecord* record = GetDisplayRecord(0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->renderingWidth, 1024);
    EXPECT_EQ(record->renderingHeight, 768);

    ShellScreenManager screen;
    SetScreenManager(&screen);
    screen.SetScreenSize(800, 600);
    // The record is asked for again after the size request, as the new size is expected from a
    // fresh query.
    record = GetDisplayRecord(0);
    EXPECT_EQ(record->renderingWidth, 800);
    EXPECT_EQ(record->renderingHeight, 600);
    int32_t width = 0;
    int32_t height = 0;
    DisplaySystemExtents(osshim::GetScreenAt(0), &width, &height);
    EXPECT_EQ(width, 1024) << "the system size stays the screen's";
    EXPECT_EQ(height, 768);
}

TEST_F(DisplayManagerTest, CountAndAvailabilityFollowScreensConnectingAndDisconnecting)
{
    EXPECT_EQ(GetDisplayCount(), 1) << "without a display manager the engine sees one display";
    DisplayManager& manager = DisplayManager::Instance();
    EXPECT_EQ(GetDisplayCount(), 1);
    osshim::Screen* main = osshim::GetScreenAt(0);
    EXPECT_EQ(manager.GetMainDisplay(), manager.GetDisplay(main));

    osshim::Screen* second = osshim::ConnectScreen(DisplayManagerScreen(1920.0, 1080.0));
    osshim::Screen* third = osshim::ConnectScreen(DisplayManagerScreen(640.0, 480.0));
    EXPECT_EQ(GetDisplayCount(), 3);
    EXPECT_TRUE(manager.IsDisplayAvailable(third));

    osshim::DisconnectScreen(second);
    EXPECT_EQ(GetDisplayCount(), 2);
    // The address of the departed screen is only compared with the connected ones, so asking about
    // it follows no pointer.
    EXPECT_FALSE(manager.IsDisplayAvailable(second));
    osshim::DisconnectScreen(main); // the main screen stays
    EXPECT_EQ(GetDisplayCount(), 2);
    EXPECT_TRUE(manager.IsDisplayAvailable(main));

    DisplayManager::Destroy();
    EXPECT_EQ(GetDisplayCount(), 1) << "the handlers go with the manager";
}

TEST_F(DisplayManagerTest, SizesOfAScreenThatWentAreZeroAndTheDefaultDisplayIsTheMainOne)
{
    DisplayManager::Instance();
    osshim::Screen* external = osshim::ConnectScreen(DisplayManagerScreen(1280.0, 720.0));
    // Starting at -1 shows that the query writes both values itself.
    int32_t width = -1;
    int32_t height = -1;
    DisplayRenderingExtents(external, &width, &height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);

    // Scripts may keep a display object after its screen went: its pointer is never followed.
    osshim::DisconnectScreen(external);
    DisplaySystemExtents(external, &width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    DisplayRenderingExtents(external, &width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);

    // A null display stands for the main one, unlike an unknown address, which gives zeros.
    DisplaySystemExtents(nullptr, &width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
}

TEST_F(DisplayManagerTest, TheScriptsGetTheListAtOnceAndItsSubscribersHearInTheNextFrame)
{
    DisplayManager& manager = DisplayManager::Instance();
    osshim::Screen* main = osshim::GetScreenAt(0);
    // Making the manager sends no list by itself: after this explicit call exactly one has been
    // received.
    manager.UpdateDisplayListInVanto(); // start-up
    ASSERT_EQ(s_DisplayManagerListsReceived.size(), 1u);
    EXPECT_EQ(s_DisplayManagerListsReceived[0], (std::vector<void*>{main}));
    EXPECT_EQ(s_DisplayManagerUpdatesFired, 0);

    osshim::Screen* external = osshim::ConnectScreen(DisplayManagerScreen(1920.0, 1080.0));
    ASSERT_EQ(s_DisplayManagerListsReceived.size(), 2u);
    EXPECT_EQ(s_DisplayManagerListsReceived[1], (std::vector<void*>{main, external}));
    EXPECT_EQ(s_DisplayManagerUpdatesFired, 0) << "not inside the platform's callback";

    RunApplicationEventsOfFrame();
    EXPECT_EQ(s_DisplayManagerUpdatesFired, 1) << "two changes before a frame are told once";
    RunApplicationEventsOfFrame();
    EXPECT_EQ(s_DisplayManagerUpdatesFired, 1);

    // Disconnecting sends a third list at once, and the next frame raises the update count from 1
    // to 2.
    osshim::DisconnectScreen(external);
    ASSERT_EQ(s_DisplayManagerListsReceived.size(), 3u);
    EXPECT_EQ(s_DisplayManagerListsReceived[2], (std::vector<void*>{main}));
    RunApplicationEventsOfFrame();
    EXPECT_EQ(s_DisplayManagerUpdatesFired, 2);
}

TEST_F(DisplayManagerTest, WithoutAnEngineAssemblyTheListOnlyMarksTheChange)
{
    // SetUp has already resolved the classes, so both steps are undone here. TearDown repeats the
    // two calls, which therefore have to accept being run twice.
    ClearLoadedScriptingAssemblies();
    CommonScriptingClasses::Destroy();
    // Capture starts after the classes are dropped, so only messages from the list update and the
    // frame are counted.
    LogCapture log;
    DisplayManager::Instance().UpdateDisplayListInVanto();
    RunApplicationEventsOfFrame();
    EXPECT_TRUE(s_DisplayManagerListsReceived.empty());
    EXPECT_EQ(s_DisplayManagerUpdatesFired, 0);
    EXPECT_EQ(log.Count(), 0u) << "no lookup reports the assembly's names missing";
}

TEST_F(DisplayManagerTest, LaunchGivesTheMainDisplayTheWindowAndTheEngineView)
{
    IdleEngineBridge engine;
    MainThreadQueue queue;
    {
        // The inner scope ends the controller before the last check, while the engine bridge and
        // the queue it was built over still exist.
        VantoAppController controller(engine, queue);
        controller.SetTracePrinter([](const char*) {});
        controller.DidFinishLaunching("/nonexistent");
        const DisplayManager* manager = DisplayManager::Existing();
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(controller.GetMainDisplay(), manager->GetMainDisplay());
        EXPECT_EQ(controller.GetMainDisplay()->GetWindow(), controller.GetWindow());
        EXPECT_EQ(controller.GetMainDisplay()->GetView(), static_cast<osshim::View*>(controller.GetVantoView()));

        // EXPECT_THROW catches the exception, so the previous handler is put back even though the
        // assertion throws.
        const AssertHandler previous = SetAssertHandler(&DisplayManagerThrowingAssert);
        EXPECT_THROW(DisplayManager::Initialize(), DisplayManagerAssertRefused);
        SetAssertHandler(previous);
        EXPECT_EQ(DisplayManager::Existing(), manager) << "the first manager stays";
    }
    EXPECT_EQ(DisplayManager::Existing(), nullptr) << "the controller that made it ends it";
}
} // namespace
