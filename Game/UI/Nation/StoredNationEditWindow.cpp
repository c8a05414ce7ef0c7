/*
 * Works through a queue of nation definitions, showing one at a time in the inherited edit window.
 * ShowDefinitions fills the queue and shows the first; SetDefinitions only fills it for a later
 * Show. Show takes the front entry as current and fills the controls from it, and Hide calls Show
 * again while entries wait.
 */
#include "Game/UI/Nation/StoredNationEditWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "UILibrary/Controls/InputField.h"
#include "UILibrary/Graphics/RawImage.h"

namespace Game
{
void StoredNationEditWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetStoredNationEditWindow(this);
}

void StoredNationEditWindow::OnStart()
{
    // Calls GameWindowBase directly, past NationEditWindow's own start, and then takes up the
    // templates and the name listener one by one.
    GameWindowBase::OnStart();
    ReadTemplates();
    AddNameListener();
}

void StoredNationEditWindow::SetDefinitions(scriptrt::List<NationDefinition*>* kept)
{
    // A new list replaces the queue, so entries still waiting are dropped and not added to. A null
    // list leaves an empty queue.
    definitions = scriptrt::List<NationDefinition*>::New();
    for (int32_t i = 0; kept != nullptr && i < kept->Count(); ++i)
        definitions->Add((*kept)[i]);
}

void StoredNationEditWindow::ShowDefinitions(scriptrt::List<NationDefinition*>* shown)
{
    SetDefinitions(shown);
    Show();
}

void StoredNationEditWindow::Show()
{
    if (definitions == nullptr || definitions->Count() == 0)
    {
        GameLog::Error(kEmptyQueueMessage);
        return;
    }
    current = (*definitions)[0];
    // Taken out before it is shown, so that Hide counts only those still to come. With two queued,
    // the first Hide shows the second and the next one clears current.
    definitions->RemoveAt(0);
    if (current == nullptr)
    {
        current = nullptr;
        GameLog::Error(kMissingDefinitionMessage);
        return;
    }
    // The templates may have come with the session after this window started.
    if (templates == nullptr)
        ReadTemplates();
    NationEditWindow::Show();
    Fill();
}

void StoredNationEditWindow::Hide()
{
    GameWindowBase::Hide();
    if (definitions != nullptr && definitions->Count() > 0)
        Show();
    else
        current = nullptr;
}

void StoredNationEditWindow::Fill()
{
    if (current == nullptr)
        return;
    BindSelectors();
    if (VantoEngine::IsAlive(nameInput))
        nameInput->set_text(current->displayName);
    // The definition's texture may be of another kind; only a Texture2D is kept, and otherwise the
    // image is cleared.
    ownFlag = VantoEngine::IsAlive(current->flagTexture) &&
                      scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(current->flagTexture),
                                                  VantoEngine::Texture2D::StaticClass(), false)
                  ? static_cast<VantoEngine::Texture2D*>(current->flagTexture)
                  : nullptr;
    if (VantoEngine::IsAlive(flagImage))
        flagImage->set_texture(ownFlag);
    for (int32_t i = 0; i < 3; ++i)
    {
        selectors[static_cast<size_t>(i)].index = i;
        // Each selector gets its index and the palette before its colour is set below.
        selectors[static_cast<size_t>(i)].Apply(palette);
    }
    selectors[0].SetColour(current->flagColour1);
    selectors[1].SetColour(current->flagColour2);
    selectors[2].SetColour(current->flagColour3);
    displayName = current->displayName;
    templateIndex = current->flagTemplateIndex;
}

SCRIPTRT_CLASS(StoredNationEditWindow, "Game.dll", "Game", "StoredNationEditWindow", NationEditWindow)
{
    // The queue is the running game's, never scene data.
    constexpr uint32_t state = scriptrt::kFieldPublicNotSerialized;
    c.AddField("definitions", &StoredNationEditWindow::definitions, state);
    c.AddField("current", &StoredNationEditWindow::current, state);
}
} // namespace Game
