/*
 * Keeps an item's change handlers in one delegate slot: adding combines a handler into it,
 * removing takes one out, and raising calls what the slot holds with the item itself as the
 * argument.
 */
#include "Game/UI/Foundation/ListItemEvents.h"

namespace Game
{
void ListItemEvents::AddChangedHandler(ListItemChangedHandler* handler)
{
    scriptrt::DelegateSlotCombine(reinterpret_cast<scriptrt::Delegate**>(&changed), handler);
}

void ListItemEvents::RemoveChangedHandler(ListItemChangedHandler* handler)
{
    scriptrt::DelegateSlotRemove(reinterpret_cast<scriptrt::Delegate**>(&changed), handler);
}

void ListItemEvents::RaiseChanged()
{
    // The slot is null while no handler is added. It is read once, so the null check and the call
    // use the same handlers.
    if (ListItemChangedHandler* handlers = changed; handlers != nullptr)
        scriptrt::DelegateCall(handlers, this);
}

SCRIPTRT_CLASS(ListItemChangedHandler, "Game.dll", "Game", "ListItemChangedHandler", scriptrt::Delegate)
{
    c.Sealed();
    scriptrt::DelegateSignature<void(ListItemEvents*)>::Add(c);
}

SCRIPTRT_CLASS(ListItemEvents, "Game.dll", "Game", "ListItemEvents", VantoEngine::NovaBehaviour)
{
    using Self = ListItemEvents;
    c.AddMethod<&Self::AddChangedHandler>("add_Changed");
    c.AddMethod<&Self::RemoveChangedHandler>("remove_Changed");
}
} // namespace Game
