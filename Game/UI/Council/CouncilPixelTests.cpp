// The council window drawn by the engine on OpenGL ES (Mesa headless) at the reference size: a vote five
// of eight members support (62.5 %) fills its support bar in the passing colour up to the column 62.5 %
// along the bar, give or take one, and leaves the track's colour beyond it. The test skips without an
// OpenGL ES context.

#include <gtest/gtest.h>

#include <cmath>

#include "Game/Rules/Council/Resolution.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/UI/Council/ActiveResolutionList.h"
#include "Game/UI/Council/CouncilTheme.h"
#include "Game/UI/Council/CouncilWindow.h"
#include "Game/UI/Council/ResolutionView.h"
#include "Game/UI/Testing/HudPixelTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace councilpixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::OpaquePixel;

class CouncilPixelTest : public Game::Testing::HudPixelTest
{
};

// Builds a council by hand, shows its window, opens the vote's details with a tap, then scans one
// row of pixels through the middle of the support bar. The ASSERTs on the way stop the test early,
// so the colours are judged only once the support is right and the detail view is active.
TEST_F(CouncilPixelTest, TheSupportBarAtFiveOfEightSeatsFillsToItsComputedColumn)
{
    VANTO_START_UI_PIXEL_DEVICE();
    Game::Nation* player = StartSessionWithPlayer();
    VantoEngine::GameObject* councilObject = Keep("Council");
    auto* council = councilObject->AddComponent<Game::ResolutionManager>();
    council->SeatCount = 8;
    council->TermDaysLeft = 50;
    council->Members.push_back(player);
    // The player is member 0, so seven more bring the members up to the eight seats.
    for (int32_t i = 1; i < 8; ++i)
    {
        VantoEngine::GameObject* memberObject = Keep("Member");
        auto* member = memberObject->AddComponent<Game::Nation>();
        memberObject->SetActive(true);
        council->Members.push_back(member);
    }
    for (Game::Nation* member : council->Members)
        council->Cooldowns.push_back({member, 0});
    councilObject->SetActive(true);
    Game::ResolutionDefinition* kind = Game::ResolutionDefinition::New("open.seas");
    kind->RequiredSupport = 62.5f;
    Game::Resolution* vote = kind->CreateResolution();
    vote->Proposer = council->Members[1];
    vote->VoteDaysLeft = 5;
    // Members 1 to 5 vote yes: 5 / 8 is 62.5 %, exactly the support required, so the passing
    // colour is expected at equality too.
    for (size_t i = 1; i <= 5; ++i)
        vote->AddYesVote(council->Members[i]);
    council->OpenVotes.push_back({council->Members[1], vote});
    ASSERT_FLOAT_EQ(62.5f, council->GetSupportPercent(vote));
    BuildHud();

    Game::CouncilWindow* window = Game::CouncilWindow::GetCurrent();
    ASSERT_NE(nullptr, window);
    window->Show();
    m_Driver->Frames(2);
    ASSERT_TRUE(window->IsShown());
    Game::ResolutionRowBase* row = window->activeList->rows.at(0);
    // The details are opened through the row's own tap, so selection is exercised along with the
    // drawing.
    m_Driver->Tap(row->background->get_gameObject());
    m_Driver->Frames(2);
    ASSERT_EQ(row, window->GetSelectedRow());
    Game::ResolutionView* view = window->activeList->detailView;
    ASSERT_TRUE(view->get_gameObject()->get_activeInHierarchy());
    Draw();

    const VantoEngine::Rect bar = Game::Testing::ScreenDriver::ScreenRect(view->supportSlider->get_gameObject());
    const int y = static_cast<int>(bar.get_y() + bar.get_height() / 2.0f);
    const int left = static_cast<int>(std::lround(bar.get_x()));
    const int right = static_cast<int>(std::lround(bar.get_x() + bar.get_width()));
    const uilibrarytests::PixelRGB passing = OpaquePixel(Theme::kCouncilPassingColour);
    // Allows a difference of 3 per channel, so slight rounding in the drawn colour does not end
    // the scan early.
    auto isPassing = [&](int x)
    {
        const uilibrarytests::PixelRGB pixel = m_Pixels.Pixel(x, y);
        return std::abs(pixel.r - passing.r) <= 3 && std::abs(pixel.g - passing.g) <= 3 &&
               std::abs(pixel.b - passing.b) <= 3;
    };
    // Ends one past the last passing pixel. For a bar at x 100 and 400 wide, a correct fill covers
    // 100 to 349 and filledTo is 350, which equals 100 + 0.625 * 400. With no fill it stays at
    // left, far from the expected column.
    int filledTo = left;
    while (filledTo < right && isPassing(filledTo))
        ++filledTo;
    const float expected = bar.get_x() + 0.625f * bar.get_width();
    EXPECT_NEAR(expected, static_cast<float>(filledTo), 1.0f) << "the fill's end, from " << left << " to " << right;
    // Two pixels further on, to step over a blended column at the fill's edge.
    ExpectPixel(filledTo + 2, y, OpaquePixel(Theme::kSliderTrackColour), 3, "past the fill, the track");
    // The bar's right edge is exclusive, so two back is still inside the bar.
    ExpectPixel(right - 2, y, OpaquePixel(Theme::kSliderTrackColour), 3, "the bar's end, the track");
}
} // namespace councilpixeltests
