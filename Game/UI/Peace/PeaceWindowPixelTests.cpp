// The built peace window at 1024 x 768 drawn by the engine on OpenGL ES (Mesa headless): the balance bar
// at -40 fills three tenths of its track in the colour 30 % of the way from the theme's red to its
// green; the war action result window that opens over the talks, in the same colour, stands apart from them by
// the edge around its panel. The tests skip without an OpenGL ES context.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Peace/PeaceTheme.h"
#include "Game/UI/Peace/PeaceWindow.h"
#include "Game/UI/Testing/HudPixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Game/UI/War/WarActionResultWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace peacewindowpixeltests
{
namespace Theme = Game::Authoring::Theme;
using Game::Testing::ScreenDriver;
using uilibrarytests::OpaquePixel;
using uilibrarytests::PixelRGB;
using VantoEngine::GameObject;

class PeaceWindowPixelTest : public Game::Testing::HudPixelTest
{
};

TEST_F(PeaceWindowPixelTest, TheBalanceBarAtMinusFortyDrawsTheColourThreeTenthsFromRedToGreen)
{
    VANTO_START_UI_PIXEL_DEVICE();
    StartHud();
    auto* window = VantoEngine::CheckedCast<Game::PeaceWindow>(m_Hud.panels->GetPeaceWindow());
    window->Show();
    window->ShowBalance(-40.0f);
    m_Driver->Frames(2);
    Draw();

    const VantoEngine::Color expected =
        VantoEngine::Color::Lerp(Theme::kPeaceBalanceLowColour, Theme::kPeaceBalanceHighColour, 0.3f);
    // The fill's centre lies at 15 % of the track; past its end, at 60 %, the track shows.
    const VantoEngine::Vector2 fill = ScreenDriver::ScreenCentre(window->balanceGraphic->get_gameObject());
    ExpectPixel(static_cast<int>(fill.x), static_cast<int>(fill.y), OpaquePixel(expected), 1, "the balance fill");
    const VantoEngine::Vector2 track = ScreenDriver::ScreenCentre(window->balanceBar->get_gameObject());
    const float width = Theme::kPeaceBarWidth - Theme::kWarBalanceLabelWidth;
    ExpectPixel(static_cast<int>(track.x + 0.1f * width), static_cast<int>(track.y),
                OpaquePixel(Theme::kSliderTrackColour), 1, "the track past the fill");
}

// The talks opened from the war window: round the peace panel the war window's panel shows dimmed by the
// talks' own backdrop, never as it is.
TEST_F(PeaceWindowPixelTest, TheWarWindowRoundTheTalksIsDimmedByTheirBackdrop)
{
    VANTO_START_UI_PIXEL_DEVICE();
    StartHud();
    Game::GameWindowBase* war = m_Hud.panels->GetWarWindow();
    auto* window = VantoEngine::CheckedCast<Game::PeaceWindow>(m_Hud.panels->GetPeaceWindow());
    war->ShowRoot();
    window->Show();
    m_Driver->Frames(2);
    Draw();
    const VantoEngine::Rect warPanel =
        ScreenDriver::ScreenRect(ScreenDriver::Find("MainCanvas(Clone)/WarWindow/Root/Panel"));
    const VantoEngine::Rect peacePanel =
        ScreenDriver::ScreenRect(ScreenDriver::Find("MainCanvas(Clone)/PeaceWindow/Root/Panel"));
    ASSERT_LT(warPanel.get_y() + 8.0f, peacePanel.get_y()) << "the war window reaches below the talks";
    const VantoEngine::Color dim = Theme::kBackdropColour;
    const auto over = [&](VantoEngine::Color under)
    {
        const auto mix = [&](float below, float above)
        { return static_cast<int>((above * dim.a + below * (1.0f - dim.a)) * 255.0f + 0.5f); };
        return PixelRGB{mix(under.r, dim.r), mix(under.g, dim.g), mix(under.b, dim.b)};
    };
    const int x = static_cast<int>(peacePanel.get_x() + peacePanel.get_width() / 2.0f);
    const int y = static_cast<int>(warPanel.get_y() + 4.0f);
    ExpectPixel(x, y, over(Theme::kWindowColour), 3, "the war window's face under the talks' backdrop");
}

TEST_F(PeaceWindowPixelTest, TheWarActionResultOverTheTalksStandsApartByTheEdgeAroundItsPanel)
{
    VANTO_START_UI_PIXEL_DEVICE();
    StartHud();
    VantoEngine::CheckedCast<Game::PeaceWindow>(m_Hud.panels->GetPeaceWindow())->Show();
    auto* result = VantoEngine::CheckedCast<Game::WarActionResultWindow>(m_Hud.panels->GetWarActionResultWindow());
    result->Show(nullptr, nullptr, 0, nullptr, true, nullptr, 0.0f);
    m_Driver->Frames(2);
    Draw();

    const VantoEngine::Rect panel =
        ScreenDriver::ScreenRect(ScreenDriver::Find("MainCanvas(Clone)/WarActionResultWindow/Root/Panel"));
    // Across the result's left side at mid-height, where the talks' face lies on either side of it.
    const int y = static_cast<int>(panel.get_y() + panel.get_height() / 2.0f);
    const int left = static_cast<int>(panel.get_x());
    const int edge = static_cast<int>(Theme::kWindowEdgeWidth);
    ExpectPixel(left + 1, y, OpaquePixel(Theme::kWindowColour), 1, "the result's face");
    for (int x = left - edge; x < left; ++x)
        ExpectPixel(x, y, OpaquePixel(Theme::kWindowEdgeColour), 1, "the result's edge");
    ExpectPixel(left - edge - 2, y, OpaquePixel(Theme::kWindowColour), 1, "the talks' face beyond the edge");
}

TEST_F(PeaceWindowPixelTest, AWindowHalfFadedInShowsWhatLiesBehindThroughItsFaceAndNotThroughItsEdge)
{
    VANTO_START_UI_PIXEL_DEVICE();
    StartHud();
    auto* result = VantoEngine::CheckedCast<Game::WarActionResultWindow>(m_Hud.panels->GetWarActionResultWindow());
    result->Show(nullptr, nullptr, 0, nullptr, true, nullptr, 0.0f);
    GameObject* panelObject = ScreenDriver::Find("MainCanvas(Clone)/WarActionResultWindow/Root/Panel");
    // A fade's start and middle, as the event popup, the guide and the release bar pass through theirs.
    auto* group = panelObject->GetComponent<VantoEngine::CanvasGroup>();
    if (group == nullptr)
        group = panelObject->AddComponent<VantoEngine::CanvasGroup>();
    group->set_alpha(0.0f);
    m_Driver->Frames(2);
    Draw();

    const VantoEngine::Rect panel = ScreenDriver::ScreenRect(panelObject);
    const int y = static_cast<int>(panel.get_y() + panel.get_height() / 2.0f);
    const int left = static_cast<int>(panel.get_x());
    const int edge = static_cast<int>(Theme::kWindowEdgeWidth);
    struct Sample
    {
        int x, y;
        VantoEngine::Color colour;
        const char* what;
        PixelRGB behind;
    };
    std::vector<Sample> samples = {
        {left + 1, y, Theme::kWindowColour, "the face by its edge", {}},
        {left + edge + 1, y, Theme::kWindowColour, "the face", {}},
        {static_cast<int>(panel.get_x() + panel.get_width() / 2.0f),
         static_cast<int>(panel.get_y()) + 1,
         Theme::kWindowColour,
         "the face above its bottom edge",
         {}},
    };
    for (int x = left - edge; x < left; ++x)
        samples.push_back({x, y, Theme::kWindowEdgeColour, "the edge", {}});
    for (Sample& sample : samples)
        sample.behind = m_Pixels.Pixel(sample.x, sample.y);

    group->set_alpha(0.5f);
    m_Driver->Frames(1);
    Draw();
    // Each pixel half its own colour and half what lay there before: nothing of the edge under the face.
    for (const Sample& sample : samples)
    {
        const PixelRGB front = OpaquePixel(sample.colour);
        const PixelRGB half{(front.r + sample.behind.r) / 2, (front.g + sample.behind.g) / 2,
                            (front.b + sample.behind.b) / 2};
        ExpectPixel(sample.x, sample.y, half, 2, std::string("half faded in: ") + sample.what);
    }
}
} // namespace peacewindowpixeltests
