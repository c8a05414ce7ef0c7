// Built item entry cards drawn by the engine on OpenGL ES (Mesa headless). Five, one in each display
// state (not started, running, completed, reverted, locked): each card's background shows the theme's
// colour of its state, and its main button white only while it can be started. One with a prerequisite:
// its rows stand inside it one under another, and its pictureless relation icon and plain action row draw
// no white box. The tests skip without an OpenGL ES context.

#include <gtest/gtest.h>

#include <string>

#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Items/ItemActionRow.h"
#include "Game/UI/Items/ItemEntryCard.h"
#include "Game/UI/Items/ItemRelationIcon.h"
#include "Game/UI/Items/ItemWidgetBuilders.h"
#include "Game/UI/Items/ItemsTheme.h"
#include "Game/UI/Testing/HudPixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace itementrycardpixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::OpaquePixel;

class ItemEntryCardPixelTest : public Game::Testing::HudPixelTest
{
protected:
    // A session whose player holds no item entries, the HUD built, and a canvas of its own for the cards.
    Game::Nation* StartWithCardCanvas(Game::NationItemModule*& module, VantoEngine::GameObject*& canvas)
    {
        Game::Nation* player = StartSessionWithPlayer();
        module = Game::NationItemModule::Of(player->GetItemModule());
        module->entries.clear();
        BuildHud();
        canvas = Game::Authoring::Canvas("Cards");
        m_Objects.push_back(canvas);
        return player;
    }
};

TEST_F(ItemEntryCardPixelTest, EachCardsBackgroundIsTheColourOfItsDisplayState)
{
    VANTO_START_UI_PIXEL_DEVICE();
    Game::NationItemModule* module = nullptr;
    VantoEngine::GameObject* canvas = nullptr;
    Game::Nation* player = StartWithCardCanvas(module, canvas);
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

TEST_F(ItemEntryCardPixelTest, ItsRowsStandInsideItOneUnderAnotherAndPicturelessIconsDrawNoBox)
{
    VANTO_START_UI_PIXEL_DEVICE();
    Game::NationItemModule* module = nullptr;
    VantoEngine::GameObject* canvas = nullptr;
    Game::Nation* player = StartWithCardCanvas(module, canvas);
    Game::NationItemEntry* entries[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        Game::ItemNode* node = Game::ItemNode::New();
        node->key = scriptrt::StringNew(i == 0 ? "roads" : "railways");
        node->name = node->key;
        node->id = 3000 + i;
        node->fixedResourceCost = 40;
        node->fixedPrimaryCost = 4;
        node->duration = 30;
        entries[i] = Game::NationItemEntry::NewTemplate(node);
        entries[i]->nation = player;
        module->entries.push_back(entries[i]);
    }
    entries[1]->prerequisites.push_back(entries[0]);
    const VantoEngine::Rect at{16.0f, 16.0f, Theme::kItemCardWidth, Theme::kItemCardHeight};
    Game::ItemEntryView* card = Game::Authoring::BuildItemEntryCard(canvas->get_transform(), at, nullptr);
    card->Bind(entries[1]);
    m_Driver->Frames(1);
    Draw();

    // Each shown row of the card's column keeps its height inside the card, under the one before it
    // (a column that folded its rows to nothing hung them all over the card's top edge).
    using Game::Testing::ScreenDriver;
    const VantoEngine::Rect box = ScreenDriver::ScreenRect(card->get_gameObject());
    VantoEngine::Transform* rows = card->nameText->get_transform()->get_parent()->get_parent();
    float above = box.get_yMax();
    int shown = 0;
    for (int32_t i = 0; i < rows->get_childCount(); ++i)
    {
        VantoEngine::GameObject* row = rows->GetChild(i)->get_gameObject();
        if (!row->get_activeSelf())
            continue;
        ++shown;
        const VantoEngine::Rect rect = ScreenDriver::ScreenRect(row);
        const std::string name = scriptrt::StringToUTF8(row->get_name());
        EXPECT_NEAR(Theme::kItemCardRowHeight, rect.get_height(), 0.5f) << name;
        EXPECT_LE(rect.get_yMax(), above + 0.5f) << name << " under the row before it";
        EXPECT_GE(rect.get_y(), box.get_y() - 0.5f) << name << " inside the card";
        above = rect.get_y();
    }
    EXPECT_GE(shown, 4) << "name, status, costs and relations at least";

    // Neither item has a picture: the relation icon shows its button colour, the plain action row's icon
    // place the card's own.
    ASSERT_EQ(1, card->prerequisiteIcons->Count());
    const VantoEngine::Vector2 relation = ScreenDriver::ScreenCentre((*card->prerequisiteIcons)[0]->get_gameObject());
    ExpectPixel(static_cast<int>(relation.x), static_cast<int>(relation.y), OpaquePixel(Theme::kButtonColour), 2,
                "the relation icon without a picture");
    ASSERT_EQ(1, card->GetShownActionRowCount());
    const VantoEngine::Vector2 icon = ScreenDriver::ScreenCentre((*card->actionRows)[0]->iconImage->get_gameObject());
    ExpectPixel(static_cast<int>(icon.x), static_cast<int>(icon.y), OpaquePixel(Theme::kItemOpenColour), 2,
                "the plain action row's icon without a picture");
}
} // namespace itementrycardpixeltests
