/*
 * Ties a map marker to a province's level record and turns pointer events into a tooltip and a
 * question. Refresh derives the marker's visibility and colour from the record, and runs whenever
 * a record is set or a confirm comes back. A tap only asks: the popup's confirm returns through
 * ConfirmLevels to OnConfirm, the one place where the chain is completed. Hovering fills, shows
 * and anchors the shared tooltip, and the end of the hover hides it and lets the anchor go.
 */
#include "Game/UI/Map/ProvinceLevelMarker.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Provinces/ProvinceLevel.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Map/FilledSpriteQuad.h"
#include "Game/UI/Map/MarkerLift.h"
#include "Game/UI/Map/WarIndicator.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/ScreenHookFamilies.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"

namespace Game
{
namespace
{
// True only with a record, a current level and a level after it. Callers rely on this and read the
// record and its level without further null checks.
bool HasLaterLevel(const ProvinceLevelRecord* record)
{
    return record != nullptr && record->GetLevel() != nullptr && !record->GetLevel()->IsLast();
}

// A free function, because the popup's action is built from a function known at compile time plus
// the marker it is called with.
void ConfirmLevels(ProvinceLevelMarker* marker)
{
    marker->OnConfirm();
}

// Turns a destroyed panel into null, so callers need only a null test.
TooltipPanel* Tooltip()
{
    TooltipPanel* tooltip = NationComponent::GetTooltipPanel();
    return VantoEngine::IsAlive(tooltip) ? tooltip : nullptr;
}
} // namespace

void ProvinceLevelMarker::SetActiveIfChanged(VantoEngine::GameObject* gameObject, bool active)
{
    NationComponent::SetActiveIfChanged(gameObject, active);
}

void ProvinceLevelMarker::FitLift(float pitch)
{
    RaiseBelowName(get_transform(), drop, baseLift, pitch);
}

// Null is allowed and hides the marker.
void ProvinceLevelMarker::SetRecord(ProvinceLevelRecord* value)
{
    record = value;
    Refresh();
}

void ProvinceLevelMarker::Refresh()
{
    if (!HasLaterLevel(record))
    {
        SetActiveIfChanged(markerObject, false);
        return;
    }
    const bool target = VantoEngine::IsAlive(colourTarget);
    // Without a live quad to tint, the marker stays hidden even when a later level exists.
    SetActiveIfChanged(markerObject, target);
    if (!target)
        return;
    ShowPlate(colourTarget);
    colourTarget->SetTint(record->GetLevel()->GetColour());
}

void ProvinceLevelMarker::OnClick()
{
    // A missing owner stops the tap here, while a lack of money does not: the question still
    // opens, with the reason set below.
    if (!HasLaterLevel(record) || record->CheckCompletion() == ChainRefusal::NoOwner)
        return;
    PanelManager* panels = PanelManager::GetInstance();
    PopupWindow* popup = VantoEngine::IsAlive(panels) ? panels->GetPopupWindow() : nullptr;
    if (!VantoEngine::IsAlive(popup))
        return;
    scriptrt::String* cost = ScreenText::Number(record->GetRemainingCost());
    // Set before ShowChoice, since the refusal applies to the next question the popup shows.
    if (record->CheckCompletion() == ChainRefusal::MoneyShort)
        popup->SetNextRefusal(ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(Keys::kProvinceLevelMoneyShortKey)),
                                               ScreenText::Chars(cost)));
    PopupWindow::ShowChoice(ScreenHooks::Action<&ConfirmLevels>(this), nullptr,
                            TextTable::LookUp(Keys::kProvinceLevelTitleKey),
                            ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(Keys::kProvinceLevelQuestionKey)),
                                             ScreenText::Chars(cost)),
                            0, true, nullptr);
}

void ProvinceLevelMarker::OnConfirm()
{
    // The record may have been cleared while the question was open. Refresh follows in either
    // case, so the marker shows the record's state whether or not the chain was completed.
    if (record != nullptr)
        record->CompleteChain();
    Refresh();
}

void ProvinceLevelMarker::OnHover()
{
    if (levelText == nullptr)
        levelText = TextTable::LookUp(Keys::kProvinceLevelNameKey);
    if (costText == nullptr)
        costText = TextTable::LookUp(Keys::kProvinceLevelCostKey);
    const MapCameraController* camera = GameSession::GetLiveMapCamera();
    TooltipPanel* tooltip = Tooltip();
    // Everything is checked before Clear, so a hover that cannot be shown leaves the tooltip's
    // present content alone.
    if (!HasLaterLevel(record) || camera == nullptr || tooltip == nullptr || camera->GetCamera() == nullptr)
        return;
    tooltip->Clear();
    tooltip->AddLine(ScreenText::Fill(ScreenText::Chars(levelText), ScreenText::Chars(record->GetLevel()->GetName())),
                     nullptr, false);
    tooltip->AddLine(ScreenText::Fill(Keys::kLabelValueFormat, ScreenText::Chars(costText),
                                      ScreenText::Chars(ScreenText::Number(record->GetRemainingCost()))),
                     costIcon, false);
    tooltip->Hide();
    tooltip->ShowAt(camera->GetCamera()->WorldToScreenPoint(get_transform()->get_position()));
    tooltip->SetAnchor(get_gameObject());
}

void ProvinceLevelMarker::OnHoverEnd()
{
    TooltipPanel* tooltip = Tooltip();
    // Asks only for a record, not for a later level: if the chain was completed during the hover,
    // the tooltip must still be hidden.
    if (record == nullptr || tooltip == nullptr)
        return;
    tooltip->Hide();
    tooltip->SetAnchor(nullptr);
}

SCRIPTRT_CLASS(ProvinceLevelMarker, "Game.dll", "Game", "ProvinceLevelMarker", MapPointerTarget)
{
    using Self = ProvinceLevelMarker;
    c.AddField("markerObject", &Self::markerObject);
    c.AddField("colourTarget", &Self::colourTarget);
    c.AddField("costIcon", &Self::costIcon);
    c.AddField("drop", &Self::drop);
    c.AddField("baseLift", &Self::baseLift);
}
} // namespace Game
