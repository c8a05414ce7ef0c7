#pragma once

// The sortable tables of provinces, in their first form: the key of the last sort and, for the
// player's own table, whether it follows the player's gains and losses. The rest comes with their
// screen.

#include <cstdint>

#include "Game/UI/Foundation/SortedListPanel.h"

namespace Game
{
class ProvinceTableList : public SortedListPanel
{
    SCRIPTRT_MANAGED_CLASS(ProvinceTableList)
public:
    // Scene data: read by the player's table only.
    bool followPlayerChanges = true;
    // State: any key is stored; keys outside 0 to 7 sort nothing.
    int32_t sortKey = 0;

    int32_t GetSortKey() const { return sortKey; }
    void SetSortKey(int32_t value) { sortKey = value; }
    bool GetFollowPlayerChanges() const { return followPlayerChanges; }
};

// The same table over the player nation's provinces only.
class PlayerProvinceTableList : public ProvinceTableList
{
    SCRIPTRT_MANAGED_CLASS(PlayerProvinceTableList)
};
} // namespace Game
