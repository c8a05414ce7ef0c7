#pragma once

#include <cstdint>

// An engine version as text "major.minor.patch", a release letter and a build number, for
// example "5.0.0a1". The text may stop after any number; the missing fields are 0 and a
// missing letter counts as a final release.
class EngineVersion
{
public:
    // Release letters, read ignoring case: a b f p x.
    enum ReleaseType : int32_t
    {
        kAlpha = 0,
        kBeta = 1,
        kFinal = 2,
        kPatch = 3,
        kExperimental = 4,
    };

    EngineVersion() = default;
    // A malformed text reports "Invalid version provided - ..." and keeps the fields read up
    // to the fault; the rest stay 0. Characters after the build number are not examined.
    explicit EngineVersion(const char* text);

    // Field by field in declaration order.
    bool operator<(const EngineVersion& other) const;
    bool operator==(const EngineVersion& other) const = default;

    int32_t m_Major = 0;
    int32_t m_Minor = 0;
    int32_t m_Patch = 0;
    int32_t m_ReleaseType = 0;
    int32_t m_Build = 0;
};

// This build's version text, and the same parsed.
inline constexpr char kEngineVersionText[] = "5.6.1f1";
const char* GetEngineVersionText();
const EngineVersion& GetEngineVersion();
