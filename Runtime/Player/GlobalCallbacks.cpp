#include "Runtime/Player/GlobalCallbacks.h"

#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
// The memory manager raises every alignment to at least 16, the holder's alignment.
constinit GlobalCallbackRegistry* s_GlobalCallbacks = nullptr;

// Created on first use; released with the other process-wide objects at clean-up.
const InitCleanupRegistrar s_ReleaseAtCleanup(
    nullptr, [](void*) { ReleaseGlobalCallbacks(); }, 0);
} // namespace

void GlobalCallbackRegistry::InitializeOnce()
{
    if (m_InitializedOnce)
        return;
    RunInitCallbacks();
    preInitialize.Invoke(this);
    m_InitializedOnce = true;
}

GlobalCallbackRegistry& GetGlobalCallbacks()
{
    if (s_GlobalCallbacks == nullptr)
        s_GlobalCallbacks = VANTO_NEW(GlobalCallbackRegistry, kMemManager)();
    return *s_GlobalCallbacks;
}

void ReleaseGlobalCallbacks()
{
    VantoDelete(s_GlobalCallbacks, kMemManager);
    s_GlobalCallbacks = nullptr;
}
