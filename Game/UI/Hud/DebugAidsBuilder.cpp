/*
 * Adds the frame-rate meter to the HUD as one sleeping object that holds the text, the label
 * wrapper and the meter itself, and leaves it with the HUD, which decides whether to wake it.
 */
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Hud/DebugAids.h"
#include "Game/UI/Hud/GameHud.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Hud/HudTheme.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Text.h"

namespace Game::Authoring
{
void HudBuilder::BuildFrameRateMeter(VantoEngine::Transform* hudCanvas, GameHud* hud)
{
    constexpr Anchors kBottomLeft{Keep::Start, Keep::Start};
    const VantoEngine::Rect rect = Theme::FrameRateMeterRect();
    VantoEngine::UI::Text* text = Label("FrameRateMeter", hudCanvas, rect, "");
    text->set_color(Theme::kTextColour);
    text->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    // Without this the text would catch clicks meant for whatever lies under it.
    text->set_raycastTarget(false);
    VantoEngine::GameObject* holder = text->get_gameObject();
    PlaceAnchored(holder, rect, kBottomLeft);
    auto* meter = holder->AddComponent<FrameRateMeter>();
    meter->label = holder->AddComponent<WidgetKit::KitLabel>();
    meter->sampleCount = Theme::kFrameRateSamples;
    // The meter's Start and Update don't run while its object sleeps, so an unused meter costs no
    // frame time.
    holder->SetActive(false);
    hud->frameRateMeter = holder;
}
} // namespace Game::Authoring
