/*
 * Fills a tooltip with what declaring war on another nation would cost in warmonger points.
 * Construct sets the text keys; the owner must then set both nations before FillTooltip runs.
 * FillTooltip reads the points from the current war manager and writes a title and one cost line,
 * then calls AddAgreementLine once for a truce and once for a pact.
 */
#include "Game/UI/War/RelationTooltip.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"

namespace Game
{
namespace
{
// A truce or pact line: the points for breaking it and the key's text filled with its end date.
void AddAgreementLine(TooltipPanel& panel, const WarManager& wars, const Nation* from, const Nation* to, int32_t kind,
                      int32_t points, scriptrt::String* key)
{
    const AgreementRecord* record = wars.GetAgreements()->Find(from, to, kind);
    // Without an agreement of this kind no line is added. The clock is needed only to format an
    // end date, so it is fetched after this check.
    if (record == nullptr)
        return;
    const GameClock& clock = Checked::Ref(wars.GetClock(), "the war manager's clock");
    scriptrt::String* date = clock.FormatDate(record->endDay);
    panel.AddNumberLine(points, ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(key)), ScreenText::Chars(date)),
                        nullptr);
}
} // namespace

void RelationTooltip::Construct()
{
    titleKey = scriptrt::StringNew(Keys::kRelationTitleKey);
    costKey = scriptrt::StringNew(Keys::kRelationCostKey);
    fixedCostKey = scriptrt::StringNew(Keys::kRelationFixedCostKey);
    firstDateKey = scriptrt::StringNew(Keys::kRelationTruceKey);
    secondDateKey = scriptrt::StringNew(Keys::kRelationPactKey);
}

bool RelationTooltip::FillTooltip()
{
    const WarManager* wars = WarManager::Current();
    // This comes before the panel is touched, so a false result leaves it as it was.
    if (fromNation == nullptr || toNation == nullptr || wars == nullptr)
        return false;
    TooltipPanel& panel = Checked::Ref(GetTooltipPanel(), "the tooltip panel");
    panel.ShowText(TextTable::LookUp(titleKey));
    // Either a listed cause or a held claim is enough for the fixed points; otherwise the penalty
    // depends on the target nation.
    if (WarManager::HasListedCause(fromNation, toNation) || WarManager::HoldsClaimedProvince(fromNation, toNation))
        panel.AddNumberLine(wars->warmongerPointsWithCause, TextTable::LookUp(fixedCostKey), nullptr);
    else
        panel.AddNumberLine(wars->GetWarmongerPenalty(toNation), TextTable::LookUp(costKey), nullptr);
    // Kind 0 is the truce and 1 the pact, each paired with its own points and key. With both in
    // force the title is followed by three lines, and their points are not summed.
    AddAgreementLine(panel, *wars, fromNation, toNation, 0, wars->breakTruceWarmonger, firstDateKey);
    AddAgreementLine(panel, *wars, fromNation, toNation, 1, wars->breakPactWarmonger, secondDateKey);
    return true;
}

SCRIPTRT_CLASS(RelationTooltip, "Game.dll", "Game", "RelationTooltip", NationComponent)
{
    using Self = RelationTooltip;
    c.AddField("titleKey", &Self::titleKey);
    c.AddField("costKey", &Self::costKey);
    c.AddField("fixedCostKey", &Self::fixedCostKey);
    c.AddField("firstDateKey", &Self::firstDateKey);
    c.AddField("secondDateKey", &Self::secondDateKey);
    c.AddMethod<&Self::Construct>(".ctor");
}
} // namespace Game
