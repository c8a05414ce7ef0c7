// The war manager's messages, notices and front screens: the war notice, the war window, the action
// result and the declaration; the army's markers; the war's music; the unit stock's order and detail
// windows.

#include "Game/Data/FloatSettings.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Rebellions/RebellionStartContext.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/WarModuleHost.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/ScreenHookFamilies.h"
#include "Game/UI/War/UnitDetailWindow.h"
#include "Game/UI/War/UnitOrderWindow.h"
#include "Game/UI/War/WarActionResultWindow.h"
#include "Game/UI/War/WarDeclarationWindow.h"
#include "Game/UI/War/WarEffortRankingList.h"
#include "Game/UI/War/WarEffortWindow.h"
#include "Game/UI/War/WarMarkerLayer.h"
#include "Game/UI/War/WarModuleWindow.h"
#include "Game/UI/War/WarNoticeWindow.h"
#include "Game/UI/War/WarWindow.h"

namespace Game::ScreenHooks
{
namespace
{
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
} // namespace

void InstallWar()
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
    // A war alert's click on a fighting front.
    hooks.showWarPanel = &ShowInWarWindow;
    hooks.showWarActionResult = [](Nation* actor, Nation* target, int32_t amount, WarAction* action, bool success,
                                   scriptrt::List<scriptrt::String*>* effectTexts, float value)
    {
        PanelManager* panels = PanelManager::GetInstance();
        auto* window =
            panels != nullptr ? dynamic_cast<WarActionResultWindow*>(panels->GetWarActionResultWindow()) : nullptr;
        if (VantoEngine::IsAlive(window))
            window->ShowWhenTalksAllow(actor, target, amount, action, success, effectTexts, value);
    };
    hooks.showDeclareWarPanel = [](Nation* attacker, Nation* target, War* preview)
    {
        PanelManager* panels = PanelManager::GetInstance();
        auto* window = dynamic_cast<WarDeclarationWindow*>(
            VantoEngine::IsAlive(panels) ? panels->GetWarDeclarationWindow() : nullptr);
        if (VantoEngine::IsAlive(window))
            window->Show(attacker, target, preview);
    };
    // The army's markers go to the war module window's layer (none before the window started) and to the
    // war effort's ranking, which lists the nations whose armies are active.
    WarModuleHost::Screens.setMarker = [](Nation* nation, bool wanted)
    {
        WarModuleWindow* window = WarModuleWindow::Find();
        if (window != nullptr && VantoEngine::IsAlive(window->markerLayer))
            window->markerLayer->SetMarker(nation, wanted);
        WarEffortWindow* effort = WarEffortWindow::Find();
        if (effort != nullptr && VantoEngine::IsAlive(effort->rankingList))
            effort->rankingList->SetNationShown(nation, wanted);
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
    NationModuleHost::Screens.openOrderWindow = [](NationModuleHost& host, StockRecord& record, bool disband)
    {
        if (UnitOrderWindow* window = UnitOrderWindow::Find())
            window->Show(&host, &record, disband);
    };
    NationModuleHost::Screens.openUnitDetail = &UnitDetailWindow::OpenFor;
}

void ClearWar()
{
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
    NationModuleHost::Screens = {};
}
} // namespace Game::ScreenHooks
