// The built HUD at 1024 x 768 drawn by the engine on OpenGL ES (Mesa headless): the rings' context menu
// opened at the screen's centre toward a foreign nation, a usable registry button drawn in the white
// tint and a locked one in the engine's grey. The test skips without an OpenGL ES context.

#include <gtest/gtest.h>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/SecondaryRegistryEntry.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/ActionRing/ActionMenuWindow.h"
#include "Game/UI/ActionRing/ActionRingTheme.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/ActionRing/RegistryActionButton.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Testing/HudPixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace contextmenupixeltests
{
using uilibrarytests::OpaquePixel;

// Adds one probe to the HUD pixel fixture, so that the usable and the locked button are measured
// at the same spot of their faces and differ only in the expected colour.
class ContextMenuPixelTest : public Game::Testing::HudPixelTest
{
protected:
    // Samples one pixel to the right of the button's centre, on its horizontal middle line, and
    // not the centre itself, where the icon would be in the way.
    void ExpectButton(Game::MapActionButton* button, VantoEngine::Color colour, const char* what)
    {
        const VantoEngine::Vector2 centre = Game::Testing::ScreenDriver::ScreenCentre(button->get_gameObject());
        namespace Theme = Game::Authoring::Theme;
        // Half of what remains of the button after the inset: a size of 60 and an inset of 20,
        // say, would give 20, leaving 10 up to the button's edge. The theme sizes are added to a
        // screen position unscaled, so the probe relies on one layout unit covering one pixel.
        const float face = (Theme::kRingButtonSize - Theme::kRingIconInset) / 2.0f;
        ExpectPixel(static_cast<int>(centre.x + face), static_cast<int>(centre.y), OpaquePixel(colour), 2, what);
    }
};

TEST_F(ContextMenuPixelTest, AUsableRegistryButtonIsDrawnWhiteAndALockedOneGrey)
{
    VANTO_START_UI_PIXEL_DEVICE();
    Game::GameSession* session = StartSession();
    auto* registry = Keep("Items")->AddComponent<Game::ItemRegistry>();
    registry->get_gameObject()->SetActive(true);
    // These two kinds come back in the object names "Registry15" and "Registry18" looked up below,
    // so a change here needs the same change there.
    for (int32_t kind : {15, 18})
    {
        Game::SecondaryRegistryEntry* entry = Game::SecondaryRegistryEntry::New();
        entry->kind = kind;
        registry->secondaryEntries->Add(entry);
    }
    registry->Initialize();
    session->SetItemRegistry(registry);
    auto* player = Keep("Player")->AddComponent<Game::Nation>();
    player->get_gameObject()->SetActive(true);
    session->SetPlayerNation(player);
    auto* other = Keep("Other")->AddComponent<Game::Nation>();
    other->get_gameObject()->SetActive(true);
    // The camera's selection a province of the other nation, as a tap on it leaves it.
    Game::Province* province = Game::Province::New();
    province->SetOwner(other);
    auto* view = Keep("View")->AddComponent<Game::ProvinceView>();
    view->province = province;
    VantoEngine::GameObject* cameraObject = Keep("Camera");
    auto* camera = cameraObject->AddComponent<Game::MapCameraController>();
    camera->selectedView = view;
    session->SetMapCamera(camera);
    // The HUD comes after the session has its registry, player nation and map camera, so buttons
    // that read the session while being set up find them.
    BuildHud();
    ASSERT_GE(Game::MapModeController::New(nullptr)->GetMode(), 1);
    auto* window = static_cast<Game::ActionMenuWindow*>(m_Hud.panels->GetActionMenuWindow());
    Game::MapActionMenu* context = window->contextRing;
    auto* usable =
        context->get_transform()->Find(scriptrt::StringNew("Registry15"))->GetComponent<Game::RegistryActionButton>();
    auto* locked =
        context->get_transform()->Find(scriptrt::StringNew("Registry18"))->GetComponent<Game::RegistryActionButton>();
    ASSERT_NE(nullptr, usable);
    ASSERT_NE(nullptr, locked);
    // Locking is the one difference the test itself makes between the two buttons.
    locked->SetLocked(true);
    m_Updated.push_back(static_cast<NovaBehaviour*>(context->GetNativePtr()));
    for (int32_t i = 0; i < context->buttons->Count(); ++i)
        m_Updated.push_back(static_cast<NovaBehaviour*>((*context->buttons)[i]->GetNativePtr()));
    // Half of 1024 is 512 and half of 768 is 384, so another canvas size needs other numbers here.
    context->OpenAt(512.0f, 384.0f, 0.0f);
    m_Driver->Frames(30);
    // The state is asserted before drawing, so that a wrong pixel later points to the tint and not
    // to a closed menu or a hidden button.
    ASSERT_TRUE(context->IsOpen());
    ASSERT_TRUE(usable->get_gameObject()->get_activeSelf()) << "kind 15 toward an unaligned nation";
    ASSERT_TRUE(usable->IsUsable()) << "it costs nothing";
    ASSERT_TRUE(locked->get_gameObject()->get_activeSelf());
    // One drawing serves both expectations, so every state change has to come before it.
    Draw();
    ExpectButton(usable, VantoEngine::Color::get_white(), "a usable registry button");
    ExpectButton(locked, VantoEngine::Color::get_grey(), "a locked registry button");
}
} // namespace contextmenupixeltests
