/*
 * Passes a call on to a target set in the scene data, after checking at each call that the target
 * still lives. The target is read anew each time, so it may be replaced or destroyed between
 * calls.
 */
#include "Game/UI/Foundation/ForwardingComponents.h"

#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
void RefreshForwarder::Forward()
{
    if (VantoEngine::IsAlive(target))
        target->Refresh();
}

void ShowWindowForwarder::Forward(WindowCloseCallback* callback)
{
    // Without a living target the callback is dropped here, not run.
    if (VantoEngine::IsAlive(target))
        target->ShowWithCallback(callback);
}

SCRIPTRT_CLASS(RefreshForwarder, "Game.dll", "Game", "RefreshForwarder", VantoEngine::NovaBehaviour)
{
    c.AddField("target", &RefreshForwarder::target);
    c.AddMethod<&RefreshForwarder::Forward>("Forward");
}

SCRIPTRT_CLASS(ShowWindowForwarder, "Game.dll", "Game", "ShowWindowForwarder", VantoEngine::NovaBehaviour)
{
    c.AddField("target", &ShowWindowForwarder::target);
    c.AddMethod<&ShowWindowForwarder::Forward>("Forward");
}
} // namespace Game
