#pragma once

#include <cstdint>

// A module's static registration function: it registers the module's callbacks into the
// global callback registry. The core never names a module; each module adds its function to
// this list from a static registrar, and RegisterStaticModules calls them all.
using StaticModuleRegistration = void (*)();

// Adds a module's registration function; `order` fixes the call order (smaller first,
// equal orders in registration order). Beyond kMaxStaticModules the process ends with -1,
// as the init/cleanup registry does, since this runs before main where nothing can report.
void AddStaticModuleRegistration(StaticModuleRegistration registration, int32_t order);

// Calls every module's registration function in order. Run once per global callback
// registry by its one-time initialisation.
void RegisterStaticModules();

constexpr int kMaxStaticModules = 128;

// A module declares one of these at namespace scope.
struct StaticModuleRegistrar
{
    StaticModuleRegistrar(StaticModuleRegistration registration, int32_t order)
    {
        AddStaticModuleRegistration(registration, order);
    }
};
