/*
 * Reads tab-separated text into a dictionary, one line per record, with the key in field 0 and the
 * text in a chosen column. ParseTsv unwraps the asset and ParseText does the work on views, making
 * strings only for pairs it adds. Lines that lack a key or the value column are skipped without a
 * warning. Warnings go to the log with the table's name, and only a bad value column stops the
 * parse.
 */
#include "Game/Data/Text/TextTableParser.h"

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/Checked.h"
#include "ScriptingAPI/Logging/Debug.h"

namespace Game
{
namespace
{
void TextTableParserWarn(const char* text, std::u16string_view tableName)
{
    std::u16string message;
    // Going through unsigned char keeps a byte of 0x80 or above from being sign-extended into a
    // different code unit.
    for (const char* c = text; *c != '\0'; ++c)
        message.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    message.push_back(u'"');
    message.append(tableName);
    message.push_back(u'"');
    VantoEngine::Debug::LogWarning(scriptrt::StringNewUTF16(message.data(), message.size()));
}

scriptrt::String* TextTableParserString(std::u16string_view text)
{
    return scriptrt::StringNewUTF16(text.data(), text.size());
}
} // namespace

void TextTableParser::ParseTsv(TextDictionary* target, VantoEngine::TextAsset* asset, int32_t valueColumn,
                               int32_t firstRow)
{
    VantoEngine::TextAsset& table = Checked::Ref(asset, "the table's text asset");
    ParseText(target, TextView(table.get_text()), TextView(table.get_name()), valueColumn, firstRow);
}

void TextTableParser::ParseText(TextDictionary* target, std::u16string_view text, std::u16string_view tableName,
                                int32_t valueColumn, int32_t firstRow)
{
    TextDictionary& into = Checked::Ref(target, "the target dictionary");
    // Column 0 is the key, so the first column that can hold a text is 1.
    if (valueColumn < 1)
    {
        TextTableParserWarn(Keys::kTextTableValueColumnWarning, tableName);
        return;
    }
    if (firstRow < 0)
    {
        TextTableParserWarn(Keys::kTextTableFirstRowWarning, tableName);
        firstRow = 0;
    }
    const size_t column = static_cast<size_t>(valueColumn);
    bool droppedCarriageReturn = false;
    size_t lineStart = 0;
    // The line number counts blank lines too, so firstRow refers to lines of the text, not to
    // usable records. A text ending in a line feed gives one last empty record, which is skipped
    // below.
    for (int64_t line = 0; lineStart <= text.size(); ++line)
    {
        const size_t feed = text.find(u'\n', lineStart);
        const size_t lineEnd = feed == std::u16string_view::npos ? text.size() : feed;
        std::u16string_view record = text.substr(lineStart, lineEnd - lineStart);
        // When no feed was found this becomes size + 1, which ends the loop after the last line.
        lineStart = lineEnd + 1;
        if (feed != std::u16string_view::npos && !record.empty() && record.back() == u'\r')
        {
            record.remove_suffix(1);
            droppedCarriageReturn = true;
        }
        if (line < firstRow)
            continue;
        // Field 0 and the field at the value column; the others are not looked at.
        const size_t keyEnd = std::min(record.find(u'\t'), record.size());
        // The first case is an empty line or one that starts with a tab, the second a line without
        // any tab and so without a value.
        if (keyEnd == 0 || keyEnd == record.size())
            continue;
        size_t fieldStart = keyEnd + 1;
        size_t index = 1;
        // For column 2 in "k\ta\tb" the start moves from 2 to 4, and the value is "b".
        for (; index < column; ++index)
        {
            const size_t tab = record.find(u'\t', fieldStart);
            if (tab == std::u16string_view::npos)
                break;
            fieldStart = tab + 1;
        }
        // The line ran out of tabs early: "k\ta" has no column 2.
        if (index < column)
            continue;
        // Lookups trim their keys, so stored keys must be trimmed to match; the value keeps its
        // spaces.
        const std::u16string_view key = TrimText(record.substr(0, keyEnd));
        // The first row of a repeated key wins, and checking before Add avoids making two strings
        // for nothing.
        if (into.Contains(key))
            continue;
        // A value in the last field has no tab after it; the minimum turns "not found" into the
        // end of the record.
        const size_t fieldEnd = std::min(record.find(u'\t', fieldStart), record.size());
        into.Add(TextTableParserString(key), TextTableParserString(record.substr(fieldStart, fieldEnd - fieldStart)));
    }
    // The flag gives one warning per table, however many lines ended in a carriage return.
    if (droppedCarriageReturn)
        TextTableParserWarn(Keys::kTextTableCarriageReturnWarning, tableName);
}
} // namespace Game
