#pragma once

#include <cstdint>

// What this player says it is wherever the engine or the game branches on the platform. Linux
// answers as the phone platform the game was made for, so the game behaves as it does there;
// these values are chosen here once and used everywhere.
namespace PlatformIdentity
{
inline constexpr int32_t kRuntimePlatform = 8;
inline constexpr const char* kPlatformName = "iPhonePlayer";
inline constexpr int32_t kOperatingSystemFamily = 0;
inline constexpr bool kSupportsAccelerometer = true;
inline constexpr bool kSupportsLocationService = true;
// The system version the shell's version checks compare against: a current system.
inline constexpr const char* kSystemVersion = "12.0";
// The kind of device the player reports: a handheld (1), as the phone does.
inline constexpr int32_t kDeviceType = 1;
} // namespace PlatformIdentity

int32_t GetRuntimePlatform();
const char* GetPlatformName();
int32_t GetOperatingSystemFamily();
int32_t GetDeviceType();

// The shell's stand-in mark of a desktop: the player is a program in a window of a desktop system (or
// headless on one), which a person quits like any other, while the device it reports stays the phone's.
// Set on Linux from the start; tests switch it to play the phone.
bool IsDesktopStandIn();
void SetDesktopStandIn(bool desktop);
bool IsRuntimePlatform3To5(int32_t platform);

namespace SystemInfo
{
bool SupportsAccelerometer();
bool SupportsLocationService();
} // namespace SystemInfo

// The two-letter code of a system language value; the empty text for values outside the table.
const char* GetSystemLanguageCode(int32_t systemLanguage);
