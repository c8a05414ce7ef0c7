#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace osshim
{
struct Notification;
struct Screen;
class View;
class Window;
} // namespace osshim

// The shell's side of one connected screen. The main screen's connection takes the launch window
// and the engine's view; the others have none, as nothing renders to them yet. Main thread only.
class DisplayConnection
{
public:
    explicit DisplayConnection(osshim::Screen* screen) : m_Screen(screen) {}

    // Window and view are not owned; the controller keeps them for the process's life.
    void CreateWithWindowAndView(osshim::Window* window, osshim::View* view);

    osshim::Screen* GetScreen() const { return m_Screen; }
    osshim::Window* GetWindow() const { return m_Window; }
    osshim::View* GetView() const { return m_View; }
    // Pixels: the view's bounds times its content scale when there is a view, else the screen's
    // bounds times the screen's scale.
    void GetSystemSize(int32_t* width, int32_t* height) const;
    // Pixels the engine renders at. The main display renders at the size the engine asks of it (the
    // scripts' request, else the screen manager's size) once it knows one; every other display, and
    // the main one before that, at its system size.
    void GetRenderingSize(int32_t* width, int32_t* height) const;

private:
    osshim::Screen* m_Screen;
    osshim::Window* m_Window = nullptr;
    osshim::View* m_View = nullptr;
};

// One connection per connected screen, kept in connection order with the main screen first. It
// follows screens connecting and disconnecting (the platform's notifications), tells the engine
// which displays exist and answers the engine's display queries through the display-extents
// handlers it installs. One per process, main thread only.
class DisplayManager
{
public:
    ~DisplayManager();
    DisplayManager(const DisplayManager&) = delete;
    DisplayManager& operator=(const DisplayManager&) = delete;

    // Creates the instance at launch; reports a misuse when it exists already and keeps that one.
    static void Initialize();
    // The instance, made on first use.
    static DisplayManager& Instance();
    // The instance or null.
    static DisplayManager* Existing();
    // Ends the instance and takes its handlers back (tests, and shutdown).
    static void Destroy();

    DisplayConnection* GetMainDisplay() const { return m_MainDisplay; }
    size_t GetDisplayCount() const { return m_Connections.size(); }
    bool IsDisplayAvailable(const osshim::Screen* screen) const { return GetDisplay(screen) != nullptr; }
    // The screen's connection or null. Only compares addresses, so a pointer the scripts kept after its
    // screen went is safe to ask about.
    DisplayConnection* GetDisplay(const osshim::Screen* screen) const;
    DisplayConnection& RegisterScreen(osshim::Screen* screen);

    // Hands the available screens, in the platform's order, to the scripts' display list.
    void UpdateDisplayListInVanto();
    void ScreenDidConnect(const osshim::Notification& notification);
    void ScreenDidDisconnect(const osshim::Notification& notification);

private:
    DisplayManager();

    std::vector<std::pair<osshim::Screen*, std::unique_ptr<DisplayConnection>>> m_Connections;
    DisplayConnection* m_MainDisplay = nullptr;
};
