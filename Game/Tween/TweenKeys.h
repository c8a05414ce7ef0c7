#pragma once

// The keys of a tween's named-argument table: lower-case texts, each made once as a managed string so
// that a lookup allocates nothing.

#include <cstddef>
#include <cstdint>
#include <iterator>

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
inline constexpr const char* kTweenKeyTexts[] = {
    "id",
    "target",
    "type",
    "method",
    "name",
    "time",
    "delay",
    "color_property",
    "loop",
    "ease",
    "space",
    "local",
    "real_time",
    "look_target",
    "path",
    "position",
    "rotation",
    "scale",
    "amount",
    "x",
    "y",
    "z",
    "speed",
    "from",
    "to",
    "on_update",
    "up",
    "axis",
    "face_direction",
    "look_ahead",
    "from_current",
    "volume",
    "pitch",
    "audio_source",
    "audio_clip",
    "color",
    "alpha",
    "r",
    "g",
    "b",
    "a",
    "is_child",
    "include_children",
    "on_start",
    "on_starttarget",
    "on_start_params",
    "on_updatetarget",
    "on_update_params",
    "on_complete",
    "on_completetarget",
    "on_complete_params",
};
static_assert(std::size(kTweenKeyTexts) == static_cast<size_t>(TweenKey::Count));
constexpr const char* TweenKeyText(TweenKey key)
{
    return kTweenKeyTexts[static_cast<size_t>(key)];
}
// The same text as a managed string, made on first use and kept for the program's life.
scriptrt::String* TweenKeyString(TweenKey key);
} // namespace Game
