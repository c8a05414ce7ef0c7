/*
 * Holds a text beside its table key and refreshes it through the current TextTable.
 */
#include "Game/Data/Text/KeyedDisplayText.h"

#include "Game/Data/Text/TextTable.h"

namespace Game
{
KeyedDisplayText* KeyedDisplayText::New(scriptrt::String* key, scriptrt::String* text)
{
    auto* made = static_cast<KeyedDisplayText*>(scriptrt::ObjectNew(StaticClass()));
    made->key = key;
    made->text = text;
    return made;
}

void KeyedDisplayText::Localize()
{
    if (key == nullptr)
        return;
    scriptrt::String* found = TextTable::LookUp(key);
    // LookUp answers an unknown key with a key text rather than null, so "missing.key" replaces
    // the held text with "missing.key".
    if (found != nullptr && found->Length() > 0)
        text = found;
}

SCRIPTRT_CLASS(KeyedDisplayText, "Game.dll", "Game", "KeyedDisplayText", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("text", &KeyedDisplayText::text);
    c.AddField("key", &KeyedDisplayText::key);
}
} // namespace Game
