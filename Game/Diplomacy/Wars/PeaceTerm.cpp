#include "Game/Diplomacy/Wars/PeaceTerm.h"

#include <string_view>

#include "Game/Data/Text/TextDictionary.h"
#include "Game/Data/Text/TextTable.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
PeaceTerm* PeaceTerm::New(const char* identifierText, const char* key, bool isDefaultTerm)
{
    auto* term = static_cast<PeaceTerm*>(scriptrt::ObjectNew(StaticClass()));
    term->identifier = scriptrt::StringNew(identifierText);
    term->nameKey = scriptrt::StringNew(key);
    term->isDefault = isDefaultTerm;
    term->objects = scriptrt::List<scriptrt::ManagedObject*>::New();
    return term;
}

void PeaceTerm::Localise()
{
    TextTable* table = TextTable::GetInstance();
    const TextDictionary* texts = VantoEngine::IsAlive(table) ? table->GetTexts() : nullptr;
    const bool held = texts != nullptr && nameKey != nullptr &&
                      texts->Contains(std::u16string_view(nameKey->Chars(), static_cast<size_t>(nameKey->Length())));
    name = held ? table->Get(nameKey) : scriptrt::StringNew("");
}

SCRIPTRT_CLASS(PeaceTerm, "Game.dll", "Game", "PeaceTerm", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("identifier", &PeaceTerm::identifier);
    c.AddField("nameKey", &PeaceTerm::nameKey);
    c.AddField("isDefault", &PeaceTerm::isDefault);
    c.AddField("objects", &PeaceTerm::objects);
}
} // namespace Game
