/*
 * Keeps lights in a linked list and answers questions about them: which directional light is
 * brightest, which lights of a type reach a layer, which count as real-time. The list links nodes
 * that the lights themselves provide, so the manager owns no light. One manager exists between
 * CreateLightManager and DestroyLightManager. FindMainLight holds the scoring that
 * GetBrightestDirectionalLight relies on.
 */
#include "Runtime/Camera/LightManager.h"

#include "Runtime/Camera/Light.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
LightManager* s_LightManager = nullptr;
} // namespace

void LightManager::AddLight(Light& light)
{
    m_Lights.push_back(light.GetListNode());
}

void LightManager::RemoveLight(Light& light)
{
    light.GetListNode().RemoveFromList();
}

Light* LightManager::GetBrightestDirectionalLight()
{
    // Parallel lists: the index FindMainLight returns for data picks the same light in lights.
    std::vector<Light*> lights;
    std::vector<const SharedLightData*> data;
    for (Light& light : m_Lights)
    {
        if (light.GetLightData().m_Type != kLightDirectional)
            continue;
        lights.push_back(&light);
        data.push_back(&light.GetLightData());
    }
    const int index = FindMainLight(data.data(), static_cast<int>(data.size()));
    return index >= 0 ? lights[static_cast<size_t>(index)] : nullptr;
}

std::vector<Light*> LightManager::GetLightsOfTypeInLayer(int32_t type, int32_t layer)
{
    std::vector<Light*> result;
    // Masking keeps the shift within 0 to 31: layer 33 tests bit 1.
    const uint32_t bit = 1u << (static_cast<uint32_t>(layer) & 31u);
    for (Light& light : m_Lights)
    {
        const SharedLightData& data = light.GetLightData();
        if (data.m_Type == type && (data.m_CullingMask & bit) != 0)
            result.push_back(&light);
    }
    return result;
}

void CreateLightManager()
{
    if (s_LightManager == nullptr)
        s_LightManager = VANTO_NEW(LightManager, kMemRenderer)();
    CreateLightProbeProxyVolumeRegistry();
}

void DestroyLightManager()
{
    VantoDelete(s_LightManager, kMemRenderer);
    s_LightManager = nullptr;
    DestroyLightProbeProxyVolumeRegistry();
}

LightManager* GetLightManagerPtr()
{
    return s_LightManager;
}

LightManager& GetLightManager()
{
    VANTO_ASSERT(s_LightManager != nullptr);
    return *s_LightManager;
}

bool IsRealtimeLight(const SharedLightData& light, uint32_t cullingMask)
{
    if (light.m_Type == kLightArea)
        return false;
    if (light.m_BakedIndex >= 0 && light.m_Lightmapping != 1)
        return false;
    if ((light.m_CullingMask & cullingMask) == 0 || light.m_Intensity < 0.001f)
        return false;
    // Range and angle are checked just for the types that use them, so a directional light passes
    // with a range of 0.
    if (light.m_Type == kLightSpot && (light.m_Range < 0.001f || light.m_SpotAngle < 0.001f))
        return false;
    if (light.m_Type == kLightPoint && light.m_Range < 1e-8f)
        return false;
    return true;
}

float GetLightLuminance(const SharedLightData& light)
{
    return light.m_Intensity * (0.3f * light.m_Color.r + 0.59f * light.m_Color.g + 0.11f * light.m_Color.b);
}

int FindMainLight(const SharedLightData* const* lights, int count)
{
    int best = -1;
    // Starting below zero lets a light of score 0 win when nothing scores higher.
    float bestScore = -1.0f;
    for (int i = 0; i < count; ++i)
    {
        const SharedLightData& light = *lights[i];
        if (light.m_RenderMode == kLightRenderModeNotImportant)
            continue;
        // Shadows outweigh a good deal of brightness: a white shadowed light of intensity 0.1
        // scores 1.6 and beats an unshadowed white one of intensity 1.5.
        float score = GetLightLuminance(light);
        if (light.m_Shadows.m_Type != 0)
            score *= 16.0f;
        if (score > bestScore)
        {
            bestScore = score;
            best = i;
        }
    }
    return best;
}
