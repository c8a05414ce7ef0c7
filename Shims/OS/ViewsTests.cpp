/*
 * Exercises root controller changes, the view hierarchy, transform arithmetic and the list of
 * screens, without a real display. The tests that depend on the shared environment reset it first,
 * since values left by an earlier test would change orientations and screen counts. Callback and
 * notification order is checked by appending text to a list and comparing the whole list at the
 * end.
 */
#include "Shims/OS/Views.h"

#include <gtest/gtest.h>

#include "Shims/OS/NotificationCenter.h"

#include <string>
#include <vector>

namespace
{
// Controllers in a test share one log by reference, which is what makes the order between the old
// and the new root visible. The log has to outlive them.
class ViewsRecordingController final : public osshim::ViewController
{
public:
    ViewsRecordingController(std::vector<std::string>& log, const char* name, int supported)
        : m_Log(log), m_Name(name), m_Supported(supported)
    {
    }
    int SupportedInterfaceOrientations() override { return m_Supported; }
    void ViewWillAppear(bool) override { m_Log.push_back(m_Name + " willAppear"); }
    void ViewDidAppear(bool) override { m_Log.push_back(m_Name + " didAppear"); }
    void ViewWillDisappear(bool) override { m_Log.push_back(m_Name + " willDisappear"); }
    void ViewDidDisappear(bool) override { m_Log.push_back(m_Name + " didDisappear"); }

private:
    std::vector<std::string>& m_Log;
    std::string m_Name;
    int m_Supported;
};

TEST(Views, ANewRootAppearsTurnedToAnOrientationItSupports)
{
    // Puts the status bar orientation back to 1, on which both expected orientations below depend.
    osshim::ResetViewEnvironment();
    std::vector<std::string> log;
    // Mask 2 is bit 1, so this controller supports the status bar's orientation 1 and keeps it;
    // mask 16 below is bit 4 alone, which forces a turn to 4.
    ViewsRecordingController portrait(log, "portrait", 2);
    ViewsRecordingController left(log, "left", 16);
    osshim::Window window({0.0, 0.0, 320.0, 480.0});
    window.SetRootViewController(&portrait);
    EXPECT_EQ(portrait.GetInterfaceOrientation(), 1);
    window.SetRootViewController(&left);
    EXPECT_EQ(left.GetInterfaceOrientation(), 4);
    window.SetRootViewController(&left); // no change, no callbacks
    EXPECT_EQ((std::vector<std::string>{"portrait willAppear", "portrait didAppear", "portrait willDisappear",
                                        "left willAppear", "portrait didDisappear", "left didAppear"}),
              log);
    // Comes after the log comparison, because clearing the root makes the left controller log two
    // more callbacks.
    window.SetRootViewController(nullptr);
}

TEST(Views, HierarchyKeepsOneSuperviewAndDetachesOnDestruction)
{
    osshim::View parent;
    osshim::View other;
    // Held by pointer so that the test can destroy it while it still has a superview.
    auto child = std::make_unique<osshim::View>();
    osshim::View sibling;
    parent.AddSubview(child.get());
    parent.AddSubview(&sibling);
    // The list goes from child, sibling to sibling, child; the last entry is the front.
    parent.BringSubviewToFront(child.get());
    EXPECT_EQ(parent.GetSubviews().back(), child.get());
    // Adding to a second parent takes the child out of the first, which leaves only the sibling
    // there.
    other.AddSubview(child.get());
    EXPECT_EQ(parent.GetSubviews().size(), 1u);
    EXPECT_TRUE(child->IsDescendantOf(&other));
    child.reset();
    EXPECT_TRUE(other.GetSubviews().empty());
}

TEST(Views, TransformsComposeAndInvert)
{
    const osshim::AffineTransform quarter = osshim::AffineTransform::Rotation(3.14159265358979323846 / 2.0);
    const osshim::AffineTransform half = osshim::AffineTransform::Concat(quarter, quarter);
    // Two quarter turns make a half turn, cos 180° = -1. The results are compared with a tolerance
    // because pi and the sines are rounded.
    EXPECT_NEAR(half.a, -1.0, 1e-12);
    EXPECT_NEAR(half.b, 0.0, 1e-12);
    const osshim::AffineTransform back = osshim::AffineTransform::Concat(quarter, quarter.Inverted());
    EXPECT_NEAR(back.a, 1.0, 1e-12);
    EXPECT_NEAR(back.c, 0.0, 1e-12);
    // All four linear parts are zero, so the determinant is exactly 0 and the translation of 1, 1
    // is discarded with the rest.
    const osshim::AffineTransform singular{0.0, 0.0, 0.0, 0.0, 1.0, 1.0};
    EXPECT_EQ(singular.Inverted().a, 1.0); // no inverse: the identity
}
TEST(Views, ScreensConnectAfterTheMainOneAndObserversSeeADisconnectedScreenBeforeItIsFreed)
{
    osshim::ResetViewEnvironment();
    osshim::Screen* main = osshim::GetScreenAt(0);
    ASSERT_EQ(osshim::GetScreenCount(), 1u);
    EXPECT_TRUE(osshim::IsMainScreen(main));
    EXPECT_EQ(main, &osshim::GetMainScreen());

    std::vector<std::string> heard;
    osshim::NotificationCenter& center = osshim::GetDefaultNotificationCenter();
    // Only its address is used, as the token under which both observers are added and later
    // removed.
    const int observer = 0;
    center.AddObserver(&observer, osshim::kScreenDidConnectNotification,
                       [&heard](const osshim::Notification& n)
                       {
                           const auto* screen = static_cast<const osshim::Screen*>(n.object);
                           // The count is read inside the observer to show that the list has
                           // already changed when the notification arrives; it includes the main
                           // screen, hence "connect 1920 of 2" for the first one connected.
                           heard.push_back("connect " + std::to_string(static_cast<int>(screen->bounds.width)) +
                                           " of " + std::to_string(osshim::GetScreenCount()));
                       });
    center.AddObserver(&observer, osshim::kScreenDidDisconnectNotification,
                       [&heard](const osshim::Notification& n)
                       {
                           const auto* screen = static_cast<const osshim::Screen*>(n.object);
                           heard.push_back("disconnect " + std::to_string(static_cast<int>(screen->bounds.width)) +
                                           " of " + std::to_string(osshim::GetScreenCount()));
                       });

    osshim::Screen wide;
    wide.bounds = {0.0, 0.0, 1920.0, 1080.0};
    osshim::Screen* first = osshim::ConnectScreen(wide);
    // ConnectScreen stored a copy, so this leaves the first screen at 1920, as its disconnect
    // entry confirms.
    wide.bounds.width = 640.0;
    osshim::Screen* second = osshim::ConnectScreen(wide);
    EXPECT_EQ(osshim::GetScreens(), (std::vector<osshim::Screen*>{main, first, second}));
    EXPECT_EQ(osshim::GetScreenAt(3), nullptr);

    osshim::DisconnectScreen(first);
    // Neither this call nor the next posts anything, so the log ends with a single disconnect
    // entry.
    osshim::DisconnectScreen(first); // gone already
    osshim::DisconnectScreen(main);  // the main screen stays
    EXPECT_EQ(osshim::GetScreens(), (std::vector<osshim::Screen*>{main, second}));
    osshim::SetMainScreen(wide);
    EXPECT_EQ(osshim::GetScreenAt(0), main) << "the main screen keeps its identity";
    // The observers hold a reference to the local list and sit in the shared notification centre,
    // so they must go before the test returns.
    center.RemoveObserver(&observer);
    osshim::ResetViewEnvironment();
    // The reset drops the second screen silently, which is why no entry for 640 appears among the
    // disconnects.
    EXPECT_EQ(osshim::GetScreenCount(), 1u);

    EXPECT_EQ(heard, (std::vector<std::string>{"connect 1920 of 2", "connect 640 of 3", "disconnect 1920 of 2"}));
}
} // namespace
