/*
 * Holds the single, constant-initialised EngineCallbacks record that every caller shares.
 */
#include "Runtime/Core/Callbacks/EngineCallbacks.h"

namespace
{
constinit EngineCallbacks s_EngineCallbacks;
}

EngineCallbacks& GetEngineCallbacks()
{
    return s_EngineCallbacks;
}
