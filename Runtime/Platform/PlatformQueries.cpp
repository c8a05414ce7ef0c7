/*
 * Holds small system queries and switches: opening links, network state, language, screen sleep,
 * backup flags and reading from the main bundle. Opened links, the sleep setting and its hook, and
 * the language are kept in file-level variables. The language is looked up once and then reused,
 * while the storyboard name is read again when the bundle generation changes. Failures come back
 * as plain values such as kNotReachable, kUnknownLanguage, null or an empty optional.
 */
#include "Runtime/Platform/PlatformQueries.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "Runtime/Platform/DeviceInfo.h"
#include "Runtime/Platform/ShellPaths.h"
#include "Shims/OS/Bundle.h"
#include "Shims/OS/PropertyListXml.h"

namespace
{
std::vector<std::string> s_OpenedURLs;
// While this is off, OpenURL only records the link.
bool s_LaunchBrowser = false;
// Negative means not looked up yet; the mapped values are all zero or more, unknown included.
int s_SystemLanguage = -1;
bool s_ScreenSleepEnabled = true;
ScreenSleepHook s_ScreenSleepHook = nullptr;

struct LanguageCode
{
    const char* code;
    int language;
};

// Compared over the prefix's whole length, before the two-letter codes.
const LanguageCode kPrefixCodes[] = {{"zh-Hans", 40}, {"zh-Hant", 41}, {"zh-HK", 41}, {"zh-TW", 41}};
// Several codes may share a number: "iw" goes with "he", "in" with "id", "nb" with "no" and "sr"
// with "hr". The numbers are the positions in the kLanguageCodes table of PlatformIdentity.cpp, so
// both must change together.
const LanguageCode kTwoLetterCodes[] = {
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"hr", 31}, {"cs", 7},
    {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15}, {"el", 16},
    {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21}, {"ja", 22}, {"ko", 23},
    {"lv", 24}, {"lt", 25}, {"no", 26}, {"nb", 26}, {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sr", 31},
    {"sk", 32}, {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39}};
constexpr int kUnknownLanguage = 42;

// Only the text is folded to lower case, so the prefix must be given in lower case. Just A to Z
// are folded, whatever the locale.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
    {
        const char a = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (a != prefix[i])
            return false;
    }
    return true;
}

// Started in a grandchild so that nothing is left to reap; only exec and exit run after the fork.
void LaunchBrowser(const std::string& url)
{
    const pid_t child = fork();
    if (child < 0)
        return;
    if (child == 0)
    {
        if (fork() == 0)
        {
            char program[] = "xdg-open";
            // The link is a single argument handed straight to the program, so no shell splits or
            // expands it.
            char* const argv[] = {program, const_cast<char*>(url.c_str()), nullptr};
            execvp(program, argv);
            // Reached only when exec fails. _exit skips the exit handlers and buffered output
            // inherited from the parent, which would otherwise run a second time.
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    // A signal can interrupt the wait, which is then repeated. It is short, as the child exits
    // right after its own fork.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
}
} // namespace

bool IsBrowsableURL(std::string_view url)
{
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://"))
        return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

void OpenURL(std::string_view url)
{
    s_OpenedURLs.emplace_back(url);
    // Passes the stored string because exec needs a terminated text, which a string_view does not
    // promise.
    if (s_LaunchBrowser && IsBrowsableURL(url))
        LaunchBrowser(s_OpenedURLs.back());
}

const std::vector<std::string>& GetOpenedURLs()
{
    return s_OpenedURLs;
}

void ClearOpenedURLs()
{
    s_OpenedURLs.clear();
}

void SetOpenURLLaunchesBrowser(bool launch)
{
    s_LaunchBrowser = launch;
}

int GetInternetReachability()
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return kNotReachable;
    int reachability = kNotReachable;
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next)
    {
        const unsigned flags = entry->ifa_flags;
        // Asks for an interface that is up, running and not loopback, so a machine with only "lo"
        // is not reachable. It tells of a local link and sends nothing to the internet.
        if ((flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0)
        {
            reachability = kReachableViaLocalAreaNetwork;
            break;
        }
    }
    freeifaddrs(interfaces);
    return reachability;
}

int MapLanguageCode(std::string_view code)
{
    // The prefixes come first because "zh" would match them too: "zh-Hans-CN" gives 40, while
    // "zh-CN" falls through to 6.
    for (const LanguageCode& entry : kPrefixCodes)
        if (code.substr(0, std::strlen(entry.code)) == entry.code)
            return entry.language;
    if (code.size() >= 2)
        for (const LanguageCode& entry : kTwoLetterCodes)
            if (code.substr(0, 2) == entry.code)
                return entry.language;
    return kUnknownLanguage;
}

int GetSystemLanguage()
{
    if (s_SystemLanguage < 0)
    {
        const char* code = GetSystemLanguageCode();
        // An unknown language is kept as well, so a failed lookup is not repeated.
        s_SystemLanguage = code != nullptr ? MapLanguageCode(code) : kUnknownLanguage;
    }
    return s_SystemLanguage;
}

bool IsScreenSleepEnabled()
{
    return s_ScreenSleepEnabled;
}

void SetScreenSleepEnabled(bool enabled)
{
    s_ScreenSleepEnabled = enabled;
    if (s_ScreenSleepHook != nullptr)
        s_ScreenSleepHook(enabled);
}

void SetScreenSleepHook(ScreenSleepHook hook)
{
    s_ScreenSleepHook = hook;
    // A new hook is told the current setting at once, so a change made before it was installed is
    // not lost.
    if (hook != nullptr)
        hook(s_ScreenSleepEnabled);
}

std::string EscapeHtml(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    // Works on one source character at a time, so an ampersand written by a replacement is not
    // escaped again.
    for (char c : text)
    {
        switch (c)
        {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
            break;
        }
    }
    return escaped;
}

std::string MakeWebViewErrorPage(std::string_view description)
{
    return "<html><center><font size=+5 color='red'>An error occurred:<br>" + EscapeHtml(description) +
           "</font></center></html>";
}

bool SetPlatformFileFlags(const char* path, unsigned mask, unsigned flags)
{
    constexpr unsigned kBackupFlags = 1u | 8u;
    if ((mask & kBackupFlags) == 0)
        return true;
    // Mask 1 with no flags changes nothing; only a mask containing 8 can lift the exclusion. Mask
    // 1 with flag 1 sets it.
    if ((flags & kBackupFlags) == 0 && (mask & 8u) == 0)
        return true;
    return SetExcludedFromBackup(path, (flags & kBackupFlags) != 0);
}

int RelativeMouseAt(float, float, int* outX, int* outY)
{
    *outX = 0;
    *outY = 0;
    return 0;
}

const char* GetLaunchStoryboardName()
{
    struct LaunchStoryboard
    {
        uint64_t bundleGeneration = 0;
        std::optional<std::string> name;
        bool read = false;
    };
    static LaunchStoryboard cached;
    const uint64_t bundleGeneration = osshim::GetMainBundleGeneration();
    if (!cached.read || cached.bundleGeneration != bundleGeneration)
    {
        cached.bundleGeneration = bundleGeneration;
        cached.name = osshim::GetMainBundleInfoString("UILaunchStoryboardName");
        // Kept apart from the name, since a bundle without the key is a valid answer to remember
        // too. The returned pointer lasts until a later call reads the name again.
        cached.read = true;
    }
    return cached.name ? cached.name->c_str() : nullptr;
}

namespace
{
// The whole file, unless it is larger than a provisioning profile may be.
bool ReadProvisioningProfileFile(const std::string& path, std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    char buffer[16384];
    size_t got;
    bool fits = true;
    while (fits && (got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
    {
        // Checked before appending, so the text never grows past the limit; the first block that
        // would exceed it ends the loop and fails the read.
        fits = bytes.size() + got <= kMaxProvisioningProfileSize;
        bytes.append(buffer, fits ? got : 0);
    }
    // fread returns 0 both at the end and on an error, so the error mark tells them apart, and it
    // must be read before the file is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return fits && !failed;
}
} // namespace

std::optional<osshim::PlistValue> ReadEmbeddedProvisioningProfile()
{
    const std::optional<std::string> path = osshim::GetMainBundleResourcePath("embedded", "mobileprovision");
    if (!path)
        return std::nullopt;
    // Every byte is one ISO Latin 1 character, so the file read as Latin-1 text and the property list
    // written back as Latin-1 bytes keep the bytes as they were: the profile's own UTF-8 reaches the
    // parser untouched, and the signature's bytes around it cannot fail the reading.
    std::string text;
    if (!ReadProvisioningProfileFile(*path, text))
        return std::nullopt;
    const size_t start = text.find("<plist");
    if (start == std::string::npos)
        return std::nullopt;
    constexpr std::string_view kEnd = "</plist>";
    const size_t end = text.find(kEnd, start);
    if (end == std::string::npos)
        return std::nullopt;
    // The slice includes the closing tag of 8 characters: a start of 100 and an end of 500 give a
    // length of 408.
    return osshim::ParseXmlPropertyList(std::string_view(text).substr(start, end + kEnd.size() - start));
}

bool IsIPhoneDevice()
{
    // Worked out on the first call and kept. A model such as "iPhone12,1" matches on its first six
    // characters; a null model counts as no phone.
    static const bool isPhone = []
    {
        const char* model = GetHardwareModel();
        return model != nullptr && std::strncmp(model, "iPhone", 6) == 0;
    }();
    return isPhone;
}
