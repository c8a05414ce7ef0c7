#pragma once

// The HUD's game-speed bar, in its first form: its buttons, switched off while a modal window holds the
// screen. One instance.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Button;
} // namespace VantoEngine::UI

namespace Game
{
class TimeControlBar : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TimeControlBar)
public:
    // Scene data.
    scriptrt::List<VantoEngine::UI::Button*>* buttons = nullptr;

    static TimeControlBar* GetInstance();

    void Awake();
    void SetButtonsEnabled(bool enabled);

private:
    static inline TimeControlBar* s_Instance = nullptr;
};
} // namespace Game
