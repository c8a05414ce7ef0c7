/*
 * Holds, for each tween kind, the ordered list of parameters an event may carry and the value type
 * of each. Small constants name one parameter each, JoinEventParams strings them into lists at
 * compile time, and a table indexed by the kind's number points at those lists. A static_assert
 * walks the finished table, so a name repeated within a kind stops the build. The lookups read
 * this constant table and differ in how they fail: ParametersOf and TypeOf raise, while Find
 * returns null. The enum registration at the end gives the script side the same names and numbers.
 */
#include "Game/Tween/EventParameterTypes.h"

#include <array>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Tween/TweenKeys.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
// The position is the kind's number, so this order has to match both TweenKind and
// kEventParameterTable. MoveTo, for example, is entry 17 here and its list kMove is entry 17
// there. An insertion in one place alone would pair later kinds with wrong names or lists, and the
// compiler would not notice as long as the counts fit.
const char* const kTweenKindNames[kTweenKindCount] = {
    "AudioFrom",  "AudioTo",       "AudioUpdate",   "CameraFadeFrom", "CameraFadeTo", "ColorFrom",
    "ColorTo",    "ColorUpdate",   "FadeFrom",      "FadeTo",         "FadeUpdate",   "LookFrom",
    "LookTo",     "LookUpdate",    "MoveAdd",       "MoveBy",         "MoveFrom",     "MoveTo",
    "MoveUpdate", "PunchPosition", "PunchRotation", "PunchScale",     "RotateAdd",    "RotateBy",
    "RotateFrom", "RotateTo",      "RotateUpdate",  "ScaleAdd",       "ScaleBy",      "ScaleFrom",
    "ScaleTo",    "ScaleUpdate",   "ShakePosition", "ShakeRotation",  "ShakeScale",   "PlayClip",
};

namespace
{
using T = EventValueType;

// Taking the text from the engine's key keeps the event's spelling and the engine's the same.
constexpr EventParameter EventParam(TweenKey key, EventValueType type)
{
    return {TweenKeyText(key), type};
}

// The parameters by role.
constexpr EventParameter kTime = EventParam(TweenKey::Time, T::Float);
constexpr EventParameter kDelay = EventParam(TweenKey::Delay, T::Float);
constexpr EventParameter kSpeed = EventParam(TweenKey::Speed, T::Float);
constexpr EventParameter kEase = EventParam(TweenKey::Ease, T::EaseKind);
constexpr EventParameter kLoop = EventParam(TweenKey::Loop, T::LoopKind);
constexpr EventParameter kRealTime = EventParam(TweenKey::RealTime, T::Bool);
constexpr EventParameter kAudioSource = EventParam(TweenKey::AudioSource, T::AudioSource);
constexpr EventParameter kAudioClip = EventParam(TweenKey::AudioClip, T::AudioClip);
constexpr EventParameter kVolume = EventParam(TweenKey::Volume, T::Float);
constexpr EventParameter kPitch = EventParam(TweenKey::Pitch, T::Float);
constexpr EventParameter kColour = EventParam(TweenKey::Color, T::Colour);
constexpr EventParameter kRed = EventParam(TweenKey::R, T::Float);
constexpr EventParameter kGreen = EventParam(TweenKey::G, T::Float);
constexpr EventParameter kBlue = EventParam(TweenKey::B, T::Float);
constexpr EventParameter kAlphaChannel = EventParam(TweenKey::A, T::Float);
// The member name of the material colour property that is tweened.
constexpr EventParameter kColourSlot = EventParam(TweenKey::ColorProperty, T::Text);
constexpr EventParameter kIncludeChildren = EventParam(TweenKey::IncludeChildren, T::Bool);
constexpr EventParameter kAlpha = EventParam(TweenKey::Alpha, T::Float);
// The amount has two constants with one name: a number for the fades and a vector for moves,
// rotations, scales, punches and shakes. A value's type therefore depends on the kind as well as
// the name, and one list cannot hold both constants.
constexpr EventParameter kFloatAmount = EventParam(TweenKey::Amount, T::Float);
constexpr EventParameter kVectorAmount = EventParam(TweenKey::Amount, T::Vector);
constexpr EventParameter kX = EventParam(TweenKey::X, T::Float);
constexpr EventParameter kY = EventParam(TweenKey::Y, T::Float);
constexpr EventParameter kZ = EventParam(TweenKey::Z, T::Float);
constexpr EventParameter kPosition = EventParam(TweenKey::Position, T::PointOrTransform);
constexpr EventParameter kRotation = EventParam(TweenKey::Rotation, T::PointOrTransform);
constexpr EventParameter kScale = EventParam(TweenKey::Scale, T::PointOrTransform);
constexpr EventParameter kPath = EventParam(TweenKey::Path, T::PathSource);
// Away from the path's first point, move there first (false: start on the path).
constexpr EventParameter kMoveToPath = EventParam(TweenKey::FromCurrent, T::Bool);
// The look target becomes the point moved to.
constexpr EventParameter kOrientToPath = EventParam(TweenKey::FaceDirection, T::Bool);
constexpr EventParameter kLookAhead = EventParam(TweenKey::LookAhead, T::Float);
constexpr EventParameter kLookTarget = EventParam(TweenKey::LookTarget, T::PointOrTransform);
// Designers set it and the engine takes it; no step of the engine reads it.
constexpr EventParameter kLookTime{"look_time", T::Float};
constexpr EventParameter kAxis = EventParam(TweenKey::Axis, T::Text);
constexpr EventParameter kIsLocal = EventParam(TweenKey::Local, T::Bool);
constexpr EventParameter kSpace = EventParam(TweenKey::Space, T::Space);

// Tells JoinEventParams how much room a part takes: one place for a single parameter, N for a list
// of N.
template <class Part> struct EventParamCount
{
    static constexpr size_t value = 1;
};
template <size_t N> struct EventParamCount<std::array<EventParameter, N>>
{
    static constexpr size_t value = N;
};

template <size_t N> constexpr void AppendEventParams(std::array<EventParameter, N>& out, size_t& at, EventParameter one)
{
    out[at++] = one;
}
template <size_t N, size_t M>
constexpr void AppendEventParams(std::array<EventParameter, N>& out, size_t& at,
                                 const std::array<EventParameter, M>& many)
{
    for (const EventParameter& one : many)
        out[at++] = one;
}

// The parameters and lists of parameters in order, as one list.
template <class... Parts> constexpr auto JoinEventParams(const Parts&... parts)
{
    // The size is the sum over the parts, known at compile time: kLoopTail is 1 + 9 + 1 = 11,
    // kCommonTail 12 and kAudio 5 + 12 = 17. At least one part is needed, as a fold over + has no
    // value for an empty pack.
    std::array<EventParameter, (EventParamCount<Parts>::value + ...)> out{};
    // The position is shared by reference through the appends. The comma fold runs them from left
    // to right, so the list keeps the order of the arguments.
    size_t at = 0;
    (AppendEventParams(out, at, parts), ...);
    return out;
}

// Each handler: the message name, its receiver and its argument.
constexpr auto kHandlers =
    JoinEventParams(EventParam(TweenKey::OnStart, T::Text), EventParam(TweenKey::OnStartTarget, T::GameObject),
                    EventParam(TweenKey::OnStartParams, T::Text), EventParam(TweenKey::OnUpdate, T::Text),
                    EventParam(TweenKey::OnUpdateTarget, T::GameObject), EventParam(TweenKey::OnUpdateParams, T::Text),
                    EventParam(TweenKey::OnComplete, T::Text), EventParam(TweenKey::OnCompleteTarget, T::GameObject),
                    EventParam(TweenKey::OnCompleteParams, T::Text));
// Kept apart from kCommonTail because the punch and shake kinds loop and report to handlers but
// take no ease.
constexpr auto kLoopTail = JoinEventParams(kLoop, kHandlers, kRealTime);
constexpr auto kCommonTail = JoinEventParams(kEase, kLoopTail);

constexpr auto kAudio = JoinEventParams(kAudioSource, kVolume, kPitch, kTime, kDelay, kCommonTail);
// The update lists end at the time: with one step per start they offer no delay, speed, ease, loop
// or handlers.
constexpr auto kAudioUpdate = JoinEventParams(kAudioSource, kVolume, kPitch, kTime);
constexpr auto kCameraFade = JoinEventParams(kFloatAmount, kTime, kDelay, kCommonTail);
constexpr auto kColourUpdate =
    JoinEventParams(kColour, kRed, kGreen, kBlue, kAlphaChannel, kColourSlot, kIncludeChildren, kTime);
// The update list serves as the beginning, so a colour parameter added there reaches both: 8 + 1 +
// 12 = 21 entries.
constexpr auto kColourTween = JoinEventParams(kColourUpdate, kDelay, kCommonTail);
constexpr auto kFade = JoinEventParams(kAlpha, kFloatAmount, kIncludeChildren, kTime, kDelay, kCommonTail);
constexpr auto kFadeUpdate = JoinEventParams(kAlpha, kIncludeChildren, kTime);
constexpr auto kLook = JoinEventParams(kLookTarget, kAxis, kTime, kSpeed, kDelay, kCommonTail);
constexpr auto kLookUpdate = JoinEventParams(kLookTarget, kAxis, kTime);
constexpr auto kMoveAdd = JoinEventParams(kVectorAmount, kX, kY, kZ, kOrientToPath, kLookTarget, kLookTime, kAxis,
                                          kSpace, kTime, kSpeed, kDelay, kCommonTail);
constexpr auto kMoveBy = JoinEventParams(kTime, kSpeed, kDelay, kVectorAmount, kX, kY, kZ, kOrientToPath, kLookTarget,
                                         kLookTime, kAxis, kSpace, kCommonTail);
// Shared by MoveFrom and MoveTo. These take a position or a path and the local flag, where MoveAdd
// and MoveBy take an amount and a space.
constexpr auto kMove = JoinEventParams(kPosition, kPath, kMoveToPath, kX, kY, kZ, kOrientToPath, kLookTarget, kLookTime,
                                       kLookAhead, kAxis, kIsLocal, kTime, kSpeed, kDelay, kCommonTail);
constexpr auto kMoveUpdate =
    JoinEventParams(kPosition, kX, kY, kZ, kOrientToPath, kLookTarget, kLookTime, kAxis, kIsLocal, kTime);
constexpr auto kPunchPosition = JoinEventParams(kPosition, kVectorAmount, kX, kY, kZ, kSpace, kLookTarget, kLookTime,
                                                kAxis, kTime, kDelay, kLoopTail);
constexpr auto kPunchRotation = JoinEventParams(kPosition, kVectorAmount, kX, kY, kZ, kSpace, kTime, kDelay, kLoopTail);
constexpr auto kPunchScale = JoinEventParams(kPosition, kVectorAmount, kX, kY, kZ, kTime, kDelay, kLoopTail);
constexpr auto kRotateRelative = JoinEventParams(kVectorAmount, kX, kY, kZ, kSpace, kTime, kSpeed, kDelay, kCommonTail);
constexpr auto kRotate = JoinEventParams(kRotation, kX, kY, kZ, kIsLocal, kTime, kSpeed, kDelay, kCommonTail);
constexpr auto kRotateUpdate = JoinEventParams(kRotation, kX, kY, kZ, kIsLocal, kTime);
constexpr auto kScaleRelative = JoinEventParams(kVectorAmount, kX, kY, kZ, kTime, kSpeed, kDelay, kCommonTail);
constexpr auto kScaleTween = JoinEventParams(kScale, kX, kY, kZ, kTime, kSpeed, kDelay, kCommonTail);
constexpr auto kScaleUpdate = JoinEventParams(kScale, kX, kY, kZ, kTime);
constexpr auto kShakePosition = JoinEventParams(kVectorAmount, kX, kY, kZ, kSpace, kOrientToPath, kLookTarget,
                                                kLookTime, kAxis, kTime, kDelay, kLoopTail);
constexpr auto kShakeRotation = JoinEventParams(kVectorAmount, kX, kY, kZ, kSpace, kTime, kDelay, kLoopTail);
constexpr auto kShakeScale = JoinEventParams(kVectorAmount, kX, kY, kZ, kTime, kDelay, kLoopTail);
// Uses kHandlers directly, so a played clip has a delay and handlers but no time, ease, loop or
// real-time flag.
constexpr auto kPlayClip = JoinEventParams(kAudioClip, kAudioSource, kVolume, kPitch, kDelay, kHandlers);

// Kinds that share a list point at the same one.
constexpr std::span<const EventParameter> kEventParameterTable[kTweenKindCount] = {
    kAudio,       kAudio,         kAudioUpdate,   kCameraFade,    kCameraFade,     kColourTween,
    kColourTween, kColourUpdate,  kFade,          kFade,          kFadeUpdate,     kLook,
    kLook,        kLookUpdate,    kMoveAdd,       kMoveBy,        kMove,           kMove,
    kMoveUpdate,  kPunchPosition, kPunchRotation, kPunchScale,    kRotateRelative, kRotateRelative,
    kRotate,      kRotate,        kRotateUpdate,  kScaleRelative, kScaleRelative,  kScaleTween,
    kScaleTween,  kScaleUpdate,   kShakePosition, kShakeRotation, kShakeScale,     kPlayClip,
};

// No kind lists a name twice: a repeat would hide the later entry from every lookup.
constexpr bool EventParameterNamesAreUnique()
{
    // Compares each pair within a kind once. The names are compared as text, since two equal names
    // need not share an address.
    for (const std::span<const EventParameter>& kind : kEventParameterTable)
        for (size_t i = 0; i < kind.size(); ++i)
            for (size_t j = i + 1; j < kind.size(); ++j)
                if (std::string_view(kind[i].name) == std::string_view(kind[j].name))
                    return false;
    return true;
}
// Adding kFloatAmount to kMoveBy, for example, would fail here, because kVectorAmount already
// carries that name.
static_assert(EventParameterNamesAreUnique());

// Declared as not returning, so that ParametersOf can go on to index the table knowing the kind is
// in range.
[[noreturn]] void RaiseNoKindTable(TweenKind kind)
{
    scriptrt::RaiseCoreException("KeyNotFoundException", Keys::kTweenEventNoKindText, static_cast<int>(kind));
}
} // namespace

// The spans refer to constants of this program's lifetime, so callers may keep them. The index is
// the kind's number.
std::span<const std::span<const EventParameter>> EventParameterTypes::Table()
{
    return kEventParameterTable;
}

std::span<const EventParameter> EventParameterTypes::ParametersOf(TweenKind kind)
{
    // The check comes before the conversion to size_t, where a negative number would turn into a
    // huge index. A kind such as 40 raises a KeyNotFoundException here.
    if (!IsTweenKind(static_cast<int32_t>(kind)))
        RaiseNoKindTable(kind);
    return kEventParameterTable[static_cast<size_t>(kind)];
}

// The lookup for callers that can go on without an answer: an unknown kind and an unlisted name
// both give null. A result points into the constant table and stays valid.
const EventParameter* EventParameterTypes::Find(TweenKind kind, std::string_view name)
{
    if (!IsTweenKind(static_cast<int32_t>(kind)))
        return nullptr;
    for (const EventParameter& parameter : kEventParameterTable[static_cast<size_t>(kind)])
        if (name == parameter.name)
            return &parameter;
    return nullptr;
}

// The strict counterpart of Find. An unknown kind raises first, inside ParametersOf, and after
// that an unlisted name raises with the kind's name in the message.
EventValueType EventParameterTypes::TypeOf(TweenKind kind, const scriptrt::String* name)
{
    const std::span<const EventParameter> parameters = ParametersOf(kind);
    // Kept in a local because the error message below still needs its characters.
    const std::string text = scriptrt::StringToUTF8(name);
    // A null name matches no entry, not even by way of its converted text, and is reported as
    // "null".
    for (const EventParameter& parameter : parameters)
        if (name != nullptr && text == parameter.name)
            return parameter.type;
    scriptrt::RaiseCoreException("KeyNotFoundException", Keys::kTweenEventUnlistedParameterText,
                                 kTweenKindNames[static_cast<size_t>(kind)], name == nullptr ? "null" : text.c_str());
}
} // namespace Game

SCRIPTRT_ENUM(Game::TweenKind, TweenEventKind, "Game.dll", "Game", "TweenKind")
{
    // The loop index is both the value and the position of the name, so the registered enum
    // follows kTweenKindNames without a second list to maintain.
    for (int32_t kind = 0; kind < Game::kTweenKindCount; ++kind)
        c.EnumValue(Game::kTweenKindNames[kind], kind);
}
