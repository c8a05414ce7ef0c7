// The start road on the sample's own item trees, played in process with the HUD built over it: a card
// of the player's roads is tapped, the start question confirmed through the popup's button, and the
// item starts once (paid once, one slot taken) while the card turns to running on the entry's change.

#include <gtest/gtest.h>

#include <string>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Items/ItemEntryCard.h"
#include "Game/UI/Items/ItemTreeTestSupport.h"
#include "Game/UI/Items/ItemWidgetBuilders.h"
#include "Game/UI/Items/ItemsTheme.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace itementrysampletests
{
using Game::NationItemEntry;

// The sample in play with the HUD over it, as the item tree's tests have it.
class ItemEntrySampleTest : public itemtreetestsupport::ItemTreeSampleTest
{
};

TEST_F(ItemEntrySampleTest, TheSamplesRoadsStartOnceFromATappedCardAndItsCardTurnsRunning)
{
    StartSample(); // the item's days stand still
    Game::Nation* player = Player();
    Game::NationItemModule* items = Items();
    ASSERT_NE(nullptr, items);
    NationItemEntry* roads = Entry("roads");
    ASSERT_NE(nullptr, roads) << "the sample's economy tree";
    ASSERT_EQ(0, roads->GetDisplayType());
    auto* money = Game::IntValueModule::Of(player->GetStateSet()->GetTreasury());
    auto* points = Game::IntValueModule::Of(player->GetPrimaryModule());
    money->SetValue(500);
    points->SetValue(50);
    const size_t orders = items->orders.size();
    const int32_t used = items->GetUsedSlots();

    Game::ItemEntryView* card = Game::Authoring::BuildItemEntryCard(
        ScreenCanvas()->get_transform(),
        {300.0f, 300.0f, Game::Authoring::Theme::kItemCardWidth, Game::Authoring::Theme::kItemCardHeight}, nullptr);
    card->Bind(roads);
    m_Driver->Frame();
    m_Driver->Tap(card->get_gameObject());
    Game::PopupWindow* popup = m_Hud.panels->GetPopupWindow();
    ASSERT_TRUE(m_Driver->RunUntil([&] { return popup->IsShown(); }, 3, "the start question"));
    m_Driver->Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First");
    m_Driver->Frame();

    EXPECT_EQ(orders + 1, items->orders.size()) << "started once";
    EXPECT_EQ(used + 1, items->GetUsedSlots());
    EXPECT_EQ(500 - roads->GetItemResourceCost(player), money->GetValue()) << "paid once";
    EXPECT_EQ(1, card->GetDisplayType()) << "turned by the entry's change";
    ASSERT_NE(nullptr, roads->GetOperation());
    EXPECT_EQ(std::to_string(roads->GetOperation()->GetDaysLeft()),
              screentestsupport::Utf8(card->durationRow->get_text()))
        << "the days left";
}

// The sample's roads on a card: every figure the card shows stands on one line with the caption that says
// what it counts, the caption's text taken from the language table and drawn clear of the figure.
TEST_F(ItemEntrySampleTest, EveryFigureOfACardStandsBesideItsCaption)
{
    StartSample();
    NationItemEntry* roads = Entry("roads");
    ASSERT_NE(nullptr, roads);
    Game::ItemEntryView* card = Game::Authoring::BuildItemEntryCard(
        ScreenCanvas()->get_transform(),
        {300.0f, 300.0f, Game::Authoring::Theme::kItemCardWidth, Game::Authoring::Theme::kItemCardHeight}, nullptr);
    card->Bind(roads);
    m_Driver->Frames(2);
    int shown = 0;
    for (VantoEngine::UI::Text* figure : {card->statusText, card->moneyRow, card->actionPointRow, card->effectRowA,
                                          card->effectRowB, card->poolRow, card->durationRow, card->stagePointsRow})
    {
        ASSERT_NE(nullptr, figure);
        VantoEngine::Transform* row = figure->get_transform()->get_parent();
        if (!figure->get_gameObject()->get_activeInHierarchy())
            continue;
        ++shown;
        const std::string name = scriptrt::StringToUTF8(row->get_gameObject()->get_name());
        VantoEngine::Transform* captionAt = row->Find(scriptrt::StringNew("Caption"));
        ASSERT_NE(nullptr, captionAt) << name;
        auto* caption = captionAt->GetComponent<VantoEngine::UI::Text>();
        EXPECT_FALSE(screentestsupport::Utf8(caption->get_text()).empty()) << name << ": a caption of the table";
        EXPECT_FALSE(screentestsupport::Utf8(figure->get_text()).empty()) << name;
        EXPECT_FALSE(Game::Testing::ScreenDriver::ScreenRect(caption->get_gameObject())
                         .Overlaps(Game::Testing::ScreenDriver::ScreenRect(figure->get_gameObject())))
            << name << ": the caption beside the figure";
    }
    EXPECT_GE(shown, 3) << "the state, the costs and the days at least";
}
} // namespace itementrysampletests
