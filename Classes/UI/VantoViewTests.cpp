/*
 * Checks how the game view reports its size, asks for a surface rebuild and turns its content,
 * using a launched but not activated application controller. The fixture sets up a 320x200 point
 * screen at scale 2 and a stub engine that logs reported sizes. Since no test activates the
 * application or runs the queue, the engine's graphics stay unstarted throughout.
 */
#include "Classes/UI/VantoView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/DisplayManager.h"
#include "Classes/EngineBridgeTestSupport.h"
#include "Classes/MainThreadQueue.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/VantoAppController.h"
#include "Shims/OS/Views.h"

namespace
{
// Records the sizes the view reports and the frames it runs.
class VantoViewEngine final : public IdleEngineBridge
{
public:
    // With 640x400, orientation 1 becomes 3 while 4 stays 4; with 400x640 the orientation comes
    // back unchanged.
    int UpdateScreenOrientationAndSize(int width, int height, int orientation) override
    {
        reports.push_back(std::to_string(width) + "x" + std::to_string(height));
        // A landscape size corrects a portrait orientation.
        return width > height && orientation <= 2 ? 3 : orientation;
    }
    void RunEngineFrame() override { ++frames; }
    std::vector<std::string> reports;
    int frames = 0;
};

class VantoViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        osshim::ResetViewEnvironment();
        osshim::Screen screen = osshim::GetMainScreen();
        screen.bounds = {0.0, 0.0, 320.0, 200.0};
        screen.scale = 2.0;
        osshim::SetMainScreen(screen);
        // With no display manager left over, the controller launched below makes and owns a fresh
        // one.
        DisplayManager::Destroy();
        m_App = std::make_unique<VantoAppController>(m_Engine, m_Queue);
        m_App->SetTracePrinter([](const char*) {});
        m_App->DidFinishLaunching("/nowhere");
    }
    void TearDown() override
    {
        // The controller goes first because its destructor still works with the display manager.
        m_App.reset();
        DisplayManager::Destroy();
        osshim::ResetViewEnvironment();
    }

    VantoView& View() { return *m_App->GetVantoView(); }

    // The controller holds references to the engine and the queue, so both are declared before it
    // and outlive it.
    VantoViewEngine m_Engine;
    MainThreadQueue m_Queue;
    std::unique_ptr<VantoAppController> m_App;
};

TEST_F(VantoViewTest, LayoutReportsThePixelSizeAndAsksForARebuildOnlyWhenTheSizeChanged)
{
    View().contentScaleFactor = 2.0;
    // Drops the reports made during launch, so that the next check sees this layout's report
    // alone.
    m_Engine.reports.clear();
    View().LayoutSubviews();
    EXPECT_EQ((std::vector<std::string>{"640x400"}), m_Engine.reports);
    EXPECT_FALSE(View().NeedsRecreateView());
    // The engine's answer corrects the orientation to the aspect.
    EXPECT_EQ(3, View().GetContentOrientation());

    // Swapping the sides changes the size in points, which is what raises the rebuild request; at
    // scale 2 it is reported as 400x640.
    View().bounds = {0.0, 0.0, 200.0, 320.0};
    View().LayoutSubviews();
    EXPECT_EQ("400x640", m_Engine.reports.back());
    EXPECT_TRUE(View().NeedsRecreateView());
}

TEST_F(VantoViewTest, ARebuildBeforeTheGraphicsExistOnlyClearsTheRequest)
{
    View().bounds = {0.0, 0.0, 100.0, 100.0};
    View().LayoutSubviews();
    ASSERT_TRUE(View().NeedsRecreateView());
    View().RecreateGLESSurface();
    EXPECT_FALSE(View().NeedsRecreateView());
    EXPECT_EQ(0, View().GetSurfaceRecreationCount());
    EXPECT_EQ(nullptr, m_App->GetMainDisplay()->GetSurface());
    EXPECT_EQ(0, m_Engine.frames);
}

TEST_F(VantoViewTest, RotationsFromTheUnsetOrientationTakeTheTargetAndOthersTurnTheContent)
{
    View().WillRotateToOrientation(7, 0); // above 4: portrait
    EXPECT_EQ(1, View().GetContentOrientation());
    // Starts from the content orientation 1 left by the call above.
    View().WillRotateToOrientation(2, 1); // half a turn
    EXPECT_EQ(2, View().GetContentOrientation());
}
} // namespace
