#pragma once

// The settings window's screen resolutions: one entry per mode the display reports, in its order (the
// current resolution alone where it reports none), their texts sorted for the choice, and the entries a
// full screen allows. The stored resolution and full-screen state are the player's preferences, read
// back validated: a value out of range is the default. Main thread only.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ScriptingAPI/Settings/Screen.h"

namespace Game
{
struct ResolutionEntry
{
    VantoEngine::Resolution resolution;
    std::string option;
    bool enabled = true;
};

class ResolutionChoice
{
public:
    // The bounds a stored size must keep, in pixels, and its refresh rate, in hertz.
    static constexpr int32_t kMinimumSide = 320;
    static constexpr int32_t kMaximumSide = 16384;
    static constexpr int32_t kMaximumRefreshRate = 1000;

    void Build(std::span<const VantoEngine::Resolution> reported, const VantoEngine::Resolution& current);
    // The enabled entries' texts, in ordinal order.
    std::vector<std::string> Options() const;
    // The entries a full screen allows enabled (all of them in a window); the resolution to apply: in
    // full screen, when the stored one is among none of the allowed, the first allowed larger one.
    VantoEngine::Resolution Rebuild(bool fullScreen, const VantoEngine::Resolution& stored);
    // The entry shown with that text; `current` when none is.
    VantoEngine::Resolution Chosen(const std::string& option, const VantoEngine::Resolution& current) const;
    const std::vector<ResolutionEntry>& GetEntries() const { return m_Entries; }

    // 0 when equal; 1 when b is smaller than a in width, else in height, else in refresh rate; -1 otherwise.
    static int32_t Compare(const VantoEngine::Resolution& a, const VantoEngine::Resolution& b);
    static std::string OptionText(const VantoEngine::Resolution& resolution);
    // A full screen keeps the display's own shape: the aspect of its largest reported mode.
    bool AllowsFullScreen(const VantoEngine::Resolution& resolution) const;

    static VantoEngine::Resolution ReadStored(const VantoEngine::Resolution& fallback);
    static bool ReadStoredFullScreen(bool fallback);
    static void Store(const VantoEngine::Resolution& resolution);

private:
    std::vector<ResolutionEntry> m_Entries;
    VantoEngine::Resolution m_Native;
};
} // namespace Game
