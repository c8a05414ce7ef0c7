#pragma once

// Reads the game's tab-separated text tables: one record per line (lines end at a line feed; one
// carriage return before it is dropped), fields separated by every tab, no quoting or escaping.
// Field 0 is the key, trimmed of white space; the field at the value column is the text, unchanged.
// A line with too few fields or an empty key field adds nothing; the first line with a key wins.

#include <cstdint>

#include "Game/Data/Text/TextDictionary.h"
#include "ScriptingAPI/Core/TextAsset.h"

namespace Game
{
class TextTableParser
{
public:
    // Adds the pairs of the asset's text from line `firstRow` on to `target`. A value column below 1
    // warns (naming the asset) and adds nothing; a negative first row warns and reads from line 0.
    static void ParseTsv(TextDictionary* target, VantoEngine::TextAsset* asset, int32_t valueColumn, int32_t firstRow);
    // The same over text; `tableName` names the table in the warnings.
    static void ParseText(TextDictionary* target, std::u16string_view text, std::u16string_view tableName,
                          int32_t valueColumn, int32_t firstRow);
};
} // namespace Game
