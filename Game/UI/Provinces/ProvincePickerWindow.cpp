/*
 * Runs one picking from opening to the return of the caller's window. Open saves the map mode,
 * holds the clock and listens to the camera's province clicks; each click passes the excluded and
 * chosen lists and the limit to the map-mode controller, which edits the chosen list in place.
 * Confirming and hiding both end in Close, where the `closed` flag makes the cleanup run once per
 * opening. Hiding then starts the routine that brings the caller back.
 */
#include "Game/UI/Provinces/ProvincePickerWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/PickWindowClock.h"
#include "Game/UI/Provinces/ProvinceChoiceWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

namespace Game
{
namespace
{
// The event takes a plain function plus a listener, and removal names the same pair. The cast
// holds because only pickers are registered with this function.
void PickerClicked(scriptrt::ManagedObject* listener, ProvinceView* view, bool rightButton)
{
    static_cast<ProvincePickerWindow*>(listener)->OnProvinceClicked(view, rightButton);
}
} // namespace

void ProvincePickerWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetProvincePickerWindow(this);
}

GameSession* ProvincePickerWindow::GetSession()
{
    return ProvinceChoiceWindow::GetSession();
}

MapModeController* ProvincePickerWindow::GetMapModeController()
{
    return ProvinceChoiceWindow::GetMapModeController();
}

MapCameraController* ProvincePickerWindow::GetCamera()
{
    return ProvinceChoiceWindow::GetCamera();
}

void ProvincePickerWindow::Open(const GameList<Nation*>& excludedNations, ProvincePickerConfirm confirm,
                                int32_t newLimit, GameWindowBase* callerWindow)
{
    // Stored first because the other overload reads it for PickNations. Called directly, that
    // overload keeps the limit last set.
    limit = newLimit;
    Open(excludedNations, confirm, callerWindow);
}

void ProvincePickerWindow::Open(const GameList<Nation*>& excludedNations, ProvincePickerConfirm confirm,
                                GameWindowBase* callerWindow)
{
    MapModeController& modes = Checked::Ref(GetMapModeController(), "the map-mode controller");
    MapCameraController& camera = Checked::Ref(GetCamera(), "the map camera");
    returnWindow = callerWindow;
    Show();
    // A second open without a close in between keeps the mode and the clock the first one found.
    if (closed)
    {
        PickWindowClock::Hold(*this);
        savedMapMode = modes.GetMode();
    }
    else
        camera.ProvinceButtonClicked.Remove(this, &PickerClicked);
    closed = false;
    onConfirm = confirm;
    excluded = excludedNations;
    modes.SetMode(MapModeController::ProvincePick);
    modes.PickNations(excluded, nullptr, chosen, limit);
    // A reopened picker took its handler off above; heard twice, one click would choose a nation
    // and at once drop it again.
    camera.ProvinceButtonClicked.Add(this, &PickerClicked);
    UpdateConfirmButton();
}

void ProvincePickerWindow::OnProvinceClicked(ProvinceView* view, bool)
{
    if (!VantoEngine::IsAlive(view) || closed)
        return;
    Checked::Ref(GetMapModeController(), "the map-mode controller")
        .PickNations(excluded, view->GetProvince(), chosen, limit);
    UpdateConfirmButton();
}

void ProvincePickerWindow::Confirm()
{
    // A second tap while the window hides: the picking has ended and the caller has its answer.
    if (closed)
        return;
    // Answered before Close, which empties the list being handed over.
    if (onConfirm)
        onConfirm.function(onConfirm.target, chosen);
    Close(true);
}

void ProvincePickerWindow::OnHiding()
{
    GameWindowBase::OnHiding();
    Close(false);
    StartCoroutine(PickerReturnRoutine());
}

void ProvincePickerWindow::OnDestroy()
{
    if (MapCameraController* camera = GetCamera())
        camera->ProvinceButtonClicked.Remove(this, &PickerClicked);
    GameWindowBase::OnDestroy();
}

void ProvincePickerWindow::Close(bool hide)
{
    if (closed)
        return;
    // Set before Hide below, which leads through OnHiding back into Close(false); that inner call
    // must return at once.
    closed = true;
    excluded.clear();
    if (MapModeController* modes = GetMapModeController())
        modes->SetMode(savedMapMode);
    chosen.clear();
    if (MapCameraController* camera = GetCamera())
        camera->ProvinceButtonClicked.Remove(this, &PickerClicked);
    if (hide)
        Hide();
    PickWindowClock::Release(*this);
}

void ProvincePickerWindow::UpdateConfirmButton()
{
    if (VantoEngine::IsAlive(confirmButton))
        confirmButton->SetActive(!chosen.empty());
}

scriptrt::Enumerator ProvincePickerWindow::PickerReturnRoutine()
{
    // The first wait ends with the current frame, the second with the next: hidden in frame 10,
    // the caller's window returns at the end of frame 11.
    co_yield VantoEngine::WaitForEndOfFrame::New();
    co_yield VantoEngine::WaitForEndOfFrame::New();
    if (VantoEngine::IsAlive(returnWindow))
    {
        // The field is cleared before Show, so a picker reopened from within that call keeps its
        // new return window.
        GameWindowBase* window = returnWindow;
        returnWindow = nullptr;
        window->Show();
    }
    else
        returnWindow = nullptr;
}

SCRIPTRT_CLASS(ProvincePickerWindow, "Game.dll", "Game", "ProvincePickerWindow", GameWindowBase)
{
    using Self = ProvincePickerWindow;
    c.AddField("confirmButton", &Self::confirmButton);
    c.AddMethod<&Self::Confirm>("Confirm");
    // The close button.
    c.AddMethod<&Self::Hide>("Hide");
}
} // namespace Game
