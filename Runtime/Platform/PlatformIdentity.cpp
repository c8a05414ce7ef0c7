/*
 * Answers platform, device and language questions from fixed values: the constants of the
 * PlatformIdentity namespace and a table of language codes. The desktop mark is the only thing
 * that can change at run time, and it has no influence on the other answers.
 */
#include "Runtime/Platform/PlatformIdentity.h"

namespace
{
// Indexed by the system language value.
constexpr const char* kLanguageCodes[] = {
    "af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl", "en", "et", "fo", "fi",
    "fr", "de", "el", "he", "hu", "is", "id", "it", "ja", "ko", "lv", "lt", "no", "pl",
    "pt", "ro", "ru", "hr", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi",
};

#if defined(__linux__)
bool s_DesktopStandIn = true;
#else
bool s_DesktopStandIn = false;
#endif
} // namespace

int32_t GetRuntimePlatform()
{
    return PlatformIdentity::kRuntimePlatform;
}

const char* GetPlatformName()
{
    return PlatformIdentity::kPlatformName;
}

int32_t GetOperatingSystemFamily()
{
    return PlatformIdentity::kOperatingSystemFamily;
}

int32_t GetDeviceType()
{
    return PlatformIdentity::kDeviceType;
}

bool IsDesktopStandIn()
{
    return s_DesktopStandIn;
}

void SetDesktopStandIn(bool desktop)
{
    s_DesktopStandIn = desktop;
}

bool IsRuntimePlatform3To5(int32_t platform)
{
    return platform >= 3 && platform <= 5;
}

bool SystemInfo::SupportsAccelerometer()
{
    return PlatformIdentity::kSupportsAccelerometer;
}

bool SystemInfo::SupportsLocationService()
{
    return PlatformIdentity::kSupportsLocationService;
}

const char* GetSystemLanguageCode(int32_t systemLanguage)
{
    constexpr int32_t count = static_cast<int32_t>(sizeof(kLanguageCodes) / sizeof(kLanguageCodes[0]));
    // Value 10 gives "en" and 39 gives "vi", while 40 and above give the empty text. That includes
    // the 40 to 42 that MapLanguageCode returns for the Chinese scripts and for unknown languages.
    if (systemLanguage < 0 || systemLanguage >= count)
        return "";
    return kLanguageCodes[systemLanguage];
}
