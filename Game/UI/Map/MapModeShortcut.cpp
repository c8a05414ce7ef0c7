/*
 * Finds the current map mode and puts it to the virtual IsAllowedInMode, so a subclass changes
 * what CanUse answers by overriding the range alone.
 */
#include "Game/UI/Map/MapModeShortcut.h"

#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Rules/Map/MapModeController.h"

namespace Game
{
bool MapModeShortcut::CanUse()
{
    const GameSession* session = GameSession::GetCurrent();
    const WorldIndex* world = session != nullptr ? session->GetWorldIndex() : nullptr;
    // The fallback serves only a missing world. A world with a null controller gives mode 0.
    const MapModeController* modes = world != nullptr ? world->GetMapModeController() : MapModeController::GetCurrent();
    return IsAllowedInMode(modes != nullptr ? modes->GetMode() : 0);
}

SCRIPTRT_CLASS(MapModeShortcut, "Game.dll", "Game", "MapModeShortcut", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&MapModeShortcut::IsAllowedInMode>("IsAllowedInMode",
                                                   scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&MapModeShortcut::CanUse>("CanUse");
}
} // namespace Game
