// The built item list window at 1024 x 768 drawn by the engine on OpenGL ES (Mesa headless): twelve
// entries sorted through the header, the first five rows' backs at the positions the theme computes with
// the gaps between them, and the row past the list's bottom clipped by the rect mask. The test skips
// without an OpenGL ES context.

#include <gtest/gtest.h>

#include <string>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Items/ItemModuleList.h"
#include "Game/UI/Items/ItemModuleWindow.h"
#include "Game/UI/Items/ItemsTheme.h"
#include "Game/UI/Testing/HudPixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace itemmodulelistpixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::OpaquePixel;

constexpr int kEntries = 12;

class ItemModuleListPixelTest : public Game::Testing::HudPixelTest
{
protected:
    // A session in play whose player holds the entries, then the HUD built and started.
    void StartHud()
    {
        Game::Nation* player = StartSessionWithPlayer();
        auto* module = Game::NationItemModule::Of(player->GetItemModule());
        module->entries.clear();
        for (int i = 0; i < kEntries; ++i)
        {
            Game::ItemNode* node = Game::ItemNode::New();
            node->key = scriptrt::StringNew(("Item" + std::to_string(i)).c_str());
            node->duration = (i * 7) % kEntries;
            Game::NationItemEntry* entry = Game::NationItemEntry::NewTemplate(node);
            entry->name = node->key;
            entry->nation = player;
            module->entries.push_back(entry);
        }
        BuildHud();
    }

    // The list's rows area in screen pixels, as the builder places it inside the window's panel.
    static VantoEngine::Rect RowsRect()
    {
        const VantoEngine::Rect area = Theme::WindowRect();
        const float margin = Theme::kItemListMargin;
        const float headerY = area.get_height() - margin - Theme::kItemListHeaderHeight;
        return {area.get_x() + margin, area.get_y() + margin, area.get_width() - 2.0f * margin,
                headerY - 2.0f * margin};
    }
};

TEST_F(ItemModuleListPixelTest, SortedRowsSitAtTheirComputedPositionsAndTheMaskClipsTheRowPastTheBottom)
{
    VANTO_START_UI_PIXEL_DEVICE();
    StartHud();
    auto* window = VantoEngine::CheckedCast<Game::ItemModuleWindow>(m_Hud.panels->GetItemModuleWindow());
    window->Show();
    m_Driver->Frames(1);
    window->SortBySecondFigure();
    ASSERT_EQ(kEntries, window->GetList()->GetShownRowCount());
    Draw();

    const VantoEngine::Rect rows = RowsRect();
    const float top = rows.get_y() + rows.get_height();
    const float height = Theme::kItemListRowHeight;
    // Clear of the name text and the numbers: the right end of the last number column.
    const int x =
        static_cast<int>(rows.get_x() + Theme::kItemListNameWidth + 3.0f * Theme::kItemListNumberWidth - 4.0f);
    for (int i = 0; i < 5; ++i)
    {
        const float bottom = top - height * static_cast<float>(i + 1);
        ExpectPixel(x, static_cast<int>(bottom + 2.0f), OpaquePixel(Theme::kItemListRowColour), 2,
                    "row " + std::to_string(i) + "'s back");
        ExpectPixel(x, static_cast<int>(bottom + height - 1.0f), OpaquePixel(Theme::kWindowColour), 2,
                    "the gap above row " + std::to_string(i));
    }
    // Row 11 reaches below the rows area, still inside the window's panel; its part there is clipped to
    // the panel's colour.
    const float lastBottom = top - height * static_cast<float>(kEntries);
    const float clipped = rows.get_y() - 6.0f;
    ASSERT_LT(lastBottom + 2.0f, clipped) << "the fixture's last row must cross the mask's edge";
    ASSERT_GT(clipped, Theme::WindowRect().get_y());
    ExpectPixel(x, static_cast<int>(clipped), OpaquePixel(Theme::kWindowColour), 2, "the clipped row");
    ExpectPixel(x, static_cast<int>(rows.get_y() + 2.0f), OpaquePixel(Theme::kItemListRowColour), 2,
                "the last row's part inside the mask");
}
} // namespace itemmodulelistpixeltests
