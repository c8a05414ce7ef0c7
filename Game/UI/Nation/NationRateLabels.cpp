/*
 * Formats a nation's economic figures into text labels. Each refresh reads the shown nation anew
 * and returns early when a record it needs is absent, which leaves the texts as they were. The
 * rate label also keeps a suffix text between refreshes: it is taken at set-up, or by a refresh
 * that comes before it, and is then joined to the module's second value.
 */
#include "Game/UI/Nation/NationRateLabels.h"

#include <cmath>
#include <string>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/PeaceDecayModule.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextFormatting.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
void ShowText(VantoEngine::UI::Text* label, scriptrt::String* text)
{
    // A label that is not alive is skipped, so one absent label does not keep the others from
    // being filled.
    if (VantoEngine::IsAlive(label))
        label->set_text(text);
}

NationStateSet* ShownStateSet(NationComponent& component)
{
    Nation* nation = component.GetNation();
    return Nation::IsAlive(nation) ? nation->GetStateSet() : nullptr;
}
} // namespace

void NationRatioLabels::Refresh()
{
    NationStateSet* set = ShownStateSet(*this);
    // A missing nation, state set or stage all end as a null stage, so the single test below
    // covers the three cases.
    const KeyedEntry* stage = set != nullptr ? set->GetRegistryEntry() : nullptr;
    if (stage == nullptr)
        return;
    scriptrt::String* format = scriptrt::StringNew(kNumberFormat);
    ShowText(label, FormatPercent(format, set->GetLastRatio()));
    ShowText(secondLabel, FormatPercent(format, GetNation()->GetEconomicRatio()));
    ShowText(thirdLabel, FormatPercent(format, stage->incomeRate));
}

void NationRateLabel::Construct()
{
    // Only a default: the key is also a registered field, so scene data can name another.
    suffixKey = scriptrt::StringNew(kDefaultSuffixKey);
}

void NationRateLabel::SetUp()
{
    ShownNationWidget::SetUp();
    TakeSuffixText();
}

void NationRateLabel::TakeSuffixText()
{
    TextTable* texts = TextTable::GetInstance();
    // Without a live table or a key the suffix becomes the key itself. A null key therefore leaves
    // the suffix null, and the next refresh tries again.
    suffixText = VantoEngine::IsAlive(texts) && suffixKey != nullptr ? texts->Get(suffixKey) : suffixKey;
}

void NationRateLabel::Refresh()
{
    Nation* nation = GetNation();
    PeaceDecayModule* rate = Nation::IsAlive(nation) ? PeaceDecayModule::Of(nation->GetKind5Module()) : nullptr;
    if (rate == nullptr)
        return;
    // The screen's holder may refresh the label before it wakes (in the played game it does): the suffix is
    // taken then.
    if (suffixText == nullptr)
        TakeSuffixText();
    ShowText(label, FormatRate(rate->GetValue()));
    ShowText(detailLabel, ScreenText::Fill(kDetailFormat, ScreenText::Chars(FormatRate(GetSecondValue(*rate))),
                                           ScreenText::Chars(suffixText)));
}

float NationRateLabel::GetSecondValue(const PeaceDecayModule& module)
{
    return module.bonus1;
}

scriptrt::String* NationRateLabel::FormatRate(float value)
{
    // nearbyint rounds halves to even under the default rounding mode.
    const bool whole = std::nearbyint(value) == value;
    std::u16string number;
    scriptrt::AppendFormattedNumber(number, static_cast<double>(value), true, whole ? u"F0" : u"F1");
    return scriptrt::StringNewUTF16(number.data(), number.size());
}

SCRIPTRT_CLASS(NationRatioLabels, "Game.dll", "Game", "NationRatioLabels", ShownNationWidget)
{
    c.AddField("secondLabel", &NationRatioLabels::secondLabel);
    c.AddField("thirdLabel", &NationRatioLabels::thirdLabel);
}

SCRIPTRT_CLASS(NationRateLabel, "Game.dll", "Game", "NationRateLabel", ShownNationWidget)
{
    c.AddField("detailLabel", &NationRateLabel::detailLabel);
    c.AddField("suffixKey", &NationRateLabel::suffixKey);
    // Worked out from suffixKey at run time, so it is registered as not serialized, unlike the
    // key.
    c.AddField("suffixText", &NationRateLabel::suffixText, scriptrt::kFieldPublicNotSerialized);
    c.AddMethod<&NationRateLabel::Construct>(".ctor");
}
} // namespace Game
