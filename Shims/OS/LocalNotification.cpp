#include "Shims/OS/LocalNotification.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace osshim
{
namespace
{
std::atomic<bool> g_LocalNotificationClassAvailable{true};

bool IsZoneNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '+' || c == '/';
}

// The name becomes part of a path under the database folder: only plain name characters, no empty,
// "." or ".." components, no leading slash.
bool IsSafeZoneName(std::string_view name)
{
    if (name.empty() || name.size() > 255 || name.front() == '/' || name.back() == '/')
        return false;
    for (char c : name)
        if (!IsZoneNameCharacter(c))
            return false;
    size_t start = 0;
    while (start <= name.size())
    {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos)
            end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}
} // namespace

std::unique_ptr<LocalNotification> NewLocalNotification()
{
    if (!g_LocalNotificationClassAvailable.load())
        return nullptr;
    return std::make_unique<LocalNotification>();
}

void SetLocalNotificationClassAvailable(bool available)
{
    g_LocalNotificationClassAvailable.store(available);
}

std::string CurrentCalendarIdentifier()
{
    return kGregorianCalendar;
}

bool IsKnownTimeZone(std::string_view name)
{
    if (name == "UTC" || name == "GMT")
        return true;
    if (!IsSafeZoneName(name))
        return false;
    const char* folder = std::getenv("TZDIR");
    std::string path = folder != nullptr && folder[0] != '\0' ? folder : "/usr/share/zoneinfo";
    path += '/';
    path.append(name.data(), name.size());
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    char magic[4] = {};
    const bool isZone =
        std::fread(magic, 1, sizeof(magic), file) == sizeof(magic) && std::memcmp(magic, "TZif", 4) == 0;
    std::fclose(file);
    return isZone;
}
} // namespace osshim
