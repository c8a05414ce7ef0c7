#include "Game/Model/Definitions/UnitType.h"

namespace Game
{
SCRIPTRT_CLASS(UnitType, "Game.dll", "Game", "UnitType", DefinitionRecord)
{
    c.Serializable();
    c.AddField("iconName", &UnitType::iconName);
    c.AddField("kind", &UnitType::kind);
    c.AddField("weight", &UnitType::weight);
    c.AddField("core", &UnitType::core);
}
} // namespace Game
