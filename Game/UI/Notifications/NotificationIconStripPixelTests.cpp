// The built HUD at 1024 x 768 drawn by the engine on OpenGL ES (Mesa headless) with three constructions
// of the player posted by the model: the icon strip shows their icons in a row, each icon's centre in its
// building's colour under the strip's icon tint, at the place the notification theme computes. The test
// skips without an OpenGL ES context.

#include <gtest/gtest.h>

#include <string>

#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Construction.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Notifications/ConstructionNotification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Notifications/NotificationIconStrip.h"
#include "Game/UI/Notifications/NotificationsTheme.h"
#include "Game/UI/Testing/HudPixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace notificationiconstrippixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::OpaquePixel;
using VantoEngine::Color;

class NotificationIconStripPixelTest : public Game::Testing::HudPixelTest
{
};

TEST_F(NotificationIconStripPixelTest, ThreeConstructionIconsStandInARowEachInItsBuildingsColour)
{
    VANTO_START_UI_PIXEL_DEVICE();
    Game::Nation* player = StartSessionWithPlayer();
    player->SetIsPlayer(true);
    Game::GameSession* session = Game::GameSession::GetCurrent();
    auto* manager = Keep("Notifications")->AddComponent<Game::NotificationManager>();
    session->SetNotifications(manager);
    BuildHud();
    auto* strip =
        Game::Testing::ScreenDriver::Find("HudCanvas/NotificationIcons")->GetComponent<Game::NotificationIconStrip>();
    ASSERT_NE(nullptr, strip);
    m_Updated.push_back(static_cast<NovaBehaviour*>(strip->GetNativePtr()));

    const Color colours[] = {{0.9f, 0.2f, 0.2f, 1.0f}, {0.2f, 0.8f, 0.3f, 1.0f}, {0.3f, 0.4f, 0.9f, 1.0f}};
    for (int32_t i = 0; i < 3; ++i)
    {
        const std::string name = "building" + std::to_string(i);
        auto* building = Game::BuildingDefinition::Copy(nullptr);
        building->key = scriptrt::StringNew(name.c_str());
        building->buildDays = 10;
        Game::Province* province = Game::Province::New();
        province->SetOwner(player);
        Game::Construction* construction = Game::Construction::New(*building, province);
        construction->daysLeft = 10;
        construction->definition->icon = Game::Authoring::HudBuilder::SolidSprite(colours[i], name.c_str());
        manager->Post(Game::ConstructionNotification::New(construction));
    }
    m_Driver->Frames(3);
    ASSERT_EQ(3u, strip->GetIcons().size());
    Draw();

    const VantoEngine::Rect row = Theme::IconStripRect();
    for (int32_t i = 0; i < 3; ++i)
    {
        const float x = row.get_x() + static_cast<float>(i) * (Theme::kIconStripSquare + Theme::kIconStripGap) +
                        Theme::kIconStripSquare / 2.0f;
        const float y = row.get_y() + Theme::kIconStripSquare / 2.0f;
        ExpectPixel(static_cast<int>(x), static_cast<int>(y), OpaquePixel(colours[i] * Theme::kIconStripIconColour), 3,
                    "construction icon " + std::to_string(i) + " at its centre");
    }
}
} // namespace notificationiconstrippixeltests
