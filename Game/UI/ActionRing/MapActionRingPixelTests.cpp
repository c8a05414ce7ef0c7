// The built HUD at 1024 x 768 drawn by the engine on OpenGL ES (Mesa headless): the nation ring opened
// at the screen's centre, its usable buttons drawn in the white tint and a locked one in the engine's
// grey, on the face beside the icon of each button where the ring placed it; and the ring opened by the
// HUD's controls at the right edge, its frame drawn over them. The tests skip without an OpenGL ES context.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Rules/Map/MapModeController.h"
#include "Game/UI/ActionRing/ActionRingTheme.h"
#include "Game/UI/ActionRing/DeclareWarAction.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/ActionRing/ProvinceActionPanel.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Testing/HudPixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace mapactionringpixeltests
{
using uilibrarytests::OpaquePixel;

class MapActionRingPixelTest : public Game::Testing::HudPixelTest
{
protected:
    void ExpectButton(Game::MapActionButton* button, VantoEngine::Color colour, const char* what)
    {
        const VantoEngine::Vector2 centre = Game::Testing::ScreenDriver::ScreenCentre(button->get_gameObject());
        // Between the drawn icon and the button's edge.
        namespace Theme = Game::Authoring::Theme;
        const float face = (Theme::kRingButtonSize - Theme::kRingIconInset) / 2.0f;
        ExpectPixel(static_cast<int>(centre.x + face), static_cast<int>(centre.y), OpaquePixel(colour), 2, what);
    }

    // The test's frames step only the behaviours listed: the ring and its buttons join them.
    void StepRing(Game::MapActionMenu* ring)
    {
        m_Updated.push_back(static_cast<NovaBehaviour*>(ring->GetNativePtr()));
        for (int32_t i = 0; i < ring->buttons->Count(); ++i)
            m_Updated.push_back(static_cast<NovaBehaviour*>((*ring->buttons)[i]->GetNativePtr()));
    }
};

TEST_F(MapActionRingPixelTest, TheOpenRingDrawsAUsableButtonWhiteAndALockedOneGrey)
{
    VANTO_START_UI_PIXEL_DEVICE();
    StartHud();
    // A map's colouring in one of the modes that allow a ring.
    Game::MapModeController* modes = Game::MapModeController::New(nullptr);
    ASSERT_GE(modes->GetMode(), 1);
    Game::MapActionMenu* ring = m_Hud.panels->GetNationRing();
    auto* war = static_cast<Game::DeclareWarAction*>(m_Hud.panels->GetDeclareWarButton());
    ASSERT_NE(nullptr, ring);
    ASSERT_NE(nullptr, war);
    war->SetLocked(true);
    StepRing(ring);
    ring->OpenAt(512.0f, 384.0f, 0.0f);
    m_Driver->Frames(30);
    ASSERT_TRUE(ring->IsOpen());
    Draw();
    Game::MapActionButton* usable = nullptr;
    for (int32_t i = 0; i < ring->buttons->Count(); ++i)
    {
        Game::MapActionButton* button = (*ring->buttons)[i];
        if (button != war && button->get_gameObject()->get_activeSelf())
            usable = button;
    }
    ASSERT_NE(nullptr, usable);
    ExpectButton(usable, VantoEngine::Color::get_white(), "a usable button");
    ExpectButton(war, VantoEngine::Color::get_grey(), "the locked war button");
}

// Opened by the trays at the right edge, the ring moves in until its frame touches the edge, and the frame
// lies over every HUD control it reaches: where a control's centre lies inside the frame, clear of the
// ring's own buttons, captions and name, the frame's colour shows, not the control.
TEST_F(MapActionRingPixelTest, ARingOpenedByTheRightEdgeDrawsItsFrameOverTheHudControlsItReaches)
{
    VANTO_START_UI_PIXEL_DEVICE();
    StartHud();
    ASSERT_GE(Game::MapModeController::New(nullptr)->GetMode(), 1);
    Game::MapActionMenu* ring = m_Hud.panels->GetNationRing();
    ASSERT_NE(nullptr, ring);
    StepRing(ring);
    VantoEngine::Transform* hud = m_Hud.panels->hudCanvas->get_transform();
    VantoEngine::Transform* tray = hud->Find(scriptrt::StringNew("NotificationTray0"));
    ASSERT_NE(nullptr, tray);
    const VantoEngine::Vector2 trayCentre = Game::Testing::ScreenDriver::ScreenCentre(tray->get_gameObject());
    ring->OpenAt(static_cast<float>(kWidth) - 2.0f, trayCentre.y, 0.0f);
    m_Driver->Frames(2);
    // Without a map camera the ring eases nothing by itself: its radius is taken out to the end at once.
    ring->Layout(1.0f);
    ASSERT_NE(nullptr, ring->holder);
    ASSERT_TRUE(m_Driver->RunUntil([&] { return ring->holder->IsOpen(); }, 60, "the ring faded in"));
    ASSERT_TRUE(ring->IsOpen());
    Draw();

    const VantoEngine::Vector2 centre{ring->GetCentre().x, ring->GetCentre().y};
    const float radius = ring->GetFrameRadius();
    // The ring's own rectangles: its shown buttons with what they hold, and the nation's name.
    std::vector<VantoEngine::Rect> own{Game::Testing::ScreenDriver::ScreenRect(ring->centreLabel->get_gameObject())};
    for (int32_t i = 0; i < ring->buttons->Count(); ++i)
    {
        VantoEngine::GameObject* button = (*ring->buttons)[i]->get_gameObject();
        if (!button->get_activeInHierarchy())
            continue;
        own.push_back(Game::Testing::ScreenDriver::ScreenRect(button));
        own.push_back(Game::Testing::ScreenDriver::ScreenRect(
            button->get_transform()->Find(scriptrt::StringNew("Caption"))->get_gameObject()));
    }
    const VantoEngine::Color frame = Game::Authoring::Theme::kRingFrameColour;
    // The frame is nearly opaque: what lies under it moves its pixel by a few steps at most.
    const auto blended = [&frame](int under, float value) {
        return static_cast<int>((value * frame.a + static_cast<float>(under) / 255.0f * (1.0f - frame.a)) * 255.0f +
                                0.5f);
    };
    const uilibrarytests::PixelRGB expected{blended(uilibrarytests::kUIPixelBackground.r, frame.r),
                                            blended(uilibrarytests::kUIPixelBackground.g, frame.g),
                                            blended(uilibrarytests::kUIPixelBackground.b, frame.b)};
    const int tolerance = static_cast<int>((1.0f - frame.a) * 255.0f) + 3;
    auto* graphics = hud->GetComponentsInChildren<VantoEngine::UI::Graphic>(false);
    int covered = 0;
    for (size_t i = 0; i < graphics->Length(); ++i)
    {
        VantoEngine::UI::Graphic* graphic = (*graphics)[i];
        VantoEngine::GameObject* object = graphic->get_gameObject();
        if (object->get_transform()->IsChildOf(ring->get_transform()))
            continue;
        const VantoEngine::Vector2 at = Game::Testing::ScreenDriver::ScreenCentre(object);
        if (VantoEngine::Vector2::Distance(at, centre) > radius - 4.0f)
            continue;
        bool clear = true;
        for (const VantoEngine::Rect& rect : own)
            clear = clear && !rect.Contains(at);
        if (!clear)
            continue;
        ++covered;
        ExpectPixel(static_cast<int>(at.x), static_cast<int>(at.y), expected, tolerance,
                    "the frame over " + scriptrt::StringToUTF8(object->get_name()));
    }
    EXPECT_GE(covered, 1) << "the frame reaches the trays";
}
} // namespace mapactionringpixeltests
