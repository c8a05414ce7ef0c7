// Reads the input as a text table file, as a language's table asset is read when the tables load: the
// first byte chooses the value column (0..3, so 0 exercises the refusal), the second the first row
// (-1..2), the rest is the file's UTF-8 text. Every pair read has a trimmed key without tab or line
// feed and a text without them, there are no more pairs than lines, and reading the same text again
// into the same dictionary adds nothing (the first key wins).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Fuzz/FuzzEngine.h"
#include "Game/Data/Text/TextDictionary.h"
#include "Game/Data/Text/TextTableParser.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int32_t column = data[0] % 4;
    const int32_t firstRow = data[1] % 4 - 1;
    scriptrt::String* text = scriptrt::StringNewLen(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::u16string_view units = Game::TextView(text);
    Game::TextDictionary* target = Game::TextDictionary::New();
    Game::TextTableParser::ParseText(target, units, u"Fuzz", column, firstRow);

    size_t lines = 1;
    for (char16_t unit : units)
        lines += unit == u'\n' ? 1 : 0;
    if (static_cast<size_t>(target->Count()) > lines || (column < 1 && target->Count() != 0))
        std::abort();
    target->ForEach(
        [](scriptrt::String* key, scriptrt::String* value)
        {
            const std::u16string_view keyUnits = Game::TextView(key);
            const std::u16string_view valueUnits = Game::TextView(value);
            if (Game::TrimText(keyUnits).size() != keyUnits.size() ||
                keyUnits.find_first_of(u"\t\n") != keyUnits.npos ||
                valueUnits.find_first_of(u"\t\n") != valueUnits.npos)
                std::abort();
        });
    const int32_t count = target->Count();
    Game::TextTableParser::ParseText(target, units, u"Fuzz", column, firstRow);
    if (target->Count() != count)
        std::abort();
    return 0;
}
