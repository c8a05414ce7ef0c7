/*
 * Checks the splash from image naming to teardown by showing it on a simulated device: a temporary
 * bundle folder with a chosen family, screen and system version. The fixture's Show sets the
 * device up and opens a splash in a new window, and the tests read the outcome through the
 * Instance functions, GetSplashState and the sizes recorded by a small engine. The naming table
 * needs no fixture, because LaunchImageFileName depends on its query alone. The splash, the
 * indicator, the bundle path and the version flags are process-wide, so TearDown puts them back
 * for the next test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Classes/EngineBridgeTestSupport.h"
#include "Classes/MainThreadQueue.h"
#include "Classes/UI/OrientationSupport.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/SystemVersion.h"
#include "Classes/VantoAppController.h"
#include "Shims/OS/Bundle.h"
#include "Testing/TemporaryFolder.h"

namespace
{
// Only the size reports matter to the splash.
class SplashEngine final : public IdleEngineBridge
{
public:
    int reportedWidth = 0;
    int reportedHeight = 0;
    // Starts at a value that is no orientation, so a report that never came cannot pass for one.
    int reportedOrientation = -1;

    int RequestedOrientation() override { return 1; }
    int UpdateScreenOrientationAndSize(int width, int height, int orientation) override
    {
        reportedWidth = width;
        reportedHeight = height;
        reportedOrientation = orientation;
        // Hands the orientation back unchanged, so the engine never asks for a different one.
        return orientation;
    }
};

class SplashScreenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Create("vanto-splash"));
        osshim::SetMainBundlePath(m_Folder.GetPath());
        osshim::ResetViewEnvironment();
        // The default flags count both 7.0 and 8.0 as reached; a test that wants an older system
        // sets its own.
        SetSystemVersionFlags(SystemVersionFlags());
    }
    void TearDown() override
    {
        // The indicator goes before the splash it may sit on, and both go before the fixture's
        // window and app, which the splash points at, are destroyed.
        HideActivityIndicator();
        HideSplashScreen();
        osshim::SetMainBundlePath("");
        osshim::ResetViewEnvironment();
        SetSystemVersionFlags(SystemVersionFlags());
    }

    void WriteInfo(const std::string& json)
    {
        // The stream is a temporary, so it is flushed and closed by the end of this statement,
        // before the bundle path is set again.
        std::ofstream(m_Folder.GetPath() + "/Info.json", std::ios::trunc) << json;
        osshim::SetMainBundlePath(m_Folder.GetPath());
    }

    void Show(osshim::UserInterfaceIdiom idiom, double width, double height, double scale)
    {
        osshim::SetUserInterfaceIdiom(idiom);
        osshim::SetMainScreen({{0.0, 0.0, width, height}, scale});
        // Assigning here frees the earlier window while a splash still shown would point at it, so
        // a test that calls Show twice hides the splash in between.
        m_Window = std::make_unique<osshim::Window>(osshim::GetMainScreen().bounds);
        ShowSplashScreen(m_App, *m_Window);
    }

    TemporaryFolder m_Folder;
    SplashEngine m_Engine;
    MainThreadQueue m_Queue;
    // Declared after the engine and the queue it refers to, so it is built after them and
    // destroyed before them.
    VantoAppController m_App{m_Engine, m_Queue};
    std::unique_ptr<osshim::Window> m_Window;
};

const char* const kAllOrientations = R"({"UISupportedInterfaceOrientations": ["UIInterfaceOrientationPortrait",
    "UIInterfaceOrientationPortraitUpsideDown", "UIInterfaceOrientationLandscapeRight",
    "UIInterfaceOrientationLandscapeLeft"]})";

TEST_F(SplashScreenTest, OrientationsComeFromThePropertyListAndANonRotatingSplashKeepsOne)
{
    struct Case
    {
        const char* info;
        osshim::UserInterfaceIdiom idiom;
        double height;
        // A sum of 2 for portrait, 4 for upside down, 8 for landscape right and 16 for landscape
        // left; 30 is all four.
        int mask;
        bool rotates;
        int fixed;
    };
    const Case cases[] = {
        // A phone with a portrait orientation drops both landscape ones.
        {kAllOrientations, osshim::kIdiomPhone, 568.0, 2 + 4, false, 1},
        // A 736-point phone and a tablet rotate with everything allowed.
        {kAllOrientations, osshim::kIdiomPhone, 736.0, 30, true, 1},
        {kAllOrientations, osshim::kIdiomPad, 1024.0, 30, true, 1},
        // Landscape only on a phone with its launch screen: right only, fixed in landscape right.
        {R"({"UISupportedInterfaceOrientations": ["UIInterfaceOrientationLandscapeLeft",
            "UIInterfaceOrientationLandscapeRight"], "UILaunchStoryboardName": "LaunchScreen-iPhone"})",
         osshim::kIdiomPhone, 568.0, 8, false, 3},
        // The same without a launch screen keeps both landscape orientations, fixed in portrait.
        {R"({"UISupportedInterfaceOrientations": ["UIInterfaceOrientationLandscapeLeft",
            "UIInterfaceOrientationLandscapeRight"]})",
         osshim::kIdiomPhone, 568.0, 8 + 16, false, 1},
        // No list: nothing allowed.
        {"{}", osshim::kIdiomPhone, 568.0, 0, false, 1},
    };
    for (const Case& c : cases)
    {
        WriteInfo(c.info);
        // A width of 320 matches none of the special phone sizes, so the height alone decides
        // whether a phone rotates.
        Show(c.idiom, 320.0, c.height, 2.0);
        SplashScreenController* controller = SplashScreenController::Instance();
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->SupportedInterfaceOrientations(), c.mask) << c.info;
        EXPECT_EQ(GetSplashState().rotates, c.rotates) << c.info;
        EXPECT_EQ(GetSplashState().fixedOrientation, c.fixed) << c.info;
        EXPECT_EQ(m_Window->GetRootViewController(), controller);
        EXPECT_EQ(SplashScreen::Instance()->GetSuperview(), m_Window.get());
        // Expects 18 for the flexible width and height mask, which Create sets only on a rotating
        // splash.
        EXPECT_EQ(SplashScreen::Instance()->autoresizingMask, c.rotates ? 18 : 0);
        // Hidden inside the loop because the next Show replaces the window. The checks that follow
        // make sure that the window has kept neither the controller nor the view.
        HideSplashScreen();
        EXPECT_EQ(SplashScreen::Instance(), nullptr);
        EXPECT_EQ(m_Window->GetRootViewController(), nullptr);
        EXPECT_TRUE(m_Window->GetSubviews().empty());
    }
}

TEST_F(SplashScreenTest, TheSplashReportsItsPixelSizeAndPicksItsImage)
{
    WriteInfo(kAllOrientations);
    Show(osshim::kIdiomPhone, 320.0, 568.0, 2.0);
    // 320 points by 568 at scale 2 make 640 by 1136 pixels.
    EXPECT_EQ(m_Engine.reportedWidth, 640);
    EXPECT_EQ(m_Engine.reportedHeight, 1136);
    EXPECT_EQ(m_Engine.reportedOrientation, 1);
    // All four orientations are listed, yet the name has none, because a 568-point phone does not
    // rotate.
    EXPECT_EQ(SplashScreen::Instance()->GetImageName(), "LaunchImage-700-568h@2x");
    EXPECT_NE(SplashScreen::Instance()->GetImageView(), nullptr);
    EXPECT_EQ(SplashScreen::Instance()->GetXibView(), nullptr);
}

TEST_F(SplashScreenTest, TheLaunchScreenIsUsedOnlyWhenNamedForTheFamilyAndPresent)
{
    // The nib stays in the folder for the whole test, so the later refusals come from the
    // storyboard name and the system version, not from a missing file.
    std::ofstream(m_Folder.GetPath() + "/LaunchScreen-iPhone.nib") << "nib";
    WriteInfo(R"({"UILaunchStoryboardName": "LaunchScreen-iPhone"})");
    Show(osshim::kIdiomPhone, 320.0, 568.0, 2.0);
    EXPECT_TRUE(GetSplashState().usesLaunchScreen);
    EXPECT_NE(SplashScreen::Instance()->GetXibView(), nullptr);
    EXPECT_EQ(SplashScreen::Instance()->GetImageName(), "");
    HideSplashScreen();

    WriteInfo(R"({"UILaunchStoryboardName": "Main"})");
    Show(osshim::kIdiomPhone, 320.0, 568.0, 2.0);
    EXPECT_FALSE(GetSplashState().usesLaunchScreen);
    EXPECT_EQ(SplashScreen::Instance()->GetXibView(), nullptr);
    EXPECT_EQ(SplashScreen::Instance()->GetImageName(), "LaunchImage-700-568h@2x");
    HideSplashScreen();

    // Before system 8.0 the launch screen is never used.
    SetSystemVersionFlags(SystemVersionFlagsFor("7.1"));
    // Version 7.1 reaches 7.0 but not 8.0, so the same property list that passed at the start now
    // fails.
    WriteInfo(R"({"UILaunchStoryboardName": "LaunchScreen-iPhone"})");
    Show(osshim::kIdiomPhone, 320.0, 568.0, 2.0);
    EXPECT_FALSE(GetSplashState().usesLaunchScreen);
}

TEST(SplashLaunchImage, NamesFollowFamilyBoundsScaleVersionAndOrientation)
{
    struct Case
    {
        bool tablet, system70, rotates;
        int orientation;
        bool portrait, landscape;
        double width, height, scale;
        const char* name;
    };
    // The less obvious rows: a 480-point height matches no bound and gets no height part, a tablet
    // at scale 3 is held to @2x, and a tablet in orientation 1 with only landscape allowed falls
    // back to -Landscape.
    const Case cases[] = {
        {false, true, false, 1, true, false, 375.0, 667.0, 3.0, "LaunchImage-800-667h@2x"},
        {false, true, true, 3, true, true, 414.0, 736.0, 3.0, "LaunchImage-800-Landscape-736h@3x"},
        {false, true, false, 1, true, true, 320.0, 568.0, 2.0, "LaunchImage-700-568h@2x"},
        {false, false, false, 1, true, true, 320.0, 480.0, 1.0, "LaunchImage"},
        {false, true, false, 1, true, true, 320.0, 480.0, 2.0, "LaunchImage-700@2x"},
        {true, true, true, 3, false, true, 768.0, 1024.0, 2.0, "LaunchImage-700-Landscape@2x~ipad"},
        {true, true, true, 1, false, true, 768.0, 1024.0, 3.0, "LaunchImage-700-Landscape@2x~ipad"},
        {true, true, true, 4, true, false, 768.0, 1024.0, 1.0, "LaunchImage-700-Portrait~ipad"},
        {true, false, true, 2, true, true, 768.0, 1024.0, 2.0, "LaunchImage-Portrait@2x~ipad"},
    };
    for (const Case& c : cases)
    {
        LaunchImageQuery query;
        query.tablet = c.tablet;
        query.systemAtLeast70 = c.system70;
        query.rotates = c.rotates;
        query.orientation = c.orientation;
        query.allowsPortrait = c.portrait;
        query.allowsLandscape = c.landscape;
        query.screenWidth = c.width;
        query.screenHeight = c.height;
        query.scale = c.scale;
        EXPECT_EQ(LaunchImageFileName(query), c.name);
    }
}

TEST_F(SplashScreenTest, ANonRotatingSplashIsTurnedBackAfterThePlatformRotates)
{
    WriteInfo(kAllOrientations);
    Show(osshim::kIdiomPhone, 320.0, 568.0, 2.0);
    SplashScreenController* controller = SplashScreenController::Instance();
    SplashScreen* splash = SplashScreen::Instance();
    // The platform turns the controller to landscape; the splash stays portrait on screen.
    controller->SetInterfaceOrientation(3);
    osshim::TransitionCoordinator coordinator(OrientationRotation(3));
    controller->ViewWillTransitionToSize({568.0, 320.0}, &coordinator);
    // The turn back sits in the block handed to AnimateAlongsideTransition, so the transition is
    // completed before the transform is read.
    coordinator.Complete();
    EXPECT_NEAR(splash->transform.b, -1.0, 1e-12); // undoes the controller's quarter turn
    // The splash was made 320 wide; a width of 568 shows that its sides were swapped along with
    // the turn.
    EXPECT_NEAR(splash->bounds.width, 568.0, 1e-9);
}

TEST_F(SplashScreenTest, OneIndicatorAtATimeAndNoneForANegativeStyle)
{
    osshim::View parent({0.0, 0.0, 200.0, 100.0});
    ShowActivityIndicator(&parent, -1);
    EXPECT_EQ(GetActivityIndicator(), nullptr);
    ShowActivityIndicator(&parent, 1);
    ActivityIndicator* first = GetActivityIndicator();
    ASSERT_NE(first, nullptr);
    ShowActivityIndicator(&parent, 2);
    // The second request is dropped whole: the same object remains, with style 1 and not 2.
    EXPECT_EQ(GetActivityIndicator(), first);
    EXPECT_EQ(first->GetStyle(), 1);
    EXPECT_DOUBLE_EQ(first->center.x, 100.0);
    EXPECT_DOUBLE_EQ(first->center.y, 50.0);
    // The parent is a local that is gone before TearDown runs, so the indicator is taken off it
    // here.
    HideActivityIndicator();
    EXPECT_EQ(GetActivityIndicator(), nullptr);
    EXPECT_TRUE(parent.GetSubviews().empty());
}

TEST_F(SplashScreenTest, AnIndicatorOutlivingItsSplashKeepsNoPointerToIt)
{
    Show(osshim::kIdiomPhone, 320.0, 568.0, 2.0);
    ShowActivityIndicator(SplashScreen::Instance(), 0);
    ActivityIndicator* indicator = GetActivityIndicator();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->GetSuperview(), SplashScreen::Instance());

    // A second splash frees the first while the indicator still sits on it.
    ShowSplashScreen(m_App, *m_Window);
    // Freeing the splash must clear the indicator's superview. LayoutSubviews then finds no parent
    // and changes nothing.
    EXPECT_EQ(indicator->GetSuperview(), nullptr);
    // Under AddressSanitizer a read of the freed splash fails here.
    indicator->LayoutSubviews();
    HideActivityIndicator();
    EXPECT_EQ(GetActivityIndicator(), nullptr);
}
} // namespace
