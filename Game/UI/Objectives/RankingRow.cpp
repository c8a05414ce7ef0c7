/*
 * Fills one row of a ranking from a nation: flag and name from its definition, the economy figure
 * from its state set, and the place from the caller. Each widget is tested on its own, so a row
 * lacking some of them still fills the rest.
 */
#include "Game/UI/Objectives/RankingRow.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void RankingRow::Set(Nation* nation, int32_t place, VantoEngine::Component* ownerComponent)
{
    // Tested before anything is written, so a refused nation leaves shownNation and owner in step
    // with what the widgets still show.
    if (!Nation::IsAlive(nation) || nation->IsRemoved())
        return;
    shownNation = nation;
    owner = ownerComponent;
    const NationDefinition* definition = nation->GetDefinition();
    if (VantoEngine::IsAlive(flagImage) && definition != nullptr)
        flagImage->set_sprite(VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite));
    // The place is one-based and passed in by the caller; place 3 reads "3.".
    if (VantoEngine::IsAlive(placeText))
        placeText->set_text(ScreenText::Fill(kPlaceFormat, ScreenText::Chars(ScreenText::Number(place))));
    // A nation without a state set or an economy module shows 0 instead of keeping the figure of
    // the row's previous nation.
    NationModule* economy = nation->GetStateSet() != nullptr ? nation->GetStateSet()->GetEconomyModule() : nullptr;
    if (VantoEngine::IsAlive(economyText))
        economyText->set_text(ScreenText::Number(economy != nullptr ? Nation::GetEconomicValue(economy) : 0));
    if (VantoEngine::IsAlive(nameText) && definition != nullptr)
        nameText->set_text(definition->displayName);
    if (VantoEngine::IsAlive(highlightGraphic))
        highlightGraphic->set_color(nation->IsPlayer() ? playerColour : otherColour);
}

// shownNation and owner are not registered, since Set writes them at run time.
SCRIPTRT_CLASS(RankingRow, "Game.dll", "Game", "RankingRow", NationComponent)
{
    using Self = RankingRow;
    c.AddField("nameText", &Self::nameText);
    c.AddField("flagImage", &Self::flagImage);
    c.AddField("placeText", &Self::placeText);
    c.AddField("economyText", &Self::economyText);
    c.AddField("highlightGraphic", &Self::highlightGraphic);
    c.AddField("playerColour", &Self::playerColour);
    c.AddField("otherColour", &Self::otherColour);
}
} // namespace Game
