/*
 * Ties a controller to its nation and runs the nation's rules day by day. BindToNation has to
 * succeed before Register, which takes effect only with a live nation. Tick then chooses between
 * peace and war, and Run executes the live rules of a list in order.
 */
#include "Game/Rules/Computer/NationController.h"

#include "Game/Data/Keys.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Computer/NationRule.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
int32_t NationController::s_TimeGroup = 0;

bool NationController::BindToNation(Nation* target, const WorldRegistry* registry)
{
    // A given target wins over the name: if it is no longer alive the binding fails, without a
    // search by name.
    if (target == nullptr && registry != nullptr)
        target = registry->FindNationByName(controllerName);
    if (!Nation::IsAlive(target))
    {
        GameLog::Warning(std::string(Keys::kControllerWithoutNationText) +
                         (controllerName != nullptr ? scriptrt::StringToUTF8(controllerName) : std::string()));
        return false;
    }
    nation = target;
    nation->SetController(this);
    get_transform()->SetParent(nation->get_transform(), false);
    return true;
}

NationRule* NationController::FindBehaviour(int32_t kind) const
{
    // A destroyed rule is passed over, so a later live one of the same kind can still be found.
    for (const GameList<NationRule*>* rules : {&firstRules, &secondRules})
        for (NationRule* rule : *rules)
            if (VantoEngine::IsAlive(rule) && rule->GetKind() == kind)
                return rule;
    return nullptr;
}

void NationController::Run(const GameList<NationRule*>& rules)
{
    // By index: a rule may end its nation's day, never the list.
    for (size_t i = 0; i < rules.size(); ++i)
        if (NationRule* rule = rules[i]; VantoEngine::IsAlive(rule))
            rule->Execute();
}

void NationController::RunFirst()
{
    Run(firstRules);
}

void NationController::RunSecond()
{
    Run(secondRules);
}

void NationController::Register()
{
    registered = Nation::IsAlive(nation);
}

void NationController::Tick()
{
    // A nation can go while its controller stays registered, so this is asked again on each tick.
    if (!Nation::IsAlive(nation) || nation->IsRemoved())
        return;
    if (nation->IsAtWar())
        OnWarDay();
    else
        OnPeaceDay();
}

SCRIPTRT_CLASS(NationController, "Game.dll", "Game", "NationController", VantoEngine::NovaBehaviour) {}
} // namespace Game
