// The built HUD at 1024 x 768 drawn by the engine on OpenGL ES (Mesa headless) with alerts posted by the
// model: the war alerts' tray opened on its two entries shows each entry's icon over the entry's colour,
// and the closed general tray beside it its unread badge. Expected colours from the notification theme.
// The test skips without an OpenGL ES context.

#include <gtest/gtest.h>

#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/UI/Notifications/NotificationEntry.h"
#include "Game/UI/Notifications/NotificationTray.h"
#include "Game/UI/Notifications/NotificationsTheme.h"
#include "Game/UI/Testing/HudPixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace notificationtraypixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::OpaquePixel;
using VantoEngine::Color;

Color NotificationTrayBlend(Color over, Color under, float alpha)
{
    return {over.r * alpha + under.r * (1.0f - alpha), over.g * alpha + under.g * (1.0f - alpha),
            over.b * alpha + under.b * (1.0f - alpha), 1.0f};
}

class NotificationTrayPixelTest : public Game::Testing::HudPixelTest
{
protected:
    Game::NotificationTray* Tray(const char* path) const
    {
        VantoEngine::GameObject* holder = Game::Testing::ScreenDriver::Find(path);
        return holder != nullptr ? holder->GetComponent<Game::NotificationTray>() : nullptr;
    }
};

TEST_F(NotificationTrayPixelTest, TheOpenTrayShowsItsEntriesIconsAndAClosedOneItsUnreadBadge)
{
    VANTO_START_UI_PIXEL_DEVICE();
    Game::GameSession* session = StartSession();
    auto* manager = Keep("Notifications")->AddComponent<Game::NotificationManager>();
    session->SetNotifications(manager);
    BuildHud();
    Game::NotificationTray* general = Tray("HudCanvas/NotificationTray0");
    Game::NotificationTray* wars = Tray("HudCanvas/NotificationTray1");
    ASSERT_NE(nullptr, general);
    ASSERT_NE(nullptr, wars);
    for (Game::NotificationTray* tray : {general, wars})
        m_Updated.push_back(static_cast<NovaBehaviour*>(tray->GetNativePtr()));
    m_Driver->Frame();
    for (int32_t channel : {0, 1, 1})
        manager->Post(Game::Notification::New(Game::kNotificationAlert, channel, 0));
    m_Driver->Tap("HudCanvas/NotificationTray1/Toggle");
    ASSERT_TRUE(wars->IsOpen());
    ASSERT_EQ(2, wars->GetEntryCount());
    m_Driver->Frames(2);
    Draw();

    // The badge's corner, clear of its count's digit.
    const VantoEngine::Rect button = Theme::TrayButtonRect(0);
    const float badgeLeft = button.get_x() + Theme::kTrayButtonSize - Theme::kTrayBadgeSize + 4.0f;
    const float badgeBottom = button.get_y() + Theme::kTrayButtonSize - Theme::kTrayBadgeSize + 4.0f;
    ExpectPixel(static_cast<int>(badgeLeft + 3.0f), static_cast<int>(badgeBottom + 3.0f),
                OpaquePixel(Theme::kTrayBadgeColour), 2, "the general tray's unread badge");

    for (int32_t i = 0; i < 2; ++i)
    {
        Game::NotificationEntry* entry = wars->GetEntry(i);
        const VantoEngine::Rect rect = Game::Testing::ScreenDriver::ScreenRect(entry->get_gameObject());
        ExpectPixel(static_cast<int>(rect.get_x() + 3.0f), static_cast<int>(rect.get_center().y),
                    OpaquePixel(Theme::kTrayEntryColour), 2, "the entry's colour beside its icon");
        // The icon's centre: its drawn coverage there, in the icon colour over the entry's.
        VantoEngine::Texture2D* icon = entry->iconImage->get_sprite()->get_texture();
        const float coverage = icon->GetPixelBilinear(0.5f, 0.5f).a;
        const VantoEngine::Vector2 centre =
            Game::Testing::ScreenDriver::ScreenCentre(entry->iconImage->get_gameObject());
        ExpectPixel(static_cast<int>(centre.x), static_cast<int>(centre.y),
                    OpaquePixel(NotificationTrayBlend(Theme::kToggleIconOnColour, Theme::kTrayEntryColour, coverage)),
                    3, "the entry's icon at its centre");
    }
}
} // namespace notificationtraypixeltests
