// A window over the counted backdrop on a 64 x 64 overlay canvas drawn by the engine on OpenGL ES (Mesa
// headless): the backdrop, opened after the window was made, moves behind it and dims the frame; the
// window's image covers it. Pixel centres against the blend computed from the colours. The test skips
// without an OpenGL ES context.

#include <gtest/gtest.h>

#include <memory>

#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/UIAssembly.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace modalbackdroppixeltests
{
using uilibrarytests::PixelRGB;
using VantoEngine::Color;
using VantoEngine::GameObject;

constexpr Color kBackdropColour{0.0f, 0.0f, 0.0f, 0.5f};
constexpr PixelRGB kWindowImage{200, 40, 40};

class ModalBackdropPixelTest : public uilibrarytests::UIPixelTest
{
protected:
    ModalBackdropPixelTest() : UIPixelTest("Game.dll", 64, 64, VantoEngine::UI::kUIAssembly) {}

    void TearDown() override
    {
        for (GameObject* made : m_Objects)
            if (VantoEngine::IsAlive(made))
                VantoEngine::Object::DestroyImmediate(made);
        UIPixelTest::TearDown();
    }

    GameObject* Keep(GameObject* gameObject)
    {
        m_Objects.push_back(gameObject);
        return gameObject;
    }

    // A current session with a clock, and the registry with its queue.
    void SessionAndRegistry()
    {
        GameObject* clockObject = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Clock")));
        auto* clock = clockObject->AddComponent<Game::GameClock>();
        GameObject* sessionObject = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Session")));
        sessionObject->SetActive(false);
        auto* session = sessionObject->AddComponent<Game::GameSession>();
        session->clock = clock;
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
};

TEST_F(ModalBackdropPixelTest, TheBackdropDimsTheFrameBehindTheWindowItIsOpenedFor)
{
    VANTO_START_UI_PIXEL_DEVICE();
    SessionAndRegistry();
    VantoEngine::Transform* canvas = m_Canvas->get_transform();
    auto* window = Game::Authoring::WindowRoot<Game::GameWindowBase>("Window", canvas);
    VantoEngine::UI::Image* picture =
        MakeImage("Picture", window->get_gameObject(), 24, 24, 16, 16, Flat(kWindowImage));
    static_cast<void>(picture);
    auto* backdrop = Game::Authoring::WindowRoot<Game::ModalBackdrop>("Backdrop", canvas);
    backdrop->get_gameObject()->AddComponent<VantoEngine::UI::Image>()->set_color(kBackdropColour);
    Frame(); // the start routines: each window's root is its own object
    backdrop->HideRoot();

    backdrop->Open();
    ASSERT_TRUE(backdrop->IsShown());
    ASSERT_EQ(0, backdrop->get_transform()->GetSiblingIndex()) << "drawn behind the other windows";
    Draw();
    const PixelRGB dimmed = Over(uilibrarytests::kUIPixelBackground, kBackdropColour);
    ExpectPixel(8, 8, dimmed, 2, "the backdrop over the background");
    ExpectPixel(56, 56, dimmed, 2, "the backdrop over the background");
    ExpectPixel(32, 32, kWindowImage, 2, "the window's image over the backdrop");

    backdrop->Close();
    Draw();
    ExpectPixel(8, 8, uilibrarytests::kUIPixelBackground, 2, "closed: the background again");
    ExpectPixel(32, 32, kWindowImage, 2, "the window stays");
}
} // namespace modalbackdroppixeltests
