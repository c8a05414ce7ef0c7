/*
 * Carries the tutorials' on/off choice both ways between one toggle widget and the manager. Sync
 * and the per-frame Update bring the choice to the widget, and OnToggleChanged takes a tap back.
 * Writing the widget raises the same notification as a tap, so the syncing flag tells them apart.
 */
#include "Game/UI/Tutorials/TutorialOptionToggle.h"

#include <utility>

#include "Game/Rules/Tutorials/TutorialManager.h"
#include "Game/UI/Foundation/ScreenRegistry.h"
#include "Game/UI/Tutorials/TutorialWindow.h"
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
    if (!VantoEngine::IsAlive(toggle))
        return;
    // The earlier value is restored at the end, not false, so a Sync nested in another leaves the
    // outer guard up.
    const bool wasSyncing = std::exchange(syncing, true);
    // Before a game (the title) there is no manager: the preference is the choice a manager would wake with.
    toggle->set_value(VantoEngine::IsAlive(manager) ? manager->IsEnabled() : TutorialManager::IsEnabledInPreferences());
    syncing = wasSyncing;
}

void TutorialOptionToggle::Update()
{
    if (VantoEngine::IsAlive(manager) && VantoEngine::IsAlive(toggle) && toggle->get_value() != manager->IsEnabled())
        Sync();
}

void TutorialOptionToggle::OnToggleChanged()
{
    if (syncing || !VantoEngine::IsAlive(toggle))
        return;
    const bool on = toggle->get_value();
    // Stored before the manager is checked, so a choice made without one is kept too.
    TutorialManager::StoreEnabledPreference(on);
    if (!VantoEngine::IsAlive(manager))
        return;
    manager->enabled = on;
    if (!manager->IsEnabled())
        return;
    ScreenRegistry* registry = ScreenRegistry::GetInstance();
    TutorialWindow* window = registry != nullptr ? registry->GetTutorialWindow() : nullptr;
    // ChooseTopic closes the window when neither guide nor hint is held, which would take down an
    // entry opened by a trigger.
    if (VantoEngine::IsAlive(window) && window->HasTopic())
        window->ChooseTopic();
}

SCRIPTRT_CLASS(TutorialOptionToggle, "Game.dll", "Game", "TutorialOptionToggle", VantoEngine::NovaBehaviour)
{
    c.AddField("toggle", &TutorialOptionToggle::toggle);
    c.AddMethod<&TutorialOptionToggle::Start>("Start");
    c.AddMethod<&TutorialOptionToggle::Sync>("Sync");
    c.AddMethod<&TutorialOptionToggle::Update>("Update");
    c.AddMethod<&TutorialOptionToggle::OnToggleChanged>("OnToggleChanged");
}
} // namespace Game
