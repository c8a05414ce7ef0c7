#pragma once

// Every unit type of the game, one row each, with the shown nation's available units and its bloc
// partners'. Rows are made once, when the panel first has a session nation; each refresh recounts them.
// Rows are usable only while the panel shows the player's nation. Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class UnitRow;
class UnitType;

class UnitListPanel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(UnitListPanel)
public:
    // Scene data.
    UnitRow* rowPrefab = nullptr;
    // State.
    scriptrt::List<UnitRow*>* rows = nullptr;

    void Start();
    // Daily with its window, and every frame, so that a change of the focused nation shows at once.
    void Update();
    void Refresh() override;
    void BuildRows();
    void UpdateRow(UnitType* definition);
    UnitRow* CreateRow(UnitType* definition);
    UnitRow* FindRow(const UnitType* definition) const;
};
} // namespace Game
