// The tracker over the played sample, drawn by the engine on OpenGL ES (Mesa headless) at the reference
// size, with one objective row: the row in its colour, the counter whose value is 0 hidden (the row's
// colour where it would stand), the other counter's badge in its colour, and the two rows left empty
// showing the dialog behind them. Expected colours come from the theme. The test skips without an
// OpenGL ES context.

#include <gtest/gtest.h>

#include <memory>

#include "Game/Data/LiveGameTestSupport.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Rules/Objectives/ObjectiveManager.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Objectives/ObjectiveTracker.h"
#include "Game/UI/Objectives/ObjectivesTheme.h"
#include "Game/UI/Popups/PopupsTheme.h"
#include "Game/UI/Testing/SamplePixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace objectivetrackerpixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::OpaquePixel;

class ObjectiveTrackerPixelTest : public Game::Testing::SamplePixelTest
{
protected:
    static std::pair<int, int> Centre(VantoEngine::GameObject* object)
    {
        const VantoEngine::Vector2 centre = Game::Testing::ScreenDriver::ScreenCentre(object);
        return {static_cast<int>(centre.x), static_cast<int>(centre.y)};
    }
};

TEST_F(ObjectiveTrackerPixelTest, OneRowInItsColourWithOnlyItsNonZeroCounterShown)
{
    VANTO_START_UI_PIXEL_DEVICE();
    ASSERT_EQ("", StartSample());
    m_Game.GetSession()->GetClock()->SetSpeed(0);
    Game::ObjectiveManager* manager = Game::ObjectiveManager::GetCurrent();
    ASSERT_NE(nullptr, manager);
    manager->maxActive = 3;
    m_Hud = Game::Authoring::HudBuilder::Build();
    m_Hud.Activate();
    m_Driver->Frames(2);
    m_Game.PlayDays(1);
    ASSERT_EQ(1u, manager->GetActive().size());
    Game::ScenarioObjective* objective = manager->GetActive().front();
    objective->rewardAmount3 = 0;
    objective->rewardAmount4 = 2;
    Game::ObjectiveTracker* tracker = Game::ObjectiveTracker::GetInstance();
    ASSERT_NE(nullptr, tracker);
    tracker->OpenTracker();
    ASSERT_TRUE(m_Driver->RunUntil([&] { return tracker->GetState() == Game::DialogBase::kShown; }, 60,
                                   "the tracker opened and faded in"));
    m_Driver->Frames(5);
    Draw();

    Game::ObjectiveTrackerRow* row = (*tracker->rows)[0];
    ASSERT_TRUE(row->get_gameObject()->get_activeSelf());
    const float rowHeight = Theme::kTrackerRowHeight - 2.0f;
    // A point of the row between its title and its value, clear of any glyph: the row's colour.
    const auto [rowX, rowY] = Centre(row->counterObjectA);
    ExpectPixel(rowX, rowY, OpaquePixel(Theme::kTrackerRowColour), 3, "the hidden counter leaves the row's colour");
    // The shown counter's badge, just inside its lower left corner (its number sits in its middle).
    const auto [badgeX, badgeY] = Centre(row->counterObjectB);
    const int inset = static_cast<int>(Theme::kTrackerCounterWidth / 2.0f) - 4;
    const int below = static_cast<int>((rowHeight - 8.0f) / 2.0f) - 3;
    ExpectPixel(badgeX - inset, badgeY - below, OpaquePixel(Theme::kTrackerCounterColour), 3,
                "the counter's badge in its colour");
    // The second row stays hidden: the dialog's own colour below the first row.
    const int nextRowY = rowY - static_cast<int>(Theme::kTrackerRowHeight);
    ExpectPixel(rowX, nextRowY, OpaquePixel(Theme::kDialogColour), 3, "an empty row shows the dialog");
}
} // namespace objectivetrackerpixeltests
