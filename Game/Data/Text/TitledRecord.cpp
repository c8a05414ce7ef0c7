/*
 * Shows a record's title in the fixed brackets, so "Harbour" gives "[Harbour]"; a null title
 * counts as an empty one.
 */
#include "Game/Data/Text/TitledRecord.h"

#include <string>

#include "Game/Data/Text/TextSlot.h"

namespace Game
{
scriptrt::String* TitledRecord::GetDisplayText() const
{
    const std::string shown = title != nullptr ? scriptrt::StringToUTF8(title) : std::string();
    return scriptrt::StringNew(FillEveryTextSlot(kFormat, "{0}", shown).c_str());
}

scriptrt::String* UntitledText::GetText()
{
    return scriptrt::StringNew(kText);
}

SCRIPTRT_CLASS(TitledRecord, "Game.dll", "Game", "TitledRecord", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("title", &TitledRecord::title);
    c.AddField("detail", &TitledRecord::detail);
}

// Registers the type alone: its text is a constant, so there is no field to keep.
SCRIPTRT_CLASS(UntitledText, "Game.dll", "Game", "UntitledText", scriptrt::ManagedObject) {}
} // namespace Game
