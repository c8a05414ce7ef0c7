/*
 * Parses version text in one pass from left to right: the constructor moves a single cursor
 * through ParseNumber and ParseSeparator, and stops as soon as one of them logs a fault and
 * returns false. Both helpers treat the terminator as success without moving, which is how short
 * text reaches the release letter switch. Comparison then works on the parsed fields alone.
 */
#include "Runtime/Core/Utilities/EngineVersion.h"

#include <limits>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"

namespace
{
void ReportInvalidVersion(const char* expected, char found)
{
    const EngineString message =
        Format("Invalid version provided - %s or end of string expected, got %c", expected, found);
    ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, 0, 0, 0);
}

// A run of decimal digits; 0 at the terminator. Saturates rather than overflowing.
bool ParseNumber(const char*& p, int32_t& value)
{
    if (*p == '\0')
    {
        value = 0;
        return true;
    }
    if (*p < '0' || *p > '9')
    {
        ReportInvalidVersion("number digit(0 - 9)", *p);
        return false;
    }
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    int64_t accumulated = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        accumulated = accumulated * 10 + (*p - '0');
        // Clamping after each digit keeps the next product near 2147483647 * 10, well inside 64
        // bits, so a run of any length is consumed: "99999999999" gives 2147483647 and parsing
        // goes on behind it.
        if (accumulated > kMax)
            accumulated = kMax;
    }
    value = static_cast<int32_t>(accumulated);
    return true;
}

bool ParseSeparator(const char*& p)
{
    if (*p == '\0')
        return true;
    if (*p != '.')
    {
        ReportInvalidVersion("separator (.)", *p);
        return false;
    }
    ++p;
    return true;
}
} // namespace

EngineVersion::EngineVersion(const char* text)
{
    const char* p = text;
    if (!ParseNumber(p, m_Major))
        return;
    if (!ParseSeparator(p) || !ParseNumber(p, m_Minor))
        return;
    if (!ParseSeparator(p) || !ParseNumber(p, m_Patch))
        return;

    switch (*p)
    {
    case '\0':
        // The field starts at 0, which is kAlpha, so a missing letter has to set kFinal
        // explicitly; "5" arrives here with minor and patch 0.
        m_ReleaseType = kFinal;
        break;
    case 'a':
    case 'A':
        m_ReleaseType = kAlpha;
        ++p;
        break;
    case 'b':
    case 'B':
        m_ReleaseType = kBeta;
        ++p;
        break;
    case 'f':
    case 'F':
        m_ReleaseType = kFinal;
        ++p;
        break;
    case 'p':
    case 'P':
        m_ReleaseType = kPatch;
        ++p;
        break;
    case 'x':
    case 'X':
        // An experimental version carries no build number.
        m_ReleaseType = kExperimental;
        return;
    default:
        ReportInvalidVersion("release type(a|b|f|p|x)", *p);
        return;
    }
    // The build number ends the parse whatever follows it.
    ParseNumber(p, m_Build);
}

bool EngineVersion::operator<(const EngineVersion& other) const
{
    // The release type comes before the build number, so 5.0.0b1 sorts after 5.0.0a2: 1 against 0
    // decides before the builds are compared.
    const int32_t mine[] = {m_Major, m_Minor, m_Patch, m_ReleaseType, m_Build};
    const int32_t theirs[] = {other.m_Major, other.m_Minor, other.m_Patch, other.m_ReleaseType, other.m_Build};
    for (int i = 0; i < 5; ++i)
    {
        if (mine[i] != theirs[i])
            return mine[i] < theirs[i];
    }
    return false;
}

const char* GetEngineVersionText()
{
    return kEngineVersionText;
}

const EngineVersion& GetEngineVersion()
{
    // Parsed once, on the first call, so the returned reference stays valid for later callers.
    static const EngineVersion s_EngineVersion(kEngineVersionText);
    return s_EngineVersion;
}
