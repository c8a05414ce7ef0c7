/*
 * Works out the shown nation's treasury less its upkeep and writes it as plain decimal text.
 */
#include "Game/UI/Items/MoneyBalanceLabel.h"

#include <cstdint>
#include <string>

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/IntValueModule.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void MoneyBalanceLabel::Refresh()
{
    Nation& nation = Checked::Ref(GetNation(), "the shown nation");
    const NationStateSet& set = Checked::Ref(nation.GetStateSet(), "the nation's state set");
    IntValueModule* money = IntValueModule::Of(set.GetTreasury());
    // Widened to 64 bits before the subtraction. A missing money module counts as 0, so with an
    // upkeep of 30 the label reads -30.
    const int64_t balance = static_cast<int64_t>(money != nullptr ? money->GetValue() : 0) - set.GetUpkeep();
    if (VantoEngine::IsAlive(label))
        label->set_text(scriptrt::StringNew(std::to_string(balance).c_str()));
}

SCRIPTRT_CLASS(MoneyBalanceLabel, "Game.dll", "Game", "MoneyBalanceLabel", NationComponent) {}
} // namespace Game
