/*
 * Keeps the list of screen modes, decides which of them may be offered, and reads and writes the
 * stored choice. Build sets the entries and the largest mode, Rebuild then enables entries for a
 * window or full screen, and Options and Chosen translate between entries and their texts. The
 * preference functions are static and share no state with the entries.
 */
#include "Game/UI/Title/ResolutionChoice.h"

#include <algorithm>
#include <cstdlib>

#include "Game/Data/Keys.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"

namespace Game
{
namespace
{
// A value outside the range is replaced by the fallback, not clamped: a stored width of 100 with a
// minimum of 320 gives the fallback, not 320.
int32_t ResolutionPreference(const char* key, int32_t fallback, int32_t minimum, int32_t maximum)
{
    scriptrt::String* name = scriptrt::StringNew(key);
    if (!VantoEngine::PlayerPrefs::HasKey(name))
        return fallback;
    const int32_t value = VantoEngine::PlayerPrefs::GetInt(name, fallback);
    return value >= minimum && value <= maximum ? value : fallback;
}
} // namespace

int32_t ResolutionChoice::Compare(const VantoEngine::Resolution& a, const VantoEngine::Resolution& b)
{
    if (a.m_Width == b.m_Width && a.m_Height == b.m_Height && a.m_RefreshRate == b.m_RefreshRate)
        return 0;
    if (a.m_Width != b.m_Width)
        return b.m_Width < a.m_Width ? 1 : -1;
    if (a.m_Height != b.m_Height)
        return b.m_Height < a.m_Height ? 1 : -1;
    return b.m_RefreshRate < a.m_RefreshRate ? 1 : -1;
}

std::string ResolutionChoice::OptionText(const VantoEngine::Resolution& resolution)
{
    std::string text = std::to_string(resolution.m_Width) + " x " + std::to_string(resolution.m_Height);
    // A rate of 0 is left out, giving "1280 x 720" instead of "1280 x 720 @ 60Hz". Chosen finds
    // entries by this exact text.
    if (resolution.m_RefreshRate > 0)
        text += " @ " + std::to_string(resolution.m_RefreshRate) + "Hz";
    return text;
}

void ResolutionChoice::Build(std::span<const VantoEngine::Resolution> reported, const VantoEngine::Resolution& current)
{
    m_Entries.clear();
    for (const VantoEngine::Resolution& resolution : reported)
        m_Entries.push_back({resolution, OptionText(resolution), true});
    // Guarantees at least one entry, which the call to front() below relies on.
    if (m_Entries.empty())
        m_Entries.push_back({current, OptionText(current), true});
    m_Native = m_Entries.front().resolution;
    for (const ResolutionEntry& entry : m_Entries)
        if (Compare(entry.resolution, m_Native) > 0)
            m_Native = entry.resolution;
}

std::vector<std::string> ResolutionChoice::Options() const
{
    std::vector<std::string> options;
    for (const ResolutionEntry& entry : m_Entries)
        if (entry.enabled)
            options.push_back(entry.option);
    // Sorted as text, not by size: "1920 x 1080" comes before "800 x 600".
    std::sort(options.begin(), options.end());
    return options;
}

// With a largest mode of 1920 x 1080, 1280 x 720 passes, as both products are 1382400, while 1024
// x 768 fails with 1105920 against 1474560.
bool ResolutionChoice::AllowsFullScreen(const VantoEngine::Resolution& resolution) const
{
    // Cross-multiplied, so that no rounding makes two shapes equal or unequal.
    return static_cast<int64_t>(resolution.m_Width) * m_Native.m_Height ==
           static_cast<int64_t>(resolution.m_Height) * m_Native.m_Width;
}

VantoEngine::Resolution ResolutionChoice::Rebuild(bool fullScreen, const VantoEngine::Resolution& stored)
{
    bool allDiffer = true;
    for (ResolutionEntry& entry : m_Entries)
    {
        entry.enabled = !fullScreen || AllowsFullScreen(entry.resolution);
        if (entry.enabled)
            allDiffer = allDiffer && Compare(entry.resolution, stored) != 0;
    }
    // "First" follows the entries' order, not size. If no allowed entry is larger, the stored
    // resolution is returned unchanged.
    if (fullScreen && allDiffer)
        for (const ResolutionEntry& entry : m_Entries)
            if (entry.enabled && Compare(entry.resolution, stored) > 0)
                return entry.resolution;
    return stored;
}

VantoEngine::Resolution ResolutionChoice::Chosen(const std::string& option,
                                                 const VantoEngine::Resolution& current) const
{
    for (const ResolutionEntry& entry : m_Entries)
        if (entry.option == option)
            return entry.resolution;
    return current;
}

VantoEngine::Resolution ResolutionChoice::ReadStored(const VantoEngine::Resolution& fallback)
{
    VantoEngine::Resolution stored;
    // The fallback -1 lies below any accepted side, so it marks a missing or invalid one. A
    // missing refresh rate becomes 0 and does not discard the size.
    stored.m_Width = ResolutionPreference(Keys::kScreenWidthPreference, -1, kMinimumSide, kMaximumSide);
    stored.m_Height = ResolutionPreference(Keys::kScreenHeightPreference, -1, kMinimumSide, kMaximumSide);
    stored.m_RefreshRate = ResolutionPreference(Keys::kScreenRefreshPreference, 0, 0, kMaximumRefreshRate);
    // Both sides or neither: half a stored size is no size.
    return stored.m_Width < 0 || stored.m_Height < 0 ? fallback : stored;
}

bool ResolutionChoice::ReadStoredFullScreen(bool fallback)
{
    return ResolutionPreference(Keys::kScreenFullScreenPreference, fallback ? 1 : 0, 0, 1) == 1;
}

void ResolutionChoice::Store(const VantoEngine::Resolution& resolution)
{
    VantoEngine::PlayerPrefs::SetInt(scriptrt::StringNew(Keys::kScreenWidthPreference), resolution.m_Width);
    VantoEngine::PlayerPrefs::SetInt(scriptrt::StringNew(Keys::kScreenHeightPreference), resolution.m_Height);
    VantoEngine::PlayerPrefs::SetInt(scriptrt::StringNew(Keys::kScreenRefreshPreference), resolution.m_RefreshRate);
    VantoEngine::PlayerPrefs::Save();
}
} // namespace Game
