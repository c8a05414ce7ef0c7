/*
 * Shows or hides a notice according to one preference key. ShowUnlessDismissed asks IsDismissed
 * and opens or closes the window; Dismiss writes the key and hides, so later calls keep the notice
 * closed.
 */
#include "Game/UI/Title/DismissibleNoticeWindow.h"

#include "Game/Data/Keys.h"
#include "Game/Data/SceneFlow.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
bool DismissibleNoticeWindow::IsDismissed()
{
    return VantoEngine::PlayerPrefs::HasKey(scriptrt::StringNew(Keys::kNoticeDismissedPreference));
}

void DismissibleNoticeWindow::ShowUnlessDismissed()
{
    if (IsDismissed())
        Hide();
    else
        Show();
}

void DismissibleNoticeWindow::Dismiss()
{
    // The key's presence is the mark, since IsDismissed asks HasKey alone: the stored 0 still
    // counts as dismissed.
    VantoEngine::PlayerPrefs::SetInt(scriptrt::StringNew(Keys::kNoticeDismissedPreference), 0);
    Hide();
}

void DismissibleNoticeWindow::QuitApplication()
{
    SceneFlow::QuitApplication();
}

SCRIPTRT_CLASS(DismissibleNoticeWindow, "Game.dll", "Game", "DismissibleNoticeWindow", GameWindowBase)
{
    c.AddMethod<&DismissibleNoticeWindow::ShowUnlessDismissed>("ShowUnlessDismissed");
    c.AddMethod<&DismissibleNoticeWindow::Dismiss>("Dismiss");
    c.AddMethod<&DismissibleNoticeWindow::QuitApplication>("QuitApplication");
}
} // namespace Game
