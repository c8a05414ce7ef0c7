#pragma once

// A tweened window over a task that runs while it is up: resetting it clears its busy flag, puts its kit
// progress bar back at 0 and shows it again. Its progress value is handed in by a setter callback
// (ProgressValueSetter). Main thread only.

#include "Game/UI/Foundation/TweenedWindow.h"

namespace WidgetKit
{
class KitScrollBar;
} // namespace WidgetKit

namespace Game
{
class ProgressWindow : public TweenedWindow
{
    SCRIPTRT_MANAGED_CLASS(ProgressWindow)
public:
    // Scene data.
    WidgetKit::KitScrollBar* progressBar = nullptr;
    // State.
    bool busy = false;
    float progress = 0.0f;

    void ResetContent() override;
};

// Hands the value it is given to its window's progress, for a task that reports through a callback.
class ProgressValueSetter : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProgressValueSetter)
public:
    static ProgressValueSetter* New(ProgressWindow* window);

    ProgressWindow* window = nullptr;

    void Set(float value);
};
} // namespace Game
