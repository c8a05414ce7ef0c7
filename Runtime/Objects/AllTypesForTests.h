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

// The record of a class that only a test or a benchmark defines; it is not entered in the registry.
inline TypeRecord MakeTestTypeRecord(const char* name, int32_t size)
{
    TypeRecord record{};
    record.className = name;
    record.classNamespace = "";
    record.size = size;
    record.persistentTypeID = -1;
    return record;
}
