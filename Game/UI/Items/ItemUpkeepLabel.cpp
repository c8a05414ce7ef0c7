/*
 * Writes the shown nation's upkeep charge into the label at each refresh; when ShowsNation says no
 * or no label is set, the text already there stays.
 */
#include "Game/UI/Items/ItemUpkeepLabel.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void ItemUpkeepLabel::Refresh()
{
    if (!ShowsNation(usePlayerNation) || label == nullptr)
        return;
    label->set_text(ScreenText::Number(
        Checked::Ref(GetSelectedNation(), "the shown-nation reader").GetItemUpkeepCharge(usePlayerNation)));
}

SCRIPTRT_CLASS(ItemUpkeepLabel, "Game.dll", "Game", "ItemUpkeepLabel", ShownNationWidget) {}
} // namespace Game
