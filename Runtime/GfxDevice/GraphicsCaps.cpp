#include "Runtime/GfxDevice/GraphicsCaps.h"

#include "Runtime/Core/Strings/Format.h"

namespace
{
// Constant-initialised: readable before any start-up code runs.
constinit GraphicsCaps s_GraphicsCaps;
} // namespace

GraphicsCaps& GetGraphicsCaps()
{
    return s_GraphicsCaps;
}

EngineString CheckGPUSupport(const GraphicsCaps& caps)
{
    if (caps.shaderCapsLevel < GraphicsCaps::kMinimumShaderCapsLevel)
        return Format("the device supports shader level %d, at least %d is needed", caps.shaderCapsLevel,
                      GraphicsCaps::kMinimumShaderCapsLevel);
    if (caps.maxTextureSize < GraphicsCaps::kMinimumTextureSize)
        return Format("the device supports textures of %d pixels, at least %d are needed", caps.maxTextureSize,
                      GraphicsCaps::kMinimumTextureSize);
    return EngineString();
}
