#include "Game/UI/Nation/StageCardList.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Items/ItemTreeWindow.h"
#include "Game/UI/Nation/StageCard.h"

namespace Game
{
void StageCardList::Bind(ItemTreeWindow* owner)
{
    GameSession* session = GameSession::GetCurrent();
    WorldCycleManager* ladder = session != nullptr ? session->GetWorldCycle() : nullptr;
    if (!VantoEngine::IsAlive(ladder) || cards == nullptr)
        return;
    Nation* player = session->GetPlayerNation();
    NationItemModule* items = player != nullptr ? NationItemModule::Of(player->GetItemModule()) : nullptr;
    for (int32_t i = cards->Count() - 1; i >= 0; --i)
    {
        StageCard* card = (*cards)[i];
        if (!VantoEngine::IsAlive(card))
        {
            cards->RemoveAt(i);
            continue;
        }
        card->managed = true;
        if (KeyedEntry* stage = ladder->FindEntryById(card->index))
            card->SetStage(stage);
        if (owner != nullptr)
            card->AddSelected(&ItemTreeWindow::OnStageChosen, owner);
        card->FollowJobs(items);
        // Binding set the card's stage afresh: its mode is the player's again before a tap acts on it.
        if (player != nullptr)
            card->Refresh();
    }
}

SCRIPTRT_CLASS(StageCardList, "Game.dll", "Game", "StageCardList", VantoEngine::NovaBehaviour)
{
    c.AddField("cards", &StageCardList::cards);
}
} // namespace Game
