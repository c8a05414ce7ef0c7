#include "Runtime/Platform/DeviceInfo.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Shims/OS/Device.h"

namespace
{
// A kept text: `known` once it was read.
struct KeptText
{
    EngineString text;
    bool known = false;

    const char* Get() const { return known ? text.c_str() : nullptr; }
    void Keep(const std::string& value)
    {
        text.assign(value.data(), value.size());
        known = true;
    }
};

struct DeviceInfoCache
{
    KeptText advertisingIdentifier;
    KeptText vendorIdentifier;
    KeptText deviceName;
    KeptText systemName;
    KeptText systemVersion;
    KeptText hardwareModel;
    KeptText languageCode;
    int processorCount = 0;
    int generation = 0;
    float screenDPI = -1.0f;
    uint32_t physicalMemoryMB = 0;
};

Mutex s_CacheMutex;
constinit DeviceInfoCache* s_Cache = nullptr;

const InitCleanupRegistrar s_DeviceInfoReleaseAtCleanup(
    nullptr, [](void*) { ClearDeviceInfoCache(); }, 0);

DeviceInfoCache& LockedCache()
{
    if (s_Cache == nullptr)
        s_Cache = VANTO_NEW(DeviceInfoCache, kMemDefault)();
    return *s_Cache;
}

// The platform's text; empty text means it does not tell, and nothing is kept.
const char* KeptSystemText(KeptText DeviceInfoCache::*field, std::string (*ask)())
{
    Mutex::AutoLock lock(s_CacheMutex);
    KeptText& kept = LockedCache().*field;
    if (!kept.known)
    {
        const std::string value = ask();
        if (!value.empty())
            kept.Keep(value);
    }
    return kept.Get();
}

bool HasPrefix(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The decimal number after the prefix; 0 when there is none.
long NumberAfter(const char* text, const char* prefix)
{
    const char* digits = text + std::strlen(prefix);
    errno = 0;
    const long number = std::strtol(digits, nullptr, 10);
    return errno == 0 ? number : 0;
}

int GenerationFallback(const char* model)
{
    if (HasPrefix(model, "iPhone"))
        return 10001;
    if (HasPrefix(model, "iPad"))
        return 10002;
    if (HasPrefix(model, "iPod"))
        return 10003;
    return 0;
}
} // namespace

int GetDeviceGenerationForModel(const char* model)
{
    if (model == nullptr)
        return 0;
    if (std::strcmp(model, "iPhone2,1") == 0)
        return 3;
    if (HasPrefix(model, "iPhone3,"))
        return 8;
    if (HasPrefix(model, "iPhone4,"))
        return 11;
    if (HasPrefix(model, "iPhone5,"))
        return NumberAfter(model, "iPhone5,") <= 2 ? 13 : 17;
    if (HasPrefix(model, "iPhone6,"))
        return 18;
    if (HasPrefix(model, "iPhone7,2"))
        return 21;
    if (HasPrefix(model, "iPhone7,1"))
        return 22;
    if (HasPrefix(model, "iPhone8,1"))
        return 25;
    if (HasPrefix(model, "iPhone8,2"))
        return 26;
    if (HasPrefix(model, "iPhone8,4"))
        return 29;
    if (HasPrefix(model, "iPhone9,1") || HasPrefix(model, "iPhone9,3"))
        return 31;
    if (HasPrefix(model, "iPhone9,2") || HasPrefix(model, "iPhone9,4"))
        return 32;
    if (std::strcmp(model, "iPod4,1") == 0)
        return 9;
    if (HasPrefix(model, "iPod5,"))
        return 14;
    if (HasPrefix(model, "iPod7,"))
        return 33;
    if (HasPrefix(model, "iPad2,"))
        return NumberAfter(model, "iPad2,") <= 4 ? 10 : 15;
    if (HasPrefix(model, "iPad3,"))
        return NumberAfter(model, "iPad3,") <= 3 ? 12 : 16;
    if (HasPrefix(model, "iPad4,"))
    {
        const long n = NumberAfter(model, "iPad4,");
        return n <= 3 ? 19 : n <= 6 ? 20 : 23;
    }
    if (HasPrefix(model, "iPad5,"))
    {
        const long n = NumberAfter(model, "iPad5,");
        if (n == 1 || n == 2)
            return 28;
        if (n >= 3)
            return 24;
    }
    if (HasPrefix(model, "iPad6,"))
    {
        const long n = NumberAfter(model, "iPad6,");
        if (n == 7 || n == 8)
            return 27;
        if (n == 3 || n == 4)
            return 30;
    }
    return GenerationFallback(model);
}

float GetScreenDPIForGeneration(int generation)
{
    switch (generation)
    {
    case 3:
    case 15:
        return 163.0f;
    case 10:
        return 132.0f;
    case 12:
    case 16:
    case 19:
    case 24:
    case 27:
    case 30:
    case 10002:
        return 264.0f;
    case 22:
    case 26:
    case 32:
        return 401.0f;
    case 10001:
    case 10003:
        return 326.0f;
    default:
        return generation >= 8 && generation <= 33 ? 326.0f : 0.0f;
    }
}

const char* GetAdvertisingIdentifier()
{
    const std::optional<osshim::AdvertisingManager> manager = osshim::GetAdvertisingManager();
    Mutex::AutoLock lock(s_CacheMutex);
    KeptText& kept = LockedCache().advertisingIdentifier;
    if (manager && (!kept.known || kept.text != manager->identifier.c_str()))
        kept.Keep(manager->identifier);
    return kept.Get();
}

bool IsAdvertisingTrackingEnabled()
{
    const std::optional<osshim::AdvertisingManager> manager = osshim::GetAdvertisingManager();
    return manager && manager->trackingEnabled;
}

bool RequestAdvertisingIdentifier(EngineString& identifier, bool& trackingEnabled)
{
    const char* text = GetAdvertisingIdentifier();
    identifier = text != nullptr ? text : "";
    trackingEnabled = IsAdvertisingTrackingEnabled();
    return true;
}

const char* ReadVendorIdentifier()
{
    return KeptSystemText(&DeviceInfoCache::vendorIdentifier, &osshim::GetVendorIdentifier);
}

const char* GetVendorIdentifierCached()
{
    return ReadVendorIdentifier();
}

const char* GetDeviceName()
{
    return KeptSystemText(&DeviceInfoCache::deviceName, &osshim::GetDeviceName);
}

const char* GetSystemName()
{
    return KeptSystemText(&DeviceInfoCache::systemName, &osshim::GetSystemName);
}

const char* GetSystemVersion()
{
    return KeptSystemText(&DeviceInfoCache::systemVersion, &osshim::GetSystemVersion);
}

EngineString GetOperatingSystemString()
{
    const char* name = GetSystemName();
    const char* version = GetSystemVersion();
    return Format("%s %s", name != nullptr ? name : "", version != nullptr ? version : "");
}

const char* GetHardwareModel()
{
    const char* model = KeptSystemText(&DeviceInfoCache::hardwareModel, &osshim::GetHardwareModel);
    return model != nullptr ? model : "";
}

EngineString GetProcessorTypeString()
{
    const std::string architecture = osshim::GetArchitectureName();
    return architecture.empty() ? EngineString("UNKNOWN") : EngineString(architecture.data(), architecture.size());
}

int GetProcessorCount()
{
    Mutex::AutoLock lock(s_CacheMutex);
    DeviceInfoCache& cache = LockedCache();
    if (cache.processorCount <= 0)
        cache.processorCount = osshim::GetProcessorCount();
    return cache.processorCount;
}

int GetProcessorFrequencyMHz()
{
    return 0;
}

uint32_t GetPhysicalMemoryMB()
{
    Mutex::AutoLock lock(s_CacheMutex);
    DeviceInfoCache& cache = LockedCache();
    if (cache.physicalMemoryMB == 0)
    {
        const uint64_t megabytes = osshim::GetPhysicalMemoryBytes() / 1048576u;
        cache.physicalMemoryMB = megabytes > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(megabytes);
    }
    return cache.physicalMemoryMB;
}

uint32_t GetVideoMemoryMB()
{
    return GetVideoMemoryMBForPhysicalMemory(GetPhysicalMemoryMB());
}

const char* GetSystemLanguageCode()
{
    Mutex::AutoLock lock(s_CacheMutex);
    KeptText& kept = LockedCache().languageCode;
    if (!kept.known)
    {
        const std::vector<std::string> languages = osshim::GetPreferredLanguages();
        if (!languages.empty())
            kept.Keep(languages.front());
    }
    return kept.Get();
}

int GetDeviceGeneration()
{
    const char* model = GetHardwareModel();
    Mutex::AutoLock lock(s_CacheMutex);
    DeviceInfoCache& cache = LockedCache();
    if (cache.generation == 0)
        cache.generation = GetDeviceGenerationForModel(model);
    return cache.generation;
}

bool IsIPadProDevice()
{
    const int generation = GetDeviceGeneration();
    return generation == 27 || generation == 30;
}

float GetScreenDPI()
{
    const int generation = GetDeviceGeneration();
    Mutex::AutoLock lock(s_CacheMutex);
    DeviceInfoCache& cache = LockedCache();
    if (cache.screenDPI < 0.0f)
        cache.screenDPI = GetScreenDPIForGeneration(generation);
    return cache.screenDPI;
}

void ClearDeviceInfoCache()
{
    Mutex::AutoLock lock(s_CacheMutex);
    VantoDelete(s_Cache, kMemDefault);
    s_Cache = nullptr;
}
