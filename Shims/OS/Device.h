#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Facts about the machine, as the phone's device object and system controls would give them. On
// Linux the machine is a generic model: its hardware model is the processor architecture (for
// example "x86_64"), which no phone model name matches. Empty text and 0 mean unknown.
namespace osshim
{
std::string GetDeviceName();    // the host name
std::string GetSystemName();    // the kernel's name, for example "Linux"
std::string GetSystemVersion(); // the kernel's release
std::string GetHardwareModel();
std::string GetArchitectureName();
int GetProcessorCount(); // processors online
uint64_t GetPhysicalMemoryBytes();

// A random UUID ("XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX", upper case) made once for the
// application and kept in "VendorIdentifier" in the library folder (Folders.h), so that it
// stays the same across runs. Empty text when it can be neither read nor kept.
std::string GetVendorIdentifier();

// The user's preferred languages, most preferred first, as language tags ("en-US", "zh-Hans"),
// from the first set of LC_ALL, LC_MESSAGES and LANG. Empty when none is set; "C" and "POSIX"
// give "en".
std::vector<std::string> GetPreferredLanguages();

// The device's orientation notifications: generated between begin and end (nesting counted, as the
// platform does). This machine has no orientation sensor, so nothing is ever posted.
void BeginGeneratingDeviceOrientationNotifications();
void EndGeneratingDeviceOrientationNotifications();
bool IsGeneratingDeviceOrientationNotifications();

// The advertising identifier service. This system has none; tests inject one.
struct AdvertisingManager
{
    std::string identifier; // as its UUID text
    bool trackingEnabled = false;
};
std::optional<AdvertisingManager> GetAdvertisingManager();
void InjectAdvertisingManager(std::optional<AdvertisingManager> manager);
} // namespace osshim
