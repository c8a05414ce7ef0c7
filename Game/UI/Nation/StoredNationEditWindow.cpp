#include "Game/UI/Nation/StoredNationEditWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/PanelManager.h"

namespace Game
{
void StoredNationEditWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetStoredNationEditWindow(this);
}

void StoredNationEditWindow::ShowDefinitions(scriptrt::List<NationDefinition*>* shown)
{
    definitions = shown;
    Show();
}

SCRIPTRT_CLASS(StoredNationEditWindow, "Game.dll", "Game", "StoredNationEditWindow", GameWindowBase) {}
} // namespace Game
