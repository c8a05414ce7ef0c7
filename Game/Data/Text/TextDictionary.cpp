/*
 * Stores texts in an entry list that keeps insertion order, with a hash index from a view of the
 * key to the entry's position. Add extends both and Clear empties both, so a position found in the
 * index fits the list. The free functions give the views and the trimming that callers use to form
 * lookup keys.
 */
#include "Game/Data/Text/TextDictionary.h"

namespace Game
{
std::u16string_view TextView(const scriptrt::String* text)
{
    // The view borrows the string's characters and is usable only while that string lives.
    if (text == nullptr)
        return {};
    return {text->Chars(), static_cast<size_t>(text->Length())};
}

bool IsTextWhiteSpace(char16_t unit)
{
    if (unit == u' ' || (unit >= u'\t' && unit <= u'\r') || unit == 0x85 || unit == 0xA0)
        return true;
    if (unit < 0x1680)
        return false;
    return unit == 0x1680 || (unit >= 0x2000 && unit <= 0x200A) || unit == 0x2028 || unit == 0x2029 || unit == 0x202F ||
           unit == 0x205F || unit == 0x3000;
}

std::u16string_view TrimText(std::u16string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsTextWhiteSpace(text[begin]))
        ++begin;
    // Stopping at begin makes a text of white space alone an empty view.
    while (end > begin && IsTextWhiteSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

TextDictionary* TextDictionary::New()
{
    return static_cast<TextDictionary*>(scriptrt::ObjectNew(StaticClass()));
}

scriptrt::String* TextDictionary::Find(std::u16string_view key) const
{
    const auto found = m_Index.find(key);
    return found == m_Index.end() ? nullptr : m_Entries[found->second].text;
}

bool TextDictionary::Add(scriptrt::String* key, scriptrt::String* text)
{
    // The list's size before the push is the new entry's position, 0 for the first pair. A present
    // key makes emplace fail, and both containers stay as they were.
    if (!m_Index.emplace(TextView(key), m_Entries.size()).second)
        return false;
    m_Entries.push_back(Entry{key, text});
    return true;
}

void TextDictionary::Clear()
{
    m_Index.clear();
    m_Entries.clear();
}

SCRIPTRT_CLASS(TextDictionary, "Game.dll", "Game", "TextDictionary", scriptrt::ManagedObject) {}
} // namespace Game
