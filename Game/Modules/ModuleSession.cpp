#include "Game/Modules/ModuleSession.h"

#include <string>

#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
NationStageTable* GetSessionStageTable()
{
    GameSession* session = GameSession::GetCurrent();
    NationStageTable* table = session != nullptr ? session->GetStageTable() : nullptr;
    return VantoEngine::IsAlive(table) ? table : nullptr;
}

WorldCycleManager* GetSessionTierSettings()
{
    GameSession* session = GameSession::GetCurrent();
    WorldCycleManager* settings = session != nullptr ? session->GetWorldCycle() : nullptr;
    return VantoEngine::IsAlive(settings) ? settings : nullptr;
}

Nation* FindNationNamed(const scriptrt::String* name)
{
    GameSession* session = GameSession::GetCurrent();
    const WorldRegistry* registry = session != nullptr ? session->GetWorldRegistry() : nullptr;
    if (name == nullptr || registry == nullptr)
        return nullptr;
    const std::string text = scriptrt::StringToUTF8(name);
    constexpr const char* kSpace = " \t\r\n";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string::npos)
        return nullptr;
    const size_t last = text.find_last_not_of(kSpace);
    return registry->FindNationByName(scriptrt::StringNew(text.substr(first, last - first + 1).c_str()));
}
} // namespace Game
