/*
 * Resets the window for a new task and relays the task's reported progress to it. The setter
 * stores the value in the window's progress field only and leaves the bar alone.
 */
#include "Game/UI/Foundation/ProgressWindow.h"

#include "Packages/WidgetKit/KitControls.h"

namespace Game
{
void ProgressWindow::ResetContent()
{
    busy = false;
    if (VantoEngine::IsAlive(progressBar))
        progressBar->set_value(0.0f);
    // Shown last, so the window opens with the bar already at 0.
    Show();
}

ProgressValueSetter* ProgressValueSetter::New(ProgressWindow* window)
{
    auto* made = static_cast<ProgressValueSetter*>(scriptrt::ObjectNew(StaticClass()));
    made->window = window;
    return made;
}

void ProgressValueSetter::Set(float value)
{
    // The callback can outlast the window, so a late report is dropped.
    if (VantoEngine::IsAlive(window))
        window->progress = value;
}

SCRIPTRT_CLASS(ProgressWindow, "Game.dll", "Game", "ProgressWindow", TweenedWindow)
{
    c.AddField("progressBar", &ProgressWindow::progressBar);
    c.AddField("busy", &ProgressWindow::busy, scriptrt::kFieldPublicNotSerialized);
    c.AddField("progress", &ProgressWindow::progress, scriptrt::kFieldPublicNotSerialized);
}

SCRIPTRT_CLASS(ProgressValueSetter, "Game.dll", "Game", "ProgressValueSetter", scriptrt::ManagedObject)
{
    c.AddField("window", &ProgressValueSetter::window);
    c.AddMethod<&ProgressValueSetter::Set>("Set");
}
} // namespace Game
