// The button that opens the province target window, tapped over the built HUD: it opens the window
// while the map is in an ordinary mode and the button is usable, and nothing while the map picks
// provinces or the button is disabled.

#include <gtest/gtest.h>

#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Provinces/OpenWindowButton.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Button.h"

namespace openwindowbuttontests
{
using Game::MapModeController;

class OpenWindowButtonTest : public hudtestsupport::HudTest
{
};

TEST_F(OpenWindowButtonTest, ATapOpensTheTargetWindowUnlessTheMapPicksOrTheButtonIsDisabled)
{
    Game::WorldIndex* index =
        Game::WorldIndex::New({worldtestsupport::NewSmallDatabase(), nullptr, nullptr, nullptr, nullptr});
    StartHud();
    Game::GameWindowBase* window = Panels()->GetProvinceChoiceWindow();
    ASSERT_TRUE(VantoEngine::IsAlive(window));
    VantoEngine::UI::Button* pushButton = Game::Authoring::PushButton(
        "OpenTargets", ScreenCanvas("ButtonCanvas")->get_transform(), {400, 300, 80, 30}, {});
    auto* button = pushButton->get_gameObject()->AddComponent<Game::OpenWindowButton>();
    Game::Authoring::Bind(pushButton, button, "OnClick");

    struct Case
    {
        int32_t mode;
        bool disabled;
        bool opens;
    };
    for (const Case& c :
         {Case{MapModeController::ProvincePick, false, false}, Case{MapModeController::CessionTerms, false, false},
          Case{2, true, false}, Case{2, false, true}})
    {
        window->Hide();
        Driver().Frames(2);
        ASSERT_FALSE(window->IsShown()) << c.mode;
        index->GetMapModeController()->SetMode(c.mode);
        button->SetDisabled(c.disabled);
        Driver().Tap(pushButton->get_gameObject());
        EXPECT_EQ(c.opens, window->IsShown()) << "mode " << c.mode << ", disabled " << c.disabled;
    }
}
} // namespace openwindowbuttontests
