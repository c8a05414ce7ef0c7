#pragma once

// The values a tween takes when its named arguments leave them out, and the settings of the immediate
// functions, path drawing and the screen fade: one table, fixed for the program's life.

#include <cstdint>

#include "Game/Tween/TweenEnums.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace Game
{
struct TweenDefaults
{
    float time;                    // seconds, when "time" is absent
    float delay;                   // seconds, when "delay" is absent
    ColorProperty colorProperty;   // when "color_property" is absent
    EaseKind easeKind;             // when "ease" is absent or unreadable
    bool useLocal;                 // when "local" is absent; also the immediate functions
    VantoEngine::Space space;      // when "space" is absent or unreadable
    VantoEngine::Color drawColor;  // path and line drawing
    float updateTimePercentage;    // immediate functions: factor applied to a given time
    float updateTime;              // immediate functions: smoothing time when none is given
    int32_t fadeDepth;             // depth of the screen-fade object
    float lookAhead;               // look-ahead of a path move, as a fraction of the path
    bool useRealTime;              // when "real_time" is absent
    VantoEngine::Vector3 upVector; // up direction of look rotations
};

inline constexpr TweenDefaults kTweenDefaults{
    .time = 1.0f,
    .delay = 0.0f,
    .colorProperty = ColorProperty::Color,
    .easeKind = EaseKind::SineInOut,
    .useLocal = false,
    .space = VantoEngine::Space::Self,
    .drawColor = VantoEngine::Color::get_white(),
    .updateTimePercentage = 0.05f,
    .updateTime = 0.05f,
    .fadeDepth = 999999,
    .lookAhead = 0.05f,
    .useRealTime = false,
    .upVector = VantoEngine::Vector3::get_up(),
};
static_assert(static_cast<int32_t>(kTweenDefaults.easeKind) == 16, "the default curve is member 16");

// The easing the sound and value entries (and the colour entries) store when their table has none.
inline constexpr EaseKind kTweenEntryEaseKind = EaseKind::CircOut;
static_assert(static_cast<int32_t>(kTweenEntryEaseKind) == 21, "the entries' curve is member 21");
} // namespace Game
