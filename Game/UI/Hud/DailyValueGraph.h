#pragma once

// The recent history of the world cycle as a small scrolling picture beside the date: one pixel column
// per game day, a white line at the day's value with a fading glow on both sides and a yellow middle
// row. The texture repeats, so each day writes one column and the shown rectangle moves one column on;
// the pixels are kept on the CPU and uploaded once per day. It joins the clock's daily group 0 and draws
// whether or not a screen shows it. Main thread only.

#include <cstdint>

#include "Game/Model/Time/TimedObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Rect.h"

namespace VantoEngine
{
class Texture2D;
namespace UI
{
class RawImage;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class DailyValueGraph : public VantoEngine::NovaBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(DailyValueGraph)
public:
    static constexpr int32_t kTimeGroup = 0;
    static constexpr VantoEngine::Color kBackground{0.0f, 0.0f, 0.0f, 1.0f};
    static constexpr VantoEngine::Color kLine{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr VantoEngine::Color kGlow[] = {
        {0.4f, 0.4f, 0.4f, 1.0f}, {0.2f, 0.2f, 0.2f, 1.0f}, {0.1f, 0.1f, 0.1f, 1.0f}};
    static constexpr VantoEngine::Color kMiddle{1.0f, 1.0f, 0.0f, 1.0f};

    // Scene data.
    VantoEngine::UI::RawImage* rawImage = nullptr;
    int32_t width = 64;
    int32_t height = 32;
    float scale = 10.0f;
    // State.
    VantoEngine::Texture2D* texture = nullptr;
    int32_t column = 0;
    float step = 0.0f;
    float offset = 0.0f;
    VantoEngine::Rect uvRect = VantoEngine::Rect::New(0.0f, 0.0f, 1.0f, 1.0f);
    bool joined = false;

    void Start() { Begin(); }
    // A graph made before the session's clock begins once the clock is there.
    void Update();
    void OnDestroy();
    // Once the session has a clock: Init, then the clock's daily group.
    void Begin();
    // A new texture with the last `width` days drawn, shown on the raw image.
    void Init();
    void Tick() override { OnDayPassed(); }
    // Today's value drawn in the write column.
    void OnDayPassed();
    // One column at the level of `value` (already scaled); the write column and the shown rectangle move
    // one column on, and the pixels go up once.
    void DrawColumn(float value);
    void SetPixel(int32_t x, int32_t row, int32_t level);
    // The row of a scaled value: 0 at half the height, clamped to 0..height.
    static int32_t LevelOf(float scaled, int32_t rows);

private:
    // The day's value (0 without a world cycle).
    static float DayValue(int32_t day);
    static float CurrentValue();
};
} // namespace Game
