/*
 * Answers questions about the device, the build and the graphics hardware as strings, numbers and
 * bit masks. Most functions read one platform, settings or capability source and convert its
 * value. Where settings, the screen manager or the graphics device can be absent, the answer falls
 * back to an empty value, false or 0. The masks pack many yes or no answers into 32 bits, so the
 * position of each entry is part of the result.
 */
#include "Runtime/Analytics/DeviceQueries.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceClient.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Platform/ApplicationInfo.h"
#include "Runtime/Platform/DeviceInfo.h"
#include "Runtime/Platform/MotionSensors.h"
#include "Runtime/Platform/PlatformIdentity.h"
#include "Runtime/Platform/ScreenManager.h"
#include "Runtime/Platform/SensorInput.h"
#include "Runtime/Platform/TouchTable.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace VantoEngine::Analytics
{
namespace
{
// Turns a null pointer into an empty string before a string is built from it.
EngineString TextOrEmpty(const char* text)
{
    return EngineString(text != nullptr ? text : "");
}

// The unsigned 1 keeps position 31 well defined; positions must stay within 0 to 31.
uint32_t Bit(bool set, int position)
{
    return set ? 1u << position : 0u;
}
} // namespace

EngineString GetPlatformName()
{
    return EngineString("iPhonePlayer");
}

uint32_t GetRuntimePlatformNumber()
{
    return static_cast<uint32_t>(GetRuntimePlatform());
}

EngineString GetEngineVersion()
{
    return EngineString(GetEngineVersionText());
}

EngineString GetApplicationVersion()
{
    return GetBundleVersion();
}

EngineString GetDeviceUniqueIdentifier()
{
    return EngineString();
}

bool IsDebugBuild()
{
    const BuildSettings* settings = GetBuildSettingsPtr();
    return settings != nullptr && settings->isDebugBuild;
}

std::optional<EngineString> GetAdvertisingIdentifierIfAdsEnabled()
{
    return std::nullopt;
}

// Modes count from 1, so 1 gives "store" and 5 gives "editor", while 0, 6 or a negative mode gives
// an empty string. The upper bound must follow the length of the table.
EngineString GetInstallModeName(int32_t mode)
{
    static const char* const kNames[] = {"store", "dev_release", "adhoc", "enterprise", "editor"};
    return EngineString(mode >= 1 && mode <= 5 ? kNames[mode - 1] : "");
}

EngineString GetInstallMode()
{
    // The leading :: picks the global function; without it the name would find the function being
    // defined here.
    return GetInstallModeName(::GetInstallMode());
}

EngineString GetInstallStore()
{
    return GetInstallerName();
}

EngineString GetBundleIdentifierSetting()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->bundleIdentifier : EngineString();
}

EngineString GetRunningBundleIdentifier()
{
    return ::GetBundleIdentifier();
}

EngineString GetVRDeviceName()
{
    return EngineString();
}

EngineString GetVRDeviceModel()
{
    return EngineString();
}

std::vector<EngineString> GetEnabledVRDevices()
{
    const BuildSettings* settings = GetBuildSettingsPtr();
    if (settings == nullptr)
        return {};
    return std::vector<EngineString>(settings->enabledVRDevices.begin(), settings->enabledVRDevices.end());
}

EngineString GetCloudProjectId()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->cloudProjectId : EngineString();
}

EngineString GetLocalProjectId()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr)
        return EngineString();
    const uint32_t* words = settings->productGUID.data;
    // Four words of eight hex digits and the terminator fill all 33 bytes. Zero padding keeps the
    // width fixed: a word of 0x1f becomes "0000001f".
    char text[33];
    std::snprintf(text, sizeof(text), "%08x%08x%08x%08x", words[0], words[1], words[2], words[3]);
    return EngineString(text);
}

EngineString GetOperatingSystem()
{
    return GetOperatingSystemString();
}

EngineString GetProcessorType()
{
    return GetProcessorTypeString();
}

uint32_t GetProcessorCountForAnalytics()
{
    return static_cast<uint32_t>(::GetProcessorCount());
}

uint32_t GetSystemMemoryMB()
{
    return GetPhysicalMemoryMB();
}

uint32_t GetProcessorFrequency()
{
    return 0;
}

uint32_t GetGraphicsMemoryMB()
{
    return static_cast<uint32_t>(GetGraphicsCaps().videoMemoryMB);
}

uint32_t GetScreenDpi()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? static_cast<uint32_t>(screen->GetDPI()) : 0;
}

EngineString GetScreenResolution()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    // Two numbers of up to ten digits, the " x " and the terminator need 24 bytes at most. Without
    // a screen manager the text is "0 x 0".
    char text[32];
    std::snprintf(text, sizeof(text), "%u x %u", screen != nullptr ? static_cast<uint32_t>(screen->GetWidth()) : 0u,
                  screen != nullptr ? static_cast<uint32_t>(screen->GetHeight()) : 0u);
    return EngineString(text);
}

EngineString GetHardwareModelName()
{
    return TextOrEmpty(GetHardwareModel());
}

bool IsJailbroken()
{
    return GetSandboxState() == kSandboxStateBroken;
}

EngineString GetGraphicsName()
{
    return GetGraphicsCaps().rendererString;
}

EngineString GetGraphicsVendor()
{
    return GetGraphicsCaps().vendorString;
}

EngineString GetGraphicsDriver()
{
    return GetGraphicsCaps().driverVersionString;
}

// Cuts the first occurrence of the driver text together with the one character before it. Version
// "3.0 drv7" with driver "drv7" is found at 4, so five characters go from index 3 and "3.0"
// remains. A match at 0 or 1 is left alone, since no version text would remain in front of it.
EngineString RemoveDriverFromVersion(const EngineString& version, const EngineString& driver)
{
    if (driver.empty())
        return version;
    const size_t at = version.find(driver);
    if (at == EngineString::npos || at < 2)
        return version;
    EngineString trimmed(version);
    trimmed.erase(at - 1, driver.size() + 1);
    return trimmed;
}

EngineString GetGraphicsVersion()
{
    return RemoveDriverFromVersion(GetGraphicsCaps().versionString, GetGraphicsCaps().driverVersionString);
}

uint32_t GetShaderLevel()
{
    return static_cast<uint32_t>(GetGraphicsCaps().shaderCaps);
}

// Checks that a device exists before asking for it, so 0 also stands for no device yet.
uint32_t GetGraphicsApi()
{
    return IsGfxDeviceCreated() ? static_cast<uint32_t>(GetGfxDevice().GetRenderer()) : 0u;
}

EngineString GetBuildVersion()
{
    const BuildSettings* settings = GetBuildSettingsPtr();
    return settings != nullptr ? settings->m_Version : EngineString();
}

EngineString GetSystemLanguageName()
{
    return TextOrEmpty(GetSystemLanguageCode());
}

uint32_t GetTextureFormatMask()
{
    // The order is the bit layout: entry i sets bit i + 1, and bit 0 is always set. If only
    // formats 12 and 34 are supported, bits 1 and 3 join it and the mask is 11. Moving an entry
    // changes what the bits mean.
    static constexpr int kFormats[] = {12, 33, 34, 36, 47, 57, 20, 17, 18};
    const GraphicsCaps& caps = GetGraphicsCaps();
    uint32_t mask = 1;
    for (int i = 0; i < static_cast<int>(std::size(kFormats)); ++i)
        mask |= Bit(caps.supportsTextureFormat[kFormats[i]], i + 1);
    return mask;
}

uint32_t GetRenderTextureMask()
{
    // Same scheme with its own list, using bits 1 to 7. Format 3 alone is entry 1, sets bit 2 and
    // gives 5.
    static constexpr int kFormats[] = {1, 3, 2, 11, 8, 14, 13};
    const GraphicsCaps& caps = GetGraphicsCaps();
    uint32_t mask = 1;
    for (int i = 0; i < static_cast<int>(std::size(kFormats)); ++i)
        mask |= Bit(caps.supportsRenderTextureFormat[kFormats[i]], i + 1);
    return mask;
}

uint32_t GetGraphicsFlags()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Bits 3 to 12 in this fixed order; bit 6 is the count of random-write targets being non-zero.
    const bool further[] = {caps.hasInstancing,           caps.supportsDepthTextures,
                            caps.hasNativeShadowMap,      caps.maxRandomWriteTargets != 0,
                            caps.supports2DArrayTextures, caps.supportsCubeArrayTextures,
                            caps.hasSRGBReadWrite,        caps.hasMultisampling,
                            caps.hasRenderTo3D,           caps.hasSparseTextures != 0};
    // Bits 0 and 14 are always set, so a device with none of these features still gives 16385. Bit
    // 1 needs npotSupport to be exactly 2.
    uint32_t mask = 1u | Bit(caps.npotSupport == 2, 1) | Bit(caps.supportsComputeShaders, 2);
    for (int i = 0; i < static_cast<int>(std::size(further)); ++i)
        mask |= Bit(further[i], i + 3);
    mask |= Bit(caps.supports3DTextures, 13) | (1u << 14);
    if (IsGfxDeviceCreated())
    {
        // The cast gives null when the device is of another type, and bit 15 then stays clear just
        // as it does for an unthreaded client.
        const auto* client = dynamic_cast<const GfxDeviceClient*>(&GetGfxDevice());
        mask |= Bit(client != nullptr && client->IsThreaded(), 15);
    }
    return mask;
}

uint32_t GetSensorMask()
{
    const EngineString model = GetHardwareModelName();
    // Bits 1 and 2 are fixed, so the least value is 6. Bit 5 compares only the first six
    // characters: "iPhone14,5" sets it and "iPad13,1" does not. With heading and multiple touch as
    // well, an iPhone gives 6 + 8 + 16 + 32 = 62.
    return Bit(IsGyroAvailable(), 0) | Bit(true, 1) | Bit(true, 2) | Bit(IsHeadingAvailable(), 3) |
           Bit(IsMultipleTouchEnabled(), 4) | Bit(model.compare(0, 6, "iPhone") == 0, 5) |
           Bit(IsTouchPressureSupported(), 6);
}

uint32_t GetFlagsMask()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Bits 6, 11, 30 and 31 are always set, which alone gives 0xC0000840. Bit 0 tells only whether
    // build settings exist, not what they hold.
    return Bit(GetBuildSettingsPtr() != nullptr, 0) | (1u << 6) | (1u << 11) | Bit(caps.supportsLinearRendering, 24) |
           Bit(caps.hasStereo, 25) | (1u << 30) | (1u << 31);
}
} // namespace VantoEngine::Analytics
