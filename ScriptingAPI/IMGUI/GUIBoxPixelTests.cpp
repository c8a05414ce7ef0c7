// A behaviour's OnGUI drawing a box of the default skin through the API, as the player runs it, on OpenGL ES:
// the skin's images come from the built-in resources, the box is nine-sliced from its 8 x 8 image and tinted by
// GUI.color, and every pixel centre equals the image's rim or fill times the tint, or the cleared background.

#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/IMGUI/IMGUIPixelTestSupport.h"
#include "Runtime/Player/PlayerLoop.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/IMGUI/BuiltinGUISkinTestSupport.h"
#include "ScriptingAPI/IMGUI/GUI.h"
#include "ScriptingAPI/IMGUI/GUISkin.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"

namespace guiboxpixeltests
{
using imguitests::GUIPixel;
using VantoEngine::Color;
using VantoEngine::Rect;

constexpr const char* kGUIBoxPixelAssembly = "GUIBoxPixelTests.dll";
constexpr int kGUIBoxPixelSize = 64;
const uint32_t kGUIBoxBackground = GUIPixel(10, 20, 30);
// The box, and the skin's box image: a rim one texel wide of grey 40 around a fill of grey 85, sliced 3 from
// each edge. The tint's channels are multiples of 1/5 so that rim and fill times them are whole numbers.
constexpr int kGUIBoxLeft = 8, kGUIBoxTop = 8, kGUIBoxWidth = 32, kGUIBoxHeight = 16;
const Color kGUIBoxTint{1.0f, 0.6f, 0.2f, 1.0f};
constexpr int kGUIBoxRim = 40;
constexpr int kGUIBoxFill = 85;

class GUIBoxPixelProbe final : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(GUIBoxPixelProbe)
public:
    void OnGUI()
    {
        VantoEngine::GUI::set_color(kGUIBoxTint);
        const Rect rect{float(kGUIBoxLeft), float(kGUIBoxTop), float(kGUIBoxWidth), float(kGUIBoxHeight)};
        VantoEngine::GUI::Box(rect, VantoEngine::GUIContent::get_none(), VantoEngine::GUI::get_skin()->get_panel());
    }
};
SCRIPTRT_CLASS(GUIBoxPixelProbe, kGUIBoxPixelAssembly, "Game", "GUIBoxPixelProbe", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&GUIBoxPixelProbe::OnGUI>("OnGUI");
}

uint32_t GUIBoxTinted(int grey)
{
    return GUIPixel(grey, grey * 3 / 5, grey / 5);
}

class GUIBoxPixelTest : public scriptingapitests::ScriptingApiEngineTest, protected imguitests::GUIPixelTestBase
{
protected:
    GUIBoxPixelTest() : ScriptingApiEngineTest(kGUIBoxPixelAssembly), GUIPixelTestBase(kGUIBoxPixelSize) {}

    void SetUp() override
    {
        ScriptingApiEngineTest::SetUp();
        SetUpPixels();
        m_PreviousIMGUI = GetIIMGUI();
        SetIIMGUI(nullptr);
        DestroyGUIStates();
        IMGUIModule::Initialize();
    }
    void TearDown() override
    {
        DestroyGameObjects();
        m_Files.Uninstall();
        TearDownPixels();
        IMGUIModule::Cleanup();
        SetIIMGUI(m_PreviousIMGUI);
        ScriptingApiEngineTest::TearDown();
    }

    // The GUI's part of a player frame over a cleared target: its event step, then the display's repaint.
    void GUIFrame()
    {
        GetPlayerLoopSlots().frame[kIMGUIUpdate]();
        ClearTarget(kGUIBoxBackground);
        GetPlayerLoopSlots().imguiRenderDisplay(0);
    }

    IIMGUI* m_PreviousIMGUI = nullptr;
    scriptingapitests::BuiltinGUISkinFiles m_Files;
};

TEST_F(GUIBoxPixelTest, ABoxOfTheDefaultSkinShowsItsRimAndFillTimesTheTintAndNothingOutside)
{
    m_Device = std::make_unique<GLESTestDevice>(3, kGUIBoxPixelSize, kGUIBoxPixelSize);
    VANTO_REQUIRE_GLES_DEVICE(*m_Device);
    ASSERT_TRUE(StartDevice());
    // The skin's images are made for the device that draws them.
    m_Files.Install();
    MakeBehaviour(GUIBoxPixelProbe::StaticClass());
    for (int frame = 0; frame < 2; ++frame)
        GUIFrame();

    const int left = kGUIBoxLeft, top = kGUIBoxTop, right = left + kGUIBoxWidth, bottom = top + kGUIBoxHeight;
    EXPECT_EQ(0, CountMismatches(
                     [&](int x, int y)
                     {
                         if (x < left || x >= right || y < top || y >= bottom)
                             return kGUIBoxBackground;
                         const bool rim = x == left || x == right - 1 || y == top || y == bottom - 1;
                         return GUIBoxTinted(rim ? kGUIBoxRim : kGUIBoxFill);
                     }));
}
} // namespace guiboxpixeltests
