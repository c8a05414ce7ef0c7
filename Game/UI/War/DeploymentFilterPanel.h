#pragma once

// Where the shown nation's units of one type stand committed: one row per war front still fought whose
// side holds units of that type the nation lent (the side fought against, the count), in the order of the
// war manager's wars, first side before second; a notice instead of rows when no front holds any. The
// filter is a unit type's key (the unit detail window hands it the shown type's); without one, or with a
// key no side commits, the list is empty. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class DeploymentFilterRow;
class WarFront;

class DeploymentFilterPanel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(DeploymentFilterPanel)
public:
    // Scene data.
    DeploymentFilterRow* rowPrefab = nullptr;
    VantoEngine::Transform* rowParent = nullptr;
    VantoEngine::GameObject* emptyNotice = nullptr;
    // State.
    scriptrt::String* filterKey = nullptr;
    // Made on demand and reused; the rows past the shown ones stay hidden.
    scriptrt::List<DeploymentFilterRow*>* rows = nullptr;
    int32_t shownRows = 0;

    // Stores the key and refreshes the list at once.
    void SetFilter(scriptrt::String* key);
    scriptrt::String* GetFilter() const { return filterKey; }
    void Refresh() override;
    int32_t GetShownRowCount() const { return shownRows; }
    // The shown row at the index, or null.
    DeploymentFilterRow* GetShownRow(int32_t index) const;

private:
    DeploymentFilterRow* RowAt(int32_t index);
};
} // namespace Game
