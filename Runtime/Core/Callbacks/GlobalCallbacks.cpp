#include "Runtime/Core/Callbacks/GlobalCallbacks.h"

#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Init/RuntimeStatic.h"
#include "Runtime/Core/Init/StaticModules.h"

namespace
{
// Held in a function so that a static initialiser of another unit may reach the registry
// before this unit's statics are constructed.
RuntimeStatic<GlobalCallbackRegistry>& Holder()
{
    static RuntimeStatic<GlobalCallbackRegistry> holder(nullptr, nullptr, kRuntimeStaticCreateOnFirstUse, 0,
                                                        kMemManager);
    return holder;
}

// Sets the holder up before main, so that its release is registered among the unit statics.
[[maybe_unused]] RuntimeStatic<GlobalCallbackRegistry>& s_HolderSetUp = Holder();
} // namespace

void GlobalCallbackRegistry::InitializeOnce()
{
    if (m_InitializedOnce)
        return;
    RegisterStaticModules();
    RunInitCallbacks();
    preInitialize.Invoke(this);
    m_InitializedOnce = true;
}

GlobalCallbackRegistry& GetGlobalCallbacks()
{
    return Holder().GetOrCreate();
}

void ReleaseGlobalCallbacks()
{
    Holder().Destroy();
}
