// Five built item entry cards drawn by the engine on OpenGL ES (Mesa headless), one in each display
// state (not started, running, completed, reverted, locked): each card's background shows the theme's
// colour of its state, and its main button white only while it can be started. The test skips without
// an OpenGL ES context.

#include <gtest/gtest.h>

#include <string>

#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Authoring/HudBuilder.h"
#include "Game/UI/Authoring/ItemWidgetBuilders.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Items/ItemEntryCard.h"
#include "Game/UI/Testing/HudPixelTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace itementrycardpixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::OpaquePixel;

class ItemEntryCardPixelTest : public Game::Testing::HudPixelTest
{
};

TEST_F(ItemEntryCardPixelTest, EachCardsBackgroundIsTheColourOfItsDisplayState)
{
    VANTO_START_UI_PIXEL_DEVICE();
    Game::Nation* player = StartSessionWithPlayer();
    Game::NationItemModule* module = Game::NationItemModule::Of(player->GetItemModule());
    module->entries.clear();
    BuildHud();

    VantoEngine::GameObject* canvas = Game::Authoring::Canvas("Cards");
    m_Objects.push_back(canvas);
    const VantoEngine::Color colours[] = {Theme::kItemOpenColour, Theme::kItemOpenColour, Theme::kItemDoneColour,
                                          Theme::kItemRevertedColour, Theme::kItemRevertedColour};
    const float step = Theme::kItemCardHeight + 16.0f;
    for (int type = 0; type < 5; ++type)
    {
        Game::ItemNode* node = Game::ItemNode::New();
        node->key = scriptrt::StringNew(("item" + std::to_string(type)).c_str());
        node->name = node->key;
        node->id = 2000 + type;
        Game::NationItemEntry* entry = Game::NationItemEntry::NewTemplate(node);
        entry->nation = player;
        module->entries.push_back(entry);
        if (type == 1)
        {
            entry->operation = Game::ItemOrder::New(entry, player, nullptr, nullptr);
            entry->operation->state = Game::ItemOrderState::Preparing;
        }
        else if (type == 2 || type == 3)
            entry->status = type;
        entry->available = type != 4;
        Game::ItemEntryView* card = Game::Authoring::BuildItemEntryCard(
            canvas->get_transform(),
            {16.0f, 16.0f + step * static_cast<float>(type), Theme::kItemCardWidth, Theme::kItemCardHeight}, nullptr);
        card->Bind(entry);
        ASSERT_EQ(type, card->GetDisplayType());
    }
    m_Driver->Frames(1);
    Draw();
    // The main button's corner, clear of its centred caption: white only while the player can start the
    // item (or revoke the completed one); a running, reverted or locked item's always grey.
    const auto usable = [](bool can) { return can ? Theme::kUsableColour : Theme::kUnusableColour; };
    const VantoEngine::Color buttonColours[] = {usable(module->entries[0]->CanStart(player)), Theme::kUnusableColour,
                                                usable(module->entries[2]->CanRevoke(player)), Theme::kUnusableColour,
                                                Theme::kUnusableColour};
    const float markerX = 16.0f + Theme::kItemCardWidth - Theme::kItemCardMarkerInset - Theme::kItemCardMarkerSize;
    const int buttonX = static_cast<int>(markerX - Theme::kItemCardMarkerInset - Theme::kItemCardButtonWidth) + 3;
    for (int type = 0; type < 5; ++type)
        ExpectPixel(buttonX, static_cast<int>(16.0f + 4.0f + 3.0f + step * static_cast<float>(type)),
                    OpaquePixel(buttonColours[type]), 2, "the main button of display state " + std::to_string(type));
    // The completed, revocable card's revoke marker shows beside its main button, not under it.
    const float markerCentre = Theme::kItemCardMarkerInset + Theme::kItemCardMarkerSize / 2.0f;
    ExpectPixel(static_cast<int>(markerX + Theme::kItemCardMarkerSize / 2.0f),
                static_cast<int>(16.0f + markerCentre + step * 2.0f), OpaquePixel(Theme::kHintMarkerColour), 2,
                "the revoke marker");
    for (int type = 0; type < 5; ++type)
        // Clear of the icon (top left), the rows (right of the icon) and the markers (right).
        ExpectPixel(24, static_cast<int>(24.0f + step * static_cast<float>(type)), OpaquePixel(colours[type]), 2,
                    "the background of display state " + std::to_string(type));
    // None of the items has a picture: the icon's place shows the card, not a white box.
    const float icon = Theme::kItemCardRowHeight * 2.0f;
    ExpectPixel(static_cast<int>(16.0f + 4.0f + icon / 2.0f),
                static_cast<int>(16.0f + Theme::kItemCardHeight - 4.0f - icon / 2.0f), OpaquePixel(colours[0]), 2,
                "the place of an item's missing icon");
}
} // namespace itementrycardpixeltests
