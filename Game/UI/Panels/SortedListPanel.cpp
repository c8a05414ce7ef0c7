/*
 * Gives the list panel an empty item list on construction and registers it with the script
 * runtime.
 */
#include "Game/UI/Panels/SortedListPanel.h"

namespace Game
{
void SortedListPanel::Construct()
{
    listed = scriptrt::List<scriptrt::ManagedObject*>::New();
}

SCRIPTRT_CLASS(SortedListPanel, "Game.dll", "Game", "SortedListPanel", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&SortedListPanel::Construct>(".ctor");
}
} // namespace Game
