/*
 * Builds war items from text keys and later swaps those keys for their texts in place. New stores
 * the keys in the same four fields that Localise overwrites, so what a field holds depends on
 * whether Localise has run. The registration at the end gives the script runtime the id and the
 * four texts by field name.
 */
#include "Game/Diplomacy/Wars/WarItemDefinition.h"

#include <initializer_list>
#include <string_view>

#include "Game/Data/Text/TextDictionary.h"
#include "Game/Data/Text/TextTable.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
scriptrt::String* WarItemText(const char* key)
{
    // A null key becomes an empty string, so an item made by New holds no null text.
    return scriptrt::StringNew(key != nullptr ? key : "");
}
} // namespace

WarItemDefinition* WarItemDefinition::New(int32_t itemId, const char* first, const char* second, const char* third,
                                          const char* fourth)
{
    auto* item = static_cast<WarItemDefinition*>(scriptrt::ObjectNew(StaticClass()));
    item->id = itemId;
    item->firstText = WarItemText(first);
    item->secondText = WarItemText(second);
    item->thirdText = WarItemText(third);
    item->fourthText = WarItemText(fourth);
    return item;
}

void WarItemDefinition::Localise()
{
    TextTable* table = TextTable::GetInstance();
    const TextDictionary* dictionary = VantoEngine::IsAlive(table) ? table->GetTexts() : nullptr;
    // Tested before the loop, because the fallback depends on the key and not on the text it turns
    // into. The copy comes after the loop, so the second field receives the first one already
    // localised.
    const bool secondKeyEmpty = secondText == nullptr || secondText->Length() == 0;
    for (scriptrt::String** text : {&firstText, &secondText, &thirdText, &fourthText})
        if (dictionary != nullptr && *text != nullptr &&
            dictionary->Contains(std::u16string_view((*text)->Chars(), static_cast<size_t>((*text)->Length()))))
            *text = table->Get(*text);
    if (secondKeyEmpty)
        secondText = firstText;
}

SCRIPTRT_CLASS(WarItemDefinition, "Game.dll", "Game", "WarItemDefinition", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("id", &WarItemDefinition::id);
    c.AddField("firstText", &WarItemDefinition::firstText);
    c.AddField("secondText", &WarItemDefinition::secondText);
    c.AddField("thirdText", &WarItemDefinition::thirdText);
    c.AddField("fourthText", &WarItemDefinition::fourthText);
}
} // namespace Game
