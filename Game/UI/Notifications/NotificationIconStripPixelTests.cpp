// The built HUD at 1024 x 768 drawn by the engine on OpenGL ES (Mesa headless) with three constructions
// of the player posted by the model: the icon strip shows their icons in a row, each icon's centre in its
// building's colour under the strip's icon tint, at the place the notification theme computes. The test
// skips without an OpenGL ES context.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Construction.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Notifications/ConstructionNotification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Hud/HudTheme.h"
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
protected:
    // The player's session with a notification manager, the HUD built over it, and its icon strip updated
    // each frame.
    void StartWithStrip(Game::Nation*& player, Game::NotificationManager*& manager, Game::NotificationIconStrip*& strip)
    {
        player = StartSessionWithPlayer();
        player->SetIsPlayer(true);
        manager = Keep("Notifications")->AddComponent<Game::NotificationManager>();
        Game::GameSession::GetCurrent()->SetNotifications(manager);
        BuildHud();
        strip = Game::Testing::ScreenDriver::Find("HudCanvas/NotificationIcons")
                    ->GetComponent<Game::NotificationIconStrip>();
        ASSERT_NE(nullptr, strip);
        m_Updated.push_back(static_cast<NovaBehaviour*>(strip->GetNativePtr()));
    }
};

TEST_F(NotificationIconStripPixelTest, ThreeConstructionIconsStandInARowEachInItsBuildingsColour)
{
    VANTO_START_UI_PIXEL_DEVICE();
    Game::Nation* player = nullptr;
    Game::NotificationManager* manager = nullptr;
    Game::NotificationIconStrip* strip = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithStrip(player, manager, strip));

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

    // The row keeps to the strip's right end.
    const VantoEngine::Rect row = Theme::IconStripRect();
    const float step = Theme::kIconStripSquare + Theme::kIconStripGap;
    const float left = row.get_x() + row.get_width() - (3.0f * step - Theme::kIconStripGap);
    for (int32_t i = 0; i < 3; ++i)
    {
        const float x = left + static_cast<float>(i) * step + Theme::kIconStripSquare / 2.0f;
        const float y = row.get_y() + Theme::kIconStripSquare / 2.0f;
        ExpectPixel(static_cast<int>(x), static_cast<int>(y), OpaquePixel(colours[i] * Theme::kIconStripIconColour), 3,
                    "construction icon " + std::to_string(i) + " at its centre");
    }
}
// More icons than the room before the spending widget holds: the newest show at the strip's right end, the
// rest are clipped at its left end, and the places of the spending widget and of the war-effort button are
// drawn as they were before the icons came.
TEST_F(NotificationIconStripPixelTest, IconsPastTheRoomBeforeTheSpendingWidgetLeaveItAsItWas)
{
    VANTO_START_UI_PIXEL_DEVICE();
    Game::Nation* player = nullptr;
    Game::NotificationManager* manager = nullptr;
    Game::NotificationIconStrip* strip = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithStrip(player, manager, strip));

    const VantoEngine::Rect row = Theme::IconStripRect();
    const VantoEngine::Rect spending = Theme::SpendingWidgetRect();
    EXPECT_LT(row.get_x() + row.get_width(), spending.get_x()) << "the strip ends before the spending widget";
    const float step = Theme::kIconStripSquare + Theme::kIconStripGap;
    const int y = static_cast<int>(row.get_y() + Theme::kIconStripSquare / 2.0f);
    std::vector<int> xs;
    const VantoEngine::Rect button = Theme::WarEffortButtonRect();
    for (const VantoEngine::Rect& place : {spending, button})
        for (float x = place.get_x() + 1.0f; x < place.get_x() + place.get_width(); x += 3.0f)
            xs.push_back(static_cast<int>(x));
    m_Driver->Frames(3);
    Draw();
    std::vector<uilibrarytests::PixelRGB> before;
    for (int x : xs)
        before.push_back(m_Pixels.Pixel(x, y));

    // Enough icons to reach past the spending widget's right end.
    const int count = static_cast<int>((spending.get_x() + spending.get_width() - row.get_x()) / step) + 1;
    const Color colour{0.9f, 0.2f, 0.2f, 1.0f};
    auto* sprite = Game::Authoring::HudBuilder::SolidSprite(colour, "building");
    for (int32_t i = 0; i < count; ++i)
    {
        auto* building = Game::BuildingDefinition::Copy(nullptr);
        building->key = scriptrt::StringNew(("building" + std::to_string(i)).c_str());
        building->buildDays = 10;
        Game::Province* province = Game::Province::New();
        province->SetOwner(player);
        Game::Construction* construction = Game::Construction::New(*building, province);
        construction->daysLeft = 10;
        construction->definition->icon = sprite;
        manager->Post(Game::ConstructionNotification::New(construction));
    }
    m_Driver->Frames(3);
    ASSERT_EQ(static_cast<size_t>(count), strip->GetIcons().size());
    Draw();

    ExpectPixel(static_cast<int>(row.get_x() + row.get_width() - Theme::kIconStripSquare / 2.0f), y,
                OpaquePixel(colour * Theme::kIconStripIconColour), 3, "the newest icon at the strip's right end");
    for (size_t i = 0; i < xs.size(); ++i)
        ExpectPixel(xs[i], y, before[i], 3, "the place beside the strip as before the icons");
}
} // namespace notificationiconstrippixeltests
