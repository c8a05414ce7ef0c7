#include "Game/Modules/ShownNationInfo.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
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
    MapCameraController* camera = Checked::Ref(GameSession::GetCurrent(), "the current game session").GetMapCamera();
    shownNation = VantoEngine::IsAlive(camera) ? camera->GetFocusedNation() : nullptr;
    if (VantoEngine::IsAlive(shownNation))
        return shownNation;
    shownNation = GameSession::GetPlayerNationStatic();
    return shownNation;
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
