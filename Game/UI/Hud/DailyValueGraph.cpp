/*
 * Draws a value per day as a scrolling line in a texture, one column for each day. The component
 * retries in Update until a game clock exists, then fills the texture from past days and joins the
 * clock's time group. From then on a passed day redraws a single column and moves the image's
 * shown rectangle along by one, so older columns need not be copied.
 */
#include "Game/UI/Hud/DailyValueGraph.h"

#include <algorithm>
#include <cstdlib>

#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UILibrary/Graphics/RawImage.h"

namespace Game
{
namespace
{
// Four bytes a pixel with alpha; no mipmaps: the picture is shown at its own size or stretched.
constexpr auto kGraphFormat = static_cast<VantoEngine::TextureFormat>(4);
// Nearest sampling keeps each day's column a sharp column; the shown rectangle runs past the right edge
// into the left one, so the texture repeats.
constexpr auto kGraphFilter = static_cast<VantoEngine::FilterMode>(0);
constexpr auto kGraphRepeat = static_cast<VantoEngine::TextureWrapMode>(0);

// Gives null when there is no session or its clock is not alive, so callers need only one test.
GameClock* GraphClock()
{
    GameSession* session = GameSession::GetCurrent();
    GameClock* clock = session != nullptr ? session->GetClock() : nullptr;
    return VantoEngine::IsAlive(clock) ? clock : nullptr;
}
} // namespace

int32_t DailyValueGraph::LevelOf(float scaled, int32_t rows)
{
    return VantoEngine::Mathf::CeilToInt(VantoEngine::Mathf::Clamp01(scaled + 0.5f) * static_cast<float>(rows));
}

float DailyValueGraph::DayValue(int32_t day)
{
    const WorldCycleManager* cycle = WorldCycleManager::GetCurrent();
    return cycle != nullptr && GraphClock() != nullptr ? cycle->GetDayValue(day) : 0.0f;
}

float DailyValueGraph::CurrentValue()
{
    const WorldCycleManager* cycle = WorldCycleManager::GetCurrent();
    return cycle != nullptr ? cycle->GetCurrentDayValue() : 0.0f;
}

void DailyValueGraph::Begin()
{
    GameClock* clock = GraphClock();
    if (joined || clock == nullptr)
        return;
    // The texture and history are made before joining the time group, so a day callback finds them
    // ready.
    Init();
    clock->AddToTimeGroup(this, kTimeGroup);
    joined = true;
}

void DailyValueGraph::Update()
{
    if (!joined)
        Begin();
}

void DailyValueGraph::OnDestroy()
{
    if (GameClock* clock = GraphClock())
        clock->RemoveFromTimeGroup(this, kTimeGroup);
}

void DailyValueGraph::Init()
{
    // Both sizes come from scene data. At least 1 is enforced because step divides by width.
    width = std::max(1, width);
    height = std::max(1, height);
    texture = VantoEngine::Texture2D::New(width, height, kGraphFormat, false);
    texture->set_filterMode(kGraphFilter);
    texture->set_wrapMode(kGraphRepeat);
    step = 1.0f / static_cast<float>(width);
    column = 0;
    offset = 0.0f;
    uvRect = VantoEngine::Rect::New(0.0f, 0.0f, 1.0f, 1.0f);
    if (VantoEngine::IsAlive(rawImage))
    {
        rawImage->set_texture(texture);
        rawImage->set_uvRect(uvRect);
    }
    const GameClock* clock = GraphClock();
    const int32_t today = clock != nullptr ? clock->GetDay() : 0;
    for (int32_t x = 0; x < width; ++x)
    {
        // Column 0 is the oldest day and the last column is yesterday: with a width of 100 on day
        // 500, the columns hold days 400 to 499.
        const int32_t level = LevelOf(DayValue(today - width + x) * scale, height);
        for (int32_t row = 0; row < height; ++row)
            SetPixel(x, row, level);
    }
    texture->Apply();
}

void DailyValueGraph::OnDayPassed()
{
    // Uses the same scale as the history in Init, so new columns line up with the old ones.
    DrawColumn(scale * CurrentValue());
}

void DailyValueGraph::DrawColumn(float value)
{
    if (!VantoEngine::IsAlive(texture))
        return;
    const int32_t level = LevelOf(value, height);
    // The new day overwrites the oldest column. With a width of 4, the first day goes to column 0,
    // then the rectangle starts at 0.25 and the new column appears at its right edge.
    for (int32_t row = 0; row < height; ++row)
        SetPixel(column, row, level);
    // The column runs 0..width, the last landing on column 0 of the repeating texture; the shown
    // rectangle follows the column itself, so no sum of steps drifts past 1 a day early.
    column = column < width ? column + 1 : 0;
    offset = static_cast<float>(column) * step;
    uvRect.set_x(offset);
    texture->Apply();
    if (VantoEngine::IsAlive(rawImage))
    {
        rawImage->set_uvRect(uvRect);
        rawImage->SetAllDirty();
    }
}

void DailyValueGraph::SetPixel(int32_t x, int32_t row, int32_t level)
{
    const int32_t distance = std::abs(row - level);
    // Rows 1 to 3 away from the level take kGlow 0 to 2, on both sides of the line.
    VantoEngine::Color colour = distance == 0 ? kLine : distance <= 3 ? kGlow[distance - 1] : kBackground;
    // Checked last, so the middle row covers the line and its glow where they cross it.
    if (row == height / 2)
        colour = kMiddle;
    texture->SetPixel(x, row, colour);
}

SCRIPTRT_CLASS(DailyValueGraph, "Game.dll", "Game", "DailyValueGraph", VantoEngine::NovaBehaviour)
{
    using Self = DailyValueGraph;
    c.AddField("rawImage", &Self::rawImage);
    c.AddField("width", &Self::width);
    c.AddField("height", &Self::height);
    c.AddField("scale", &Self::scale);
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}
} // namespace Game
