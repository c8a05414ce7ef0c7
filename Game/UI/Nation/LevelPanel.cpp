#include "Game/UI/Nation/LevelPanel.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
void LevelPanel::RegisterWithPanelManager()
{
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
    shownPage = page;
    if (pages != nullptr)
        for (int32_t i = 0; i < pages->Count(); ++i)
            NationComponent::SetActiveIfChanged((*pages)[i], i == page);
    Show();
    RefreshItems();
}

SCRIPTRT_CLASS(LevelPanel, "Game.dll", "Game", "LevelPanel", GameWindowBase)
{
    c.AddField("pages", &LevelPanel::pages);
    c.AddField("shownPage", &LevelPanel::shownPage);
    c.AddMethod<&LevelPanel::Hide>("Hide");
}
} // namespace Game
