#include "Game/UI/Foundation/WindowQueue.h"

#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
void WindowQueue::Awake()
{
    if (waiting == nullptr)
        waiting = scriptrt::List<GameWindowBase*>::New();
}

void WindowQueue::AddWindow(GameWindowBase* window)
{
    if (waiting == nullptr)
        waiting = scriptrt::List<GameWindowBase*>::New();
    waiting->Add(window);
}

void WindowQueue::NotifyWindowHidden(GameWindowBase* window)
{
    if (window == current)
        current = nullptr;
}

bool WindowQueue::HasCurrentWindow() const
{
    return VantoEngine::IsAlive(current);
}

SCRIPTRT_CLASS(WindowQueue, "Game.dll", "Game", "WindowQueue", VantoEngine::NovaBehaviour)
{
    c.AddField("scrollSensitivity", &WindowQueue::scrollSensitivity);
    c.AddMethod<&WindowQueue::Awake>("Awake");
}
} // namespace Game
