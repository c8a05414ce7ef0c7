#pragma once

// The keys of a tween's named-argument table: lower-case texts, each made once as a managed string so
// that a lookup allocates nothing.

#include <cstdint>

#include "Shims/ScriptRuntime/ManagedObject.h"

namespace Game
{
enum class TweenKey : uint8_t
{
    Id,
    Target,
    Type,
    Method,
    Name,
    Time,
    Delay,
    ColorProperty,
    Loop,
    Ease,
    Space,
    Local,
    RealTime,
    LookTarget,
    Path,
    Position,
    Rotation,
    Scale,
    Amount,
    X,
    Y,
    Z,
    Speed,
    From,
    To,
    OnUpdate,
    Up,
    Axis,
    FaceDirection,
    LookAhead,
    FromCurrent,
    Volume,
    Pitch,
    AudioSource,
    AudioClip,
    Color,
    Alpha,
    R,
    G,
    B,
    A,
    IsChild,
    IncludeChildren,
    // The handlers a tween calls by name, each with the key of its receiver and of its argument.
    OnStart,
    OnStartTarget,
    OnStartParams,
    OnUpdateTarget,
    OnUpdateParams,
    OnComplete,
    OnCompleteTarget,
    OnCompleteParams,
    Count,
};

// "id", "target", ... as the table stores them.
const char* TweenKeyText(TweenKey key);
// The same text as a managed string, made on first use and kept for the program's life.
scriptrt::String* TweenKeyString(TweenKey key);
} // namespace Game
