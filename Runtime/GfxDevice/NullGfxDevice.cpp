#include "Runtime/GfxDevice/NullGfxDevice.h"

#include "Runtime/GfxDevice/GraphicsCaps.h"

void NullGfxDevice::FillCaps(GraphicsCaps& caps)
{
    caps = GraphicsCaps();
    caps.shaderCaps = 30;
    caps.maxTextureSize = 2048;
    caps.maxRenderTextureSize = 2048;
    caps.npotSupport = 2;
}
