/*
 * Answers display-text lookups from one dictionary and refills it when a language is loaded. Awake
 * and Reload read the stored preference into loadedLanguage, then Load parses that language's
 * table files in order and merges them into texts. SetLanguage only writes the preference and
 * chosenLanguage, so a new choice reaches the texts through a later Reload. The static LookUp goes
 * through s_Instance, while Get and Find work on the table they are called on.
 */
#include "Game/Data/Text/TextTable.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/JoinedText.h"
#include "Game/Data/Text/Language.h"
#include "Game/Data/Text/TextTableParser.h"
#include "Game/Model/Base/Checked.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"

namespace Game
{
TextTable* TextTable::s_Instance = nullptr;

namespace
{
scriptrt::String* TextTableLanguageKey()
{
    static scriptrt::String* const key = scriptrt::StringNew(Keys::kLanguagePreference);
    return key;
}
} // namespace

void TextTable::Awake()
{
    s_Instance = this;
    // Load returns early when there is no language entry, so the dictionary is made here to exist
    // in that case too.
    if (texts == nullptr)
        texts = TextDictionary::New();
    // This comes before the preference is read, because the range check there counts the slots:
    // with no array, even index 0 would be refused.
    if (languages == nullptr || languages->Length() == 0)
        languages = scriptrt::NewArray<LanguageEntry*>(static_cast<size_t>(kLanguageCount));
    ReadLanguagePreference();
    Load(loadedLanguage);
}

void TextTable::OnDestroy()
{
    // Another table may have woken since and become current; it must stay so when this one goes.
    if (s_Instance == this)
        s_Instance = nullptr;
}

scriptrt::String* TextTable::LookUp(scriptrt::String* key)
{
    TextTable* table = GetInstance();
    // Without a live table the key comes back untrimmed, unlike the answer of Get.
    return VantoEngine::IsAlive(table) && key != nullptr ? table->Get(key) : key;
}

scriptrt::String* TextTable::LookUp(const char* key)
{
    return LookUp(scriptrt::StringNew(key));
}

scriptrt::String* TextTable::Find(scriptrt::String* key)
{
    if (key == nullptr || texts == nullptr)
        return nullptr;
    return texts->Find(TrimText(TextView(key)));
}

scriptrt::String* TextTable::Get(scriptrt::String* key)
{
    static scriptrt::String* const nullKeyText = scriptrt::StringNew(Keys::kTextTableNullKeyText);
    static scriptrt::String* const emptyText = scriptrt::StringNew("");
    if (key == nullptr)
        return nullKeyText;
    const std::u16string_view whole = TextView(key);
    const std::u16string_view trimmed = TrimText(whole);
    // A key of white space alone ends here as well, so it gives no missing-key line in the log.
    if (trimmed.empty())
        return emptyText;
    if (texts != nullptr)
    {
        if (scriptrt::String* text = texts->Find(trimmed))
            return text;
    }
    // The caller's own string is reused when trimming removed nothing; " a " needs a new string
    // "a".
    scriptrt::String* answer =
        trimmed.size() == whole.size() ? key : scriptrt::StringNewUTF16(trimmed.data(), trimmed.size());
    const std::string message = JoinedText({Keys::kTextTableMissingKeyLog, QuotedText(scriptrt::StringToUTF8(answer))});
    VantoEngine::Debug::Log(scriptrt::StringNew(message.c_str()));
    return answer;
}

void TextTable::SetLanguage(int32_t index)
{
    // With two slots, 0 and 1 are accepted and 2 is refused, so an index that has no slot is not
    // stored.
    if (index < 0 || index >= LanguageSlotCount())
        return;
    chosenLanguage = index;
    // loadedLanguage is left alone, so it goes on naming the language the present texts came from
    // until the tables are loaded again.
    VantoEngine::PlayerPrefs::SetInt(TextTableLanguageKey(), index);
}

int32_t TextTable::ReadLanguagePreference()
{
    int32_t value = 0;
    if (VantoEngine::PlayerPrefs::HasKey(TextTableLanguageKey()))
    {
        value = VantoEngine::PlayerPrefs::GetInt(TextTableLanguageKey());
        if (value < 0)
            return value;
    }
    else
        VantoEngine::PlayerPrefs::SetInt(TextTableLanguageKey(), 0);
    // With two slots a stored 5 is returned to the caller, but both language fields keep their
    // values and a following Load uses the earlier language.
    if (value < LanguageSlotCount())
    {
        chosenLanguage = value;
        loadedLanguage = value;
    }
    return value;
}

void TextTable::Load(int32_t language)
{
    // The entry is picked by loadedLanguage, so that field has to be set before the call. Awake
    // and Reload do this by reading the preference first and passing the field itself.
    LanguageEntry* entry = GetCurrentLanguageEntry();
    if (!VantoEngine::Object::op_Implicit(entry))
        return;
    if (texts == nullptr)
        texts = TextDictionary::New();
    // The dictionary is emptied, not replaced, so a holder of GetTexts sees the new texts. This
    // happens only after the entry proved live; a missing one leaves the old texts in place.
    texts->Clear();
    loadedLanguage = language;
    scriptrt::List<TextTableSource*>* tables = entry->GetTables();
    // One scratch dictionary serves all the tables: it is cleared before each parse, so a merge
    // adds only the pairs of the table just read.
    TextDictionary* scratch = TextDictionary::New();
    for (int32_t i = 0; tables != nullptr && i < tables->Count(); ++i)
    {
        TextTableSource* source = (*tables)[i];
        VantoEngine::TextAsset* asset = source == nullptr ? nullptr : source->GetAsset();
        if (!VantoEngine::Object::op_Implicit(asset))
        {
            const std::string warning =
                JoinedText({Keys::kTextTableMissingAssetWarning, QuotedText(scriptrt::StringToUTF8(entry->get_name())),
                            " table ", std::to_string(i), "; the table is skipped"});
            VantoEngine::Debug::LogWarning(scriptrt::StringNew(warning.c_str()));
            // A missing asset costs only its own table; the later ones are still read.
            continue;
        }
        scratch->Clear();
        TextTableParser::ParseTsv(scratch, asset, source->GetValueColumn(), source->GetFirstRow());
        // If table 0 gives "a" the text "x" and table 1 gives it "y", the second Add is refused
        // and "a" stays "x".
        Merge(texts, scratch);
    }
}

void TextTable::Reload()
{
    ReadLanguagePreference();
    Load(loadedLanguage);
}

LanguageEntry* TextTable::GetCurrentLanguageEntry()
{
    // This check guards the array access below, also for a null array, which counts as zero slots.
    if (loadedLanguage < 0 || loadedLanguage >= LanguageSlotCount())
        return nullptr;
    return (*languages)[static_cast<size_t>(loadedLanguage)];
}

bool TextTable::HasCurrentLanguageEntry()
{
    return VantoEngine::Object::op_Implicit(GetCurrentLanguageEntry());
}

void TextTable::Merge(TextDictionary* target, TextDictionary* source)
{
    TextDictionary& into = Checked::Ref(target, "the target dictionary");
    // ForEach walks in insertion order and Add ignores present keys, so the target's own texts
    // survive.
    Checked::Ref(source, "the source dictionary")
        .ForEach([&into](scriptrt::String* key, scriptrt::String* text) { into.Add(key, text); });
}

int32_t TextTable::LanguageSlotCount() const
{
    return languages == nullptr ? 0 : static_cast<int32_t>(languages->Length());
}

SCRIPTRT_CLASS(TextTable, "Game.dll", "Game", "TextTable", VantoEngine::NovaBehaviour)
{
    c.AddField("languages", &TextTable::languages);
    c.AddStaticField("s_Instance", &TextTable::s_Instance);
    c.AddMethod<&TextTable::Awake>("Awake");
    c.AddMethod<&TextTable::OnDestroy>("OnDestroy");
    c.AddMethod<&TextTable::Get>("Get");
    c.AddMethod<&TextTable::SetLanguage>("SetLanguage");
    c.AddMethod<&TextTable::ReadLanguagePreference>("ReadLanguagePreference");
    c.AddMethod<&TextTable::Load>("Load");
    c.AddMethod<&TextTable::Reload>("Reload");
}
} // namespace Game
