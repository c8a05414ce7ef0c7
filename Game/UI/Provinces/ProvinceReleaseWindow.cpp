#include "Game/UI/Provinces/ProvinceReleaseWindow.h"

#include <string>
#include <utility>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceSelection.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/ScreenRegistry.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Hud/TimeControlBar.h"
#include "Game/UI/Provinces/ProvinceChoiceWindow.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void ProvinceReleaseWindow::Register(ScreenRegistry& registry)
{
    registry.SetProvinceReleaseWindow(this);
    textTable = TextTable::GetInstance();
    mode = ProvinceSelection::New(ProvinceChoiceWindow::GetMapModeController());
    GameSession* session = GameSession::GetCurrent();
    clock = session != nullptr ? session->GetClock() : nullptr;
}

void ProvinceReleaseWindow::Show()
{
    if (IsOpenOrOpening())
        return;
    Open();
    TweenedWindow::Show();
}

void ProvinceReleaseWindow::Open()
{
    ResetContent();
    GameClock& gameClock = Checked::Ref(clock, "the game clock");
    if (!std::exchange(holdsClock, true))
        gameClock.TakeHold();
    TimeControlBar::TakeButtonsHold(holdsTimeButtons);
    formatText = VantoEngine::IsAlive(textTable) ? textTable->Get(textKey) : TextTable::LookUp(textKey);
    shownCost = kNoCostShown;
    NationComponent::SetActiveIfChanged(confirmObject, false);
    // The map may have woken after the registry: the selection takes the map's objects of now and
    // returns to the map mode of this opening.
    ProvinceSelection& selection = Checked::Ref(mode, "the province selection");
    selection.mapModes = ProvinceChoiceWindow::GetMapModeController();
    if (selection.mapModes != nullptr)
        selection.previousMode = selection.mapModes->GetMode();
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the game session");
    selection.camera = session.GetMapCamera();
    selection.relations = session.GetRelations();
    selection.Begin(session.GetPlayerNation());
    picking = true;
}

void ProvinceReleaseWindow::Confirm()
{
    if (!picking)
        return;
    ProvinceSelection& selection = Checked::Ref(mode, "the province selection");
    // Nothing left to release (provinces lost or made capitals since): the picks go as on cancel.
    if (!selection.Confirm())
        selection.End();
    Finish();
}

void ProvinceReleaseWindow::Cancel()
{
    if (!picking)
        return;
    Checked::Ref(mode, "the province selection").End();
    Finish();
}

void ProvinceReleaseWindow::Finish()
{
    picking = false;
    ReleaseHolds();
    Close();
}

void ProvinceReleaseWindow::ReleaseHolds()
{
    if (std::exchange(holdsClock, false) && VantoEngine::IsAlive(clock))
        clock->GiveHold();
    TimeControlBar::GiveButtonsHold(holdsTimeButtons);
}

void ProvinceReleaseWindow::OnDestroy()
{
    // Gone while picking, it gives the clock and the time bar back.
    ReleaseHolds();
}

void ProvinceReleaseWindow::Update()
{
    if (!VantoEngine::IsAlive(contentObject) || !contentObject->get_activeInHierarchy() || mode == nullptr)
        return;
    NationComponent::SetActiveIfChanged(confirmObject, !mode->GetSelected().empty());
    const int32_t cost = mode->GetCost();
    if (cost == shownCost)
        return;
    shownCost = cost;
    if (VantoEngine::IsAlive(costLabel))
        costLabel->set_text(ScreenText::Fill(ScreenText::Chars(formatText), ScreenText::Utf16(std::to_string(cost))));
}

SCRIPTRT_CLASS(ProvinceReleaseWindow, "Game.dll", "Game", "ProvinceReleaseWindow", TweenedWindow)
{
    using Self = ProvinceReleaseWindow;
    c.AddField("contentObject", &Self::contentObject);
    c.AddField("confirmObject", &Self::confirmObject);
    c.AddField("costLabel", &Self::costLabel);
    c.AddField("textKey", &Self::textKey);
    c.AddMethod<&Self::Confirm>("Confirm");
    c.AddMethod<&Self::Cancel>("Cancel");
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}
} // namespace Game
