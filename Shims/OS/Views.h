#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The phone OS's views, view controllers and window, as far as the shell uses them: geometry,
// hierarchy, visibility and the controller callbacks the platform would make. Nothing is drawn;
// the front ends and tests play the platform's part by calling the callbacks. Main thread only.
namespace osshim
{
// A 2D affine transform in the platform's row-vector form: (x, y) maps to
// (a·x + c·y + tx, b·x + d·y + ty).
struct AffineTransform
{
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, tx = 0.0, ty = 0.0;

    static AffineTransform Rotation(double radians);
    // Applies `first`, then `second`.
    static AffineTransform Concat(const AffineTransform& first, const AffineTransform& second);
    // The identity for a transform that cannot be inverted.
    AffineTransform Inverted() const;
};

struct Size
{
    double width = 0.0;
    double height = 0.0;
};

struct Rect
{
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
};

// Autoresizing flags: flexible width 2 and flexible height 16.
inline constexpr int kAutoresizingFlexibleWidthAndHeight = 18;

// A view does not own its subviews; whoever made a view keeps it alive while it is in a hierarchy
// and removes it before destroying it (the destructor also detaches it).
class View
{
public:
    View() = default;
    explicit View(const Rect& frame) : frame(frame), bounds{0.0, 0.0, frame.width, frame.height} {}
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    void AddSubview(View* view);
    void RemoveFromSuperview();
    void BringSubviewToFront(View* view);
    View* GetSuperview() const { return m_Superview; }
    const std::vector<View*>& GetSubviews() const { return m_Subviews; }
    bool IsDescendantOf(const View* view) const;

    virtual void LayoutSubviews() {}
    void SetNeedsLayout() { ++needsLayoutRequests; }

    Rect frame;
    Rect bounds;
    AffineTransform transform;
    bool hidden = false;
    double contentScaleFactor = 1.0;
    int autoresizingMask = 0;
    bool autoresizesSubviews = false;
    int needsLayoutRequests = 0;
    // 0xRRGGBBAA filling the bounds under the content; alpha 0 draws nothing.
    uint32_t backgroundColor = 0;

private:
    View* m_Superview = nullptr;
    std::vector<View*> m_Subviews;
};

// A view showing a PNG file stretched over its bounds; no file (or none there) shows only the background.
class ImageView : public View
{
public:
    using View::View;
    std::string imagePath;
};

// A view showing one line of text in the engine's built-in font, centred in its bounds (nothing before the
// engine's resources are loaded).
class Label : public View
{
public:
    using View::View;
    std::u16string text;
    // 0xRRGGBBAA.
    uint32_t textColor = 0x000000ffu;
};

// A picture of what the screen showed when it was made; the drawing side takes the picture the first time
// it meets the view (headless, nothing does). Each snapshot has its own serial number.
class SnapshotView : public View
{
public:
    explicit SnapshotView(const Rect& frame);
    const uint64_t serial;
};

// What a size transition hands the controller: the rotation it is about to apply and the steps to
// run when it ends (the platform runs them through Complete).
class TransitionCoordinator
{
public:
    explicit TransitionCoordinator(const AffineTransform& target) : m_Target(target) {}
    const AffineTransform& TargetTransform() const { return m_Target; }
    void AnimateAlongsideTransition(std::function<void()> completion);
    void Complete();

private:
    AffineTransform m_Target;
    std::vector<std::function<void()>> m_Completions;
};

// A platform view controller. The callbacks default to the platform's own (empty) handling.
class ViewController
{
public:
    virtual ~ViewController() = default;

    View* GetView() const { return m_View; }
    void SetView(View* view) { m_View = view; }
    // The orientation the platform last rotated this controller's interface to (1..4).
    int GetInterfaceOrientation() const { return m_InterfaceOrientation; }
    void SetInterfaceOrientation(int orientation) { m_InterfaceOrientation = orientation; }
    ViewController* GetPresentedViewController() const { return m_Presented; }
    void SetPresentedViewController(ViewController* controller) { m_Presented = controller; }
    bool wantsFullScreenLayout = false;

    virtual bool ShouldAutorotate() const { return true; }
    // The platform's orientation mask: bit n for orientation n.
    virtual int SupportedInterfaceOrientations() { return 30; }

    virtual void ViewWillAppear(bool /*animated*/) {}
    virtual void ViewDidAppear(bool /*animated*/) {}
    virtual void ViewWillDisappear(bool /*animated*/) {}
    virtual void ViewDidDisappear(bool /*animated*/) {}
    virtual void ViewWillLayoutSubviews() {}
    virtual void ViewDidLayoutSubviews() {}
    // Older systems' rotation callbacks.
    virtual void WillRotateToInterfaceOrientation(int /*orientation*/, double /*duration*/) {}
    virtual void DidRotateFromInterfaceOrientation(int /*previous*/) {}
    // Newer systems' size transition; the coordinator may be null.
    virtual void ViewWillTransitionToSize(Size /*size*/, TransitionCoordinator* /*coordinator*/) {}

private:
    View* m_View = nullptr;
    ViewController* m_Presented = nullptr;
    int m_InterfaceOrientation = 1;
};

class Window : public View
{
public:
    using View::View;
    void MakeKeyAndVisible() { m_KeyAndVisible = true; }
    bool IsKeyAndVisible() const { return m_KeyAndVisible; }
    ViewController* GetRootViewController() const { return m_Root; }
    // As the platform does: the old root disappears, the new one is turned to an orientation it
    // supports (the status bar's when it can) and appears.
    void SetRootViewController(ViewController* controller);

private:
    ViewController* m_Root = nullptr;
    bool m_KeyAndVisible = false;
};

// A display mode: its size in pixels and refresh rate in hertz.
struct DisplayMode
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;
};

// The main screen: bounds in points and the points-to-pixels scale.
struct Screen
{
    Rect bounds{0.0, 0.0, 1024.0, 768.0};
    double scale = 1.0;
};
const Screen& GetMainScreen();
void SetMainScreen(const Screen& screen);
// The modes the main screen's display offers, in the display's order: none where the shell knows of no
// display (headless).
const std::vector<DisplayMode>& GetMainScreenModes();
void SetMainScreenModes(std::vector<DisplayMode> modes);

// The connected screens, the main screen first. A screen's address is its identity: the main
// screen's for the process's life (SetMainScreen changes its values in place), another screen's from
// ConnectScreen to DisconnectScreen. Connecting and disconnecting post these notifications on the
// default notification centre with the screen as the sender, after the list has changed.
inline constexpr const char* kScreenDidConnectNotification = "UIScreenDidConnectNotification";
inline constexpr const char* kScreenDidDisconnectNotification = "UIScreenDidDisconnectNotification";
size_t GetScreenCount();
// Null past the end.
Screen* GetScreenAt(size_t index);
std::vector<Screen*> GetScreens();
bool IsMainScreen(const Screen* screen);
// A screen plugged in; the returned address stands for it until it is disconnected.
Screen* ConnectScreen(const Screen& screen);
// Unplugs a screen made by ConnectScreen: observers hear of it while the address is still valid, then
// it is freed. The main screen and unknown addresses are ignored.
void DisconnectScreen(Screen* screen);

// The device family the interface is made for.
enum UserInterfaceIdiom : int
{
    kIdiomPhone = 0,
    kIdiomPad = 1,
};
UserInterfaceIdiom GetUserInterfaceIdiom();
void SetUserInterfaceIdiom(UserInterfaceIdiom idiom);

// The platform's view-animation switch and the shared application's status bar orientation.
void SetViewAnimationsEnabled(bool enabled);
bool AreViewAnimationsEnabled();
void SetStatusBarOrientation(int orientation);
int GetStatusBarOrientation();
// Animation transactions: nesting depth, for callers that must bracket their changes.
void BeginAnimationTransaction();
void CommitAnimationTransaction();
int GetAnimationTransactionDepth();

// Puts the screen, idiom, animation switch and status bar back to their start values and drops
// the other screens without notifications (tests).
void ResetViewEnvironment();
} // namespace osshim
