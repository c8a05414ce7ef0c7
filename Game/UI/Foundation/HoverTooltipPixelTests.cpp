// The hover tooltip window as the HUD builder makes it, on a 64 x 64 overlay canvas drawn by the engine
// on OpenGL ES (Mesa headless): after its fade-in its background covers the rectangle the placement
// computes beside the pointer (the text plus the padding, kept inside the screen) and nothing outside
// it. Pixel centres against the theme's colour blended over the frame; the test skips without an
// OpenGL ES context.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Rules/Map/DisplaySettings.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/HoverTooltipWindow.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Popups/PopupsBuilder.h"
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
    Game::Authoring::PopupsBuilder::BuildHoverTooltipWindow(m_Canvas->get_transform(), Flat({255, 255, 255}));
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
// line is drawn over the theme's dark tooltip colour (a white panel hid every line), in a box as wide as
// the line that hangs from the point it is shown at (a fixed box standing on that point covered the button
// it was for and the ones beside it).
class TooltipPanelPixelTest : public HoverTooltipPixelTest
{
protected:
    TooltipPanelPixelTest() : HoverTooltipPixelTest(256, 64) {}

    // The drawn box (in the tooltip colour or the line's white ink) of a one-line tooltip shown at the point.
    struct Box
    {
        int left = 256;
        int right = -1;
        int bottom = 64;
        int top = -1;
        int inkPixels = 0;
        int lineWidth = 0;
    };
    // The HUD's tooltip panel on the test canvas, its texts in the pixel test font; built once per test.
    Game::TooltipPanel* PanelWithPixelFont()
    {
        if (Game::TooltipPanel::GetInstance() == nullptr)
        {
            TextRendering::InitializeFontEngine();
            GetGraphicsCaps().usesCPUFontTextureUpdates = true;
            TextRendering::PixelTestFont pixelFont = TextRendering::MakePixelTestFont(m_UIShader);
            m_FontObjects = pixelFont.objects;
            SessionWithFont(static_cast<VantoEngine::Font*>(GetOrCreateScriptingWrapper(pixelFont.font)));
            Game::Authoring::HudBuilder::BuildTooltipPanel(m_Canvas->get_transform(), Flat({255, 255, 255}));
            Frame();
        }
        return Game::TooltipPanel::GetInstance();
    }
    Box ShowLineAt(int anchorX, int anchorY)
    {
        Box box;
        Game::TooltipPanel* panel = PanelWithPixelFont();
        if (panel == nullptr)
            return box;
        panel->Clear();
        Game::TooltipLine* line = panel->AddLine(scriptrt::StringNew("HHHH"), nullptr, false);
        line->GetLabel()->set_fontSize(16);
        m_Input->mousePosition = Vector2f(anchorX, anchorY);
        panel->ShowAt({static_cast<float>(anchorX), static_cast<float>(anchorY), 0.0f});
        // The session takes touch input, whose UI scale measures the panel in screen pixels: this canvas
        // draws at scale 1.
        // The settings are made here when no scene brought them: they go with this test's objects, or
        // their overlay alpha would reach the map views of the tests after it.
        Game::DisplaySettings* settings = Game::DisplaySettings::GetInstance();
        m_Objects.push_back(settings->get_gameObject());
        settings->uiScale = 1.0f;
        // Its frame step (which these frames do not run) places it at the point by the size the last
        // drawing's layout fitted, as the game's frames do.
        for (int i = 0; i < 3; ++i)
        {
            Frame(0.1);
            panel->UpdateTooltipTimer();
            Draw();
        }
        if (!panel->IsShown())
            return box;
        Draw();
        box.lineWidth = static_cast<int>(line->GetLabel()->get_preferredWidth());
        const PixelRGB back = Over(uilibrarytests::kUIPixelBackground, Game::Authoring::Theme::kHoverColour);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 256; ++x)
            {
                const PixelRGB pixel = m_Pixels.Pixel(x, y);
                if (pixel.r > 200 && pixel.g > 200 && pixel.b > 200)
                    ++box.inkPixels;
                else if (std::abs(pixel.r - back.r) > 3 || std::abs(pixel.g - back.g) > 3 ||
                         std::abs(pixel.b - back.b) > 3)
                    continue;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.bottom = std::min(box.bottom, y);
                box.top = std::max(box.top, y);
            }
        return box;
    }
};

TEST_F(TooltipPanelPixelTest, ItsLineHangsUnderThePointInABoxAsWideAsTheLine)
{
    VANTO_START_UI_PIXEL_DEVICE();
    constexpr int kAnchorX = 40;
    constexpr int kAnchorY = 56;
    const Box box = ShowLineAt(kAnchorX, kAnchorY);
    EXPECT_GT(box.inkPixels, 0) << "the line's white glyphs over the dark box";
    EXPECT_GE(box.right - box.left + 1, box.lineWidth);
    EXPECT_LE(box.right - box.left + 1, box.lineWidth + 16) << "the line and the padding, no more";
    EXPECT_NEAR(kAnchorX, box.left, 1) << "the box's left at the point";
    EXPECT_NEAR(kAnchorY - 1, box.top, 1) << "the box's top at the point";
    EXPECT_NEAR(kAnchorY - 28, box.bottom, 2) << "one line and the padding under the point";
}

// Shown near an edge, the fitted box is pulled left or pushed up whole onto the screen, never cut by it.
TEST_F(TooltipPanelPixelTest, NearTheRightOrBottomEdgeTheWholeBoxStaysOnScreen)
{
    VANTO_START_UI_PIXEL_DEVICE();
    struct Case
    {
        int x, y;
        bool pulledLeft, pushedUp;
    };
    for (const Case c : {Case{250, 56, true, false}, Case{40, 6, false, true}, Case{254, 1, true, true}})
    {
        SCOPED_TRACE(testing::Message() << "shown at " << c.x << ", " << c.y);
        const Box box = ShowLineAt(c.x, c.y);
        ASSERT_GT(box.inkPixels, 0);
        EXPECT_GE(box.right - box.left + 1, box.lineWidth) << "the whole line's box is drawn";
        EXPECT_GE(box.left, 0);
        EXPECT_LE(box.right, 255);
        EXPECT_GE(box.bottom, 0);
        if (c.pulledLeft)
            EXPECT_NEAR(255, box.right, 1) << "its right edge on the screen's";
        else
            EXPECT_NEAR(c.x, box.left, 1);
        if (c.pushedUp)
            EXPECT_NEAR(0, box.bottom, 1) << "its bottom edge on the screen's";
        else
            EXPECT_NEAR(c.y - 1, box.top, 1);
    }
}
// A header and two lines stand one under another, the background as tall as all three: the lines were
// all placed at the panel's corner, drawn over each other.
TEST_F(TooltipPanelPixelTest, ItsHeaderAndLinesStandOneUnderAnotherOnABackgroundAsTallAsThey)
{
    VANTO_START_UI_PIXEL_DEVICE();
    Game::TooltipPanel* panel = PanelWithPixelFont();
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
