/*
 * Runs one province pick on the map, from opening to the item request. Open stores the nations and
 * the kind, switches the map mode, listens to the camera's province clicks and holds the clock.
 * Each click goes through the kind's pick rule, whose answer becomes the choice and decides
 * whether the confirm button shows. Confirm makes the request and hides the window; hiding runs
 * Close, which undoes what Open set up. The open flag pairs the two, so the saved map mode is put
 * back once per opening.
 */
#include "Game/UI/Provinces/ProvinceChoiceWindow.h"

#include "Game/Data/FloatSettings.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/PickWindowClock.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// A plain function, so that Add and Remove can name the same listener and callback pair. The cast
// holds because this window only ever registers itself as the listener.
void ChoiceClicked(scriptrt::ManagedObject* listener, ProvinceView* view, bool rightButton)
{
    static_cast<ProvinceChoiceWindow*>(listener)->OnProvinceClicked(view, rightButton);
}

void SetText(VantoEngine::UI::Text* text, scriptrt::String* value)
{
    if (VantoEngine::IsAlive(text))
        text->set_text(value != nullptr ? value : scriptrt::StringNew(""));
}
} // namespace

void ProvinceChoiceWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetProvinceChoiceWindow(this);
}

GameSession* ProvinceChoiceWindow::GetSession()
{
    return GameSession::GetCurrent();
}

MapModeController* ProvinceChoiceWindow::GetMapModeController()
{
    // The controller of the session's world index: the one the map's views registered with.
    return MapModeController::GetCurrent();
}

MapCameraController* ProvinceChoiceWindow::GetCamera()
{
    return GameSession::GetLiveMapCamera();
}

// Kinds 0 and 1 share one map mode and differ only in the rule that RunRule picks.
int32_t ProvinceChoiceWindow::MapModeOf(int32_t kind)
{
    return kind == 2 ? MapModeController::CedableProvincePick : MapModeController::ProvincePick;
}

int32_t ProvinceChoiceWindow::KindForRequest(int32_t requestCode)
{
    switch (requestCode)
    {
    case kBorderRequestCode:
        return 0;
    case kListedRequestCode:
        return 1;
    case kCessionRequestCode:
        return 2;
    default:
        return -1;
    }
}

bool ProvinceChoiceWindow::OpenForRequest(int32_t requestCode, Nation* actor, Nation* target)
{
    // A code without a kind, such as 30, gives -1; the window lookup is then skipped and the
    // caller gets false.
    const int32_t openedKind = KindForRequest(requestCode);
    PanelManager* panels = PanelManager::GetInstance();
    auto* window = openedKind >= 0 && panels != nullptr
                       ? VantoEngine::TryCast<ProvinceChoiceWindow>(panels->GetProvinceChoiceWindow())
                       : nullptr;
    if (window == nullptr)
        return false;
    window->Open(openedKind, actor, target);
    return true;
}

void ProvinceChoiceWindow::Open(int32_t openedKind, Nation* first, Nation* second)
{
    // Both controllers are fetched before any field changes, and the mode to restore is read
    // before the SetMode calls below overwrite it.
    MapModeController& modes = Checked::Ref(GetMapModeController(), "the map-mode controller");
    MapCameraController& camera = Checked::Ref(GetCamera(), "the map camera");
    // A second open without a close in between keeps the mode and the clock found by the first.
    if (open)
        camera.ProvinceButtonClicked.Remove(this, &ChoiceClicked);
    else
        savedMapMode = modes.GetMode();
    firstNation = first;
    secondNation = second;
    kind = openedKind;
    // A reopen from kind 0 to kind 1 would ask for the map mode already set; passing through the
    // default mode makes it a change each time.
    modes.SetMode(MapModeController::kDefaultMode);
    modes.SetMode(MapModeOf(kind));
    chosenProvince = nullptr;
    // Run without a province to colour the candidates before the first click. It reads the kind
    // and both nations, so they must be set by now, and its result is not needed.
    RunRule(nullptr);
    camera.ProvinceButtonClicked.Add(this, &ChoiceClicked);
    UpdateConfirmButton();
    Show();
    // Tested before the flag is set below, so a reopen takes no second hold and the one release in
    // Close matches it.
    if (!open)
        PickWindowClock::Hold(*this);
    open = true;
    SetText(provinceText, nullptr);
    scriptrt::String* keys[] = {kind0TitleKey, kind1TitleKey, kind2TitleKey};
    // The range check guards the array index; a kind outside 0 to 2 gets an empty title.
    SetText(titleText, kind >= 0 && kind < 3 ? TextTable::LookUp(keys[kind]) : nullptr);
}

Province* ProvinceChoiceWindow::RunRule(Province* clicked)
{
    MapModeController& modes = Checked::Ref(GetMapModeController(), "the map-mode controller");
    switch (kind)
    {
    case 0:
        return modes.PickBorderProvince(firstNation, secondNation, clicked);
    case 1:
        return modes.PickListedProvince(firstNation, secondNation, clicked);
    default:
        return modes.PickCedableProvince(firstNation, secondNation, clicked);
    }
}

void ProvinceChoiceWindow::OnProvinceClicked(ProvinceView* view, bool)
{
    if (VantoEngine::IsAlive(view))
    {
        Province* clicked = view->GetProvince();
        // With A chosen, a click on A passes null to the rule and the choice goes; a click on B
        // passes B and takes whatever the rule returns, null when B may not be chosen. The rule
        // runs either way, so the map is recoloured on each click.
        chosenProvince = RunRule(clicked == chosenProvince ? nullptr : clicked);
        UpdateConfirmButton();
    }
    // Outside the check on the view: a click without a live view keeps the choice and merely
    // writes its name again.
    SetText(provinceText, chosenProvince != nullptr ? chosenProvince->GetName() : nullptr);
}

void ProvinceChoiceWindow::UpdateConfirmButton()
{
    if (VantoEngine::IsAlive(confirmButton))
        confirmButton->SetActive(chosenProvince != nullptr);
}

void ProvinceChoiceWindow::Confirm()
{
    if (chosenProvince == nullptr)
        return;
    // Everything the request needs is fetched first, before the clock and the queue are let go.
    PanelManager& panels = Checked::Ref(PanelManager::GetInstance(), "the panel manager");
    WindowQueue& queue = Checked::Ref(panels.GetWindowQueue(), "the window queue");
    GameSession& session = Checked::Ref(GetSession(), "the game session");
    ItemRegistry& items = Checked::Ref(session.GetItemRegistry(), "the item registry");
    // The hold goes back before the registry opens its request panel: the clock runs under it only when
    // it ran before the choice and no other window holds it.
    ReleaseClock();
    queue.SetLocked(false);
    ItemRequest* request = nullptr;
    // The kind alone picks the call and the request code: 0 sends 13 by way of OpenForNationById,
    // 1 sends 29, and the rest send 31. The last two also pass kNoAmount.
    switch (kind)
    {
    case 0:
        request = items.OpenForNationById(firstNation, secondNation, kBorderRequestCode);
        break;
    case 1:
        request = items.OpenForNation(firstNation, secondNation, kListedRequestCode, kNoAmount);
        break;
    default:
        request = items.OpenForNation(firstNation, secondNation, kCessionRequestCode, kNoAmount);
        break;
    }
    // The registry checks the start again (the ring's border button shows usable on the points alone,
    // and the points may have gone while the player chose): a refusal opens nothing, so it sounds denied.
    if (request == nullptr)
        if (FloatSettings* settings = NationComponent::GetSettings())
            settings->PlaySound(settings->GetDeniedSound());
    // Comes last because hiding runs Close, which clears the two nations the request has just
    // used. It happens after a refusal as well.
    Hide();
}

void ProvinceChoiceWindow::OnHiding()
{
    GameWindowBase::OnHiding();
    Close();
}

void ProvinceChoiceWindow::Close()
{
    // The window can be shown without Open, as OpenWindowButton does. Without this test, hiding it
    // then would force the map into the stale savedMapMode, which is 2 at the start.
    if (!open)
        return;
    open = false;
    firstNation = nullptr;
    secondNation = nullptr;
    // The controller and the camera are tested rather than required here, so a close with either
    // of them gone still clears the state and releases the clock.
    if (MapModeController* modes = GetMapModeController())
        modes->SetMode(savedMapMode);
    chosenProvince = nullptr;
    if (MapCameraController* camera = GetCamera())
        camera->ProvinceButtonClicked.Remove(this, &ChoiceClicked);
    PickWindowClock::Release(*this);
}

SCRIPTRT_CLASS(ProvinceChoiceWindow, "Game.dll", "Game", "ProvinceChoiceWindow", GameWindowBase)
{
    using Self = ProvinceChoiceWindow;
    c.AddField("confirmButton", &Self::confirmButton);
    c.AddField("provinceText", &Self::provinceText);
    c.AddField("titleText", &Self::titleText);
    c.AddField("kind0TitleKey", &Self::kind0TitleKey);
    c.AddField("kind1TitleKey", &Self::kind1TitleKey);
    c.AddField("kind2TitleKey", &Self::kind2TitleKey);
    // Registered by name, the way a button is bound to its handler; renaming the method must keep
    // this string in step with the scene.
    c.AddMethod<&Self::Confirm>("Confirm");
    // The close button.
    c.AddMethod<&Self::Hide>("Hide");
}
} // namespace Game
