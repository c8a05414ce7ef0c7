/*
 * Links a culture to its civilisation and moves a culture through a byte stream. The stream holds
 * bare values with no names or tags, so Write and Read must keep the same field order. The
 * civilisation pointer is not written: a record that was read knows only its key until Link runs
 * with a world index.
 */
#include "Game/Model/Definitions/CultureRecords.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/World/WorldIndex.h"

namespace Game
{
void NamedDefinition::Link(WorldIndex& index)
{
    civilisation = civilisationKey != nullptr ? index.FindCivilisation(civilisationKey) : nullptr;
    if (civilisation != nullptr)
        return;
    GameLog::Warning(std::string(Keys::kUnknownCivilisationPrefix) + scriptrt::StringToUTF8(key) +
                     Keys::kUnknownCivilisationSuffix);
    // The index reports an empty civilisation list on its own.
    scriptrt::List<Civilisation*>* civilisations = index.GetDatabase().civilisations;
    // With a null or empty list the culture stays without a civilisation, so readers of the
    // pointer must allow for null.
    civilisation = civilisations != nullptr && civilisations->Count() > 0 ? (*civilisations)[0] : nullptr;
}

void NamedDefinition::Write(BinaryWriter& writer) const
{
    writer.WriteText(key);
    writer.WriteText(nameKey);
    writer.WriteText(civilisationKey);
    writer.WriteInt32(value);
    writer.WriteFloat(colour.r);
    writer.WriteFloat(colour.g);
    writer.WriteFloat(colour.b);
}

bool NamedDefinition::Read(BinaryReader& reader)
{
    scriptrt::String* readKey = reader.ReadText();
    scriptrt::String* readNameKey = reader.ReadText();
    scriptrt::String* readCivilisationKey = reader.ReadText();
    const int32_t readValue = reader.ReadInt32();
    // A braced list is evaluated left to right, so red, green and blue are taken in the order
    // Write put them.
    const VantoEngine::Color readColour{reader.ReadFloat(), reader.ReadFloat(), reader.ReadFloat(), 1.0f};
    // One check covers all seven reads, and no member has been touched before it.
    if (reader.Failed())
        return false;
    key = readKey;
    nameKey = readNameKey;
    civilisationKey = readCivilisationKey;
    value = readValue;
    colour = readColour;
    return true;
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
    // Not serialized, because Link derives it from civilisationKey.
    c.AddField("civilisation", &NamedDefinition::civilisation, scriptrt::kFieldPublicNotSerialized);
}
} // namespace Game
