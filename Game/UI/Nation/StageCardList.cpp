/*
 * Keeps a page's cards matched to the stages of a named source, then ties them to the running
 * session. Sync looks up the source, drops the cards that no longer fit and instantiates the
 * missing ones; Bind hands each card its ladder entry, the window's listeners and the player's
 * jobs. Both work on the shared cards list. Sync gives a new card just an index, a name and a
 * place, so Bind has to run after it if that card is to report taps to the window.
 */
#include "Game/UI/Nation/StageCardList.h"

#include <algorithm>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Items/ItemTreeWindow.h"
#include "Game/UI/Items/StageSource.h"
#include "Game/UI/Nation/StageCard.h"
#include "Game/UI/Nation/StageSelectCard.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace Game
{
void StageCardList::Construct()
{
    cardNameFormat = scriptrt::StringNew(kCardNameFormat);
}

// Looks the source up afresh on each call and keeps no pointer, so a changed sourceName counts
// from the next Sync.
StageSource* StageCardList::ResolveSource()
{
    if (ScreenText::IsNullOrEmpty(sourceName))
    {
        VantoEngine::Debug::LogWarning(
            ScreenText::Fill(kNoSourceFormat, ScreenText::Chars(get_gameObject()->get_name())));
        return nullptr;
    }
    VantoEngine::GameObject* source = VantoEngine::GameObject::Find(sourceName);
    StageSource* stages = source != nullptr ? source->GetComponent<StageSource>() : nullptr;
    if (!VantoEngine::IsAlive(stages))
    {
        VantoEngine::Debug::LogWarning(ScreenText::Fill(kMissingSourceFormat, ScreenText::Chars(sourceName)));
        return nullptr;
    }
    return stages;
}

void StageCardList::Sync()
{
    StageSource* source = ResolveSource();
    if (source == nullptr)
        return;
    // Created only once a source is found, so a failed lookup leaves even a null list as it was.
    if (cards == nullptr)
        cards = scriptrt::List<StageCard*>::New();
    scriptrt::List<KeyedEntry*>* stages = source->GetStages();
    const bool hasStages = stages != nullptr && stages->Count() > 0;
    // Reads stages unchecked, so it may be called only where hasStages is true; the removal loop
    // tests that first.
    const auto hasStage = [stages](int32_t index)
    {
        for (int32_t s = 0; s < stages->Count(); ++s)
            if ((*stages)[s] != nullptr && (*stages)[s]->id == index)
                return true;
        return false;
    };
    // Runs from the end because RemoveAt shifts the later cards down, and those have been visited
    // already.
    for (int32_t i = cards->Count() - 1; i >= 0; --i)
    {
        StageCard* card = (*cards)[i];
        if (!VantoEngine::IsAlive(card))
            cards->RemoveAt(i);
        else if (!hasStages)
            cards->RemoveAt(i);
        else if (!hasStage(card->index))
        {
            // Detached first, so the page stops counting it as a child whenever the destruction
            // itself takes effect.
            card->get_transform()->SetParent(nullptr);
            VantoEngine::Object::Destroy(card->get_gameObject());
            cards->RemoveAt(i);
        }
    }
    if (!hasStages || cardPrefab == nullptr)
        return;
    for (int32_t s = 0; s < stages->Count(); ++s)
    {
        const KeyedEntry* stage = (*stages)[s];
        if (stage == nullptr)
            continue;
        bool carded = false;
        // The loop above dropped dead cards, so each one can be read here. Cards made in this pass
        // count too: a second stage with the same id gets no second card.
        for (int32_t i = 0; i < cards->Count() && !carded; ++i)
            carded = (*cards)[i]->index == stage->id;
        if (carded)
            continue;
        auto* card = VantoEngine::Object::Instantiate<StageCard>(cardPrefab, get_transform());
        card->index = stage->id;
        VantoEngine::GameObject* object = card->get_gameObject();
        object->set_name(ScreenText::Fill(ScreenText::Chars(cardNameFormat), ScreenText::Chars(object->get_name()),
                                          ScreenText::Chars(stage->key)));
        object->SetActive(true);
        // Placed before it joins the list, or its own right edge would count among the cards it
        // must stand beside.
        PlaceMadeCard(card);
        cards->Add(card);
    }
}

void StageCardList::PlaceMadeCard(StageCard* card)
{
    auto* placed = VantoEngine::TryCast<VantoEngine::RectTransform>(card->get_transform());
    auto* page = VantoEngine::TryCast<VantoEngine::RectTransform>(get_transform());
    if (placed == nullptr || page == nullptr)
        return;
    // Cards are placed from the page's bottom left; the made one goes right of the rightmost.
    float right = 0.0f;
    // With no cards right stays 0, so the first made card sits one cardSpacing from the page's
    // left edge.
    for (int32_t i = 0; i < cards->Count(); ++i)
        if (auto* other = VantoEngine::TryCast<VantoEngine::RectTransform>((*cards)[i]->get_transform()))
            right = std::max(right, other->get_anchoredPosition().x + other->get_sizeDelta().x);
    placed->set_anchorMin({0.0f, 0.0f});
    placed->set_anchorMax({0.0f, 0.0f});
    placed->set_pivot({0.0f, 0.0f});
    placed->set_anchoredPosition({right + cardSpacing, cardSpacing});
    const VantoEngine::Vector2 size = page->get_sizeDelta();
    // The page only grows. With right 500, spacing 20 and a card 200 wide, the card starts at 520
    // and the page becomes at least 500 + 40 + 200 = 740 wide, which leaves 20 after the card.
    page->set_sizeDelta({std::max(size.x, right + 2.0f * cardSpacing + placed->get_sizeDelta().x), size.y});
}

void StageCardList::Bind(ItemTreeWindow* owner)
{
    GameSession* session = GameSession::GetCurrent();
    WorldCycleManager* ladder = session != nullptr ? session->GetWorldCycle() : nullptr;
    if (!VantoEngine::IsAlive(ladder) || cards == nullptr)
        return;
    // A live ladder was read from the session, so session is not null here.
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
        // An index the ladder doesn't know leaves the card with the stage it had.
        if (KeyedEntry* stage = ladder->FindEntryById(card->index))
            card->SetStage(stage);
        if (owner != nullptr)
        {
            card->AddSelected(&ItemTreeWindow::OnStageChosen, owner);
            // A card that reports its taps tells the owner too.
            if (auto* select = VantoEngine::TryCast<StageSelectCard>(card))
                select->AddClicked(&ItemTreeWindow::OnStageChosen, owner);
        }
        // Without a player items is null, and the Refresh below is skipped as well.
        card->FollowJobs(items);
        // Binding set the card's stage afresh: its mode is the player's again before a tap acts on it.
        if (player != nullptr)
            card->Refresh();
    }
}

SCRIPTRT_CLASS(StageCardList, "Game.dll", "Game", "StageCardList", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&StageCardList::Construct>(".ctor");
    c.AddField("cards", &StageCardList::cards);
    c.AddField("sourceName", &StageCardList::sourceName);
    c.AddField("cardPrefab", &StageCardList::cardPrefab);
    c.AddField("cardNameFormat", &StageCardList::cardNameFormat);
    c.AddField("cardSpacing", &StageCardList::cardSpacing);
}
} // namespace Game
