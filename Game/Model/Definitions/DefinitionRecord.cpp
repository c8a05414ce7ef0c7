/*
 * Turns a record's text keys into display texts and checks that the record has a key. Lookups go
 * through LookUpText, which never gives null, so the steps after it only test for emptiness.
 * PrepareTexts is the default step; a derived record may override it and use one of the protected
 * Take methods instead.
 */
#include "Game/Model/Definitions/DefinitionRecord.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/GameLog.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
bool IsEmptyText(const scriptrt::String* text)
{
    return text == nullptr || text->Length() == 0;
}

scriptrt::String* TextKeyOr(scriptrt::String* key, const char* fallback)
{
    return IsEmptyText(key) ? scriptrt::StringNew(fallback) : key;
}

scriptrt::String* LookUpText(TextLookup text, scriptrt::String* key)
{
    // Without a lookup the key serves as its own text, so a null key is still null here and
    // becomes an empty text below.
    scriptrt::String* found = text != nullptr ? text(key) : key;
    return found != nullptr ? found : scriptrt::StringNew("");
}

void DefinitionRecord::PrepareTexts(TextLookup text)
{
    scriptrt::String* found = LookUpText(text, nameKey);
    if (!IsEmptyText(found))
        displayName = found;
}

void DefinitionRecord::TakeTextOrFallback(TextLookup text)
{
    scriptrt::String* found = LookUpText(text, nameKey);
    // Unlike PrepareTexts, this replaces displayName every time, so a name that came with the data
    // does not survive an empty text.
    displayName = IsEmptyText(found) ? scriptrt::StringNew(Keys::kMissingNameText) : found;
}

void DefinitionRecord::TakeTextWithPlaceholder(TextLookup text)
{
    TakeTextOrFallback(text);
    std::string name = scriptrt::StringToUTF8(displayName);
    const std::string placeholder = Keys::kNamePlaceholder;
    const size_t at = name.find(placeholder);
    // Only the first placeholder is replaced; a text without one stays as it is.
    if (at == std::string::npos)
        return;
    name.replace(at, placeholder.size(), scriptrt::StringToUTF8(key));
    displayName = scriptrt::StringNew(name.c_str());
}

void DefinitionRecord::Validate() const
{
    if (IsEmptyText(key))
        GameLog::Error(Keys::kEmptyRecordKeyText);
}

SCRIPTRT_CLASS(DefinitionRecord, "Game.dll", "Game", "DefinitionRecord", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("key", &DefinitionRecord::key);
    c.AddField("displayName", &DefinitionRecord::displayName);
    c.AddField("nameKey", &DefinitionRecord::nameKey);
    c.AddField("enabled", &DefinitionRecord::enabled);
}
} // namespace Game
