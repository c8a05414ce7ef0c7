#pragma once

#include "Runtime/Core/Callbacks/CallbackArray.h"

// Through these lists the optional modules hook their set-up and clean-up into engine
// start-up and shutdown without the core calling them directly. Main thread only.
struct GlobalCallbackRegistry
{
    CallbackArray<> initialized; // invoked by start-up right after the one-time initialisation
    CallbackArray<> registered;  // each module registers a no-op; never invoked
    CallbackArray<> cleanup;     // invoked by engine clean-up
    CallbackArray<GlobalCallbackRegistry*> preInitialize;

    // The first time only: runs every module's static registration (RegisterStaticModules),
    // then the pending init functions of the init and cleanup registry, then invokes
    // preInitialize with this registry.
    void InitializeOnce();

private:
    bool m_InitializedOnce = false;
};

// The process-wide registry, created on first use (from a module registration or from
// start-up) and released by the init and cleanup registry's clean-up phase.
GlobalCallbackRegistry& GetGlobalCallbacks();
// Frees the registry now; the next GetGlobalCallbacks creates a fresh one.
void ReleaseGlobalCallbacks();
