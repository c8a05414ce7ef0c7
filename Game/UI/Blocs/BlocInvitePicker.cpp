/*
 * Runs a picking on the map, from Begin to Confirm, Cancel or a hiding of the window. A non-null
 * leadership marks a picking in progress: Begin sets it, clicks toggle nations through it, and End
 * clears it and puts the clock and map mode back. Confirm and Cancel settle the selection first,
 * then call End and Finish, because after End there is no leadership left to ask.
 */
#include "Game/UI/Blocs/BlocInvitePicker.h"

#include "Game/Data/FloatSettings.h"
#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/PickWindowClock.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Provinces/ProvinceChoiceWindow.h"
#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// The cast is unchecked: it holds because the subscriptions here pass a BlocInvitePicker as the
// listener.
void InvitePickerClicked(scriptrt::ManagedObject* listener, ProvinceView* view)
{
    static_cast<BlocInvitePicker*>(listener)->OnProvinceClicked(view);
}

void InvitePickerRefreshMap()
{
    if (MapModeController* modes = ProvinceChoiceWindow::GetMapModeController())
        modes->Refresh();
}
} // namespace

void BlocInvitePicker::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetBlocInvitePicker(this);
}

void BlocInvitePicker::Begin(BlocLeadership* picking, GameWindowBase* returnTo)
{
    if (picking == nullptr)
        return;
    // A second begin without an end keeps the mode and the clock the first one found.
    const bool fresh = leadership == nullptr;
    leadership = picking;
    returnWindow = returnTo;
    MapCameraController* camera = ProvinceChoiceWindow::GetCamera();
    if (camera != nullptr)
    {
        // Removed before it is added, so that a second Begin does not subscribe twice; one click
        // would then toggle its owner in and straight out again.
        camera->ProvinceClicked.Remove(this, &InvitePickerClicked);
        camera->ProvinceClicked.Add(this, &InvitePickerClicked);
    }
    OnProvinceClicked(nullptr);
    if (fresh)
    {
        MapModeController& modes = Checked::Ref(ProvinceChoiceWindow::GetMapModeController(), "the map modes");
        // Read before the mode changes, and only on a fresh begin. With the map in mode 7 this
        // saves 7 and sets 11; a second Begin that saved again would store 11, and End would leave
        // the map in the picking mode.
        savedMapMode = modes.GetMode();
        modes.SetMode(kPickingMapMode);
        modes.Refresh();
        PickWindowClock::Hold(*this);
    }
    if (VantoEngine::IsAlive(confirmButton))
        NationComponent::SetActiveIfChanged(confirmButton->get_gameObject(), false);
    Show();
}

void BlocInvitePicker::OnProvinceClicked(ProvinceView* view)
{
    if (leadership != nullptr && VantoEngine::IsAlive(view) && view->GetProvince() != nullptr)
        leadership->ToggleSelection(view->GetProvince()->GetOwner());
    RefreshCount();
    InvitePickerRefreshMap();
    if (VantoEngine::IsAlive(confirmButton))
        NationComponent::SetActiveIfChanged(confirmButton->get_gameObject(),
                                            leadership != nullptr && leadership->GetSelectionCount() > 0);
}

void BlocInvitePicker::RefreshCount()
{
    if (leadership == nullptr || !VantoEngine::IsAlive(countLabel))
        return;
    // The count goes in first and the capacity second: two nations picked with room for four fill
    // the format with 2, then 4.
    countLabel->set_text(ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(Keys::kBlocInviteCountFormat)),
                                          ScreenText::Chars(ScreenText::Number(leadership->GetSelectionCount())),
                                          ScreenText::Chars(ScreenText::Number(leadership->GetSelectionCapacity()))));
}

void BlocInvitePicker::Confirm()
{
    if (leadership != nullptr)
        leadership->ConfirmSelection();
    End();
    if (FloatSettings* settings = NationComponent::GetSettings())
        settings->PlaySound(settings->GetConfirmSound());
    Finish();
}

void BlocInvitePicker::Cancel()
{
    if (leadership != nullptr)
        leadership->CancelSelection();
    End();
    Finish();
}

void BlocInvitePicker::End()
{
    // Confirm and Cancel reach this twice, once directly and once through Hide and OnHiding. The
    // second call stops here, so the hold is not released again, nor the map mode set again.
    if (leadership == nullptr)
        return;
    if (MapCameraController* camera = ProvinceChoiceWindow::GetCamera())
        camera->ProvinceClicked.Remove(this, &InvitePickerClicked);
    leadership = nullptr;
    PickWindowClock::Release(*this);
    if (MapModeController* modes = ProvinceChoiceWindow::GetMapModeController())
    {
        modes->SetMode(savedMapMode);
        modes->Refresh();
    }
}

void BlocInvitePicker::OnHiding()
{
    GameWindowBase::OnHiding();
    End();
}

void BlocInvitePicker::OnDestroy()
{
    // A subscription left behind would call InvitePickerClicked with a destroyed picker.
    if (MapCameraController* camera = ProvinceChoiceWindow::GetCamera())
        camera->ProvinceClicked.Remove(this, &InvitePickerClicked);
    GameWindowBase::OnDestroy();
}

void BlocInvitePicker::Finish()
{
    // The field is emptied before the window is shown, so a Begin made during that Show keeps the
    // return window it sets.
    Hide();
    GameWindowBase* window = returnWindow;
    returnWindow = nullptr;
    if (VantoEngine::IsAlive(window))
        window->Show();
}

SCRIPTRT_CLASS(BlocInvitePicker, "Game.dll", "Game", "BlocInvitePicker", GameWindowBase)
{
    using Self = BlocInvitePicker;
    c.AddField("countLabel", &Self::countLabel);
    c.AddField("confirmButton", &Self::confirmButton);
    c.AddField("savedMapMode", &Self::savedMapMode);
    // The window's buttons are built with these method names as strings, so a rename has to be
    // made in both places.
    c.AddMethod<&Self::Confirm>("Confirm");
    c.AddMethod<&Self::Cancel>("Cancel");
}
} // namespace Game
