/*
 * Fills the council's member panel from the current council each time Refresh runs: two labels,
 * then a pool of flag labels kept between refreshes. The label texts are looked up once and kept,
 * while the day, the seat count and the members are read afresh. The pool grows to the member
 * count and is not shrunk here; a label without a member is hidden and can be used again.
 */
#include "Game/UI/Council/CouncilMembersPanel.h"

#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/UI/Council/CouncilScreenText.h"
#include "Game/UI/Council/ResolutionListBase.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Nation/NationFlagLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void CouncilMembersPanel::Refresh()
{
    const ResolutionManager* council = ResolutionListBase::GetCouncil();
    if (council == nullptr)
        return;
    // The unqualified key is this class's own constant, not the one of the same name in
    // CouncilScreenText.
    if (electionText == nullptr)
        electionText = CouncilScreenText::Display(kElectionKey);
    if (seatsText == nullptr)
        seatsText = CouncilScreenText::Display(kSeatsKey);
    GameSession* session = GameSession::GetCurrent();
    // A date needs the scenario's calendar; without one the day's number stands.
    GameClock* clock = session != nullptr ? session->GetClock() : nullptr;
    // A live clock implies a session, since the clock is null without one, so the session needs no
    // check of its own here.
    const bool dated = VantoEngine::IsAlive(clock) && session->GetCurrentScenario() != nullptr;
    if (electionLabel != nullptr)
        electionLabel->set_text(CouncilScreenText::TwoPart(
            electionText, dated ? clock->FormatDate(council->TermEndDay) : ScreenText::Number(council->TermEndDay)));
    if (seatsLabel != nullptr)
        seatsLabel->set_text(CouncilScreenText::Formatted(seatsText, council->SeatCount));
    const GameList<Nation*>& members = council->Members;
    if (flagPrefab != nullptr && VantoEngine::IsAlive(flagParent))
        while (flags.size() < members.size())
        {
            NationFlagLabel* flag = VantoEngine::Object::Instantiate(flagPrefab, flagParent->get_transform(), false);
            flag->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
            flags.push_back(flag);
        }
    for (size_t j = 0; j < flags.size(); ++j)
    {
        // With five labels and three members, labels 3 and 4 are hidden and keep their last
        // nation.
        const bool used = j < members.size();
        NationComponent::SetActiveIfChanged(flags[j]->get_gameObject(), used);
        if (used)
            flags[j]->SetNation(members[j]);
    }
}

SCRIPTRT_CLASS(CouncilMembersPanel, "Game.dll", "Game", "CouncilMembersPanel", NationComponent)
{
    using Self = CouncilMembersPanel;
    c.AddField("flagParent", &Self::flagParent);
    c.AddField("flagPrefab", &Self::flagPrefab);
    c.AddField("electionLabel", &Self::electionLabel);
    c.AddField("seatsLabel", &Self::seatsLabel);
}
} // namespace Game
