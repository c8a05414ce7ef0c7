// The native of VantoEngine.AI.NavMeshAgent: scripts read how far the agent's path has left.
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

namespace
{
float NavMeshAgent_get_remainingDistance(ScriptingObject* self)
{
    return RequireNativeObject<NavMeshAgent>(self)->GetRemainingDistance();
}

const InternalCallEntry kNavMeshAgentCalls[] = {
    {"get_remainingDistance", reinterpret_cast<const void*>(&NavMeshAgent_get_remainingDistance)},
};
const InternalCallRegistrar s_NavMeshAgentCalls("VantoEngine.AI.NavMeshAgent", kNavMeshAgentCalls);
} // namespace
