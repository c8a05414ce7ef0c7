// The approach functions a behaviour calls once a frame to bring one property of an object a damped
// step nearer a target, without a tween: colour (and alpha, a shortcut into it), sound, Euler angles,
// local scale and position. Each call starts from rest: the scratch values [0] current, [1] target,
// [2] velocity, [3] new are made afresh. The smoothing time is the table's "time" × 0.05, or 0.05.
// Keys are read as stored (lower case); the caller's table has its numbers made floats first.

#include <cstddef>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Tween/TweenArguments.h"
#include "Game/Tween/TweenColourHolder.h"
#include "Game/Tween/TweenDefaults.h"
#include "Game/Tween/TweenEngine.h"
#include "Game/Tween/TweenTargetRules.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
using VantoEngine::Color;
using VantoEngine::GameObject;
using VantoEngine::Mathf;
using VantoEngine::Vector2;
using VantoEngine::Vector3;

// Reads a property into the current slot, settles a target from the table, damps the one toward
// the other into the new slot and writes the result back to the object. The typed overloads only
// build a table and hand it to the table form of the same approach, and the alpha form goes on
// into the colour one. No velocity survives a call, but the caller's table is written to: its
// numbers are converted, and some approaches store further keys in it.
constexpr size_t kApproachCurrent = 0;
constexpr size_t kApproachTarget = 1;
constexpr size_t kApproachVelocity = 2;
constexpr size_t kApproachNew = 3;

// The caller's table with its whole and double numbers made floats; the lower-cased copy is not used.
scriptrt::Hashtable* ApproachTable(scriptrt::Hashtable* table)
{
    // Works on the caller's own table, which is also what is returned, so keys stored later in the
    // call end up there too.
    TweenEngine::NormalizeArgs(table);
    return table;
}

// Turns a null target into the null-reference error before anything on it is used.
GameObject& ApproachObject(GameObject* target)
{
    if (target == nullptr)
        VantoEngine::RaiseNullReference();
    return *target;
}

// A "time" of 2 gives a smoothing time of 2 × 0.05 = 0.1. The 0.0f handed to ReadFloat is not the
// default for a missing key, as that case takes the other branch.
float ApproachSmoothTime(scriptrt::Hashtable* table)
{
    return TweenArguments::Contains(table, TweenKey::Time)
               ? TweenArguments::ReadFloat(table, TweenKey::Time, 0.0f) * kTweenDefaults.updateTimePercentage
               : kTweenDefaults.updateTime;
}

// A float key that is present: its value, a null there being the null-reference error.
float ApproachFloat(scriptrt::Hashtable* table, TweenKey key)
{
    // Checked ahead of ReadFloat, so that a null stored under the key raises here and the fallback
    // of 0 is not relied on.
    if (TweenArguments::Find(table, key) == nullptr)
        VantoEngine::RaiseNullReference();
    return TweenArguments::ReadFloat(table, key, 0.0f);
}

// An absent key leaves the channel as it is. Callers fill the target with the current value first,
// so a channel that is not named has no distance to cover and stays put.
void ReplaceIfPresent(scriptrt::Hashtable* table, TweenKey key, float& channel)
{
    if (TweenArguments::Contains(table, key))
        channel = ApproachFloat(table, key);
}

// Callers read this once and use the answer both for reading the current value and for writing the
// new one, which must be in the same space.
bool ApproachLocal(scriptrt::Hashtable* table)
{
    return TweenArguments::ReadBool(table, TweenKey::Local, kTweenDefaults.useLocal);
}

// The new array starts out zeroed, and the callers count on it: the velocity slot is never filled
// before damping, and TurnApproach also leaves its target slot at zero when no rotation is given.
template <class T> scriptrt::TypedArray<T>& ApproachScratch()
{
    return *scriptrt::NewArray<T>(4);
}

// [3] := each axis of [0] damped toward [1] with its velocity in [2].
template <class Damp> void DampVectors(scriptrt::TypedArray<Vector3>& s, float smoothTime, Damp damp)
{
    // The axes are damped independently, each with its own velocity component, which the damping
    // function updates through the pointer.
    s[kApproachNew].x = damp(s[kApproachCurrent].x, s[kApproachTarget].x, &s[kApproachVelocity].x, smoothTime);
    s[kApproachNew].y = damp(s[kApproachCurrent].y, s[kApproachTarget].y, &s[kApproachVelocity].y, smoothTime);
    s[kApproachNew].z = damp(s[kApproachCurrent].z, s[kApproachTarget].z, &s[kApproachVelocity].z, smoothTime);
}

// This wrapper and the next share one four-argument signature, so that either can be passed to
// DampVectors by address.
float PlainDamp(float current, float target, float* velocity, float smoothTime)
{
    return Mathf::SmoothDamp(current, target, velocity, smoothTime);
}

// Takes the shorter way round the circle: from 350 toward 10 it goes up through 360 by 20 degrees,
// not down by 340.
float AngularDamp(float current, float target, float* velocity, float smoothTime)
{
    return Mathf::SmoothDampAngle(current, target, velocity, smoothTime);
}

// With a rigid body the transform keeps its pose this frame and the body is moved to the new one.
VantoEngine::Rigidbody* ApproachBody(GameObject& object)
{
    // A missing component and a destroyed one both come back as null, so callers need only one
    // test.
    auto* body = object.GetComponent<VantoEngine::Rigidbody>();
    return VantoEngine::IsAlive(body) ? body : nullptr;
}
} // namespace

void TweenEngine::TintApproach(GameObject* target, scriptrt::Hashtable* given)
{
    scriptrt::Hashtable* table = ApproachTable(given);
    GameObject& object = ApproachObject(target);
    // Made per call, so the recursion into the children below cannot overwrite the values of the
    // object above them.
    scriptrt::TypedArray<Color>& s = ApproachScratch<Color>();
    // Each child's whole subtree first, child by child, then the object itself.
    if (!TweenArguments::Contains(table, TweenKey::IncludeChildren) ||
        TweenArguments::ReadBool(table, TweenKey::IncludeChildren, true))
    {
        // Reached when the key is absent or true; only an explicit false keeps the children out.
        // The children get the same table, so the same rule and target hold at each depth, while
        // each object steps from its own present colour.
        VantoEngine::Transform* transform = object.get_transform();
        for (int32_t i = 0; i < transform->get_childCount(); ++i)
            TintApproach(transform->GetChild(i)->get_gameObject(), table);
    }
    const float smoothTime = ApproachSmoothTime(table);
    const TweenColourHolder holder = FindTweenColourHolder(&object);
    // The target starts as the present colour, so a table holding only "a" changes the alpha and
    // leaves red, green and blue where they are.
    s[kApproachCurrent] = s[kApproachTarget] = ReadMainColour(holder);
    Color& end = s[kApproachTarget];
    // A whole colour wins: the single channel keys are not even looked at when it is present.
    if (TweenArguments::Contains(table, TweenKey::Color))
        end = TweenArguments::ReadValue<Color>(table, TweenKey::Color);
    else
    {
        ReplaceIfPresent(table, TweenKey::R, end.r);
        ReplaceIfPresent(table, TweenKey::G, end.g);
        ReplaceIfPresent(table, TweenKey::B, end.b);
        ReplaceIfPresent(table, TweenKey::A, end.a);
    }
    const Color& current = s[kApproachCurrent];
    Color& velocity = s[kApproachVelocity];
    // The target and velocity references point into the scratch array, so the values set above are
    // the ones used here, channel by channel.
    s[kApproachNew] = Color{
        PlainDamp(current.r, end.r, &velocity.r, smoothTime), PlainDamp(current.g, end.g, &velocity.g, smoothTime),
        PlainDamp(current.b, end.b, &velocity.b, smoothTime), PlainDamp(current.a, end.a, &velocity.a, smoothTime)};
    // Written through the same holder the current colour was read from.
    WriteMainColour(holder, s[kApproachNew]);
}

void TweenEngine::TintApproach(GameObject* target, Color colour, float time)
{
    // PairTable takes keys and values in turn. No children key is among them, so this form tints
    // the whole subtree too.
    TintApproach(target, TweenArguments::PairTable({TweenKeyString(TweenKey::Color), TweenArguments::Box(colour),
                                                    TweenKeyString(TweenKey::Time), TweenArguments::Box(time)}));
}

// The alpha goes under "a" (null when absent), which a whole "color" overrides.
void TweenEngine::AlphaApproach(GameObject* target, scriptrt::Hashtable* table)
{
    // Checked here because the table is written to on the next line, before TintApproach sees it.
    if (table == nullptr)
        VantoEngine::RaiseNullReference();
    // Replaces an "a" the caller may have set. A null stored here is what ApproachFloat answers
    // with the null-reference error, unless a whole colour keeps the channels from being read.
    TweenArguments::Store(table, TweenKey::A, TweenArguments::Find(table, TweenKey::Alpha));
    TintApproach(target, table);
}

void TweenEngine::AlphaApproach(GameObject* target, float alpha, float time)
{
    AlphaApproach(target, TweenArguments::PairTable({TweenKeyString(TweenKey::Alpha), TweenArguments::Box(alpha),
                                                     TweenKeyString(TweenKey::Time), TweenArguments::Box(time)}));
}

void TweenEngine::SoundApproach(GameObject* target, scriptrt::Hashtable* given)
{
    scriptrt::Hashtable* table = ApproachTable(given);
    scriptrt::TypedArray<Vector2>& s = ApproachScratch<Vector2>();
    const float smoothTime = ApproachSmoothTime(table);
    VantoEngine::AudioSource* source = nullptr;
    // A source in the table takes precedence, and the target object is then not touched at all, so
    // it may be null. A null under the key is an error; it does not fall back to the object's own
    // source.
    if (TweenArguments::Contains(table, TweenKey::AudioSource))
    {
        source = TweenArguments::ReadObject<VantoEngine::AudioSource>(table, TweenKey::AudioSource);
        if (source == nullptr)
            VantoEngine::RaiseNullReference();
    }
    else if (auto* own = ApproachObject(target).GetComponent<VantoEngine::AudioSource>(); VantoEngine::IsAlive(own))
        source = own;
    // Having no source is not an exception: it is logged and the call ends with nothing changed.
    if (source == nullptr)
    {
        GameLog::Error(Keys::kTweenSoundWithoutSourceText);
        return;
    }
    // Volume travels in x and pitch in y. Either one keeps its present value as its target when
    // its key is absent.
    s[kApproachCurrent] = s[kApproachTarget] = Vector2{source->get_volume(), source->get_pitch()};
    ReplaceIfPresent(table, TweenKey::Volume, s[kApproachTarget].x);
    ReplaceIfPresent(table, TweenKey::Pitch, s[kApproachTarget].y);
    s[kApproachNew].x = AngularDamp(s[kApproachCurrent].x, s[kApproachTarget].x, &s[kApproachVelocity].x, smoothTime);
    s[kApproachNew].y = AngularDamp(s[kApproachCurrent].y, s[kApproachTarget].y, &s[kApproachVelocity].y, smoothTime);
    source->set_volume(s[kApproachNew].x);
    source->set_pitch(s[kApproachNew].y);
}

void TweenEngine::SoundApproach(GameObject* target, float volume, float pitch, float time)
{
    // Both values are always in the table here, so neither is left at its present level as it can
    // be in the table form.
    SoundApproach(target, TweenArguments::PairTable({TweenKeyString(TweenKey::Volume), TweenArguments::Box(volume),
                                                     TweenKeyString(TweenKey::Pitch), TweenArguments::Box(pitch),
                                                     TweenKeyString(TweenKey::Time), TweenArguments::Box(time)}));
}

// The target angles start at none: without "rotation" (or with a value of another kind) the object
// turns toward (0, 0, 0).
void TweenEngine::TurnApproach(GameObject* target, scriptrt::Hashtable* given)
{
    scriptrt::Hashtable* table = ApproachTable(given);
    GameObject& object = ApproachObject(target);
    scriptrt::TypedArray<Vector3>& s = ApproachScratch<Vector3>();
    VantoEngine::Transform* transform = object.get_transform();
    // The world angles are kept whether or not the turn is local, because a rigid body needs them
    // restored at the end.
    const Vector3 before = transform->get_eulerAngles();
    const float smoothTime = ApproachSmoothTime(table);
    const bool local = ApproachLocal(table);
    s[kApproachCurrent] = local ? transform->get_localEulerAngles() : before;
    if (TweenArguments::Contains(table, TweenKey::Rotation))
    {
        // A transform takes precedence over a point; a value that is neither leaves the target at
        // zero.
        const TweenTargetValue given = ReadTweenTarget(table, TweenKey::Rotation);
        if (given.transform != nullptr)
            s[kApproachTarget] = given.transform->get_eulerAngles();
        else if (given.isPoint)
            s[kApproachTarget] = given.point;
    }
    // Angular damping, so that an axis crossing 0 or 360 does not spin the long way round.
    DampVectors(s, smoothTime, &AngularDamp);
    if (local)
        transform->set_localEulerAngles(s[kApproachNew]);
    else
        transform->set_eulerAngles(s[kApproachNew]);
    if (VantoEngine::Rigidbody* body = ApproachBody(object))
    {
        // The order matters: the new pose is read back as world angles, which also covers a local
        // turn, then the old pose is restored, and only then is the body told where to turn.
        // Restoring first would lose the new angles.
        const Vector3 after = transform->get_eulerAngles();
        transform->set_eulerAngles(before);
        body->MoveRotation(VantoEngine::Quaternion::Euler(after));
    }
}

void TweenEngine::TurnApproach(GameObject* target, Vector3 angles, float time)
{
    TurnApproach(target, TweenArguments::PairTable({TweenKeyString(TweenKey::Rotation), TweenArguments::Box(angles),
                                                    TweenKeyString(TweenKey::Time), TweenArguments::Box(time)}));
}

void TweenEngine::ResizeApproach(GameObject* target, scriptrt::Hashtable* given)
{
    scriptrt::Hashtable* table = ApproachTable(given);
    GameObject& object = ApproachObject(target);
    scriptrt::TypedArray<Vector3>& s = ApproachScratch<Vector3>();
    const float smoothTime = ApproachSmoothTime(table);
    VantoEngine::Transform* transform = object.get_transform();
    // Without "scale" the target equals the present scale, so the object keeps its size.
    s[kApproachCurrent] = s[kApproachTarget] = transform->get_localScale();
    // The function passed in says which property counts when the target is given as a transform:
    // here its local scale.
    ReadTweenEnd(table, TweenKey::Scale, s[kApproachTarget],
                 [](VantoEngine::Transform* given) { return given->get_localScale(); });
    // Scale is damped as plain numbers and written straight to the transform, with no rigid body
    // step as in the turn and the move.
    DampVectors(s, smoothTime, &PlainDamp);
    transform->set_localScale(s[kApproachNew]);
}

void TweenEngine::ResizeApproach(GameObject* target, Vector3 scale, float time)
{
    ResizeApproach(target, TweenArguments::PairTable({TweenKeyString(TweenKey::Scale), TweenArguments::Box(scale),
                                                      TweenKeyString(TweenKey::Time), TweenArguments::Box(time)}));
}

// With "face_direction" true the new position becomes the point to face; the turn comes before the
// move, toward the point about to be reached.
void TweenEngine::TranslateApproach(GameObject* target, scriptrt::Hashtable* given)
{
    scriptrt::Hashtable* table = ApproachTable(given);
    GameObject& object = ApproachObject(target);
    scriptrt::TypedArray<Vector3>& s = ApproachScratch<Vector3>();
    VantoEngine::Transform* transform = object.get_transform();
    // World position, taken before anything changes; it is the start of a world move and the pose
    // restored for a rigid body.
    const Vector3 before = transform->get_position();
    const float smoothTime = ApproachSmoothTime(table);
    const bool local = ApproachLocal(table);
    // Start and target begin equal, so a table without "position" asks for no movement.
    s[kApproachCurrent] = s[kApproachTarget] = local ? transform->get_localPosition() : before;
    ReadTweenEnd(table, TweenKey::Position, s[kApproachTarget],
                 [](VantoEngine::Transform* given) { return given->get_position(); });
    DampVectors(s, smoothTime, &PlainDamp);
    // The flag must be both present and true. The stored point replaces a look target the caller
    // gave, and it has to be in the table before the check below, which is what sets off the turn.
    if (TweenArguments::Contains(table, TweenKey::FaceDirection) &&
        TweenArguments::ReadBool(table, TweenKey::FaceDirection, false))
        TweenArguments::StoreVector3(table, TweenKey::LookTarget, s[kApproachNew]);
    if (TweenArguments::Contains(table, TweenKey::LookTarget))
        FaceApproach(&object, table);
    // The result goes back in the space the current position was read in.
    if (local)
        transform->set_localPosition(s[kApproachNew]);
    else
        transform->set_position(s[kApproachNew]);
    if (VantoEngine::Rigidbody* body = ApproachBody(object))
    {
        // Reading the world position back turns a local result into the world coordinates the body
        // is given. As in TurnApproach, it must be read before the old position is restored.
        const Vector3 after = transform->get_position();
        transform->set_position(before);
        body->MovePosition(after);
    }
}

void TweenEngine::TranslateApproach(GameObject* target, Vector3 position, float time)
{
    // No local key is set here, so the space is the one kTweenDefaults.useLocal names.
    TranslateApproach(target,
                      TweenArguments::PairTable({TweenKeyString(TweenKey::Position), TweenArguments::Box(position),
                                                 TweenKeyString(TweenKey::Time), TweenArguments::Box(time)}));
}
} // namespace Game
