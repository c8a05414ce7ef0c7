// The canvas scaler on the engine's canvases over a headless screen of a chosen size and dpi: the
// screen-size modes and blends, physical units with and without a known dpi, the stored minimums, a
// world-space canvas, a nested canvas, and the neutral canvas a disabled scaler leaves.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/UI/Canvas.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "UILibrary/Layout/CanvasScaler.h"
#include "UILibrary/UILibraryTestSupport.h"

namespace canvasscalertests
{
using VantoEngine::Vector2;
using VantoEngine::UI::CanvasScaler;
using VantoEngine::UI::PhysicalUnit;
using VantoEngine::UI::ScaleMode;
using VantoEngine::UI::ScreenMatchMode;

// Fixture that puts a headless screen of its own in place of the global one, so a test sets the
// exact size and dpi the scaler reads. It owns that screen, while the one it replaces is only
// borrowed and has to be put back.
class CanvasScalerTest : public uilibrarytests::UICanvasEngineTest
{
protected:
    CanvasScalerTest() : UICanvasEngineTest("CanvasScalerTests.dll") {}
    void SetUp() override
    {
        // The engine comes up before the canvas is made, and the screen is swapped and sized
        // before the scaler is added, so the scaler never sees the old one. 800x600 equals the
        // default reference resolution, which makes the starting ratio 1 on both axes.
        UICanvasEngineTest::SetUp();
        m_SavedScreen = GetScreenManagerPtr();
        SetScreenManager(&m_Screen);
        m_Screen.SetScreenSize(800, 600);
        m_Canvas = MakeCanvas("Canvas");
        m_Scaler = AddBehaviour<CanvasScaler>(m_Canvas->get_gameObject());
    }
    void TearDown() override
    {
        // The base teardown runs first, while this fixture's screen is still installed. The old
        // pointer goes back before m_Screen is destroyed with the fixture, so the global is not
        // left dangling.
        UICanvasEngineTest::TearDown();
        SetScreenManager(m_SavedScreen);
    }
    // The scaler's frame, as the behaviours' update runs it; the canvas's factors after it.
    float ScaleAfterUpdate()
    {
        // Update is called directly, so a test decides exactly when stored settings reach the
        // canvas.
        m_Scaler->Update();
        return m_Canvas->get_scaleFactor();
    }

    ShellScreenManager m_Screen;
    ScreenManager* m_SavedScreen = nullptr;
    VantoEngine::Canvas* m_Canvas = nullptr;
    CanvasScaler* m_Scaler = nullptr;
};

TEST_F(CanvasScalerTest, ScreenSizeScalingBlendsTheLogarithmsOrPicksARatio)
{
    // One row: the screen size, how its two ratios to the 800x600 reference are combined, and the
    // scale expected from that.
    struct Case
    {
        int32_t width;
        int32_t height;
        ScreenMatchMode match;
        float blend;
        float scale;
    };
    // At 1600x600 the ratios are 1600/800 = 2 and 600/600 = 1, with base 2 logarithms 1 and 0. A
    // blend of 0.5 gives 0.5, and 2 to the power 0.5 is the square root of 2; a plain average
    // would give 1.5, so this row tells the two apart. At 1600x1200 both ratios are 2 and the
    // blend makes no difference.
    const Case cases[] = {
        {1600, 1200, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 2.0f},
        {1600, 1200, ScreenMatchMode::MatchWidthOrHeight, 0.7f, 2.0f},
        {1600, 600, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 2.0f},
        {1600, 600, ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
        {1600, 600, ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.0f},
        {1600, 600, ScreenMatchMode::MatchWidthOrHeight, 3.0f, 1.0f}, // the blend is clamped
        {1600, 600, ScreenMatchMode::Expand, 0.0f, 1.0f},
        {1600, 600, ScreenMatchMode::Shrink, 0.0f, 2.0f},
        {400, 300, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 0.5f},
    };
    m_Scaler->set_scaleMode(ScaleMode::ScaleWithScreenSize);
    for (const Case& c : cases)
    {
        // The same scaler serves all rows, so each one also starts from the factor the row before
        // it pushed.
        m_Screen.SetScreenSize(c.width, c.height);
        m_Scaler->set_screenMatchMode(c.match);
        m_Scaler->set_widthHeightBlend(c.blend);
        EXPECT_NEAR(c.scale, ScaleAfterUpdate(), 1e-5f)
            << c.width << "x" << c.height << " match " << static_cast<int>(c.match) << " blend " << c.blend;
        // Only the scale follows the screen size; the reference pixels per unit keep their default
        // of 100.
        EXPECT_FLOAT_EQ(100.0f, m_Canvas->get_referencePixelsPerUnit());
    }
}

TEST_F(CanvasScalerTest, PhysicalSizeScalesByTheDpiInTheUnit)
{
    struct Case
    {
        float dpi;
        PhysicalUnit unit;
        float scale;
        float referencePixelsPerUnit;
    };
    // The scale is dpi divided by units per inch: 144 / 72 points = 2. The reference value is 100
    // * units per inch / sprite dpi: 100 * 72 / 96 = 75. The screen's dpi has no part in it, so
    // the first two rows both expect 75.
    const Case cases[] = {
        {144.0f, PhysicalUnit::Points, 2.0f, 75.0f},
        {0.0f, PhysicalUnit::Points, 96.0f / 72.0f, 75.0f}, // the fallback of 96
        {96.0f, PhysicalUnit::Centimeters, 96.0f / 2.54f, 2.54f * 100.0f / 96.0f},
        {96.0f, PhysicalUnit::Inches, 96.0f, 100.0f / 96.0f},
        {96.0f, static_cast<PhysicalUnit>(7), 96.0f, 100.0f / 96.0f}, // out of range: one per inch
    };
    m_Scaler->set_scaleMode(ScaleMode::ConstantPhysicalSize);
    for (const Case& c : cases)
    {
        // A dpi of 0 stands for a screen that does not know its own, which is what brings in the
        // fallback.
        m_Screen.SetDPI(c.dpi);
        m_Scaler->set_physicalUnit(c.unit);
        EXPECT_NEAR(c.scale, ScaleAfterUpdate(), 1e-4f) << c.dpi << " dpi, unit " << static_cast<int>(c.unit);
        EXPECT_NEAR(c.referencePixelsPerUnit, m_Canvas->get_referencePixelsPerUnit(), 1e-4f);
    }
}

TEST_F(CanvasScalerTest, SettersStoreTheirMinimums)
{
    m_Scaler->set_scaleFactor(0.0f);
    EXPECT_FLOAT_EQ(0.01f, m_Scaler->get_scaleFactor());
    m_Scaler->set_spriteDpi(0.0f);
    EXPECT_FLOAT_EQ(1.0f, m_Scaler->get_spriteDpi());
    // Both components are too close to 0 to divide by. Zero moves to the positive limit, and
    // -0.000001 to the negative one, so the sign survives.
    m_Scaler->set_referenceResolution(Vector2{0.0f, -0.000001f});
    EXPECT_FLOAT_EQ(0.00001f, m_Scaler->get_referenceResolution().x);
    EXPECT_FLOAT_EQ(-0.00001f, m_Scaler->get_referenceResolution().y);
    // Only the distance from 0 is limited: a plainly negative component is stored unchanged.
    m_Scaler->set_referenceResolution(Vector2{1024.0f, -768.0f});
    EXPECT_FLOAT_EQ(1024.0f, m_Scaler->get_referenceResolution().x);
    EXPECT_FLOAT_EQ(-768.0f, m_Scaler->get_referenceResolution().y);
}

TEST_F(CanvasScalerTest, AConstantFactorIsPushedAndDisablingRestoresTheNeutralCanvas)
{
    // Neither value is a default, so each later check can tell a pushed value from an untouched
    // canvas.
    m_Scaler->set_scaleFactor(1.5f);
    m_Scaler->set_referencePixelsPerUnit(50.0f);
    EXPECT_FLOAT_EQ(1.0f, m_Canvas->get_scaleFactor()) << "setters apply at the next update";
    EXPECT_FLOAT_EQ(1.5f, ScaleAfterUpdate());
    EXPECT_FLOAT_EQ(50.0f, m_Canvas->get_referencePixelsPerUnit());
    // Disabling resets the canvas only; the scaler keeps its own 1.5 and 50 for the next time it
    // is enabled.
    m_Scaler->set_enabled(false);
    EXPECT_FLOAT_EQ(1.0f, m_Canvas->get_scaleFactor());
    EXPECT_FLOAT_EQ(100.0f, m_Canvas->get_referencePixelsPerUnit());
    // No Update is called after this, so the factor checked next can only come from enabling
    // itself.
    m_Scaler->set_enabled(true);
    EXPECT_FLOAT_EQ(1.5f, m_Canvas->get_scaleFactor()) << "enabling pushes the computed values again";
}

TEST_F(CanvasScalerTest, AWorldCanvasTakesTheDynamicPixelsPerUnit)
{
    // The mode is written straight to the native canvas under the script object.
    NativeOf(m_Canvas).SetStoredRenderMode(::UI::kWorldSpace);
    // At 800x600 this mode would give a scale of 1, so the 3 expected below shows that world space
    // takes precedence over the scale mode.
    m_Scaler->set_scaleMode(ScaleMode::ScaleWithScreenSize);
    m_Scaler->set_dynamicPixelsPerUnit(3.0f);
    m_Scaler->set_referencePixelsPerUnit(40.0f);
    EXPECT_FLOAT_EQ(3.0f, ScaleAfterUpdate());
    EXPECT_FLOAT_EQ(40.0f, m_Canvas->get_referencePixelsPerUnit());
}

TEST_F(CanvasScalerTest, ANestedCanvasIsNeverChanged)
{
    // Parented under the first canvas, so it is not a root. Its scaler gets 4 and 10, both unlike
    // the defaults, so any write to the nested canvas would show.
    VantoEngine::Canvas* nested = MakeCanvas("Nested", m_Canvas->get_gameObject());
    auto* scaler = AddBehaviour<CanvasScaler>(nested->get_gameObject());
    scaler->set_scaleFactor(4.0f);
    scaler->set_referencePixelsPerUnit(10.0f);
    scaler->Update();
    EXPECT_FLOAT_EQ(1.0f, nested->get_scaleFactor());
    EXPECT_FLOAT_EQ(100.0f, nested->get_referencePixelsPerUnit());

    // Without a canvas nothing is applied and nothing fails.
    auto* alone = AddBehaviour<CanvasScaler>(MakeRectObject("NoCanvas"));
    // There is no value to check here; the test passes if the call returns.
    alone->Update();
}
} // namespace canvasscalertests
