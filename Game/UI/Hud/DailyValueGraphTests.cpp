// The world cycle's graph beside the date: its pixels read back from its own texture, its write column
// and scrolling over a round of days, and the graph the HUD places, drawn by the played clock's days.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Game/Model/Time/GameClock.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Hud/DailyValueGraph.h"
#include "Game/UI/Nation/NationLevelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "UILibrary/Graphics/RawImage.h"

namespace dailyvaluegraphtests
{
using Game::DailyValueGraph;
using VantoEngine::Color;

// A colour through the texture's four bytes a pixel.
::testing::AssertionResult SameColour(Color expected, Color actual)
{
    constexpr float kByte = 1.0f / 255.0f + 1e-4f;
    if (std::abs(expected.r - actual.r) <= kByte && std::abs(expected.g - actual.g) <= kByte &&
        std::abs(expected.b - actual.b) <= kByte && std::abs(expected.a - actual.a) <= kByte)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
                                         << ") instead of (" << expected.r << ", " << expected.g << ", " << expected.b
                                         << ", " << expected.a << ")";
}

class DailyValueGraphTest : public nationleveltestsupport::NationLevelTest
{
protected:
    void SetUp() override
    {
        NationLevelTest::SetUp();
        Clock()->Pause();
    }

    // A graph of its own on a raw image, drawn from the played session's cycle.
    DailyValueGraph* MadeGraph(int32_t width, int32_t height)
    {
        VantoEngine::GameObject* holder = VantoEngine::GameObject::New(scriptrt::StringNew("Graph"));
        m_Made = holder;
        auto* graph = holder->AddComponent<DailyValueGraph>();
        graph->rawImage = holder->AddComponent<VantoEngine::UI::RawImage>();
        graph->width = width;
        graph->height = height;
        graph->Init();
        return graph;
    }

    void TearDown() override
    {
        if (m_Made != nullptr)
            VantoEngine::Object::DestroyImmediate(m_Made);
        NationLevelTest::TearDown();
    }

    VantoEngine::GameObject* m_Made = nullptr;
};

// Height 32: a value of 0 lights row 16, the middle row, so it shows yellow with the glow beside it; 0.05
// at scale 10 lights row 32, above the picture, and glows rows 31 to 29 only.
TEST_F(DailyValueGraphTest, AColumnLightsTheValuesRowWithItsGlowAndTheMiddleRowStaysYellow)
{
    DailyValueGraph* graph = MadeGraph(8, 32);
    ASSERT_EQ(16, DailyValueGraph::LevelOf(0.0f, 32));
    ASSERT_EQ(32, DailyValueGraph::LevelOf(0.05f * 10.0f, 32));
    graph->DrawColumn(0.0f);
    graph->DrawColumn(0.05f * graph->scale);
    VantoEngine::Texture2D* texture = graph->texture;
    ASSERT_EQ(texture, graph->rawImage->get_texture());
    const struct
    {
        int32_t column;
        int32_t row;
        Color colour;
    } pixels[] = {
        {0, 16, DailyValueGraph::kMiddle},     {0, 15, DailyValueGraph::kGlow[0]},
        {0, 17, DailyValueGraph::kGlow[0]},    {0, 13, DailyValueGraph::kGlow[2]},
        {0, 12, DailyValueGraph::kBackground}, {0, 0, DailyValueGraph::kBackground},
        {1, 31, DailyValueGraph::kGlow[0]},    {1, 30, DailyValueGraph::kGlow[1]},
        {1, 29, DailyValueGraph::kGlow[2]},    {1, 28, DailyValueGraph::kBackground},
        {1, 16, DailyValueGraph::kMiddle},     {1, 0, DailyValueGraph::kBackground},
    };
    for (const auto& p : pixels)
        EXPECT_TRUE(SameColour(p.colour, texture->GetPixel(p.column, p.row))) << p.column << ", " << p.row;
}

// The write column runs 0..width and starts again; the shown rectangle moves a column a day and is back
// at 0 after width + 1 days, for a width whose step is no exact binary fraction too.
TEST_F(DailyValueGraphTest, AfterWidthAndOneDaysTheColumnAndTheOffsetAreBackAtZero)
{
    for (const int32_t width : {8, 30})
    {
        SCOPED_TRACE(width);
        DailyValueGraph* graph = MadeGraph(width, 16);
        graph->DrawColumn(0.0f);
        EXPECT_EQ(1, graph->column);
        EXPECT_FLOAT_EQ(1.0f / static_cast<float>(width), graph->rawImage->get_uvRect().get_x());
        for (int32_t day = 1; day < width; ++day)
            graph->DrawColumn(0.0f);
        EXPECT_EQ(width, graph->column) << "the column past the last lands on column 0 of the repeat";
        EXPECT_FLOAT_EQ(1.0f, graph->offset);
        graph->DrawColumn(0.0f);
        EXPECT_EQ(0, graph->column);
        EXPECT_EQ(0.0f, graph->offset);
        EXPECT_EQ(0.0f, graph->rawImage->get_uvRect().get_x());
        VantoEngine::Object::DestroyImmediate(m_Made);
        m_Made = nullptr;
    }
}

// The day written at column width lands on column 0 of the repeating texture, where the shown rectangle,
// scrolled one full width, shows it; the column before it keeps its own day.
TEST_F(DailyValueGraphTest, TheDayPastTheLastColumnIsDrawnIntoColumnZero)
{
    constexpr int32_t kWidth = 4;
    DailyValueGraph* graph = MadeGraph(kWidth, 16);
    for (int32_t day = 0; day < kWidth; ++day)
        graph->DrawColumn(0.0f);
    ASSERT_EQ(kWidth, graph->column);
    ASSERT_EQ(0, DailyValueGraph::LevelOf(-0.5f, 16));
    graph->DrawColumn(-0.5f);
    VantoEngine::Texture2D* texture = graph->texture;
    EXPECT_TRUE(SameColour(DailyValueGraph::kLine, texture->GetPixel(0, 0)));
    EXPECT_TRUE(SameColour(DailyValueGraph::kBackground, texture->GetPixel(kWidth - 1, 0)));
}

// The HUD's graph under the date: it shows its own texture, history drawn from the cycle's days, and each
// day of the played clock writes the next column at the cycle's current value.
TEST_F(DailyValueGraphTest, TheHudsGraphUnderTheDateDrawsEachPlayedDayAtTheCyclesValue)
{
    VantoEngine::GameObject* canvas = Game::Testing::ScreenDriver::Find("HudCanvas");
    ASSERT_NE(nullptr, canvas);
    auto* graph = canvas->GetComponentInChildren<DailyValueGraph>(true);
    ASSERT_NE(nullptr, graph);
    ASSERT_NE(nullptr, graph->texture) << "drawn at start";
    EXPECT_EQ(graph->texture, graph->rawImage->get_texture());
    Game::WorldCycleManager* cycle = Game::WorldCycleManager::GetCurrent();
    ASSERT_NE(nullptr, cycle);
    // A flat cycle at 0.02 of its scale: at the graph's scale 10 the day's line is row 23 of 32.
    const float savedBase = cycle->cycleBase;
    scriptrt::List<float>* savedAmplitudes = cycle->cycleAmplitudes;
    cycle->cycleAmplitudes = scriptrt::List<float>::New();
    for (int32_t i = 0; cycle->cycleFrequencies != nullptr && i < cycle->cycleFrequencies->Count(); ++i)
        cycle->cycleAmplitudes->Add(0.0f);
    cycle->cycleBase = 0.02f * cycle->cycleScale;
    cycle->UpdateCycleValue();
    ASSERT_EQ(32, graph->height);
    ASSERT_EQ(23, DailyValueGraph::LevelOf(graph->scale * cycle->GetCurrentDayValue(), graph->height));
    const int32_t before = graph->column;
    Clock()->SetSpeed(1);
    Clock()->AdvanceDay();
    Clock()->Pause();
    EXPECT_EQ(before + 1, graph->column);
    for (int32_t row = 0; row < graph->height; ++row)
    {
        const Color colour = row == 16                 ? DailyValueGraph::kMiddle
                             : row == 23               ? DailyValueGraph::kLine
                             : std::abs(row - 23) <= 3 ? DailyValueGraph::kGlow[std::abs(row - 23) - 1]
                                                       : DailyValueGraph::kBackground;
        EXPECT_TRUE(SameColour(colour, graph->texture->GetPixel(before, row))) << row;
    }
    cycle->cycleBase = savedBase;
    cycle->cycleAmplitudes = savedAmplitudes;
}
} // namespace dailyvaluegraphtests
