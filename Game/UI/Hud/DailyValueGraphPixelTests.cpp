// The world cycle's graph on a raw image over a 64 x 64 overlay canvas drawn by the engine on OpenGL ES
// (Mesa headless): one texel a pixel, the day's line white, the middle row yellow and the glow beside the
// line, each pixel centre against the graph's own colours; the column drawn last shows at the right edge
// once the picture has scrolled by it. The test skips without an OpenGL ES context.

#include <gtest/gtest.h>

#include "Game/UI/Hud/DailyValueGraph.h"
#include "UILibrary/Graphics/RawImage.h"
#include "UILibrary/UIAssembly.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace dailyvaluegraphpixeltests
{
using Game::DailyValueGraph;
using uilibrarytests::OpaquePixel;

class DailyValueGraphPixelTest : public uilibrarytests::UIPixelTest
{
protected:
    DailyValueGraphPixelTest() : UIPixelTest("Game.dll", 64, 64, VantoEngine::UI::kUIAssembly) {}
};

TEST_F(DailyValueGraphPixelTest, TheLineIsWhiteTheMiddleRowYellowAndTheNewestColumnShowsAtTheRightEdge)
{
    VANTO_START_UI_PIXEL_DEVICE();
    VantoEngine::GameObject* holder = Place("Graph", m_Canvas->get_gameObject(), 0.0f, 0.0f, 64.0f, 64.0f);
    auto* graph = holder->AddComponent<DailyValueGraph>();
    graph->rawImage = holder->AddComponent<VantoEngine::UI::RawImage>();
    graph->width = 64;
    graph->height = 64;
    // No session: the history is flat at 0, the middle row itself.
    graph->Init();
    // A quarter above the middle: row 48 of 64. The picture moves one column on, so texture column 0 shows in
    // the screen's last column.
    graph->DrawColumn(0.25f);
    ASSERT_EQ(48, DailyValueGraph::LevelOf(0.25f, 64));
    Draw();
    const struct
    {
        int x;
        int y;
        VantoEngine::Color colour;
        const char* what;
    } pixels[] = {
        {63, 48, DailyValueGraph::kLine, "the new day's line"},
        {63, 49, DailyValueGraph::kGlow[0], "its first glow row"},
        {63, 45, DailyValueGraph::kGlow[2], "its third glow row below"},
        {63, 40, DailyValueGraph::kBackground, "the background past the glow"},
        {63, 32, DailyValueGraph::kMiddle, "the middle row under the new day"},
        {10, 32, DailyValueGraph::kMiddle, "the flat history on the middle row"},
        {10, 33, DailyValueGraph::kGlow[0], "the history's glow"},
        {10, 50, DailyValueGraph::kBackground, "the history's background"},
    };
    for (const auto& p : pixels)
        ExpectPixel(p.x, p.y, OpaquePixel(p.colour), 2, p.what);
}
} // namespace dailyvaluegraphpixeltests
