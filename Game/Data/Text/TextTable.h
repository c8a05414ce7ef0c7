#pragma once

// The game's display texts by key, filled from the tab-separated tables of one language. The last
// table woken is the current instance. The player's language choice is an index into the language
// slots, kept in player preferences; a change takes effect when the tables are loaded again.

#include <cstdint>

#include "Game/Data/Text/LanguageEntry.h"
#include "Game/Data/Text/TextDictionary.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class TextTable : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TextTable)
public:
    using LanguageArray = scriptrt::TypedArray<LanguageEntry*>;

    // Null before any table woke, and once the current one is destroyed (its scene gone).
    static TextTable* GetInstance() { return VantoEngine::IsAlive(s_Instance) ? s_Instance : nullptr; }
    static void SetInstance(TextTable* table) { s_Instance = table; }

    // Becomes the current instance, gives a missing language array its empty slots, reads the
    // preference and loads the language.
    void Awake();
    // The current instance that goes leaves none behind.
    void OnDestroy();

    // The text of the key, trimmed of white space at both ends; a key no table holds answers itself
    // trimmed (with an information line). A null key answers a fixed text, the empty key the empty text.
    scriptrt::String* Get(scriptrt::String* key);
    // The text Get finds for the key, or null (and no information line) when no table holds it: for
    // keys from outside the game's own data, such as a save's header of another world.
    scriptrt::String* Find(scriptrt::String* key);
    // The current live table's text of the key; the key itself (null for null) without one.
    static scriptrt::String* LookUp(scriptrt::String* key);
    static scriptrt::String* LookUp(const char* key);

    // Records the player's choice and stores it in the preferences; an index outside the slots
    // changes nothing. Loads nothing.
    void SetLanguage(int32_t index);
    // The stored choice (0, stored, when there was none). A value within the slots becomes both the
    // chosen and the loaded language; a negative or too large one changes neither.
    int32_t ReadLanguagePreference();
    // Refills the texts from the entry at the loaded language, in table order (a key of an earlier
    // table wins), and records `language` as loaded. Without an entry nothing changes.
    void Load(int32_t language);
    // ReadLanguagePreference, then Load of the loaded language.
    void Reload();

    // The slot at the loaded language; null when the index is outside the slots (the slot itself
    // may be empty or a destroyed entry).
    LanguageEntry* GetCurrentLanguageEntry();
    // A live entry at the loaded language: what loading the texts needs.
    bool HasCurrentLanguageEntry();

    LanguageArray* GetLanguages() { return languages; }
    void SetLanguages(LanguageArray* value) { languages = value; }
    int32_t GetLoadedLanguage() const { return loadedLanguage; }
    void SetLoadedLanguage(int32_t value) { loadedLanguage = value; }
    int32_t GetChosenLanguage() const { return chosenLanguage; }
    void SetChosenLanguage(int32_t value) { chosenLanguage = value; }
    TextDictionary* GetTexts() { return texts; }

    // Adds every pair of `source` whose key `target` lacks.
    static void Merge(TextDictionary* target, TextDictionary* source);

    int32_t loadedLanguage = 0;
    LanguageArray* languages = nullptr;
    TextDictionary* texts = nullptr;
    int32_t chosenLanguage = 0;

    static TextTable* s_Instance;

private:
    int32_t LanguageSlotCount() const;
};
} // namespace Game
