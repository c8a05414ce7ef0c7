/*
 * Fills the hover panel for a province's terrain: the terrain's name as heading, then a line for
 * each attack or defence bonus that a type of unit has there. FillTooltip decides whether there is
 * anything to show and takes the unit types from the session's database; FillFor writes the panel
 * from whatever list it is given. The captions are kept as keys and turned into text during the
 * fill.
 */
#include "Game/UI/Provinces/ProvinceTerrainTooltip.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Map/MapTooltipTrigger.h"

namespace Game
{
// The launcher's caption is the attack key and the opponent's the defence key; FillFor relies on
// that pairing.
void ProvinceTerrainTooltip::Construct()
{
    launcherCaptionKey = scriptrt::StringNew(Keys::kUnitBonusAttackKey);
    opponentCaptionKey = scriptrt::StringNew(Keys::kUnitBonusDefenceKey);
}

bool ProvinceTerrainTooltip::FillTooltip()
{
    if (!HasContent())
        return false;
    const DefinitionDatabase* database =
        Checked::Ref(GameSession::GetCurrent(), "the game session").GetDefinitionDatabase();
    // Without a database the list is null, and the panel still opens with its heading.
    FillFor(database != nullptr ? database->unitTypes : nullptr);
    return true;
}

void ProvinceTerrainTooltip::FillFor(scriptrt::List<UnitType*>* types)
{
    // Looked up on every fill: a change of language shows at the next hover.
    scriptrt::String* const captions[] = {TextTable::LookUp(launcherCaptionKey), TextTable::LookUp(opponentCaptionKey)};
    TooltipPanel& panel = Checked::Ref(GetTooltipPanel(), "the tooltip panel");
    const ProvinceInfo* info = province != nullptr ? province->GetInfo() : nullptr;
    const ProvinceAttributeA* terrain = info != nullptr ? info->GetTerrain() : nullptr;
    panel.ShowText(terrain != nullptr ? terrain->displayName : nullptr);
    // A terrain is found only through a province, so the loop body can use province without
    // checking it again.
    for (int32_t i = 0; terrain != nullptr && types != nullptr && i < types->Count(); ++i)
    {
        const UnitType* type = (*types)[i];
        for (int32_t side = 0; type != nullptr && side < 2; ++side)
        {
            // Side 0 asks for the attack bonus and side 1 for the defence bonus, in the order of
            // captions. A missing or zero bonus gives no line: a type with 10 in attack and 0 in
            // defence adds one line, not two.
            const UnitBonusEntry* entry = province->GetInfoTerrainModifier(type->key, side == 0);
            if (entry == nullptr || entry->value == 0)
                continue;
            panel.AddLine(ScreenText::Fill(Keys::kUnitBonusLineFormat, ScreenText::Chars(type->displayName),
                                           ScreenText::Chars(MapTooltipTrigger::FormatSigned(entry->value)),
                                           ScreenText::Chars(captions[side])),
                          type->GetIcon(), false);
        }
    }
    // The panel below the heading is never empty.
    if (panel.GetLineCount() == 0)
        panel.AddLine(scriptrt::StringNew(""), nullptr, false);
}

SCRIPTRT_CLASS(ProvinceTerrainTooltip, "Game.dll", "Game", "ProvinceTerrainTooltip", NationComponent)
{
    using Self = ProvinceTerrainTooltip;
    c.AddField("launcherCaptionKey", &Self::launcherCaptionKey);
    c.AddField("opponentCaptionKey", &Self::opponentCaptionKey);
    c.AddMethod<&Self::Construct>(".ctor");
}
} // namespace Game
