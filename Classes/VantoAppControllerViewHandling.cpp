/*
 * Builds the window and the game view, chooses the root view controller and replaces it when the
 * orientation changes. CreateWindowAndView has to run first, then CreateUI, which shows the splash
 * screen, and last ShowGameUI, which puts the game view in its place and runs the first two
 * frames. A single root view moves between controllers that are made on demand and kept in
 * m_ViewControllerForOrientation, where slot 0 is the autorotating one and slots 1 to 4 are fixed
 * to one orientation each. From then on, Repaint calls CheckOrientationRequest to pick up changes
 * the engine asks for.
 */
#include <cstdio>

#include "Classes/EngineBridge.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/OrientationSupport.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/SystemVersion.h"
#include "Classes/UI/VantoView.h"
#include "Classes/UI/VantoViewControllerBase.h"
#include "Classes/VantoAppController.h"
#include "Runtime/Core/Assert.h"
#include "Shims/OS/Bundle.h"

namespace
{
constexpr const char* kViewHandlingSource = "Classes/UI/VantoAppController+ViewHandling";

// A programming error of the view handling: the assertion handler decides what happens next.
void ViewHandlingAssert(bool condition, const char* message, int line)
{
    if (!condition)
        AssertFailed(message, kViewHandlingSource, line);
}
} // namespace

void VantoAppController::CreateWindowAndView()
{
    const osshim::Rect bounds = osshim::GetMainScreen().bounds;
    m_Window = std::make_unique<osshim::Window>(bounds);
    m_VantoView = std::make_unique<VantoView>(bounds, *this);
}

osshim::ViewController* VantoAppController::GetViewControllerForOrientation(int index) const
{
    // Null means either an index outside 0 to 4 or a slot whose controller has not been needed
    // yet.
    return index >= 0 && index <= 4 ? m_ViewControllerForOrientation[index].get() : nullptr;
}

std::unique_ptr<osshim::ViewController> VantoAppController::CreateVantoViewControllerForOrientation(int orientation)
{
    switch (orientation)
    {
    case 1:
        return std::make_unique<VantoPortraitOnlyViewController>(*this);
    case 2:
        return std::make_unique<VantoPortraitUpsideDownOnlyViewController>(*this);
    case 3:
        return std::make_unique<VantoLandscapeRightOnlyViewController>(*this);
    case 4:
        return std::make_unique<VantoLandscapeLeftOnlyViewController>(*this);
    default:
        ViewHandlingAssert(false, "bad UIInterfaceOrientation provided", __LINE__);
        // Reached when the assertion handler returns; the caller then gets null instead of a
        // controller.
        return nullptr;
    }
}

osshim::ViewController* VantoAppController::CreateRootViewControllerForOrientation(int orientation)
{
    ViewHandlingAssert(orientation != 0, "Bad UIInterfaceOrientation provided", __LINE__);
    // Values from outside above 4 were clamped by the callers; anything else cannot index the table.
    if (orientation < 1 || orientation > 4)
        return nullptr;
    // The table owns the controllers, so raw pointers such as m_RootController stay valid after a
    // switch, and returning to an orientation reuses its controller.
    if (m_ViewControllerForOrientation[orientation] == nullptr)
        m_ViewControllerForOrientation[orientation] = CreateVantoViewControllerForOrientation(orientation);
    return m_ViewControllerForOrientation[orientation].get();
}

osshim::ViewController* VantoAppController::CreateRootViewController()
{
    osshim::ViewController* controller = nullptr;
    if (m_Engine.IsAutorotating())
    {
        if (m_ViewControllerForOrientation[0] == nullptr)
            m_ViewControllerForOrientation[0] = std::make_unique<VantoDefaultViewController>(*this);
        controller = m_ViewControllerForOrientation[0].get();
    }
    else
    {
        // Before the first size report the engine knows no orientation yet: the interface starts in
        // the one the application launched in instead of failing.
        const int requested = ClampOrientation(m_Engine.RequestedOrientation());
        controller = CreateRootViewControllerForOrientation(
            requested != 0 ? requested : ClampOrientation(osshim::GetStatusBarOrientation()));
    }
    // Only while no orientation is known does the new controller supply it. The leading :: selects
    // the free function over the member of the same name.
    if (m_CurOrientation == 0 && controller != nullptr)
        UpdateAppOrientation(::GetInterfaceOrientation(*controller));
    return controller;
}

osshim::ViewController* VantoAppController::TopMostController()
{
    osshim::ViewController* top = m_Window != nullptr ? m_Window->GetRootViewController() : nullptr;
    // Follows the chain of presented controllers to its end; the result is null without a window
    // or a root controller.
    while (top != nullptr && top->GetPresentedViewController() != nullptr)
        top = top->GetPresentedViewController();
    return top;
}

void VantoAppController::WillStartWithViewController(osshim::ViewController* controller)
{
    // The view is used unchecked, so CreateWindowAndView must have run before.
    m_VantoView->contentScaleFactor = osshim::GetMainScreen().scale;
    m_VantoView->autoresizingMask = osshim::kAutoresizingFlexibleWidthAndHeight;
    m_RootView = m_VantoView.get();
    if (controller != nullptr)
    {
        controller->SetView(m_RootView);
        controller->wantsFullScreenLayout = true;
    }
}

void VantoAppController::TransitionToViewController(osshim::ViewController* controller)
{
    // The old controller lets go of the shared view before the new one takes it. When both are the
    // same controller, the view stays attached.
    if (m_RootController != nullptr && m_RootController != controller)
        m_RootController->SetView(nullptr);
    if (controller != nullptr)
        controller->SetView(m_RootView);
    m_RootController = controller;
    if (m_Window != nullptr)
        m_Window->SetRootViewController(controller);
    if (m_RootView != nullptr)
        m_RootView->LayoutSubviews();
}

void VantoAppController::InterfaceWillChangeOrientationTo(int orientation)
{
    const int previous = m_CurOrientation;
    m_CurOrientation = orientation;
    if (m_VantoView != nullptr)
        m_VantoView->WillRotateToOrientation(orientation, previous);
}

void VantoAppController::InterfaceDidChangeOrientationFrom(int)
{
    if (m_VantoView != nullptr)
        m_VantoView->DidRotate();
}

void VantoAppController::UpdateAppOrientation(int orientation)
{
    m_CurOrientation = orientation;
    if (m_VantoView != nullptr)
    {
        // The 0 stands for no previous orientation; the two calls still come as a pair, so the
        // view sees a complete rotation.
        m_VantoView->WillRotateToOrientation(orientation, 0);
        m_VantoView->DidRotate();
    }
}

void VantoAppController::OrientInterface(int orientation)
{
    // An equal orientation is enough to stop only if a fixed controller is the root. With 3
    // current and slot 0 as root, a request for 3 must still go on and install the controller of
    // slot 3.
    const bool fixedRoot = m_RootController != nullptr && m_RootController != m_ViewControllerForOrientation[0].get();
    if (orientation == m_CurOrientation && fixedRoot)
        return;
    // Called before the view changes hands, and skipped until ShowGameUI has marked the engine
    // ready.
    if (m_EngineReady)
        m_Engine.FinishGraphicsWork();
    KeyboardDelegate::StartReorientation();
    osshim::BeginAnimationTransaction();
    // Saved first, because InterfaceWillChangeOrientationTo overwrites m_CurOrientation.
    const int previous = m_CurOrientation;
    InterfaceWillChangeOrientationTo(orientation);
    TransitionToViewController(CreateRootViewControllerForOrientation(orientation));
    InterfaceDidChangeOrientationFrom(previous);
    osshim::SetStatusBarOrientation(orientation);
    osshim::CommitAnimationTransaction();
    KeyboardDelegate::FinishReorientation();
}

void VantoAppController::CheckOrientationRequest()
{
    if (!m_Engine.HasPendingOrientationRequest())
        return;
    if (m_Engine.IsAutorotating())
    {
        // Nothing is replaced when the autorotating controller is already the root.
        if (m_RootController == nullptr || m_RootController != m_ViewControllerForOrientation[0].get())
            TransitionToViewController(CreateRootViewController());
        // The device has no orientation sensor here: its orientation is the one the interface has.
    }
    else
    {
        const int requested = ClampOrientation(m_Engine.RequestedOrientation());
        // A request that clamps to 0 changes nothing, but it is still cleared below.
        if (requested != 0)
            OrientVanto(requested);
    }
    // Cleared on both paths, or the next Repaint would take up the same request again.
    m_Engine.ClearOrientationRequest();
}

std::unique_ptr<osshim::View> VantoAppController::CreateSnapshotView()
{
    // Callers must expect null, both on systems below 8.0 and before CreateUI has set the root
    // view.
    if (!GetSystemVersionFlags().systemAtLeast80 || m_RootView == nullptr)
        return nullptr;
    auto snapshot = std::make_unique<osshim::SnapshotView>(m_RootView->frame);
    snapshot->bounds = m_RootView->bounds;
    snapshot->transform = m_RootView->transform;
    return snapshot;
}

void VantoAppController::CreateUI()
{
    ViewHandlingAssert(m_VantoView != nullptr, "_vantoView should be inited at this point", __LINE__);
    ViewHandlingAssert(m_Window != nullptr, "_window should be inited at this point", __LINE__);
    // The controller must exist before WillStartWithViewController, which gives it the root view.
    m_RootController = CreateRootViewController();
    WillStartWithViewController(m_RootController);
    ViewHandlingAssert(m_RootView != nullptr, "_rootView  should be inited at this point", __LINE__);
    ViewHandlingAssert(m_RootController != nullptr, "_rootController should be inited at this point", __LINE__);
    m_Window->MakeKeyAndVisible();
    // Stays off through the splash screen; ShowGameUI turns animations on again as its last step.
    osshim::SetViewAnimationsEnabled(false);
    ShowSplashScreen(*this, *m_Window);
    const int style =
        static_cast<int>(osshim::GetMainBundleInfoInteger("Vanto_LoadingActivityIndicatorStyle").value_or(-1));
    if (SplashScreen* splash = SplashScreen::Instance())
        ShowActivityIndicator(splash, style);
}

void VantoAppController::ShowGameUI()
{
    HideActivityIndicator();
    HideSplashScreen();
    // The surface is recreated before the extra frame below draws into it.
    if (m_VantoView != nullptr)
        m_VantoView->RecreateGLESSurface();
    if (m_Window != nullptr && m_RootView != nullptr)
    {
        m_Window->AddSubview(m_RootView);
        m_Window->SetRootViewController(m_RootController);
        m_Window->BringSubviewToFront(m_RootView);
    }
    // Set before the two frames, so an orientation change picked up by the Repaint below already
    // finishes the graphics work first.
    m_EngineReady = true;
    // Two frames before the display link starts: the first fills the new surface, the repaint's is
    // the one presented.
    RunExtraFrame();
    Repaint();
    osshim::SetViewAnimationsEnabled(true);
}
