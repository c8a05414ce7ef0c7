/*
 * Copies the three module statistics into their texts each time Refresh is called; nothing is
 * cached between calls.
 */
#include "Game/UI/Nation/TripleValueDisplay.h"

#include "Game/Modules/ModuleStatistics.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
void ShowStatistic(VantoEngine::UI::Text* text, int32_t value)
{
    // IsAlive also turns away a text whose object has been destroyed, where the pointer itself is
    // not null and a plain null test would let it through.
    if (VantoEngine::IsAlive(text))
        text->set_text(ScreenText::Number(value));
}
} // namespace

void TripleValueDisplay::Refresh()
{
    ShowStatistic(firstText, ModuleStatistics::GetFirst());
    ShowStatistic(secondText, ModuleStatistics::GetSecond());
    ShowStatistic(thirdText, ModuleStatistics::GetThird());
}

SCRIPTRT_CLASS(TripleValueDisplay, "Game.dll", "Game", "TripleValueDisplay", VantoEngine::NovaBehaviour)
{
    using Self = TripleValueDisplay;
    c.AddField("firstText", &Self::firstText);
    c.AddField("secondText", &Self::secondText);
    c.AddField("thirdText", &Self::thirdText);
    c.AddMethod<&Self::Refresh>("Refresh");
}
} // namespace Game
