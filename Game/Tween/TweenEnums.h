#pragma once

// The enumerations a tween's named arguments select from. Each is a managed enum of "Game.dll", so that
// a caller may put the value itself into a table or give its member name as text.

#include <cstdint>

#include "Shims/ScriptRuntime/Metadata.h"

namespace Game
{
// What a tween does when it reaches its end. Managed names "none", "loop", "pingPong".
enum class LoopKind : int32_t
{
    None = 0,     // it ends and is disposed
    Loop = 1,     // it jumps back to its start values and runs again
    PingPong = 2, // it runs again in the other direction
};

// The easing curve of a tween: members 0 to 31 select one curve each; Jolt selects none (the punch
// steps use a curve of their own).
enum class EaseKind : int32_t
{
    Linear,
    Spring,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuartIn,
    QuartOut,
    QuartInOut,
    QuintIn,
    QuintOut,
    QuintInOut,
    SineIn,
    SineOut,
    SineInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    CircIn,
    CircOut,
    CircInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    BackIn,
    BackOut,
    BackInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    Jolt,
};
constexpr int32_t kEaseCurveCount = static_cast<int32_t>(EaseKind::Jolt);

// The material colour property a colour tween reads and writes. The managed member names are the
// property names handed to the material (kColorPropertyNames).
enum class ColorProperty : int32_t
{
    Color = 0,
    TintColor = 1,
    EmissionColor = 2,
    SpecColor = 3,
};
constexpr const char* kColorPropertyNames[] = {"_Color", "_TintColor", "_EmissionColor", "_SpecColor"};
} // namespace Game

SCRIPTRT_ENUM_CLASS_OF(Game::LoopKind)
SCRIPTRT_ENUM_CLASS_OF(Game::EaseKind)
SCRIPTRT_ENUM_CLASS_OF(Game::ColorProperty)
