/*
 * Hands a script's question about the path left to the engine's native, passing the agent as the
 * only argument, and registers the sealed class with the script runtime under Behaviour.
 */
#include "ScriptingAPI/AI/NavMeshAgent.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine::AI
{
namespace
{
const Binding::InternalCall<float(NavMeshAgent*)>
    s_NavMeshAgentGetRemainingDistance("VantoEngine.AI.NavMeshAgent::get_remainingDistance()");
} // namespace

float NavMeshAgent::get_remainingDistance()
{
    return s_NavMeshAgentGetRemainingDistance(this);
}

SCRIPTRT_CLASS(NavMeshAgent, "VantoEngine.dll", "VantoEngine.AI", "NavMeshAgent", Behaviour)
{
    c.Sealed();
    c.AddMethod<&NavMeshAgent::get_remainingDistance>("get_remainingDistance");
}
} // namespace VantoEngine::AI
