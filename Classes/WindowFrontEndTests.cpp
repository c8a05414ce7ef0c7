#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Classes/EngineBridge.h"
#include "Classes/MainThreadQueue.h"
#include "Classes/VantoAppController.h"
#include "Classes/WindowFrontEnd.h"

namespace
{
// An engine that does nothing: the window's own start and close are under test.
class IdleEngine final : public EngineBridge
{
public:
    int frames = 0;
    void StartEngineNoGraphics(const char*) override {}
    int GetPreferredRenderingApis(int, int* apis) override
    {
        apis[0] = 2;
        return 1;
    }
    void StartEngineGraphics() override {}
    void SendDisplayListToScripts() override {}
    void LoadFirstScene() override {}
    void SendApplicationFocus(bool) override {}
    void ShowPendingKeyboardEntry() override {}
    bool IsEnginePaused() override { return false; }
    void ProcessFrameInput() override {}
    void RunEngineFrame() override { ++frames; }
    void DeferPauseMessage() override {}
    void DeferResumeMessage() override {}
    void SetEnginePaused(bool) override {}
    int GetBackgroundBehavior() override { return 0; }
    int GetDisplayLinkFrameRate() override { return 60; }
    bool HasPendingOrientationRequest() override { return false; }
    int RequestedOrientation() override { return 0; }
    void ClearOrientationRequest() override {}
    int UpdateScreenOrientationAndSize(int, int, int orientation) override { return orientation; }
    void ShutdownEngine() override {}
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
    window.Close();
}
} // namespace
