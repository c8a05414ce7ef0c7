#pragma once

#include <cstdint>

// Light-probe proxy volumes: no proxy-volume component exists in this build, so the registry stays empty
// and every renderer that asks gets no volume.
class LightProbeProxyVolumeRegistry
{
public:
    // The frame's pass over the volumes.
    void Update() {}
    int FindVolumeIndex(int32_t /*rendererInstanceID*/) const { return -1; }
    int GetVolumeCount() const { return 0; }
};
// Made and freed with the light manager; null outside its lifetime.
LightProbeProxyVolumeRegistry* GetLightProbeProxyVolumeRegistryPtr();
void CreateLightProbeProxyVolumeRegistry();
void DestroyLightProbeProxyVolumeRegistry();
