#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Shims/OS/PropertyList.h"

// Small platform services the engine, the bindings and the shell ask for.

// Asks the system to open the URL. Every request is recorded (OpenedURLs); with launching enabled
// (off by default, so tests and headless runs never start a browser) an http or https URL is handed
// to xdg-open as one argument, never through a shell.
void OpenURL(std::string_view url);
const std::vector<std::string>& GetOpenedURLs();
void ClearOpenedURLs();
void SetOpenURLLaunchesBrowser(bool launch);
// True for the URLs OpenURL may hand to the system browser: http or https, no control characters.
bool IsBrowsableURL(std::string_view url);

enum InternetReachability : int
{
    kNotReachable = 0,
    kReachableViaCarrierDataNetwork = 1,
    kReachableViaLocalAreaNetwork = 2,
};
// Local network when an interface other than loopback is up and running; this system has no carrier
// network.
int GetInternetReachability();

// The engine's language number for a language tag ("zh-Hant", "pt-BR"); 42 when it is unknown.
int MapLanguageCode(std::string_view code);
// The language number of the user's first preferred language; 42 without one. Kept after the first
// answer.
int GetSystemLanguage();

// The bundle's "UILaunchStoryboardName", or null. Read once per bundle (until the bundle is pointed
// elsewhere): two calls answer the same pointer.
const char* GetLaunchStoryboardName();
// The property list of the application's embedded provisioning profile: the bundle's resource
// "embedded.mobileprovision", a signature wrapped around the profile's XML property list. Nothing when
// the bundle has none, the file cannot be read or is larger than kMaxProvisioningProfileSize, holds no
// "<plist" ... "</plist>", or that text is no property list.
std::optional<osshim::PlistValue> ReadEmbeddedProvisioningProfile();
inline constexpr size_t kMaxProvisioningProfileSize = 4u << 20;
// True when the hardware model names a phone ("iPhone..."); a Linux machine's model never does.
// Decided on the first call.
bool IsIPhoneDevice();

// The screen's idle timer: sleeping is enabled unless disabled here. The shell installs a hook while
// it has a window (the desktop's screen saver follows the timer); the hook is told the current
// state when installed. Null removes it.
bool IsScreenSleepEnabled();
void SetScreenSleepEnabled(bool enabled);
using ScreenSleepHook = void (*)(bool sleepEnabled);
void SetScreenSleepHook(ScreenSleepHook hook);

// The page shown when a web page cannot load; the description is escaped for HTML.
std::string MakeWebViewErrorPage(std::string_view description);
// &, <, >, " and ' as entities.
std::string EscapeHtml(std::string_view text);

// File flags of the local file system: 1 and 8 both ask for exclusion from the device's backup.
// Answers true when nothing is to change, else whether the mark was set or removed.
bool SetPlatformFileFlags(const char* path, unsigned mask, unsigned flags);

// The display a position belongs to and the position in it; this system has one display.
int RelativeMouseAt(float x, float y, int* outX, int* outY);
inline bool IsZero(int value)
{
    return value == 0;
}
inline int PlatformConstantOne()
{
    return 1;
}
