#pragma once

// The list of a two-level pick list: the items it was given (provinces or nations) with the flag each
// came with, the filter chosen by its filter buttons, and its own object shown on request. Main thread only.

#include <cstdint>
#include <vector>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class PickList : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(PickList)
public:
    // State: the items in the order added, and the filter chosen (-1: none yet).
    scriptrt::List<scriptrt::ManagedObject*>* items = nullptr;
    int32_t filterIndex = -1;
    scriptrt::String* filterKey = nullptr;

    void AddItem(scriptrt::ManagedObject* item, int32_t flag);
    void SelectFilter(int32_t index, scriptrt::String* key);
    // Its object made active.
    void Show();
    int32_t GetCount() const;
    // The flag the item at the index was added with; -1 outside the list.
    int32_t GetFlag(int32_t index) const;

private:
    std::vector<int32_t> flags;
};
} // namespace Game
