/*
 * Keeps a toggle and the tutorial manager's enabled state in step, in both directions. Sync copies
 * the manager's state to the toggle, and OnToggleChanged stores the player's choice and applies it
 * to the manager. The syncing flag separates the two, so a value set by Sync is not taken for a
 * player's choice.
 */
#include "Game/UI/Windows/TutorialOptionToggle.h"

#include <utility>

#include "Game/Rules/Tutorials/TutorialManager.h"
#include "Game/UI/Windows/TutorialWindow.h"
#include "Packages/WidgetKit/KitControls.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void TutorialOptionToggle::Start()
{
    manager = TutorialWindow::GetManager();
}

void TutorialOptionToggle::Sync()
{
    // The options window shows its choice as it opens, before the toggle's own start has run.
    if (!VantoEngine::IsAlive(manager))
        manager = TutorialWindow::GetManager();
    if (!VantoEngine::IsAlive(manager) || !VantoEngine::IsAlive(toggle))
        return;
    // Set before set_value, which can report the change back through OnToggleChanged. The earlier
    // value is restored rather than false, so a nested Sync doesn't end the outer one's guard.
    const bool wasSyncing = std::exchange(syncing, true);
    toggle->set_value(manager->IsEnabled());
    syncing = wasSyncing;
}

void TutorialOptionToggle::OnToggleChanged()
{
    if (syncing || !VantoEngine::IsAlive(manager) || !VantoEngine::IsAlive(toggle))
        return;
    const bool on = toggle->get_value();
    // The choice goes both to the stored preference and to the running manager, so it takes effect
    // at once.
    TutorialManager::StoreEnabledPreference(on);
    manager->enabled = on;
}

SCRIPTRT_CLASS(TutorialOptionToggle, "Game.dll", "Game", "TutorialOptionToggle", VantoEngine::NovaBehaviour)
{
    c.AddField("toggle", &TutorialOptionToggle::toggle);
    c.AddMethod<&TutorialOptionToggle::Start>("Start");
    c.AddMethod<&TutorialOptionToggle::Sync>("Sync");
    c.AddMethod<&TutorialOptionToggle::OnToggleChanged>("OnToggleChanged");
}
} // namespace Game
