#pragma once

// A clickable column header of a sortable table: its column, its two direction marks and the sort
// request it raises with (column, ascending). Its direction is 0 while the table is not sorted by it, 1
// ascending, 2 descending. A header that toggles on its first click sorts then (the first column
// descending, any other ascending); otherwise a click only re-applies a kept sort. When another column
// is chosen, a header forgets its sort unless it was told to keep it. Main thread only.
// also called SortHeaderButton

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/Delegates.h"

namespace VantoEngine
{
class GameObject;
} // namespace VantoEngine

namespace Game
{
// Asked to sort by the column, ascending or not.
class SortRequest final : public scriptrt::Delegate
{
    SCRIPTRT_MANAGED_CLASS(SortRequest)
};

class SortColumnHeader : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SortColumnHeader)
public:
    static constexpr int32_t kUnsorted = 0;
    static constexpr int32_t kAscending = 1;
    static constexpr int32_t kDescending = 2;

    // Scene data.
    int32_t sortKey = 0;
    VantoEngine::GameObject* ascendingMarker = nullptr;
    VantoEngine::GameObject* descendingMarker = nullptr;
    bool toggleOnFirstClick = true;
    // State.
    SortRequest* sortRequested = nullptr;
    int32_t direction = kUnsorted;
    bool clicked = false;
    bool keepSort = false;

    // The header's click.
    void OnClick();
    // Unsorted sorts (descending for column 0 and below, else ascending); a direction flips; then Apply.
    void ToggleDirection();
    // The marks shown for the direction, then the sort requested.
    void Apply();
    // Without a kept sort: unsorted, both marks hidden and the first click to come again (no request);
    // with one, re-applied once.
    void ResetUnlessKept();
    // Another header's column was chosen.
    void OnColumnChosen(int32_t column);

    int32_t GetSortKey() const { return sortKey; }
    int32_t GetDirection() const { return direction; }
    void SetDirection(int32_t value) { direction = value; }
    bool GetToggleOnFirstClick() const { return toggleOnFirstClick; }
    bool GetClicked() const { return clicked; }
    void SetClicked(bool value) { clicked = value; }
    bool GetKeepSort() const { return keepSort; }
    void SetKeepSort(bool value) { keepSort = value; }
    SortRequest* GetSortRequested() const { return sortRequested; }
    void SetSortRequested(SortRequest* value) { sortRequested = value; }
};
} // namespace Game
