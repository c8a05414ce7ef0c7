/*
 * Keeps a label at the bloc income of the session's player nation, whichever nation is on display,
 * refreshing it along with the tooltip timer.
 */
#include "Game/UI/Blocs/BlocIncomeLabel.h"

#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/BlocIncome.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void BlocIncomeLabel::Refresh()
{
    const GameSession* session = GameSession::GetCurrent();
    if (!VantoEngine::IsAlive(label) || session == nullptr)
        return;
    scriptrt::String* text = ScreenText::Number(GetBlocIncome(session->GetPlayerNation(), forPlayer));
    // The refresh runs often, so the label is written only when its text would change.
    if (ScreenText::Chars(label->get_text()) != ScreenText::Chars(text))
        label->set_text(text);
}

void BlocIncomeLabel::UpdateTooltipTimer()
{
    NationComponent::UpdateTooltipTimer();
    Refresh();
}

SCRIPTRT_CLASS(BlocIncomeLabel, "Game.dll", "Game", "BlocIncomeLabel", NationComponent)
{
    c.AddField("forPlayer", &BlocIncomeLabel::forPlayer);
}
} // namespace Game
