/*
 * Fills the capability table for a Metal device: fixed limits first, then texture and render
 * texture formats, then sample counts. A few entries come from queries to the device or the shell;
 * the rest are constants. Format tables are written by inclusive index ranges, and entries outside
 * those ranges keep the value the caller's table came with.
 */
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalShell.h"
#include "Shims/GPU/GPUDevice.h"

namespace
{
constexpr int kFeatureSetFamily2v1 = 1; // ASTC textures
constexpr int kFeatureSetFamily3v1 = 4; // depth and stencil resolve
constexpr int kMetalFirstASTCFormat = 48;
constexpr int kMetalLastASTCFormat = 59;

// Both ends are included: 48 to 59 writes twelve entries.
void SetMetalCapsRange(bool* table, int first, int last, bool value)
{
    for (int i = first; i <= last; ++i)
        table[i] = value;
}
} // namespace

void InitMetalGraphicsCaps(GPUDevice& device, GraphicsCaps& caps)
{
    PrintConsoleLog("Initializing Metal device caps: %s\n", device.name().c_str());

    caps.shaderCaps = 40;
    caps.defaultVertexChannelMask = 134; // normal, colour, tangent
    caps.maxAnisotropy = 16;
    caps.maxTextureUnits = 16;
    caps.maxTextureUnitsPerStage = 16;
    caps.maxTextureSize = 4096;
    caps.maxCubeMapSize = 4096;
    caps.maxRenderTextureSize = 4096;
    caps.maxTextureArraySlices = 2048;
    caps.maxMRTs = 4;
    caps.maxRandomWriteTargets = 8;
    caps.npotSupport = 2;
    caps.npotRTSupport = 2;
    caps.activeTier = 1;
    // Has to agree with GfxDeviceMetal::Clear, which turns a depth of 1 into 0 before it opens a
    // pass.
    caps.usesReversedZBuffer = true;
    caps.vendorID = 0;
    caps.rendererID = 0;
    const MetalShellServices& shell = GetMetalShellServices();
    // The shell may leave this service out; the memory size is then 0.
    caps.videoMemoryMB = shell.GetGraphicsMemorySizeMB != nullptr ? float(shell.GetGraphicsMemorySizeMB()) : 0.0f;

    // The query's answer is written either way, so a device without the feature set gets false in
    // the whole range.
    SetMetalCapsRange(caps.supportsTextureFormat, kMetalFirstASTCFormat, kMetalLastASTCFormat,
                      device.supportsFeatureSet(kFeatureSetFamily2v1));
    caps.hasDepthStencilResolve = device.supportsFeatureSet(kFeatureSetFamily3v1);

    SetMetalCapsRange(caps.supportsTextureFormat, 1, 8, true);
    caps.supportsTextureFormat[9] = false;
    SetMetalCapsRange(caps.supportsTextureFormat, 13, 21, true);
    SetMetalCapsRange(caps.supportsTextureFormat, 30, 33, true);
    SetMetalCapsRange(caps.supportsTextureFormat, 41, 47, true);
    SetMetalCapsRange(caps.supportsRenderTextureFormat, 0, 6, true);
    caps.supportsRenderTextureFormat[8] = true;
    SetMetalCapsRange(caps.supportsRenderTextureFormat, 11, 19, true);
    caps.supportsRenderTextureFormat[22] = true;

    caps.rendererString = device.name().c_str();
    caps.vendorString = "Apple";
    caps.driverVersionString = "Metal";
    caps.extraString = "Metal";
    caps.versionString = "Metal";

    // A device without the sample-count query takes every count as supported.
    uint32_t mask = 0;
    const bool answers = device.respondsToSelector("supportsTextureSampleCount:");
    for (int count : {2, 4, 8})
    {
        // The bit number is the sample count itself: 2, 4 and 8 together give 4 + 16 + 256 = 276.
        // A count of 1 has no bit here.
        if (!answers || device.supportsTextureSampleCount(count))
            mask |= 1u << count;
    }
    for (uint32_t& entry : caps.msaaSampleMask)
        entry = mask;
    for (uint32_t& entry : caps.msaaSampleMaskSRGB)
        entry = mask;
    for (uint32_t& entry : caps.msaaDepthSampleMask)
        entry = mask;
}
