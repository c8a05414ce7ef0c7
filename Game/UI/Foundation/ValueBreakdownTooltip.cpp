/*
 * Fills a tooltip with a heading and captioned figures, and keeps a label up to date. Start
 * resolves the text keys once; the setters and TakeIntegers then write figures into entries found
 * by kind, and ShowHeader and ShowEntries put them into the panel. Update works apart from this,
 * running the tooltip timer and refreshing the label each frame while a nation is shown.
 */
#include "Game/UI/Foundation/ValueBreakdownTooltip.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Modules/ValueBreakdown.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/ShownNationWidget.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
// The caption is not set here: Start looks it up from the key, so an entry added after Start needs
// its caption from elsewhere.
BreakdownEntry* BreakdownEntry::New(int32_t kind, const char* captionKey)
{
    auto* entry = static_cast<BreakdownEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->kind = kind;
    entry->captionKey = scriptrt::StringNew(captionKey);
    return entry;
}

bool ValueBreakdownTooltip::ShowsNegative(float value, int32_t decimals)
{
    // A float holds about seven significant digits: a value stored as -0.0049999998 was written as
    // -0.005. Taken at that precision first, then rounded to the shown decimals (halves away from zero).
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.7g", static_cast<double>(value));
    const double scale = std::pow(10.0, decimals);
    // With two decimals -0.005 scales to -0.5 and rounds to -1, so it shows as negative. -0.004
    // scales to -0.4 and rounds to -0.0, which is not below zero.
    return std::round(std::strtod(digits, nullptr) * scale) < 0.0;
}

scriptrt::String* ValueBreakdownTooltip::FormatValueAndNet(int32_t value, int32_t net, bool plusOnZero)
{
    // plusOnZero matters only for a net of 0: true picks kNetKey, false kNegativeNetKey.
    scriptrt::String* format = TextTable::LookUp(net < 0 || (net == 0 && !plusOnZero) ? kNegativeNetKey : kNetKey);
    return ScreenText::Fill(ScreenText::Chars(format), ScreenText::Chars(ScreenText::Number(value)),
                            ScreenText::Chars(ScreenText::Number(net)));
}

void ValueBreakdownTooltip::Start()
{
    // A tooltip without a heading key (one that fills the panel its own way) keeps no heading.
    if (headerKey != nullptr)
    {
        headerText = TextTable::LookUp(headerKey);
        // Split once and kept; ShowHeader takes a null headerLines to mean that there is no
        // heading.
        headerLines = SplitLines(headerText);
    }
    // An entry with an empty key keeps the caption it already has, while a null key still goes to
    // the lookup.
    for (int32_t i = 0; entries != nullptr && i < entries->Count(); ++i)
        if (BreakdownEntry* entry = (*entries)[i]; entry->captionKey == nullptr || entry->captionKey->Length() > 0)
            entry->caption = TextTable::LookUp(entry->captionKey);
}

bool ValueBreakdownTooltip::ShowHeader()
{
    // Reset at each showing. A heading of three lines leaves 2, since the first is not counted,
    // and no heading leaves 0.
    lineCounter = 0;
    if (headerLines == nullptr)
        return true;
    TooltipPanel& panel = Checked::Ref(GetTooltipPanel(), "the tooltip panel");
    panel.ShowText((*headerLines)[0]);
    TooltipLine* last = nullptr;
    for (size_t i = 1; i < headerLines->Length(); ++i)
    {
        last = panel.AddLine((*headerLines)[i], nullptr, false);
        ++lineCounter;
    }
    // After a one-line heading no line was added, so last is still null here.
    panel.AddSeparator(last);
    return true;
}

void ValueBreakdownTooltip::ShowEntries()
{
    TooltipPanel& panel = Checked::Ref(GetTooltipPanel(), "the tooltip panel");
    for (int32_t i = 0; entries != nullptr && i < entries->Count(); ++i)
    {
        const BreakdownEntry* entry = (*entries)[i];
        scriptrt::String* format =
            entry->numberFormat != nullptr ? entry->numberFormat : scriptrt::StringNew(kDefaultFormat);
        TooltipLine* line = panel.AddValueLine(entry->caption, entry->icon, entry->suffixFlag, entry->percentFlag,
                                               format, entry->value);
        // A zero figure gets its line, which is then switched off. The test is exact: a negated 0
        // (-0.0) is hidden too, but 0.001 stays visible even where its format shows it as 0.
        if (entry->value == 0.0f && line != nullptr)
            line->get_gameObject()->SetActive(false);
    }
}

BreakdownEntry* ValueBreakdownTooltip::FindEntry(int32_t kind) const
{
    // When two entries share a kind the first is returned, so the setters never reach the second.
    for (int32_t i = 0; entries != nullptr && i < entries->Count(); ++i)
        if ((*entries)[i]->kind == kind)
            return (*entries)[i];
    return nullptr;
}

void ValueBreakdownTooltip::SetEntryInt(int32_t kind, int32_t value, bool negate)
{
    BreakdownEntry* entry = FindEntry(kind);
    if (entry == nullptr)
        return;
    // An amount of 30 with negate is stored as -30. A float holds whole numbers exactly up to
    // 16777216; larger ones may be rounded.
    entry->value = negate ? -static_cast<float>(value) : static_cast<float>(value);
    entry->negated = negate;
    // Clears what an earlier SetEntryFloat left, so an entry can change from one sort of figure to
    // the other.
    entry->suffixFlag = false;
    entry->percentFlag = false;
    entry->numberFormat = scriptrt::StringNew(kDefaultFormat);
}

void ValueBreakdownTooltip::SetEntryFloat(int32_t kind, bool suffix, bool percent, scriptrt::String* format,
                                          float value)
{
    BreakdownEntry* entry = FindEntry(kind);
    if (entry == nullptr)
        return;
    entry->value = value;
    entry->negated = false;
    entry->suffixFlag = suffix;
    entry->percentFlag = percent;
    // Null is accepted: ShowEntries then uses kDefaultFormat.
    entry->numberFormat = format;
}

void ValueBreakdownTooltip::TakeIntegers(const ValueBreakdown& breakdown)
{
    // A line's id serves as the entry's kind. Lines not written are passed over, so their entries
    // keep the figures of an earlier call.
    for (int32_t id = 0; id < ValueBreakdown::kLineCount; ++id)
        if (breakdown.written[id])
        {
            // The record keeps a cost as its negation; the entry takes the amount and its mark.
            const float amount = breakdown.cost[id] ? -breakdown.lines[id] : breakdown.lines[id];
            // A cost recorded as -12.6 gives an amount of 12.6, rounds to 13 and is stored in the
            // entry as -13. Halves round away from zero.
            SetEntryInt(id, static_cast<int32_t>(std::lround(amount)), breakdown.cost[id]);
        }
}

void ValueBreakdownTooltip::Update()
{
    // Comes before the nation check, so the timer runs even when no nation is shown.
    UpdateTooltipTimer();
    if (!ShownNationWidget::ShowsNation(usePlayerNation))
        return;
    // A figure the model cannot compute now (data it reads is missing) leaves the label as it was: the
    // HUD's frame goes on, and the failure is logged once until a refresh succeeds again.
    try
    {
        // Only a ManagedException is held back here; an exception of another type leaves Update.
        RefreshLabel();
        labelFailed = false;
    }
    catch (const scriptrt::ManagedException&)
    {
        if (labelFailed)
            return;
        labelFailed = true;
        auto* args = scriptrt::NewArray<scriptrt::ManagedObject*>(1);
        (*args)[0] = this;
        VantoEngine::Debug::LogErrorFormat(scriptrt::StringNew(kLabelFailedFormat), args);
    }
}

SCRIPTRT_CLASS(BreakdownEntry, "Game.dll", "Game", "BreakdownEntry", scriptrt::ManagedObject)
{
    using Self = BreakdownEntry;
    c.Serializable();
    c.AddField("kind", &Self::kind);
    c.AddField("caption", &Self::caption);
    c.AddField("icon", &Self::icon);
    c.AddField("captionKey", &Self::captionKey);
    c.AddField("value", &Self::value);
    c.AddField("negated", &Self::negated);
    c.AddField("suffixFlag", &Self::suffixFlag);
    c.AddField("percentFlag", &Self::percentFlag);
    c.AddField("numberFormat", &Self::numberFormat);
}

SCRIPTRT_CLASS(ValueBreakdownTooltip, "Game.dll", "Game", "ValueBreakdownTooltip", NationComponent)
{
    using Self = ValueBreakdownTooltip;
    constexpr uint32_t kHook = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    // The heading's text, lines and counter are not registered, since Start and ShowHeader work
    // them out at run time.
    c.AddField("headerKey", &Self::headerKey);
    c.AddField("entries", &Self::entries);
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::Update>("Update", kHook);
}
} // namespace Game
