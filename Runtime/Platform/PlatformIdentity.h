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
// The kind of device: a desktop (3), for the player is a program in a window of a desktop system (or
// headless on one), which the player quits like any other; the platform it answers as stays the phone's.
inline constexpr int32_t kDesktopDeviceType = 3;
inline constexpr int32_t kDeviceType = kDesktopDeviceType;
} // namespace PlatformIdentity

int32_t GetRuntimePlatform();
const char* GetPlatformName();
int32_t GetOperatingSystemFamily();
int32_t GetDeviceType();
bool IsRuntimePlatform3To5(int32_t platform);

namespace SystemInfo
{
bool SupportsAccelerometer();
bool SupportsLocationService();
} // namespace SystemInfo

// The two-letter code of a system language value; the empty text for values outside the table.
const char* GetSystemLanguageCode(int32_t systemLanguage);
