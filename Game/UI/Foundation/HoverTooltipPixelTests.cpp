// The hover tooltip window as the HUD builder makes it, on a 64 x 64 overlay canvas drawn by the engine
// on OpenGL ES (Mesa headless): after its fade-in its background covers the rectangle the placement
// computes beside the pointer (the text plus the padding, kept inside the screen) and nothing outside
// it. Pixel centres against the theme's colour blended over the frame; the test skips without an
// OpenGL ES context.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/UI/Authoring/HudBuilder.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/HoverTooltipWindow.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTween.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/TextRendering/FontEngine.h"
#include "Runtime/TextRendering/TextPixelTestSupport.h"
#include "ScriptingAPI/Text/Font.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/UIAssembly.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace hovertooltippixeltests
{
using uilibrarytests::PixelRGB;
using VantoEngine::GameObject;

class HoverTooltipPixelTest : public uilibrarytests::UIPixelTest
{
protected:
    explicit HoverTooltipPixelTest(int width = 64, int height = 64)
        : UIPixelTest("Game.dll", width, height, VantoEngine::UI::kUIAssembly)
    {
    }

    void SetUp() override
    {
        UIPixelTest::SetUp();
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

    void SessionWithFont(VantoEngine::Font* uiFont)
    {
        GameObject* clockObject = VantoEngine::GameObject::New(scriptrt::StringNew("Clock"));
        m_Objects.push_back(clockObject);
        GameObject* sessionObject = VantoEngine::GameObject::New(scriptrt::StringNew("Session"));
        m_Objects.push_back(sessionObject);
        sessionObject->SetActive(false);
        auto* session = sessionObject->AddComponent<Game::GameSession>();
        session->clock = clockObject->AddComponent<Game::GameClock>();
        session->uiFont = uiFont;
        session->MakeCurrent();
    }

    static PixelRGB Over(PixelRGB under, VantoEngine::Color over)
    {
        auto mix = [&](int below, float above)
        { return static_cast<int>(above * 255.0f * over.a + static_cast<float>(below) * (1.0f - over.a) + 0.5f); };
        return {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b)};
    }

    std::unique_ptr<InputManager> m_Input;
    std::vector<GameObject*> m_Objects;
    std::vector<::Object*> m_FontObjects;
};

TEST_F(HoverTooltipPixelTest, TheBackgroundCoversTheRectangleComputedBesideThePointer)
{
    VANTO_START_UI_PIXEL_DEVICE();
    TextRendering::InitializeFontEngine();
    GetGraphicsCaps().usesCPUFontTextureUpdates = true;
    TextRendering::PixelTestFont pixelFont = TextRendering::MakePixelTestFont(m_UIShader);
    m_FontObjects = pixelFont.objects;
    SessionWithFont(static_cast<VantoEngine::Font*>(GetOrCreateScriptingWrapper(pixelFont.font)));
    Game::Authoring::HudBuilder::BuildHoverTooltipWindow(m_Canvas->get_transform(), Flat({255, 255, 255}));
    Frame(); // awake and start: the window is the instance, hidden, its label in the session's font
    Game::HoverTooltipWindow* window = Game::HoverTooltipWindow::GetInstance();
    ASSERT_NE(nullptr, window);
    window->label->GetText()->set_fontSize(16);

    m_Input->mousePosition = Vector2f(6.0f, 40.0f);
    window->ShowText(scriptrt::StringNew("Hi"));
    for (int i = 0; i < 20 && window->GetState() != Game::HoverTooltipWindow::kShown; ++i)
    {
        Frame(0.1);
        window->tween->Update();
    }
    ASSERT_EQ(Game::HoverTooltipWindow::kShown, window->GetState());
    Draw();

    const VantoEngine::Vector2 printed = window->label->get_printedSize();
    const float w = printed.x + Game::HoverTooltipWindow::kPadding;
    const float h = printed.y + Game::HoverTooltipWindow::kPadding;
    // Beside the pointer, then pushed in from the right and top edges (half the size) and from the left
    // and bottom ones (the whole size).
    float x = 6.0f + w / 2;
    float y = 40.0f + h / 2;
    if (x + w / 2 > 64.0f)
        x = 64.0f - w / 2;
    if (x - w < 0.0f)
        x = w;
    if (y + h / 2 > 64.0f)
        y = 64.0f - h / 2;
    if (y - h < 0.0f)
        y = h;
    const int left = static_cast<int>(std::ceil(x - w / 2));
    const int right = static_cast<int>(std::floor(x + w / 2)) - 1;
    const int bottom = static_cast<int>(std::ceil(y - h / 2));
    const int top = static_cast<int>(std::floor(y + h / 2)) - 1;
    ASSERT_LT(left, right);
    ASSERT_LT(bottom, top);
    const PixelRGB back = Over(uilibrarytests::kUIPixelBackground, Game::Authoring::Theme::kHoverColour);
    ExpectPixel(left, bottom, back, 3, "the background's bottom left");
    ExpectPixel(right, bottom, back, 3, "the background's bottom right");
    ExpectPixel(left, top, back, 3, "the background's top left");
    ExpectPixel(right, top, back, 3, "the background's top right");
    if (left >= 2)
        ExpectPixel(left - 2, (bottom + top) / 2, uilibrarytests::kUIPixelBackground, 2, "left of the window");
    if (right <= 61)
        ExpectPixel(right + 2, (bottom + top) / 2, uilibrarytests::kUIPixelBackground, 2, "right of the window");
    if (bottom >= 2)
        ExpectPixel((left + right) / 2, bottom - 2, uilibrarytests::kUIPixelBackground, 2, "below the window");
}

// The tooltip panel as the HUD builder makes it, one line shown on a canvas wide enough for it: its white
// line is drawn over the theme's dark tooltip colour (a white panel hid every line).
class TooltipPanelPixelTest : public HoverTooltipPixelTest
{
protected:
    TooltipPanelPixelTest() : HoverTooltipPixelTest(256, 64) {}
};

TEST_F(TooltipPanelPixelTest, ItsWhiteLineIsDrawnOverTheThemesDarkBackground)
{
    VANTO_START_UI_PIXEL_DEVICE();
    TextRendering::InitializeFontEngine();
    GetGraphicsCaps().usesCPUFontTextureUpdates = true;
    TextRendering::PixelTestFont pixelFont = TextRendering::MakePixelTestFont(m_UIShader);
    m_FontObjects = pixelFont.objects;
    SessionWithFont(static_cast<VantoEngine::Font*>(GetOrCreateScriptingWrapper(pixelFont.font)));
    Game::Authoring::HudBuilder::BuildTooltipPanel(m_Canvas->get_transform(), Flat({255, 255, 255}));
    Frame();
    Game::TooltipPanel* panel = Game::TooltipPanel::GetInstance();
    ASSERT_NE(nullptr, panel);
    Game::TooltipLine* line = panel->AddLine(scriptrt::StringNew("HHHH"), nullptr, false);
    ASSERT_NE(nullptr, line);
    line->GetLabel()->set_fontSize(16);
    m_Input->mousePosition = Vector2f(8.0f, 8.0f);
    panel->ShowAt({8.0f, 8.0f, 0.0f});
    for (int i = 0; i < 3; ++i)
        Frame(0.1);
    ASSERT_TRUE(panel->IsShown());
    Draw();

    const PixelRGB back = Over(uilibrarytests::kUIPixelBackground, Game::Authoring::Theme::kHoverColour);
    int backPixels = 0;
    int inkPixels = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x)
        {
            const PixelRGB pixel = m_Pixels.Pixel(x, y);
            if (std::abs(pixel.r - back.r) <= 3 && std::abs(pixel.g - back.g) <= 3 && std::abs(pixel.b - back.b) <= 3)
                ++backPixels;
            else if (pixel.r > 200 && pixel.g > 200 && pixel.b > 200)
                ++inkPixels;
        }
    EXPECT_GT(backPixels, 240 * 10) << "the panel's background in the tooltip colour";
    EXPECT_GT(inkPixels, 0) << "the line's white glyphs over it";
}
// A header and two lines stand one under another, the background as tall as all three: the lines were
// all placed at the panel's corner, drawn over each other.
TEST_F(TooltipPanelPixelTest, ItsHeaderAndLinesStandOneUnderAnotherOnABackgroundAsTallAsThey)
{
    VANTO_START_UI_PIXEL_DEVICE();
    TextRendering::InitializeFontEngine();
    GetGraphicsCaps().usesCPUFontTextureUpdates = true;
    TextRendering::PixelTestFont pixelFont = TextRendering::MakePixelTestFont(m_UIShader);
    m_FontObjects = pixelFont.objects;
    SessionWithFont(static_cast<VantoEngine::Font*>(GetOrCreateScriptingWrapper(pixelFont.font)));
    Game::Authoring::HudBuilder::BuildTooltipPanel(m_Canvas->get_transform(), Flat({255, 255, 255}));
    Frame();
    Game::TooltipPanel* panel = Game::TooltipPanel::GetInstance();
    ASSERT_NE(nullptr, panel);
    panel->ShowText(scriptrt::StringNew("Infantry"));
    Game::TooltipLine* need = panel->AddLine(scriptrt::StringNew("Needed: 4"), nullptr, false);
    Game::TooltipLine* bonus = panel->AddLine(scriptrt::StringNew("Bonus: +1"), nullptr, false);
    m_Input->mousePosition = Vector2f(8.0f, 8.0f);
    panel->ShowAt({8.0f, 8.0f, 0.0f});
    for (int i = 0; i < 3; ++i)
        Frame(0.1);
    ASSERT_TRUE(panel->IsShown());
    Draw();
    const float height = Game::Authoring::Theme::kTooltipLineHeight;
    const float needY = need->get_transform()->get_position().y;
    const float bonusY = bonus->get_transform()->get_position().y;
    EXPECT_NEAR(height, needY - bonusY, 0.5f) << "the bonus line under the need line";
    auto* frame = VantoEngine::CheckedCast<VantoEngine::RectTransform>(panel->get_transform());
    EXPECT_GE(frame->get_rect().get_height(), 3.0f * height - 0.5f) << "the header and both lines on the background";
}
} // namespace hovertooltippixeltests
