#pragma once

// Module value lines that show texts chosen by a source record instead of a number: a two-text line
// (one text of two, by the source's second flag) and a five-text line (rows by the source's flags and
// count). Their texts are looked up once, when the line is made.

#include <cstdint>

#include "Game/Modules/ModuleRecords.h"

namespace Game
{
// What a text line reads: four flags and a number.
class ValueLineSource : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ValueLineSource)
public:
    static ValueLineSource* New();

    bool firstFlag = false;
    bool secondFlag = false;
    bool thirdFlag = false;
    bool countFlag = false;
    int32_t number = 0;
};

// The part both text lines share: the source they read, and the title and icon they take from another
// line.
class TextValueLine : public ModuleStat
{
    SCRIPTRT_MANAGED_CLASS(TextValueLine)
public:
    ValueLineSource* GetSource() const { return source; }
    // Stores the source; a line showing no value yet is given 1 (shown), one showing 1 is left alone.
    void SetSource(ValueLineSource* value);
    // The title and icon of another line.
    void CopyFrom(const ModuleStat& other);

protected:
    // The icon and the title of the entry, or false, with the entry untouched, without a source, for a
    // value of 0 or a hidden line.
    bool StartEntry(DetailTooltipEntry& entry, bool shown) const;

    ValueLineSource* source = nullptr;
};

class TwoTextValueLine : public TextValueLine
{
    SCRIPTRT_MANAGED_CLASS(TwoTextValueLine)
public:
    static TwoTextValueLine* New(int32_t index, NationModule* module);

    // The title and one text row: the set text when the source's second flag is set, else the clear
    // text.
    bool FillTooltipLine(DetailTooltipEntry& entry, bool shown, bool touch) const override;

    scriptrt::String* textWhenSet = nullptr;
    scriptrt::String* textWhenClear = nullptr;
};

class FiveTextValueLine : public TextValueLine
{
    SCRIPTRT_MANAGED_CLASS(FiveTextValueLine)
public:
    static constexpr int32_t kTextCount = 5;

    static FiveTextValueLine* New(int32_t index, NationModule* module);

    // The title, then: with the count flag the first text and the source's number; with the first flag
    // the second text (with the fifth and third when the third flag is set); without it the third text
    // when the third flag is set, else the fourth unless the count row was written.
    bool FillTooltipLine(DetailTooltipEntry& entry, bool shown, bool touch) const override;

    scriptrt::String* texts[kTextCount] = {};
};
} // namespace Game
