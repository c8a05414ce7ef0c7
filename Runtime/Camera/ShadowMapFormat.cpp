/*
 * Picks a shadow map's format from the device's capability record: point lights search a list of
 * colour formats, other lights go by one flag.
 */
#include "Runtime/Camera/ShadowMapFormat.h"

#include "Runtime/Camera/Light.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"

int32_t ChooseShadowMapFormat(const GraphicsCaps& caps, int32_t lightType)
{
    if (lightType == kLightPoint)
    {
        constexpr int32_t kRFloat = 14;
        constexpr int32_t kRGFloat = 12;
        constexpr int32_t kRHalf = 15;
        // The order is the preference: with 12 and 15 supported but not 14, the answer is 12.
        for (int32_t format : {kRFloat, kRGFloat, kRHalf})
        {
            if (caps.supportsRenderTextureFormat[format])
                return format;
        }
        return kShadowMapFormatNone;
    }
    return caps.hasNativeShadowMap ? kRTFormatShadowMap : kRTFormatDepth;
}
