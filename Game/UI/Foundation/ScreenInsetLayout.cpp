/*
 * Swaps a rectangle's size and position between the values recorded in Awake and a set computed
 * from the insets. Start applies the insets only when a current session uses touch input and the
 * screen has the inset width. Restore writes the recorded values back, so it relies on Awake
 * having run first.
 */
#include "Game/UI/Foundation/ScreenInsetLayout.h"

#include "Game/Model/Session/GameSession.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Settings/Screen.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace Game
{
void ScreenInsetLayout::Awake()
{
    // Without a RectTransform nothing is recorded, and Apply and Restore then return early on the
    // same check.
    rect = VantoEngine::TryCast<VantoEngine::RectTransform>(get_transform());
    if (!VantoEngine::IsAlive(rect))
        return;
    wakeSize = rect->get_sizeDelta();
    wakePosition = rect->get_anchoredPosition();
}

void ScreenInsetLayout::Start()
{
    const GameSession* session = GameSession::GetCurrent();
    if (session != nullptr && session->UsesTouchInput() && IsInsetScreen())
        Apply();
}

void ScreenInsetLayout::Apply()
{
    if (!IsInsetScreen() || !VantoEngine::IsAlive(rect))
        return;
    // These values replace the old ones instead of adding to them, so a repeated Apply changes
    // nothing. The default insets give a size of (-44 - 44, -24) = (-88, -24) and a position of
    // (22 - 22, 12) = (0, 12).
    rect->set_sizeDelta({leftInset.x + rightInset.x, bottomInset.x});
    rect->set_anchoredPosition({leftInset.y + rightInset.y, bottomInset.y});
    applied = true;
}

void ScreenInsetLayout::Restore()
{
    if (!VantoEngine::IsAlive(rect))
        return;
    rect->set_sizeDelta(wakeSize);
    rect->set_anchoredPosition(wakePosition);
    applied = false;
}

void ScreenInsetLayout::Reset()
{
    leftInset = {-44.0f, 22.0f};
    bottomInset = {-24.0f, 12.0f};
    rightInset = {-44.0f, -22.0f};
}

bool ScreenInsetLayout::IsInsetScreen()
{
    return VantoEngine::Screen::get_currentResolution().m_Width == kInsetScreenWidth;
}

SCRIPTRT_CLASS(ScreenInsetLayout, "Game.dll", "Game", "ScreenInsetLayout", VantoEngine::NovaBehaviour)
{
    using Self = ScreenInsetLayout;
    c.AddField("wakeSize", &Self::wakeSize);
    c.AddField("wakePosition", &Self::wakePosition);
    c.AddField("leftInset", &Self::leftInset);
    c.AddField("bottomInset", &Self::bottomInset);
    c.AddField("rightInset", &Self::rightInset);
    c.AddField("rect", &Self::rect);
    c.AddField("applied", &Self::applied);
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::Reset>("Reset");
}
} // namespace Game
