#pragma once

// The desktop screen modes the options screen offers and the chosen one kept in the player's
// preferences (width, height, full screen) so that it applies again at the next start. The offered list
// is the display's modes (the one virtual mode headless) less those under 1280 × 768 and three fixed
// sizes, each width, height and refresh rate once; it is built on first request. One instance, made on
// first use. Main thread only.

#include <cstdint>
#include <vector>

#include "ScriptingAPI/Settings/Screen.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace Game
{
class ScreenModeSettings
{
public:
    // A stored side outside these bounds (a damaged preferences file) is clamped when read.
    static constexpr int32_t kMinimumSide = 320;
    static constexpr int32_t kMaximumSide = 16384;
    static constexpr int32_t kMinimumOfferedWidth = 1280;
    static constexpr int32_t kMinimumOfferedHeight = 768;

    static ScreenModeSettings& GetInstance();

    // The offered modes, in the display's order; built once.
    const std::vector<VantoEngine::Resolution>& GetResolutions();
    void SetResolutions(std::vector<VantoEngine::Resolution> resolutions);
    // The largest offered mode, larger than all before it in both sides; 0 × 0 before the list is built.
    VantoEngine::Resolution GetLargest() const { return m_Largest; }
    float GetLargestAspect() const;
    // The mode's width over height is within 0.01 of the largest's.
    bool HasLargestAspect(const VantoEngine::Resolution& resolution) const;
    static bool IsOffered(const VantoEngine::Resolution& resolution);
    static bool ResolutionsEqual(const VantoEngine::Resolution& a, const VantoEngine::Resolution& b);

    // The first reported mode of the saved size (or of the current size when none is saved), else the
    // current resolution.
    static VantoEngine::Resolution GetSavedResolution();
    // At start: the saved size, or the current screen size, in the saved full-screen state (on when none
    // is saved).
    static void ApplySavedScreen();
    // The mode's size in the present full-screen state, stored and applied.
    static void ApplyResolution(const VantoEngine::Resolution& resolution);
    static void SetAndSave(int32_t width, int32_t height, bool fullScreen);
    // Stored; the screen switches only when it differs.
    static void SetFullScreen(bool fullScreen);
    // A coroutine for a behaviour to run: switches the screen's full-screen state, waits two frames, then
    // applies the screen's width and height again with its full-screen state as it is by then, since a display
    // changing mode may drop a size asked of it meanwhile (a later switch's state is kept, never undone).
    static scriptrt::Enumerator SwitchFullScreen(bool fullScreen);

    // The saved values, clamped when read; false when not saved.
    static bool ReadSavedSize(int32_t& width, int32_t& height);
    static bool ReadSavedFullScreen(bool fallback);

private:
    std::vector<VantoEngine::Resolution> m_Resolutions;
    bool m_Built = false;
    VantoEngine::Resolution m_Largest;
};
} // namespace Game
