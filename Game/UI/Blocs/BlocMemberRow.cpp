/*
 * Fills a member row in two steps: Set stores the nation with its bloc and draws its identity,
 * then RefreshDebugStatus works from that stored pair to show how the member stands toward the
 * bloc's integration project. Set has to come first, since a null bloc ends the status step at
 * once. The click handlers use the stored nation too, but the details button asks it for its bloc
 * again instead of using the stored one.
 */
#include "Game/UI/Blocs/BlocMemberRow.h"

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/UI/Blocs/BlocWindow.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void BlocMemberRow::Set(Nation* member, Nation* leader, bool debugView)
{
    // Both fields change before the alive check, so a null or dead member still replaces the one
    // held before, while the labels and flag are left as they were.
    nation = member;
    bloc = member != nullptr ? member->GetBloc() : nullptr;
    if (!Nation::IsAlive(member))
        return;
    if (VantoEngine::IsAlive(nameLabel))
        nameLabel->set_text(NationName(member));
    const NationDefinition* definition = member->GetDefinition();
    if (VantoEngine::IsAlive(flag) && definition != nullptr)
        flag->set_sprite(VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite));
    SetActiveIfChanged(relationArea, debugView);
    GameSession* session = GameSession::GetCurrent();
    const NationRelations* relations = session != nullptr ? session->GetRelations() : nullptr;
    if (debugView && VantoEngine::IsAlive(relationLabel) && relations != nullptr)
        relationLabel->set_text(BlocWindow::FormatNumber(relations->GetRelation(member, leader)));
}

void BlocMemberRow::RefreshDebugStatus(bool debugView)
{
    if (!debugView || bloc == nullptr)
        return;
    // A score of 0.9 makes scored false, which also makes aimedAt false, so the status mark, the
    // fill and the value label are all hidden.
    const bool scored = bloc->GetScore() >= 1.0f;
    ItemOrder* pending = bloc->FindIntegrationProject();
    SetActiveIfChanged(statusObject, scored && pending == nullptr);
    // The tests run from left to right: pending is known to be non-null before its target is read,
    // and both nations are alive before their indices are compared. Nations match by index, not by
    // pointer.
    const bool aimedAt = scored && pending != nullptr && Nation::IsAlive(pending->targetNation) &&
                         Nation::IsAlive(nation) && pending->targetNation->GetIndex() == nation->GetIndex();
    if (VantoEngine::IsAlive(candidateFill))
    {
        SetActiveIfChanged(candidateFill->get_gameObject(), aimedAt);
        // The fill is what remains: a progress of 0.25 gives a fill of 0.75, so the image empties
        // as the progress value rises.
        if (aimedAt)
            candidateFill->set_fillAmount(1.0f - pending->GetProgress());
    }
    if (!VantoEngine::IsAlive(valueLabel))
        return;
    if (scored && pending != nullptr)
    {
        // The other members show the days the integration project has left.
        SetActiveIfChanged(valueLabel->get_gameObject(), !aimedAt);
        if (!aimedAt)
            valueLabel->set_text(ScreenText::Number(pending->GetDaysLeft()));
        // Leaves here because the annexation cost below is written to the same label and would
        // replace the days left.
        return;
    }
    // Beside the status, the member's value: what its peaceful annexation would cost.
    SetActiveIfChanged(valueLabel->get_gameObject(), scored);
    GameSession* session = GameSession::GetCurrent();
    const BlocManager* blocs = session != nullptr ? session->GetBlocManager() : nullptr;
    if (scored && blocs != nullptr && Nation::IsAlive(nation))
        valueLabel->set_text(ScreenText::Number(blocs->GetAnnexationCost(nation)));
}

void BlocMemberRow::OnClickFocus()
{
    BlocLeadership::FocusCameraOnNation(nation);
}

void BlocMemberRow::OnClickDetails()
{
    // The bloc is fetched from the nation at the moment of the tap, and must not be null because
    // its leader is read from it below.
    if (!Nation::IsAlive(nation) || nation->GetBloc() == nullptr)
        return;
    BlocLeadership::FocusCameraOnNation(nation);
    GameSession* session = GameSession::GetCurrent();
    ItemRegistry* registry = session != nullptr ? session->GetItemRegistry() : nullptr;
    // The leader is passed first and this row's member second: the entry is opened from the
    // leader's side toward the member.
    if (VantoEngine::IsAlive(registry))
        registry->OpenForNation(nation->GetBloc()->GetLeader(), nation, kDetailsItemKind, 0);
}

SCRIPTRT_CLASS(BlocMemberRow, "Game.dll", "Game", "BlocMemberRow", NationComponent)
{
    using Self = BlocMemberRow;
    c.AddField("flag", &Self::flag);
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("relationLabel", &Self::relationLabel);
    c.AddField("relationArea", &Self::relationArea);
    c.AddField("statusObject", &Self::statusObject);
    c.AddField("candidateFill", &Self::candidateFill);
    c.AddField("valueLabel", &Self::valueLabel);
    c.AddMethod<&Self::OnClickFocus>("OnClickFocus");
    c.AddMethod<&Self::OnClickDetails>("OnClickDetails");
}
} // namespace Game
