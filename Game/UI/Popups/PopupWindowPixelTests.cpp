// The popup window and the modal backdrop as the HUD builder makes them, on a 160 x 120 overlay canvas
// scaled from the HUD's reference resolution, and on a wide 320 x 120 one, drawn by the engine on OpenGL
// ES (Mesa headless): a plain message shows its one answer's image centred, the panel beside it, and the
// dimmed frame outside, the popup in the frame's middle and the dimming out to its corners at either size.
// Pixel centres against the theme's colours from the theme's layout; the test skips
// without an OpenGL ES context.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Popups/PopupsBuilder.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/TextRendering/FontEngine.h"
#include "Runtime/TextRendering/TextPixelTestSupport.h"
#include "ScriptingAPI/Text/Font.h"
#include "UILibrary/Layout/CanvasScaler.h"
#include "UILibrary/UIAssembly.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace popupwindowpixeltests
{
using uilibrarytests::PixelRGB;
using VantoEngine::GameObject;
namespace Theme = Game::Authoring::Theme;

struct FrameSize
{
    int width;
    int height;
};

class PopupWindowPixelTest : public uilibrarytests::UIPixelTest, public ::testing::WithParamInterface<FrameSize>
{
protected:
    PopupWindowPixelTest() : UIPixelTest("Game.dll", GetParam().width, GetParam().height, VantoEngine::UI::kUIAssembly)
    {
    }

    void SetUp() override
    {
        UIPixelTest::SetUp();
        // The queue's frame step reads the pause and escape keys.
        m_Input = std::make_unique<InputManager>(kMemTest);
        SetManagerByIndex(ManagerContext::kInputManager, m_Input.get());
    }

    void TearDown() override
    {
        for (GameObject* made : m_Objects)
            if (VantoEngine::IsAlive(made))
                VantoEngine::Object::DestroyImmediate(made);
        if (m_Pixels.Valid())
        {
            DestroyGameObjects();
            for (::Object* object : m_FontObjects)
                DestroyAndFreeObject(object);
        }
        UIPixelTest::TearDown();
        SetManagerByIndex(ManagerContext::kInputManager, nullptr);
        m_Input.reset();
    }

    GameObject* Keep(GameObject* gameObject)
    {
        m_Objects.push_back(gameObject);
        return gameObject;
    }

    void SessionAndRegistry(VantoEngine::Font* uiFont)
    {
        auto* clock = Keep(GameObject::New(scriptrt::StringNew("Clock")))->AddComponent<Game::GameClock>();
        GameObject* sessionObject = Keep(GameObject::New(scriptrt::StringNew("Session")));
        sessionObject->SetActive(false);
        auto* session = sessionObject->AddComponent<Game::GameSession>();
        session->clock = clock;
        session->uiFont = uiFont;
        session->MakeCurrent();
        clock->speeds = scriptrt::List<Game::SpeedEntry*>::New();
        for (const char* name : {"Paused", "Normal"})
            clock->speeds->Add(Game::SpeedEntry::New(name, 1.0f));
        clock->SetSpeed(1);
        session->SetGameState(Game::GameSession::kStatePlaying);
        GameObject* panelsObject = Keep(GameObject::New(scriptrt::StringNew("Panels")));
        auto* panels = panelsObject->AddComponent<Game::PanelManager>();
        panels->windowQueue = panelsObject->AddComponent<Game::WindowQueue>();
    }

    // The colour over the frame's background at its alpha, as the blend computes it.
    static PixelRGB Over(PixelRGB under, VantoEngine::Color over)
    {
        auto mix = [&](int below, float above)
        { return static_cast<int>(above * 255.0f * over.a + static_cast<float>(below) * (1.0f - over.a) + 0.5f); };
        return {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b)};
    }

    // The frame pixel of a point of the popup's panel (reference units from its bottom left): the whole
    // reference fits the frame, and the popup keeps its place from the frame's middle.
    static void PanelPixel(float x, float y, int& px, int& py)
    {
        const FrameSize size = GetParam();
        const float scale = std::min(static_cast<float>(size.width) / Theme::kReferenceWidth,
                                     static_cast<float>(size.height) / Theme::kReferenceHeight);
        const VantoEngine::Rect panel = Theme::PopupRect();
        px = static_cast<int>(static_cast<float>(size.width) / 2.0f +
                              (panel.get_x() + x - Theme::kReferenceWidth / 2.0f) * scale);
        py = static_cast<int>(static_cast<float>(size.height) / 2.0f +
                              (panel.get_y() + y - Theme::kReferenceHeight / 2.0f) * scale);
    }

    std::unique_ptr<InputManager> m_Input;
    std::vector<GameObject*> m_Objects;
    std::vector<::Object*> m_FontObjects;
};

TEST_P(PopupWindowPixelTest, APlainMessageShowsItsAnswerOverThePanelOverTheDimmedFrame)
{
    VANTO_START_UI_PIXEL_DEVICE();
    TextRendering::InitializeFontEngine();
    GetGraphicsCaps().usesCPUFontTextureUpdates = true;
    TextRendering::PixelTestFont pixelFont = TextRendering::MakePixelTestFont(m_UIShader);
    m_FontObjects = pixelFont.objects;
    SessionAndRegistry(static_cast<VantoEngine::Font*>(GetOrCreateScriptingWrapper(pixelFont.font)));
    auto* scaler = m_Canvas->get_gameObject()->AddComponent<VantoEngine::UI::CanvasScaler>();
    Game::PanelManager::FitToReference(scaler, {Theme::kReferenceWidth, Theme::kReferenceHeight});
    scaler->Update(); // its frame step, which these frames do not run
    VantoEngine::Sprite* white = Flat({255, 255, 255});
    Game::Authoring::HudBuilder::BuildBackdrop(m_Canvas->get_transform(), white);
    Game::Authoring::PopupsBuilder::BuildPopupWindow(m_Canvas->get_transform(), white);
    Frame(); // awake and start: both register with the registry, hidden

    Game::PopupWindow::ShowMessage(nullptr, scriptrt::StringNew(""), scriptrt::StringNew(""), 0, true, nullptr,
                                   nullptr);
    // The queue's frame step (the frames here update no behaviour) hands the message over.
    Game::PanelManager::GetInstance()->GetWindowQueue()->Update();
    Frame();
    Game::PopupWindow* popup = Game::PanelManager::GetInstance()->GetPopupWindow();
    ASSERT_TRUE(popup->IsShown());
    ASSERT_FALSE(popup->titleObject->get_activeSelf()) << "an empty title";
    Draw();

    const PixelRGB dimmed = Over(uilibrarytests::kUIPixelBackground, Theme::kBackdropColour);
    const FrameSize size = GetParam();
    for (const auto& [cornerX, cornerY] : {std::pair{4, 4}, std::pair{size.width - 4, 4}, std::pair{4, size.height - 4},
                                           std::pair{size.width - 4, size.height - 4}})
        ExpectPixel(cornerX, cornerY, dimmed, 3, "the backdrop in the frame's corner");
    int x = 0;
    int y = 0;
    // The one answer stands centred on the panel's bottom margin; beside it the panel shows.
    const float cellMiddle = 12.0f + Theme::kPopupCellHeight / 2.0f;
    PanelPixel(Theme::kPopupWidth / 2.0f, cellMiddle, x, y);
    ExpectPixel(x, y, Over(dimmed, Theme::kButtonColour), 3, "the answer's image");
    PanelPixel((Theme::kPopupWidth - Theme::kPopupCellWidth) / 4.0f, cellMiddle, x, y);
    ExpectPixel(x, y, Over(dimmed, Theme::kPopupColour), 3, "the panel beside the one answer");
}

INSTANTIATE_TEST_SUITE_P(FrameSizes, PopupWindowPixelTest, ::testing::Values(FrameSize{160, 120}, FrameSize{320, 120}),
                         [](const ::testing::TestParamInfo<FrameSize>& info)
                         { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });
} // namespace popupwindowpixeltests
