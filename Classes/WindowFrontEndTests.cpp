#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/EngineBridgeTestSupport.h"
#include "Classes/MainThreadQueue.h"
#include "Classes/VantoAppController.h"
#include "Classes/WindowFrontEnd.h"
#include "Runtime/Platform/PlatformQueries.h"

namespace
{
// An engine that does nothing: the window's own start and close are under test.
class IdleEngine final : public IdleEngineBridge
{
public:
    int frames = 0;
    void RunEngineFrame() override { ++frames; }
};

TEST(WindowFrontEndTest, OpensRunsFramesAndCloses)
{
    // Without a display, SDL's offscreen driver still gives a window.
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
        std::getenv("SDL_VIDEODRIVER") == nullptr)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    IdleEngine engine;
    MainThreadQueue queue;
    VantoAppController controller(engine, queue);
    controller.SetTracePrinter([](const char*) {});
    WindowFrontEnd window(controller, queue);
    std::string error;
    if (!window.Open("Vanto test", 320, 240, error))
        GTEST_SKIP() << "SDL cannot open a video driver here: " << error;
    window.Run("/bundle", [&controller] { return controller.GetFramesRun() >= 3; });
    EXPECT_EQ(3, engine.frames);
    EXPECT_EQ(3, controller.GetInterfaceOrientation()); // a wide window is landscape

    // The desktop's screen saver follows the engine's idle timer while the window is open.
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    SetScreenSleepEnabled(false);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    SetScreenSleepEnabled(true);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    window.Close();
}
// stop() closes each pass of the loop, where the player advances its stepped clock: the start-up's two
// frames come in one pass, and each display-link frame after them in a pass of its own, so no frame reads
// the clock an earlier one read.
TEST(WindowFrontEndTest, RunsEachLinkFrameInAPassOfItsOwn)
{
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
        std::getenv("SDL_VIDEODRIVER") == nullptr)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    IdleEngine engine;
    MainThreadQueue queue;
    VantoAppController controller(engine, queue);
    controller.SetTracePrinter([](const char*) {});
    WindowFrontEnd window(controller, queue);
    std::string error;
    if (!window.Open("Vanto test", 320, 240, error))
        GTEST_SKIP() << "SDL cannot open a video driver here: " << error;
    std::vector<long> seen;
    window.Run("/bundle",
               [&]
               {
                   if (controller.GetFramesRun() > 0)
                       seen.push_back(controller.GetFramesRun());
                   return controller.GetFramesRun() >= 6;
               });
    window.Close();
    EXPECT_EQ((std::vector<long>{2, 3, 4, 5, 6}), seen);
}
} // namespace
