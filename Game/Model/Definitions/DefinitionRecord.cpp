#include "Game/Model/Definitions/DefinitionRecord.h"

namespace Game
{
SCRIPTRT_CLASS(DefinitionRecord, "Game.dll", "Game", "DefinitionRecord", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("key", &DefinitionRecord::key);
    c.AddField("displayName", &DefinitionRecord::displayName);
    c.AddField("nameKey", &DefinitionRecord::nameKey);
}
} // namespace Game
