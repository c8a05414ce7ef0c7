#include "Runtime/GfxDevice/GfxDevice.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"

namespace
{
// Set and read on the thread that owns the device; no lock.
constinit GfxDevice* s_CurrentDevice = nullptr;
// The device CreateGfxDevice made, owned here.
constinit GfxDevice* s_CreatedDevice = nullptr;
} // namespace

GfxDevice& GetGfxDevice()
{
    VANTO_ASSERT(s_CurrentDevice != nullptr);
    return *s_CurrentDevice;
}

GfxDevice* GetUncheckedGfxDevice()
{
    return s_CurrentDevice;
}

GfxDevice& GetRealGfxDevice()
{
    return GetGfxDevice();
}

bool IsGfxDeviceCreated()
{
    return s_CurrentDevice != nullptr;
}

void SetGfxDevice(GfxDevice* device)
{
    s_CurrentDevice = device;
}

bool CreateGfxDevice()
{
    if (s_CreatedDevice != nullptr)
        return false;
    s_CreatedDevice = VANTO_NEW(NullGfxDevice, kMemManager)();
    NullGfxDevice::FillCaps(GetGraphicsCaps());
    GraphicsCaps::FinishDeviceInit(GetGraphicsCaps());
    SetGfxDevice(s_CreatedDevice);
    return true;
}

void DestroyGfxDevice()
{
    if (s_CreatedDevice == nullptr)
        return;
    if (s_CurrentDevice == s_CreatedDevice)
        SetGfxDevice(nullptr);
    VantoDelete(s_CreatedDevice, kMemManager);
    s_CreatedDevice = nullptr;
    GetGraphicsCaps().ReleaseStrings();
    GetGraphicsCaps() = GraphicsCaps();
}
