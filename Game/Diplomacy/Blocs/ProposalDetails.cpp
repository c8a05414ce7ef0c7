/*
 * Builds the record and the answer as script objects and passes a late answer on to the bloc
 * manager. An answer holds both nations and the manager from New until Accept or Decline reads
 * them.
 */
#include "Game/Diplomacy/Blocs/ProposalDetails.h"

#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ProposalDetails* ProposalDetails::New()
{
    return static_cast<ProposalDetails*>(scriptrt::ObjectNew(StaticClass()));
}

ProposalAnswer* ProposalAnswer::New(Nation* proposer, Nation* target, BlocManager* manager)
{
    auto* answer = static_cast<ProposalAnswer*>(scriptrt::ObjectNew(StaticClass()));
    answer->proposer = proposer;
    answer->target = target;
    answer->manager = manager;
    return answer;
}

// The answer may come after the manager has gone with its session: then it does nothing.
void ProposalAnswer::Accept() const
{
    if (VantoEngine::IsAlive(manager))
        manager->AcceptProposal(proposer, target);
}

void ProposalAnswer::Decline() const
{
    // Declining hands over the proposer alone; the stored target matters just to Accept.
    if (VantoEngine::IsAlive(manager))
        manager->DeclineProposal(proposer);
}

SCRIPTRT_CLASS(ProposalDetails, "Game.dll", "Game", "ProposalDetails", scriptrt::ManagedObject) {}

SCRIPTRT_CLASS(ProposalAnswer, "Game.dll", "Game", "ProposalAnswer", scriptrt::ManagedObject) {}
} // namespace Game
