/*
 * Looks up the current session's stage ladder on every call, keeping no pointer of its own.
 */
#include "Game/UI/Items/StageSource.h"

#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
scriptrt::List<KeyedEntry*>* StageSource::GetStages() const
{
    GameSession* session = GameSession::GetCurrent();
    WorldCycleManager* ladder = session != nullptr ? session->GetWorldCycle() : nullptr;
    // This hands out the ladder's own list, not a copy, so callers see later changes to it.
    return VantoEngine::IsAlive(ladder) ? ladder->entries : nullptr;
}

SCRIPTRT_CLASS(StageSource, "Game.dll", "Game", "StageSource", VantoEngine::NovaBehaviour) {}
} // namespace Game
