/*
 * Holds one process-wide table of shell callbacks, which the setter swaps whole, and answers null
 * when no device callback is set.
 */
#include "Runtime/GfxDevice/Metal/MetalShell.h"

#include <utility>

namespace
{
MetalShellServices s_Services;
}

MetalShellServices SetMetalShellServices(const MetalShellServices& services)
{
    return std::exchange(s_Services, services);
}

const MetalShellServices& GetMetalShellServices()
{
    return s_Services;
}

GPUDevice* GetMetalShellDevice()
{
    return s_Services.GetMetalDevice != nullptr ? s_Services.GetMetalDevice() : nullptr;
}
