#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"

// The application's identity and how it was installed, read from the platform once and kept
// for the process (analytics and the scripting API's application facts).

// How the installed build was signed.
enum InstallMode : int32_t
{
    kInstallModeUnknown = 0, // no embedded provisioning profile
    kInstallModeStore = 1,
    kInstallModeDevelopmentRelease = 2,
    kInstallModeAdHoc = 3,
    kInstallModeEnterprise = 4,
};

// Whether the application sandbox looks broken: 1 when a sign of a broken sandbox was found,
// 2 when none was.
inline constexpr int32_t kSandboxStateBroken = 1;
inline constexpr int32_t kSandboxStateIntact = 2;

// The bundle's "CFBundleIdentifier"; empty text when it has none (asked again next time).
EngineString GetBundleIdentifier();
// The bundle's "CFBundleShortVersionString", else its "CFBundleVersion".
EngineString GetBundleVersion();
// "Apple Store" for a store install, else empty text (decided again at the next call).
EngineString GetInstallerName();
int32_t GetInstallMode();
int32_t GetSandboxState();

// The entries of an embedded provisioning profile that decide the install mode.
struct ProvisioningProfileFacts
{
    bool provisionsAllDevices = false;
    bool hasProvisionedDevices = false; // the "ProvisionedDevices" list exists
    size_t provisionedDeviceCount = 0;
    bool getTaskAllow = false; // "Entitlements" / "get-task-allow"
};
// The install mode a profile gives; null (no profile) gives kInstallModeUnknown.
int32_t GetInstallModeForProfile(const ProvisioningProfileFacts* profile);

// Drops the kept record, so that the next calls read the platform again.
void ClearApplicationInfo();
