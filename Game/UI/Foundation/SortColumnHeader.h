#pragma once

// A clickable column header of a sortable table, in its first form: its sort key and direction
// markers (scene data), the listener of its sort request and the direction it sorts in (0: the table
// is not sorted by it). Its click comes with its screen.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/Delegates.h"

namespace VantoEngine
{
class GameObject;
} // namespace VantoEngine

namespace Game
{
// Asked to sort by the key in the direction.
class SortRequest final : public scriptrt::Delegate
{
    SCRIPTRT_MANAGED_CLASS(SortRequest)
};

class SortColumnHeader : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SortColumnHeader)
public:
    // Scene data.
    int32_t sortKey = 0;
    VantoEngine::GameObject* ascendingMarker = nullptr;
    VantoEngine::GameObject* descendingMarker = nullptr;
    // State.
    SortRequest* sortRequested = nullptr;
    int32_t direction = 0;

    int32_t GetSortKey() const { return sortKey; }
    int32_t GetDirection() const { return direction; }
    SortRequest* GetSortRequested() const { return sortRequested; }
};
} // namespace Game
