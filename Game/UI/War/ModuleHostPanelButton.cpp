/*
 * Gates the button on its marker. SetKey stores the type and has RefreshMarker set the marker, and
 * OnClick reads the marker's active state before it passes the type to the player's host. The host
 * is looked up afresh on both paths, so no pointer to it is kept between calls.
 */
#include "Game/UI/War/ModuleHostPanelButton.h"

#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/NationModuleHost.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
namespace
{
NationModuleHost* PlayerModuleHost()
{
    Nation* player = GameSession::GetPlayerNationStatic();
    return Nation::IsAlive(player) ? player->GetModuleHost() : nullptr;
}
} // namespace

void ModuleHostPanelButton::SetKey(UnitType* value)
{
    key = value;
    RefreshMarker();
}

void ModuleHostPanelButton::RefreshMarker()
{
    if (!VantoEngine::IsAlive(markerObject))
        return;
    const NationModuleHost* host = PlayerModuleHost();
    // A row without a type, or a game without a living player, counts as marked too.
    const bool shown = key == nullptr || host == nullptr || host->FindItem(key) == nullptr;
    if (markerObject->get_activeSelf() != shown)
        markerObject->SetActive(shown);
}

void ModuleHostPanelButton::OnClick()
{
    // With no live marker the tap goes on to the host.
    if (VantoEngine::IsAlive(markerObject) && markerObject->get_activeSelf())
        return;
    if (NationModuleHost* host = key != nullptr ? PlayerModuleHost() : nullptr)
        host->OpenUnitDetail(key);
}

SCRIPTRT_CLASS(ModuleHostPanelButton, "Game.dll", "Game", "ModuleHostPanelButton", VantoEngine::NovaBehaviour)
{
    using Self = ModuleHostPanelButton;
    c.AddField("markerObject", &Self::markerObject);
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
