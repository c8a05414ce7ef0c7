#include "Runtime/GfxDevice/GfxDevice.h"

#include "Runtime/Core/Assert.h"

namespace
{
// Set and read on the thread that owns the device; no lock.
constinit GfxDevice* s_CurrentDevice = nullptr;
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

void SetGfxDevice(GfxDevice* device)
{
    s_CurrentDevice = device;
}
