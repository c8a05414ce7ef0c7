// The built war-effort window at 1024 x 768 drawn by the engine on OpenGL ES (Mesa headless): one war
// card made from the built template with a usable and an unusable action row; the usable run button's
// bare end draws white, the unusable one's grey; the card's balance bar at +50 for the first side ends
// its fill three quarters into its track. The tests skip without an OpenGL ES context.

#include <gtest/gtest.h>

#include <cmath>

#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Testing/HudPixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Game/UI/War/WarActionRow.h"
#include "Game/UI/War/WarBalanceBar.h"
#include "Game/UI/War/WarEffortWindow.h"
#include "Game/UI/War/WarOverviewPanel.h"
#include "Game/UI/War/WarSideCard.h"
#include "Game/UI/War/WarTheme.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace warsidecardpixeltests
{
namespace Theme = Game::Authoring::Theme;
using Game::WarActionRow;
using uilibrarytests::OpaquePixel;

class WarSideCardPixelTest : public Game::Testing::HudPixelTest
{
protected:
    template <class T> static T* Placed(T* prefab, VantoEngine::Transform* parent)
    {
        T* made = VantoEngine::Object::Instantiate<T>(prefab);
        made->get_transform()->SetParent(parent);
        made->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        made->get_gameObject()->SetActive(true);
        return made;
    }

    // The centre of the run button's bare end, in screen pixels.
    static VantoEngine::Vector2 BareEnd(WarActionRow* row)
    {
        const VantoEngine::Vector2 centre = Game::Testing::ScreenDriver::ScreenCentre(row->runButton->get_gameObject());
        return {centre.x - Theme::kWarRunWidth / 2.0f + Theme::kWarRunBareWidth / 2.0f, centre.y};
    }
};

TEST_F(WarSideCardPixelTest, TheRunButtonsOfAUsableAndAnUnusableRowDrawTheirTints)
{
    VANTO_START_UI_PIXEL_DEVICE();
    StartHud();
    auto* window = VantoEngine::CheckedCast<Game::WarEffortWindow>(m_Hud.panels->GetWarEffortWindow());
    window->Show();
    m_Driver->Frames(1);
    auto* overview = static_cast<Game::WarOverviewPanel*>((*window->panels)[0]);
    Game::WarSideCard* card = Placed(overview->cardPrefab, overview->cardContainer);
    WarActionRow* usable = Placed(card->rowPrefab, card->actionsArea->get_transform());
    WarActionRow* unusable = Placed(card->rowPrefab, card->actionsArea->get_transform());
    unusable->runButton->set_interactable(false);
    // The tints fade in over a tenth of a second.
    m_Driver->Frames(10);
    Draw();

    const VantoEngine::Vector2 first = BareEnd(usable);
    const VantoEngine::Vector2 second = BareEnd(unusable);
    ASSERT_GT(std::fabs(first.y - second.y), Theme::kWarRowHeight / 2.0f) << "the rows are laid out apart";
    ExpectPixel(static_cast<int>(first.x), static_cast<int>(first.y), OpaquePixel(Theme::kUsableColour), 2,
                "the usable run button");
    ExpectPixel(static_cast<int>(second.x), static_cast<int>(second.y), OpaquePixel(Theme::kUnusableColour), 2,
                "the unusable run button");
}

TEST_F(WarSideCardPixelTest, AtPlusFiftyForTheFirstSideTheBalanceFillEndsThreeQuartersIntoItsTrack)
{
    VANTO_START_UI_PIXEL_DEVICE();
    StartHud();
    auto* window = VantoEngine::CheckedCast<Game::WarEffortWindow>(m_Hud.panels->GetWarEffortWindow());
    window->Show();
    m_Driver->Frames(1);
    auto* overview = static_cast<Game::WarOverviewPanel*>((*window->panels)[0]);
    Game::WarSideCard* card = Placed(overview->cardPrefab, overview->cardContainer);
    ASSERT_NE(nullptr, card->balanceBar);
    card->balanceBar->fillBar->set_fillAmount(Game::WarBalanceBar::FillFor(50));
    m_Driver->Frames(2);
    Draw();
    // The track as the builder places it: its centre on screen, its width from the theme.
    const VantoEngine::Vector2 centre =
        Game::Testing::ScreenDriver::ScreenCentre(card->balanceBar->fillBar->get_gameObject());
    const float left = centre.x - Theme::kWarCardBalanceWidth / 2.0f;
    const float edge = left + 0.75f * Theme::kWarCardBalanceWidth;
    const int y = static_cast<int>(centre.y);
    ExpectPixel(static_cast<int>(left + 4.0f), y, OpaquePixel(Theme::kWarBalanceFillColour), 2, "the fill's start");
    ExpectPixel(static_cast<int>(edge) - 2, y, OpaquePixel(Theme::kWarBalanceFillColour), 2, "the fill at its end");
    ExpectPixel(static_cast<int>(edge) + 2, y, OpaquePixel(Theme::kWarBalanceTrackColour), 2, "the track past it");
    ExpectPixel(static_cast<int>(left + Theme::kWarCardBalanceWidth - 4.0f), y,
                OpaquePixel(Theme::kWarBalanceTrackColour), 2, "the track's end");
}
} // namespace warsidecardpixeltests
