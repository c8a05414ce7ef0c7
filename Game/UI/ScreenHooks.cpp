#include "Game/UI/ScreenHooks.h"

#include <algorithm>

#include "Game/Data/FloatSettings.h"
#include "Game/Data/Keys.h"
#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/ProposalDetails.h"
#include "Game/Diplomacy/Events/EventReport.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Rebellions/RebellionStartContext.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/WarModuleHost.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Map/ProvinceSelection.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/PopupScreens.h"
#include "Game/Rules/Tutorials/TutorialManager.h"
#include "Game/UI/Blocs/BlocProposalWindow.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenLink.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Items/ItemRequestWindow.h"
#include "Game/UI/Nation/NationRecordWindow.h"
#include "Game/UI/Nation/StoredNationEditWindow.h"
#include "Game/UI/Peace/PeaceWindow.h"
#include "Game/UI/Peace/ProvincePickWindow.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Popups/ScenarioEventPopup.h"
#include "Game/UI/War/WarActionResultWindow.h"
#include "Game/UI/War/WarDeclarationWindow.h"
#include "Game/UI/War/WarMarkerLayer.h"
#include "Game/UI/War/WarModuleWindow.h"
#include "Game/UI/War/WarNoticeWindow.h"
#include "Game/UI/War/WarWindow.h"
#include "ScriptingAPI/Graphics/Sprite.h"

namespace Game::ScreenHooks
{
namespace
{
// Every message the model posts stops the clock while it is up.
constexpr bool kModelMessagesPause = true;

template <auto Function, class Target> PopupAction* Action(Target* target)
{
    return static_cast<PopupAction*>(scriptrt::DelegateFromFunction<Function>(PopupAction::StaticClass(), target));
}

void AnswerYes(NotificationAction* asker)
{
    asker->Answer(true);
}
void AnswerNo(NotificationAction* asker)
{
    asker->Answer(false);
}
// The war's own manager opens it: the one that declared it, whichever the session holds.
void OpenLink(War* war)
{
    WarManager* wars = war->GetManager();
    if (VantoEngine::IsAlive(wars))
        wars->OpenPlayerLink(war);
}
void OpenFront(WarFront* front)
{
    if (WarManager::Screens.openFrontScreen != nullptr)
        WarManager::Screens.openFrontScreen(front);
}
void ReleaseWindow(WarOperation* operation)
{
    operation->ReleaseWarWindow();
}
void ShowInWindow(WarOperation* operation)
{
    operation->ShowInWarWindow();
}
void ConfirmRebellion(RebellionStartContext* context)
{
    context->Confirm();
}
void AcceptProposal(ProposalAnswer* answer)
{
    answer->Accept();
}
void DeclineProposal(ProposalAnswer* answer)
{
    answer->Decline();
}
void FocusOrder(ItemOrder* order)
{
    ItemRegistryEntry::FocusResult(order);
}
void FocusCapitalOf(Nation* nation)
{
    ItemRegistryEntry::FocusCapital(nation);
}
void CenterOnBuilding(Province* province)
{
    BuildingDefinition::CenterOnProvince(province);
}
// A message with a second button named by the caption (none without one) that runs the action.
void MessageWithButton(PopupAction* button, scriptrt::String* title, scriptrt::String* text, scriptrt::String* caption,
                       VantoEngine::Sprite* image = nullptr)
{
    PopupMessage* shown = PopupWindow::ShowMessage(nullptr, title, text, 0, kModelMessagesPause, image, caption);
    if (shown != nullptr && caption != nullptr && button != nullptr)
        shown->SetSecondAction(button);
}

WarNoticeWindow* WarNotice()
{
    PanelManager* panels = PanelManager::GetInstance();
    return VantoEngine::IsAlive(panels) ? dynamic_cast<WarNoticeWindow*>(panels->GetWarNoticeWindow()) : nullptr;
}

void ShowInWarWindow(WarFront* front)
{
    if (WarWindow* window = WarWindow::Find(false))
        window->ShowLink(front);
}

void HideWarWindow()
{
    if (WarWindow* window = WarWindow::Find(true))
        window->Hide();
}

FloatSettings* SessionSettings()
{
    GameSession* session = GameSession::GetCurrent();
    FloatSettings* settings = session != nullptr ? session->GetFloatSettings() : nullptr;
    return VantoEngine::IsAlive(settings) ? settings : nullptr;
}

void PlayWarMusic()
{
    if (FloatSettings* settings = SessionSettings())
        settings->PlayThirdPlaylist();
}

// The game's music again once the player's last front closed, unless the war window holds the war's.
void PlayGameMusic()
{
    if (FloatSettings* settings = SessionSettings(); settings != nullptr && settings->IsNormalMusicAllowed())
        settings->PlaySecondPlaylist();
}

PopupMessage* Message(PopupAction* confirm, scriptrt::String* title, scriptrt::String* text, int32_t icon)
{
    return PopupWindow::ShowMessage(confirm, title, text, icon, kModelMessagesPause, nullptr, nullptr);
}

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
StoredNationEditWindow* ReleasedNationsWindow()
{
    PanelManager* panels = PanelManager::GetInstance();
    auto* window = dynamic_cast<StoredNationEditWindow*>(
        VantoEngine::IsAlive(panels) ? panels->GetStoredNationEditWindow() : nullptr);
    return VantoEngine::IsAlive(window) ? window : nullptr;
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
    if (WarFront* front = war->GetLink();
        front != nullptr && !front->IsFirstSideDecisive() && !front->IsSecondSideDecisive())
        ShowInWarWindow(front);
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

void InstallPopups()
{
    PopupScreens::Hooks.showMessage = [](scriptrt::String* title, scriptrt::String* message)
    { Message(nullptr, title, message, 0); };
    PopupScreens::Hooks.showChoice =
        [](scriptrt::String* title, scriptrt::String* message, int32_t, bool choice, NotificationAction* asker)
    {
        if (choice)
            PopupWindow::ShowChoice(Action<&AnswerYes>(asker), Action<&AnswerNo>(asker), title, message, 0,
                                    kModelMessagesPause, nullptr);
        else
            Message(Action<&AnswerYes>(asker), title, message, 0);
    };
}

void InstallWars()
{
    WarScreens& hooks = WarManager::Screens;
    hooks.showMessage = [](scriptrt::String* title, scriptrt::String* text, int32_t style, int32_t)
    { Message(nullptr, title, text, style); };
    hooks.showDeclaredOnPlayer = [](War* war, scriptrt::String* title, scriptrt::String* text, int32_t style)
    { Message(Action<&OpenLink>(war), title, text, style); };
    hooks.showFrontMessage = [](WarFront* front, scriptrt::String* title, scriptrt::String* text, int32_t style,
                                int32_t) { Message(Action<&OpenFront>(front), title, text, style); };
    hooks.showOperationOutcome = [](WarOperation* operation, scriptrt::String* title, scriptrt::String* text,
                                    scriptrt::String* resourceKey, int32_t style, bool offerShow)
    {
        PopupMessage* message =
            PopupWindow::ShowMessage(Action<&ReleaseWindow>(operation), title, text, style, kModelMessagesPause,
                                     nullptr, offerShow ? TextTable::LookUp(resourceKey) : nullptr);
        if (offerShow)
            message->SetSecondAction(Action<&ShowInWindow>(operation));
    };
    hooks.showRebellionConfirmation =
        [](RebellionStartContext* context, scriptrt::String* title, scriptrt::String* text, int32_t style)
    { Message(Action<&ConfirmRebellion>(context), title, text, style); };
    hooks.showLinkPanel = [](WarFront* front)
    {
        if (WarNoticeWindow* notice = WarNotice())
            notice->Open(front);
    };
    hooks.isLinkPanelShown = []
    {
        WarNoticeWindow* notice = WarNotice();
        return notice != nullptr && notice->IsShown();
    };
    hooks.warWindowLink = []() -> WarFront*
    {
        WarWindow* window = WarWindow::Find(true);
        return window != nullptr ? window->GetLink() : nullptr;
    };
    hooks.setWarWindowBusy = [](bool busy)
    {
        if (WarWindow* window = WarWindow::Find(true))
            window->SetBusy(busy);
    };
    hooks.showInWarWindow = &ShowInWarWindow;
    // A war alert's click on a fighting front; peace talks put the war window away.
    hooks.showWarPanel = &ShowInWarWindow;
    hooks.hideWarPanel = []
    {
        // Peace talks opened from the war window go back to it.
        if (PeaceWindow* peace = PeaceWindow::Find(); peace != nullptr && WarWindow::Find(true) != nullptr)
            peace->SetWarWindowPutAway(true);
        HideWarWindow();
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
    hooks.showWarActionResult = [](Nation* actor, Nation* target, int32_t amount, WarAction* action, bool success,
                                   scriptrt::List<scriptrt::String*>* effectTexts, float value)
    {
        PanelManager* panels = PanelManager::GetInstance();
        auto* window =
            panels != nullptr ? dynamic_cast<WarActionResultWindow*>(panels->GetWarActionResultWindow()) : nullptr;
        if (VantoEngine::IsAlive(window))
            window->Show(actor, target, amount, action, success, effectTexts, value);
    };
    hooks.showDeclareWarPanel = [](Nation* attacker, Nation* target, War* preview)
    {
        PanelManager* panels = PanelManager::GetInstance();
        auto* window = dynamic_cast<WarDeclarationWindow*>(
            VantoEngine::IsAlive(panels) ? panels->GetWarDeclarationWindow() : nullptr);
        if (VantoEngine::IsAlive(window))
            window->Show(attacker, target, preview);
    };
    // The army's markers go to the war module window's layer (none before the window started).
    WarModuleHost::Screens.setMarker = [](Nation* nation, bool wanted)
    {
        WarModuleWindow* window = WarModuleWindow::Find();
        if (window != nullptr && VantoEngine::IsAlive(window->markerLayer))
            window->markerLayer->SetMarker(nation, wanted);
    };
    // The war window is the front screen: a side's action switched on shows in it at once.
    hooks.isFrontScreenShown = [] { return WarWindow::Find(true) != nullptr; };
    // A front of the player's war that starts fighting opens it; an outcome's popup puts it away.
    hooks.openFrontScreen = &ShowInWarWindow;
    hooks.closeFrontScreen = &HideWarWindow;
    hooks.refreshFrontScreen = [](WarFront* front)
    {
        WarWindow* window = WarWindow::Find(true);
        if (window != nullptr && window->GetLink() == front)
            window->RefreshContent();
    };
    // The player's war events play the war's music; the end of its last front the game's again.
    hooks.playWarPlaylist = &PlayWarMusic;
    hooks.startWarMusic = &PlayWarMusic;
    hooks.startGameMusic = &PlayGameMusic;
}

void InstallBlocsCouncilItems()
{
    BlocManager::Screens.showMessage =
        [](scriptrt::String* title, scriptrt::String* text, int32_t style, int32_t, VantoEngine::Object* image)
    {
        PopupWindow::ShowMessage(nullptr, title, text, style, kModelMessagesPause,
                                 dynamic_cast<VantoEngine::Sprite*>(image), nullptr);
    };
    BlocManager::Screens.showChoice =
        [](scriptrt::String* title, scriptrt::String* text, int32_t style, int32_t, ProposalAnswer* answer)
    {
        PopupWindow::ShowChoice(Action<&AcceptProposal>(answer), Action<&DeclineProposal>(answer), title, text, style,
                                kModelMessagesPause, nullptr);
    };
    BlocManager::Screens.showProposalPanel = [](ProposalDetails* details)
    {
        PanelManager* panels = PanelManager::GetInstance();
        auto* window =
            dynamic_cast<BlocProposalWindow*>(VantoEngine::IsAlive(panels) ? panels->GetBlocProposalScreen() : nullptr);
        if (VantoEngine::IsAlive(window))
            window->Show(details);
    };
    ResolutionManager::Screens.showMessage = [](scriptrt::String* title, scriptrt::String* message, int32_t,
                                                int32_t icon) { Message(nullptr, title, message, icon); };
    ItemRegistry::Screens.showMessage = [](scriptrt::String* title, scriptrt::String* message, scriptrt::String*,
                                           VantoEngine::Sprite* picture,
                                           scriptrt::List<NationActionDefinition*>* effects, ItemOrder* result)
    {
        if (PopupWindow* popup = WindowQueue::GetPopupWindow())
            popup->SetNextExtras(effects, nullptr, nullptr);
        PopupWindow::ShowMessage(result != nullptr ? Action<&FocusOrder>(result) : nullptr, title, message, 0,
                                 kModelMessagesPause, picture, nullptr);
    };
    ItemRegistry::Screens.showCapitalMessage = [](scriptrt::String* title, scriptrt::String* message,
                                                  VantoEngine::Sprite* picture, scriptrt::String* caption,
                                                  Nation* capitalOf)
    {
        MessageWithButton(capitalOf != nullptr ? Action<&FocusCapitalOf>(capitalOf) : nullptr, title, message, caption,
                          picture);
    };
    BuildingDefinition::Screens.showCompletion = [](scriptrt::String* title, scriptrt::String* message,
                                                    scriptrt::String* imageName, scriptrt::String* caption,
                                                    Province* province)
    {
        // The building's picture by name from the definition database's icons; none without one.
        const GameSession* session = GameSession::GetCurrent();
        const DefinitionDatabase* database = session != nullptr ? session->GetDefinitionDatabase() : nullptr;
        MessageWithButton(province != nullptr ? Action<&CenterOnBuilding>(province) : nullptr, title, message, caption,
                          database != nullptr ? database->FindIcon(imageName) : nullptr);
    };
    ItemRegistry::Screens.showPanel = [](ItemRequest* request)
    {
        PanelManager* panels = PanelManager::GetInstance();
        auto* window =
            VantoEngine::IsAlive(panels) ? dynamic_cast<ItemRequestWindow*>(panels->GetItemRequestWindow()) : nullptr;
        if (VantoEngine::IsAlive(window))
            window->ShowRequest(request);
    };
}

GameWindowBase* SavingNotice()
{
    PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* window = VantoEngine::IsAlive(panels) ? panels->GetSavingNoticeWindow() : nullptr;
    return VantoEngine::IsAlive(window) ? window : nullptr;
}

// The player's stage period waiting for its choice: its record window over the player, the clock stopped
// until a choice.
void ShowPeriodChoice(Nation* nation)
{
    PanelManager* panels = PanelManager::GetInstance();
    auto* window =
        dynamic_cast<NationRecordWindow*>(VantoEngine::IsAlive(panels) ? panels->GetNationRecordWindow() : nullptr);
    if (VantoEngine::IsAlive(window))
        window->ShowPeriodChoice(nation);
}

void ClosePeriodChoice()
{
    PanelManager* panels = PanelManager::GetInstance();
    auto* window =
        dynamic_cast<NationRecordWindow*>(VantoEngine::IsAlive(panels) ? panels->GetNationRecordWindow() : nullptr);
    if (VantoEngine::IsAlive(window))
        window->ClosePeriodChoice();
}

// A load replaces the game every open screen shows: they close over it, the loaded game's start puts
// its own questions up again.
void CloseGameScreens()
{
    if (PanelManager* panels = PanelManager::GetInstance(); VantoEngine::IsAlive(panels))
        panels->CloseGameWindows();
    if (ScenarioEventPopupHolder* holder = ScenarioEventPopupHolder::GetCurrent();
        holder != nullptr && VantoEngine::IsAlive(holder->popup))
        holder->popup->Close();
}

void InstallEvents()
{
    SaveGameManager::Screens.showSavingNotice = []
    {
        if (GameWindowBase* window = SavingNotice())
            window->Show();
    };
    SaveGameManager::Screens.hideSavingNotice = []
    {
        if (GameWindowBase* window = SavingNotice())
            window->Hide();
    };
    SaveGameManager::Screens.closeGameScreens = &CloseGameScreens;
    ScenarioEventManager::Screens.showEvent = [](ScenarioEventDefinition* definition, Nation*)
    { ScenarioEventPopupHolder::OpenFor(definition); };
    ScenarioEventManager::Screens.isEventShown = &ScenarioEventPopupHolder::IsShowing;
    Nation::Screens.showPeriodChoice = &ShowPeriodChoice;
    Nation::Screens.closePeriodChoice = &ClosePeriodChoice;
    EventReport::Screens.refreshPanel = []
    {
        PanelManager* panels = PanelManager::GetInstance();
        GameWindowBase* window = VantoEngine::IsAlive(panels) ? panels->GetNationModuleWindow() : nullptr;
        if (VantoEngine::IsAlive(window))
            window->RefreshItems();
    };
}
} // namespace

void Install()
{
    InstallPopups();
    InstallWars();
    InstallBlocsCouncilItems();
    InstallEvents();
    TutorialManager::Screens.openScreen = [](scriptrt::String* screenId)
    {
        if (ScreenLinkRegistry* links = ScreenLinkRegistry::GetInstance())
            links->Open(screenId);
    };
    ProvinceSelection::Screens.showReleaseResult = [](scriptrt::List<NationDefinition*>* released)
    {
        if (StoredNationEditWindow* window = ReleasedNationsWindow())
            window->ShowDefinitions(released);
    };
}

void Clear()
{
    PopupScreens::Hooks.showMessage = nullptr;
    PopupScreens::Hooks.showChoice = nullptr;
    WarScreens& hooks = WarManager::Screens;
    hooks.showMessage = nullptr;
    hooks.showDeclaredOnPlayer = nullptr;
    hooks.showFrontMessage = nullptr;
    hooks.showOperationOutcome = nullptr;
    hooks.showRebellionConfirmation = nullptr;
    hooks.showLinkPanel = nullptr;
    hooks.isLinkPanelShown = nullptr;
    hooks.warWindowLink = nullptr;
    hooks.setWarWindowBusy = nullptr;
    hooks.showInWarWindow = nullptr;
    hooks.showWarPanel = nullptr;
    hooks.hideWarPanel = nullptr;
    hooks.showPeaceTalks = nullptr;
    hooks.showPeaceOffer = nullptr;
    hooks.showPeaceAnswer = nullptr;
    hooks.handReleasedNations = nullptr;
    hooks.isOfferBlocked = nullptr;
    hooks.showWarActionResult = nullptr;
    hooks.showDeclareWarPanel = nullptr;
    hooks.isFrontScreenShown = nullptr;
    hooks.openFrontScreen = nullptr;
    hooks.closeFrontScreen = nullptr;
    WarModuleHost::Screens.setMarker = nullptr;
    hooks.refreshFrontScreen = nullptr;
    hooks.playWarPlaylist = nullptr;
    hooks.startWarMusic = nullptr;
    hooks.startGameMusic = nullptr;
    BlocManager::Screens.showMessage = nullptr;
    BlocManager::Screens.showChoice = nullptr;
    BlocManager::Screens.showProposalPanel = nullptr;
    ResolutionManager::Screens.showMessage = nullptr;
    ItemRegistry::Screens.showMessage = nullptr;
    ItemRegistry::Screens.showPanel = nullptr;
    ItemRegistry::Screens.showCapitalMessage = nullptr;
    BuildingDefinition::Screens.showCompletion = nullptr;
    ScenarioEventManager::Screens.showEvent = nullptr;
    ScenarioEventManager::Screens.isEventShown = nullptr;
    Nation::Screens.showPeriodChoice = nullptr;
    Nation::Screens.closePeriodChoice = nullptr;
    EventReport::Screens.refreshPanel = nullptr;
    SaveGameManager::Screens.showSavingNotice = nullptr;
    SaveGameManager::Screens.hideSavingNotice = nullptr;
    SaveGameManager::Screens.closeGameScreens = nullptr;
    TutorialManager::Screens.openScreen = nullptr;
    ProvinceSelection::Screens.showReleaseResult = nullptr;
}
} // namespace Game::ScreenHooks
