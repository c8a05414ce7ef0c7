/*
 * The three module methods ignore their argument and end in ShowPage, which does all the work of
 * bringing the window up.
 */
#include "Game/UI/Nation/LevelPanel.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/PageSwitcher.h"
#include "Game/UI/Foundation/PanelManager.h"

namespace Game
{
void LevelPanel::RegisterWithPanelManager()
{
    // The manager has to exist by the time this runs.
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetLevelPanel(this);
}

void LevelPanel::ShowModuleA(int32_t)
{
    ShowPage(0);
}

void LevelPanel::ShowModuleB(int32_t)
{
    ShowPage(1);
}

void LevelPanel::ShowModuleC(int32_t)
{
    ShowPage(2);
}

void LevelPanel::ShowPage(int32_t page)
{
    // Recorded even without a live switcher, so GetShownPage tells the page last asked for.
    shownPage = page;
    if (VantoEngine::IsAlive(pageSwitcher))
        pageSwitcher->ShowPage(page);
    Show();
    RefreshItems();
}

SCRIPTRT_CLASS(LevelPanel, "Game.dll", "Game", "LevelPanel", GameWindowBase)
{
    c.AddField("pageSwitcher", &LevelPanel::pageSwitcher);
    c.AddField("shownPage", &LevelPanel::shownPage);
    c.AddMethod<&LevelPanel::Hide>("Hide");
}
} // namespace Game
