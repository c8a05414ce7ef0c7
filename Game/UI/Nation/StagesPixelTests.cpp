// The Stages screen over the played sample, drawn by the engine on OpenGL ES (Mesa headless) at the
// reference size: the player stands on the first stage, so the ladder shows the current, an available
// and an unavailable card, each card's side strip and button in its state's colour. The test skips
// without an OpenGL ES context.

#include <gtest/gtest.h>

#include <memory>

#include "Game/Data/LiveGameTestSupport.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Nation/NationTheme.h"
#include "Game/UI/Nation/StageActionCard.h"
#include "Game/UI/Nation/StageListPanel.h"
#include "Game/UI/Nation/StagesWindow.h"
#include "Game/UI/Testing/SamplePixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/UIAssembly.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace stagespixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::OpaquePixel;

class StagesPixelTest : public Game::Testing::SamplePixelTest
{
protected:
    // The centre of the image on the screen (origin at the bottom left, as the pixels are read).
    static std::pair<int, int> Centre(VantoEngine::UI::Image* image)
    {
        const VantoEngine::Vector2 centre = Game::Testing::ScreenDriver::ScreenCentre(image->get_gameObject());
        return {static_cast<int>(centre.x), static_cast<int>(centre.y)};
    }
};

TEST_F(StagesPixelTest, EachCardOfTheLadderIsDrawnInItsStatesColour)
{
    VANTO_START_UI_PIXEL_DEVICE();
    ASSERT_EQ("", StartPausedSampleWithHud());
    auto* window = VantoEngine::CheckedCast<Game::StagesWindow>(m_Hud.panels->GetStagesWindow());
    window->Show();
    ASSERT_TRUE(m_Driver->RunUntil([&] { return window->IsShown(); }, 10, "the Stages screen"));
    m_Driver->Frames(30);
    Draw();

    const struct
    {
        int32_t card;
        int32_t mode;
        VantoEngine::Color colour;
        const char* what;
    } cases[] = {
        {0, Game::StageCard::kCurrent, Theme::kStageRunningColour, "the current stage"},
        {1, Game::StageCard::kAvailable, Theme::kStageStartableColour, "the next stage, startable"},
        {2, Game::StageCard::kUnavailable, Theme::kStageUnavailableColour, "two steps away"},
    };
    for (const auto& c : cases)
    {
        auto* card = VantoEngine::CheckedCast<Game::StageActionCard>(window->ladder->GetCard(c.card));
        ASSERT_EQ(c.mode, card->GetMode()) << c.what;
        for (VantoEngine::UI::Image* image : {card->firstImage, card->secondImage})
        {
            const auto [x, y] = Centre(image);
            ExpectPixel(x, y, OpaquePixel(c.colour), 3, c.what);
        }
    }
}
} // namespace stagespixeltests
