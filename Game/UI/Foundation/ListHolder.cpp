/*
 * Gives the component an empty list at construction, so the list exists before anything is put in
 * it.
 */
#include "Game/UI/Foundation/ListHolder.h"

namespace Game
{
void ListHolder::Construct()
{
    items = scriptrt::List<scriptrt::ManagedObject*>::New();
}

SCRIPTRT_CLASS(ListHolder, "Game.dll", "Game", "ListHolder", VantoEngine::NovaBehaviour)
{
    c.AddField("items", &ListHolder::items);
    c.AddMethod<&ListHolder::Construct>(".ctor");
}
} // namespace Game
