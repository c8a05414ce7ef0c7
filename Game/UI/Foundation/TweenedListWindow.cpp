/*
 * Gives each new window an empty list of its own in the managed constructor, before other code
 * reads it.
 */
#include "Game/UI/Foundation/TweenedListWindow.h"

namespace Game
{
void TweenedListWindow::Construct()
{
    entries = scriptrt::List<scriptrt::ManagedObject*>::New();
}

SCRIPTRT_CLASS(TweenedListWindow, "Game.dll", "Game", "TweenedListWindow", TweenedWindow)
{
    c.AddMethod<&TweenedListWindow::Construct>(".ctor");
    c.AddField("entries", &TweenedListWindow::entries);
}
} // namespace Game
