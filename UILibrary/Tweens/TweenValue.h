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

// What every tween registers after its own values: the interface, its last two fields (the duration and
// the unscaled-time switch) with their properties, and the members of the contract.
template <class Tween> void RegisterTweenValue(scriptrt::ClassBuilder& c)
{
    c.Interface(ITweenValue::StaticClass());
    c.AddField("m_Duration", &Tween::m_Duration, scriptrt::kFieldPrivate);
    c.AddField("m_IgnoreTimeScale", &Tween::m_IgnoreTimeScale, scriptrt::kFieldPrivate);
    c.template AddMethod<&Tween::get_duration>("get_duration");
    c.template AddMethod<&Tween::set_duration>("set_duration");
    c.template AddMethod<&Tween::get_ignoreTimeScale>("get_ignoreTimeScale");
    c.template AddMethod<&Tween::set_ignoreTimeScale>("set_ignoreTimeScale");
    c.template AddMethod<&Tween::ApplyProgress>("ApplyProgress");
    c.template AddMethod<&Tween::AddChangeListener>("AddChangeListener");
    c.template AddMethod<&Tween::HasTarget>("HasTarget");
}
} // namespace VantoEngine::UI
