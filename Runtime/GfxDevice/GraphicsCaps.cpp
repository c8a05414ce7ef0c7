/*
 * Holds the process-wide capability record and the steps around its life: completing it after
 * device creation, judging whether the device meets the engine's minimum, and freeing its texts.
 * FinishDeviceInit settles the rendering path flags before it invokes the finished callbacks, so
 * listeners read final values. The requirement check and the memory estimate work only from their
 * arguments and change no shared state.
 */
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <utility>

#include "Runtime/Core/Init/RuntimeStatic.h"
#include "Runtime/Core/Strings/Format.h"
#include "Shims/OS/Device.h"

namespace
{
// The graphics-device label ("GfxDevice" in the label names).
constexpr MemLabelIdentifier kGraphicsCapsMemLabel = 23;
RuntimeStatic<GraphicsCaps> gGraphicsCaps("GraphicsCaps", "gGraphicsCaps", kRuntimeStaticCreateAtInit, 0,
                                          kGraphicsCapsMemLabel);
// Constant-initialised, so listeners can register even from another file's static initialiser.
constinit CallbackArray<> s_GraphicsCapsFinished;

constexpr uint32_t kRenderingPath2MinimumMemoryMB = 450;
} // namespace

CallbackArray<>& GetGraphicsCapsFinishedCallbacks()
{
    return s_GraphicsCapsFinished;
}

GraphicsCaps& GetGraphicsCaps()
{
    // Created by the init table; code that runs before it (or a program without it) still gets a record.
    return gGraphicsCaps.GetOrCreate();
}

// Exact powers stay as they are: 3000 MB rounds up to 4096 and gives 1024, while 2048 gives 512.
// Inputs of 1 and 2 give 0 through the integer division.
uint32_t GetVideoMemoryMBForPhysicalMemory(uint32_t physicalMemoryMB)
{
    if (physicalMemoryMB == 0)
        return 0;
    // 64 bits wide because inputs above 2^31 need 2^32, which would wrap to 0 in 32 bits and keep
    // the loop from ending.
    uint64_t power = 1;
    while (power < physicalMemoryMB)
        power <<= 1;
    return static_cast<uint32_t>(power / 4);
}

void GraphicsCaps::FinishDeviceInit(GraphicsCaps& caps)
{
    FinishDeviceInit(caps, static_cast<uint32_t>(osshim::GetPhysicalMemoryBytes() / 1048576u));
}

void GraphicsCaps::FinishDeviceInit(GraphicsCaps& caps, uint32_t physicalMemoryMB)
{
    // Unknown memory (0) does not rule the path out; only a known amount below the minimum does.
    caps.renderingPath2Supported = caps.shaderCaps >= 30 && caps.canUseRenderingPath2 &&
                                   (physicalMemoryMB == 0 || physicalMemoryMB >= kRenderingPath2MinimumMemoryMB);
    caps.renderingPath3Supported = false;
    // Must stay last, since listeners copy the flags set above.
    s_GraphicsCapsFinished.Invoke();
}

void GraphicsCaps::ReleaseStrings()
{
    EngineString* texts[] = {&rendererString, &vendorString, &extraString, &versionString, &driverVersionString};
    // The swap moves the old text into a temporary, which releases it at the end of the statement.
    for (EngineString* text : texts)
        EngineString().swap(*text);
}

// The first failed check decides the message, so missing linear support is reported ahead of a
// version that is too low.
EngineString CheckGraphicsRequirements(const GraphicsCaps& caps, uint32_t rendererKind, int32_t activeColorSpace)
{
    const char* renderer = caps.rendererString.c_str();
    if (!caps.supportsLinearRendering && rendererKind != 4 && activeColorSpace == 1)
        return Format("Your GPU (%s) or driver doesn't support linear rendering", renderer);
    // Major and minor become one number, so 3.1 is 31 and `version <= 30` rejects everything below
    // 3.1.
    const int version = caps.glMajorVersion * 10 + caps.glMinorVersion;
    if (rendererKind == 8 || rendererKind == 11)
    {
        switch (caps.glesLevel)
        {
        case 3:
        case 4:
            if (version <= 30)
                return Format(
                    "OpenGL ES 3.1 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i",
                    renderer, caps.glMajorVersion, caps.glMinorVersion);
            break;
        case 1:
            if (version <= 19)
                return Format(
                    "OpenGL ES 2.0 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i",
                    renderer, caps.glMajorVersion, caps.glMinorVersion);
            break;
        case 2:
            // Version 0 means no number to quote, so this message leaves it out.
            if (version == 0)
                return Format("Your GPU (%s) or driver doesn't support OpenGL ES 3", renderer);
            if (version <= 29)
                return Format(
                    "OpenGL ES 3.0 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i",
                    renderer, caps.glMajorVersion, caps.glMinorVersion);
            break;
        // Other levels set no minimum version here.
        default:
            break;
        }
        return EngineString();
    }
    if (rendererKind == 17 && version < 32)
        return Format("OpenGL 3.2 is required. Your GPU (%s) or OpenGL drivers only supports OpenGL %i.%i", renderer,
                      caps.glMajorVersion, caps.glMinorVersion);
    return EngineString();
}
