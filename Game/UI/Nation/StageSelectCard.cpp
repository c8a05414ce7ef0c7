/*
 * Binds a card to a ladder stage, passes taps to registered listeners and dresses the card for its
 * mode. Start looks the stage up and refreshes; the Show methods each run the StageCard version
 * first, then set the marker and the sprites. OnClick reports the bound stage, so a card with no
 * stage stays silent.
 */
#include "Game/UI/Nation/StageSelectCard.h"

#include <algorithm>

#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Items/ItemTreeNodeButton.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
void StageSelectCard::Start()
{
    if (!bindByIndex)
        return;
    GameSession* session = GameSession::GetCurrent();
    WorldCycleManager* ladder = session != nullptr ? session->GetWorldCycle() : nullptr;
    if (!VantoEngine::IsAlive(ladder))
        return;
    // The lookup goes by entry id, not by position in the list; without a match no stage is bound
    // here.
    KeyedEntry* found = ladder->FindEntryById(index);
    if (found == nullptr)
        return;
    SetStage(found);
    // Binding starts the card over as available: its mode is the player's again at once.
    if (GetSessionPlayerNation() != nullptr)
        Refresh();
}

void StageSelectCard::OnClick()
{
    if (stage == nullptr)
        return;
    // The loop runs over a copy, so a handler can add or remove listeners without breaking the
    // iteration. A listener removed during the tap is still called in that round.
    const GameList<ClickListener> listeners = clicked;
    for (const ClickListener& listener : listeners)
        listener.handler(stage, listener.context);
}

void StageSelectCard::AddClicked(SelectedHandler handler, void* context)
{
    // Removing first keeps a pair from being called twice for one tap; adding A again to the list
    // A, B gives B, A.
    RemoveClicked(handler, context);
    clicked.push_back({handler, context});
}

void StageSelectCard::RemoveClicked(SelectedHandler handler, void* context)
{
    // Both parts have to match, so one handler may serve several contexts; an unknown pair changes
    // nothing.
    std::erase_if(clicked, [&](const ClickListener& listener)
                  { return listener.handler == handler && listener.context == context; });
}

void StageSelectCard::ApplySprites(const ItemStateSprites* sprites)
{
    // A null set leaves the images as they are.
    if (sprites != nullptr)
        sprites->ApplyTo(firstImage, secondImage, thirdImage);
}

void StageSelectCard::ShowCurrent()
{
    StageCard::ShowCurrent();
    SetActiveIfChanged(marker, false);
    ApplySprites(runningSprites);
}

void StageSelectCard::ShowInProgress()
{
    StageCard::ShowInProgress();
    SetActiveIfChanged(marker, true);
    // Current and in progress share these sprites, so the marker is what this class uses to tell
    // them apart.
    ApplySprites(runningSprites);
}

void StageSelectCard::ShowAvailable()
{
    StageCard::ShowAvailable();
    SetActiveIfChanged(marker, false);
    ApplySprites(availableSprites);
    // Grey while no job slot is free: the card can be chosen but its order could not start now.
    const VantoEngine::Color tint =
        HasFreeSlot() ? VantoEngine::Color{1.0f, 1.0f, 1.0f, 1.0f} : VantoEngine::Color{0.5f, 0.5f, 0.5f, 1.0f};
    // White is written as well as grey, so the tint clears on the next pass after a slot comes
    // free.
    for (VantoEngine::UI::Image* image : {firstImage, secondImage, thirdImage})
        if (image != nullptr)
            image->set_color(tint);
}

void StageSelectCard::ShowUnavailable()
{
    StageCard::ShowUnavailable();
    SetActiveIfChanged(marker, false);
    ApplySprites(unavailableSprites);
}

SCRIPTRT_CLASS(StageSelectCard, "Game.dll", "Game", "StageSelectCard", StageCard)
{
    using Self = StageSelectCard;
    c.AddField("bindByIndex", &Self::bindByIndex);
    c.AddField("marker", &Self::marker);
    c.AddField("firstImage", &Self::firstImage);
    c.AddField("secondImage", &Self::secondImage);
    c.AddField("thirdImage", &Self::thirdImage);
    c.AddField("availableSprites", &Self::availableSprites);
    c.AddField("runningSprites", &Self::runningSprites);
    c.AddField("unavailableSprites", &Self::unavailableSprites);
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
