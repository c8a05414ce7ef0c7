#pragma once

// Two procedures the transform steps share, with the shake and punch steps: the hand-over of a step's
// movement to the object's rigid body, and the freeze of the object's angles while a step translates it
// with a look target set.
//
//     BeginHandOver(tween, TweenPose::Position);   // poseBefore: the world position
//     ... the step writes the transform ...
//     EndHandOver(tween, TweenPose::Position);     // poseAfter; with a rigid body: put back, MovePosition
//
// With a rigid body the transform is left as it was before the step and the body is asked to move to
// the new pose, which carries the movement into the physics simulation.

#include <cstdint>

#include "ScriptingAPI/Math/Vector3.h"

namespace Game
{
class TweenEngine;

enum class TweenPose : uint8_t
{
    Position, // the world position; the body's MovePosition
    Rotation, // the world Euler angles; the body's MoveRotation
};

void BeginHandOver(TweenEngine& tween, TweenPose pose);
// A rigid body removed since the tween started is the null-reference error, after the transform was put
// back.
void EndHandOver(TweenEngine& tween, TweenPose pose);

// While the tween's arguments hold "look_target", the translation of a step is taken with the object's
// angles set to `frozenAngles` (the world Euler angles at the tween's start), and the angles it had are
// given back afterwards: a move in self space then keeps to the line it started on although the late
// step turns the object meanwhile. Without a look target neither touches the angles.
struct TweenLookFreeze
{
    bool active = false;
    VantoEngine::Vector3 keptAngles;
};
TweenLookFreeze BeginLookFreeze(TweenEngine& tween, const VantoEngine::Vector3& frozenAngles);
void EndLookFreeze(TweenEngine& tween, const TweenLookFreeze& freeze);

// The steps of a relative move (move by, punch of position) and a relative turn (rotate by, punch of
// rotation): `offset` writes the current offset into entry 2 of the 3-vector targets, and the object is
// moved or turned, in the tween's space, by what it gained since the previous step (entry 3), which then
// takes it; the increments so add up to the current offset. The move holds its start angles in entry 4
// (the look freeze); both hand the change to a rigid body.
using TweenOffsetStep = void (*)(TweenEngine& tween);
void StepGainedMove(TweenEngine& tween, TweenOffsetStep offset);
void StepGainedTurn(TweenEngine& tween, TweenOffsetStep offset);
} // namespace Game
