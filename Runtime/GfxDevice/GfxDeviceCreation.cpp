/*
 * Makes, tracks and tears down the graphics device. CreateGfxDevice turns the chosen rendering API
 * into a device kind, works out creation flags from the requested mode and the run, and then asks
 * either a back end's factory or the client factory for the device. Two slots record the result:
 * the current device, and the real device behind a client; while the real slot is empty its
 * accessors answer the current device. Reload and release requests are atomic flags that any
 * thread may raise and the main thread later takes and runs. Destruction undoes the global set-up
 * in a fixed order.
 */
#include "Runtime/GfxDevice/GfxDeviceCreation.h"

#include <atomic>
#include <utility>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/ProcessorCount.h"
#include "Runtime/Core/Threads/ThreadId.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
// Written on the main thread before any thread that reads them exists.
constinit GfxDevice* s_CurrentDevice = nullptr;
// Stays null for a direct device, which is then its own real device.
constinit GfxDevice* s_RealDevice = nullptr;
// The worker thread takes and hands back the real device while the main thread asks who holds it.
constinit std::atomic<ThreadId> s_RealDeviceOwner{};
constinit GfxThreadingMode s_RequestedThreadingMode = kGfxThreadingModeAutomatic;
constinit GfxThreadingMode s_ThreadingMode = kGfxThreadingModeDirect;
constinit GfxDevicePlayerLoopStep s_PlayerLoopStep = nullptr;
constinit int s_RenderingApi = 0;
constinit GraphicsJobsQuery s_GraphicsJobsQuery = nullptr;
constinit CallbackArray<> s_GfxDeviceDestroyed;
constinit CallbackArray<> s_GfxDeviceTexturesReload;
constinit CallbackArray<> s_GfxDeviceRenderTargetsReload;
constinit CallbackArray<> s_GfxDeviceReleaseResources;
std::atomic<bool> s_GfxDeviceReleaseRequested{false};
// A set of kGfxReload bits still owed; zero means that nothing is owed.
std::atomic<unsigned> s_GfxDeviceReloadRequested{0};

// Ignores the kind asked for. It fills the capabilities here because creation afterwards merely
// finalises the record.
GfxDevice* CreateNullDeviceForGLES(GfxDeviceRenderer)
{
    GfxDevice* device = VANTO_NEW(NullGfxDevice, kMemGfxDevice)();
    NullGfxDevice::FillCaps(GetGraphicsCaps());
    return device;
}

constinit RealGfxDeviceFactory s_GLESFactory = &CreateNullDeviceForGLES;
constinit RealGfxDeviceFactory s_MetalFactory = nullptr;
constinit GfxDeviceClientFactory s_ClientFactory = nullptr;

// Kinds 1, 2, 12, 13, 14, 16, 20 and 21: bit (kind - 1).
constexpr uint32_t kThreadableKindMask = 0x18B803;

// With graphics jobs on behind a client, the loop, not the render, ends the dynamic buffer's frame.
void GfxDeviceFrameMaintenance()
{
    // The unchecked accessor is used because the step may be called when no device is current.
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr || device->ShouldEndDynamicVBOFrameAfterRender())
        return;
    // Jobs are finished before the frame they may belong to is ended.
    device->SyncPendingJobs();
    device->EndDynamicVBOFrame(DynamicVBO::BeginFrame());
}
} // namespace

GfxDevice& GetGfxDevice()
{
    // Callers must know that a device exists; those that don't use GetUncheckedGfxDevice.
    VANTO_ASSERT(s_CurrentDevice != nullptr);
    return *s_CurrentDevice;
}

GfxDevice* GetUncheckedGfxDevice()
{
    return s_CurrentDevice;
}

bool IsGfxDeviceCreated()
{
    return s_CurrentDevice != nullptr;
}

GfxDevice& GetRealGfxDevice()
{
    return s_RealDevice != nullptr ? *s_RealDevice : GetGfxDevice();
}

GfxDevice* GetUncheckedRealGfxDevice()
{
    return s_RealDevice != nullptr ? s_RealDevice : s_CurrentDevice;
}

bool IsRealGfxDeviceOwnerThread()
{
    // Without a separate real device there is nothing to own, so every thread gets true.
    return s_RealDevice == nullptr ||
           pthread_equal(s_RealDeviceOwner.load(std::memory_order_acquire), CurrentThread::GetID()) != 0;
}

void SetRealGfxDevice(GfxDevice* device)
{
    // The calling thread becomes the owner as well; a worker that takes over afterwards calls
    // SetRealGfxDeviceOwnerThread itself.
    s_RealDevice = device;
    s_RealDeviceOwner.store(CurrentThread::GetID(), std::memory_order_release);
}

void SetRealGfxDeviceOwnerThread()
{
    s_RealDeviceOwner.store(CurrentThread::GetID(), std::memory_order_release);
}

void SetGfxDevice(GfxDevice* device)
{
    s_CurrentDevice = device;
}

void SyncPendingJobsOnCurrentDevice()
{
    if (s_CurrentDevice != nullptr)
        s_CurrentDevice->SyncPendingJobs();
}

void SetGraphicsJobsQuery(GraphicsJobsQuery query)
{
    s_GraphicsJobsQuery = query;
}

bool GraphicsJobsEnabled()
{
    // Graphics jobs count as off until a query is registered.
    return s_GraphicsJobsQuery != nullptr && s_GraphicsJobsQuery();
}

void ParseGfxThreadingOptions()
{
    // The order of these tests sets the priority, not the order of the words: direct beats st, and
    // st beats mt. With none present the requested mode keeps its earlier value.
    if (HasCommandLineArgument("force-gfx-direct"))
        s_RequestedThreadingMode = kGfxThreadingModeDirect;
    else if (HasCommandLineArgument("force-gfx-st"))
        s_RequestedThreadingMode = kGfxThreadingModeNonThreaded;
    else if (HasCommandLineArgument("force-gfx-mt"))
        s_RequestedThreadingMode = kGfxThreadingModeThreaded;
}

GfxThreadingMode GetRequestedGfxThreadingMode()
{
    return s_RequestedThreadingMode;
}

void SetRequestedGfxThreadingMode(GfxThreadingMode mode)
{
    s_RequestedThreadingMode = mode;
}

void SetGfxThreadingMode(GfxThreadingMode mode)
{
    s_ThreadingMode = mode;
}

GfxThreadingMode GetGfxThreadingMode()
{
    return s_ThreadingMode;
}

void SetRenderingApiAlias(int api)
{
    s_RenderingApi = api;
}

int GetRenderingApiAlias()
{
    return s_RenderingApi;
}

GfxDeviceRenderer GetGfxDeviceKindForRenderingApi(int api)
{
    switch (api)
    {
    case 2:
        return kGfxRendererOpenGLES20;
    case 3:
        return kGfxRendererOpenGLES3x;
    case 4:
        return kGfxRendererMetal;
    default:
        // The null kind has no case in CreateRealGfxDevice, so an unknown API number makes
        // creation fail.
        return kGfxRendererNull;
    }
}

bool CanGfxDeviceKindRunThreaded(int kind)
{
    // The range test comes before the shift, since shifting by a negative count or by 32 and more
    // is undefined. Kind 16 tests 0x8000, which the mask holds; kind 8 tests 0x80, which it does
    // not.
    return kind >= 1 && kind <= 32 && (kThreadableKindMask & (1u << (kind - 1))) != 0;
}

RealGfxDeviceFactory SetGLESDeviceFactory(RealGfxDeviceFactory factory)
{
    return std::exchange(s_GLESFactory, factory);
}

RealGfxDeviceFactory SetMetalDeviceFactory(RealGfxDeviceFactory factory)
{
    return std::exchange(s_MetalFactory, factory);
}

GfxDeviceClientFactory SetGfxDeviceClientFactory(GfxDeviceClientFactory factory)
{
    return std::exchange(s_ClientFactory, factory);
}

unsigned GetGfxCreateFlags(int kind, GfxThreadingMode requested, int processorCount, bool interactive,
                           unsigned callerFlags)
{
    // An explicit request for threading wins even on one processor or in a batch run; otherwise it
    // takes several processors and an interactive run.
    const bool threaded = requested == kGfxThreadingModeThreaded ||
                          (processorCount > 1 && interactive && requested != kGfxThreadingModeNonThreaded);
    const unsigned threadedFlags = threaded ? kGfxCreateThreaded : 0u;
    // The threaded bit may stand beside the direct bit. CreateGfxDeviceWithFlags looks at the
    // direct bit first, so the threaded one then has no effect.
    const unsigned directFlags = threadedFlags | kGfxCreateDirect;
    const unsigned clientFlags = requested == kGfxThreadingModeDirect ? directFlags : threadedFlags;
    // A kind that can't be threaded goes direct whatever was requested: kind 11 with threading
    // requested gives 0x1 | 0x4 = 0x5.
    return callerFlags | (CanGfxDeviceKindRunThreaded(kind) ? clientFlags : directFlags);
}

GfxDevice* CreateRealGfxDevice(int kind)
{
    switch (kind)
    {
    case kGfxRendererOpenGLES20:
    case kGfxRendererOpenGLES3x:
    case kGfxRendererOpenGLCore:
        return s_GLESFactory != nullptr ? s_GLESFactory(static_cast<GfxDeviceRenderer>(kind)) : nullptr;
    case kGfxRendererMetal:
        return s_MetalFactory != nullptr ? s_MetalFactory(kGfxRendererMetal) : nullptr;
    default:
        return nullptr;
    }
}

GfxDevice* CreateGfxDeviceWithFlags(int kind, unsigned flags)
{
    // A direct device needs no client, so neither the client factory nor the mode in effect is
    // touched.
    if ((flags & kGfxCreateDirect) != 0)
        return CreateRealGfxDevice(kind);

    const unsigned threaded = flags & kGfxCreateThreaded;
    PrintfConsole("GfxDevice: creating device client; threaded=%i\n", static_cast<int>(threaded));
    // Set before the factory runs, so that whatever it calls already sees the mode; a failed
    // creation puts it back to direct.
    SetGfxThreadingMode(threaded != 0 ? kGfxThreadingModeThreaded : kGfxThreadingModeNonThreaded);
    GfxDevice* client =
        s_ClientFactory != nullptr ? s_ClientFactory(static_cast<GfxDeviceRenderer>(kind), flags) : nullptr;
    if (client == nullptr)
        SetGfxThreadingMode(kGfxThreadingModeDirect);
    return client;
}

GfxDevice* CreateGfxDevice(unsigned callerFlags)
{
    const bool secondary = (callerFlags & kGfxCreateSecondary) != 0;
    // A second current device would orphan the first and every record it owns.
    if (!secondary && s_CurrentDevice != nullptr)
        return nullptr;
    // Runs before the outcome is known, so its listeners are also called when creation then fails.
    if (!secondary)
        GetEngineCallbacks().beforeGfxDeviceCreated.Invoke();
    const int kind = GetGfxDeviceKindForRenderingApi(s_RenderingApi);
    const unsigned flags =
        GetGfxCreateFlags(kind, s_RequestedThreadingMode, GetProcessorCountAlias(), IsInteractiveRun(), callerFlags);
    GfxDevice* device = CreateGfxDeviceWithFlags(kind, flags);
    if (device == nullptr)
        return nullptr;
    // Whatever kind of device was made (direct, client or secondary), the record is final only now.
    if (secondary)
    {
        GraphicsCaps::FinishDeviceInit(GetGraphicsCaps());
        return device;
    }

    // The device is made current first, so code that runs during the rest of the set-up can
    // already reach it through GetGfxDevice.
    SetGfxDevice(device);
    GraphicsCaps::FinishDeviceInit(GetGraphicsCaps());
    TextureIdMap::Create();
    s_PlayerLoopStep = &GfxDeviceFrameMaintenance;
    return device;
}

CallbackArray<>& GetGfxDeviceDestroyedCallbacks()
{
    return s_GfxDeviceDestroyed;
}

CallbackArray<>& GetGfxDeviceTexturesReloadCallbacks()
{
    return s_GfxDeviceTexturesReload;
}

CallbackArray<>& GetGfxDeviceRenderTargetsReloadCallbacks()
{
    return s_GfxDeviceRenderTargetsReload;
}

CallbackArray<>& GetGfxDeviceReleaseResourcesCallbacks()
{
    return s_GfxDeviceReleaseResources;
}

void RequestGfxDeviceResourceRelease()
{
    s_GfxDeviceReleaseRequested.store(true, std::memory_order_release);
}

void RunGfxDeviceResourceReload(unsigned flags)
{
    // Textures first: the holders of render targets and meshes may draw with them once they are made again.
    if ((flags & kGfxReloadTextures) != 0)
        s_GfxDeviceTexturesReload.Invoke();
    if ((flags & kGfxReloadRenderTargets) != 0)
        s_GfxDeviceRenderTargetsReload.Invoke();
}

void RequestGfxDeviceResourceReload(unsigned flags)
{
    // Bits other than these two are dropped, so a request for neither leaves nothing owed.
    s_GfxDeviceReloadRequested.fetch_or(flags & (kGfxReloadTextures | kGfxReloadRenderTargets),
                                        std::memory_order_acq_rel);
}

bool RunRequestedGfxDeviceResourceReload()
{
    // Reading and clearing in one step means that a request arriving while the lists run is kept
    // for the next call.
    const unsigned flags = s_GfxDeviceReloadRequested.exchange(0, std::memory_order_acq_rel);
    if (flags == 0)
        return false;
    RunGfxDeviceResourceReload(flags);
    return true;
}

void RunGfxDeviceFrameEndCallbacks()
{
    RunRequestedGfxDeviceResourceReload();
    // Several requests within one frame collapse into one run of the list.
    if (s_GfxDeviceReleaseRequested.exchange(false, std::memory_order_acq_rel))
        s_GfxDeviceReleaseResources.Invoke();
}

void DestroyGfxDevice()
{
    if (s_CurrentDevice == nullptr)
        return;
    // The local copy keeps the pointer, because the device's own destruction may empty the slot
    // through ForgetDestroyedGfxDevice.
    GfxDevice* device = s_CurrentDevice;
    VantoDelete(device, kMemGfxDevice);
    s_CurrentDevice = nullptr;
    s_PlayerLoopStep = nullptr;
    // A reload owed to the device that went is owed to no one: a next device starts with fresh objects.
    s_GfxDeviceReloadRequested.store(0, std::memory_order_release);
    // The callbacks run with no current device but with the texture identifiers still in place, as
    // the map goes last.
    s_GfxDeviceDestroyed.Invoke();
    // The strings are released before the assignment, which overwrites the record's fields.
    GetGraphicsCaps().ReleaseStrings();
    GetGraphicsCaps() = GraphicsCaps();
    TextureIdMap::Destroy();
}

void DestroyRealGfxDevice()
{
    if (s_RealDevice == nullptr)
        return;
    VantoDelete(s_RealDevice, kMemGfxDevice);
    // The current slot is left alone, so GetRealGfxDevice answers the client from here on.
    s_RealDevice = nullptr;
}

void ForgetDestroyedGfxDevice(const GfxDevice& device)
{
    // Both tests are made because one device may sit in both slots; a device in neither changes
    // nothing.
    if (s_RealDevice == &device)
        s_RealDevice = nullptr;
    if (s_CurrentDevice == &device)
        s_CurrentDevice = nullptr;
}

GfxDevicePlayerLoopStep GetGfxDevicePlayerLoopStep()
{
    return s_PlayerLoopStep;
}

void EndGfxDeviceRenderFrame(GfxDevice& device)
{
    device.EndGeometryJobFrame();
    // GfxDeviceFrameMaintenance makes the opposite test, so a device's dynamic frame is ended
    // either here or in the loop step, not in both.
    if (!device.ShouldEndDynamicVBOFrameAfterRender())
        return;
    if (device.ShouldSyncJobsAfterRender())
        device.SyncPendingJobs();
    device.EndDynamicVBOFrame(DynamicVBO::BeginFrame());
}
