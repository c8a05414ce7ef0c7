/*
 * Collects the classes' registrations in a fixed array during static initialisation and looks them
 * up by the address of their type record.
 */
#include "Runtime/Objects/ClassImplementation.h"

#include "Runtime/Core/Assert.h"

namespace
{
// Room for every class of the program; filled during static initialisation, read-only afterwards.
constexpr int kMaxClassImplementations = 256;
// Constant-initialised, so the table is ready whichever .cpp file's registrar runs first.
constinit ClassImplementation s_Implementations[kMaxClassImplementations] = {};
constinit int s_ImplementationCount = 0;
} // namespace

bool AddClassImplementation(const ClassImplementation& implementation)
{
    VANTO_ASSERT(s_ImplementationCount < kMaxClassImplementations);
    s_Implementations[s_ImplementationCount++] = implementation;
    return true;
}

const ClassImplementation* FindClassImplementation(const TypeRecord* type)
{
    // If a type was added twice, the first entry wins.
    for (int i = 0; i < s_ImplementationCount; ++i)
    {
        if (s_Implementations[i].type == type)
            return &s_Implementations[i];
    }
    return nullptr;
}
