#include <gtest/gtest.h>

#include <string>

#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationTicker.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "UILibrary/Graphics/Text.h"

namespace
{
using screentestsupport::Utf8;

// The HUD over a session whose notification manager is the test's; the manager, the ticker and its fade
// take part in every frame, as the player's update pass runs them.
class TickerHudTest : public hudtestsupport::HudTest
{
protected:
    void BeforeHudBuilt() override
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Notifications")));
        m_Manager = holder->AddComponent<Game::NotificationManager>();
        m_Session->SetNotifications(m_Manager);
    }

    void StartTicker()
    {
        StartHud();
        m_Ticker = Game::Testing::ScreenDriver::Find("HudCanvas/NotificationTicker");
        ASSERT_NE(nullptr, m_Ticker);
        m_Updated.push_back(static_cast<NovaBehaviour*>(m_Manager->GetNativePtr()));
        for (VantoEngine::Object* part :
             {static_cast<VantoEngine::Object*>(m_Ticker->GetComponent<Game::NotificationTicker>()),
              static_cast<VantoEngine::Object*>(m_Ticker->GetComponent<WidgetKit::KitTween>())})
            m_Updated.push_back(static_cast<NovaBehaviour*>(part->GetNativePtr()));
    }

    void Report(const char* title, const char* first, const char* second)
    {
        m_Manager->Post(Game::DatedNotification::New(scriptrt::StringNew(title), scriptrt::StringNew(first),
                                                     scriptrt::StringNew(second), {3, 11, 1950}));
    }

    std::string Shown(const char* path) const
    {
        VantoEngine::GameObject* label = Game::Testing::ScreenDriver::Find(path);
        return label != nullptr ? Utf8(label->GetComponent<VantoEngine::UI::Text>()->get_text()) : "<none>";
    }

    float Alpha() const { return m_Ticker->GetComponent<VantoEngine::CanvasGroup>()->get_alpha(); }

    Game::NotificationManager* m_Manager = nullptr;
    VantoEngine::GameObject* m_Ticker = nullptr;
};

// The feed's reports of wars and treaties concern no nation: the HUD's ticker still shows the newest, its
// line written with its payloads and date, fading in, the further reports counted on its badge.
TEST_F(TickerHudTest, TheHudsTickerFadesInWithTheNewestReportAndCountsTheOthers)
{
    StartTicker();
    m_Driver->Frames(3);
    EXPECT_FALSE(Game::Testing::ScreenDriver::Find("HudCanvas/NotificationTicker/Title")->get_activeSelf());
    EXPECT_EQ(0.0f, Alpha()) << "nothing to tell";

    Report("{0} declares war on {1}", "Aster", "Borea");
    m_Driver->Frames(30);
    EXPECT_EQ("Aster declares war on Borea (3.11.1950)", Shown("HudCanvas/NotificationTicker/Title"));
    EXPECT_EQ(1.0f, Alpha());
    EXPECT_FALSE(Game::Testing::ScreenDriver::Find("HudCanvas/NotificationTicker/Counter")->get_activeSelf());

    Report("Truce between {0} and {1}", "Aster", "Borea");
    m_Driver->Frame();
    EXPECT_EQ("Truce between Aster and Borea (3.11.1950)", Shown("HudCanvas/NotificationTicker/Title"));
    EXPECT_TRUE(Game::Testing::ScreenDriver::Find("HudCanvas/NotificationTicker/Counter")->get_activeSelf());
    EXPECT_EQ("1", Shown("HudCanvas/NotificationTicker/Counter/Count"));
}
} // namespace
