/*
 * Builds a row of stage cards from the ladder's entries and keeps them in one list that the other
 * methods work on. Start clones the template once per entry, binds each clone to its entry and to
 * the player's item module, and stores it. Refresh redraws the stored cards; FollowPlayer first
 * rebinds them to the current item module. Both accept a missing list, so they may run before
 * Start.
 */
#include "Game/UI/Nation/StageListPanel.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Nation/StageCard.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace Game
{
void StageListPanel::Start()
{
    GameSession* session = GameSession::GetCurrent();
    WorldCycleManager* ladder = session != nullptr ? session->GetWorldCycle() : nullptr;
    // Made ahead of the early return, so a panel that finds no ladder still holds an empty list.
    if (cards == nullptr)
        cards = scriptrt::List<StageCard*>::New();
    if (!VantoEngine::IsAlive(ladder) || ladder->entries == nullptr || cardPrefab == nullptr || cardParent == nullptr)
        return;
    // The live ladder came from the session, so session can't be null here.
    Nation* player = session->GetPlayerNation();
    NationItemModule* items = player != nullptr ? NationItemModule::Of(player->GetItemModule()) : nullptr;
    for (int32_t i = 0; i < ladder->entries->Count(); ++i)
    {
        auto* made = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(cardPrefab, cardParent->get_transform());
        VantoEngine::Transform* at = made->get_transform();
        at->set_localScale({1.0f, 1.0f, 1.0f});
        if (auto* rect = VantoEngine::TryCast<VantoEngine::RectTransform>(at))
        {
            VantoEngine::Vector2 position = rect->get_anchoredPosition();
            // The offset adds to the template's own position: with a spacing of 210, cards 0, 1
            // and 2 move by 0, 210 and 420.
            position.x += static_cast<float>(i) * cardSpacing;
            rect->set_anchoredPosition(position);
        }
        made->SetActive(true);
        auto* card = made->GetComponent<StageCard>();
        // A clone without a StageCard is left out of the list; list index and ladder position
        // agree as long as no clone is skipped.
        if (card == nullptr)
            continue;
        card->managed = true;
        card->SetStage((*ladder->entries)[i]);
        card->FollowJobs(items);
        cards->Add(card);
    }
    if (player != nullptr)
        Refresh();
}

void StageListPanel::Refresh()
{
    for (int32_t i = 0; cards != nullptr && i < cards->Count(); ++i)
        if (StageCard* card = (*cards)[i]; VantoEngine::IsAlive(card))
            card->Refresh();
}

void StageListPanel::FollowPlayer()
{
    GameSession* session = GameSession::GetCurrent();
    Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    NationItemModule* items = player != nullptr ? NationItemModule::Of(player->GetItemModule()) : nullptr;
    for (int32_t i = 0; cards != nullptr && i < cards->Count(); ++i)
        if (StageCard* card = (*cards)[i]; VantoEngine::IsAlive(card))
            card->FollowJobs(items);
    // Without a player the cards have just been handed a null module, and no refresh follows.
    if (player != nullptr)
        Refresh();
}

StageCard* StageListPanel::GetCard(int32_t index) const
{
    return cards != nullptr && index >= 0 && index < cards->Count() ? (*cards)[index] : nullptr;
}

SCRIPTRT_CLASS(StageListPanel, "Game.dll", "Game", "StageListPanel", NationComponent)
{
    using Self = StageListPanel;
    c.AddField("cardPrefab", &Self::cardPrefab);
    c.AddField("cardParent", &Self::cardParent);
    c.AddField("cardSpacing", &Self::cardSpacing);
    c.AddMethod<&Self::Start>("Start");
}
} // namespace Game
