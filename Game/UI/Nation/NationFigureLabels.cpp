#include "Game/UI/Nation/NationFigureLabels.h"

#include <string>

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
TreasuryModule& ShownTreasury(NationComponent& component)
{
    Nation& nation = Checked::Ref(component.GetNation(), "the shown nation");
    const NationStateSet& set = Checked::Ref(nation.GetStateSet(), "the nation's state set");
    return Checked::Ref(TreasuryModule::Of(set.GetTreasury()), "the nation's treasury");
}

void ShowNumber(VantoEngine::UI::Text* label, int64_t value)
{
    if (VantoEngine::IsAlive(label))
        label->set_text(scriptrt::StringNew(std::to_string(value).c_str()));
}
} // namespace

void RatioPercentLabel::Refresh()
{
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the game session");
    const float ratio = Checked::Ref(session.GetWorldCycle(), "the world cycle").GetCycleRatio();
    if (VantoEngine::IsAlive(label))
        label->set_text(FormatPercent(scriptrt::StringNew(kNumberFormat), ratio));
}

void ModuleValueLabel::Refresh()
{
    ShowNumber(label, ShownTreasury(*this).GetValue());
}

void ModuleBalanceLabel::Refresh()
{
    ShowNumber(label, ShownTreasury(*this).balance);
}

SCRIPTRT_CLASS(RatioPercentLabel, "Game.dll", "Game", "RatioPercentLabel", NationComponent) {}
SCRIPTRT_CLASS(ModuleValueLabel, "Game.dll", "Game", "ModuleValueLabel", NationComponent) {}
SCRIPTRT_CLASS(ModuleBalanceLabel, "Game.dll", "Game", "ModuleBalanceLabel", NationComponent) {}
} // namespace Game
