/*
 * Collects module registration functions in a fixed process-wide list, then sorts and calls them
 * on request.
 */
#include "Runtime/Core/Init/StaticModules.h"

#include <algorithm>
#include <cstdlib>

namespace
{
struct ModuleEntry
{
    StaticModuleRegistration registration;
    int32_t order;
};

// Constant-initialised, so registrars in any unit may add to it before main.
struct ModuleList
{
    ModuleEntry entries[kMaxStaticModules] = {};
    int count = 0;
};
constinit ModuleList s_Modules;
} // namespace

void AddStaticModuleRegistration(StaticModuleRegistration registration, int32_t order)
{
    // With 128 entries stored, the next call exits before writing past the array.
    if (s_Modules.count >= kMaxStaticModules)
        std::_Exit(-1);
    s_Modules.entries[s_Modules.count++] = ModuleEntry{registration, order};
}

void RegisterStaticModules()
{
    // The sort must be stable, or modules of equal order could lose their registration order.
    std::stable_sort(s_Modules.entries, s_Modules.entries + s_Modules.count,
                     [](const ModuleEntry& a, const ModuleEntry& b) { return a.order < b.order; });
    for (int i = 0; i < s_Modules.count; ++i)
        s_Modules.entries[i].registration();
}
