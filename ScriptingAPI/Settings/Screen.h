#pragma once

// VantoEngine.Screen: the display the player renders to (size, density, full-screen state,
// orientation, resolutions, sleep timeout), and VantoEngine.Resolution, the record its calls return.

#include <cstddef>
#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
// Three 32-bit fields, as the engine's screen resolution record: the current resolution's native
// returns it by value in two registers, so the layout must stay exactly this.
struct Resolution
{
    SCRIPTRT_MANAGED_CLASS(Resolution)

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_RefreshRate = 0;

    int32_t get_width() const { return m_Width; }
    void set_width(int32_t value) { m_Width = value; }
    int32_t get_height() const { return m_Height; }
    void set_height(int32_t value) { m_Height = value; }
    int32_t get_refreshRate() const { return m_RefreshRate; }
    void set_refreshRate(int32_t value) { m_RefreshRate = value; }
    scriptrt::String* ToString() const; // "width x height @ refreshRateHz"
};
static_assert(sizeof(Resolution) == 12 && offsetof(Resolution, m_Height) == 4 &&
              offsetof(Resolution, m_RefreshRate) == 8);

// Numbered by the engine; passed through as an integer.
enum class ScreenOrientation : int32_t
{
};

class Screen final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Screen)
public:
    static int32_t get_width();
    static int32_t get_height();
    static float get_dpi();
    static bool get_fullScreen();
    static void set_fullScreen(bool value);
    static ScreenOrientation get_orientation();
    static void set_sleepTimeout(int32_t value);
    static scriptrt::TypedArray<Resolution>* get_resolutions(); // a new array each call
    static Resolution get_currentResolution();
    static void SetResolution(int32_t width, int32_t height, bool fullscreen);
    static void SetResolution(int32_t width, int32_t height, bool fullscreen, int32_t preferredRefreshRate);
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::ScreenOrientation)
