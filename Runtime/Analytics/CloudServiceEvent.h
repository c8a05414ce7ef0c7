#pragma once

// The messages of the cloud services: an event with a name, a class number and a timestamp, whose kind
// adds its own members, and the serializer that turns one into the compact JSON text the dispatcher
// archives and uploads. Also the "common" object that accompanies every upload. Members are written in
// a fixed order.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"

class JSONWrite;

namespace VantoEngine::Analytics
{
class CloudServiceEvent
{
public:
    CloudServiceEvent(const char* name, int32_t eventClass) : m_Name(name), m_EventClass(eventClass) {}
    virtual ~CloudServiceEvent() = default;
    CloudServiceEvent(const CloudServiceEvent&) = delete;
    CloudServiceEvent& operator=(const CloudServiceEvent&) = delete;

    // Into an object the caller opened; "ts" first.
    virtual void WriteFields(JSONWrite& writer);

    const EngineString& GetName() const { return m_Name; }
    int32_t GetEventClass() const { return m_EventClass; }

    // Milliseconds since 1970 (UTC), set by the sender just before serializing.
    uint64_t timestamp = 0;

private:
    EngineString m_Name;
    int32_t m_EventClass;
};

class AppStartEvent final : public CloudServiceEvent
{
public:
    AppStartEvent() : CloudServiceEvent("appStart", 1) {}
};

class AppStopEvent final : public CloudServiceEvent
{
public:
    AppStopEvent() : CloudServiceEvent("appStop", 1) {}
};

// "vanto_ver" and "app_ver", each only when not empty.
class AppInstallEvent : public CloudServiceEvent
{
public:
    AppInstallEvent() : CloudServiceEvent("appInstall", 1) {}
    void WriteFields(JSONWrite& writer) override;

    EngineString engineVersion;
    EngineString appVersion;

protected:
    explicit AppInstallEvent(const char* name) : CloudServiceEvent(name, 1) {}
};

class AppUpdateEvent final : public AppInstallEvent
{
public:
    AppUpdateEvent() : AppInstallEvent("appUpdate") {}
};

class AppRunningEvent final : public CloudServiceEvent
{
public:
    AppRunningEvent(uint64_t duration, uint64_t focusDuration, uint64_t playDuration, uint64_t userDuration)
        : CloudServiceEvent("appRunning", 0), m_Duration(duration), m_FocusDuration(focusDuration),
          m_PlayDuration(playDuration), m_UserDuration(userDuration)
    {
    }
    // "duration" and "local_time_offset" always, the other durations only when not zero.
    void WriteFields(JSONWrite& writer) override;

    // Milliseconds from local time to UTC: negative east of UTC.
    int64_t localTimeOffset = 0;

private:
    uint64_t m_Duration;
    uint64_t m_FocusDuration;
    uint64_t m_PlayDuration;
    uint64_t m_UserDuration;
};

// The offset AppRunningEvent carries: (UTC read back as local time) - local time, in milliseconds.
int64_t ComputeLocalTimeOffsetMs();

class DeviceInfoEvent final : public CloudServiceEvent
{
public:
    // The full form: the first group of facts and their change hash, now.
    DeviceInfoEvent();
    // The advertising form: only "adsid" and "ads_tracking", when the identifier is not empty.
    DeviceInfoEvent(const EngineString& advertisingIdentifier, int32_t tracking);
    void WriteFields(JSONWrite& writer) override;

    // The low 32 bits of the first word of the 128-bit content hash (seeds 0x12345678) of the first
    // group's texts and flags run together.
    uint32_t ComputeDeviceInfoHash() const;

    // First group.
    EngineString osVersion;
    EngineString appVersion;
    EngineString engineVersion;
    bool rootedJailbroken = false;
    bool debugBuild = false;
    EngineString vrDeviceName;
    EngineString vrDeviceModel;
    std::vector<EngineString> vrDevices;
    uint32_t deviceInfoHash = 0;
    // Second group, filled by CollectDeviceInfo.
    EngineString make;
    EngineString model;
    EngineString cpu;
    uint32_t cpuCount = 0;
    uint32_t cpuFrequency = 0;
    uint32_t ram = 0;
    uint32_t vram = 0;
    EngineString screen;
    uint32_t dpi = 0;
    uint32_t platformId = 0;
    EngineString language;
    uint32_t sensors = 0;
    uint32_t flags = 0;
    EngineString deviceId;
    EngineString appName;
    EngineString appInstallMode;
    EngineString appInstallStore;
    EngineString appBuildVersion;
    EngineString gfxName;
    EngineString gfxVendor;
    EngineString gfxVersion;
    EngineString gfxDriver;
    uint32_t gfxShader = 0;
    uint32_t gfxApi = 0;
    uint32_t gfxTextures = 0;
    uint32_t gfxRenderTextures = 0;
    uint32_t gfxFlags = 0;

private:
    bool m_AdvertisingForm = false;
    EngineString m_AdvertisingIdentifier;
    int32_t m_Tracking = 0;
};

// The second group of a full device-information event, from the device queries.
void CollectDeviceInfo(DeviceInfoEvent& event);

// Protocol version 0: {"type":"<name>", members...}; any other: {"type":"[<prefix>.]<name>.v<version>",
// "msg":{members...}}.
void SerializeCloudServiceEvent(CloudServiceEvent& event, EngineString& out, uint32_t protocolVersion,
                                const char* prefix);

void WriteStringArray(JSONWrite& writer, std::vector<EngineString>& list, const char* key);

struct CommonHeaderValues
{
    EngineString appId;
    EngineString userId;
    uint64_t sessionId = 0;
    EngineString sdkVersion;
    bool debugDevice = false;
    EngineString platform;
    uint32_t platformId = 0;
    EngineString cloudUserId;
    EngineString cloudProjectId;
    EngineString organizationId;
    EngineString localProjectId;
    EngineString machineId;
    EngineString deviceId;
};

void WriteCommonHeader(const CommonHeaderValues& values, EngineString& out);
} // namespace VantoEngine::Analytics
