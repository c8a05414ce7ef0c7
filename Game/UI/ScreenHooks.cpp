/*
 * Fills and clears the model's screen hooks by calling the screen families one after another, and
 * gives those families shared helpers for posting messages and looking up live objects. Install
 * and Clear run through the same fourteen families, so a family added to one belongs in the other
 * too. The lookups answer null rather than a destroyed object, so callers need a single null
 * check.
 */
#include "Game/UI/ScreenHooks.h"

#include "Game/Data/FloatSettings.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Nation/StoredNationEditWindow.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/ScreenHookFamilies.h"
#include "ScriptingAPI/Graphics/Sprite.h"

namespace Game::ScreenHooks
{
PopupMessage* Message(PopupAction* confirm, scriptrt::String* title, scriptrt::String* text, int32_t icon)
{
    return PopupWindow::ShowMessage(confirm, title, text, icon, kModelMessagesPause, nullptr, nullptr);
}

void MessageWithButton(PopupAction* button, scriptrt::String* title, scriptrt::String* text, scriptrt::String* caption,
                       VantoEngine::Sprite* image)
{
    PopupMessage* shown = PopupWindow::ShowMessage(nullptr, title, text, 0, kModelMessagesPause, image, caption);
    // The popup may return no message, and without a caption there is no second button, so the
    // action is attached only when all three are present.
    if (shown != nullptr && caption != nullptr && button != nullptr)
        shown->SetSecondAction(button);
}

FloatSettings* SessionSettings()
{
    GameSession* session = GameSession::GetCurrent();
    FloatSettings* settings = session != nullptr ? session->GetFloatSettings() : nullptr;
    // A settings object can be destroyed while the session still points to it, so a plain null
    // check would not be enough.
    return VantoEngine::IsAlive(settings) ? settings : nullptr;
}

StoredNationEditWindow* ReleasedNationsWindow()
{
    PanelManager* panels = PanelManager::GetInstance();
    // A null from a dead registry passes through the cast as null, and so does a window of another
    // type.
    auto* window = dynamic_cast<StoredNationEditWindow*>(
        VantoEngine::IsAlive(panels) ? panels->GetStoredNationEditWindow() : nullptr);
    return VantoEngine::IsAlive(window) ? window : nullptr;
}

void Install()
{
    InstallPopups();
    InstallWar();
    InstallPeace();
    InstallBlocs();
    InstallCouncil();
    InstallItems();
    InstallSaveLoad();
    InstallNation();
    InstallTutorials();
    InstallProvinces();
    InstallObjectives();
    InstallScenarioResult();
    InstallProjects();
    InstallMap();
}

void InstallMapOnly()
{
    InstallMap();
}

void Clear()
{
    ClearPopups();
    ClearWar();
    ClearPeace();
    ClearBlocs();
    ClearCouncil();
    ClearItems();
    ClearSaveLoad();
    ClearNation();
    ClearTutorials();
    ClearProvinces();
    ClearObjectives();
    ClearScenarioResult();
    ClearProjects();
    ClearMap();
}
} // namespace Game::ScreenHooks
