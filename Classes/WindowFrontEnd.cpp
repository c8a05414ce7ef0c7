#include "Classes/WindowFrontEnd.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <type_traits>

#include "Runtime/Core/Memory/SanitizerBuild.h"
#if defined(VANTO_ADDRESS_SANITIZER)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

#include "Classes/GlesHelper.h"
#include "Classes/MainThreadQueue.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/VantoView.h"
#include "Classes/VantoAppController.h"
#include "Classes/ViewCompositor.h"
#include "Classes/WindowInput.h"
#include "Runtime/GfxDevice/GLES/GLESEntryPoints.h"
#include "Runtime/Platform/PlatformQueries.h"
#include "Runtime/Player/DisplaySurfaceGlue.h"
#include "Shims/OS/GLContext.h"
#include "Shims/OS/Views.h"

namespace
{
WindowFrontEnd::EventHook s_InputHook = nullptr;
SDL_Window* s_GLWindow = nullptr;
GLuint s_PresentFramebuffer = 0;
// The shell's own views over the presented frames, and over the window before the first of them (in the
// context the rendering API was chosen with). Their GL objects go with their contexts when the window closes.
VantoAppController* s_ComposedController = nullptr;
std::unique_ptr<ViewCompositor> s_FrameCompositor;
std::unique_ptr<ViewCompositor> s_SplashCompositor;

double ComposeSeconds()
{
    return static_cast<double>(SDL_GetTicks()) / 1000.0;
}

void ComposeShellViews(ViewCompositor& compositor, int width, int height, bool overBlack = false)
{
    const osshim::Window* window = s_ComposedController != nullptr ? s_ComposedController->GetWindow() : nullptr;
    if (window != nullptr)
        compositor.Compose(*window, width, height, osshim::GetMainScreen().scale, ComposeSeconds(), overBlack);
}

#if defined(VANTO_ADDRESS_SANITIZER)
// Closing the video subsystem unloads the GL driver, and the leak check at exit then finds the driver's
// blocks unreachable with no module to name (so no suppression matches). Under the address sanitizer the
// driver modules stay loaded to the end.
void KeepGLDriverModulesLoaded()
{
    static bool s_Kept = false;
    if (s_Kept)
        return;
    s_Kept = true;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*)
        {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "/dri/") != nullptr)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#else
void KeepGLDriverModulesLoaded() {}
#endif

// The window's contexts: OpenGL ES contexts of SDL on the window's EGL surface, sharing with the one
// given by being made while it is current.
void* CreateWindowGLContext(int api, void* share)
{
    if (s_GLWindow == nullptr)
        return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, api);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, share != nullptr ? 1 : 0);
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    if (share != nullptr)
        SDL_GL_MakeCurrent(s_GLWindow, static_cast<SDL_GLContext>(share));
    SDL_GLContext context = SDL_GL_CreateContext(s_GLWindow);
    if (context != nullptr)
        KeepGLDriverModulesLoaded();
    // Creation makes the new context current; the caller decides what is current.
    SDL_GL_MakeCurrent(s_GLWindow, previous);
    return context;
}

bool MakeWindowGLContextCurrent(void* context)
{
    return s_GLWindow != nullptr && SDL_GL_MakeCurrent(s_GLWindow, static_cast<SDL_GLContext>(context)) == 0;
}

void DestroyWindowGLContext(void* context)
{
    // Once the window is gone its contexts went with the video subsystem.
    if (s_GLWindow == nullptr)
        return;
    if (SDL_GL_GetCurrentContext() == context && s_GLWindow != nullptr)
        SDL_GL_MakeCurrent(s_GLWindow, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

const osshim::GLContextBackend kWindowGLBackend{&CreateWindowGLContext, &MakeWindowGLContextCurrent,
                                                &DestroyWindowGLContext};

// Shows the layer's renderbuffer: copied to the window's framebuffer, then the buffers are swapped.
bool PresentToWindow(uint32_t renderbuffer, int32_t width, int32_t height)
{
    const GLESEntryPoints& gl = GetProcessGLESEntryPoints();
    if (s_GLWindow == nullptr || gl.glBlitFramebuffer == nullptr)
        return false;
    if (s_PresentFramebuffer == 0)
        gl.glGenFramebuffers(1, &s_PresentFramebuffer);
    // The blit needs the read and draw bindings apart, which the device's binding shadow does not keep at the
    // ES 2.0 level (one target for both): bound here directly, and put back as the shadow has them.
    GLint read = 0;
    GLint draw = 0;
    gl.glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    gl.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, s_PresentFramebuffer);
    gl.glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GL_GetDrawableSize(s_GLWindow, &windowWidth, &windowHeight);
    gl.glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (s_FrameCompositor == nullptr)
        s_FrameCompositor = std::make_unique<ViewCompositor>();
    s_FrameCompositor->SetLastFrame(renderbuffer, width, height);
    ComposeShellViews(*s_FrameCompositor, windowWidth, windowHeight);
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
    SDL_GL_SwapWindow(s_GLWindow);
    NotifyCurrentContextGLES();
    return true;
}

SDL_Window* AsWindow(void* window)
{
    return static_cast<SDL_Window*>(window);
}

void ApplyScreenSaver(bool sleepEnabled)
{
    if (sleepEnabled)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

// The window's new size becomes the main view's, as a phone resizes the view on rotation: its layout reports
// the size and marks the surfaces for rebuilding at the window's size before the next frame.
void ResizeMainView(VantoAppController& controller, int width, int height)
{
    VantoView* view = controller.GetVantoView();
    if (view == nullptr)
        return;
    view->frame.width = static_cast<double>(width);
    view->frame.height = static_cast<double>(height);
    view->bounds = {0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
    view->LayoutSubviews();
}

// Orientation of a window: landscape when it is wider than tall.
// The modes of the window's display in SDL's order (largest first); none when SDL reports none.
std::vector<osshim::DisplayMode> DisplayModesOf(SDL_Window* window)
{
    std::vector<osshim::DisplayMode> modes;
    const int display = SDL_GetWindowDisplayIndex(window);
    const int count = display >= 0 ? SDL_GetNumDisplayModes(display) : 0;
    for (int i = 0; i < count; ++i)
        if (SDL_DisplayMode mode{}; SDL_GetDisplayMode(display, i, &mode) == 0)
            modes.push_back({mode.w, mode.h, mode.refresh_rate});
    return modes;
}

int OrientationForSize(int width, int height)
{
    return width >= height ? 3 : 1;
}

// The window shows the shell's views over black, with no engine frame under them, in the current context.
void ShowShellViewsAlone(ViewCompositor& compositor)
{
    const GLESEntryPoints& gl = GetProcessGLESEntryPoints();
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(s_GLWindow, &width, &height);
    GLint draw = 0;
    gl.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    ComposeShellViews(compositor, width, height, true);
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
    SDL_GL_SwapWindow(s_GLWindow);
}

// While the application is inactive no frame is presented: a window shown again (uncovered, resized) gets
// the snapshot drawn anew.
void RedrawSnapshot(const VantoAppController& controller)
{
    if (s_GLWindow == nullptr || s_FrameCompositor == nullptr || controller.GetSnapshotView() == nullptr ||
        osshim::GLContext::Current() == nullptr)
        return;
    ShowShellViewsAlone(*s_FrameCompositor);
    NotifyCurrentContextGLES();
}

// Until the engine presents, the window shows the splash (a black window without a launch image); once the
// splash is gone its compositor's objects are freed in the context they were made in.
void ShowSplashUntilFirstFrame()
{
    osshim::GLContext* context = GetSelectedEAGLContext();
    const bool splashShown = SplashScreen::Instance() != nullptr;
    if (context == nullptr || s_GLWindow == nullptr || (!splashShown && s_SplashCompositor == nullptr))
        return;
    osshim::GLContext* previous = osshim::GLContext::Current();
    if (!osshim::GLContext::SetCurrent(context))
        return;
    if (splashShown)
    {
        if (s_SplashCompositor == nullptr)
            s_SplashCompositor = std::make_unique<ViewCompositor>();
        ShowShellViewsAlone(*s_SplashCompositor);
    }
    else
    {
        s_SplashCompositor->Release();
        s_SplashCompositor.reset();
    }
    osshim::GLContext::SetCurrent(previous);
    NotifyCurrentContextGLES();
}
} // namespace

void WindowFrontEnd::SetInputEventHook(EventHook hook)
{
    s_InputHook = hook;
}

WindowFrontEnd::WindowFrontEnd(VantoAppController& controller, MainThreadQueue& mainQueue)
    : m_Controller(controller), m_MainQueue(mainQueue)
{
}

WindowFrontEnd::~WindowFrontEnd()
{
    Close();
}

bool WindowFrontEnd::Open(const char* title, int width, int height, std::string& error)
{
    // The OpenGL ES context comes through EGL on the window, also on X11.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error = SDL_GetError();
        return false;
    }
    m_VideoOpen = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL);
    if (window == nullptr)
    {
        error = SDL_GetError();
        Close();
        return false;
    }
    m_Window = window;
    m_CloseRequested = false;
    s_GLWindow = window;
    osshim::SetGLContextBackend(&kWindowGLBackend);
    osshim::SetGLLayerPresenter(&PresentToWindow);
    // SDL keeps the screen awake by default; with a window the desktop's screen saver follows the
    // engine's idle timer instead.
    SetScreenSleepHook(&ApplyScreenSaver);
    // Controllers are optional: without the subsystem the game simply sees none.
    m_ControllersOpen = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    int pointsWide = 0;
    int pointsHigh = 0;
    SDL_GetWindowSize(window, &pointsWide, &pointsHigh);
    osshim::Screen screen;
    screen.bounds = {0.0, 0.0, static_cast<double>(pointsWide), static_cast<double>(pointsHigh)};
    int pixelsWide = 0;
    SDL_GL_GetDrawableSize(window, &pixelsWide, nullptr);
    screen.scale = pointsWide > 0 && pixelsWide > 0 ? static_cast<double>(pixelsWide) / pointsWide : 1.0;
    osshim::SetMainScreen(screen);
    osshim::SetMainScreenModes(DisplayModesOf(window));
    // The orientation the application launches in, before the engine has heard of any size.
    osshim::SetStatusBarOrientation(OrientationForSize(pointsWide, pointsHigh));
    SyncScreens();
    ConnectWindowInput(pointsWide, pointsHigh);
    // Text input runs only while the on-screen keyboard's editor is up.
    SDL_StopTextInput();
    return true;
}

bool WindowFrontEnd::PumpEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
        switch (event.type)
        {
        case SDL_QUIT:
            m_CloseRequested = true;
            break;
        case SDL_APP_LOWMEMORY:
            m_Controller.DidReceiveMemoryWarning();
            break;
        case SDL_DISPLAYEVENT:
            if (event.display.event == SDL_DISPLAYEVENT_CONNECTED ||
                event.display.event == SDL_DISPLAYEVENT_DISCONNECTED)
                SyncScreens();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event)
            {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                m_Controller.DidBecomeActive();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                m_Controller.WillResignActive();
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                m_Controller.DidEnterBackground();
                break;
            case SDL_WINDOWEVENT_RESTORED:
                m_Controller.WillEnterForeground();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                SetWindowInputSize(event.window.data1, event.window.data2);
                ResizeMainView(m_Controller, event.window.data1, event.window.data2);
                m_Controller.ReportScreenSize(event.window.data1, event.window.data2,
                                              OrientationForSize(event.window.data1, event.window.data2));
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                m_RedrawRequested = true;
                break;
            case SDL_WINDOWEVENT_CLOSE:
                m_CloseRequested = true;
                break;
            case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                SyncScreens();
                break;
            default:
                break;
            }
            break;
        default:
            if (s_InputHook != nullptr)
                s_InputHook(event);
            break;
        }
    }
    return !m_CloseRequested;
}

void WindowFrontEnd::Run(const std::string& bundlePath, const std::function<bool()>& stop)
{
    m_Controller.DidFinishLaunching(bundlePath);
    s_ComposedController = &m_Controller;
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(AsWindow(m_Window), &width, &height);
    if (width <= 0 || height <= 0)
        SDL_GetWindowSize(AsWindow(m_Window), &width, &height);
    m_Controller.ReportScreenSize(width, height, OrientationForSize(width, height));
    // The window starts focused as far as the game is concerned; focus events refine it afterwards.
    m_Controller.DidBecomeActive();
    const auto linked = [this]
    {
        const DisplayLink* link = m_Controller.GetDisplayLink();
        return link != nullptr && link->IsValid();
    };
    while (PumpEvents() && !stop())
    {
        // Each pass runs one batch of frames and stop() closes it (a stepped clock advances there). The
        // drain that starts the engine runs the start-up's frames, so the link it creates fires from the
        // next pass on, as headless: fired in this one, its first frame would share their clock reading.
        const bool linkedBefore = linked();
        ShowSplashUntilFirstFrame();
        m_MainQueue.Drain();
        if (m_RedrawRequested && m_Controller.IsAppInactive())
            RedrawSnapshot(m_Controller);
        m_RedrawRequested = false;
        if (linked() && linkedBefore)
            m_Controller.GetDisplayLink()->WaitAndFire();
        else if (!linked() && m_MainQueue.Empty())
            SDL_Delay(16); // no engine frames (not started, or unloaded): the window still answers
    }
}

void WindowFrontEnd::Close()
{
    if (m_ControllersOpen)
    {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        m_ControllersOpen = false;
    }
    DisconnectScreens();
    if (m_Window != nullptr)
    {
        osshim::SetGLLayerPresenter(nullptr);
        osshim::SetGLContextBackend(nullptr);
        s_GLWindow = nullptr;
        s_PresentFramebuffer = 0;
        s_ComposedController = nullptr;
        s_FrameCompositor.reset();
        s_SplashCompositor.reset();
        SetScreenSleepHook(nullptr);
        DisconnectWindowInput();
        SDL_DestroyWindow(AsWindow(m_Window));
        m_Window = nullptr;
    }
    if (m_VideoOpen)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_VideoOpen = false;
    }
}

void WindowFrontEnd::SyncScreens()
{
    if (m_Window == nullptr)
        return;
    int windowDisplay = SDL_GetWindowDisplayIndex(AsWindow(m_Window));
    if (windowDisplay < 0)
        windowDisplay = 0;
    std::vector<std::pair<std::string, osshim::Screen>> present;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i)
    {
        SDL_Rect bounds;
        if (i == windowDisplay || SDL_GetDisplayBounds(i, &bounds) != 0)
            continue;
        const char* name = SDL_GetDisplayName(i);
        std::string key = std::string(name != nullptr ? name : "") + "@" + std::to_string(bounds.x) + "," +
                          std::to_string(bounds.y) + "," + std::to_string(bounds.w) + "x" + std::to_string(bounds.h);
        osshim::Screen screen;
        screen.bounds = {0.0, 0.0, static_cast<double>(bounds.w), static_cast<double>(bounds.h)};
        present.emplace_back(std::move(key), screen);
    }
    const auto isPresent = [&present](const std::string& key)
    { return std::any_of(present.begin(), present.end(), [&key](const auto& entry) { return entry.first == key; }); };
    for (auto it = m_OtherScreens.begin(); it != m_OtherScreens.end();)
    {
        if (isPresent(it->first))
        {
            ++it;
            continue;
        }
        osshim::Screen* gone = it->second;
        it = m_OtherScreens.erase(it);
        osshim::DisconnectScreen(gone);
    }
    for (const auto& presentEntry : present)
    {
        const auto& key = presentEntry.first;
        const bool known = std::any_of(m_OtherScreens.begin(), m_OtherScreens.end(),
                                       [&key](const auto& entry) { return entry.first == key; });
        if (!known)
            m_OtherScreens.emplace_back(key, osshim::ConnectScreen(presentEntry.second));
    }
}

void WindowFrontEnd::DisconnectScreens()
{
    std::vector<std::pair<std::string, osshim::Screen*>> screens;
    screens.swap(m_OtherScreens);
    for (const auto& entry : screens)
        osshim::DisconnectScreen(entry.second);
}
