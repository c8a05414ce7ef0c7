#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationStyleCatalogue.h"
#include "Game/Rules/Notifications/PairRecordWatcher.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Nation/NationFlagButton.h"
#include "Game/UI/Notifications/NotificationTray.h"
#include "Game/UI/Notifications/TreatyNotificationEntry.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "UILibrary/Graphics/Image.h"

namespace
{
using Game::TreatyNotificationEntry;

// The player (n1) in a war world with the HUD over it, the session's notification manager watching the
// player's treaties as in play; each nation's definition has a name and a flag.
class TreatyEntryTest : public warhudtestsupport::WarHudTest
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
        WarHudTest::TearDown();
        for (VantoEngine::Sprite* sprite : m_Sprites)
        {
            VantoEngine::Texture2D* texture = sprite->get_texture();
            VantoEngine::Object::DestroyImmediate(sprite);
            VantoEngine::Object::DestroyImmediate(texture);
        }
    }

    void StartTreaties()
    {
        MakeWarWorld(3);
        for (int32_t i = 0; i < 3; ++i)
        {
            Game::NationDefinition* definition = N(i)->GetDefinition();
            definition->displayName = scriptrt::StringNew(("Nation " + std::to_string(i)).c_str());
            definition->flagSprite = Flag(i);
        }
        StartHudOnWorld();
        Game::GameSession::GetCurrent()->SetWarManager(wars);
        ASSERT_TRUE(m_Manager->SetUpSources(Game::GameSession::kStatePlaying, N(1), registry));
        m_Updated.push_back(static_cast<NovaBehaviour*>(m_Manager->GetNativePtr()));
        m_Updated.push_back(static_cast<NovaBehaviour*>(Tray()->GetNativePtr()));
        m_Driver->Frame();
    }

    VantoEngine::Sprite* Flag(int32_t i)
    {
        const float shade = 0.2f + 0.2f * static_cast<float>(i);
        m_Sprites.push_back(Game::Authoring::HudBuilder::SolidSprite({shade, 0.3f, 0.5f, 1.0f}, "Flag"));
        return m_Sprites.back();
    }

    static Game::NotificationTray* Tray()
    {
        VantoEngine::GameObject* holder = Game::Testing::ScreenDriver::Find("HudCanvas/NotificationTray1");
        return holder != nullptr ? holder->GetComponent<Game::NotificationTray>() : nullptr;
    }

    // The clock's daily tick of the notification manager, which refreshes the treaty watcher; then a frame.
    TreatyNotificationEntry* TickAndFindEntry()
    {
        m_Manager->OnTick();
        m_Driver->Frame();
        Game::NotificationTray* tray = Tray();
        return tray->GetEntryCount() == 1 ? dynamic_cast<TreatyNotificationEntry*>(tray->GetEntry(0)) : nullptr;
    }

    VantoEngine::GameObject* m_ManagerHolder = nullptr;
    Game::NotificationManager* m_Manager = nullptr;
    std::vector<VantoEngine::Sprite*> m_Sprites;
};

// A truce made as a war ends and a pact the player makes each come up as a treaty entry of the wars'
// tray showing the other party, whichever side of the pair the player is.
TEST_F(TreatyEntryTest, ATreatyMadeInPlayShowsTheOtherPartyEitherWayRound)
{
    StartTreaties();
    const struct
    {
        int32_t first;
        int32_t second;
        int32_t kind;
    } cases[] = {{1, 0, 0}, {0, 1, 0}, {1, 2, 1}, {2, 1, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.first) + "-" + std::to_string(c.second) + " kind " + std::to_string(c.kind));
        if (c.kind == 0)
            wars->MakeTruce(N(c.first), N(c.second));
        else
            wars->GetAgreements()->MakeOrRenew(N(c.first), N(c.second), 1, 40, true);
        TreatyNotificationEntry* entry = TickAndFindEntry();
        ASSERT_NE(nullptr, entry);
        Game::Nation* other = c.first == 1 ? N(c.second) : N(c.first);
        ASSERT_NE(nullptr, entry->GetTreatyNotification());
        ASSERT_NE(nullptr, entry->GetNationView());
        EXPECT_EQ(other, entry->GetNationView()->nation);
        EXPECT_EQ(other->GetDefinition()->flagSprite, entry->flagImage->get_overrideSprite());
        wars->GetAgreements()->Remove(N(c.first), N(c.second), c.kind);
        m_Manager->OnTick();
        m_Driver->Frames(2);
        EXPECT_EQ(0, Tray()->GetEntryCount()) << "the entry goes with its treaty";
    }
}

TEST_F(TreatyEntryTest, TheFlagFollowsTheOtherPartysFlagOnTheNextFrame)
{
    StartTreaties();
    wars->MakeTruce(N(1), N(0));
    TreatyNotificationEntry* entry = TickAndFindEntry();
    ASSERT_NE(nullptr, entry);
    VantoEngine::Sprite* own = entry->flagImage->get_sprite();
    VantoEngine::Sprite* changed = Flag(7);
    N(0)->GetDefinition()->flagSprite = changed;
    // The player's update pass reaches the entry as the engine's does, while the open strip shows it.
    m_Updated.push_back(static_cast<NovaBehaviour*>(entry->GetNativePtr()));
    m_Driver->Tap("HudCanvas/NotificationTray1/Toggle");
    ASSERT_TRUE(Tray()->IsOpen());
    m_Driver->Frame();
    EXPECT_EQ(changed, entry->flagImage->get_overrideSprite());
    EXPECT_EQ(own, entry->flagImage->get_sprite()) << "the image's own sprite stays";
}

// The style's text (here the key itself: the test has no text table) filled with the other party's name,
// a line per text line; the alert's body only when it has one.
TEST_F(TreatyEntryTest, TheTooltipIsTheStylesLinesWithTheNameThenTheBodyWhenThereIsOne)
{
    StartTreaties();
    Game::NotificationStyleCatalogue* catalogue = Game::NotificationStyleCatalogue::New();
    Game::NotificationStyle* style = Game::NotificationStyle::New(Game::PairRecordNotification::kPactTypeId);
    style->tooltipKey = scriptrt::StringNew("Pact with {0}\nKept in peace");
    catalogue->styles->Add(style);
    m_Manager->SetStyleCatalogue(catalogue);
    wars->GetAgreements()->MakeOrRenew(N(2), N(1), 1, 40, true);
    TreatyNotificationEntry* entry = TickAndFindEntry();
    ASSERT_NE(nullptr, entry);
    Game::TooltipPanel* panel = Game::TooltipPanel::GetInstance();
    ASSERT_TRUE(entry->FillTooltip());
    EXPECT_EQ((std::vector<std::string>{"Pact with Nation 2", "Kept in peace"}),
              screentestsupport::ShownTooltipLines(panel))
        << "no body, and no scenario to date the end from";
    entry->GetTreatyNotification()->SetDetail(scriptrt::StringNew("Signed at dawn"));
    ASSERT_TRUE(entry->FillTooltip());
    EXPECT_EQ((std::vector<std::string>{"Pact with Nation 2", "Kept in peace", "Signed at dawn"}),
              screentestsupport::ShownTooltipLines(panel));
}

// Bound to an alert that is not a treaty's, the entry keeps no treaty and its tooltip is the plain entry's.
TEST_F(TreatyEntryTest, BoundToAnotherAlertTheEntryBehavesAsThePlainOne)
{
    StartTreaties();
    VantoEngine::GameObject* made = static_cast<VantoEngine::GameObject*>(
        VantoEngine::Object::Instantiate(Tray()->treatyEntryPrefab, Tray()->panel->get_transform(), true));
    made->SetActive(true);
    auto* entry = made->GetComponent<TreatyNotificationEntry>();
    Game::Notification* alert = Game::Notification::New(Game::kNotificationAlert, 1, 0);
    alert->SetTitle(scriptrt::StringNew("Plain"));
    alert->SetTitleIsText(true);
    entry->tooltipKey = nullptr;
    entry->Init(alert);
    EXPECT_EQ(nullptr, entry->GetTreatyNotification());
    EXPECT_EQ(entry->flagImage->get_sprite(), entry->flagImage->get_overrideSprite()) << "no override";
    ASSERT_TRUE(entry->FillTooltip());
    EXPECT_EQ((std::vector<std::string>{"Plain"}),
              screentestsupport::ShownTooltipLines(Game::TooltipPanel::GetInstance()));
    VantoEngine::Object::DestroyImmediate(made);
}
} // namespace
