#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Diplomacy/Wars/SecessionChain.h"
#include "Game/Diplomacy/Wars/SecessionRecord.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/SecessionNotifications.h"
#include "Game/Rules/Notifications/WarNotificationSource.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Notifications/NotificationTray.h"
#include "Game/UI/Notifications/ProgressAlertEntry.h"
#include "Game/UI/Notifications/WarAlertEntry.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Image.h"

namespace
{
constexpr const char* kToggle = "HudCanvas/NotificationTray1/Toggle";

// The player (n1) in a war world with the HUD over it; a secession chain watched by the war alerts'
// source, which posts its alerts to the session's manager as in play; the wars' tray open.
class SecessionEntryTest : public warhudtestsupport::WarHudTest
{
protected:
    void BeforeHudBuilt() override
    {
        m_ManagerHolder = VantoEngine::GameObject::New(scriptrt::StringNew("Notifications"));
        m_Manager = m_ManagerHolder->AddComponent<Game::NotificationManager>();
        Game::GameSession::GetCurrent()->SetNotifications(m_Manager);
    }

    void TearDown() override
    {
        if (VantoEngine::IsAlive(m_ManagerHolder))
            VantoEngine::Object::DestroyImmediate(m_ManagerHolder);
        // The base tear-down stops scanning the fixture and collects: the list lets go of its storage while
        // the collector still sees it, or its destructor would later write into storage given to another.
        Game::GameList<Game::SecessionChain*>().swap(m_Chains);
        WarHudTest::TearDown();
        for (VantoEngine::Sprite* sprite : m_Sprites)
        {
            VantoEngine::Texture2D* texture = sprite->get_texture();
            VantoEngine::Object::DestroyImmediate(sprite);
            VantoEngine::Object::DestroyImmediate(texture);
        }
    }

    void StartChain()
    {
        MakeWarWorld(3);
        StartHudOnWorld();
        m_Chain =
            static_cast<Game::SecessionChain*>(Make(Game::SecessionChain::StaticClass(), true, "Chain").GetInstance());
        m_Chain->key = scriptrt::StringNew("north");
        m_Chain->provinceNotificationTextKey = scriptrt::StringNew("Unrest in {0}");
        m_Chain->chainNotificationTextKey = scriptrt::StringNew("Separatists stir");
        m_Chain->provinceNotificationPicture = Sprite(0.1f);
        m_Chain->rebelEmblem = Sprite(0.4f);
        m_Chain->chainNotificationIcon = Sprite(0.7f);
        m_Chains.push_back(m_Chain);
        m_Source = Game::WarNotificationSource::New(m_Manager, N(1), registry, &m_Chains);
        m_Updated.push_back(static_cast<NovaBehaviour*>(m_Manager->GetNativePtr()));
        m_Updated.push_back(static_cast<NovaBehaviour*>(Tray()->GetNativePtr()));
        m_Driver->Frame();
    }

    VantoEngine::Sprite* Sprite(float shade)
    {
        m_Sprites.push_back(Game::Authoring::HudBuilder::SolidSprite({shade, 0.5f, 0.3f, 1.0f}, "Picture"));
        return m_Sprites.back();
    }

    static Game::NotificationTray* Tray()
    {
        VantoEngine::GameObject* holder = Game::Testing::ScreenDriver::Find("HudCanvas/NotificationTray1");
        return holder != nullptr ? holder->GetComponent<Game::NotificationTray>() : nullptr;
    }

    // The tray opened over its one entry, which the player's update pass reaches as the engine's does.
    template <class Entry> Entry* OpenOn()
    {
        Game::NotificationTray* tray = Tray();
        if (tray->GetEntryCount() != 1)
            return nullptr;
        auto* entry = dynamic_cast<Entry*>(tray->GetEntry(0));
        if (entry != nullptr)
            m_Updated.push_back(static_cast<NovaBehaviour*>(entry->GetNativePtr()));
        m_Driver->Tap(kToggle);
        return tray->IsOpen() ? entry : nullptr;
    }

    // The entry leaves the update pass before the tray destroys it.
    void Forget(Game::NotificationEntry* entry)
    {
        std::erase(m_Updated, static_cast<NovaBehaviour*>(entry->GetNativePtr()));
    }

    VantoEngine::GameObject* m_ManagerHolder = nullptr;
    Game::NotificationManager* m_Manager = nullptr;
    Game::SecessionChain* m_Chain = nullptr;
    Game::GameList<Game::SecessionChain*> m_Chains;
    Game::WarNotificationSource* m_Source = nullptr;
    std::vector<VantoEngine::Sprite*> m_Sprites;
};

// A province the chain starts to track comes up as its own entry: the chain's picture, the bar following
// the province's progress and the rebel emblem beside it, the tooltip naming the province; at 100 the
// alert is done on the next frame its entry shows, and the tray drops it.
TEST_F(SecessionEntryTest, AProvincesEntryFollowsItsProgressAndGoesOnTheFrameAfterItReaches100)
{
    StartChain();
    Game::Province* province = N(1)->GetProvinces()[0];
    province->GetInfo()->nameKey = scriptrt::StringNew("Aster Vale");
    m_Chain->TrackProvince(province, false);
    m_Driver->Frame();
    auto* entry = OpenOn<Game::ProgressAlertEntry>();
    ASSERT_NE(nullptr, entry);
    ASSERT_NE(nullptr, entry->GetAlert());
    EXPECT_EQ(m_Chain, entry->GetDefinition());
    EXPECT_EQ(m_Chain->provinceNotificationPicture, entry->iconImage->get_sprite());
    Game::SecessionRecord* record = entry->GetAlert()->GetRecord();
    for (float progress : {0.0f, 40.0f, 99.5f})
    {
        record->progress = progress;
        m_Driver->Frame();
        EXPECT_EQ(progress / 100.0f, entry->progressSlider->get_value()) << progress;
        EXPECT_FALSE(entry->GetAlert()->IsDone()) << progress;
    }
    EXPECT_EQ(m_Chain->rebelEmblem, entry->secondIcon->get_sprite());
    ASSERT_TRUE(entry->FillTooltip());
    EXPECT_EQ((std::vector<std::string>{"Unrest in Aster Vale"}),
              screentestsupport::ShownTooltipLines(Game::TooltipPanel::GetInstance()));

    record->progress = 100.0f;
    Game::Notification* alert = entry->GetAlert();
    m_Driver->Frame();
    EXPECT_TRUE(alert->IsDone()) << "marked by its entry on the frame it shows";
    Forget(entry);
    m_Driver->Frames(2);
    EXPECT_EQ(0, Tray()->GetEntryCount());
}

// While the tray is closed its entries do not refresh: the alert waits for the frame its entry shows.
TEST_F(SecessionEntryTest, AProvincesAlertAt100WaitsForItsEntryToShow)
{
    StartChain();
    m_Chain->TrackProvince(N(1)->GetProvinces()[0], false);
    m_Driver->Frame();
    ASSERT_EQ(1, Tray()->GetEntryCount());
    auto* entry = dynamic_cast<Game::ProgressAlertEntry*>(Tray()->GetEntry(0));
    ASSERT_NE(nullptr, entry);
    m_Updated.push_back(static_cast<NovaBehaviour*>(entry->GetNativePtr()));
    entry->GetAlert()->GetRecord()->progress = 100.0f;
    m_Driver->Frames(3);
    EXPECT_FALSE(entry->GetAlert()->IsDone()) << "the closed strip shows nothing";
    m_Driver->Tap(kToggle);
    m_Driver->Frame();
    EXPECT_TRUE(entry->GetAlert()->IsDone());
    Forget(entry);
}

// An active chain's alert is shown by its own entry: the chain's icon and its text as the tooltip.
TEST_F(SecessionEntryTest, AnActiveChainsEntryShowsTheChainsIconAndText)
{
    StartChain();
    m_Chain->SetActive(true);
    m_Driver->Frame();
    auto* entry = OpenOn<Game::WarAlertEntry>();
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(m_Chain, entry->GetSubject());
    EXPECT_EQ(m_Chain->chainNotificationIcon, entry->iconImage->get_sprite());
    ASSERT_TRUE(entry->FillTooltip());
    EXPECT_EQ((std::vector<std::string>{"Separatists stir"}),
              screentestsupport::ShownTooltipLines(Game::TooltipPanel::GetInstance()));
    Forget(entry);
    m_Chain->SetActive(false);
    m_Driver->Frames(2);
    EXPECT_EQ(0, Tray()->GetEntryCount()) << "no longer active: its entry goes";
}
} // namespace
