#include "Runtime/Platform/ApplicationInfo.h"

#include <optional>
#include <string>

#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Platform/PlatformQueries.h"
#include "Shims/OS/Bundle.h"

namespace
{
struct ApplicationInfoRecord
{
    EngineString bundleIdentifier;
    EngineString bundleVersion;
    EngineString installerName;
    int32_t installMode = kInstallModeUnknown;
    bool installModeComputed = false;
    int32_t sandboxState = 0;
};

Mutex s_RecordMutex;
constinit ApplicationInfoRecord* s_Record = nullptr;

const InitCleanupRegistrar s_ReleaseAtCleanup(
    nullptr, [](void*) { ClearApplicationInfo(); }, 0);

ApplicationInfoRecord& LockedRecord()
{
    if (s_Record == nullptr)
        s_Record = VANTO_NEW(ApplicationInfoRecord, kMemDefault)();
    return *s_Record;
}

EngineString InfoString(const char* key)
{
    const std::optional<std::string> value = osshim::GetMainBundleInfoString(key);
    return value ? EngineString(value->data(), value->size()) : EngineString();
}

ProvisioningProfileFacts GetProvisioningProfileFacts(const osshim::PlistValue& profile)
{
    ProvisioningProfileFacts facts;
    const osshim::PlistValue* allDevices = profile.Find("ProvisionsAllDevices");
    facts.provisionsAllDevices = allDevices != nullptr && allDevices->BoolValue();
    const osshim::PlistValue* devices = profile.Find("ProvisionedDevices");
    facts.hasProvisionedDevices = devices != nullptr && devices->kind == osshim::PlistValue::Kind::Array;
    facts.provisionedDeviceCount = facts.hasProvisionedDevices ? devices->elements.size() : 0;
    const osshim::PlistValue* entitlements = profile.Find("Entitlements");
    const osshim::PlistValue* getTaskAllow = entitlements != nullptr ? entitlements->Find("get-task-allow") : nullptr;
    facts.getTaskAllow = getTaskAllow != nullptr && getTaskAllow->BoolValue();
    return facts;
}

int32_t LockedInstallMode(ApplicationInfoRecord& record)
{
    if (!record.installModeComputed)
    {
        const std::optional<osshim::PlistValue> profile = ReadEmbeddedProvisioningProfile();
        if (profile)
        {
            const ProvisioningProfileFacts facts = GetProvisioningProfileFacts(*profile);
            record.installMode = GetInstallModeForProfile(&facts);
        }
        else
            record.installMode = GetInstallModeForProfile(nullptr);
        record.installModeComputed = true;
    }
    return record.installMode;
}
} // namespace

int32_t GetInstallModeForProfile(const ProvisioningProfileFacts* profile)
{
    if (profile == nullptr)
        return kInstallModeUnknown;
    if (profile->provisionsAllDevices)
        return kInstallModeEnterprise;
    if (profile->hasProvisionedDevices && profile->provisionedDeviceCount > 0)
        return profile->getTaskAllow ? kInstallModeDevelopmentRelease : kInstallModeAdHoc;
    return kInstallModeStore;
}

EngineString GetBundleIdentifier()
{
    Mutex::AutoLock lock(s_RecordMutex);
    ApplicationInfoRecord& record = LockedRecord();
    if (record.bundleIdentifier.empty())
        record.bundleIdentifier = InfoString("CFBundleIdentifier");
    return record.bundleIdentifier;
}

EngineString GetBundleVersion()
{
    Mutex::AutoLock lock(s_RecordMutex);
    ApplicationInfoRecord& record = LockedRecord();
    if (record.bundleVersion.empty())
    {
        record.bundleVersion = InfoString("CFBundleShortVersionString");
        if (record.bundleVersion.empty())
            record.bundleVersion = InfoString("CFBundleVersion");
    }
    return record.bundleVersion;
}

EngineString GetInstallerName()
{
    Mutex::AutoLock lock(s_RecordMutex);
    ApplicationInfoRecord& record = LockedRecord();
    if (record.installerName.empty())
        record.installerName = LockedInstallMode(record) == kInstallModeStore ? "Apple Store" : "";
    return record.installerName;
}

int32_t GetInstallMode()
{
    Mutex::AutoLock lock(s_RecordMutex);
    return LockedInstallMode(LockedRecord());
}

int32_t GetSandboxState()
{
    Mutex::AutoLock lock(s_RecordMutex);
    ApplicationInfoRecord& record = LockedRecord();
    // The phone's check looks for a package manager's folder or a shell the sandbox would hide.
    // Every Linux system has both, so the check would always report a broken sandbox; Linux
    // has no such sandbox to break, and answers intact.
    if (record.sandboxState == 0)
        record.sandboxState = kSandboxStateIntact;
    return record.sandboxState;
}

void ClearApplicationInfo()
{
    Mutex::AutoLock lock(s_RecordMutex);
    VantoDelete(s_Record, kMemDefault);
    s_Record = nullptr;
}
