/*
 * Runs the map-mode strip: it switches the controller's mode, lights the matching button and shows
 * the info box and text that belong to the mode. The mode itself lives in the current
 * MapModeController, and the selected province and focused nation in the live map camera; the
 * window reads both afresh at each use. A mode change goes through SetMapMode, which opens or
 * closes the boxes, while a province click goes through UpdateInfo, which mainly rewrites the
 * labels. OnStart subscribes to the camera's click event and OnDestroy unsubscribes.
 */
#include "Game/UI/Map/MapModeWindow.h"

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/KindTwentyOneModule.h"
#include "Game/Modules/NationFactorRecord.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/StateToggle.h"
#include "Game/UI/Nation/ModuleEntryList.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/TextFormatting.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// A free function, so that Add and Remove can name the same listener and callback pair. The cast
// holds because the window subscribes with itself as the listener.
void StripProvinceTapped(scriptrt::ManagedObject* listener, ProvinceView* view)
{
    static_cast<MapModeWindow*>(listener)->OnProvinceClicked(view);
}

// Leaves a label alone when it already shows the text, so repeated refreshes with the same values
// write nothing.
void SetTextIfChanged(VantoEngine::UI::Text* label, scriptrt::String* text)
{
    if (VantoEngine::IsAlive(label) && !scriptrt::StringEquals(label->get_text(), text))
        label->set_text(text);
}

// Returns the number as a string of its own, so several can be passed to one ScreenText::Fill
// call.
std::u16string FormatNumber(scriptrt::String* numberFormat, float value)
{
    std::u16string number;
    scriptrt::AppendFormattedNumber(number, static_cast<double>(value), true, ScreenText::Chars(numberFormat));
    return number;
}
} // namespace

// A null toggle is accepted here, but HighlightModeButton requires one for each button in the
// list.
MapModeButton* MapModeButton::New(int32_t mode, StateToggle* toggle)
{
    auto* button = static_cast<MapModeButton*>(scriptrt::ObjectNew(StaticClass()));
    button->mode = mode;
    button->toggle = toggle;
    return button;
}

void MapModeWindow::Construct()
{
    modeButtons = scriptrt::List<MapModeButton*>::New();
    numberFormat = scriptrt::StringNew(Keys::kMapModeNumberFormat);
}

void MapModeWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetMapModeWindow(this);
}

void MapModeWindow::OnStart()
{
    // Straight to the default mode: the strip's own switch would be refused in a locked mode.
    if (MapModeController* controller = Controller())
    {
        // The mode is set before the highlight, because HighlightModeButton reads the controller's
        // mode to choose the info box.
        controller->mode = MapModeController::kDefaultMode;
        HighlightModeButton(MapModeController::kDefaultMode);
    }
    if (MapCameraController* camera = GameSession::GetLiveMapCamera())
    {
        // Removing first keeps a single subscription if this runs again; otherwise one click would
        // update the info twice.
        camera->ProvinceClicked.Remove(this, &StripProvinceTapped);
        camera->ProvinceClicked.Add(this, &StripProvinceTapped);
    }
}

void MapModeWindow::OnDestroy()
{
    GameWindowBase::OnDestroy();
    if (MapCameraController* camera = GameSession::GetLiveMapCamera())
        camera->ProvinceClicked.Remove(this, &StripProvinceTapped);
}

// Applies the current mode again to bring buttons and info box up to date. In a locked mode
// SetMapMode refuses, so nothing is refreshed.
void MapModeWindow::RefreshMode()
{
    if (MapModeController* controller = Controller())
        SetMapMode(controller->GetMode());
}

void MapModeWindow::SetMapMode(int32_t mode)
{
    MapModeController* controller = Controller();
    // The check is on the mode being left, not the one asked for: a locked mode can be entered
    // from here but not left through the strip.
    if (controller == nullptr || !IsModeSwitchAllowed(controller->GetMode()))
        return;
    // The controller changes first, since HighlightModeButton takes the info box's mode from it
    // and not from its argument.
    controller->SetMode(mode);
    HighlightModeButton(mode);
    ShowModeInfo(mode);
}

bool MapModeWindow::IsModeSwitchAllowed(int32_t mode)
{
    return std::find(kLockedModes.begin(), kLockedModes.end(), mode) == kLockedModes.end();
}

void MapModeWindow::HighlightModeButton(int32_t mode)
{
    ShowModeInfo(Checked::Ref(Controller(), "the map-mode controller").GetMode());
    for (int32_t i = 0; i < modeButtons->Count(); ++i)
    {
        MapModeButton* button = (*modeButtons)[i];
        // Every toggle is set, not only the new one, so the previously lit button goes out.
        Checked::Ref(button->toggle, "a map-mode button's toggle").SetState(button->mode == mode);
    }
}

void MapModeWindow::OnProvinceClicked(ProvinceView* view)
{
    static_cast<void>(view); // the camera has moved the selection and the focus already
    UpdateInfo();
}

void MapModeWindow::ShowModeInfo(int32_t mode)
{
    MapCameraController* camera = GameSession::GetLiveMapCamera();
    Province* province = camera != nullptr ? camera->GetSelectedProvince() : nullptr;
    // Without a selected province that has a live view, the boxes stay as they were, whatever the
    // mode.
    if (province == nullptr || !VantoEngine::IsAlive(province->GetView()))
        return;
    // All three boxes close before one is opened, so at most one shows. Modes without a box, and
    // the early return below, leave them all closed.
    NationComponent::SetActiveIfChanged(relationInfo, false);
    NationComponent::SetActiveIfChanged(modeFiveInfo, false);
    NationComponent::SetActiveIfChanged(provinceInfo, false);
    if (mode == kRelationMode)
    {
        NationComponent::SetActiveIfChanged(relationInfo, true);
        if (VantoEngine::IsAlive(relationPanel))
            relationPanel->Refresh();
    }
    else if (mode == kProvinceMode)
    {
        const NationRelations* relations = GameSession::GetCurrent()->GetRelations();
        // With this flag a province whose unhappiness is 0 still gets its box; without it, only a
        // value above 0 does.
        const bool showsEmpty = relations != nullptr && relations->labelEmptyProvinces;
        // The rebellion risk is the unhappiness the rebellion manager compares with its threshold.
        if (province->GetUnhappiness() <= 0.0f && !showsEmpty)
            return;
        NationComponent::SetActiveIfChanged(provinceInfo, true);
        if (VantoEngine::IsAlive(provincePanel))
            provincePanel->Refresh();
    }
    else if (mode == kEconomyMode)
        NationComponent::SetActiveIfChanged(modeFiveInfo, true);
}

// Rewrites the label of the current mode for the focused nation or selected province. Without a
// focused nation the old text stays. Only the relation branch also opens or closes its box; the
// others leave that to ShowModeInfo.
void MapModeWindow::UpdateInfo()
{
    MapCameraController* camera = GameSession::GetLiveMapCamera();
    Nation* focused = camera != nullptr ? camera->GetFocusedNation() : nullptr;
    if (focused == nullptr)
        return;
    GameSession& session = *GameSession::GetCurrent();
    const int32_t mode = Checked::Ref(Controller(), "the map-mode controller").GetMode();
    if (mode == kProvinceMode)
    {
        Province* province = camera->GetSelectedProvince();
        if (province == nullptr)
        {
            SetTextIfChanged(provinceLabel, scriptrt::StringNew(Keys::kMapModeNoProvinceText));
            return;
        }
        const float risk = province->GetUnhappiness();
        const NationRelations* relations = session.GetRelations();
        // The same condition as in ShowModeInfo: where the box would stay closed, the label is not
        // rewritten.
        if (risk <= 0.0f && !(relations != nullptr && relations->labelEmptyProvinces))
            return;
        // The order of the arguments must match the format's placeholders: unhappiness, stability,
        // then the change in unhappiness, each scaled by percentFactor.
        SetTextIfChanged(
            provinceLabel,
            ScreenText::Fill(Keys::kMapModeProvinceFormat, FormatNumber(numberFormat, risk * percentFactor),
                             FormatNumber(numberFormat, province->GetStability() * percentFactor),
                             FormatNumber(numberFormat, province->GetUnhappinessChange() * percentFactor)));
    }
    else if (mode == kRelationMode)
    {
        Nation* player = session.GetPlayerNation();
        if (focused == player)
        {
            // A nation's relation with itself reads as the full 100, in a box that stays closed.
            const std::u16string full = FormatNumber(numberFormat, 100.0f);
            SetTextIfChanged(relationLabel, scriptrt::StringNewUTF16(full.data(), full.size()));
            NationComponent::SetActiveIfChanged(relationInfo, false);
            return;
        }
        // The player comes first and the focused nation second, so the text is asked for from the
        // player's side.
        SetTextIfChanged(relationLabel,
                         Checked::Ref(session.GetRelations(), "the nation relations").GetRelationText(player, focused));
        NationComponent::SetActiveIfChanged(relationInfo, true);
    }
    else if (mode == kEconomyMode)
    {
        const float value = EconomyValue(session.GetPlayerNation(), focused) * percentFactor;
        SetTextIfChanged(economyLabel,
                         ScreenText::Fill(Keys::kMapModeEconomyFormat, FormatNumber(numberFormat, value)));
    }
}

// The unscaled value behind the economy label. The player's own nation gives the module's value
// and another nation the total of its record; a dead player, a missing module or a missing record
// gives 0.
float MapModeWindow::EconomyValue(Nation* player, Nation* focused)
{
    const NationStateSet* states = Nation::IsAlive(player) ? player->GetStateSet() : nullptr;
    KindTwentyOneModule* module = states != nullptr ? KindTwentyOneModule::Of(states->GetKind21Module()) : nullptr;
    if (module == nullptr)
        return 0.0f;
    // The player's nation is answered before the record search, so it needs no record of itself.
    if (focused == player)
        return module->GetValue();
    const NationFactorRecord* record = module->FindRecord(focused);
    return record != nullptr ? record->GetTotal() : 0.0f;
}

void MapModeWindow::StoreReference(scriptrt::ManagedObject* sender, scriptrt::ManagedObject* widget)
{
    static_cast<void>(widget); // the strip is the widget's holder
    storedReference = sender;
}

MapModeController* MapModeWindow::Controller()
{
    // Looked up at each call and not cached, so the window follows whichever controller is
    // current. Callers must expect null.
    return MapModeController::GetCurrent();
}

SCRIPTRT_CLASS(MapModeButton, "Game.dll", "Game", "MapModeButton", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("mode", &MapModeButton::mode);
    c.AddField("toggle", &MapModeButton::toggle);
}

SCRIPTRT_CLASS(MapModeWindow, "Game.dll", "Game", "MapModeWindow", GameWindowBase)
{
    using Self = MapModeWindow;
    c.AddField("modeButtons", &Self::modeButtons);
    c.AddField("relationInfo", &Self::relationInfo);
    c.AddField("relationPanel", &Self::relationPanel);
    c.AddField("relationLabel", &Self::relationLabel);
    c.AddField("modeFiveInfo", &Self::modeFiveInfo);
    c.AddField("spareObject", &Self::spareObject);
    c.AddField("provinceInfo", &Self::provinceInfo);
    c.AddField("provincePanel", &Self::provincePanel);
    c.AddField("provinceLabel", &Self::provinceLabel);
    c.AddField("economyLabel", &Self::economyLabel);
    // Construct is registered as the managed constructor. It creates the button list and the
    // number format; the format is not among the registered fields, so this is where it gets its
    // value.
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::ShowMode1>("ShowMode1");
    c.AddMethod<&Self::ShowMode2>("ShowMode2");
    c.AddMethod<&Self::ShowMode3>("ShowMode3");
    c.AddMethod<&Self::ShowMode4>("ShowMode4");
    c.AddMethod<&Self::ShowMode5>("ShowMode5");
    c.AddMethod<&Self::ShowMode6>("ShowMode6");
    c.AddMethod<&Self::StoreReference>("StoreReference");
}
} // namespace Game
