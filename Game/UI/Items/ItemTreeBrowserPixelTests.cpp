// The item tree browser over the played sample, drawn by the engine on OpenGL ES (Mesa headless) at the
// reference size: the economy tree's page with roads completed, railways locked under it and harbours
// open, each row's face in its state's colour. The test skips without an OpenGL ES context.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "Game/Data/LiveGameTestSupport.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Items/ItemEntryButton.h"
#include "Game/UI/Items/ItemTreeBrowser.h"
#include "Game/UI/Items/ItemTreeBuilder.h"
#include "Game/UI/Items/ItemTreeListPanel.h"
#include "Game/UI/Items/ItemTreeTab.h"
#include "Game/UI/Items/ItemsTheme.h"
#include "Game/UI/Testing/SamplePixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/UIAssembly.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace itemtreebrowserpixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::OpaquePixel;

class ItemTreeBrowserPixelTest : public Game::Testing::SamplePixelTest
{
protected:
};

TEST_F(ItemTreeBrowserPixelTest, EachRowOfATreeIsDrawnInItsStatesColour)
{
    VANTO_START_UI_PIXEL_DEVICE();
    ASSERT_EQ("", StartSample());
    Game::GameSession* session = m_Game.GetSession();
    session->GetClock()->SetSpeed(0);
    ASSERT_NE(nullptr, Game::Authoring::BuildItemTreePages(*session->GetCurrentScenario()));
    m_Hud = Game::Authoring::HudBuilder::Build();
    m_Hud.Activate();
    m_Driver->Frames(2);
    auto* items = Game::NationItemModule::Of(session->GetPlayerNation()->GetItemModule());
    Game::NationItemEntry* roads = items->FindState(scriptrt::StringNew("roads"));
    roads->SetStatus(Game::NationItemEntry::kStatusCompleted);

    auto* window = VantoEngine::CheckedCast<Game::ItemTreeBrowserWindow>(m_Hud.panels->GetItemTreeBrowserWindow());
    window->Show();
    ASSERT_TRUE(m_Driver->RunUntil([&] { return window->IsShown(); }, 10, "the item tree browser"));
    m_Driver->Frames(2);
    Game::ItemTreeTab* tab = window->browser->FindTab("economy");
    ASSERT_NE(nullptr, tab);
    m_Driver->Tap(tab->get_gameObject());
    m_Driver->Frames(10);
    Draw();

    auto* economy = tab->page->GetComponent<Game::ItemTreeListPanel>();
    const struct
    {
        const char* key;
        int32_t type;
        VantoEngine::Color colour;
    } cases[] = {
        {"roads", Game::NationItemEntry::kStatusCompleted, Theme::kItemBrowserDoneColour},
        {"railways", Game::NationItemEntry::kStatusLocked, Theme::kItemBrowserRevertedColour},
        {"harbours", Game::NationItemEntry::kStatusIdle, Theme::kItemBrowserOpenColour},
    };
    for (const auto& c : cases)
    {
        Game::ItemEntryButton* row = economy->FindRow(items->FindState(scriptrt::StringNew(c.key)));
        ASSERT_NE(nullptr, row) << c.key;
        ASSERT_EQ(c.type, row->GetDisplayType()) << c.key;
        // Right of the name, left of the running dot and the child rows' toggle.
        const VantoEngine::Vector2 centre =
            Game::Testing::ScreenDriver::ScreenCentre(row->background->get_gameObject());
        ExpectPixel(static_cast<int>(centre.x), static_cast<int>(centre.y), OpaquePixel(c.colour), 3, c.key);
    }
}
} // namespace itemtreebrowserpixeltests
