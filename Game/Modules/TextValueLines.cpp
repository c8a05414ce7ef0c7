/*
 * Fills tooltip entries for value lines whose wording depends on a source record. New looks up a
 * line's texts, SetSource attaches the record and makes the line show, and FillTooltipLine has
 * StartEntry check and title the entry before it adds rows. The source's flags are read at each
 * fill, so a change to the record appears at the next one.
 */
#include "Game/Modules/TextValueLines.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Modules/DetailTooltipEntry.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ValueLineSource* ValueLineSource::New()
{
    return static_cast<ValueLineSource*>(scriptrt::ObjectNew(StaticClass()));
}

void TextValueLine::SetSource(ValueLineSource* value)
{
    source = value;
    // Any value other than 1 becomes 1, a 5 as well as a 0, and even when the new source is null.
    if (this->value != 1.0f)
        Store(1.0f);
}

void TextValueLine::CopyFrom(const ModuleStat& other)
{
    displayName = other.displayName;
    picture = other.picture;
}

bool TextValueLine::StartEntry(DetailTooltipEntry& entry, bool shown) const
{
    // Tested before the first write, so a refused entry keeps its earlier title and rows.
    if (source == nullptr || value == 0.0f || !shown)
        return false;
    entry.icon = picture;
    // An entry can be reused, so the old rows go before new ones are added.
    entry.Clear();
    entry.SetTitle(scriptrt::StringToUTF8(displayName));
    return true;
}

TwoTextValueLine* TwoTextValueLine::New(int32_t index, NationModule* module)
{
    auto* line = static_cast<TwoTextValueLine*>(scriptrt::ObjectNew(StaticClass()));
    line->index = index;
    line->module = module;
    line->textWhenSet = TextTable::LookUp(Keys::kTwoTextLineSetKey);
    line->textWhenClear = TextTable::LookUp(Keys::kTwoTextLineClearKey);
    return line;
}

bool TwoTextValueLine::FillTooltipLine(DetailTooltipEntry& entry, bool shown, bool /*touch*/) const
{
    if (!StartEntry(entry, shown))
        return false;
    // StartEntry returned true, so source is not null here.
    entry.AddRow(scriptrt::StringToUTF8(source->secondFlag ? textWhenSet : textWhenClear));
    return true;
}

FiveTextValueLine* FiveTextValueLine::New(int32_t index, NationModule* module)
{
    auto* line = static_cast<FiveTextValueLine*>(scriptrt::ObjectNew(StaticClass()));
    line->index = index;
    line->module = module;
    for (int32_t i = 0; i < kTextCount; ++i)
        line->texts[i] = TextTable::LookUp(Keys::kFiveTextLineKeys[i]);
    return line;
}

bool FiveTextValueLine::FillTooltipLine(DetailTooltipEntry& entry, bool shown, bool /*touch*/) const
{
    if (!StartEntry(entry, shown))
        return false;
    // Remembered because a count row also suppresses the fallback text at the end.
    const bool counted = source->countFlag;
    if (counted)
        entry.AddRow(scriptrt::StringToUTF8(texts[0]) + " " + std::to_string(source->number));
    // With both flags set the texts join into one row, the fifth between the second and the third.
    // A count row, such as the first text followed by 7, stays a separate row above.
    if (source->firstFlag)
        entry.AddRow(source->thirdFlag ? scriptrt::StringToUTF8(texts[1]) + " " + scriptrt::StringToUTF8(texts[4]) +
                                             " " + scriptrt::StringToUTF8(texts[2])
                                       : scriptrt::StringToUTF8(texts[1]));
    else if (source->thirdFlag)
        entry.AddRow(scriptrt::StringToUTF8(texts[2]));
    else if (!counted)
        entry.AddRow(scriptrt::StringToUTF8(texts[3]));
    return true;
}

SCRIPTRT_CLASS(ValueLineSource, "Game.dll", "Game", "ValueLineSource", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(TextValueLine, "Game.dll", "Game", "TextValueLine", ModuleStat) {}
SCRIPTRT_CLASS(TwoTextValueLine, "Game.dll", "Game", "TwoTextValueLine", TextValueLine) {}
SCRIPTRT_CLASS(FiveTextValueLine, "Game.dll", "Game", "FiveTextValueLine", TextValueLine) {}
} // namespace Game
