#pragma once

// The sortable table of the world's nations, in its first form: the unit type its unit column counts.
// The rest of the table comes with its screen.

#include "Game/UI/Foundation/SortedListPanel.h"

namespace Game
{
class UnitType;

class NationTableList : public SortedListPanel
{
    SCRIPTRT_MANAGED_CLASS(NationTableList)
public:
    // State: none until a special type is looked up or set.
    UnitType* specialUnitType = nullptr;

    UnitType* GetSpecialUnitType() const { return specialUnitType; }
    void SetSpecialUnitType(UnitType* value) { specialUnitType = value; }
};
} // namespace Game
