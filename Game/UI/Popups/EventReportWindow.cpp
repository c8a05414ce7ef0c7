/*
 * Shows scenario event reports one at a time and applies each when the player confirms it.
 * ShowReport either fills the labels and shows the window or, while a report is up, adds the new
 * one to a waiting list; Confirm applies the current report, empties the window and passes the
 * oldest waiting one back to ShowReport. The current report and nation together mark the window as
 * busy, so they must be cleared before the next report is shown.
 */
#include "Game/UI/Popups/EventReportWindow.h"

#include <string>

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/SceneFlow.h"
#include "Game/Data/Text/GameTextFormat.h"
#include "Game/Diplomacy/Events/EventReport.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Base/ManagedListEdit.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Gives null when the panel manager is missing or already destroyed, so that enabling or disabling
// the window then simply leaves the backdrop alone.
ModalBackdrop* Backdrop()
{
    PanelManager* panels = PanelManager::GetInstance();
    return VantoEngine::IsAlive(panels) ? panels->GetModalBackdrop() : nullptr;
}

std::string Utf8(scriptrt::String* text)
{
    return text != nullptr ? scriptrt::StringToUTF8(text) : std::string();
}

// A report without an argument list gives an empty array, not null.
scriptrt::Array* ArgumentArray(const EventReport& report)
{
    const int32_t count = report.arguments != nullptr ? report.arguments->Count() : 0;
    auto* array = scriptrt::NewArray<scriptrt::ManagedObject*>(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        (*array)[static_cast<size_t>(i)] = (*report.arguments)[i];
    return array;
}
} // namespace

WaitingReport* WaitingReport::New(EventReport* report, Nation* nation)
{
    auto* waiting = static_cast<WaitingReport*>(scriptrt::ObjectNew(StaticClass()));
    waiting->report = report;
    waiting->nation = nation;
    return waiting;
}

void EventReportWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetEventReportWindow(this);
}

void EventReportWindow::ShowReport(EventReport* report, Nation* nation)
{
    // Busy only while the nation still lives. If it has been destroyed, the new report replaces
    // the old one instead of waiting behind it.
    if (currentReport != nullptr && VantoEngine::IsAlive(currentNation))
    {
        if (waitingReports == nullptr)
            waitingReports = scriptrt::List<WaitingReport*>::New();
        waitingReports->Add(WaitingReport::New(report, nation));
        return;
    }
    currentReport = report;
    currentNation = nation;
    // Such a report is not shown, and it does not block the window either: the check above fails
    // for it, so the next report takes its place.
    if (report == nullptr || !VantoEngine::IsAlive(nation))
        return;
    reportTitle->set_text(report->title);
    // A text that cannot be formatted shows as it stands, not the previous report's body under this title.
    std::string failure;
    reportText->set_text(FormatGameText(report->textFormat, ArgumentArray(*report), failure));
    if (!failure.empty())
        GameLog::Error(
            Utf8(ScreenText::Fill(kTextFailedFormat, ScreenText::Chars(report->title), ScreenText::Utf16(failure))));
    // The labels do not follow the effects' letters: label 1 shows B, 2 shows C, 3 shows D and 4
    // shows A.
    SetEffectLabel(effectLabel1, report->effectB);
    SetEffectLabel(effectLabel2, report->effectC);
    SetEffectLabel(effectLabel3, report->effectD);
    SetEffectLabel(effectLabel4, report->effectA);
    GameWindowBase::Show();
}

void EventReportWindow::Confirm()
{
    // Applied before the game-over check below, so that an end brought about by this very report
    // is already seen there.
    if (currentReport != nullptr && VantoEngine::IsAlive(currentNation))
        currentReport->ApplyTo(currentNation);
    GameSession* session = GameSession::GetCurrent();
    ScenarioDefinition* scenario = session != nullptr ? session->GetCurrentScenario() : nullptr;
    Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    if (scenario != nullptr && scenario->restartFlags != 0 && VantoEngine::IsAlive(player) && player->IsGameOver())
        Checked::Ref(SceneFlow::GetInstance(), "the scene flow").StartScenarioViaTransition(scenario->GetKey());
    // Has to come before ShowReport is called again: with the old report still set, the next one
    // would be put back at the end of the waiting list and never shown.
    currentReport = nullptr;
    currentNation = nullptr;
    GameWindowBase::Hide();
    if (waitingReports == nullptr || waitingReports->Count() == 0)
        return;
    // Read before it is removed from the list. With reports X and Y waiting, X is shown now and Y
    // stays for the next confirm.
    WaitingReport* next = (*waitingReports)[0];
    RemoveListItemAt(*waitingReports, 0);
    ShowReport(next->report, next->nation);
}

void EventReportWindow::OnEnable()
{
    if (ModalBackdrop* backdrop = Backdrop(); VantoEngine::IsAlive(backdrop))
        backdrop->Open();
    HoldClock();
}

void EventReportWindow::OnDisable()
{
    if (ModalBackdrop* backdrop = Backdrop(); VantoEngine::IsAlive(backdrop))
        backdrop->Close();
    ReleaseClock();
}

// The sign is part of the text: 3 shows "+3" and -2 shows "-2", whose minus comes from the number
// itself. For 0 the label's parent, which is the whole row, is switched off; any other value
// switches it on again after an earlier report hid it.
void EventReportWindow::SetEffectLabel(VantoEngine::UI::Text* label, int32_t value)
{
    // A missing label is an error, while a label without a parent is accepted and just has no row
    // to hide.
    VantoEngine::UI::Text& text = Checked::Ref(label, "the effect label");
    if (VantoEngine::Transform* parent = text.get_transform()->get_parent(); VantoEngine::IsAlive(parent))
        parent->get_gameObject()->SetActive(value != 0);
    const std::u16string number = ScreenText::Utf16(std::to_string(value));
    text.set_text(value > 0 ? ScreenText::Fill(kPositiveEffectFormat, number)
                            : scriptrt::StringNewUTF16(number.data(), number.size()));
}

SCRIPTRT_CLASS(WaitingReport, "Game.dll", "Game", "WaitingReport", scriptrt::ManagedObject)
{
    c.Sealed();
    c.AddField("report", &WaitingReport::report);
    c.AddField("nation", &WaitingReport::nation);
}

// Registers the scene's labels and the Confirm method under their names. The current report, its
// nation and the waiting list are running state and are not registered.
SCRIPTRT_CLASS(EventReportWindow, "Game.dll", "Game", "EventReportWindow", GameWindowBase)
{
    using Self = EventReportWindow;
    c.AddField("reportTitle", &Self::reportTitle);
    c.AddField("reportText", &Self::reportText);
    c.AddField("effectLabel1", &Self::effectLabel1);
    c.AddField("effectLabel2", &Self::effectLabel2);
    c.AddField("effectLabel4", &Self::effectLabel4);
    c.AddField("effectLabel3", &Self::effectLabel3);
    c.AddMethod<&Self::Confirm>("Confirm");
}
} // namespace Game
