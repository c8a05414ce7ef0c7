#include "Game/Model/Definitions/CultureRecords.h"

#include "Game/Model/World/WorldIndex.h"

namespace Game
{
void NamedDefinition::Link(WorldIndex& index)
{
    civilisation = civilisationKey != nullptr ? index.FindCivilisation(civilisationKey) : nullptr;
}

SCRIPTRT_CLASS(Civilisation, "Game.dll", "Game", "Civilisation", DefinitionRecord)
{
    c.Serializable();
}

SCRIPTRT_CLASS(NamedDefinition, "Game.dll", "Game", "NamedDefinition", DefinitionRecord)
{
    c.Serializable();
    c.AddField("colour", &NamedDefinition::colour);
    c.AddField("civilisationKey", &NamedDefinition::civilisationKey);
    c.AddField("value", &NamedDefinition::value);
    c.AddField("civilisation", &NamedDefinition::civilisation, scriptrt::kFieldPublic | scriptrt::kFieldNotSerialized);
}
} // namespace Game
