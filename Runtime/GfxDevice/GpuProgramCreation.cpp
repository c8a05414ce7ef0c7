/*
 * Decides whether a program type code fits a device kind, and routes creation to the factory
 * registered for that back-end. The support check and the creation path apply the same kind and
 * capability tests, but creation also needs a registered factory and gives null without one. The
 * two factory pointers are the state shared between threads here. The factory receives the
 * caller's output struct, whose parameters and input mask are allocated on first request and later
 * freed by the release function.
 */
#include "Runtime/GfxDevice/GpuProgramCreation.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Constant initialization sets the null before any dynamic initializer runs, so a factory
// registered during static start-up is not overwritten.
constinit std::atomic<GpuProgramFactory> s_GlslGpuProgramFactory{nullptr};
constinit std::atomic<GpuProgramFactory> s_MetalGpuProgramFactory{nullptr};

bool IsGlslDeviceKind(GfxDeviceRenderer kind)
{
    return kind == kGfxRendererOpenGLES20 || kind == kGfxRendererOpenGLES3x || kind == kGfxRendererOpenGLCore;
}

bool IsGlslProgramType(int type)
{
    return type >= 2 && type <= 8;
}

bool IsForeignProgramType(int type)
{
    return type == 1 || (type >= 9 && type <= 22);
}

bool IsMetalProgramType(int type)
{
    return type == 23 || type == 24;
}

constexpr int kGpuProgramTypeNone = 25;

bool CapsListGlslProgramType(const GraphicsCaps& caps, int type)
{
    // The clamp keeps a count larger than the array from reading past its end, and a count of zero
    // or less lists nothing. With a count of 2 and entries 4 and 5, type 5 is found and type 8 is
    // not.
    const int count = std::min(caps.glesProgramTypeCount, static_cast<int32_t>(GraphicsCaps::kMaxProgramTypes));
    for (int i = 0; i < count; ++i)
    {
        if (caps.glesProgramTypes[i] == type)
            return true;
    }
    return false;
}
} // namespace

GpuProgramParameters& CreateGpuProgramOutput::GetOrCreateParams()
{
    if (params == nullptr)
        params = VANTO_NEW(GpuProgramParameters, kMemGfxDevice)();
    return *params;
}

int32_t& CreateGpuProgramOutput::GetOrCreateInputMask()
{
    // The mask starts at zero once. Later calls return the same integer, so bits already written
    // to it survive.
    if (inputMask == nullptr)
        inputMask = VANTO_NEW(int32_t, kMemGfxDevice)(0);
    return *inputMask;
}

void ReleaseCreateGpuProgramOutput(CreateGpuProgramOutput& output)
{
    // The exchange leaves the field null, so an output that is used again allocates a new object
    // instead of handing out the deleted one. The label has to match the one used at allocation.
    VantoDelete(std::exchange(output.params, nullptr), kMemGfxDevice);
    VantoDelete(std::exchange(output.inputMask, nullptr), kMemGfxDevice);
}

int CheckGpuProgramTypeSupport(int type, GfxDeviceRenderer deviceKind, const GraphicsCaps& caps)
{
    // This comes before the type tests, so the null device accepts even types 9 and 25, which the
    // tests below refuse elsewhere.
    if (deviceKind == kGfxRendererNull)
        return kGpuProgramTypeSupported;
    if (IsForeignProgramType(type))
        return kGpuProgramTypeUnsupported;
    // The device kind alone is not enough: on an OpenGL ES 3 device whose capabilities list just
    // type 5, type 4 is unsupported.
    if (IsGlslProgramType(type))
        return IsGlslDeviceKind(deviceKind) && CapsListGlslProgramType(caps, type) ? kGpuProgramTypeSupported
                                                                                   : kGpuProgramTypeUnsupported;
    if (IsMetalProgramType(type))
        return deviceKind == kGfxRendererMetal ? kGpuProgramTypeSupported : kGpuProgramTypeUnsupported;
    if (type == kGpuProgramTypeNone)
        return kGpuProgramTypeUnsupported;
    // Codes outside 1 to 25, such as 0 or 26, end up here.
    return kGpuProgramTypeSupported;
}

int CheckGpuProgramTypeSupport(int type)
{
    // Before a device exists nothing can be created, and nothing is refused either.
    const GfxDevice* device = GetUncheckedRealGfxDevice();
    return CheckGpuProgramTypeSupport(type, device != nullptr ? device->GetRenderer() : kGfxRendererNull,
                                      GetGraphicsCaps());
}

GpuProgram* CreateGpuProgramOfType(GfxDeviceRenderer deviceKind, const GraphicsCaps& caps, int type,
                                   const GpuProgramSource* source, CreateGpuProgramOutput* output)
{
    // These known codes yield null silently, before the warning at the end that is meant for
    // unrecognised ones.
    if (IsForeignProgramType(type) || type == kGpuProgramTypeNone)
        return nullptr;
    if (IsGlslProgramType(type))
    {
        // One load into a local makes the null test and the call use the same pointer even if
        // another thread swaps the factory in between. Acquire pairs with the release half of the
        // exchange in the setter, so data written before registration is visible to the factory.
        const GpuProgramFactory factory = s_GlslGpuProgramFactory.load(std::memory_order_acquire);
        if (factory == nullptr || !IsGlslDeviceKind(deviceKind) || !CapsListGlslProgramType(caps, type))
            return nullptr;
        return factory(type, source, output);
    }
    if (IsMetalProgramType(type))
    {
        const GpuProgramFactory factory = s_MetalGpuProgramFactory.load(std::memory_order_acquire);
        if (factory == nullptr || deviceKind != kGfxRendererMetal)
            return nullptr;
        return factory(type, source, output);
    }
    ReportLogMessage("GpuProgram creation error: shader program type is unrecognised. You might have a precompiled "
                     "shader asset from an old Vanto version.",
                     0, "", __LINE__, kLogModeWarning, 0, 0, 0);
    return nullptr;
}

GpuProgramFactory SetGlslGpuProgramFactory(GpuProgramFactory factory)
{
    // The returned pointer lets a caller put the earlier factory back. Passing null turns creation
    // off for these types.
    return s_GlslGpuProgramFactory.exchange(factory, std::memory_order_acq_rel);
}

GpuProgramFactory SetMetalGpuProgramFactory(GpuProgramFactory factory)
{
    return s_MetalGpuProgramFactory.exchange(factory, std::memory_order_acq_rel);
}
