/*
 * Shows a nation's name, flag and detail on a button and moves the map camera to the capital on a
 * click. The content and the nation are set apart from each other: changing the nation does not
 * redraw the texts, so a caller that swaps it has to call a content setter too.
 */
#include "Game/UI/Hud/NationShortcutButton.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Packages/TextMesh/MeshText.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void NationShortcutButton::SetContent(scriptrt::String* name, VantoEngine::Sprite* flag)
{
    if (VantoEngine::IsAlive(label))
        label->set_text(name);
    if (VantoEngine::IsAlive(flagImage))
        flagImage->set_sprite(flag);
}

// The shorter overload leaves the detail texts alone, so a detail from an earlier call stays until
// this one replaces it.
void NationShortcutButton::SetContent(scriptrt::String* name, VantoEngine::Sprite* flag, scriptrt::String* detail)
{
    SetContent(name, flag);
    if (VantoEngine::IsAlive(detailText))
        detailText->set_text(detail);
    if (VantoEngine::IsAlive(detailMeshText))
        detailMeshText->set_text(detail);
}

void NationShortcutButton::OnClick()
{
    // A missing or destroyed nation gives a null capital, so the one check below covers both
    // cases.
    ProvinceView* capital = VantoEngine::IsAlive(nation) ? nation->GetCapitalView() : nullptr;
    const GameSession* session = GameSession::GetCurrent();
    MapCameraController* camera = session != nullptr ? session->GetMapCamera() : nullptr;
    if (!VantoEngine::IsAlive(capital) || !VantoEngine::IsAlive(camera))
        return;
    camera->MoveTo(capital->GetAnchorPosition());
}

SCRIPTRT_CLASS(NationShortcutButton, "Game.dll", "Game", "NationShortcutButton", NationComponent)
{
    using Self = NationShortcutButton;
    c.AddField("flagImage", &Self::flagImage);
    c.AddField("detailText", &Self::detailText);
    c.AddField("detailMeshText", &Self::detailMeshText);
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
