/*
 * Fills the shared tooltip panel with a province's unit bonuses. The session's unit types are
 * fetched first and passed to a second step that does the writing and needs no session itself, so
 * it also works with any other list. The panel's heading is set before the lines are added.
 */
#include "Game/UI/Map/UnitBonusTooltipTrigger.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"

namespace Game
{
void UnitBonusTooltipTrigger::Construct()
{
    // Default text keys; both are registered as fields below, so scene data can replace them.
    firstKindKey = scriptrt::StringNew(Keys::kUnitBonusAttackKey);
    secondKindKey = scriptrt::StringNew(Keys::kUnitBonusDefenceKey);
}

void UnitBonusTooltipTrigger::FillTooltip()
{
    const GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the game session");
    const DefinitionDatabase* database = session.GetDefinitionDatabase();
    // Without a database the list is null, which ends in the heading and the empty line.
    FillTooltipFor(database != nullptr ? database->unitTypes : nullptr);
}

void UnitBonusTooltipTrigger::FillTooltipFor(scriptrt::List<UnitType*>* types)
{
    TooltipPanel& panel = Checked::Ref(NationComponent::GetTooltipPanel(), "the tooltip panel");
    // The order matters: index 0 is the label for the bonus looked up with true below, index 1 for
    // the one looked up with false.
    scriptrt::String* const kindLabels[] = {TextTable::LookUp(firstKindKey), TextTable::LookUp(secondKindKey)};
    const ProvinceAttributeA* region = province != nullptr ? province->GetRegion() : nullptr;
    panel.ShowText(region != nullptr ? region->displayName : nullptr);
    int32_t added = 0;
    // A missing province or list skips the loop entirely; null types inside the list are passed
    // over.
    for (int32_t i = 0; province != nullptr && types != nullptr && i < types->Count(); ++i)
    {
        const UnitType* type = (*types)[i];
        for (int32_t kind = 0; type != nullptr && kind < 2; ++kind)
        {
            // A type with both bonuses gets two lines, the first kind above the second.
            const UnitBonusEntry* bonus = province->FindUnitBonus(type->key, kind == 0);
            if (bonus == nullptr || bonus->value == 0)
                continue;
            panel.AddLine(ScreenText::Fill(Keys::kUnitBonusLineFormat, ScreenText::Chars(type->displayName),
                                           ScreenText::Chars(FormatSigned(bonus->value)),
                                           ScreenText::Chars(kindLabels[kind])),
                          type->GetIcon(), false);
            ++added;
        }
    }
    // Counts lines really added, so types whose bonuses are all 0 also lead here.
    if (added == 0)
        panel.AddLine(scriptrt::StringNew(""), nullptr, false);
}

SCRIPTRT_CLASS(UnitBonusTooltipTrigger, "Game.dll", "Game", "UnitBonusTooltipTrigger", MapTooltipTrigger)
{
    using Self = UnitBonusTooltipTrigger;
    c.AddField("firstKindKey", &Self::firstKindKey);
    c.AddField("secondKindKey", &Self::secondKindKey);
    c.AddMethod<&Self::Construct>(".ctor");
}
} // namespace Game
