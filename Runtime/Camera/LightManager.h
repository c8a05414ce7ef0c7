#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Graphics/LightProbeProxyVolumes.h"
#include "Runtime/Objects/ListNode.h"

class Light;
class SharedLightData;

// Every light that is enabled on an active game object, in the order they were added. Created when the
// render settings' class initialises and freed at its clean-up. Main thread only.
class LightManager
{
public:
    LightManager() = default;
    LightManager(const LightManager&) = delete;
    LightManager& operator=(const LightManager&) = delete;

    // Appends the light, taking it out of any list it is in.
    void AddLight(Light& light);
    void RemoveLight(Light& light);

    List<Light>& GetAllLights() { return m_Lights; }
    size_t CountLights() const { return m_Lights.size_slow(); }

    // Over the listed directional lights, the one FindMainLight picks; null without one.
    Light* GetBrightestDirectionalLight();
    // The listed lights of that type whose culling mask has bit (layer mod 32).
    std::vector<Light*> GetLightsOfTypeInLayer(int32_t type, int32_t layer);

private:
    List<Light> m_Lights;
};

void CreateLightManager();
void DestroyLightManager();
// Null outside the render settings' class lifetime.
LightManager* GetLightManagerPtr();
LightManager& GetLightManager();

// A real-time light the camera's mask admits: not an area light, not baked unless its bake mode is 1,
// lighting a layer of the mask, bright enough and not of zero size.
bool IsRealtimeLight(const SharedLightData& light, uint32_t cullingMask);
// The index of the light of greatest score (intensity × luminance of its colour, ×16 with shadows), the
// first among equals; lights of render mode 2 never win. -1 without a candidate.
int FindMainLight(const SharedLightData* const* lights, int count);
// Intensity × (0.3 r + 0.59 g + 0.11 b) of the stored colour.
float GetLightLuminance(const SharedLightData& light);
