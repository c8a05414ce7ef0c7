/*
 * Turns the fixed table of section keys into fresh credits records: titles stay keys, while each
 * names text is looked up and cut at the bars into single names.
 */
#include "Game/UI/Title/CreditsData.h"

#include <string_view>

#include "Game/Data/ContentPacks/CreditsSectionRecord.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game::CreditsData
{
scriptrt::List<CreditsSectionRecord*>* GameSections()
{
    if (!VantoEngine::IsAlive(TextTable::GetInstance()))
        return nullptr;
    auto* records = scriptrt::List<CreditsSectionRecord*>::New();
    for (const SectionKeys& keys : kSections)
    {
        CreditsSectionRecord* record = CreditsSectionRecord::New(CreditsSectionRecord::kKeyedTitle, keys.title);
        const std::u16string_view names = ScreenText::Chars(TextTable::LookUp(keys.names));
        size_t start = 0;
        while (start < names.size())
        {
            size_t end = names.find(kNameSeparator, start);
            if (end == std::u16string_view::npos)
                end = names.size();
            // Empty pieces are dropped: "A||B" gives A and B. After the last name, start is one
            // past the size, here 5, which ends the loop.
            if (end > start)
                record->names->Add(scriptrt::StringNewUTF16(names.data() + start, end - start));
            start = end + 1;
        }
        records->Add(record);
    }
    return records;
}
} // namespace Game::CreditsData
