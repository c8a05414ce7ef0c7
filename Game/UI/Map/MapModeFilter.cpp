/*
 * Looks up the current map mode through session, world index and mode controller, stopping at the
 * first null, and lets the virtual IsActiveInMode judge it. A subclass therefore changes the
 * answer by overriding that method alone.
 */
#include "Game/UI/Map/MapModeFilter.h"

#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Rules/Map/MapModeController.h"

namespace Game
{
bool MapModeFilter::IsActiveInCurrentMode()
{
    const GameSession* session = GameSession::GetCurrent();
    const WorldIndex* index = session != nullptr ? session->GetWorldIndex() : nullptr;
    const MapModeController* modes = index != nullptr ? index->GetMapModeController() : nullptr;
    return modes != nullptr && IsActiveInMode(modes->GetMode());
}

SCRIPTRT_CLASS(MapModeFilter, "Game.dll", "Game", "MapModeFilter", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&MapModeFilter::IsActiveInMode>("IsActiveInMode", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace Game
