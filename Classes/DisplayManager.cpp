/*
 * Keeps one connection for each registered screen, holding its window, view and GL surface, and
 * runs frame start, frame end and present over them. Screens are registered when the manager is
 * built or a connect notification arrives. Surfaces come later: EnsureDisplaySurface or a
 * resolution change in Present calls RecreateSurface, which rebuilds the GL parts whose inputs
 * changed. The engine asks for sizes through handlers the manager installs and its destructor
 * removes. Free functions find the manager through Existing and must cope with null.
 */
#include "Classes/DisplayManager.h"

#include <algorithm>
#include <cmath>

#include "Classes/GlesHelper.h"
#include "Classes/UI/VantoView.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Platform/DisplayExtents.h"
#include "Runtime/Player/DisplaySurfaceGlue.h"
#include "Runtime/Player/EngineEntryPoints.h"
#include "Shims/OS/GLContext.h"
#include "Shims/OS/NotificationCenter.h"
#include "Shims/OS/Views.h"

namespace
{
constexpr const char* kDisplayManagerSource = "Classes/Vanto/DisplayManager";

// Process-wide shell state outlives static destruction, so an exit mid-run cannot free it twice.
std::unique_ptr<DisplayManager>& DisplayManagerInstanceSlot()
{
    static auto* const slot = new std::unique_ptr<DisplayManager>();
    return *slot;
}

// The product is truncated, not rounded: 100.3 points at scale 2 give 200 pixels.
int32_t DisplayManagerPixels(double points, double scale)
{
    return static_cast<int32_t>(points * scale);
}

// The scripts' default display carries no pointer and stands for the main display.
const DisplayConnection* DisplayManagerConnectionFor(void* nativeDisplay)
{
    // Existing, not Instance, so that asking for a size never creates the manager.
    const DisplayManager* manager = DisplayManager::Existing();
    if (manager == nullptr)
        return nullptr;
    if (nativeDisplay == nullptr)
        return manager->GetMainDisplay();
    return manager->GetDisplay(static_cast<const osshim::Screen*>(nativeDisplay));
}

// A display that is gone (or never was) has no size.
// Once the engine's graphics exist a display asked about gets its view and surface, and answers with
// the surface's sizes.
const VantoDisplaySurfaceBase* DisplayManagerSurfaceFor(const DisplayConnection* display)
{
    // This can change the connection, hence the cast. Even without a GL context the surface then
    // has its sizes, because RecreateSurface stores them before it looks for a context.
    if (IsGfxDeviceCreated())
        EnsureDisplaySurface(const_cast<DisplayConnection*>(display));
    return display->GetSurface();
}

// Answers in order of preference: 0 by 0 for an unknown display, the surface's native size, else a
// size worked out from the view or screen.
void DisplayManagerSystemExtents(void* nativeDisplay, int32_t* width, int32_t* height)
{
    const DisplayConnection* display = DisplayManagerConnectionFor(nativeDisplay);
    if (display == nullptr)
        *width = *height = 0;
    else if (const VantoDisplaySurfaceBase* surface = DisplayManagerSurfaceFor(display))
    {
        *width = static_cast<int32_t>(surface->systemWidth);
        *height = static_cast<int32_t>(surface->systemHeight);
    }
    else
        display->GetSystemSize(width, height);
}

// Same order as the system extents, but with the size rendered at. A display of 1920 by 1080 whose
// target is 1280 by 720 answers 1280 by 720 here.
void DisplayManagerRenderingExtents(void* nativeDisplay, int32_t* width, int32_t* height)
{
    const DisplayConnection* display = DisplayManagerConnectionFor(nativeDisplay);
    if (display == nullptr)
        *width = *height = 0;
    else if (const VantoDisplaySurfaceBase* surface = DisplayManagerSurfaceFor(display))
    {
        *width = static_cast<int32_t>(surface->targetWidth);
        *height = static_cast<int32_t>(surface->targetHeight);
    }
    else
        display->GetRenderingSize(width, height);
}

int32_t DisplayManagerDisplayCount()
{
    const DisplayManager* manager = DisplayManager::Existing();
    return manager != nullptr ? static_cast<int32_t>(manager->GetDisplayCount()) : 0;
}
} // namespace

float GetScreenScale(const osshim::Screen* screen)
{
    // A missing screen or a NaN scale counts as scale 1, so callers can multiply by the result
    // without a check.
    if (screen == nullptr || std::isnan(screen->scale))
        return 1.0f;
    return static_cast<float>(screen->scale);
}

DisplayConnection::DisplayConnection(osshim::Screen* screen) : m_Screen(screen)
{
    if (screen != nullptr)
    {
        // Bounds are in points and the stored size in pixels: 1024 by 768 points at scale 2 are
        // kept as 2048 by 1536. RecreateSurface falls back on this size when there is no view.
        m_ScreenWidth = screen->bounds.width * screen->scale;
        m_ScreenHeight = screen->bounds.height * screen->scale;
    }
}

DisplayConnection::~DisplayConnection()
{
    if (m_Surface != nullptr)
    {
        VantoDisplaySurfaceGLES* surface = m_Surface.get();
        if (surface->context != nullptr)
        {
            // GL objects can only be deleted with their context, or one sharing with it, current,
            // so the surface's own context is made current for these four calls.
            EAGLContextScope scope(surface->context);
            DestroySystemSurfaceGLES(surface);
            DestroyTargetSurfaceGLES(surface);
            DestroyDepthBufferGLES(surface);
            DestroyEngineBuffersGLES(surface);
        }
        // The context goes after the scope that used it has put the previous one back.
        if (osshim::GLContext::Current() == surface->context)
            osshim::GLContext::SetCurrent(nullptr);
        // The connection owns the context that InitRendering created. Deleting null does nothing,
        // which covers a surface made without a context.
        delete surface->context;
        m_Surface.reset();
    }
    // Only a view made by CreateView is detached here; one handed in from outside is left where it
    // is.
    if (m_OwnView != nullptr)
        m_OwnView->RemoveFromSuperview();
}

// Stores the pointers without taking ownership, so a window and view from outside must outlive
// their use here. CreateView passes its own pair through the same path.
void DisplayConnection::CreateWithWindowAndView(osshim::Window* window, osshim::View* view)
{
    m_Window = window;
    m_View = view;
    if (view != nullptr)
    {
        // The points are rounded before scaling, so 375.4 points at scale 3 give 375 * 3 = 1125
        // pixels.
        m_ScreenWidth = view->contentScaleFactor * std::round(view->bounds.width);
        m_ScreenHeight = view->contentScaleFactor * std::round(view->bounds.height);
    }
}

void DisplayConnection::CreateView(bool forRendering, bool showRightAway)
{
    // The main screen's window and view come from outside through CreateWithWindowAndView, so none
    // are made for it here.
    if (osshim::IsMainScreen(m_Screen))
    {
        AssertFailed("DisplayConnection for mainScreen should be created with createWithWindow:andView:",
                     kDisplayManagerSource, __LINE__);
        return;
    }
    // A second call keeps the view that is already there.
    if (m_View != nullptr)
        return;
    m_OwnWindow = std::make_unique<osshim::Window>(m_Screen->bounds);
    // The kind of view decides what GetLayer returns: a rendering view brings its own layer, while
    // a plain view leaves GetLayer to make a separate one.
    if (forRendering)
        m_OwnView = std::make_unique<VantoRenderingView>(m_Screen->bounds);
    else
        m_OwnView = std::make_unique<osshim::View>(m_Screen->bounds);
    // Has to be set before the next call, which multiplies the view's bounds by it.
    m_OwnView->contentScaleFactor = GetScreenScale(m_Screen);
    CreateWithWindowAndView(m_OwnWindow.get(), m_OwnView.get());
    if (showRightAway)
    {
        m_OwnWindow->AddSubview(m_OwnView.get());
        m_OwnWindow->MakeKeyAndVisible();
    }
}

void DisplayConnection::ShouldShowWindow(bool show)
{
    if (m_Window != nullptr)
        m_Window->hidden = !show;
}

osshim::GLLayer* DisplayConnection::GetLayer() const
{
    // The cast also gives null when there is no view, so that case falls through to the separate
    // layer.
    if (auto* rendering = dynamic_cast<VantoRenderingView*>(m_View))
        return &rendering->layer;
    // Made on first use and then kept, so repeated calls return the same layer and the pointer
    // stored in the surface stays valid.
    if (m_OwnLayer == nullptr)
        const_cast<DisplayConnection*>(this)->m_OwnLayer = std::make_unique<osshim::GLLayer>();
    return m_OwnLayer.get();
}

VantoDisplaySurfaceBase* DisplayConnection::GetSurface() const
{
    return m_Surface.get();
}

VantoDisplaySurfaceGLES* DisplayConnection::GetSurfaceGLES() const
{
    // The assertion reports a Metal surface, but the pointer is returned either way. A display
    // with no surface yet gives null, which callers have to expect.
    if (m_Surface != nullptr && m_Surface->api == apiMetal)
        AssertFailed("_surface->api != apiMetal", kDisplayManagerSource, __LINE__);
    return m_Surface.get();
}

// Creates the surface record and its context once; later calls return at once, so the context and
// layer chosen the first time stay. No GL buffers are made here.
void DisplayConnection::InitRendering()
{
    if (m_Surface != nullptr)
        return;
    // Zero-filled, as the record's readers expect.
    m_Surface.reset(new VantoDisplaySurfaceGLES{});
    VantoDisplaySurfaceGLES* surface = m_Surface.get();
    surface->layer = GetLayer();
    osshim::GLContext* shared = GetSelectedEAGLContext();
    // The new context shares objects with the selected one and uses the same API. With none
    // selected the context stays null and RecreateSurface stops before any GL work.
    surface->context = shared != nullptr ? CreateSharedEAGLContext(shared, shared->API()) : nullptr;
    surface->api = shared != nullptr ? shared->API() : apiOpenGLES3;
}

// Brings the surface in line with params and rebuilds only what the differences require. A render
// width or height of 0 or less means the native one. All comparisons use the old values in the
// record, so they have to come before the writes. On a new, zero-filled record any non-zero size
// counts as changed, which builds everything.
void DisplayConnection::RecreateSurface(const RenderingSurfaceParams& params)
{
    InitRendering();
    VantoDisplaySurfaceGLES* surface = m_Surface.get();
    const double scale = GetScreenScale(m_Screen);
    double width = m_ScreenWidth;
    double height = m_ScreenHeight;
    // The view's present bounds win over the stored size, so a resized view is picked up here.
    if (m_View != nullptr)
    {
        width = m_View->bounds.width * scale;
        height = m_View->bounds.height * scale;
    }
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    const uint32_t newWidth = static_cast<uint32_t>(width);
    const uint32_t newHeight = static_cast<uint32_t>(height);
    // Kept because the target is compared with the native size it was built for, after which the
    // record is overwritten.
    const uint32_t oldSystemWidth = surface->systemWidth;
    const uint32_t oldSystemHeight = surface->systemHeight;

    const bool sizeChanged = newWidth != surface->systemWidth || newHeight != surface->systemHeight;
    const bool samplesChanged = msaaSupported && surface->msaaSamples != params.msaaSamples;
    // The last two tests catch a return to native size. With a native width of 2048, a target of
    // 1024 and a requested width of -1, 1024 differs from 2048 and the target is rebuilt at 2048.
    const bool renderSizeChanged =
        (params.renderWidth > 0 && static_cast<uint32_t>(params.renderWidth) != surface->targetWidth) ||
        (params.renderHeight > 0 && static_cast<uint32_t>(params.renderHeight) != surface->targetHeight) ||
        (params.renderWidth <= 0 && surface->targetWidth != oldSystemWidth) ||
        (params.renderHeight <= 0 && surface->targetHeight != oldSystemHeight);
    const bool depthChanged = (surface->noDepthStencil != 0) != params.noDepthStencil;
    const bool cacheChanged = (surface->useTextureCache != 0) != params.useTextureCache;

    // From here on the record holds the new values, and the flags above are the only trace of the
    // old ones.
    surface->noDepthStencil = params.noDepthStencil ? 1 : 0;
    surface->systemWidth = newWidth;
    surface->systemHeight = newHeight;
    surface->targetWidth = params.renderWidth > 0 ? static_cast<uint32_t>(params.renderWidth) : newWidth;
    surface->targetHeight = params.renderHeight > 0 ? static_cast<uint32_t>(params.renderHeight) : newHeight;
    surface->msaaSamples = msaaSupported ? params.msaaSamples : 0;
    surface->useTextureCache = params.useTextureCache ? 1 : 0;
    surface->srgb = params.srgb ? 1 : 0;
    if (surface->layer != nullptr)
    {
        // The layer keeps the native size even when the target is rendered smaller.
        surface->layer->drawableWidth = static_cast<int32_t>(newWidth);
        surface->layer->drawableHeight = static_cast<int32_t>(newHeight);
    }
    // Without a context there is nothing to build the GL objects in.
    if (surface->context == nullptr)
        return;

    // Framebuffer 0 means none has been created yet, so it is built even if the size matches.
    const bool systemRebuilt = sizeChanged || surface->systemFramebuffer == 0;
    const bool targetRebuilt = samplesChanged || cacheChanged || sizeChanged || renderSizeChanged;
    if (systemRebuilt)
        CreateSystemSurfaceGLES(surface);
    if (targetRebuilt)
        CreateTargetSurfaceGLES(surface);
    // The texture cache affects only the colour target and the depth setting only the depth
    // buffer, while size and sample changes rebuild both.
    const bool depthRebuilt = samplesChanged || depthChanged || sizeChanged || renderSizeChanged;
    if (depthRebuilt)
        CreateDepthBufferGLES(surface);
    // A new depth buffer (or none) needs new engine surfaces too: the old depth surface names a
    // renderbuffer that is gone, or none where one now exists.
    if (systemRebuilt || targetRebuilt || depthRebuilt)
        CreateEngineBuffersGLES(surface);
}

void DisplayConnection::RequestRenderingResolution(double width, double height)
{
    // Only noted here. The surface is rebuilt at the end of the next Present, once the current
    // frame has been shown, so its buffers do not change in mid-frame.
    m_RequestedRenderingWidth = width;
    m_RequestedRenderingHeight = height;
    m_NeedRecreateSurface = true;
}

void DisplayConnection::Present()
{
    if (m_Surface == nullptr)
        return;
    PreparePresentGLES(m_Surface.get());
    PresentGLES(m_Surface.get());
    if (!m_NeedRecreateSurface)
        return;
    // Only the resolution is new; the other settings are carried over from the present surface so
    // that they survive the rebuild.
    RenderingSurfaceParams params;
    params.renderWidth = static_cast<int32_t>(m_RequestedRenderingWidth);
    params.renderHeight = static_cast<int32_t>(m_RequestedRenderingHeight);
    params.msaaSamples = m_Surface->msaaSamples;
    params.noDepthStencil = m_Surface->noDepthStencil != 0;
    params.useTextureCache = m_Surface->videoTextureCache != nullptr;
    params.srgb = m_Surface->srgb != 0;
    RecreateSurface(params);
    m_NeedRecreateSurface = false;
    // The request is replaced by the size in effect, so a request of -1 on a surface 2048 wide
    // reads 2048 afterwards.
    m_RequestedRenderingWidth = m_Surface->targetWidth;
    m_RequestedRenderingHeight = m_Surface->targetHeight;
}

// Builds a display's view and surface on first need and can be called repeatedly: once a system
// framebuffer exists it returns without doing anything.
void EnsureDisplaySurface(DisplayConnection* connection)
{
    if (connection == nullptr)
        return;
    // The view comes first because the surface takes its layer and its size from it.
    if (connection->GetView() == nullptr)
        connection->CreateView(true);
    const VantoDisplaySurfaceGLES* surface = connection->GetSurfaceGLES();
    if (surface != nullptr && surface->systemFramebuffer != 0)
        return;
    if (surface != nullptr && surface->context == nullptr)
        return; // no GL here: nothing more can be built
    RenderingSurfaceParams params;
    // -1 in both directions asks for the native size.
    params.renderWidth = -1;
    params.renderHeight = -1;
    params.noDepthStencil = GetDisableDepthAndStencilBuffers();
    connection->RecreateSurface(params);
    // Building works on this display's own context, so the main one is made current again and the
    // main surface's frame start is run, which lets rendering carry on there.
    if (osshim::GLContext* main = GetMainEAGLContext())
        SetCurrentEAGLContext(main);
    if (DisplayManager* manager = DisplayManager::Existing();
        manager != nullptr && manager->GetMainDisplay() != nullptr)
        if (VantoDisplaySurfaceGLES* mainSurface = manager->GetMainDisplay()->GetSurfaceGLES())
            StartFrameRenderingGLES(mainSurface);
}

// Null if the manager, the main display or its surface is missing, and also when that surface was
// made without a context.
osshim::GLContext* GetMainEAGLContext()
{
    const DisplayManager* manager = DisplayManager::Existing();
    const DisplayConnection* main = manager != nullptr ? manager->GetMainDisplay() : nullptr;
    const VantoDisplaySurfaceGLES* surface = main != nullptr ? main->GetSurfaceGLES() : nullptr;
    return surface != nullptr ? surface->context : nullptr;
}

void StartFrameRenderingAllDisplays()
{
    if (DisplayManager* manager = DisplayManager::Existing())
        manager->StartFrameRendering();
}

void DestroyEngineBuffersAllDisplays()
{
    // Does nothing without a manager. A display that has no surface yet passes null to the GLES
    // call.
    if (const DisplayManager* manager = DisplayManager::Existing())
        manager->EnumerateDisplays([](DisplayConnection& display)
                                   { DestroyEngineBuffersGLES(display.GetSurfaceGLES()); });
}

void DisplayConnection::GetSystemSize(int32_t* width, int32_t* height) const
{
    if (m_View != nullptr)
    {
        // Rounds the points before scaling: 767.6 points at scale 2 give 1536 pixels, where plain
        // truncation would give 1535. Without a view the screen's bounds are scaled unrounded.
        const double scale = m_View->contentScaleFactor;
        *width = DisplayManagerPixels(std::round(m_View->bounds.width), scale);
        *height = DisplayManagerPixels(std::round(m_View->bounds.height), scale);
        return;
    }
    *width = DisplayManagerPixels(m_Screen->bounds.width, m_Screen->scale);
    *height = DisplayManagerPixels(m_Screen->bounds.height, m_Screen->scale);
}

void DisplayConnection::GetRenderingSize(int32_t* width, int32_t* height) const
{
    GetSystemSize(width, height);
    // A requested resolution counts only on the main screen, and only when both sides are above 0;
    // otherwise the native size stands.
    if (!osshim::IsMainScreen(m_Screen))
        return;
    int32_t requestedWidth = 0;
    int32_t requestedHeight = 0;
    GetRequestedRenderingSize(&requestedWidth, &requestedHeight);
    if (requestedWidth > 0 && requestedHeight > 0)
    {
        *width = requestedWidth;
        *height = requestedHeight;
    }
}

// Observes first and then registers the screens already present; RegisterScreen ignores one it
// knows, so no screen gets two connections.
DisplayManager::DisplayManager()
{
    osshim::NotificationCenter& center = osshim::GetDefaultNotificationCenter();
    center.AddObserver(this, osshim::kScreenDidConnectNotification,
                       [this](const osshim::Notification& notification) { ScreenDidConnect(notification); });
    center.AddObserver(this, osshim::kScreenDidDisconnectNotification,
                       [this](const osshim::Notification& notification) { ScreenDidDisconnect(notification); });
    for (osshim::Screen* screen : osshim::GetScreens())
        RegisterScreen(screen);
    // Has to follow the loop, since GetDisplay finds only registered screens. The first screen is
    // taken as the main display.
    m_MainDisplay = GetDisplay(osshim::GetScreenAt(0));

    DisplayExtentsHandlers handlers;
    handlers.systemExtents = &DisplayManagerSystemExtents;
    handlers.renderingExtents = &DisplayManagerRenderingExtents;
    handlers.displayCount = &DisplayManagerDisplayCount;
    // The handlers look the manager up through Existing. The slot is filled only after this
    // constructor returns, so a query made before then sees no manager and gets 0.
    SetDisplayExtentsHandlers(handlers);
}

DisplayManager::~DisplayManager()
{
    // Both steps cut paths back to this object: the observers captured this and must not be called
    // once it is gone.
    SetDisplayExtentsHandlers(DisplayExtentsHandlers());
    osshim::GetDefaultNotificationCenter().RemoveObserver(this);
}

void DisplayManager::Initialize()
{
    // Meant to run before anything calls Instance, which would already have created the manager.
    // In that case the existing one is kept.
    if (Existing() != nullptr)
    {
        AssertFailed("[DisplayManager Initialize] called after creating handler", kDisplayManagerSource, __LINE__);
        return;
    }
    DisplayManagerInstanceSlot().reset(new DisplayManager());
}

DisplayManager& DisplayManager::Instance()
{
    // Creates the manager on first use, unlike Existing, which only looks.
    if (Existing() == nullptr)
        DisplayManagerInstanceSlot().reset(new DisplayManager());
    return *Existing();
}

DisplayManager* DisplayManager::Existing()
{
    return DisplayManagerInstanceSlot().get();
}

void DisplayManager::Destroy()
{
    // reset empties the slot before it deletes the object, so Existing already returns null while
    // the manager and its connections are torn down.
    DisplayManagerInstanceSlot().reset();
}

DisplayConnection* DisplayManager::GetDisplay(const osshim::Screen* screen) const
{
    // Screens are matched by address; an unknown one gives null.
    for (const auto& [known, connection] : m_Connections)
        if (known == screen)
            return connection.get();
    return nullptr;
}

DisplayConnection& DisplayManager::RegisterScreen(osshim::Screen* screen)
{
    if (DisplayConnection* existing = GetDisplay(screen))
        return *existing;
    // Each connection has its own heap allocation, so m_MainDisplay and other pointers to
    // connections stay valid when the list grows.
    return *m_Connections.emplace_back(screen, std::make_unique<DisplayConnection>(screen)).second;
}

void DisplayManager::StartFrameRendering()
{
    // Displays without a surface take part too and pass null to the GLES call; the same holds for
    // EndFrameRendering.
    EnumerateDisplays([](DisplayConnection& display) { StartFrameRenderingGLES(display.GetSurfaceGLES()); });
}

void DisplayManager::EndFrameRendering()
{
    EnumerateDisplays([](DisplayConnection& display) { EndFrameRenderingGLES(display.GetSurfaceGLES()); });
}

void DisplayManager::Present()
{
    EnumerateDisplays([](DisplayConnection& display) { display.Present(); });
}

void DisplayManager::UpdateDisplayListInVanto()
{
    // The scripts receive screen pointers, the same type the size handlers cast nativeDisplay back
    // to.
    std::vector<void*> available;
    for (osshim::Screen* screen : osshim::GetScreens())
        if (IsDisplayAvailable(screen))
            available.push_back(screen);
    SendDisplayListToScripts(available.data(), available.size());
}

void DisplayManager::ScreenDidConnect(const osshim::Notification& notification)
{
    // The platform's notification carries the screen as its sender; one without a screen changes nothing.
    auto* screen = static_cast<osshim::Screen*>(const_cast<void*>(notification.object));
    if (screen == nullptr)
        return;
    RegisterScreen(screen);
    UpdateDisplayListInVanto();
}

void DisplayManager::ScreenDidDisconnect(const osshim::Notification& notification)
{
    const auto* screen = static_cast<const osshim::Screen*>(notification.object);
    const auto gone = std::find_if(m_Connections.begin(), m_Connections.end(),
                                   [screen](const auto& entry) { return entry.first == screen; });
    // Cameras drawing into the screen's surface lose that target before the surface goes.
    if (gone != m_Connections.end())
        if (const VantoDisplaySurfaceBase* surface = gone->second->GetSurface())
            DetachCamerasFromSurfaces(surface->renderColorBuffer, surface->renderDepthBuffer);
    // The main display's connection is kept even when its screen goes, because m_MainDisplay
    // points at it and would otherwise dangle.
    if (gone != m_Connections.end() && gone->second.get() != m_MainDisplay)
        m_Connections.erase(gone);
    // Sent even if the screen was not registered, so the scripts get a current list after every
    // disconnect.
    UpdateDisplayListInVanto();
}
