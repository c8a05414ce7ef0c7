// The item tree's overview cards kept in step with the ladder of the played sample (levels 0 to 2, the
// player on level 0): a longer ladder gets a card made from the list's prefab that binds its stage by
// index and reports a tap, a shorter one loses the card of the missing stage, a missing source changes
// nothing and says which, and a made card shows its mode by its sprites, marker and tint.

#include <gtest/gtest.h>

#include <string>

#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Items/ItemTreeCategoryTab.h"
#include "Game/UI/Items/ItemTreeNodeButton.h"
#include "Game/UI/Items/ItemTreeTestSupport.h"
#include "Game/UI/Nation/NationTheme.h"
#include "Game/UI/Nation/StageCard.h"
#include "Game/UI/Nation/StageCardList.h"
#include "Game/UI/Nation/StageSelectCard.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Graphics/Image.h"

namespace stagecardlisttests
{
using Game::StageCard;
using Game::StageSelectCard;
using screentestsupport::Utf8;

class StageCardListTest : public itemtreetestsupport::ItemTreeSampleTest
{
protected:
    // The sample with its ladder changed before the item tree window builds its overview.
    void Start(const std::function<void(Game::WorldCycleManager&)>& ladder)
    {
        StartSample([&](Game::ScenarioItemData&) { ladder(*Session()->GetWorldCycle()); });
        ShowTree();
    }
    Game::StageCardList* Overview() const { return Tree()->GetOverviewTab()->overviewPage; }
    StageCard* Card(int32_t i) const { return (*Overview()->cards)[i]; }
    StageCard* CardOf(int32_t index) const
    {
        for (int32_t i = 0; i < Overview()->cards->Count(); ++i)
            if (Card(i)->index == index)
                return Card(i);
        return nullptr;
    }
    static void AddTopStage(Game::WorldCycleManager& ladder)
    {
        ladder.entries->Add(Game::KeyedEntry::New("level.top", 3));
    }
    static bool HasSprites(const StageSelectCard* card, const Game::ItemStateSprites* set)
    {
        return card->firstImage->get_sprite() == set->first && card->secondImage->get_sprite() == set->second &&
               card->thirdImage->get_sprite() == set->third;
    }
};

TEST_F(StageCardListTest, ALongerLadderGetsACardThatBindsItsStageByIndexAndReportsItsTap)
{
    Start(&AddTopStage);
    ASSERT_EQ(4, Overview()->cards->Count());
    for (int32_t level = 0; level < 3; ++level)
        EXPECT_EQ(nullptr, VantoEngine::TryCast<StageSelectCard>(CardOf(level))) << "the page's own cards stay";
    auto* top = VantoEngine::TryCast<StageSelectCard>(CardOf(3));
    ASSERT_NE(nullptr, top);
    EXPECT_EQ("Stage(Clone) level.top", Utf8(top->get_gameObject()->get_name()));
    EXPECT_EQ(Overview()->get_transform(), top->get_transform()->get_parent());
    auto* page = VantoEngine::CheckedCast<VantoEngine::RectTransform>(Overview()->get_transform());
    auto* placed = VantoEngine::CheckedCast<VantoEngine::RectTransform>(top->get_transform());
    auto* third = VantoEngine::CheckedCast<VantoEngine::RectTransform>(CardOf(2)->get_transform());
    EXPECT_EQ(third->get_anchoredPosition().x + third->get_sizeDelta().x + Overview()->cardSpacing,
              placed->get_anchoredPosition().x)
        << "right of the last card";
    EXPECT_EQ(placed->get_anchoredPosition().x + placed->get_sizeDelta().x + Overview()->cardSpacing,
              page->get_sizeDelta().x)
        << "the page widened to hold it";
    ASSERT_NE(nullptr, top->GetStage());
    EXPECT_EQ("level.top", Utf8(top->GetStage()->key));
    EXPECT_EQ(nullptr, top->transition) << "no level order reaches a fourth level";
    EXPECT_EQ(StageCard::kUnavailable, top->GetMode());
    EXPECT_TRUE(HasSprites(top, top->unavailableSprites));
    EXPECT_FALSE(top->marker->get_activeSelf());

    // A tap reports the stage to the window, which shows it beside the page; nothing is asked.
    // The fourth card lies right of the view: the page scrolled as a drag would.
    Tree()->content->set_anchoredPosition({-Game::Authoring::Theme::kStageCardWidth * 2.0f, 0.0f});
    m_Driver->Frames(2);
    ASSERT_LT(Game::Testing::ScreenDriver::ScreenCentre(top->get_gameObject()).x, static_cast<float>(kWidth));
    m_Driver->Tap(top->get_gameObject());
    m_Driver->Frames(2);
    ASSERT_TRUE(Tree()->stagePanel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(top->GetStage(), Tree()->stagePanel->GetStage());
    EXPECT_FALSE(m_Hud.panels->GetPopupWindow()->IsShown());

    // A second sync finds every stage carded and makes nothing.
    Overview()->Sync();
    EXPECT_EQ(4, Overview()->cards->Count());
}

TEST_F(StageCardListTest, AShorterLadderLosesTheCardOfTheMissingStage)
{
    Start([](Game::WorldCycleManager& ladder) { ladder.entries->RemoveAt(2); });
    ASSERT_EQ(2, Overview()->cards->Count());
    EXPECT_NE(nullptr, CardOf(0));
    EXPECT_NE(nullptr, CardOf(1));
    EXPECT_EQ(nullptr, CardOf(2));
    m_Driver->Frames(1);
    for (int32_t i = 0; i < Overview()->get_transform()->get_childCount(); ++i)
    {
        auto* child = Overview()->get_transform()->GetChild(i)->GetComponent<StageCard>();
        EXPECT_TRUE(child == nullptr || child->index != 2) << "the card of level 2 is destroyed";
    }
}

TEST_F(StageCardListTest, WithoutItsSourceASyncSaysWhichAndChangesNothing)
{
    Start([](Game::WorldCycleManager&) {});
    const struct
    {
        const char* source;
        std::string warning;
    } cases[] = {
        {"No Such Object", "The stage source No Such Object is missing or holds no stages."},
        {"", "The stage card list Overview(Clone) names no source of stages."},
    };
    for (const auto& c : cases)
    {
        Overview()->sourceName = scriptrt::StringNew(c.source);
        LogCapture log;
        Overview()->Sync();
        EXPECT_TRUE(log.Contains(c.warning)) << c.source;
        EXPECT_EQ(3, Overview()->cards->Count()) << c.source;
    }
}

// A card made with only its index for level 1, next to the player's: available with its sprites and
// untinted, grey without a free job slot, its marker and running sprites while the level order runs.
TEST_F(StageCardListTest, AMadeCardShowsItsModeByItsSpritesMarkerAndTint)
{
    Start([](Game::WorldCycleManager&) {});
    auto* card = VantoEngine::Object::Instantiate<StageSelectCard>(
        VantoEngine::CheckedCast<StageSelectCard>(Overview()->cardPrefab), Overview()->get_transform());
    card->index = 1;
    card->get_gameObject()->SetActive(true);
    m_Driver->Frames(2);
    ASSERT_NE(nullptr, card->GetStage()) << "bound by index when it starts";
    EXPECT_EQ(1, card->GetStage()->id);
    card->FollowJobs(Items());
    card->Refresh();
    ASSERT_EQ(StageCard::kAvailable, card->GetMode());
    EXPECT_TRUE(HasSprites(card, card->availableSprites));
    EXPECT_EQ(1.0f, card->firstImage->get_color().r);

    const int32_t base = Items()->baseSlots;
    Items()->baseSlots = Items()->GetUsedSlots() - Items()->extraSlotsA - Items()->extraSlotsB;
    ASSERT_EQ(0, Items()->GetFreeSlots());
    card->Refresh();
    EXPECT_EQ(StageCard::kAvailable, card->GetMode());
    EXPECT_EQ(0.5f, card->thirdImage->get_color().r) << "grey without a free slot";
    Items()->baseSlots = base;

    Game::ItemRegistryEntry* order =
        Game::ItemRegistry::GetCurrent()->FindByKind(Game::ItemRegistryEntry::kFirstLevelKind + 1);
    ASSERT_NE(nullptr, Items()->StartOrder(order, nullptr, nullptr, false, -1));
    m_Driver->Frames(1);
    EXPECT_EQ(StageCard::kInProgress, card->GetMode()) << "told of the job";
    EXPECT_TRUE(card->marker->get_activeSelf());
    EXPECT_TRUE(HasSprites(card, card->runningSprites));
    Items()->CancelOrder(order, nullptr);
    m_Driver->Frames(1);
    EXPECT_EQ(StageCard::kAvailable, card->GetMode());
    EXPECT_FALSE(card->marker->get_activeSelf());
}
} // namespace stagecardlisttests
