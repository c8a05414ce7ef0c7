/*
 * Writes the strength MainStateModule gives for the shown nation into a label, and leaves the
 * label alone when the number is unchanged.
 */
#include "Game/UI/Hud/UnitTotalLabel.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void UnitTotalLabel::Refresh()
{
    const Nation* nation = GetShownNation();
    if (nation == nullptr || !VantoEngine::IsAlive(label))
        return;
    scriptrt::String* text = ScreenText::Number(MainStateModule::StrengthOf(*nation));
    // A day that changed nothing rebuilds no text.
    if (!scriptrt::StringEquals(label->get_text(), text))
        label->set_text(text);
}

SCRIPTRT_CLASS(UnitTotalLabel, "Game.dll", "Game", "UnitTotalLabel", SelectedNationWidget)
{
    // Registered by name, so that the scene data can fill it.
    c.AddField("label", &UnitTotalLabel::label);
}
} // namespace Game
