#pragma once

// The pausing window that reports a scenario event to the player: its title, its text filled from its
// arguments and up to four effects with their sign (a zero effect hides its row). Confirming applies
// the report to its nation, may restart an ended scenario, and shows the next waiting report; reports
// that arrive while one is shown wait, oldest first. While shown it holds the backdrop and one of the
// clock's holds, given back on close (the clock runs again once no window holds it, unless it stood
// before).

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
class EventReport;

// A report waiting for its turn, with the nation it concerns.
class WaitingReport final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WaitingReport)
public:
    EventReport* report = nullptr;
    Nation* nation = nullptr;
    static WaitingReport* New(EventReport* report, Nation* nation);
};

class EventReportWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(EventReportWindow)
public:
    // Scene data.
    VantoEngine::UI::Text* reportTitle = nullptr;
    VantoEngine::UI::Text* reportText = nullptr;
    VantoEngine::UI::Text* effectLabel1 = nullptr; // effect B
    VantoEngine::UI::Text* effectLabel2 = nullptr; // effect C
    VantoEngine::UI::Text* effectLabel4 = nullptr; // effect A
    VantoEngine::UI::Text* effectLabel3 = nullptr; // effect D
    // State.
    EventReport* currentReport = nullptr;
    Nation* currentNation = nullptr;
    scriptrt::List<WaitingReport*>* waitingReports = nullptr;

    // A positive effect's text.
    static constexpr const char* kPositiveEffectFormat = "+{0}";
    // The error line of a report whose text cannot be filled: the report's title, then the reason.
    static constexpr const char* kTextFailedFormat = "The text of the event report \"{0}\" could not be filled: {1}";

    void RegisterWithPanelManager() override;
    // Only on the change between hidden and shown, as enabling and disabling the object: a report
    // replacing the shown one, or a confirm reaching the hidden window, takes or gives back no hold
    // on the clock and the backdrop.
    void OnShowing() override
    {
        if (!IsShown())
            OnEnable();
    }
    void OnHiding() override
    {
        if (IsShown())
            OnDisable();
    }

    void ShowReport(EventReport* report, Nation* nation);
    // The confirm button's handler.
    void Confirm();
    void OnEnable();
    void OnDisable();
    static void SetEffectLabel(VantoEngine::UI::Text* label, int32_t value);

    EventReport* GetCurrentReport() const { return currentReport; }
    int32_t GetWaitingCount() const { return waitingReports != nullptr ? waitingReports->Count() : 0; }
};
} // namespace Game
