// The peace talks: the peace window over a negotiation, the answer to the player's proposal, the nations
// a peace released, and when the offers of others must wait.

#include <algorithm>

#include "Game/Data/FloatSettings.h"
#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Nation/StoredNationEditWindow.h"
#include "Game/UI/Peace/PeaceWindow.h"
#include "Game/UI/Peace/ProvincePickWindow.h"
#include "Game/UI/ScreenHookFamilies.h"
#include "Game/UI/War/WarWindow.h"

namespace Game::ScreenHooks
{
namespace
{
// The answer to the player's proposal. Its popup gives the clock back as the talks found it; a peace
// that released nations shows their window instead, and a refusal shows the war again while it has a
// front neither side has won.
constexpr int32_t kPeaceAcceptedIcon = 25;
constexpr int32_t kPeaceRejectedIcon = 26;
void ResumeUnlessTalksFoundItPaused(WarSideRecord* record)
{
    const War* war = record->GetWar();
    const WarManager* manager = war != nullptr ? war->GetManager() : nullptr;
    GameClock* clock = manager != nullptr ? manager->GetClock() : nullptr;
    if (!record->GetClockWasPaused() && VantoEngine::IsAlive(clock))
        clock->Resume();
}
void OnAcceptedPeaceClosed(WarSideRecord* record)
{
    if (!record->HasReleasedNations())
        ResumeUnlessTalksFoundItPaused(record);
    else if (StoredNationEditWindow* window = ReleasedNationsWindow())
        window->Show();
}
void OnRejectedPeaceClosed(WarSideRecord* record)
{
    // A game loaded while the refusal waited ended its war: the loaded game is left as it is.
    const War* war = record->GetWar();
    const WarManager* manager = war != nullptr ? war->GetManager() : nullptr;
    if (manager == nullptr ||
        std::find(manager->GetWars().begin(), manager->GetWars().end(), war) == manager->GetWars().end())
        return;
    ResumeUnlessTalksFoundItPaused(record);
    // A front one side has won has nothing left to show.
    WarFront* front = war->GetLink();
    if (front == nullptr || front->IsFirstSideDecisive() || front->IsSecondSideDecisive())
        return;
    if (WarWindow* window = WarWindow::Find(false))
        window->ShowLink(front);
}
void ShowPeaceAnswer(WarSideRecord* record, bool accepted)
{
    PopupAction* closed = accepted ? Action<&OnAcceptedPeaceClosed>(record) : Action<&OnRejectedPeaceClosed>(record);
    // The settings' icon, else the answer's own: settings without one still show an icon.
    const FloatSettings* settings = SessionSettings();
    const int32_t chosen = settings == nullptr ? 0
                           : accepted          ? settings->GetPeaceAcceptedIcon()
                                               : settings->GetPeaceRejectedIcon();
    const int32_t icon = chosen != 0 ? chosen : accepted ? kPeaceAcceptedIcon : kPeaceRejectedIcon;
    Message(closed, TextTable::LookUp(Keys::kPeaceAnswerTitleKey),
            TextTable::LookUp(accepted ? Keys::kPeaceAnswerAcceptedKey : Keys::kPeaceAnswerRejectedKey), icon);
}
} // namespace

void InstallPeace()
{
    WarScreens& hooks = WarManager::Screens;
    // Peace talks put the war window away; opened from it, they go back to it.
    hooks.hideWarPanel = []
    {
        if (PeaceWindow* peace = PeaceWindow::Find(); peace != nullptr && WarWindow::Find(true) != nullptr)
            peace->SetWarWindowPutAway(true);
        if (WarWindow* window = WarWindow::Find(true))
            window->Hide();
    };
    hooks.showPeaceTalks = [](WarSideRecord* record)
    {
        PeaceWindow* peace = PeaceWindow::Find();
        if (peace == nullptr)
            return;
        peace->ShowOwnNegotiation(record);
        peace->SetWarWindowPutAway(false);
    };
    hooks.showPeaceAnswer = &ShowPeaceAnswer;
    hooks.handReleasedNations = [](scriptrt::List<NationDefinition*>* released)
    {
        if (StoredNationEditWindow* window = ReleasedNationsWindow())
            window->SetDefinitions(released);
    };
    hooks.showPeaceOffer = [](WarSideRecord* record, bool own)
    {
        if (PeaceWindow* peace = PeaceWindow::Find(); peace != nullptr && own)
            peace->ShowOwnNegotiation(record);
        else if (peace != nullptr)
            peace->ShowProposal(record);
    };
    // Offers wait while any window but the war window is in front, and while the talks or their pick are up.
    hooks.isOfferBlocked = []
    {
        PanelManager* panels = PanelManager::GetInstance();
        const WindowQueue* queue = VantoEngine::IsAlive(panels) ? panels->GetWindowQueue() : nullptr;
        GameWindowBase* current = queue != nullptr ? queue->GetCurrentWindow() : nullptr;
        PeaceWindow* peace = PeaceWindow::Find();
        ProvincePickWindow* pick = ProvincePickWindow::Find();
        return (current != nullptr && current != WarWindow::Find(false)) || (peace != nullptr && peace->IsShown()) ||
               (pick != nullptr && pick->IsShown());
    };
    // A war alert tapped while the talks are up leaves them as they are.
    hooks.isBlockingPanelShown = []
    {
        PeaceWindow* peace = PeaceWindow::Find();
        return peace != nullptr && peace->IsShown();
    };
}

void ClearPeace()
{
    WarScreens& hooks = WarManager::Screens;
    hooks.hideWarPanel = nullptr;
    hooks.showPeaceTalks = nullptr;
    hooks.showPeaceOffer = nullptr;
    hooks.showPeaceAnswer = nullptr;
    hooks.handReleasedNations = nullptr;
    hooks.isOfferBlocked = nullptr;
    hooks.isBlockingPanelShown = nullptr;
}
} // namespace Game::ScreenHooks
