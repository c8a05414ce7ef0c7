#pragma once

// The parameter schema of the tween event (EventParameterBag.h): for each of the 36 tween kinds, the
// named parameters the kind accepts, in order, with the value type of each. The names are the tween
// engine's argument names, so the event hands each parameter to the engine under its own name. One
// read-only table, built at compile time.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "Shims/ScriptRuntime/Metadata.h"

namespace scriptrt
{
class String;
}

namespace Game
{
// Which tween an event starts; the engine entry of each is named in EventParameterBag.cpp.
enum class TweenKind : int32_t
{
    AudioFrom,
    AudioTo,
    AudioUpdate,
    CameraFadeFrom,
    CameraFadeTo,
    ColorFrom,
    ColorTo,
    ColorUpdate,
    FadeFrom,
    FadeTo,
    FadeUpdate,
    LookFrom,
    LookTo,
    LookUpdate,
    MoveAdd,
    MoveBy,
    MoveFrom,
    MoveTo,
    MoveUpdate,
    PunchPosition,
    PunchRotation,
    PunchScale,
    RotateAdd,
    RotateBy,
    RotateFrom,
    RotateTo,
    RotateUpdate,
    ScaleAdd,
    ScaleBy,
    ScaleFrom,
    ScaleTo,
    ScaleUpdate,
    ShakePosition,
    ShakeRotation,
    ShakeScale,
    PlayClip,
};
constexpr int32_t kTweenKindCount = 36;

// "AudioFrom" ... "PlayClip", by kind.
extern const char* const kTweenKindNames[kTweenKindCount];

constexpr bool IsTweenKind(int32_t kind)
{
    return kind >= 0 && kind < kTweenKindCount;
}

// How a parameter's value is held in the value map and in which stored array the event keeps it.
// Int and Transform are stored by the event but no schema entry uses them.
enum class EventValueType : uint8_t
{
    Int,
    Float,
    Bool,
    Text,
    Vector,           // a Vector3
    Colour,           // a Color
    Space,            // VantoEngine::Space
    EaseKind,         // Game::EaseKind
    LoopKind,         // Game::LoopKind
    GameObject,       // a reference
    Transform,        // a reference
    AudioClip,        // a reference
    AudioSource,      // a reference
    PointOrTransform, // a Vector3, or a Transform whose value is taken
    PathSource,       // an array of points, an array of transforms, or the name of a TweenPath
};

struct EventParameter
{
    const char* name = nullptr;
    EventValueType type = EventValueType::Int;
};

class EventParameterTypes
{
public:
    // Every kind's parameters, indexed by kind.
    static std::span<const std::span<const EventParameter>> Table();
    // The kind's parameters in order; a kind outside 0 to 35 raises the runtime's key-not-found error.
    static std::span<const EventParameter> ParametersOf(TweenKind kind);
    // The value type of the kind's parameter; an unlisted name (or kind) raises the key-not-found error.
    static EventValueType TypeOf(TweenKind kind, const scriptrt::String* name);
    // The same without raising: null when the kind does not list the name (or is no kind).
    static const EventParameter* Find(TweenKind kind, std::string_view name);
};
} // namespace Game

SCRIPTRT_ENUM_CLASS_OF(Game::TweenKind)
