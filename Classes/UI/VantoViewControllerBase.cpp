/*
 * Translates the platform's view controller callbacks into work for the application controller,
 * the keyboard and notification observers. Layout and appearance are simply announced. A rotation
 * has two halves: the first sets view animations, warns the application controller and starts the
 * keyboard's reorientation; the second reports the old orientation, finishes the keyboard and
 * turns animations back on. One system-version flag picks the route for both halves, so a rotation
 * is not handled twice. Status-bar preferences come from the bundle and are shared by the
 * controllers of the process.
 */
#include "Classes/UI/VantoViewControllerBase.h"

#include <optional>

#include "Classes/EngineBridge.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/OrientationSupport.h"
#include "Classes/UI/SystemVersion.h"
#include "Classes/UI/ViewControllerListener.h"
#include "Classes/VantoAppController.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Shims/OS/Bundle.h"

namespace
{
constexpr const char* kSourceFile = "Classes/UI/VantoViewControllerBaseiOS";

// An empty optional means "not read yet", which keeps a stored false or 0 from being looked up
// again.
struct StatusBarCache
{
    std::optional<bool> hidden;
    std::optional<int> style;
};

StatusBarCache& StatusBar()
{
    static StatusBarCache cache;
    return cache;
}
} // namespace

void VantoViewControllerBase::ResetStatusBarCache()
{
    StatusBar() = StatusBarCache();
}

bool VantoViewControllerBase::PrefersStatusBarHidden() const
{
    StatusBarCache& cache = StatusBar();
    if (!cache.hidden)
        cache.hidden = osshim::GetMainBundleInfoBool("UIStatusBarHidden").value_or(true);
    return *cache.hidden;
}

int VantoViewControllerBase::PreferredStatusBarStyle() const
{
    StatusBarCache& cache = StatusBar();
    if (!cache.style)
    {
        const std::optional<std::string> style = osshim::GetMainBundleInfoString("UIStatusBarStyle");
        // The conditional covers the whole test, so a missing key gives 0 just as an unlisted
        // style does.
        cache.style =
            style && (*style == "UIStatusBarStyleBlackOpaque" || *style == "UIStatusBarStyleBlackTranslucent") ? 1 : 0;
    }
    return *cache.style;
}

void VantoViewControllerBase::ViewDidLayoutSubviews()
{
    // The object posted is the application's current root controller, which need not be this one.
    PostViewControllerNotification(ViewControllerEvent::kDidLayoutSubviews, m_App.GetRootViewController());
}

void VantoViewControllerBase::ViewWillAppear(bool)
{
    PostViewControllerNotification(ViewControllerEvent::kWillAppear, m_App.GetRootViewController());
}

void VantoViewControllerBase::ViewDidAppear(bool)
{
    PostViewControllerNotification(ViewControllerEvent::kDidAppear, m_App.GetRootViewController());
}

void VantoViewControllerBase::ViewWillDisappear(bool)
{
    PostViewControllerNotification(ViewControllerEvent::kWillDisappear, m_App.GetRootViewController());
}

void VantoViewControllerBase::ViewDidDisappear(bool)
{
    PostViewControllerNotification(ViewControllerEvent::kDidDisappear, m_App.GetRootViewController());
}

void VantoViewControllerBase::WillRotateToInterfaceOrientation(int orientation, double)
{
    if (GetSystemVersionFlags().systemAtLeast80)
        return; // the size transition carries rotations there
    // Without OS autorotation the turn is not animated; DidRotateFromInterfaceOrientation enables
    // animations again whatever was set here.
    osshim::SetViewAnimationsEnabled(m_App.GetEngine().GetUseOSAutorotation());
    m_App.InterfaceWillChangeOrientationTo(orientation);
    KeyboardDelegate::StartReorientation();
    PostViewControllerNotification(ViewControllerEvent::kInterfaceWillChangeOrientation, m_App.GetRootViewController());
}

void VantoViewControllerBase::DidRotateFromInterfaceOrientation(int previous)
{
    if (GetSystemVersionFlags().systemAtLeast80)
        return;
    // Lays the view out at once, so that the application controller hears of the finished rotation
    // with the view already laid out.
    if (osshim::View* view = GetView())
        view->LayoutSubviews();
    m_App.InterfaceDidChangeOrientationFrom(previous);
    KeyboardDelegate::FinishReorientation();
    osshim::SetViewAnimationsEnabled(true);
    PostViewControllerNotification(ViewControllerEvent::kInterfaceDidChangeOrientation, m_App.GetRootViewController());
}

void VantoViewControllerBase::ViewWillTransitionToSize(osshim::Size, osshim::TransitionCoordinator* coordinator)
{
    if (!GetSystemVersionFlags().systemAtLeast80)
        return;
    const int current = ClampOrientation(GetInterfaceOrientation());
    osshim::AffineTransform target{0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    if (coordinator != nullptr)
        target = coordinator->TargetTransform();
    const int next = ClampOrientation(OrientationAfterTransform(current, target));
    // A target outside the mask ends here, before animations or the keyboard are touched. With a
    // controller fixed to 3 the mask is 8; a turn to 4 tests bit 16 and is dropped.
    if ((SupportedInterfaceOrientations() & (1 << next)) == 0)
        return;
    osshim::SetViewAnimationsEnabled(m_App.GetEngine().GetUseOSAutorotation());
    KeyboardDelegate::StartReorientation();
    m_App.InterfaceWillChangeOrientationTo(next);
    if (coordinator == nullptr)
        return;
    // The old orientation is captured by value because this runs later, when the interface may
    // already report the new one.
    coordinator->AnimateAlongsideTransition(
        [this, current]
        {
            if (osshim::View* view = GetView())
                view->SetNeedsLayout();
            m_App.InterfaceDidChangeOrientationFrom(current);
            KeyboardDelegate::FinishReorientation();
            osshim::SetViewAnimationsEnabled(true);
        });
}

int VantoDefaultViewController::SupportedInterfaceOrientations()
{
    EngineBridge& engine = m_App.GetEngine();
    if (!engine.IsAutorotating())
        ReportLogMessage("VantoDefaultViewController should be used only if vanto is set to autorotate", 0, kSourceFile,
                         0, kLogModeError, 0, 0, 0);
    // Bit n stands for orientation n and bit 0 stays clear: allowing 1 and 3 gives 2 + 8 = 10,
    // allowing all four gives 30.
    int mask = 0;
    for (int orientation = 1; orientation <= 4; ++orientation)
    {
        if (engine.IsOrientationAllowed(orientation))
            mask |= 1 << orientation;
    }
    return mask;
}

void VantoFixedOrientationViewController::ViewWillAppear(bool animated)
{
    // Updated before the base class posts its notification, so observers of the appearance run
    // after the application has the fixed orientation.
    m_App.UpdateAppOrientation(m_Orientation);
    VantoViewControllerBase::ViewWillAppear(animated);
}
