/*
 * Each refresh walks from a nation through its state set to the economy module and writes that
 * module's integer into the label; a missing link on the way leaves the old text standing.
 */
#include "Game/UI/Nation/EconomyValueLabel.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void EconomyValueLabel::Refresh()
{
    ShownNationInfo* shown = GetSelectedNation();
    // With the selector set, a null shown nation does no harm, as only the other branch reads it.
    Nation* nation = usePlayerNation ? GameSession::GetPlayerNationStatic()
                                     : (shown != nullptr ? shown->GetFocusedOrPlayerNation() : nullptr);
    IntValueModule* economy = nation != nullptr && nation->GetStateSet() != nullptr
                                  ? IntValueModule::Of(nation->GetStateSet()->GetEconomyModule())
                                  : nullptr;
    if (economy != nullptr && valueText != nullptr)
        valueText->set_text(ScreenText::Number(economy->GetValue()));
}

SCRIPTRT_CLASS(EconomyValueLabel, "Game.dll", "Game", "EconomyValueLabel", NationComponent)
{
    c.AddField("valueText", &EconomyValueLabel::valueText);
}
} // namespace Game
