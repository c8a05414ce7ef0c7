// The campaign notices: the province item's label from the campaign's and the province's name keys, its
// progress bar, and its notification marked done once the entry completes (by the item, and by the
// notification's own update); the campaign item's label from the campaign's title key. The tray's own
// placement of them is NotificationTrayTests'.

#include <gtest/gtest.h>

#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/ProvinceCampaign.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Notifications/CampaignNotifications.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Notifications/CampaignListItems.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace campaignlistitemstests
{
using screentestsupport::Utf8;
using VantoEngine::GameObject;

// Builds one campaign and one province entry by hand, with a table of their texts, so that the
// items can be tried without a tray. Both kinds of notice are made from these shared objects, so a
// change to m_Entry shows in every notice made from it.
class CampaignListItemsTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        GameObject* tableObject = Keep(GameObject::New(scriptrt::StringNew("Texts")));
        tableObject->SetActive(false); // not woken: it loads no language
        auto* table = tableObject->AddComponent<Game::TextTable>();
        table->texts = Game::TextDictionary::New();
        // The colon and the space belong to the text, as the item joins the two names without a
        // separator.
        table->texts->Add(scriptrt::StringNew("campaign.north"), scriptrt::StringNew("Northern rising: "));
        table->texts->Add(scriptrt::StringNew("province.vale"), scriptrt::StringNew("Juniper Vale"));
        table->texts->Add(scriptrt::StringNew("campaign.north.title"), scriptrt::StringNew("The Northern Rising"));
        m_Previous = Game::TextTable::GetInstance();
        Game::TextTable::SetInstance(table);
        GameObject* campaignObject = Keep(GameObject::New(scriptrt::StringNew("Campaign")));
        // Inactive like the table's object, so that adding the campaign component does not wake
        // it.
        campaignObject->SetActive(false);
        m_Campaign = campaignObject->AddComponent<Game::ProvinceCampaign>();
        m_Campaign->key = scriptrt::StringNew("campaign.north");
        m_Campaign->texts = static_cast<Game::CampaignTexts*>(scriptrt::ObjectNew(Game::CampaignTexts::StaticClass()));
        m_Campaign->texts->titleKey = scriptrt::StringNew("campaign.north.title");
        Game::Province* province = Game::Province::New();
        // The province gets no definition, so its name serves as the key that the label looks up.
        province->name = scriptrt::StringNew("province.vale");
        m_Entry = Game::CampaignProvince::New(province);
        m_Entry->campaign = m_Campaign;
        // Holds a key and not readable text: the item looks it up when it is bound.
        m_Entry->campaignName = m_Campaign->key;
    }
    void TearDown() override
    {
        // Put back before the base's teardown, so that the shared instance no longer points at
        // this test's table.
        Game::TextTable::SetInstance(m_Previous);
        ScreenTest::TearDown();
    }
    template <class Item> Item* MakeItem()
    {
        GameObject* holder = Game::Authoring::RectObject("Item", ScreenCanvas()->get_transform());
        auto* item = holder->AddComponent<Item>();
        // The label starts empty, so the text a test reads was put there by SetNotification.
        item->titleLabel = Game::Authoring::Label("Title", holder->get_transform(), {0, 0, 200, 20}, "");
        return item;
    }

    Game::TextTable* m_Previous = nullptr;
    Game::ProvinceCampaign* m_Campaign = nullptr;
    Game::CampaignProvince* m_Entry = nullptr;
};

TEST_F(CampaignListItemsTest, AProvincesItemNamesCampaignAndProvinceAndMarksItsNoticeDoneOnceTheEntryCompletes)
{
    auto* item = MakeItem<Game::CampaignProvinceListItem>();
    // MakeItem gives a label only. RefreshView skips a missing bar, so without this one the fill
    // could not be checked.
    item->progressBar =
        Game::Authoring::RectObject("Bar", item->get_transform())->AddComponent<VantoEngine::UI::Image>();
    Game::CampaignProvinceNotification* notice = Game::CampaignProvinceNotification::New(m_Entry);
    EXPECT_EQ(0, notice->GetKind());
    EXPECT_EQ(1, notice->GetCategory());
    EXPECT_EQ(18, notice->GetTypeId());
    item->SetNotification(notice);
    EXPECT_EQ("Northern rising: Juniper Vale", Utf8(item->titleLabel->get_text()));
    // The steps rise, because a notice once done stays done and a lower step after 100 could not
    // read false. The step of 99.9 shows that nearly complete is not rounded up.
    const struct
    {
        float progress;
        bool done;
    } steps[] = {{0.0f, false}, {40.0f, false}, {99.9f, false}, {100.0f, true}};
    for (const auto& step : steps)
    {
        // Written straight to the entry, without binding the item again: RefreshView has to read
        // the current value.
        m_Entry->progress = step.progress;
        item->RefreshView();
        EXPECT_FLOAT_EQ(step.progress / 100.0f, item->progressBar->get_fillAmount());
        EXPECT_EQ(step.done, notice->IsDone()) << step.progress;
    }

    // Without an item on screen, the notice's own update ends it as the outcome is applied.
    Game::CampaignProvinceNotification* unseen = Game::CampaignProvinceNotification::New(m_Entry);
    // The steps above left the shared entry at 100, which would end this notice at once.
    m_Entry->progress = 10.0f;
    unseen->Update();
    EXPECT_FALSE(unseen->IsDone());
    // The flag alone ends the notice, with the progress still at 10.
    m_Entry->done = true;
    unseen->Update();
    EXPECT_TRUE(unseen->IsDone());
}

TEST_F(CampaignListItemsTest, ACampaignsItemShowsTheCampaignsTitle)
{
    auto* item = MakeItem<Game::CampaignListItem>();
    Game::CampaignNotification* notice = Game::CampaignNotification::New(m_Campaign);
    EXPECT_EQ(1, notice->GetCategory());
    EXPECT_EQ(2, notice->GetTypeId());
    item->SetNotification(notice);
    // The title has its own key, apart from the campaign name that the province's item joins, so
    // no colon trails here.
    EXPECT_EQ("The Northern Rising", Utf8(item->titleLabel->get_text()));
}
} // namespace campaignlistitemstests
