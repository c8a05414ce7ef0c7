#include "Game/UI/Foundation/CompletedNoticeWindow.h"

#include "Game/Data/FloatSettings.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PanelManager.h"

namespace Game
{
namespace
{
ModalBackdrop* CompletedNoticeBackdrop()
{
    PanelManager* panels = PanelManager::GetInstance();
    ModalBackdrop* backdrop = panels != nullptr ? panels->GetModalBackdrop() : nullptr;
    return VantoEngine::IsAlive(backdrop) ? backdrop : nullptr;
}
} // namespace

void CompletedNoticeWindow::OnShowing()
{
    // The backdrop counts its openings: a request that replaces the shown one must not open it again, or
    // one close would leave it up.
    if (noticeUp)
        return;
    noticeUp = true;
    if (ModalBackdrop* backdrop = CompletedNoticeBackdrop())
        backdrop->Open();
    GameSession* session = GameSession::GetCurrent();
    GameClock* clock = session != nullptr ? session->GetClock() : nullptr;
    clockWasPaused = VantoEngine::IsAlive(clock) && clock->IsPaused();
    // The clock's hold pauses it and, given back, resumes it only when it was running when taken.
    if (VantoEngine::IsAlive(clock))
        HoldClock();
}

void CompletedNoticeWindow::OnHiding()
{
    if (!noticeUp)
        return;
    noticeUp = false;
    if (ModalBackdrop* backdrop = CompletedNoticeBackdrop())
        backdrop->Close();
    ReleaseClock();
    clockWasPaused = false;
}

void CompletedNoticeWindow::PlayOpenSound()
{
    if (FloatSettings* settings = NationComponent::GetSettings())
        settings->PlaySound(settings->reportSound);
}

SCRIPTRT_CLASS(CompletedNoticeWindow, "Game.dll", "Game", "CompletedNoticeWindow", GameWindowBase) {}
} // namespace Game
