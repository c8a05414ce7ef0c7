#include "Runtime/GfxDevice/NullGfxDevice.h"

#include "Runtime/GfxDevice/GraphicsCaps.h"

void NullGfxDevice::FillCaps(GraphicsCaps& caps)
{
    caps = GraphicsCaps();
    caps.shaderCapsLevel = GraphicsCaps::kMinimumShaderCapsLevel;
    caps.maxTextureSize = GraphicsCaps::kMinimumTextureSize;
    caps.maxRenderTextureSize = GraphicsCaps::kMinimumTextureSize;
    caps.npotSupport = 2;
}
