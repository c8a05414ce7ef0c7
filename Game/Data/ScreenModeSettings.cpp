/*
 * Turns the display's reported modes into the list of modes on offer, and keeps the chosen size
 * and full-screen state in the player's preferences. The list and the largest mode live in the
 * instance and are filled together by SetResolutions, which GetResolutions calls on the first
 * request; until then the largest aspect is 0. The saved choice is handled by static methods that
 * do not touch that list: they go to PlayerPrefs and Screen directly. Those that store a choice
 * write and save the preferences before they ask the screen for a change.
 */
#include "Game/Data/ScreenModeSettings.h"

#include <algorithm>
#include <cmath>

#include "Game/Data/Keys.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"

namespace Game
{
namespace
{
// Holds no refresh rate, so a size listed here is refused at every rate.
struct ExcludedSize
{
    int32_t width;
    int32_t height;
};
// Sizes of the desktop displays' list that the game's screens do not lay out well.
constexpr ExcludedSize kExcludedResolutions[] = {{1280, 768}, {1280, 800}, {1280, 960}};

scriptrt::String* ScreenKey(const char* key)
{
    return scriptrt::StringNew(key);
}

std::vector<VantoEngine::Resolution> ReportedModes()
{
    // A null array from the screen gives an empty list, so callers can loop without a check.
    std::vector<VantoEngine::Resolution> reported;
    if (scriptrt::TypedArray<VantoEngine::Resolution>* modes = VantoEngine::Screen::get_resolutions())
        for (size_t i = 0; i < modes->Length(); ++i)
            reported.push_back((*modes)[i]);
    return reported;
}
} // namespace

ScreenModeSettings& ScreenModeSettings::GetInstance()
{
    static ScreenModeSettings instance;
    return instance;
}

const std::vector<VantoEngine::Resolution>& ScreenModeSettings::GetResolutions()
{
    // The flag is tested rather than the list's emptiness, so a display with no mode worth
    // offering is not asked again on every call.
    if (m_Built)
        return m_Resolutions;
    SetResolutions(ReportedModes());
    return m_Resolutions;
}

void ScreenModeSettings::SetResolutions(std::vector<VantoEngine::Resolution> reported)
{
    // Set here rather than in GetResolutions, so a list handed in directly is not replaced by the
    // display's on the next request.
    m_Built = true;
    m_Largest = VantoEngine::Resolution();
    m_Resolutions.clear();
    for (const VantoEngine::Resolution& resolution : reported)
    {
        // The refresh rate counts: 1920 × 1080 at 60 and at 50 both stay, while a second 1366 ×
        // 768 at 60 is dropped.
        const bool known =
            std::any_of(m_Resolutions.begin(), m_Resolutions.end(),
                        [&](const VantoEngine::Resolution& offered) { return ResolutionsEqual(offered, resolution); });
        if (IsOffered(resolution) && !known)
            m_Resolutions.push_back(resolution);
        // Larger in both sides only: a taller but narrower mode is another shape, not a larger screen.
        if (resolution.m_Width > m_Largest.m_Width && resolution.m_Height > m_Largest.m_Height)
            m_Largest = resolution;
    }
}

float ScreenModeSettings::GetLargestAspect() const
{
    return m_Largest.m_Height > 0 ? static_cast<float>(m_Largest.m_Width) / static_cast<float>(m_Largest.m_Height)
                                  : 0.0f;
}

bool ScreenModeSettings::HasLargestAspect(const VantoEngine::Resolution& resolution) const
{
    if (resolution.m_Height <= 0)
        return false;
    // 1366 × 768 gives 1.7786 against 1.7778 for 1920 × 1080, so the two count as one shape; 1600
    // × 1200 gives 1.3333 and does not.
    const float aspect = static_cast<float>(resolution.m_Width) / static_cast<float>(resolution.m_Height);
    return std::fabs(aspect - GetLargestAspect()) < 0.01f;
}

bool ScreenModeSettings::IsOffered(const VantoEngine::Resolution& resolution)
{
    // One short side is enough to refuse a mode: 1280 × 720 fails on height, 1024 × 768 on width.
    if (resolution.m_Height < kMinimumOfferedHeight || resolution.m_Width < kMinimumOfferedWidth)
        return false;
    return std::none_of(std::begin(kExcludedResolutions), std::end(kExcludedResolutions),
                        [&](const ExcludedSize& excluded)
                        { return excluded.width == resolution.m_Width && excluded.height == resolution.m_Height; });
}

bool ScreenModeSettings::ResolutionsEqual(const VantoEngine::Resolution& a, const VantoEngine::Resolution& b)
{
    return a.m_Height == b.m_Height && a.m_Width == b.m_Width && a.m_RefreshRate == b.m_RefreshRate;
}

bool ScreenModeSettings::ReadSavedSize(int32_t& width, int32_t& height)
{
    // Both sides must be stored; otherwise width and height stay as the caller set them, which
    // GetSavedResolution relies on.
    if (!VantoEngine::PlayerPrefs::HasKey(ScreenKey(Keys::kScreenWidthPreference)) ||
        !VantoEngine::PlayerPrefs::HasKey(ScreenKey(Keys::kScreenHeightPreference)))
        return false;
    width = std::clamp(VantoEngine::PlayerPrefs::GetInt(ScreenKey(Keys::kScreenWidthPreference), 0), kMinimumSide,
                       kMaximumSide);
    height = std::clamp(VantoEngine::PlayerPrefs::GetInt(ScreenKey(Keys::kScreenHeightPreference), 0), kMinimumSide,
                        kMaximumSide);
    return true;
}

bool ScreenModeSettings::ReadSavedFullScreen(bool fallback)
{
    scriptrt::String* key = ScreenKey(Keys::kScreenFullScreenPreference);
    // Any stored value but 0 reads as full screen.
    return VantoEngine::PlayerPrefs::HasKey(key) ? VantoEngine::PlayerPrefs::GetInt(key, 1) != 0 : fallback;
}

VantoEngine::Resolution ScreenModeSettings::GetSavedResolution()
{
    const VantoEngine::Resolution current = VantoEngine::Screen::get_currentResolution();
    int32_t width = current.m_Width;
    int32_t height = current.m_Height;
    // The result can be ignored: with nothing saved, the current size set above is the one looked
    // for.
    ReadSavedSize(width, height);
    // The display's modes are read afresh, not the offered list, so a saved size that is not on
    // offer is still found.
    for (const VantoEngine::Resolution& reported : ReportedModes())
        if (reported.m_Width == width && reported.m_Height == height)
            return reported;
    return current;
}

void ScreenModeSettings::ApplySavedScreen()
{
    const bool fullScreen = ReadSavedFullScreen(true);
    int32_t width = 0;
    int32_t height = 0;
    if (ReadSavedSize(width, height))
        VantoEngine::Screen::SetResolution(width, height, fullScreen);
    else
        VantoEngine::Screen::SetResolution(VantoEngine::Screen::get_width(), VantoEngine::Screen::get_height(),
                                           fullScreen);
}

void ScreenModeSettings::ApplyResolution(const VantoEngine::Resolution& resolution)
{
    SetAndSave(resolution.m_Width, resolution.m_Height, VantoEngine::Screen::get_fullScreen());
}

void ScreenModeSettings::SetAndSave(int32_t width, int32_t height, bool fullScreen)
{
    VantoEngine::PlayerPrefs::SetInt(ScreenKey(Keys::kScreenWidthPreference), width);
    VantoEngine::PlayerPrefs::SetInt(ScreenKey(Keys::kScreenHeightPreference), height);
    VantoEngine::PlayerPrefs::SetInt(ScreenKey(Keys::kScreenFullScreenPreference), fullScreen ? 1 : 0);
    VantoEngine::PlayerPrefs::Save();
    VantoEngine::Screen::SetResolution(width, height, fullScreen);
}

void ScreenModeSettings::SetFullScreen(bool fullScreen)
{
    VantoEngine::PlayerPrefs::SetInt(ScreenKey(Keys::kScreenFullScreenPreference), fullScreen ? 1 : 0);
    VantoEngine::PlayerPrefs::Save();
    if (VantoEngine::Screen::get_fullScreen() != fullScreen)
        VantoEngine::Screen::set_fullScreen(fullScreen);
}

scriptrt::Enumerator ScreenModeSettings::SwitchFullScreen(bool fullScreen)
{
    VantoEngine::Screen::set_fullScreen(fullScreen);
    for (int frame = 0; frame < 2; ++frame)
        co_yield nullptr;
    VantoEngine::Screen::SetResolution(VantoEngine::Screen::get_width(), VantoEngine::Screen::get_height(),
                                       VantoEngine::Screen::get_fullScreen());
}
} // namespace Game
