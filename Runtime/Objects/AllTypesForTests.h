#pragma once

#include "Runtime/Objects/RegisteredTypes.h"

// Tests run without the engine's start-up; the first call registers and numbers every class
// as the start without graphics does.
inline void EnsureAllTypesInitialized()
{
    static bool s_Initialized = false;
    if (s_Initialized)
        return;
    s_Initialized = true;
    RegisterAllTypes(GetTypeRegistry());
    GetTypeRegistry().InitializeAllTypes();
}
