/*
 * Turns cloud service events and the common upload header into compact JSON.
 * SerializeCloudServiceEvent writes the type and then calls the event's virtual WriteFields,
 * either directly into the top-level object or, through a small adapter, into a nested one. Each
 * override that writes members calls the base first, so the timestamp leads. Device facts come in
 * two steps: the constructor gathers the first group and hashes it, and CollectDeviceInfo fills
 * the second group before the event is serialized.
 */
#include "Runtime/Analytics/CloudServiceEvent.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>

#include "Runtime/Analytics/DeviceQueries.h"
#include "Runtime/Core/Utilities/SpookyHash.h"
#include "Runtime/Serialize/Json/JSONWrite.h"

namespace VantoEngine::Analytics
{
namespace
{
// An empty text leaves out the key altogether instead of writing "".
void WriteIfNotEmpty(JSONWrite& writer, EngineString& text, const char* key)
{
    if (!text.empty())
        writer.Transfer(text, key);
}

// Zero counts as "nothing to report" and leaves out the key, so use this just for values where a
// reader may take absence as zero.
void WriteIfNotZero(JSONWrite& writer, uint64_t& value, const char* key)
{
    if (value != 0)
        writer.Transfer(value, key);
}

// The event's members as the nested "msg" object.
struct EventMembers
{
    CloudServiceEvent& event;
    // The writer calls this back for the nested object, and the virtual call then picks the
    // members of the event's actual kind.
    template <class TransferFunction> void Transfer(TransferFunction& writer) { event.WriteFields(writer); }
};

struct CommonHeaderWriter
{
    CommonHeaderValues values;
    template <class TransferFunction> void Transfer(TransferFunction& writer);
};

// The first six keys are written even when empty or zero; the rest appear when they carry
// something. The order is that of these calls, not of the struct's declaration, so moving a line
// changes the output text.
template <class TransferFunction> void CommonHeaderWriter::Transfer(TransferFunction& writer)
{
    writer.Transfer(values.appId, "appid");
    writer.Transfer(values.userId, "userid");
    writer.Transfer(values.sessionId, "sessionid");
    writer.Transfer(values.platform, "platform");
    writer.Transfer(values.platformId, "platformid");
    writer.Transfer(values.sdkVersion, "sdk_ver");
    // Written when true and otherwise left out, so a missing key means false.
    if (values.debugDevice)
        writer.Transfer(values.debugDevice, "debug_device");
    WriteIfNotEmpty(writer, values.cloudUserId, "clouduserid");
    WriteIfNotEmpty(writer, values.cloudProjectId, "cloudprojectid");
    WriteIfNotEmpty(writer, values.organizationId, "organizationid");
    WriteIfNotEmpty(writer, values.localProjectId, "localprojectid");
    WriteIfNotEmpty(writer, values.machineId, "machineid");
    WriteIfNotEmpty(writer, values.deviceId, "deviceid");
}
} // namespace

void CloudServiceEvent::WriteFields(JSONWrite& writer)
{
    writer.Transfer(timestamp, "ts");
}

void AppInstallEvent::WriteFields(JSONWrite& writer)
{
    CloudServiceEvent::WriteFields(writer);
    WriteIfNotEmpty(writer, engineVersion, "vanto_ver");
    WriteIfNotEmpty(writer, appVersion, "app_ver");
}

void AppRunningEvent::WriteFields(JSONWrite& writer)
{
    CloudServiceEvent::WriteFields(writer);
    // Written even at 0, so an event without any running time still has its duration key, unlike
    // the three below.
    writer.Transfer(m_Duration, "duration");
    WriteIfNotZero(writer, m_FocusDuration, "focus_duration");
    WriteIfNotZero(writer, m_PlayDuration, "play_duration");
    WriteIfNotZero(writer, m_UserDuration, "user_duration");
    writer.Transfer(localTimeOffset, "local_time_offset");
}

// Breaks the current time into UTC fields and lets mktime read those fields as local time; the
// difference is the offset. In a zone one hour east of UTC, 12:00 UTC read as local 12:00 is the
// instant 11:00 UTC, so the result is -3600 s * 1000 = -3600000. A failed conversion gives 0, the
// same answer as UTC itself.
int64_t ComputeLocalTimeOffsetMs()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc) == nullptr)
        return 0;
    const std::time_t utcReadAsLocal = std::mktime(&utc);
    if (utcReadAsLocal == static_cast<std::time_t>(-1))
        return 0;
    return static_cast<int64_t>(utcReadAsLocal - now) * 1000;
}

DeviceInfoEvent::DeviceInfoEvent()
    : CloudServiceEvent("deviceInfo", 2), osVersion(GetOperatingSystem()), appVersion(GetApplicationVersion()),
      engineVersion(GetEngineVersion()), rootedJailbroken(IsJailbroken()), debugBuild(IsDebugBuild()),
      vrDeviceName(GetVRDeviceName()), vrDeviceModel(GetVRDeviceModel()), vrDevices(GetEnabledVRDevices())
{
    // Has to follow the initializers, because the hash reads the members they fill. Changing one
    // of those members later calls for computing the hash again.
    deviceInfoHash = ComputeDeviceInfoHash();
}

// Queries nothing: the device members keep their defaults and the hash stays 0, which is harmless
// because WriteFields returns before reaching them in this form.
DeviceInfoEvent::DeviceInfoEvent(const EngineString& advertisingIdentifier, int32_t tracking)
    : CloudServiceEvent("deviceInfo", 2), m_AdvertisingForm(true), m_AdvertisingIdentifier(advertisingIdentifier),
      m_Tracking(tracking)
{
}

// The order of the pieces and the '1'/'0' spelling of the flags are part of the value: altering
// either gives another hash for an unchanged device. The list of VR devices is not included, so a
// change there alone leaves the hash as it was.
uint32_t DeviceInfoEvent::ComputeDeviceInfoHash() const
{
    EngineString text = osVersion;
    text += appVersion;
    text += engineVersion;
    text += rootedJailbroken ? '1' : '0';
    text += debugBuild ? '1' : '0';
    text += vrDeviceName;
    text += vrDeviceModel;
    uint64_t first = 0x12345678;
    uint64_t second = 0x12345678;
    // The two words go in as seeds and come back as the hash, so they have to be set anew before
    // each call.
    SpookyHash::Hash128(text.data(), text.size(), &first, &second);
    return static_cast<uint32_t>(first);
}

void DeviceInfoEvent::WriteFields(JSONWrite& writer)
{
    CloudServiceEvent::WriteFields(writer);
    if (m_AdvertisingForm)
    {
        if (!m_AdvertisingIdentifier.empty())
        {
            writer.Transfer(m_AdvertisingIdentifier, "adsid");
            // Just the low byte decides: 1 gives true, while 0x100 has a zero low byte and gives
            // false.
            bool tracking = (m_Tracking & 0xff) != 0;
            writer.Transfer(tracking, "ads_tracking");
        }
        // The full form's members were never gathered for this event, so they must not be written.
        return;
    }
    writer.Transfer(osVersion, "os_ver");
    writer.Transfer(appVersion, "app_ver");
    writer.Transfer(engineVersion, "engine_ver");
    writer.Transfer(rootedJailbroken, "rooted_jailbroken");
    writer.Transfer(debugBuild, "debug_build");
    WriteIfNotEmpty(writer, vrDeviceName, "vr_device_name");
    WriteIfNotEmpty(writer, vrDeviceModel, "vr_device_model");
    if (!vrDevices.empty())
        WriteStringArray(writer, vrDevices, "vr_devices");
    writer.Transfer(deviceInfoHash, "device_info_hash");
    // From here on nothing is left out: a fact that is unknown appears as "" or 0.
    writer.Transfer(make, "make");
    writer.Transfer(model, "model");
    writer.Transfer(cpu, "cpu");
    writer.Transfer(cpuCount, "cpu_count");
    writer.Transfer(cpuFrequency, "cpu_freq");
    writer.Transfer(ram, "ram");
    writer.Transfer(vram, "vram");
    writer.Transfer(screen, "screen");
    writer.Transfer(dpi, "dpi");
    writer.Transfer(platformId, "platformid");
    writer.Transfer(language, "lang");
    writer.Transfer(sensors, "sensors");
    writer.Transfer(flags, "flags");
    writer.Transfer(deviceId, "deviceid");
    writer.Transfer(appName, "app_name");
    writer.Transfer(appInstallMode, "app_install_mode");
    writer.Transfer(appInstallStore, "app_install_store");
    writer.Transfer(appBuildVersion, "app_build_ver");
    writer.Transfer(gfxName, "gfx_name");
    writer.Transfer(gfxVendor, "gfx_vendor");
    writer.Transfer(gfxVersion, "gfx_ver");
    writer.Transfer(gfxDriver, "gfx_driver");
    writer.Transfer(gfxShader, "gfx_shader");
    writer.Transfer(gfxApi, "gfx_api");
    writer.Transfer(gfxTextures, "gfx_tex");
    writer.Transfer(gfxRenderTextures, "gfx_rt");
    writer.Transfer(gfxFlags, "gfx_flags");
}

// Overwrites the second group and leaves the first alone, so the hash made by the constructor
// stays valid.
void CollectDeviceInfo(DeviceInfoEvent& event)
{
    event.make = GetPlatformName();
    event.model = GetHardwareModelName();
    event.cpu = GetProcessorType();
    event.cpuCount = GetProcessorCountForAnalytics();
    event.cpuFrequency = GetProcessorFrequency();
    event.ram = GetSystemMemoryMB();
    event.vram = GetGraphicsMemoryMB();
    event.screen = GetScreenResolution();
    event.dpi = GetScreenDpi();
    event.platformId = GetRuntimePlatformNumber();
    event.language = GetSystemLanguageName();
    event.sensors = GetSensorMask();
    event.flags = GetFlagsMask();
    event.deviceId = GetDeviceUniqueIdentifier();
    event.appName = GetRunningBundleIdentifier();
    event.appInstallMode = GetInstallMode();
    event.appInstallStore = GetInstallStore();
    event.appBuildVersion = GetBuildVersion();
    event.gfxName = GetGraphicsName();
    event.gfxVendor = GetGraphicsVendor();
    event.gfxVersion = GetGraphicsVersion();
    event.gfxDriver = GetGraphicsDriver();
    event.gfxShader = GetShaderLevel();
    event.gfxApi = GetGraphicsApi();
    event.gfxTextures = GetTextureFormatMask();
    event.gfxRenderTextures = GetRenderTextureMask();
    event.gfxFlags = GetGraphicsFlags();
}

// The event's timestamp is written as it stands, so set it before the call. The prefix counts only
// with a nonzero version: "analytics", appStart and 2 give "analytics.appStart.v2", and a null
// prefix gives "appStart.v2".
void SerializeCloudServiceEvent(CloudServiceEvent& event, EngineString& out, uint32_t protocolVersion,
                                const char* prefix)
{
    JSONWrite writer;
    if (protocolVersion != 0)
    {
        // snprintf cuts a longer type text at 255 characters and still terminates it.
        char type[256];
        if (prefix != nullptr)
            std::snprintf(type, sizeof(type), "%s.%s.v%u", prefix, event.GetName().c_str(), protocolVersion);
        else
            std::snprintf(type, sizeof(type), "%s.v%u", event.GetName().c_str(), protocolVersion);
        EngineString typeText(type);
        writer.Transfer(typeText, "type");
        EventMembers members{event};
        writer.Transfer(members, "msg");
    }
    else
    {
        EngineString name = event.GetName();
        writer.Transfer(name, "type");
        event.WriteFields(writer);
    }
    // Whatever the caller's string held before is replaced, so one string can serve several calls.
    out.clear();
    writer.OutputToString(out);
}

// Does not check for an empty list; a caller that wants the key left out then tests first, as
// DeviceInfoEvent does.
void WriteStringArray(JSONWrite& writer, std::vector<EngineString>& list, const char* key)
{
    writer.Transfer(list, key);
}

void WriteCommonHeader(const CommonHeaderValues& values, EngineString& out)
{
    JSONWrite writer;
    CommonHeaderWriter header{values};
    // Called directly rather than through writer.Transfer with a key, which puts the members at
    // the top level of the object.
    header.Transfer(writer);
    out.clear();
    writer.OutputToString(out);
}
} // namespace VantoEngine::Analytics
