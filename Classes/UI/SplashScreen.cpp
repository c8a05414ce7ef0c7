/*
 * Puts a splash view over a window, fills it with a launch-screen view or a launch image, and
 * handles the device's turns while it is up. ShowSplashScreen tears down any earlier splash, then
 * makes a controller whose Create reads the bundle's property list into the shared SplashState and
 * builds the view from it. The rotation callbacks read that state to either refresh the view's
 * content or turn it back to its fixed orientation. One process-wide record owns the view, the
 * controller and a separate activity indicator. HideSplashScreen uses the stored window pointer,
 * so it has to run while that window is alive.
 */
#include "Classes/UI/SplashScreen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Classes/UI/OrientationSupport.h"
#include "Classes/UI/SystemVersion.h"
#include "Classes/VantoAppController.h"
#include "Runtime/Platform/PlatformQueries.h"
#include "Shims/OS/Bundle.h"

namespace
{
// The view and the controller go together in HideSplashScreen, while the indicator has its own
// show and hide pair and can outlive a splash. The window and app pointers are borrowed and nulled
// on hide; state keeps its last values until the next Create resets it.
struct SplashGlobals
{
    std::unique_ptr<SplashScreen> view;
    std::unique_ptr<SplashScreenController> controller;
    std::unique_ptr<ActivityIndicator> indicator;
    osshim::Window* window = nullptr; // the window the splash controller is root of
    SplashState state;
    VantoAppController* app = nullptr;
};

SplashGlobals& Splash()
{
    static SplashGlobals* const globals = new SplashGlobals; // lives as long as the process
    return *globals;
}

// Either side may match, so the answer does not depend on which way the bounds are turned: 414 by
// 736 and 736 by 414 both give 736 when 736 is wanted.
double ScreenBound(const osshim::Screen& screen, double wanted)
{
    return screen.bounds.height == wanted || screen.bounds.width == wanted ? wanted : 0.0;
}

// 568, 667 or 736 when the screen has that bound, else 0.
int PhoneBound(double width, double height)
{
    // A 320 by 480 screen matches none of these and gets 0, which leaves the height part out of
    // the image name.
    for (int bound : {568, 667, 736})
    {
        if (width == bound || height == bound)
            return bound;
    }
    return 0;
}

// Null for any other idiom makes UpdateOrientation fall through to the launch image.
const char* LaunchScreenNameFor(osshim::UserInterfaceIdiom idiom)
{
    switch (idiom)
    {
    case osshim::kIdiomPad:
        return "LaunchScreen-iPad";
    case osshim::kIdiomPhone:
        return "LaunchScreen-iPhone";
    default:
        return nullptr;
    }
}

// Turns a fixed splash against the controller's rotation so that it keeps its one orientation on
// screen. A rotating splash is left alone, since UpdateOrientation serves it instead.
void ApplyFixedOrientation(SplashScreenController& controller)
{
    SplashGlobals& splash = Splash();
    if (!splash.state.rotates && splash.view != nullptr)
        ApplyOrientationToView(controller, *splash.view, splash.state.fixedOrientation);
}
} // namespace

std::string LaunchImageFileName(const LaunchImageQuery& query)
{
    // Tablets skip the phone bounds, so their names get neither a height part nor the -800 that
    // depends on one.
    const int bound = query.tablet ? 0 : PhoneBound(query.screenWidth, query.screenHeight);
    std::string system = query.systemAtLeast70 ? "-700" : "";
    // These two sizes take -800 whatever the version flag says.
    if (bound == 667 || bound == 736)
        system = "-800";
    std::string orientation;
    if (query.rotates)
    {
        // Orientations 1 and 2 are portrait, 3 and 4 landscape. One that is not allowed, or is
        // none of these, falls back to portrait if that is allowed and to landscape otherwise: 3
        // with only portrait allowed gives -Portrait, and 1 with only landscape gives -Landscape.
        const bool portrait = query.orientation == 1 || query.orientation == 2;
        const bool landscape = query.orientation == 3 || query.orientation == 4;
        if (portrait && query.allowsPortrait)
            orientation = "-Portrait";
        else if (landscape && query.allowsLandscape)
            orientation = "-Landscape";
        else
            orientation = query.allowsPortrait ? "-Portrait" : "-Landscape";
    }
    std::string height;
    if (bound != 0)
    {
        height = '-';
        height += std::to_string(bound);
        height += 'h';
    }
    // The cap comes first, so a tablet at scale 3 is named @2x. A scale between whole numbers
    // takes the next suffix up: 1.5 gives @2x, and 2.5 on a phone gives @3x.
    const double scale = std::min(query.scale, query.tablet ? 2.0 : 3.0);
    std::string scalePart = scale <= 1.0 ? "" : scale <= 2.0 ? "@2x" : "@3x";
    // A 667-point screen at scale 3 still asks for the @2x image, giving LaunchImage-800-667h@2x.
    if (bound == 667 && scale > 2.0)
        scalePart = "@2x";
    if (query.tablet)
        return "LaunchImage" + system + orientation + scalePart + "~ipad";
    return "LaunchImage" + system + orientation + height + scalePart;
}

SplashScreen::~SplashScreen()
{
    FreeSubviews();
}

SplashScreen* SplashScreen::Instance()
{
    return Splash().view.get();
}

void SplashScreen::UpdateOrientation(int orientation)
{
    SplashGlobals& splash = Splash();
    const osshim::Screen& screen = osshim::GetMainScreen();
    // Bounds are in points and the report is in pixels: 320 by 568 at scale 2 is reported as 640
    // by 1136. The app pointer is null while no splash is up.
    if (splash.app != nullptr)
        splash.app->ReportViewSize(static_cast<int>(bounds.width * screen.scale),
                                   static_cast<int>(bounds.height * screen.scale), orientation);
    const osshim::UserInterfaceIdiom idiom = osshim::GetUserInterfaceIdiom();
    const char* launchScreen = LaunchScreenNameFor(idiom);
    // The storyboard was matched to the device family in Create, but the nib itself may still be
    // absent from the bundle; then the launch image is used.
    if (launchScreen != nullptr && splash.state.usesLaunchScreen && osshim::MainBundleHasResource(launchScreen, "nib"))
    {
        // Made on the first call and kept, so a later rotation adds no second child. No image name
        // is set on this path.
        if (m_XibView == nullptr)
        {
            m_XibView = std::make_unique<osshim::View>(bounds);
            AddSubview(m_XibView.get());
        }
        return;
    }
    // This platform has no image catalogue: the image comes from its file.
    LaunchImageQuery query;
    query.tablet = idiom == osshim::kIdiomPad;
    query.systemAtLeast70 = GetSystemVersionFlags().systemAtLeast70;
    query.rotates = splash.state.rotates;
    query.orientation = orientation;
    // Either portrait orientation is enough, so an application that lists only upside down still
    // gets a portrait image.
    query.allowsPortrait = splash.state.allowsPortrait || splash.state.allowsPortraitUpsideDown;
    query.allowsLandscape = splash.state.allowsLandscapeRight || splash.state.allowsLandscapeLeft;
    query.screenWidth = screen.bounds.width;
    query.screenHeight = screen.bounds.height;
    query.scale = screen.scale;
    m_ImageName = LaunchImageFileName(query);
    // Later calls only change the path, so a turning tablet goes from its -Portrait to its
    // -Landscape file in the same view.
    if (m_ImageView == nullptr)
    {
        m_ImageView = std::make_unique<osshim::ImageView>(bounds);
        AddSubview(m_ImageView.get());
    }
    // Where the file would be: a missing one leaves the splash its background colour.
    m_ImageView->imagePath = osshim::GetMainBundlePath() + "/" + m_ImageName + ".png";
}

void SplashScreen::LayoutSubviews()
{
    // Neither view exists until UpdateOrientation has run, and then there is nothing to lay out.
    osshim::View* shown = m_XibView != nullptr ? m_XibView.get() : m_ImageView.get();
    if (shown != nullptr)
        shown->frame = bounds;
}

void SplashScreen::FreeSubviews()
{
    // Resetting an empty pointer does nothing, so HideSplashScreen can call this ahead of the
    // destructor, which calls it again.
    m_ImageView.reset();
    m_XibView.reset();
}

SplashScreenController* SplashScreenController::Instance()
{
    return Splash().controller.get();
}

// The order matters: the state is decided first, the view is set up from it and attached to the
// window, and only then is the orientation read, reported and applied.
void SplashScreenController::Create(osshim::Window& window)
{
    SplashGlobals& splash = Splash();
    SplashState& state = splash.state;
    // Starting from the defaults keeps an earlier splash's flags out of this one. With no
    // orientation list all four allow flags end up false.
    state = SplashState();
    const std::vector<std::string> orientations =
        osshim::GetMainBundleInfoStringArray("UISupportedInterfaceOrientations").value_or(std::vector<std::string>());
    const auto holds = [&](const char* name)
    { return std::find(orientations.begin(), orientations.end(), name) != orientations.end(); };
    state.allowsPortrait = holds("UIInterfaceOrientationPortrait");
    state.allowsPortraitUpsideDown = holds("UIInterfaceOrientationPortraitUpsideDown");
    state.allowsLandscapeRight = holds("UIInterfaceOrientationLandscapeRight");
    state.allowsLandscapeLeft = holds("UIInterfaceOrientationLandscapeLeft");

    const osshim::UserInterfaceIdiom idiom = osshim::GetUserInterfaceIdiom();
    const osshim::Screen& screen = osshim::GetMainScreen();
    // Every idiom but the phone rotates, and so does a phone with a 736-point side; a 320 by 568
    // phone does not.
    state.rotates = idiom != osshim::kIdiomPhone || ScreenBound(screen, 736.0) != 0.0;
    const char* storyboard = GetLaunchStoryboardName();
    const char* expected = idiom != osshim::kIdiomPhone ? "LaunchScreen-iPad" : "LaunchScreen-iPhone";
    // The null test has to precede strcmp, which cannot take a null. The name must equal the
    // family's own, so "Main" leads to the launch image.
    state.usesLaunchScreen =
        storyboard != nullptr && GetSystemVersionFlags().systemAtLeast80 && std::strcmp(storyboard, expected) == 0;
    // Landscape (3) is chosen only when a launch screen is used and no portrait orientation is
    // listed. A landscape-only application without a launch screen still gets 1.
    state.fixedOrientation = state.usesLaunchScreen && !state.allowsPortrait && !state.allowsPortraitUpsideDown ? 3 : 1;

    splash.view = std::make_unique<SplashScreen>(screen.bounds);
    SplashScreen& view = *splash.view;
    view.contentScaleFactor = screen.scale;
    view.backgroundColor = 0x000000ffu;
    if (state.rotates)
    {
        view.autoresizingMask = osshim::kAutoresizingFlexibleWidthAndHeight;
        view.autoresizesSubviews = true;
    }
    else
    {
        // A fixed splash keeps one kind of orientation: all four listed shrink to the two portrait
        // ones, mask 2 + 4 = 6. Landscape only with a launch screen shrinks to landscape right,
        // mask 8, in line with the fixed orientation 3.
        if (state.allowsPortrait || state.allowsPortraitUpsideDown)
            state.allowsLandscapeRight = state.allowsLandscapeLeft = false;
        if (state.allowsLandscapeRight && state.usesLaunchScreen)
            state.allowsLandscapeLeft = false;
    }
    SetView(&view);
    wantsFullScreenLayout = true;
    window.AddSubview(&view);
    window.SetRootViewController(this);
    // Raised last, so that no view already in the window covers the splash.
    window.BringSubviewToFront(&view);
    const int orientation = ::GetInterfaceOrientation(*this);
    // A fixed splash also reports the current orientation here, though its image name ignores it;
    // the next call then turns it to its own.
    view.UpdateOrientation(orientation);
    ApplyOrientationToView(*this, view, state.rotates ? orientation : state.fixedOrientation);
}

int SplashScreenController::SupportedInterfaceOrientations()
{
    const SplashState& state = Splash().state;
    // Each orientation n takes bit n: 1 gives 2, 2 gives 4, 3 gives 8 and 4 gives 16, so all four
    // make 30.
    return (state.allowsPortrait ? 2 : 0) | (state.allowsPortraitUpsideDown ? 4 : 0) |
           (state.allowsLandscapeRight ? 8 : 0) | (state.allowsLandscapeLeft ? 16 : 0);
}

void SplashScreenController::WillRotateToInterfaceOrientation(int orientation, double)
{
    // From system 8.0 on ViewWillTransitionToSize does this work; the early return keeps one turn
    // from being handled twice.
    if (GetSystemVersionFlags().systemAtLeast80)
        return;
    SplashGlobals& splash = Splash();
    if (splash.state.rotates && splash.view != nullptr)
        splash.view->UpdateOrientation(ClampOrientation(orientation));
}

void SplashScreenController::DidRotateFromInterfaceOrientation(int)
{
    if (GetSystemVersionFlags().systemAtLeast80)
        return;
    ApplyFixedOrientation(*this);
}

void SplashScreenController::ViewWillTransitionToSize(osshim::Size, osshim::TransitionCoordinator* coordinator)
{
    if (!GetSystemVersionFlags().systemAtLeast80)
        return;
    osshim::AffineTransform target{0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    if (coordinator != nullptr)
        target = coordinator->TargetTransform();
    // The callback carries a size but no orientation, so the next one is worked out from the
    // current one and the transition's target transform.
    const int next = OrientationAfterTransform(::GetInterfaceOrientation(*this), target);
    SplashGlobals& splash = Splash();
    if (splash.state.rotates && splash.view != nullptr)
        splash.view->UpdateOrientation(next);
    if (coordinator != nullptr)
        coordinator->AnimateAlongsideTransition([this] { ApplyFixedOrientation(*this); });
}

const SplashState& GetSplashState()
{
    return Splash().state;
}

void ShowSplashScreen(VantoAppController& app, osshim::Window& window)
{
    SplashGlobals& splash = Splash();
    splash.app = &app;
    // A splash still shown from before goes first: one splash per window.
    HideSplashScreen();
    // Set again because HideSplashScreen has just nulled it, and Create needs it to report the
    // view's size.
    splash.app = &app;
    splash.controller = std::make_unique<SplashScreenController>(app);
    splash.window = &window;
    splash.controller->Create(window);
}

void HideSplashScreen()
{
    SplashGlobals& splash = Splash();
    if (splash.view != nullptr)
    {
        // Detached while still alive, so the window keeps no pointer to a freed view.
        splash.view->RemoveFromSuperview();
        splash.view->FreeSubviews();
    }
    // The window must not keep a root controller that is about to go.
    if (splash.window != nullptr && splash.controller != nullptr &&
        splash.window->GetRootViewController() == splash.controller.get())
        splash.window->SetRootViewController(nullptr);
    splash.window = nullptr;
    splash.view.reset();
    splash.controller.reset();
    splash.app = nullptr;
}

void ActivityIndicator::Show(osshim::View* parent)
{
    if (parent != nullptr)
        parent->AddSubview(this);
    // With a null parent the indicator still counts as animating, but LayoutSubviews finds no
    // superview and leaves its frame alone.
    m_Animating = true;
    LayoutSubviews();
}

void ActivityIndicator::LayoutSubviews()
{
    // The superview, not a copy of it: a splash freed under the indicator leaves no pointer behind.
    if (const osshim::View* parent = GetSuperview())
    {
        // Only x and y of this rectangle are used, as a point. In a 200 by 100 parent the centre
        // is 100, 50, and a side of 20 puts the frame at 90, 40.
        center = {parent->bounds.width / 2.0, parent->bounds.height / 2.0, 0.0, 0.0};
        const double side = GetDiameter();
        frame = {center.x - side / 2.0, center.y - side / 2.0, side, side};
        bounds = {0.0, 0.0, side, side};
    }
}

double ActivityIndicator::GetDiameter() const
{
    // The large style is 37 points across, the others 20.
    return m_Style == 0 ? 37.0 : 20.0;
}

uint32_t ActivityIndicator::GetColor() const
{
    // Styles 0 and 1 are white, 2 grey.
    return m_Style == 2 ? 0x808080ffu : 0xffffffffu;
}

void ShowActivityIndicator(osshim::View* view, int style)
{
    SplashGlobals& splash = Splash();
    // A request with another style is ignored too; changing the style takes a
    // HideActivityIndicator first.
    if (style < 0 || splash.indicator != nullptr)
        return;
    splash.indicator = std::make_unique<ActivityIndicator>(style);
    splash.indicator->contentScaleFactor = osshim::GetMainScreen().scale;
    splash.indicator->Show(view);
}

void HideActivityIndicator()
{
    SplashGlobals& splash = Splash();
    if (splash.indicator == nullptr)
        return;
    splash.indicator->StopAnimating();
    // Leaves the parent before being freed, so the parent's list of subviews holds no dead
    // pointer.
    splash.indicator->RemoveFromSuperview();
    splash.indicator.reset();
}

ActivityIndicator* GetActivityIndicator()
{
    return Splash().indicator.get();
}
