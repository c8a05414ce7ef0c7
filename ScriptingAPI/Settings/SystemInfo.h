#pragma once

// VantoEngine.SystemInfo: the operating system, processor, memory, graphics device and device
// capabilities, as the engine answers them. Enumerations (the operating-system family, the device type,
// the render-texture format) travel as the 32-bit values the engine defines.

#include <cstdint>

#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
class SystemInfo final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SystemInfo)
public:
    static scriptrt::String* get_operatingSystem();
    static int32_t get_operatingSystemFamily();
    static scriptrt::String* get_processorType();
    static int32_t get_processorCount();
    static int32_t get_systemMemorySize();
    static int32_t get_graphicsMemorySize();
    static scriptrt::String* get_graphicsDeviceName();
    static scriptrt::String* get_graphicsDeviceVendor();
    static int32_t get_graphicsDeviceID();
    static int32_t get_graphicsDeviceVendorID();
    static scriptrt::String* get_graphicsDeviceVersion();
    static int32_t get_graphicsShaderLevel();
    static bool get_supportsShadows();
    static bool get_supportsRenderTextures();
    static bool get_supportsImageEffects();
    static bool get_supports3DTextures();
    static bool get_supportsComputeShaders();
    static scriptrt::String* get_deviceUniqueIdentifier();
    static scriptrt::String* get_deviceName();
    static scriptrt::String* get_deviceModel();
    static bool get_supportsAccelerometer();
    static bool get_supportsLocationService();
    static bool get_supportsVibration();
    static int32_t get_deviceType();
    // The shell's mark of a desktop system the player runs on, beside the device type it reports.
    static bool get_isDesktopStandIn();
    // False for a format the device lacks.
    static bool SupportsRenderTextureFormat(int32_t format);
};
} // namespace VantoEngine
