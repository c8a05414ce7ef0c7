/*
 * Registers two marker behaviours with the script runtime, each with an empty field list.
 */
#include "Game/UI/Items/ItemScreenMarkers.h"

namespace Game
{
SCRIPTRT_CLASS(ItemPagesMarker, "Game.dll", "Game", "ItemPagesMarker", VantoEngine::NovaBehaviour) {}
SCRIPTRT_CLASS(ItemRowsMarker, "Game.dll", "Game", "ItemRowsMarker", VantoEngine::NovaBehaviour) {}
} // namespace Game
