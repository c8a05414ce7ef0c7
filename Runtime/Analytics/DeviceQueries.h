#pragma once

// What the analytics events say about the device, the build and the graphics capabilities. Each query
// reads its source when called; none caches. The bit masks keep fixed positions the service decodes.
// Tracking is disabled in this build: the device and advertising identifiers read empty.

#include <cstdint>
#include <optional>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"

namespace VantoEngine::Analytics
{
EngineString GetPlatformName();
uint32_t GetRuntimePlatformNumber();
EngineString GetEngineVersion();
EngineString GetApplicationVersion();
// Empty: tracking disabled.
EngineString GetDeviceUniqueIdentifier();
bool IsDebugBuild();
// None: tracking disabled, whatever the ads settings say.
std::optional<EngineString> GetAdvertisingIdentifierIfAdsEnabled();
// "store", "dev_release", "adhoc", "enterprise", "editor" for the install kinds 1 to 5, else empty.
EngineString GetInstallModeName(int32_t mode);
EngineString GetInstallMode();
EngineString GetInstallStore();
EngineString GetBundleIdentifierSetting();
EngineString GetRunningBundleIdentifier();
// No VR device is loaded in this build: empty.
EngineString GetVRDeviceName();
EngineString GetVRDeviceModel();
std::vector<EngineString> GetEnabledVRDevices();
EngineString GetCloudProjectId();
// The player settings' product GUID as 32 lower-case hex digits, its four words in order.
EngineString GetLocalProjectId();
EngineString GetOperatingSystem();
EngineString GetProcessorType();
uint32_t GetProcessorCountForAnalytics();
uint32_t GetSystemMemoryMB();
uint32_t GetProcessorFrequency();
uint32_t GetGraphicsMemoryMB();
uint32_t GetScreenDpi();
EngineString GetScreenResolution();
EngineString GetHardwareModelName();
bool IsJailbroken();
EngineString GetGraphicsName();
EngineString GetGraphicsVendor();
EngineString GetGraphicsDriver();
// The version text without the driver text and the one character before it, when the driver text
// first occurs at position 2 or later.
EngineString GetGraphicsVersion();
EngineString RemoveDriverFromVersion(const EngineString& version, const EngineString& driver);
uint32_t GetShaderLevel();
uint32_t GetGraphicsApi();
EngineString GetBuildVersion();
EngineString GetSystemLanguageName();

uint32_t GetTextureFormatMask();
uint32_t GetRenderTextureMask();
uint32_t GetGraphicsFlags();
uint32_t GetSensorMask();
uint32_t GetFlagsMask();
} // namespace VantoEngine::Analytics
