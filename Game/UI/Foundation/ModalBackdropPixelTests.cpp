// A window over the counted backdrop on a 64 x 64 overlay canvas drawn by the engine on OpenGL ES (Mesa
// headless): the backdrop, opened after the window was made, moves behind it and dims the frame; the
// window's image covers it and its text, in the session's font, shows each glyph's coverage blended over
// the dimmed frame. Pixel centres against the blend computed from the colours. The test skips without an
// OpenGL ES context.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/TextRendering/FontEngine.h"
#include "Runtime/TextRendering/TextPixelTestSupport.h"
#include "ScriptingAPI/Text/Font.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/UIAssembly.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace modalbackdroppixeltests
{
using uilibrarytests::PixelRGB;
using VantoEngine::Color;
using VantoEngine::GameObject;

constexpr Color kBackdropColour{0.0f, 0.0f, 0.0f, 0.5f};
constexpr PixelRGB kWindowImage{200, 40, 40};
// The window's text sits above its image: the rows from kTextRegionBottom up show only the backdrop and
// the text.
constexpr float kTextLeft = 6.0f;
constexpr float kTextBottom = 42.0f;
constexpr int kTextRegionBottom = 40;

class ModalBackdropPixelTest : public uilibrarytests::UIPixelTest
{
protected:
    ModalBackdropPixelTest() : UIPixelTest("Game.dll", 64, 64, VantoEngine::UI::kUIAssembly) {}

    void TearDown() override
    {
        for (GameObject* made : m_Objects)
            if (VantoEngine::IsAlive(made))
                VantoEngine::Object::DestroyImmediate(made);
        if (m_Pixels.Valid())
        {
            // The texts leave the font before it goes, the font's material before its shader.
            DestroyGameObjects();
            for (::Object* object : m_FontObjects)
                DestroyAndFreeObject(object);
        }
        UIPixelTest::TearDown();
    }

    GameObject* Keep(GameObject* gameObject)
    {
        m_Objects.push_back(gameObject);
        return gameObject;
    }

    // A current session with a clock and a UI font, and the registry with its queue.
    void SessionAndRegistry(VantoEngine::Font* uiFont)
    {
        GameObject* clockObject = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Clock")));
        auto* clock = clockObject->AddComponent<Game::GameClock>();
        GameObject* sessionObject = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Session")));
        sessionObject->SetActive(false);
        auto* session = sessionObject->AddComponent<Game::GameSession>();
        session->clock = clock;
        session->uiFont = uiFont;
        session->MakeCurrent();
        GameObject* panelsObject = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Panels")));
        auto* panels = panelsObject->AddComponent<Game::PanelManager>();
        panels->windowQueue = panelsObject->AddComponent<Game::WindowQueue>();
    }

    // The colour `over` at `alpha` over the frame's background, as the blend computes it.
    static PixelRGB Over(PixelRGB under, Color over)
    {
        auto mix = [&](int below, float above)
        { return static_cast<int>(above * 255.0f * over.a + static_cast<float>(below) * (1.0f - over.a) + 0.5f); };
        return {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b)};
    }

    std::vector<GameObject*> m_Objects;
    std::vector<::Object*> m_FontObjects;
};

TEST_F(ModalBackdropPixelTest, TheBackdropDimsTheFrameBehindTheWindowItIsOpenedFor)
{
    VANTO_START_UI_PIXEL_DEVICE();
    TextRendering::InitializeFontEngine();
    GetGraphicsCaps().usesCPUFontTextureUpdates = true; // the glyph texture keeps its bytes for the check
    TextRendering::PixelTestFont pixelFont = TextRendering::MakePixelTestFont(m_UIShader);
    m_FontObjects = pixelFont.objects;
    SessionAndRegistry(static_cast<VantoEngine::Font*>(GetOrCreateScriptingWrapper(pixelFont.font)));
    VantoEngine::Transform* canvas = m_Canvas->get_transform();
    auto* window = Game::Authoring::WindowRoot<Game::GameWindowBase>("Window", canvas);
    MakeImage("Picture", window->get_gameObject(), 24, 24, 16, 16, Flat(kWindowImage));
    auto* text =
        AddBehaviour<VantoEngine::UI::Text>(Place("Label", window->get_gameObject(), kTextLeft, kTextBottom, 52, 20));
    text->set_fontSize(16);
    text->set_color(VantoEngine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    text->set_text(scriptrt::StringNew("Hi"));
    auto* backdrop = Game::Authoring::WindowRoot<Game::ModalBackdrop>("Backdrop", canvas);
    backdrop->get_gameObject()->AddComponent<VantoEngine::UI::Image>()->set_color(kBackdropColour);
    Frame(); // the start routines: each window's root is its own object, its texts take the session's font
    backdrop->HideRoot();
    ASSERT_EQ(pixelFont.texture, text->get_mainTexture()->GetNativePtr()) << "the window gave its text the font";

    backdrop->Open();
    ASSERT_TRUE(backdrop->IsShown());
    ASSERT_EQ(0, backdrop->get_transform()->GetSiblingIndex()) << "drawn behind the other windows";
    Draw();
    const PixelRGB dimmed = Over(uilibrarytests::kUIPixelBackground, kBackdropColour);
    ExpectPixel(8, 8, dimmed, 2, "the backdrop over the background");
    ExpectPixel(56, 56, dimmed, 2, "the backdrop over the background");
    ExpectPixel(32, 32, kWindowImage, 2, "the window's image over the backdrop");

    // The text's quads, in its own space (origin at its rectangle's bottom left), regenerated after the
    // frame into the shared worker mesh; checked over the rows above the image.
    text->UpdateGeometry();
    const auto& mesh = *static_cast<::Mesh*>(VantoEngine::UI::Graphic::get_workerMesh()->GetNativePtr());
    const std::vector<TextRendering::DrawnTextGlyph> glyphs = TextRendering::DrawnTextGlyphs(
        mesh, [](Vector3f v) { return Vector2f(kTextLeft + v.x, kTextBottom - kTextRegionBottom + v.y); });
    ASSERT_EQ(2u, glyphs.size());
    ImageReference coverage;
    ASSERT_TRUE(pixelFont.texture->GetImage() != nullptr &&
                pixelFont.texture->GetImage()->GetImageReference(coverage, 0, 0));
    const uint32_t under = 0xFF000000u | uint32_t(dimmed.b) << 16 | uint32_t(dimmed.g) << 8 | uint32_t(dimmed.r);
    const TextRendering::TextPixelCheck check = TextRendering::CheckTextPixels(
        64, 64 - kTextRegionBottom, glyphs, coverage, ColorRGBA32(255, 255, 255, 255), under,
        [](int, int) { return true; },
        [&](int x, int y) { return m_Pixels.Gles().ReadPixel(x, y + kTextRegionBottom); });
    EXPECT_EQ(0, check.mismatches) << "the glyphs blended over the dimmed frame, the dimmed frame around them";
    EXPECT_GT(check.inked, 30) << "both glyphs carry ink";

    backdrop->Close();
    Draw();
    ExpectPixel(8, 8, uilibrarytests::kUIPixelBackground, 2, "closed: the background again");
    ExpectPixel(32, 32, kWindowImage, 2, "the window stays");
}

// Every canvas under the window that asks is dimmed: the HUD's below the windows' canvas, and the
// registry's second and third canvases, which draw over it otherwise. The window over the backdrop stays
// bright; once the backdrop hides, the two higher canvases draw over the windows' canvas again.
TEST_F(ModalBackdropPixelTest, TheBackdropDimsEveryCanvasUnderTheWindowItIsOpenedFor)
{
    VANTO_START_UI_PIXEL_DEVICE();
    SessionAndRegistry(nullptr);
    auto* panels = Game::PanelManager::GetInstance();
    constexpr int32_t kMainOrder = 10;
    m_Canvas->set_sortingOrder(kMainOrder);
    VantoEngine::Canvas* hud = MakeCanvas("Hud");
    hud->set_sortingOrder(0);
    VantoEngine::Canvas* second = MakeCanvas("Second");
    second->set_sortingOrder(kMainOrder + 1);
    VantoEngine::Canvas* third = MakeCanvas("Third");
    third->set_sortingOrder(kMainOrder + 2);
    panels->secondCanvas = second->get_gameObject();
    panels->thirdCanvas = third->get_gameObject();
    constexpr PixelRGB kHudColour{40, 160, 40};
    constexpr PixelRGB kSecondColour{40, 40, 200};
    constexpr PixelRGB kThirdColour{200, 200, 40};
    // A quadrant each: the HUD bottom left, the second canvas bottom right, the third top right; the
    // window in the middle.
    MakeImage("HudPicture", hud->get_gameObject(), 0, 0, 32, 32, Flat(kHudColour));
    MakeImage("SecondPicture", second->get_gameObject(), 32, 0, 32, 32, Flat(kSecondColour));
    MakeImage("ThirdPicture", third->get_gameObject(), 32, 32, 32, 32, Flat(kThirdColour));
    VantoEngine::Transform* canvas = m_Canvas->get_transform();
    auto* backdrop = Game::Authoring::WindowRoot<Game::ModalBackdrop>("Backdrop", canvas);
    backdrop->get_gameObject()->AddComponent<VantoEngine::UI::Image>()->set_color(kBackdropColour);
    auto* window = Game::Authoring::WindowRoot<Game::GameWindowBase>("Window", canvas);
    MakeImage("Picture", window->get_gameObject(), 24, 24, 16, 16, Flat(kWindowImage));
    Frame();
    backdrop->HideRoot();

    backdrop->Open();
    ASSERT_TRUE(backdrop->IsShown());
    Draw();
    const struct
    {
        int x, y;
        PixelRGB colour;
        const char* what;
    } kQuadrants[] = {{8, 8, kHudColour, "the HUD's canvas"},
                      {56, 8, kSecondColour, "the second canvas"},
                      {56, 56, kThirdColour, "the third canvas"}};
    for (const auto& q : kQuadrants)
        ExpectPixel(q.x, q.y, Over(q.colour, kBackdropColour), 2, std::string(q.what) + ", dimmed");
    ExpectPixel(32, 32, kWindowImage, 2, "the window over the backdrop");

    backdrop->Close();
    Draw();
    for (const auto& q : kQuadrants)
        ExpectPixel(q.x, q.y, q.colour, 2, std::string(q.what) + ", the backdrop gone");
    EXPECT_EQ(kMainOrder + 1, second->get_sortingOrder());
    EXPECT_EQ(kMainOrder + 2, third->get_sortingOrder());
}
} // namespace modalbackdroppixeltests
