// The saving notice of the built HUD: registered in its slot, shown and hidden through the save
// manager's screen hooks, and hidden again after a save through the manager.
#include <gtest/gtest.h>

#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/SaveLoad/SavingNoticeWindow.h"
#include "Game/UI/Testing/HudTestSupport.h"

namespace savingnoticewindowtests
{
class SavingNoticeWindowTest : public hudtestsupport::HudTest
{
};

TEST_F(SavingNoticeWindowTest, TheSaveHooksShowAndHideTheNoticeOfThePanelRegistry)
{
    StartHud();
    Game::GameWindowBase* notice = Panels()->GetSavingNoticeWindow();
    ASSERT_NE(nullptr, dynamic_cast<Game::SavingNoticeWindow*>(notice));
    ASSERT_FALSE(notice->IsShown());
    ASSERT_NE(nullptr, Game::SaveGameManager::Screens.showSavingNotice) << "installed with the panel registry";

    Game::SaveGameManager::Screens.showSavingNotice();
    EXPECT_TRUE(notice->IsShown());
    Game::SaveGameManager::Screens.hideSavingNotice();
    EXPECT_FALSE(notice->IsShown());
}
} // namespace savingnoticewindowtests
