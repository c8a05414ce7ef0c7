/*
 * Keeps the three speed toggles and the session's clock in step. Clicks and digit keys only set
 * the speed on the clock; the clock's listener then brings the change back to the toggles, so a
 * change made elsewhere shows in the same way. Each Update first makes sure the bar listens to the
 * session's present clock, then does any pending refresh, then reads the keys. Windows that stop
 * the game share a count of holds on the live instance, which switches the buttons off and also
 * silences the keys.
 */
#include "Game/UI/Hud/TimeControlBar.h"

#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenKeys.h"
#include "Game/UI/Foundation/StateToggle.h"
#include "ScriptingAPI/Input/Input.h"
#include "UILibrary/Controls/Button.h"

namespace Game
{
namespace
{
bool SpeedKeyWentDown(int32_t code)
{
    return VantoEngine::Input::GetKeyDown(VantoEngine::KeyCode{code});
}
} // namespace

TimeControlBar* TimeControlBar::GetInstance()
{
    // A destroyed bar counts as none, so the next one to wake can become the instance.
    return VantoEngine::IsAlive(s_Instance) ? s_Instance : nullptr;
}

GameClock* TimeControlBar::GetClock()
{
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr && VantoEngine::IsAlive(session->GetClock()) ? session->GetClock() : nullptr;
}

void TimeControlBar::Awake()
{
    if (GetInstance() == nullptr)
        s_Instance = this;
    SetUp();
}

void TimeControlBar::Start()
{
    m_RefreshPending = true;
}

void TimeControlBar::OnDestroy()
{
    // The clock may be gone before the bar. While it lives it must drop the listener, which is
    // bound to this bar.
    if (VantoEngine::IsAlive(m_ListenedClock))
        m_ListenedClock->RemoveSpeedChangedListener(m_Listener);
    m_ListenedClock = nullptr;
    // A second bar that was never the instance must not clear the one in use.
    if (s_Instance == this)
        s_Instance = nullptr;
}

// The index passed in is ignored: the refresh reads the speed from the clock itself.
void TimeControlBar::HeardSpeed(TimeControlBar* bar, int32_t)
{
    if (VantoEngine::IsAlive(bar))
        bar->RefreshSpeedButtons();
}

void TimeControlBar::Update()
{
    UpdateTooltipTimer();
    // The clock may come after the bar (a session made later, a new game's clock): listen to the one
    // the session has now. The first frame shows the speed the toggles reset when they started.
    GameClock* clock = GetClock();
    if (clock != m_ListenedClock)
    {
        // Leaving the old clock first keeps the bar from hearing two clocks at once.
        if (VantoEngine::IsAlive(m_ListenedClock))
            m_ListenedClock->RemoveSpeedChangedListener(m_Listener);
        // Made once and reused for every clock, so that the listener removed is the same object
        // that was added.
        if (m_Listener == nullptr)
            m_Listener = VantoEngine::EventAction<int32_t>::FromFunction<&TimeControlBar::HeardSpeed>(this);
        m_ListenedClock = clock;
        if (clock != nullptr)
            clock->AddSpeedChangedListener(m_Listener);
        // A new clock's present speed was not announced to this bar, so it has to be read once.
        // The request stays pending while there is no clock.
        m_RefreshPending = true;
    }
    if (m_RefreshPending && clock != nullptr)
    {
        m_RefreshPending = false;
        RefreshSpeedButtons();
    }
    // Runs after the listener is in place, so a key that sets the speed of a clock found in this
    // very frame is heard as well.
    HandleSpeedKeys();
}

bool TimeControlBar::WatchedWindows(std::array<GameWindowBase*, kWatchedWindowCount>& windows)
{
    PanelManager* panels = PanelManager::GetInstance();
    if (GetClock() == nullptr || panels == nullptr)
    {
        GameLog::Error(kMissingWindowError);
        return false;
    }
    // The list must match kWatchedWindowCount: one entry too many doesn't compile, and one too few
    // leaves a null that fails the check below and turns the keys off.
    windows = {
        panels->GetModalBackdrop(),          panels->GetItemWindow(),           panels->GetProvinceChoiceWindow(),
        panels->GetProvincePickerWindow(),   panels->GetWarSettlementWindow(),  panels->GetNationDetailWindow(),
        panels->GetBlocMapWindow(),          panels->GetWarDeclarationWindow(), panels->GetNationEditWindow(),
        panels->GetStoredNationEditWindow(), panels->GetBlocEditWindow()};
    for (GameWindowBase* window : windows)
        if (!VantoEngine::IsAlive(window))
        {
            GameLog::Error(kMissingWindowError);
            return false;
        }
    return true;
}

void TimeControlBar::HandleSpeedKeys()
{
    std::array<GameWindowBase*, kWatchedWindowCount> windows{};
    // Success also means that a session and its clock exist, which is why both are used below
    // without a null check.
    if (!WatchedWindows(windows))
        return;
    GameClock* clock = GetClock();
    if (GameSession::GetCurrent()->GetGameState() != GameSession::kStatePlaying)
        return;
    // A window that stopped the clock and holds the buttons off holds the keys too: a key would set
    // the clock running under it (a map pick of the peace talks, whose backdrop is down for the map).
    if (m_ButtonHolds > 0)
        return;
    for (GameWindowBase* window : windows)
        if (window->IsShown())
            return;
    // Each key on its own: of several in one frame the last in this order decides.
    if (SpeedKeyWentDown(ScreenKeys::kDigit1))
        clock->SetSpeed(0);
    // With 1 and 3 down in the same frame the clock is set to 0 and then to 2, and stays at 2.
    if (SpeedKeyWentDown(ScreenKeys::kDigit2))
        clock->SetSpeed(1);
    if (SpeedKeyWentDown(ScreenKeys::kDigit3))
        clock->SetSpeed(2);
}

void TimeControlBar::SelectSpeed(int32_t index)
{
    GameClock* clock = GetClock();
    if (clock == nullptr)
    {
        GameLog::Error("TimeControlBar: no game clock to set the speed on");
        return;
    }
    // The toggles are not touched here; they follow through the clock's listener.
    clock->SetSpeed(index);
}

void TimeControlBar::SetButtonsEnabled(bool enabled)
{
    for (StateToggle* toggle : {pauseToggle, normalToggle, fastToggle})
        if (VantoEngine::IsAlive(toggle))
            if (VantoEngine::UI::Button* button = toggle->GetButton(); VantoEngine::IsAlive(button))
                button->set_enabled(enabled);
}

void TimeControlBar::TakeButtonsHold(bool& held)
{
    // The holder's flag makes a repeated take harmless: one holder never counts twice.
    if (held)
        return;
    held = true;
    if (TimeControlBar* bar = GetInstance())
    {
        // With two windows open the count is 2; closing one leaves 1 and the buttons stay off, and
        // closing the other reaches 0 and switches them on.
        ++bar->m_ButtonHolds;
        bar->SetButtonsEnabled(false);
    }
}

void TimeControlBar::GiveButtonsHold(bool& held)
{
    if (!held)
        return;
    held = false;
    // A hold taken on a bar since gone is given back to nobody.
    TimeControlBar* bar = GetInstance();
    // The zero check covers a hold taken on an earlier bar and given back to a new one without
    // holds, where the count would otherwise drop to -1.
    if (bar == nullptr || bar->m_ButtonHolds == 0)
        return;
    if (--bar->m_ButtonHolds == 0)
        bar->SetButtonsEnabled(true);
}

void TimeControlBar::RefreshSpeedButtons()
{
    GameClock* clock = GetClock();
    if (clock == nullptr)
        return;
    const int32_t index = clock->GetSpeedIndex();
    // The order is the speed index: 0 pause, 1 normal, 2 fast.
    StateToggle* toggles[] = {pauseToggle, normalToggle, fastToggle};
    // All go off before one goes on, so at most one is lit. A speed outside 0 to 2, such as 3,
    // leaves all three off.
    for (StateToggle* toggle : toggles)
        if (VantoEngine::IsAlive(toggle))
            toggle->SetState(false);
    if (index >= 0 && index < 3 && VantoEngine::IsAlive(toggles[index]))
        toggles[index]->SetState(true);
}

SCRIPTRT_CLASS(TimeControlBar, "Game.dll", "Game", "TimeControlBar", NationComponent)
{
    using Self = TimeControlBar;
    constexpr uint32_t kHook = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    // Only the toggles are registered as fields; the listened clock, the listener and the hold
    // count are built up at run time.
    c.AddField("pauseToggle", &Self::pauseToggle);
    c.AddField("normalToggle", &Self::normalToggle);
    c.AddField("fastToggle", &Self::fastToggle);
    c.AddMethod<&Self::Awake>("Awake", kHook);
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::Update>("Update", kHook);
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
    c.AddMethod<&Self::OnSpeedButtonA>("OnSpeedButtonA");
    c.AddMethod<&Self::OnSpeedButtonB>("OnSpeedButtonB");
    c.AddMethod<&Self::OnSpeedButtonC>("OnSpeedButtonC");
    c.AddMethod<&Self::OnRefreshMessage>("OnRefreshMessage");
}
} // namespace Game
