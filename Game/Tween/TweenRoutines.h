#pragma once

// The target-generation routines and the per-frame apply steps that the dispatcher chooses between,
// one slot each. Each family of tweens (moves and paths, scales, rotations and looks, values, colours
// and audio, shakes and punches) binds its routines into their slots once, from its own file; the
// dispatch table (TweenDispatch.cpp) names slots, so a row whose slots are still empty binds nothing.

#include <cstdint>

#include "Game/Tween/TweenEngine.h"

namespace Game
{
enum class TweenPreparation : uint8_t
{
    FloatValue,
    Vector2Value,
    Vector3Value,
    ColourValue,
    RectValue,
    ObjectColour,
    Audio,
    ClipPlayback,
    MoveAlongPath,
    MoveTo,
    MoveBy,
    ScaleTo,
    ScaleBy,
    ScaleAdd,
    RotateTo,
    RotateAdd,
    RotateBy,
    Look,
    ShakePosition,
    ShakeScale,
    ShakeRotation,
    PunchPosition,
    PunchRotation,
    PunchScale,
    Count,
};

enum class TweenStep : uint8_t
{
    FloatValue,
    Vector2Value,
    Vector3Value,
    ColourValue,
    RectValue,
    ObjectColour,
    Audio,
    ClipPlayback,
    MoveAlongPath,
    MoveTo,
    MoveBy,
    Scale,
    RotateTo,
    RotateBy,
    Look,
    ShakePosition,
    ShakeScale,
    ShakeRotation,
    PunchPosition,
    PunchRotation,
    PunchScale,
    Count,
};

// A generation routine fills the tween's targets from its object and arguments. False when generation
// failed so that no apply step may be bound (only the audio tween without a source reports this).
using PrepareRoutine = bool (*)(TweenEngine& tween);

struct TweenRoutineTable
{
    PrepareRoutine preparations[static_cast<size_t>(TweenPreparation::Count)] = {};
    ApplyStep steps[static_cast<size_t>(TweenStep::Count)] = {};
};

// The bound routines; empty slots are null. Families bind into it before the first tween starts.
TweenRoutineTable& TweenRoutines();
void BindTweenPreparation(TweenPreparation slot, PrepareRoutine routine);
void BindTweenStep(TweenStep slot, ApplyStep step);

// How a family binds: one namespace-scope object per routine in the family's file, made at start-up
// (the table is constant-initialised, so it is there before any of them).
struct TweenRoutineBinding
{
    TweenRoutineBinding(TweenPreparation slot, PrepareRoutine routine) { BindTweenPreparation(slot, routine); }
    TweenRoutineBinding(TweenStep slot, ApplyStep step) { BindTweenStep(slot, step); }
};
} // namespace Game
