#include "Game/UI/Provinces/ProvinceTableList.h"

namespace Game
{
SCRIPTRT_CLASS(ProvinceTableList, "Game.dll", "Game", "ProvinceTableList", SortedListPanel)
{
    c.AddField("followPlayerChanges", &ProvinceTableList::followPlayerChanges);
}

SCRIPTRT_CLASS(PlayerProvinceTableList, "Game.dll", "Game", "PlayerProvinceTableList", ProvinceTableList) {}
} // namespace Game
