/*
 * Finds a tutorial entry by its id and hands it to the tutorial window while it is still unseen.
 * OnEnable repeats the lookup when the cached manager is gone, then tries to show the entry.
 */
#include "Game/UI/Tutorials/TutorialTrigger.h"

#include "Game/Rules/Tutorials/TutorialEntry.h"
#include "Game/Rules/Tutorials/TutorialManager.h"
#include "Game/UI/Foundation/ScreenRegistry.h"
#include "Game/UI/Tutorials/TutorialWindow.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void TutorialTrigger::Start()
{
    FindEntry();
}

void TutorialTrigger::OnEnable()
{
    // A screen's first opening comes before the trigger's start.
    if (!VantoEngine::IsAlive(manager))
        FindEntry();
    ShowIfNew();
}

void TutorialTrigger::FindEntry()
{
    manager = TutorialWindow::GetManager();
    if (manager != nullptr)
        entry = manager->Find(entryId);
}

void TutorialTrigger::ShowIfNew()
{
    // The manager is tested first because FindEntry leaves the old entry pointer in place when it
    // finds no manager. Entries without pages stop here, since Show opens the window before it
    // asks for a page.
    if (!VantoEngine::IsAlive(manager) || !manager->IsEnabled() || entry == nullptr || entry->seen ||
        entry->PageCount() < 1)
        return;
    if (!VantoEngine::IsAlive(window))
    {
        ScreenRegistry* registry = ScreenRegistry::GetInstance();
        window = registry != nullptr ? registry->GetTutorialWindow() : nullptr;
    }
    // With no window the entry stays unseen, so the next call tries again.
    if (VantoEngine::IsAlive(window))
        window->Show(entry);
}

SCRIPTRT_CLASS(TutorialTrigger, "Game.dll", "Game", "TutorialTrigger", VantoEngine::NovaBehaviour)
{
    c.AddField("entryId", &TutorialTrigger::entryId);
    c.AddMethod<&TutorialTrigger::Start>("Start");
    c.AddMethod<&TutorialTrigger::OnEnable>("OnEnable");
    c.AddMethod<&TutorialTrigger::ShowIfNew>("ShowIfNew");
}
} // namespace Game
