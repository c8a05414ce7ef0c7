/*
 * Holds the single registry pointer: creating while one exists changes nothing, and destroying
 * resets the pointer to null, so that a later create makes a new registry.
 */
#include "Runtime/Graphics/LightProbeProxyVolumes.h"

#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
LightProbeProxyVolumeRegistry* s_ProxyVolumes = nullptr;
} // namespace

LightProbeProxyVolumeRegistry* GetLightProbeProxyVolumeRegistryPtr()
{
    return s_ProxyVolumes;
}

void CreateLightProbeProxyVolumeRegistry()
{
    if (s_ProxyVolumes == nullptr)
        s_ProxyVolumes = VANTO_NEW(LightProbeProxyVolumeRegistry, kMemRenderer)();
}

void DestroyLightProbeProxyVolumeRegistry()
{
    VantoDelete(s_ProxyVolumes, kMemRenderer);
    s_ProxyVolumes = nullptr;
}
