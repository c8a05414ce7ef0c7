#include "Game/Rules/Computer/NationRule.h"

#include "Game/Rules/Computer/NationController.h"
#include "ScriptingAPI/Core/Object.h"

namespace Game
{
Nation* NationRule::GetNation() const
{
    return VantoEngine::IsAlive(controller) ? controller->GetNation() : nullptr;
}

SCRIPTRT_CLASS(NationRule, "Game.dll", "Game", "NationRule", VantoEngine::NovaBehaviour) {}
} // namespace Game
