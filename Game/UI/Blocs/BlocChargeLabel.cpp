/*
 * Writes the shown nation's bloc payments, with the sign turned, into a label on each update
 * during a game session.
 */
#include "Game/UI/Blocs/BlocChargeLabel.h"

#include <string>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/TreasuryModule.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void BlocChargeLabel::Update()
{
    // The base's update runs even without a session; only the refresh waits for one.
    NationComponent::Update();
    if (GameSession::GetCurrent() != nullptr)
        Refresh();
}

void BlocChargeLabel::Refresh()
{
    const Nation* nation = GetNation();
    const NationStateSet* set = Nation::IsAlive(nation) ? nation->GetStateSet() : nullptr;
    const TreasuryModule* treasury = set != nullptr ? TreasuryModule::Of(set->GetTreasury()) : nullptr;
    // When something is missing the label keeps its last text and is not cleared.
    if (treasury == nullptr || !VantoEngine::IsAlive(label))
        return;
    // Widened first: the negation of the lowest charge would not fit.
    const int64_t shown = -static_cast<int64_t>(treasury->GetBlocPayments());
    // Payments of 250 read "-250"; as an integer, 0 has no sign and reads "0".
    label->set_text(scriptrt::StringNew(std::to_string(shown).c_str()));
}

SCRIPTRT_CLASS(BlocChargeLabel, "Game.dll", "Game", "BlocChargeLabel", NationComponent)
{
    c.AddMethod<&BlocChargeLabel::Update>("Update", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace Game
