#pragma once

// VantoEngine.AI.NavMeshAgent: the engine's navigation agent; scripts read how far its path has left.

#include "ScriptingAPI/Core/Behaviour.h"

namespace VantoEngine::AI
{
class NavMeshAgent final : public Behaviour
{
    SCRIPTRT_MANAGED_CLASS(NavMeshAgent)
public:
    // +infinity (and an error logged by the engine) for an agent that is not on a navigation mesh.
    float get_remainingDistance();
};
} // namespace VantoEngine::AI
