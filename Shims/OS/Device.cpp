#include "Shims/OS/Device.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/random.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "Shims/OS/Folders.h"
#include "Shims/OS/Report.h"

namespace
{
constexpr const char* kVendorIdentifierFile = "VendorIdentifier";
constexpr size_t kUuidLength = 36;

std::mutex s_Mutex;
std::optional<osshim::AdvertisingManager>* s_AdvertisingManager = nullptr; // made on first injection

bool IsUuid(const char* text, size_t length)
{
    if (length != kUuidLength)
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

std::string MakeRandomUuid()
{
    uint8_t bytes[16];
    size_t done = 0;
    while (done < sizeof(bytes))
    {
        const ssize_t got = ::getrandom(bytes + done, sizeof(bytes) - done, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::string();
        done += static_cast<size_t>(got);
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80); // variant 1
    char text[kUuidLength + 1];
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

// The kept identifier, or empty text when the file is missing or does not hold one.
std::string ReadVendorIdentifier(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::string();
    char buffer[kUuidLength + 2];
    const ssize_t got = ::read(fd, buffer, sizeof(buffer));
    ::close(fd);
    if (got < static_cast<ssize_t>(kUuidLength))
        return std::string();
    size_t length = static_cast<size_t>(got);
    if (buffer[length - 1] == '\n')
        --length;
    if (!IsUuid(buffer, length))
        return std::string();
    return std::string(buffer, length);
}

// Written whole through a temporary file. A missing file is created without replacing one that
// another process kept a moment earlier (link fails then); a damaged one is replaced.
bool KeepVendorIdentifier(const std::string& path, const std::string& identifier, bool replace)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const std::string line = identifier + "\n";
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    bool kept = ::close(fd) == 0 && written;
    if (kept && replace)
        kept = ::rename(temporary.c_str(), path.c_str()) == 0;
    else if (kept)
        kept = ::link(temporary.c_str(), path.c_str()) == 0 || errno == EEXIST;
    if (!kept || !replace)
        ::unlink(temporary.c_str());
    return kept;
}

template <typename Field> std::string Utsname(Field utsname::*field)
{
    utsname names;
    if (::uname(&names) != 0)
        return std::string();
    return names.*field;
}

// "zh_TW.UTF-8@latin" -> "zh-TW"; "C" and "POSIX" -> "en"; other unusable values -> "".
std::string LanguageTagFromLocale(const char* locale)
{
    std::string tag(locale);
    tag = tag.substr(0, tag.find_first_of(".@"));
    if (tag == "C" || tag == "POSIX")
        return "en";
    for (char& c : tag)
    {
        if (c == '_')
            c = '-';
        else if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-')
            return std::string();
    }
    return tag;
}
} // namespace

std::string osshim::GetDeviceName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof(name) - 1) != 0)
        return std::string();
    return name;
}

std::string osshim::GetSystemName()
{
    return Utsname(&utsname::sysname);
}

std::string osshim::GetSystemVersion()
{
    return Utsname(&utsname::release);
}

std::string osshim::GetHardwareModel()
{
    return Utsname(&utsname::machine);
}

std::string osshim::GetArchitectureName()
{
    return Utsname(&utsname::machine);
}

int osshim::GetProcessorCount()
{
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return online < 1 ? 0 : static_cast<int>(online);
}

uint64_t osshim::GetPhysicalMemoryBytes()
{
    struct sysinfo info;
    if (::sysinfo(&info) == 0 && info.totalram > 0)
        return static_cast<uint64_t>(info.totalram) * (info.mem_unit == 0 ? 1 : info.mem_unit);
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

std::string osshim::GetVendorIdentifier()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    const std::string folder = GetCreatedUserFolderPath(UserFolder::kLibrary);
    if (folder.empty())
        return std::string();
    const std::string path = folder + "/" + kVendorIdentifierFile;
    if (std::string kept = ReadVendorIdentifier(path); !kept.empty())
        return kept;
    const bool damaged = ::access(path.c_str(), F_OK) == 0;
    const std::string made = MakeRandomUuid();
    if (made.empty() || !KeepVendorIdentifier(path, made, damaged))
    {
        const std::string message = "Failed to keep the vendor identifier in '" + path + "'.";
        Report(message.c_str());
        return std::string();
    }
    // The file decides: another process may have kept its own first.
    const std::string kept = ReadVendorIdentifier(path);
    return kept.empty() ? made : kept;
}

std::vector<std::string> osshim::GetPreferredLanguages()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(variable);
        if (value == nullptr || value[0] == '\0')
            continue;
        std::string tag = LanguageTagFromLocale(value);
        if (tag.empty())
            return {};
        return {std::move(tag)};
    }
    return {};
}

std::optional<osshim::AdvertisingManager> osshim::GetAdvertisingManager()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (s_AdvertisingManager == nullptr)
        return std::nullopt;
    return *s_AdvertisingManager;
}

void osshim::InjectAdvertisingManager(std::optional<AdvertisingManager> manager)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (s_AdvertisingManager == nullptr)
        s_AdvertisingManager = new std::optional<AdvertisingManager>;
    *s_AdvertisingManager = std::move(manager);
}

namespace
{
std::atomic<int> s_OrientationNotificationDepth{0};
}

void osshim::BeginGeneratingDeviceOrientationNotifications()
{
    s_OrientationNotificationDepth.fetch_add(1, std::memory_order_relaxed);
}

void osshim::EndGeneratingDeviceOrientationNotifications()
{
    int depth = s_OrientationNotificationDepth.load(std::memory_order_relaxed);
    while (depth > 0 && !s_OrientationNotificationDepth.compare_exchange_weak(depth, depth - 1))
    {
    }
}

bool osshim::IsGeneratingDeviceOrientationNotifications()
{
    return s_OrientationNotificationDepth.load(std::memory_order_relaxed) > 0;
}
