// A behaviour's OnGUI run by the GUI module against the engine's natives, as the player runs it: the default
// skin comes from the built-in resources, each pass begins and ends through the API's GUIUtility, and a tinted
// box of the skin is drawn without a single exception.

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIClipDrawing.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Shaders/TestData/ShaderTestDevice.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/IMGUI/BuiltinGUISkinTestSupport.h"
#include "ScriptingAPI/IMGUI/Event.h"
#include "ScriptingAPI/IMGUI/GUI.h"
#include "ScriptingAPI/IMGUI/GUISkin.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "Testing/LogCapture.h"

namespace guipassapitests
{
using VantoEngine::Color;
using VantoEngine::Rect;

constexpr const char* kGUIPassAssembly = "GUIPassApiTests.dll";

// Draws a tinted panel-styled box and counts its passes by event type.
class GUIBoxProbe final : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(GUIBoxProbe)
public:
    void OnGUI()
    {
        const int32_t type = VantoEngine::Event::get_current()->get_type();
        ++(type == VantoEngine::Event::kRepaint ? s_Repaints
                                                : (type == VantoEngine::Event::kLayout ? s_Layouts : s_Others));
        VantoEngine::GUI::set_color(Color(1.0f, 0.5f, 0.25f, 1.0f));
        VantoEngine::GUISkin* skin = VantoEngine::GUI::get_skin();
        s_SawSkin = skin != nullptr;
        VantoEngine::GUI::Box(Rect{8.0f, 8.0f, 32.0f, 16.0f}, VantoEngine::GUIContent::get_none(), skin->get_panel());
    }

    static int32_t s_Repaints;
    static int32_t s_Layouts;
    static int32_t s_Others;
    static bool s_SawSkin;
};
int32_t GUIBoxProbe::s_Repaints = 0;
int32_t GUIBoxProbe::s_Layouts = 0;
int32_t GUIBoxProbe::s_Others = 0;
bool GUIBoxProbe::s_SawSkin = false;
SCRIPTRT_CLASS(GUIBoxProbe, kGUIPassAssembly, "Game", "GUIBoxProbe", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&GUIBoxProbe::OnGUI>("OnGUI");
}

class GUIPassApiTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    GUIPassApiTest() : ScriptingApiEngineTest(kGUIPassAssembly) {}

    void SetUp() override
    {
        ScriptingApiEngineTest::SetUp();
        // Whole-screen layout reads the screen.
        m_Screen.SetScreenSize(64, 64);
        m_PreviousScreen = GetScreenManagerPtr();
        SetScreenManager(&m_Screen);
        m_PreviousIMGUI = GetIIMGUI();
        SetIIMGUI(nullptr);
        DestroyGUIStates();
        IMGUIModule::Initialize();
        m_Files.Install();
        GUIBoxProbe::s_Repaints = GUIBoxProbe::s_Layouts = GUIBoxProbe::s_Others = 0;
        GUIBoxProbe::s_SawSkin = false;
    }
    void TearDown() override
    {
        DestroyGameObjects();
        // Drawing made the clip materials and texture, which live as long as the process otherwise.
        ReleaseGUIClipResources();
        m_Files.Uninstall();
        IMGUIModule::Cleanup();
        SetIIMGUI(m_PreviousIMGUI);
        SetScreenManager(m_PreviousScreen);
        ScriptingApiEngineTest::TearDown();
    }

    // The GUI's part of a player frame: its event step, then the display's repaint.
    static void GUIFrame()
    {
        GetPlayerLoopSlots().frame[kIMGUIUpdate]();
        GetPlayerLoopSlots().imguiRenderDisplay(0);
    }

    IIMGUI* m_PreviousIMGUI = nullptr;
    ShellScreenManager m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
    ShaderTestDevice m_Device{kGfxRendererNull};
    scriptingapitests::BuiltinGUISkinFiles m_Files;
};

TEST_F(GUIPassApiTest, AnOnGUIBehaviourDrawsABoxOfTheDefaultSkinWithoutAnException)
{
    MakeBehaviour(GUIBoxProbe::StaticClass());
    LogCapture log;
    for (int frame = 0; frame < 2; ++frame)
        GUIFrame();
    EXPECT_EQ(2, GUIBoxProbe::s_Repaints);
    EXPECT_GE(GUIBoxProbe::s_Layouts, 2);
    EXPECT_TRUE(GUIBoxProbe::s_SawSkin);
    for (const LogCapture::Message& message : log.Messages())
        ADD_FAILURE() << message.text;
}
} // namespace guipassapitests
