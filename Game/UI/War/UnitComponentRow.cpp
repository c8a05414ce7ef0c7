#include "Game/UI/War/UnitComponentRow.h"

namespace Game
{
SCRIPTRT_CLASS(UnitComponentRow, "Game.dll", "Game", "UnitComponentRow", VantoEngine::NovaBehaviour)
{
    c.AddField("iconImage", &UnitComponentRow::iconImage);
    c.AddField("countLabel", &UnitComponentRow::countLabel);
}
} // namespace Game
