#pragma once

// The change event of a generic list's item: the list adds one handler per item and hears from it
// whenever the item's shown data change. Adding and removing swap the handler list without a lock.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/Delegates.h"

namespace Game
{
class ListItemEvents;

// Told which item changed.
class ListItemChangedHandler final : public scriptrt::Delegate
{
    SCRIPTRT_MANAGED_CLASS(ListItemChangedHandler)
};

class ListItemEvents : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ListItemEvents)
public:
    // State.
    ListItemChangedHandler* changed = nullptr;

    void AddChangedHandler(ListItemChangedHandler* handler);
    void RemoveChangedHandler(ListItemChangedHandler* handler);
    // Every handler told, in the order added.
    void RaiseChanged();
    ListItemChangedHandler* GetChanged() const { return changed; }
};
} // namespace Game
