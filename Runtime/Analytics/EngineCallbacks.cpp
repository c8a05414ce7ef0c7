/*
 * Holds the one shared EngineCallbacks object, constant-initialized so that it is ready before
 * dynamic initializers run.
 */
#include "Runtime/Analytics/EngineCallbacks.h"

namespace
{
constinit EngineCallbacks s_EngineCallbacks;
}

EngineCallbacks& GetEngineCallbacks()
{
    return s_EngineCallbacks;
}
