// The sample's coast campaign in play through the real HUD: once it activates, the wars' tray shows its
// notices with the campaign's own entries (not the secession alerts' of the same type ids), each label
// from both keys; a province that completes has its notice done and its entry dropped.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Diplomacy/Wars/ProvinceCampaign.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Notifications/CampaignNotifications.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/UI/Notifications/CampaignListItems.h"
#include "Game/UI/Notifications/NotificationTray.h"
#include "Game/UI/Objectives/ObjectivesTestSupport.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace campaigntraytests
{
using screentestsupport::Utf8;

constexpr const char* kTray = "HudCanvas/NotificationTray1";
constexpr const char* kToggle = "HudCanvas/NotificationTray1/Toggle";

class CampaignTrayTest : public objectivestestsupport::ObjectivesSampleTest
{
protected:
    // The sample with its campaign sure to activate on the first day played.
    void StartWithCampaign()
    {
        StartSample();
        m_Campaign = Session()->FindCampaign(scriptrt::StringNew("campaign.coast"));
        ASSERT_NE(nullptr, m_Campaign);
        m_Campaign->startYear = 1;
        m_Campaign->activationChance = 1.0f;
        m_Campaign->dailyProgress = 1.0f;
        Day();
        ASSERT_TRUE(m_Campaign->IsRunning());
    }

    static Game::NotificationTray* Tray()
    {
        VantoEngine::GameObject* holder = Game::Testing::ScreenDriver::Find(kTray);
        return holder != nullptr ? holder->GetComponent<Game::NotificationTray>() : nullptr;
    }

    // A frame in which the tray and its entries hear their Update as the engine gives it.
    void TrayFrame()
    {
        m_Driver->Frame();
        Game::NotificationTray* tray = Tray();
        tray->Update();
        for (int32_t i = 0; i < tray->GetEntryCount(); ++i)
            if (VantoEngine::IsAlive(tray->GetEntry(i)))
                tray->GetEntry(i)->Update();
        Session()->GetNotifications()->Update();
    }

    void Day()
    {
        PlayDays(1);
        TrayFrame();
    }

    template <class Entry> std::vector<Entry*> Entries() const
    {
        std::vector<Entry*> found;
        Game::NotificationTray* tray = Tray();
        for (int32_t i = 0; i < tray->GetEntryCount(); ++i)
            if (auto* entry = dynamic_cast<Entry*>(tray->GetEntry(i));
                VantoEngine::IsAlive(entry) && entry->get_transform()->get_parent() != nullptr)
                found.push_back(entry);
        return found;
    }

    Game::ProvinceCampaign* m_Campaign = nullptr;
};

TEST_F(CampaignTrayTest, TheActivatedCampaignsNoticesShowTheirOwnEntriesWithBothKeysTexts)
{
    StartWithCampaign();
    m_Driver->Tap(kToggle);
    TrayFrame();
    ASSERT_TRUE(Tray()->IsOpen());

    const auto campaigns = Entries<Game::CampaignListItem>();
    ASSERT_EQ(1u, campaigns.size());
    EXPECT_EQ("The Coast Uprising", Utf8(campaigns[0]->titleLabel->get_text()));
    const auto provinces = Entries<Game::CampaignProvinceListItem>();
    std::vector<std::string> labels;
    for (Game::CampaignProvinceListItem* entry : provinces)
        labels.push_back(Utf8(entry->titleLabel->get_text()));
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ((std::vector<std::string>{"Coast Uprising: Isleport", "Coast Uprising: Jadeshore"}), labels);
    for (Game::CampaignProvinceListItem* entry : provinces)
        EXPECT_FLOAT_EQ(entry->shownEntry->entry->progress / 100.0f, entry->progressBar->get_fillAmount());
}

TEST_F(CampaignTrayTest, AProvinceThatCompletesHasItsNoticeDoneAndItsEntryGoes)
{
    StartWithCampaign();
    m_Driver->Tap(kToggle);
    TrayFrame();
    auto provinces = Entries<Game::CampaignProvinceListItem>();
    ASSERT_EQ(2u, provinces.size());
    Game::CampaignProvinceNotification* finishing = provinces[0]->shownEntry;
    Game::CampaignProvinceNotification* staying = provinces[1]->shownEntry;
    finishing->entry->progress = 99.5f;
    Day();
    TrayFrame();
    EXPECT_TRUE(finishing->IsDone());
    EXPECT_FALSE(staying->IsDone());
    provinces = Entries<Game::CampaignProvinceListItem>();
    ASSERT_EQ(1u, provinces.size());
    EXPECT_EQ(staying, provinces[0]->shownEntry);
    EXPECT_EQ(1u, Entries<Game::CampaignListItem>().size()) << "the campaign's own entry stays";
}
} // namespace campaigntraytests
