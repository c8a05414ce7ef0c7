#include "Game/Diplomacy/Rebellions/RebellionStartContext.h"

#include <algorithm>

#include "Game/Diplomacy/Rebellions/RebellionManager.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Modules/ModuleSession.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
RebellionStartContext* RebellionStartContext::New(War* war, const GameList<PeaceTerm*>& terms,
                                                  RebellionManager* manager)
{
    auto* context = static_cast<RebellionStartContext*>(scriptrt::ObjectNew(StaticClass()));
    context->InitAction();
    context->war = war;
    context->terms = terms;
    context->manager = manager;
    return context;
}

void RebellionStartContext::Confirm()
{
    // A second press, or a war ended (or restored from a save) before the answer, has no front to make.
    // The session's own manager: after a load the war's is the game played before.
    const WarManager* wars = GetSessionWarManager();
    if (war == nullptr || wars == nullptr || war->GetLink() != nullptr ||
        std::find(wars->GetWars().begin(), wars->GetWars().end(), war) == wars->GetWars().end())
        return;
    war->CreateRebellionLink(terms)->Start();
}

bool RebellionStartContext::Open()
{
    return VantoEngine::IsAlive(manager) && manager->FocusWarAttacker(war);
}

SCRIPTRT_CLASS(RebellionStartContext, "Game.dll", "Game", "RebellionStartContext", NotificationAction) {}
} // namespace Game
