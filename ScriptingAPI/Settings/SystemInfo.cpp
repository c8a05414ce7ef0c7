#include "ScriptingAPI/Settings/SystemInfo.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
using scriptrt::String;

const Binding::InternalCall<String*()> s_SystemInfoGetOperatingSystem("VantoEngine.SystemInfo::get_operatingSystem()");
const Binding::InternalCall<int32_t()>
    s_SystemInfoGetOperatingSystemFamily("VantoEngine.SystemInfo::get_operatingSystemFamily()");
const Binding::InternalCall<String*()> s_SystemInfoGetProcessorType("VantoEngine.SystemInfo::get_processorType()");
const Binding::InternalCall<int32_t()> s_SystemInfoGetProcessorCount("VantoEngine.SystemInfo::get_processorCount()");
const Binding::InternalCall<int32_t()>
    s_SystemInfoGetSystemMemorySize("VantoEngine.SystemInfo::get_systemMemorySize()");
const Binding::InternalCall<int32_t()>
    s_SystemInfoGetGraphicsMemorySize("VantoEngine.SystemInfo::get_graphicsMemorySize()");
const Binding::InternalCall<String*()>
    s_SystemInfoGetGraphicsDeviceName("VantoEngine.SystemInfo::get_graphicsDeviceName()");
const Binding::InternalCall<String*()>
    s_SystemInfoGetGraphicsDeviceVendor("VantoEngine.SystemInfo::get_graphicsDeviceVendor()");
const Binding::InternalCall<int32_t()>
    s_SystemInfoGetGraphicsDeviceID("VantoEngine.SystemInfo::get_graphicsDeviceID()");
const Binding::InternalCall<int32_t()>
    s_SystemInfoGetGraphicsDeviceVendorID("VantoEngine.SystemInfo::get_graphicsDeviceVendorID()");
const Binding::InternalCall<String*()>
    s_SystemInfoGetGraphicsDeviceVersion("VantoEngine.SystemInfo::get_graphicsDeviceVersion()");
const Binding::InternalCall<int32_t()>
    s_SystemInfoGetGraphicsShaderLevel("VantoEngine.SystemInfo::get_graphicsShaderLevel()");
const Binding::InternalCall<bool()> s_SystemInfoGetSupportsShadows("VantoEngine.SystemInfo::get_supportsShadows()");
const Binding::InternalCall<bool()>
    s_SystemInfoGetSupportsRenderTextures("VantoEngine.SystemInfo::get_supportsRenderTextures()");
const Binding::InternalCall<bool()>
    s_SystemInfoGetSupportsImageEffects("VantoEngine.SystemInfo::get_supportsImageEffects()");
const Binding::InternalCall<bool()>
    s_SystemInfoGetSupports3DTextures("VantoEngine.SystemInfo::get_supports3DTextures()");
const Binding::InternalCall<bool()>
    s_SystemInfoGetSupportsComputeShaders("VantoEngine.SystemInfo::get_supportsComputeShaders()");
const Binding::InternalCall<String*()>
    s_SystemInfoGetDeviceUniqueIdentifier("VantoEngine.SystemInfo::get_deviceUniqueIdentifier()");
const Binding::InternalCall<String*()> s_SystemInfoGetDeviceName("VantoEngine.SystemInfo::get_deviceName()");
const Binding::InternalCall<String*()> s_SystemInfoGetDeviceModel("VantoEngine.SystemInfo::get_deviceModel()");
const Binding::InternalCall<bool()>
    s_SystemInfoGetSupportsAccelerometer("VantoEngine.SystemInfo::get_supportsAccelerometer()");
const Binding::InternalCall<bool()>
    s_SystemInfoGetSupportsLocationService("VantoEngine.SystemInfo::get_supportsLocationService()");
const Binding::InternalCall<bool()> s_SystemInfoGetSupportsVibration("VantoEngine.SystemInfo::get_supportsVibration()");
const Binding::InternalCall<int32_t()> s_SystemInfoGetDeviceType("VantoEngine.SystemInfo::get_deviceType()");
const Binding::InternalCall<bool()> s_SystemInfoGetIsDesktopStandIn("VantoEngine.SystemInfo::get_isDesktopStandIn()");
const Binding::InternalCall<bool(int32_t)> s_SystemInfoSupportsRenderTextureFormat(
    "VantoEngine.SystemInfo::SupportsRenderTextureFormat(VantoEngine.RenderTextureFormat)");
} // namespace

String* SystemInfo::get_operatingSystem()
{
    return s_SystemInfoGetOperatingSystem();
}

int32_t SystemInfo::get_operatingSystemFamily()
{
    return s_SystemInfoGetOperatingSystemFamily();
}

String* SystemInfo::get_processorType()
{
    return s_SystemInfoGetProcessorType();
}

int32_t SystemInfo::get_processorCount()
{
    return s_SystemInfoGetProcessorCount();
}

int32_t SystemInfo::get_systemMemorySize()
{
    return s_SystemInfoGetSystemMemorySize();
}

int32_t SystemInfo::get_graphicsMemorySize()
{
    return s_SystemInfoGetGraphicsMemorySize();
}

String* SystemInfo::get_graphicsDeviceName()
{
    return s_SystemInfoGetGraphicsDeviceName();
}

String* SystemInfo::get_graphicsDeviceVendor()
{
    return s_SystemInfoGetGraphicsDeviceVendor();
}

int32_t SystemInfo::get_graphicsDeviceID()
{
    return s_SystemInfoGetGraphicsDeviceID();
}

int32_t SystemInfo::get_graphicsDeviceVendorID()
{
    return s_SystemInfoGetGraphicsDeviceVendorID();
}

String* SystemInfo::get_graphicsDeviceVersion()
{
    return s_SystemInfoGetGraphicsDeviceVersion();
}

int32_t SystemInfo::get_graphicsShaderLevel()
{
    return s_SystemInfoGetGraphicsShaderLevel();
}

bool SystemInfo::get_supportsShadows()
{
    return s_SystemInfoGetSupportsShadows();
}

bool SystemInfo::get_supportsRenderTextures()
{
    return s_SystemInfoGetSupportsRenderTextures();
}

bool SystemInfo::get_supportsImageEffects()
{
    return s_SystemInfoGetSupportsImageEffects();
}

bool SystemInfo::get_supports3DTextures()
{
    return s_SystemInfoGetSupports3DTextures();
}

bool SystemInfo::get_supportsComputeShaders()
{
    return s_SystemInfoGetSupportsComputeShaders();
}

String* SystemInfo::get_deviceUniqueIdentifier()
{
    return s_SystemInfoGetDeviceUniqueIdentifier();
}

String* SystemInfo::get_deviceName()
{
    return s_SystemInfoGetDeviceName();
}

String* SystemInfo::get_deviceModel()
{
    return s_SystemInfoGetDeviceModel();
}

bool SystemInfo::get_supportsAccelerometer()
{
    return s_SystemInfoGetSupportsAccelerometer();
}

bool SystemInfo::get_supportsLocationService()
{
    return s_SystemInfoGetSupportsLocationService();
}

bool SystemInfo::get_supportsVibration()
{
    return s_SystemInfoGetSupportsVibration();
}

int32_t SystemInfo::get_deviceType()
{
    return s_SystemInfoGetDeviceType();
}

bool SystemInfo::get_isDesktopStandIn()
{
    return s_SystemInfoGetIsDesktopStandIn();
}

bool SystemInfo::SupportsRenderTextureFormat(int32_t format)
{
    return s_SystemInfoSupportsRenderTextureFormat(format);
}

SCRIPTRT_CLASS(SystemInfo, "VantoEngine.dll", "VantoEngine", "SystemInfo", scriptrt::ManagedObject)
{
    c.Sealed().Abstract();
    c.AddMethod<&SystemInfo::get_operatingSystem>("get_operatingSystem");
    c.AddMethod<&SystemInfo::get_operatingSystemFamily>("get_operatingSystemFamily");
    c.AddMethod<&SystemInfo::get_processorType>("get_processorType");
    c.AddMethod<&SystemInfo::get_processorCount>("get_processorCount");
    c.AddMethod<&SystemInfo::get_systemMemorySize>("get_systemMemorySize");
    c.AddMethod<&SystemInfo::get_graphicsMemorySize>("get_graphicsMemorySize");
    c.AddMethod<&SystemInfo::get_graphicsDeviceName>("get_graphicsDeviceName");
    c.AddMethod<&SystemInfo::get_graphicsDeviceVendor>("get_graphicsDeviceVendor");
    c.AddMethod<&SystemInfo::get_graphicsDeviceID>("get_graphicsDeviceID");
    c.AddMethod<&SystemInfo::get_graphicsDeviceVendorID>("get_graphicsDeviceVendorID");
    c.AddMethod<&SystemInfo::get_graphicsDeviceVersion>("get_graphicsDeviceVersion");
    c.AddMethod<&SystemInfo::get_graphicsShaderLevel>("get_graphicsShaderLevel");
    c.AddMethod<&SystemInfo::get_supportsShadows>("get_supportsShadows");
    c.AddMethod<&SystemInfo::get_supportsRenderTextures>("get_supportsRenderTextures");
    c.AddMethod<&SystemInfo::get_supportsImageEffects>("get_supportsImageEffects");
    c.AddMethod<&SystemInfo::get_supports3DTextures>("get_supports3DTextures");
    c.AddMethod<&SystemInfo::get_supportsComputeShaders>("get_supportsComputeShaders");
    c.AddMethod<&SystemInfo::get_deviceUniqueIdentifier>("get_deviceUniqueIdentifier");
    c.AddMethod<&SystemInfo::get_deviceName>("get_deviceName");
    c.AddMethod<&SystemInfo::get_deviceModel>("get_deviceModel");
    c.AddMethod<&SystemInfo::get_supportsAccelerometer>("get_supportsAccelerometer");
    c.AddMethod<&SystemInfo::get_supportsLocationService>("get_supportsLocationService");
    c.AddMethod<&SystemInfo::get_supportsVibration>("get_supportsVibration");
    c.AddMethod<&SystemInfo::get_deviceType>("get_deviceType");
    c.AddMethod<&SystemInfo::get_isDesktopStandIn>("get_isDesktopStandIn");
    c.AddMethod<&SystemInfo::SupportsRenderTextureFormat>("SupportsRenderTextureFormat");
}
} // namespace VantoEngine
