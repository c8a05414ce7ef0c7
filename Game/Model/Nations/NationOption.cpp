/*
 * Makes copies of option templates, resolves their names through the text table, and keeps a flag
 * for whether an option is applied.
 */
#include "Game/Model/Nations/NationOption.h"

#include "Game/Data/Text/TextTable.h"

namespace Game
{
NationOption* NationOption::Copy() const
{
    // The copy shares the template's key and sprite pointers; applied keeps its default of false,
    // even when the source is applied.
    auto* copy = static_cast<NationOption*>(scriptrt::ObjectNew(StaticClass()));
    copy->nameKey = nameKey;
    copy->sprite = sprite;
    return copy;
}

scriptrt::String* NationOption::GetNameText() const
{
    if (nameKey == nullptr || nameKey->Length() == 0)
        return scriptrt::StringNew("");
    return TextTable::LookUp(nameKey);
}

void NationOption::Apply(Nation*)
{
    applied = true;
}

void NationOption::Release(Nation*)
{
    applied = false;
}

SCRIPTRT_CLASS(NationOption, "Game.dll", "Game", "NationOption", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("nameKey", &NationOption::nameKey);
    c.AddField("sprite", &NationOption::sprite);
}
} // namespace Game
