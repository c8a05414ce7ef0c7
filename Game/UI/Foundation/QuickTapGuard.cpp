/*
 * Decides whether a tap belongs to a series that a window closed under, by comparing the frame of
 * the last close with the frame of the previous press. The state is static, so all callers share
 * one answer per frame.
 */
#include "Game/UI/Foundation/QuickTapGuard.h"

#include "ScriptingAPI/Input/Input.h"
#include "ScriptingAPI/Input/Touch.h"
#include "ScriptingAPI/Settings/Time.h"

namespace Game
{
namespace
{
constexpr int32_t kTouchBeganPhase = 0;
} // namespace

void QuickTapGuard::NoteWindowClosed()
{
    s_LastClosedFrame = VantoEngine::Time::get_frameCount();
}

void QuickTapGuard::Observe()
{
    const int32_t frame = VantoEngine::Time::get_frameCount();
    if (frame == s_ObservedFrame)
        return;
    s_ObservedFrame = frame;
    if (VantoEngine::Input::get_touchCount() == 0)
        return;
    const VantoEngine::Touch touch = VantoEngine::Input::GetTouch(0);
    if (static_cast<int32_t>(touch.get_phase()) != kTouchBeganPhase)
        return;
    // A window that closed at or after the series' previous press closed under the series.
    const bool closedUnder = s_LastPressFrame >= 0 && s_LastClosedFrame >= s_LastPressFrame;
    // Press at frame 10, close at 12, second tap at 15: 12 >= 10, so it is refused. A third tap at
    // 20 finds the close older than 15 and stays refused through the carried flag.
    s_Refused = touch.get_tapCount() >= 2 && (closedUnder || s_Refused);
    s_LastPressFrame = frame;
}

bool QuickTapGuard::RefusesCurrentTap()
{
    Observe();
    return s_Refused && VantoEngine::Input::get_touchCount() > 0;
}

void QuickTapGuard::Reset()
{
    s_ObservedFrame = -1;
    s_LastPressFrame = -1;
    s_LastClosedFrame = -1;
    s_Refused = false;
}
} // namespace Game
