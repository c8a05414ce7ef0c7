#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

class MainThreadQueue;
class VantoAppController;
union SDL_Event;
namespace osshim
{
struct Screen;
}

// Feeds the controller from one SDL window: focus gained and lost become activation and
// resignation, minimising and restoring become background and foreground, a quit request ends the
// loop, low memory becomes a memory warning. Frames are paced by the display link. The window stands
// for the main screen; every other display is a screen connected beside it.
class WindowFrontEnd
{
public:
    // Input translation (touches, mouse, keyboard, controllers) plugs in here; it sees every event the
    // front end does not consume itself.
    using EventHook = void (*)(const SDL_Event& event);
    static void SetInputEventHook(EventHook hook);

    WindowFrontEnd(VantoAppController& controller, MainThreadQueue& mainQueue);
    ~WindowFrontEnd();
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    // Opens the video subsystem and the window; false with the reason in error when there is no
    // display to open.
    [[nodiscard]] bool Open(const char* title, int width, int height, std::string& error);
    // Handles the pending window events; false once the window was asked to close.
    bool PumpEvents();
    // Launches the controller, then runs until the window closes, stop answers true or the engine quits.
    void Run(const std::string& bundlePath, const std::function<bool()>& stop);
    void Close();

private:
    // Connects the displays that appeared and disconnects those that went, known by name and bounds.
    void SyncScreens();
    void DisconnectScreens();

    VantoAppController& m_Controller;
    MainThreadQueue& m_MainQueue;
    void* m_Window = nullptr;
    bool m_VideoOpen = false;
    bool m_ControllersOpen = false;
    bool m_CloseRequested = false;
    bool m_RedrawRequested = false;
    std::vector<std::pair<std::string, osshim::Screen*>> m_OtherScreens;
};
