#include "Game/Modules/ShownNationInfo.h"

#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapCameraController.h"

namespace Game
{
void ShownNationInfo::CacheSession()
{
    session = GameSession::GetCurrent();
}

bool ShownNationInfo::HasSession() const
{
    return VantoEngine::IsAlive(session);
}

Nation* ShownNationInfo::GetFocusedOrPlayerNation()
{
    GameSession* current = GameSession::GetCurrent();
    MapCameraController* camera = current != nullptr ? current->GetMapCamera() : nullptr;
    Nation* focused = VantoEngine::IsAlive(camera) ? camera->GetFocusedNation() : nullptr;
    lastShown = focused != nullptr ? focused : GameSession::GetPlayerNationStatic();
    return lastShown;
}

Nation* ShownNationInfo::GetShownNation(bool usePlayer)
{
    return usePlayer ? GameSession::GetPlayerNationStatic() : GetFocusedOrPlayerNation();
}

SCRIPTRT_CLASS(ShownNationInfo, "Game.dll", "Game", "ShownNationInfo", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&ShownNationInfo::Awake>("Awake");
}
} // namespace Game
