#pragma once

// The HUD's way into the council: a button that opens the council window and takes the council's news
// as seen, and the indicator on it that pulses while the council has news the player has not looked
// at. Main thread only.

#include "Game/UI/Foundation/GameButton.h"
#include "Game/UI/Notifications/BlinkingGraphic.h"

namespace Game
{
class GameWindowBase;
class ResolutionManager;

class RuleListIndicator : public BlinkingGraphic
{
    SCRIPTRT_MANAGED_CLASS(RuleListIndicator)
public:
    // Engine message: the pulse's step, then it pulses while the council has news and its window is
    // not up, and stops in every other case.
    void Update();
};

class RuleListButton : public GameButton
{
    SCRIPTRT_MANAGED_CLASS(RuleListButton)
public:
    // The button's click, unless the map refuses it: the news is seen and the council window shows.
    void OnClick();

    // What the pair works on: the session's council (none in a game without one) and the panel
    // registry's council window (none before it registered).
    static ResolutionManager* GetRuleListManager();
    static GameWindowBase* GetRuleListPanel();
};
} // namespace Game
