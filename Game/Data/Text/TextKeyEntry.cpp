/*
 * Turns a stored key into text with a table the caller passes in, independent of the current
 * instance.
 */
#include "Game/Data/Text/TextKeyEntry.h"

#include "Game/Data/Text/TextTable.h"

namespace Game
{
TextKeyEntry* TextKeyEntry::New()
{
    auto* entry = static_cast<TextKeyEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->textKey = scriptrt::StringNew("");
    return entry;
}

void TextKeyEntry::Localize(TextTable* table)
{
    // Get trims the key, but without a live table the key is taken as it stands, outer spaces
    // included.
    text = VantoEngine::IsAlive(table) ? table->Get(textKey) : textKey;
}

SCRIPTRT_CLASS(TextKeyEntry, "Game.dll", "Game", "TextKeyEntry", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("textKey", &TextKeyEntry::textKey);
    c.AddField("number", &TextKeyEntry::number);
    c.AddField("text", &TextKeyEntry::text);
}
} // namespace Game
