#include "Runtime/Camera/ShadowMapStage.h"

#include <algorithm>
#include <iterator>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/ShadowMapCache.h"
#include "Runtime/Camera/ShadowMapJobHeader.h"
#include "Runtime/Camera/ShadowMapRendering.h"
#include "Runtime/Camera/ShadowMapSetup.h"
#include "Runtime/Camera/ShadowSupport.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/QualitySettings.h"

void RenderShadowMapStage(CullResults& results, ShadowMapCache& cache, ShaderPassContext& context)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    // Where no receiver may sample a map (the device, the build or the quality level rule shadows out), none is drawn.
    // A cull for both stereo eyes leaves its maps to the forward loop, which draws them with the cull's matrices.
    if (results.activeLights == nullptr || quality == nullptr || quality->GetCurrent().shadows == 0 ||
        !ShadowsEnabled(true) || results.cullingParameters.stereo != 0)
        return;
    for (const ActiveLight& light : results.activeLights->lights)
    {
        if (light.shadowSlot < 0 || cache.Find(light.lightData->m_Owner) != nullptr)
            continue;
        // A little larger than the light's bounds, so receivers on its very edge are inside.
        const AABB bounds(
            Vector3f(light.boundsCenter[0], light.boundsCenter[1], light.boundsCenter[2]),
            Vector3f(light.boundsExtents[0] + 0.01f, light.boundsExtents[1] + 0.01f, light.boundsExtents[2] + 0.01f));
        ShadowMapJobHeader* header = PrepareShadowMapJob(results, light, &bounds);
        if (header == nullptr)
            continue;
        CachedShadowMap entry;
        entry.shadowMap = RenderShadowMap(*header, context);
        if (entry.shadowMap != nullptr)
        {
            for (int k = 0; k < kMaxShadowCascades; ++k)
            {
                entry.matrices[k] = header->worldToShadow[k];
                entry.values[k] = header->splitSpheres[k];
            }
            std::copy(std::begin(header->splitDistances), std::end(header->splitDistances), entry.splitDistances);
            entry.cascadeCount = header->cascadeCount;
            cache.Insert(light.lightData->m_Owner, entry);
        }
        ReleaseShadowMapJob(header);
    }
}
