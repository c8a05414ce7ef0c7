#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "Testing/ProgramRun.h"
#include "Testing/ScopedEnvironment.h"
#include "Testing/TemporaryFolder.h"
#include "Testing/VirtualScreen.h"

// The sample game in the player's real window on a virtual screen, the window widened by the X server while
// the game plays: a tap on a time bar button at its new place, which lies beyond the first width, must reach
// the button through the window's whole input road (SDL's queue, the window input, the touch table, the event
// system and the canvas raycaster).
namespace
{
using namespace std::chrono_literals;
using virtualscreen::ChildProcess;

// Up to the paused game, a picture as the sign for the resize, time for the resize to land, then the
// speed set at the widened window; the last wait runs out while the game stays paused.
constexpr const char* kScript = R"(wait-shown TitleCanvas/LanguageWindow(Clone)/Root/Panel/Languages/English 600
tap TitleCanvas/LanguageWindow(Clone)/Root/Panel/Languages/English
wait-shown TitleCanvas/MainPanel/NewGame 300
tap TitleCanvas/MainPanel/NewGame
wait-shown MainCanvas(Clone)/FirstSetWindows/NationChoiceWindow(Clone)/Root/Panel/Nations/Rows/aster 1200
tap MainCanvas(Clone)/FirstSetWindows/NationChoiceWindow(Clone)/Root/Panel/Nations/Rows/aster
wait-frames 2
tap MainCanvas(Clone)/FirstSetWindows/NationChoiceWindow(Clone)/Root/Panel/Play
wait-shown MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First 300
tap MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First
wait-day 2 1200
tap HudCanvas/TimeBar/Pause
wait-frames 5
screenshot paused.png
wait-frames 300
tap HudCanvas/TimeBar/Fast
wait-day 6 900
)";

bool WaitUntil(ChildProcess& player, const std::function<bool()>& done)
{
    for (auto deadline = std::chrono::steady_clock::now() + 180s;
         std::chrono::steady_clock::now() < deadline && player.Running(); std::this_thread::sleep_for(50ms))
        if (done())
            return true;
    return false;
}

TEST(WindowResizeGameTest, ATapOnFastBeyondTheFirstWidthSetsTheSpeedAfterTheWindowIsWidened)
{
    if (!virtualscreen::ServerInstalled())
    {
        if (std::getenv("CI") != nullptr && std::string(std::getenv("CI")) == "true")
            FAIL() << "Xvfb is missing (scripts/install-deps installs it)";
        GTEST_SKIP() << "no Xvfb: the window cannot be shown";
    }
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("windowresize"));
    const std::string path = folder.GetPath();
    const std::string bundle = path + "/bundle";
    const ProgramRun written = RunProgram(
        {VANTO_DATA_PROGRAM, "--assembly-dir", VANTO_GAME_ASSEMBLY_DIR, VANTO_SAMPLE_WORLD_DESCRIPTION, bundle}, path);
    ASSERT_EQ(0, written.exitCode) << written.err;
    std::ofstream(path + "/script.txt") << kScript;

    ChildProcess xvfb;
    const std::string name = virtualscreen::StartServer(xvfb, "1280x1024", path + "/xvfb.log");
    ASSERT_FALSE(name.empty()) << ReadWholeFile(path + "/xvfb.log");
    Display* display = XOpenDisplay(name.c_str());
    ASSERT_NE(nullptr, display) << name;

    // A first launch in folders of the test's own (the language window comes first).
    const ScopedEnvironment home("HOME", path.c_str());
    const ScopedEnvironment data("XDG_DATA_HOME", (path + "/data").c_str());
    const ScopedEnvironment config("XDG_CONFIG_HOME", (path + "/config").c_str());
    const ScopedEnvironment saves("VANTO_SAVE_FOLDER", (path + "/saves").c_str());
    ChildProcess player;
    ASSERT_TRUE(player.Start({VANTO_PLAYER_PROGRAM, bundle, "--seed", "7", "--input-script", path + "/script.txt",
                              "--step", "0.02", "--window", "--", "--log-days"},
                             path + "/player.log", name));
    Window window = 0;
    ASSERT_TRUE(WaitUntil(player, [&] { return (window = virtualscreen::FindWindow(display, "Vanto")) != 0; }))
        << ReadWholeFile(path + "/player.log");
    ASSERT_TRUE(WaitUntil(player, [&] { return std::ifstream(path + "/paused.png").good(); }))
        << ReadWholeFile(path + "/player.log");

    XResizeWindow(display, window, 1920, 1080);
    XSync(display, False);
    XWindowAttributes attributes{};
    ASSERT_NE(0, XGetWindowAttributes(display, window, &attributes));
    EXPECT_EQ(1920, attributes.width);
    EXPECT_EQ(1080, attributes.height);

    WaitUntil(player, [] { return false; });
    EXPECT_FALSE(player.Running()) << "the script did not end";
    const std::string log = ReadWholeFile(path + "/player.log");
    EXPECT_EQ(0, player.GetExitCode()) << log;
    EXPECT_NE(std::string::npos, log.find("\nday 6 hash ")) << log;
    XCloseDisplay(display);
}
} // namespace

// Xlib's macros (None, Bool, True …) would rename what the later files of the same compile unit declare.
#undef None
#undef Bool
#undef Status
#undef True
#undef False
#undef Success
#undef Always
