#pragma once

// The two session tables the nation modules read most (the stage table, the tier settings): inline here,
// as the rules ask for them over a million times in a game's ten years. Apart from ModuleSession.h, which
// stays declarations only, so only the modules that read these take the session's header.

#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Core/Object.h"

namespace Game
{
inline NationStageTable* GetSessionStageTable()
{
    GameSession* session = GameSession::GetCurrent();
    NationStageTable* table = session != nullptr ? session->GetStageTable() : GetSessionlessModuleWorld().stageTable;
    return VantoEngine::IsAlive(table) ? table : nullptr;
}

inline WorldCycleManager* GetSessionTierSettings()
{
    GameSession* session = GameSession::GetCurrent();
    WorldCycleManager* settings =
        session != nullptr ? session->GetWorldCycle() : GetSessionlessModuleWorld().tierSettings;
    return VantoEngine::IsAlive(settings) ? settings : nullptr;
}
} // namespace Game
