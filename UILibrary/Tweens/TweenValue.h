#pragma once

// VantoEngine.UI.ITweenValue: what a tween runner asks of the tweens it runs (ColorTween, FloatTween):
// report the value for a progress, whether it advances on unscaled time, how long it lasts, and whether
// anyone listens. A tween registers the interface and, under these names, `ApplyProgress(float)`,
// `get_ignoreTimeScale()`, `get_duration()` and `HasTarget()`; the runner calls them on the C++ type.

#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine::UI
{
struct ITweenValue
{
    SCRIPTRT_MANAGED_CLASS(ITweenValue)
};
} // namespace VantoEngine::UI
