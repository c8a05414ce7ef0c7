/*
 * Keeps the view hierarchy, the root controller's callbacks and a process-wide environment in
 * plain memory. Views hold bare pointers both ways, so adding, removing and destroying each have
 * to update the parent and the child together. Screens, idiom, animation state and status bar
 * orientation live in one environment object, which the free functions read and change. Window
 * takes the status bar orientation from there when a new root controller appears, and connecting
 * or disconnecting a screen posts on the default notification centre.
 */
#include "Shims/OS/Views.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "Shims/OS/NotificationCenter.h"

namespace
{
struct ViewEnvironment
{
    osshim::Screen screen;
    std::vector<osshim::DisplayMode> modes;
    osshim::UserInterfaceIdiom idiom = osshim::kIdiomPhone;
    bool animationsEnabled = true;
    int statusBarOrientation = 1;
    int transactionDepth = 0;
    // The screens other than the main one, in connection order.
    std::vector<std::unique_ptr<osshim::Screen>> otherScreens;
};

// Serials start at 1 and keep counting across ResetViewEnvironment, so a number is not reused
// after a reset.
uint64_t NextSnapshotSerial()
{
    static uint64_t s_Serial = 0;
    return ++s_Serial;
}

ViewEnvironment& Environment()
{
    // Created on first use and deliberately never deleted, so the main screen's address stays
    // valid even while other static objects are destroyed at exit.
    static ViewEnvironment* const environment = new ViewEnvironment;
    return *environment;
}
} // namespace

namespace osshim
{
// A quarter turn gives a = 0, b = 1, c = -1, d = 0, apart from rounding, and takes (1, 0) to (0,
// 1).
AffineTransform AffineTransform::Rotation(double radians)
{
    AffineTransform t;
    t.a = std::cos(radians);
    t.b = std::sin(radians);
    t.c = -t.b;
    t.d = t.a;
    return t;
}

// The order matters: moving by 10 and then doubling gives tx = 10 * 2 = 20, while doubling and
// then moving gives tx = 10.
AffineTransform AffineTransform::Concat(const AffineTransform& first, const AffineTransform& second)
{
    AffineTransform r;
    r.a = first.a * second.a + first.b * second.c;
    r.b = first.a * second.b + first.b * second.d;
    r.c = first.c * second.a + first.d * second.c;
    r.d = first.c * second.b + first.d * second.d;
    r.tx = first.tx * second.a + first.ty * second.c + second.tx;
    r.ty = first.tx * second.b + first.ty * second.d + second.ty;
    return r;
}

// Doubling plus a move by 10 has determinant 4 and inverts to a = 0.5, tx = (0 - 2 * 10) / 4 = -5:
// 3 goes to 16 and back to 8 - 5 = 3. Only a determinant of exactly zero yields the identity.
AffineTransform AffineTransform::Inverted() const
{
    const double determinant = a * d - b * c;
    if (determinant == 0.0)
        return AffineTransform();
    AffineTransform r;
    r.a = d / determinant;
    r.b = -b / determinant;
    r.c = -c / determinant;
    r.d = a / determinant;
    r.tx = (c * ty - d * tx) / determinant;
    r.ty = (b * tx - a * ty) / determinant;
    return r;
}

SnapshotView::SnapshotView(const Rect& frame) : View(frame), serial(NextSnapshotSerial()) {}

// Both directions are cut, so neither the parent's list nor a child keeps a pointer to the dead
// view. The children themselves are not deleted.
View::~View()
{
    RemoveFromSuperview();
    for (View* child : m_Subviews)
        child->m_Superview = nullptr;
}

void View::AddSubview(View* view)
{
    if (view == nullptr || view == this)
        return;
    // Detaching first keeps a view in one list at a time; adding it again to the same parent moves
    // it to the end, which is the front.
    view->RemoveFromSuperview();
    view->m_Superview = this;
    m_Subviews.push_back(view);
}

void View::RemoveFromSuperview()
{
    if (m_Superview == nullptr)
        return;
    std::vector<View*>& siblings = m_Superview->m_Subviews;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_Superview = nullptr;
}

void View::BringSubviewToFront(View* view)
{
    const auto found = std::find(m_Subviews.begin(), m_Subviews.end(), view);
    if (found == m_Subviews.end())
        return;
    m_Subviews.erase(found);
    m_Subviews.push_back(view);
}

// A view counts as its own descendant, and a null argument gives false because the loop ends
// before comparing null.
bool View::IsDescendantOf(const View* view) const
{
    for (const View* v = this; v != nullptr; v = v->m_Superview)
    {
        if (v == view)
            return true;
    }
    return false;
}

// Callback order is old will disappear, new will appear, old did disappear, new did appear. The
// old root is still current during the first of them and the new one during the rest. The window
// does not own either controller.
void Window::SetRootViewController(ViewController* controller)
{
    if (controller == m_Root)
        return;
    ViewController* old = m_Root;
    if (old != nullptr)
        old->ViewWillDisappear(false);
    m_Root = controller;
    if (controller != nullptr)
    {
        const int supported = controller->SupportedInterfaceOrientations();
        int orientation = GetStatusBarOrientation();
        if ((supported & (1 << orientation)) == 0)
        {
            // Takes the lowest supported orientation: mask 16 fails for 1, 2 and 3 and gives 4.
            // With none of bits 1 to 4 set, the status bar's orientation stays.
            for (int candidate = 1; candidate <= 4; ++candidate)
            {
                if ((supported & (1 << candidate)) != 0)
                {
                    orientation = candidate;
                    break;
                }
            }
        }
        // Set before the callback, so that ViewWillAppear can already read the new orientation.
        controller->SetInterfaceOrientation(orientation);
        controller->ViewWillAppear(false);
    }
    if (old != nullptr)
        old->ViewDidDisappear(false);
    if (controller != nullptr)
        controller->ViewDidAppear(false);
}

void TransitionCoordinator::AnimateAlongsideTransition(std::function<void()> completion)
{
    // Empty functions are dropped here because Complete calls what it finds without checking, and
    // calling an empty std::function throws.
    if (completion)
        m_Completions.push_back(std::move(completion));
}

void TransitionCoordinator::Complete()
{
    std::vector<std::function<void()>> completions;
    // Swapping the list out first means a step runs once, and a step that adds another leaves it
    // for the next Complete instead of changing the list being walked.
    completions.swap(m_Completions);
    for (const auto& completion : completions)
        completion();
}

const Screen& GetMainScreen()
{
    return Environment().screen;
}

void SetMainScreen(const Screen& screen)
{
    Environment().screen = screen;
}

const std::vector<DisplayMode>& GetMainScreenModes()
{
    return Environment().modes;
}

void SetMainScreenModes(std::vector<DisplayMode> modes)
{
    Environment().modes = std::move(modes);
}

size_t GetScreenCount()
{
    return 1 + Environment().otherScreens.size();
}

Screen* GetScreenAt(size_t index)
{
    ViewEnvironment& environment = Environment();
    if (index == 0)
        return &environment.screen;
    // Index 1 is the first of the other screens; with two of them, index 3 gives 2 < 2, which is
    // false, and so null.
    return index - 1 < environment.otherScreens.size() ? environment.otherScreens[index - 1].get() : nullptr;
}

std::vector<Screen*> GetScreens()
{
    std::vector<Screen*> screens;
    screens.reserve(GetScreenCount());
    for (size_t i = 0; i < GetScreenCount(); ++i)
        screens.push_back(GetScreenAt(i));
    return screens;
}

bool IsMainScreen(const Screen* screen)
{
    return screen == &Environment().screen;
}

Screen* ConnectScreen(const Screen& screen)
{
    // The screen is copied to the heap, so its address stays put when the vector grows.
    Screen* connected = Environment().otherScreens.emplace_back(std::make_unique<Screen>(screen)).get();
    GetDefaultNotificationCenter().Post(kScreenDidConnectNotification, connected);
    return connected;
}

void DisconnectScreen(Screen* screen)
{
    auto& others = Environment().otherScreens;
    // Compares addresses without dereferencing the argument, so a screen that was already freed
    // simply isn't found.
    const auto found =
        std::find_if(others.begin(), others.end(), [screen](const auto& other) { return other.get() == screen; });
    if (found == others.end())
        return;
    // Ownership moves to a local before the erase, which keeps the screen alive through the
    // notification; it is freed on return.
    std::unique_ptr<Screen> gone = std::move(*found);
    others.erase(found);
    GetDefaultNotificationCenter().Post(kScreenDidDisconnectNotification, gone.get());
}

UserInterfaceIdiom GetUserInterfaceIdiom()
{
    return Environment().idiom;
}

void SetUserInterfaceIdiom(UserInterfaceIdiom idiom)
{
    Environment().idiom = idiom;
}

void SetViewAnimationsEnabled(bool enabled)
{
    Environment().animationsEnabled = enabled;
}

bool AreViewAnimationsEnabled()
{
    return Environment().animationsEnabled;
}

void SetStatusBarOrientation(int orientation)
{
    Environment().statusBarOrientation = orientation;
}

int GetStatusBarOrientation()
{
    return Environment().statusBarOrientation;
}

void BeginAnimationTransaction()
{
    ++Environment().transactionDepth;
}

void CommitAnimationTransaction()
{
    // An extra commit leaves the depth at 0 instead of making it negative.
    if (Environment().transactionDepth > 0)
        --Environment().transactionDepth;
}

int GetAnimationTransactionDepth()
{
    return Environment().transactionDepth;
}

void ResetViewEnvironment()
{
    // Assigns into the existing object, so the main screen keeps its address; the other screens
    // are freed and pointers to them become invalid. Display modes and transaction depth are reset
    // as well.
    Environment() = ViewEnvironment();
}
} // namespace osshim
