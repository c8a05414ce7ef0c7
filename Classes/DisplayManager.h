#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Classes/RenderingSurface.h"

namespace osshim
{
class GLContext;
struct GLLayer;
struct Notification;
struct Screen;
class View;
class Window;
} // namespace osshim
struct VantoDisplaySurfaceBase;
struct VantoDisplaySurfaceGLES;

// The screen's native scale as a float (1 for a NaN).
float GetScreenScale(const osshim::Screen* screen);

// The shell's side of one connected screen: its window and view, the rendering-surface record of the
// view's layer, when which part of that surface is rebuilt, and presenting it. The main screen's
// connection takes the launch window and the engine's view; the others make their own on first use.
// Main thread only.
class DisplayConnection
{
public:
    explicit DisplayConnection(osshim::Screen* screen);
    // Tears the surface down (screen surface, target, depth, engine buffers) and frees its context.
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // Window and view are not owned; the controller keeps them for the process's life.
    void CreateWithWindowAndView(osshim::Window* window, osshim::View* view);
    // Other screens only: a window on the screen and a view (a rendering view when forRendering),
    // owned by the connection; shown at once unless told otherwise.
    void CreateView(bool forRendering, bool showRightAway = true);
    void ShouldShowWindow(bool show);
    // Makes the surface record once, with a context sharing the engine's objects.
    void InitRendering();
    void RecreateSurface(const RenderingSurfaceParams& params);
    void RequestRenderingResolution(double width, double height);
    void Present();
    bool NeedsRecreateSurface() const { return m_NeedRecreateSurface; }
    double GetRequestedRenderingWidth() const { return m_RequestedRenderingWidth; }
    double GetRequestedRenderingHeight() const { return m_RequestedRenderingHeight; }
    VantoDisplaySurfaceBase* GetSurface() const;
    // Asserts that the surface is an OpenGL ES one.
    VantoDisplaySurfaceGLES* GetSurfaceGLES() const;
    // The view's layer, or the connection's own when the view has none.
    osshim::GLLayer* GetLayer() const;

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
    std::unique_ptr<osshim::Window> m_OwnWindow;
    std::unique_ptr<osshim::View> m_OwnView;
    std::unique_ptr<osshim::GLLayer> m_OwnLayer;
    std::unique_ptr<VantoDisplaySurfaceGLES> m_Surface;
    bool m_NeedRecreateSurface = false;
    double m_RequestedRenderingWidth = -1.0;
    double m_RequestedRenderingHeight = -1.0;
    double m_ScreenWidth = 0.0;
    double m_ScreenHeight = 0.0;
};

// Makes sure the display has a view and a surface with a screen buffer; the main display's context is
// current afterwards.
void EnsureDisplaySurface(DisplayConnection* connection);
osshim::GLContext* GetMainEAGLContext();
void StartFrameRenderingAllDisplays();
void DestroyEngineBuffersAllDisplays();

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

    // Every connection that has a surface, in connection order.
    template <typename Visit> void EnumerateDisplays(Visit&& visit) const
    {
        for (const auto& entry : m_Connections)
            if (entry.second->GetSurface() != nullptr)
                visit(*entry.second);
    }
    void StartFrameRendering();
    void EndFrameRendering();
    void Present();

    // Hands the available screens, in the platform's order, to the scripts' display list.
    void UpdateDisplayListInVanto();
    void ScreenDidConnect(const osshim::Notification& notification);
    void ScreenDidDisconnect(const osshim::Notification& notification);

private:
    DisplayManager();

    std::vector<std::pair<osshim::Screen*, std::unique_ptr<DisplayConnection>>> m_Connections;
    DisplayConnection* m_MainDisplay = nullptr;
};
