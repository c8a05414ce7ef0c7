/*
 * Renders one sample bundle twice, headless into a screenshot file and live into an X window, and
 * demands that every pixel agrees. The headless pictures are made first and serve as the
 * reference; then the virtual server, the connection to it and the player are started in that
 * order, as each needs the one before. Drawing and resizing happen in another process, so the
 * window is polled until it matches, the time runs out or the player exits.
 */
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Testing/PlayerScreenshot.h"
#include "Testing/ProgramRun.h"
#include "Testing/TemporaryFolder.h"
#include "Testing/VirtualScreen.h"

// The player's window as the X server shows it: the sample bundle runs in a window on a virtual screen of
// the test's own, and the window's pixels, read from the server, must be the headless screenshot's, also
// after the window is resized. (The player's own screenshots read its back buffer, before presenting.)
namespace
{
using namespace std::chrono_literals;

using virtualscreen::ChildProcess;
using virtualscreen::FindWindow;

// The window's pixels as 0xRRGGBB, top row first; empty while it is not that size.
std::vector<uint32_t> ReadWindow(Display* display, Window window, int width, int height)
{
    // These checks come before XGetImage because asking for the image of an unmapped window, or
    // for an area outside it, is an X protocol error, which by default ends the process.
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.width != width ||
        attributes.height != height || attributes.map_state != IsViewable)
        return {};
    XImage* image = XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};
    std::vector<uint32_t> pixels;
    pixels.reserve(size_t(width) * size_t(height));
    // The mask drops whatever the server keeps above the 24 colour bits: 0xff336699 becomes
    // 0x336699, so padding never counts as a difference.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(uint32_t(XGetPixel(image, x, y)) & 0xffffffu);
    XDestroyImage(image);
    return pixels;
}

class WindowScreenTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Folder.Create("windowscreen")); }

    // The size is part of the file name, so the two reference pictures don't overwrite each other.
    // Failures are recorded with EXPECT, as ASSERT can't be used in a function that returns a
    // value; the caller's size checks then stop the test on an empty picture.
    std::vector<uint32_t> Headless(const std::string& bundle, const std::string& size)
    {
        const std::string shot = m_Folder.GetPath() + "/headless-" + size + ".png";
        const ProgramRun played =
            RunProgram({VANTO_PLAYER_PROGRAM, bundle, "--frames", "3", "--screen-size", size, "--screenshot", shot},
                       m_Folder.GetPath());
        EXPECT_EQ(0, played.exitCode) << played.err;
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(ReadPlayerScreenshot(shot, width, height, pixels)) << shot;
        return pixels;
    }

    // Polls the window until it shows `expected` at that size; the number of differing pixels of the last
    // look otherwise (-1: never that size).
    static long WaitForPicture(Display* display, Window window, int width, int height,
                               const std::vector<uint32_t>& expected, ChildProcess& player)
    {
        long differing = -1;
        for (auto deadline = std::chrono::steady_clock::now() + 30s;
             std::chrono::steady_clock::now() < deadline && player.Running();)
        {
            const std::vector<uint32_t> shown = ReadWindow(display, window, width, height);
            // ReadWindow returns nothing while the window has another size, so such a look is
            // skipped and the last count is kept.
            if (shown.size() == expected.size())
            {
                differing = 0;
                // Each comparison adds 0 or 1, and a single differing pixel keeps the polling
                // going.
                for (size_t i = 0; i < shown.size(); ++i)
                    differing += shown[i] != expected[i];
                if (differing == 0)
                    return 0;
            }
            std::this_thread::sleep_for(100ms);
        }
        return differing;
    }

    TemporaryFolder m_Folder;
};

TEST_F(WindowScreenTest, TheWindowShowsTheSampleSceneOnTheScreenAlsoAfterAResize)
{
    const bool ci = std::getenv("CI") != nullptr && std::string(std::getenv("CI")) == "true";
    if (!virtualscreen::ServerInstalled())
    {
        // In CI a missing server fails the test, so the check can't silently drop out there;
        // elsewhere it is skipped.
        if (ci)
            FAIL() << "Xvfb is missing (scripts/install-deps installs it)";
        GTEST_SKIP() << "no Xvfb";
    }
    const std::string bundle = m_Folder.GetPath() + "/bundle";
    const ProgramRun written = RunProgram({VANTO_DATA_PROGRAM, VANTO_SAMPLE_DESCRIPTION, bundle}, m_Folder.GetPath());
    ASSERT_EQ(0, written.exitCode) << written.err;
    const std::vector<uint32_t> large = Headless(bundle, "1024x768");
    const std::vector<uint32_t> small = Headless(bundle, "640x360");
    // Guards the comparison: with an empty reference, an unreadable window would match it at once.
    ASSERT_EQ(1024u * 768u, large.size());
    ASSERT_EQ(640u * 360u, small.size());

    // Declared before the player and therefore destroyed after it.
    ChildProcess xvfb;
    // The screen is larger than both window sizes under test, so the whole window can be on it and
    // readable.
    const std::string name = virtualscreen::StartServer(xvfb, "1280x1024", m_Folder.GetPath() + "/xvfb.log");
    ASSERT_FALSE(name.empty()) << ReadWholeFile(m_Folder.GetPath() + "/xvfb.log");
    Display* display = XOpenDisplay(name.c_str());
    ASSERT_NE(nullptr, display) << name;

    ChildProcess player;
    ASSERT_TRUE(player.Start({VANTO_PLAYER_PROGRAM, bundle, "--window", "--frames", "0"},
                             m_Folder.GetPath() + "/player.log", name));
    Window window = 0;
    // The window appears some time after the process starts, so it is looked up every 100 ms; a
    // player that exits early ends the wait, and its log is shown.
    for (auto deadline = std::chrono::steady_clock::now() + 30s;
         window == 0 && std::chrono::steady_clock::now() < deadline && player.Running();
         std::this_thread::sleep_for(100ms))
        window = FindWindow(display, "Vanto");
    ASSERT_NE(0u, window) << ReadWholeFile(m_Folder.GetPath() + "/player.log");
    EXPECT_EQ(0, WaitForPicture(display, window, 1024, 768, large, player)) << "differing pixels at 1024x768";

    // The request is only queued until XFlush sends it, and the player redraws later still; the
    // polling below covers that gap.
    XResizeWindow(display, window, 640, 360);
    XFlush(display);
    EXPECT_EQ(0, WaitForPicture(display, window, 640, 360, small, player)) << "differing pixels at 640x360";
    XCloseDisplay(display);
}
} // namespace
