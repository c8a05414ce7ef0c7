/*
 * Registers the members of the three tween enumerations with the script runtime, pairing each
 * managed name with its native value. The loop names are paired by hand, while the easing and
 * colour property names take their position in an array as their value.
 */
#include "Game/Tween/TweenEnums.h"

#include <cstddef>
#include <iterator>

SCRIPTRT_ENUM(Game::LoopKind, TweenLoopKind, "Game.dll", "Game", "LoopKind")
{
    c.EnumValue("none", static_cast<int64_t>(Game::LoopKind::None));
    c.EnumValue("loop", static_cast<int64_t>(Game::LoopKind::Loop));
    c.EnumValue("pingPong", static_cast<int64_t>(Game::LoopKind::PingPong));
}

SCRIPTRT_ENUM(Game::EaseKind, TweenEaseKind, "Game.dll", "Game", "EaseKind")
{
    static constexpr const char* kNames[] = {
        "Linear",     "Spring",    "QuadIn",     "QuadOut",      "QuadInOut",   "CubicIn",   "CubicOut",
        "CubicInOut", "QuartIn",   "QuartOut",   "QuartInOut",   "QuintIn",     "QuintOut",  "QuintInOut",
        "SineIn",     "SineOut",   "SineInOut",  "ExpoIn",       "ExpoOut",     "ExpoInOut", "CircIn",
        "CircOut",    "CircInOut", "BounceIn",   "BounceOut",    "BounceInOut", "BackIn",    "BackOut",
        "BackInOut",  "ElasticIn", "ElasticOut", "ElasticInOut", "Jolt",
    };
    // Jolt is 32, so 33 names are required. Only the count is checked: two swapped names would
    // still compile and select each other's curve.
    static_assert(std::size(kNames) == static_cast<size_t>(Game::EaseKind::Jolt) + 1);
    for (size_t i = 0; i < std::size(kNames); ++i)
        c.EnumValue(kNames[i], static_cast<int64_t>(i));
}

SCRIPTRT_ENUM(Game::ColorProperty, TweenColorProperty, "Game.dll", "Game", "ColorProperty")
{
    for (size_t i = 0; i < std::size(Game::kColorPropertyNames); ++i)
        c.EnumValue(Game::kColorPropertyNames[i], static_cast<int64_t>(i));
}
