#include "Game/UI/Nation/NationTableList.h"

namespace Game
{
SCRIPTRT_CLASS(NationTableList, "Game.dll", "Game", "NationTableList", SortedListPanel) {}
} // namespace Game
