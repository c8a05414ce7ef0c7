#include "Runtime/Platform/ApplicationBindings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Platform/FrameRateNotification.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Player/EngineEntryPoints.h"
#include "Runtime/Player/PlayerPause.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"
#include "Testing/ScopedEnvironment.h"
#include "Testing/TemporaryFolder.h"

namespace appbindingtests
{
// Points at the running test's vector, since the managed handler is static and has no other way to
// reach it; while null, messages are dropped. There is no lock: the test that uses it joins its
// worker thread before it logs again.
std::vector<std::string>* s_ForwardedLogs = nullptr;

// The engine assembly's Application class, as far as log forwarding needs it.
class AppBindingApplication : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(AppBindingApplication)
public:
    // The parameters are in the order in which the forwarding code fills its argument array.
    static void CallLogCallback(scriptrt::String* message, scriptrt::String* stackTrace, int32_t type, bool mainThread)
    {
        // One line per message, such as "from a worker|0|other". A null stack trace adds a suffix,
        // so the comparison in the test would fail if null ever came through.
        if (s_ForwardedLogs != nullptr)
            s_ForwardedLogs->push_back(scriptrt::StringToUTF8(message) + "|" + std::to_string(type) + "|" +
                                       (mainThread ? "main" : "other") + (stackTrace != nullptr ? "" : "|no trace"));
    }
};
} // namespace appbindingtests
using appbindingtests::AppBindingApplication;

// Places the class in VantoEngine.dll under the engine's namespace and the name Application, which
// is how the class table finds it once that assembly is opened.
SCRIPTRT_CLASS(AppBindingApplication, "VantoEngine.dll", "VantoEngine", "Application", ManagedObject)
{
    // The method is looked up by this text, so it must match the name the class table asks for.
    c.AddMethod<&AppBindingApplication::CallLogCallback>("CallLogCallback");
}

namespace
{
// Global because the frame rate handler is a plain function pointer and cannot carry state; SetUp
// empties it before every test.
std::vector<int> s_AppBindingFrameRates;

void AppBindingRecordFrameRate(int framesPerSecond)
{
    s_AppBindingFrameRates.push_back(framesPerSecond);
}

// The native registered under the scripting-API name, as the runtime hands it to managed code.
template <class Function> Function AppBindingNative(const char* name)
{
    // The caller vouches for the signature, as nothing compares it with the native. Names resolve
    // only after RegisterAllInternalCalls has run, which SetUp takes care of.
    return reinterpret_cast<Function>(scriptrt::ResolveInternalCall(name));
}

std::string AppBindingString(const char* name)
{
    // Only for natives that take no arguments and return a string.
    const EngineString text = ScriptingStringToUTF8(AppBindingNative<ScriptingString* (*)()>(name)());
    return std::string(text.data(), text.size());
}

// "Namespace.Class: message" of the exception the call raised; empty when it raised none.
template <class Call> std::string AppBindingRaised(Call call)
{
    // Only managed exceptions are turned into text; any other C++ exception passes through and
    // fails the test.
    try
    {
        call();
    }
    catch (const scriptrt::ManagedException& raised)
    {
        const scriptrt::Class* klass = scriptrt::ObjectGetClass(raised.Object());
        const auto* exception = static_cast<scriptrt::Exception*>(raised.Object());
        return klass->nameSpace + "." + klass->name + ": " + scriptrt::StringToUTF8(exception->message);
    }
    return "";
}

// The managers are members of the fixture while the engine keeps plain pointers to them, so SetUp
// installs the pointers and TearDown takes them out before the members are destroyed.
class ApplicationBindingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        scriptrt::Initialize();
        RegisterAllInternalCalls();
        SetManagerByIndex(ManagerContext::kInputManager, &m_Input);
        SetScreenManager(&m_Screen);
        // The capabilities are one shared object that tests edit in place, so a full copy is kept
        // and assigned back in TearDown.
        m_SavedCaps = GetGraphicsCaps();
        s_AppBindingFrameRates.clear();
    }

    void TearDown() override
    {
        SetManagerByIndex(ManagerContext::kInputManager, nullptr);
        SetScreenManager(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
        // Also covers a test that stopped early on a failed assertion, which would otherwise leave
        // its handler or the log callback active for the next one.
        SetFrameRateChangeHandler(nullptr);
        SetLogCallbackDefined(false);
    }

    InputManager m_Input{kMemTest};
    ShellScreenManager m_Screen;
    GraphicsCaps m_SavedCaps;
};

TEST_F(ApplicationBindingsTest, PlatformIsFixedAndThisIsNoEditor)
{
    // Scripts compare these results with enum values, so the exact numbers matter, not just the
    // kind of platform.
    EXPECT_EQ(AppBindingNative<int32_t (*)()>("VantoEngine.Application::get_platform")(), 8);
    EXPECT_FALSE(AppBindingNative<bool (*)()>("VantoEngine.Application::get_isEditor")());
    EXPECT_EQ(AppBindingNative<int32_t (*)()>("VantoEngine.SystemInfo::get_deviceType")(), 1) << "a handheld";
    EXPECT_TRUE(AppBindingNative<bool (*)()>("VantoEngine.SystemInfo::get_isDesktopStandIn")()) << "on Linux";
    EXPECT_EQ(AppBindingNative<int32_t (*)()>("VantoEngine.SystemInfo::get_operatingSystemFamily")(), 0);
}

TEST_F(ApplicationBindingsTest, DataAndStreamingPathsLieUnderTheContentsFolder)
{
    // Copied into a std::string, so the text no longer depends on the object the function
    // returned.
    const std::string contents = GetApplicationContentsPath().c_str();
    ASSERT_FALSE(contents.empty());
    EXPECT_EQ(AppBindingString("VantoEngine.Application::get_dataPath"), contents + "/Data");
    EXPECT_EQ(AppBindingString("VantoEngine.Application::get_streamingAssetsPath"), contents + "/Data/Raw");
}

TEST_F(ApplicationBindingsTest, PersistentDataPathIsCreatedOrEmptyWhenItCannotBe)
{
    TemporaryFolder root;
    ASSERT_TRUE(root.Create("vanto-appbindings"));
    // With HOME redirected and XDG_DATA_HOME unset, the data folder falls back to .local/share
    // under HOME, which keeps the test inside its temporary folder. Both variables are restored
    // when these objects go out of scope.
    ScopedEnvironment home("HOME", root.GetPath().c_str());
    ScopedEnvironment dataHome("XDG_DATA_HOME", nullptr);
    SetApplicationFolderName("BindingApp");

    const std::string persistent = AppBindingString("VantoEngine.Application::get_persistentDataPath");
    EXPECT_EQ(persistent, root.GetPath() + "/.local/share/BindingApp");
    EXPECT_TRUE(std::filesystem::is_directory(persistent));

    // A plain file where the folder's parent must go.
    const std::string blocker = root.GetPath() + "/blocker";
    // Opening for writing creates an empty regular file. No directory can be created beneath a
    // file, so the next lookup has to fail.
    std::FILE* file = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    dataHome.Set((blocker + "/data").c_str());
    // The second read must notice the changed environment, so this would also fail if the first
    // path were remembered.
    EXPECT_EQ(AppBindingString("VantoEngine.Application::get_persistentDataPath"), "");
    // The folder name is process-wide and would otherwise carry over into later tests.
    SetApplicationFolderName("");
}

TEST_F(ApplicationBindingsTest, QuitRaisesBothQuitFlags)
{
    AppBindingNative<void (*)()>("VantoEngine.Application::Quit")();

    EXPECT_TRUE(m_Input.GetQuitRequested());
    EXPECT_TRUE(m_Input.GetUnloadRequested());
}

// Exits with a code of its own, so the parent can tell this path from an ordinary return of the
// loop. The text goes to stderr because that is the stream a death test matches, and _Exit skips
// static destructors and exit handlers.
void AppBindingQuitHandler()
{
    std::fputs("shell quit\n", stderr);
    std::_Exit(3);
}

TEST_F(ApplicationBindingsTest, TheFrameAfterQuitShutsDownAndCallsTheShellsQuitHandler)
{
    // In this style the child starts the test program afresh and runs only this test, instead of
    // continuing from a fork of a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Passes only if the child exits with code 3 and its stderr contains the text. If the frame
    // did not quit, the child would end with code 0 and fail. The managers and shell callbacks set
    // in the block exist only in the child.
    EXPECT_EXIT(
        {
            // Shutting down frees the managers: the child's input manager is an engine object of its own.
            auto* input = VANTO_NEW(InputManager, kMemManager)(kMemManager);
            Object::AssignNewInstanceID(input);
            SetManagerByIndex(ManagerContext::kInputManager, input);
            ShellCallbacks shell;
            shell.quit = &AppBindingQuitHandler;
            SetShellCallbacks(shell);
            AppBindingNative<void (*)()>("VantoEngine.Application::Quit")();
            RunPlayerLoopStep(false);
            std::_Exit(0); // not reached when the frame quits
        },
        testing::ExitedWithCode(3), "shell quit");
}

TEST_F(ApplicationBindingsTest, TargetFrameRateReachesTheFrameDriver)
{
    // The target rate outlives the test, so the old one is kept and restored at the end.
    const int saved = GetTargetFrameRate();
    SetFrameRateChangeHandler(&AppBindingRecordFrameRate);

    AppBindingNative<void (*)(int32_t)>("VantoEngine.Application::set_targetFrameRate")(45);

    // Comparing the whole vector checks that the handler ran exactly once, not just that 45 was
    // among the values.
    EXPECT_EQ(s_AppBindingFrameRates, std::vector<int>{45});
    EXPECT_EQ(GetTargetFrameRate(), 45);
    EXPECT_EQ(GetDisplayLinkFrameRate(), 45);
    // Removed before the old rate is restored, so that last change is not recorded.
    SetFrameRateChangeHandler(nullptr);
    SetTargetFrameRate(saved);
}

TEST_F(ApplicationBindingsTest, LogCallbackIsRegisteredOnceAndRemoved)
{
    auto setDefined = AppBindingNative<void (*)(bool)>("VantoEngine.Application::SetLogCallbackDefined");
    auto& callbacks = GetEngineCallbacks().logMessage;
    // Other callbacks may already be registered, so the counts are compared with this starting
    // value: one more after two true calls, and back to it after a single false.
    const uint32_t before = callbacks.GetCount();

    setDefined(true);
    setDefined(true);
    EXPECT_EQ(callbacks.GetCount(), before + 1);
    EXPECT_TRUE(callbacks.Contains(&LogForwardingCallback));

    setDefined(false);
    EXPECT_EQ(callbacks.GetCount(), before);
    EXPECT_FALSE(callbacks.Contains(&LogForwardingCallback));
}

TEST_F(ApplicationBindingsTest, LoggedMessagesReachTheManagedLogCallbackFromEveryThread)
{
    ScriptingImage* engine = scriptrt::OpenAssembly("VantoEngine.dll");
    ASSERT_NE(engine, nullptr);
    // The images must be set before the class table is created, because the table looks its
    // classes up in them.
    SetLoadedScriptingImages(&engine, 1);
    {
        LogCapture missing; // the rest of the engine assembly is not there
        CommonScriptingClasses::Create();
    }
    ASSERT_FALSE(GetCommonScriptingClasses()->applicationCallLogCallback.IsNull());
    std::vector<std::string> forwarded;
    appbindingtests::s_ForwardedLogs = &forwarded;
    AppBindingNative<void (*)(bool)>("VantoEngine.Application::SetLogCallbackDefined")(true);

    {
        LogCapture quiet;
        WarningString("from the main thread");
        std::thread worker([] { ErrorString("from a worker"); });
        // Joining here makes sure the worker's message has been stored, and fixes the order of the
        // two expected entries.
        worker.join();
    }

    AppBindingNative<void (*)(bool)>("VantoEngine.Application::SetLogCallbackDefined")(false);
    {
        // This message must not show up in the comparison at the end, which proves that removal
        // took effect.
        LogCapture quiet;
        WarningString("after removal");
    }
    appbindingtests::s_ForwardedLogs = nullptr;
    CommonScriptingClasses::Destroy();
    UnregisterScriptingReloadCallbacks(&CommonScriptingClasses::Create, &CommonScriptingClasses::Destroy);
    ClearLoadedScriptingAssemblies();

    EXPECT_EQ(forwarded, (std::vector<std::string>{"from the main thread|2|main", "from a worker|0|other"}));
}

TEST_F(ApplicationBindingsTest, FullScreenRequestIsRecordedOnlyWhenItChangesTheState)
{
    auto setFullScreen = AppBindingNative<void (*)(bool)>("VantoEngine.Screen::set_fullScreen");
    // pendingAfter is the request expected after the call: -1 for none, 1 for full screen, 0 for
    // windowed.
    struct Step
    {
        bool value;
        int32_t pendingAfter;
    };
    // The screen starts windowed with nothing pending.
    const Step steps[] = {{false, -1}, {true, 1}, {true, 1}, {false, 0}, {false, 0}, {true, 1}};
    for (const Step& step : steps)
    {
        setFullScreen(step.value);
        EXPECT_EQ(m_Screen.GetRequestedFullScreen(), step.pendingAfter) << step.value;
    }
}

TEST_F(ApplicationBindingsTest, OnlyASleepTimeoutOfMinusOneKeepsTheDeviceAwake)
{
    auto setSleepTimeout = AppBindingNative<void (*)(int32_t)>("VantoEngine.Screen::set_sleepTimeout");
    // The rows run in order on one screen manager. The second -1 follows a -2, which checks that
    // sleeping can be turned off again after it was allowed.
    const struct
    {
        int32_t timeout;
        bool sleeps;
    } cases[] = {{-1, false}, {-2, true}, {-1, false}, {0, true}, {30, true}};
    for (const auto& c : cases)
    {
        setSleepTimeout(c.timeout);
        EXPECT_EQ(m_Screen.IsScreenSleepEnabled(), c.sleeps) << c.timeout;
    }
}

TEST_F(ApplicationBindingsTest, RenderTextureFormatsOutsideTheTableRaise)
{
    auto supports = AppBindingNative<bool (*)(int32_t)>("VantoEngine.SystemInfo::SupportsRenderTextureFormat");
    // Both entries are set by hand, so the answers do not depend on the device; 22 is the last
    // valid index.
    GetGraphicsCaps().supportsRenderTextureFormat[22] = true;
    GetGraphicsCaps().supportsRenderTextureFormat[0] = false;

    EXPECT_TRUE(supports(22));
    EXPECT_FALSE(supports(0));
    // One value just past each end of the table.
    for (int32_t format : {23, -1})
        EXPECT_EQ(AppBindingRaised([&] { supports(format); }),
                  "System.ArgumentException: Failed SupportsRenderTextureFormat; format is not a valid "
                  "RenderTextureFormat")
            << format;
}

TEST_F(ApplicationBindingsTest, GraphicsFactsComeFromTheCapabilities)
{
    // A reference, so the edits below reach the same object the natives read.
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.rendererString = "Soft Renderer";
    caps.videoMemoryMB = 512.0f;
    caps.supportsRenderTextures = 0;
    // Every shadow capability is switched on, so the false answer for shadows further down can
    // only come from the missing build settings.
    caps.supportsDepthTextures = caps.hasNativeShadowMap = caps.hasShadowSamplers = true;

    EXPECT_EQ(AppBindingString("VantoEngine.SystemInfo::get_graphicsDeviceName"), "Soft Renderer");
    EXPECT_EQ(AppBindingNative<int32_t (*)()>("VantoEngine.SystemInfo::get_graphicsMemorySize")(), 512);
    EXPECT_FALSE(AppBindingNative<bool (*)()>("VantoEngine.SystemInfo::get_supportsImageEffects")());
    // No build settings loaded: no shadows, whatever the device can do.
    EXPECT_FALSE(AppBindingNative<bool (*)()>("VantoEngine.SystemInfo::get_supportsShadows")());
}

TEST_F(ApplicationBindingsTest, RelativeMouseAtIsAlwaysTheOriginOfTheOneDisplay)
{
    // Nonzero starting values, so the zeros checked below show that the native wrote both outputs.
    int32_t x = 5;
    int32_t y = 6;
    auto relativeMouseAt =
        AppBindingNative<int32_t (*)(int32_t, int32_t, int32_t*, int32_t*)>("VantoEngine.Display::RelativeMouseAtImpl");
    EXPECT_EQ(relativeMouseAt(300, 400, &x, &y), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}
} // namespace
