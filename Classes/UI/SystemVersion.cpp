/*
 * Turns a dotted version text into the two flags that pick between older and newer system paths.
 * The flags are computed from the platform identity on first use and can be replaced as a whole.
 */
#include "Classes/UI/SystemVersion.h"

#include <cstdlib>

#include "Runtime/Platform/PlatformIdentity.h"

namespace
{
// The next dot-separated number of a version text; a missing part reads as 0.
long NextVersionPart(const char*& text)
{
    if (text == nullptr || *text == '\0')
        return 0;
    char* end = nullptr;
    const long part = std::strtol(text, &end, 10);
    text = end;
    // Skips whatever strtol left before the next dot, so "8b2.1" reads as 8 and then 1.
    while (*text != '\0' && *text != '.')
        ++text;
    if (*text == '.')
        ++text;
    return part;
}

SystemVersionFlags& Flags()
{
    static SystemVersionFlags flags = SystemVersionFlagsFor(PlatformIdentity::kSystemVersion);
    return flags;
}
} // namespace

bool IsSystemVersionAtLeast(const char* version, const char* atLeast)
{
    const char* a = version;
    const char* b = atLeast;
    // Runs until both texts are used up, so "8" against "8.0" compares 8 with 8, then 0 with 0,
    // and counts as reached.
    while ((a != nullptr && *a != '\0') || (b != nullptr && *b != '\0'))
    {
        const long left = NextVersionPart(a);
        const long right = NextVersionPart(b);
        if (left != right)
            return left > right;
    }
    return true;
}

SystemVersionFlags SystemVersionFlagsFor(const char* version)
{
    SystemVersionFlags flags;
    flags.systemAtLeast70 = IsSystemVersionAtLeast(version, "7.0");
    flags.systemAtLeast80 = IsSystemVersionAtLeast(version, "8.0");
    return flags;
}

const SystemVersionFlags& GetSystemVersionFlags()
{
    return Flags();
}

void SetSystemVersionFlags(const SystemVersionFlags& flags)
{
    Flags() = flags;
}
