#pragma once

// One running tween: a behaviour on the object it drives, together with its named-argument table (a
// hashtable of lower-case text keys and boxed values). The component reads its table when it wakes,
// waits its delay, resolves a conflict with an equal tween on the object, has the dispatcher generate
// its targets and bind its apply step, steps once per frame (or per fixed step when the object has a
// rigid body) along its easing curve, and loops or disposes itself at the end.
//
// Where the pieces live: the fields and the reading of the table here and in TweenEngine.cpp; the
// curves in EaseCurves.*, the approach functions in LinearApproach.cpp and FaceApproach.cpp; the
// dispatch by tween type and the disposal in TweenDispatch.cpp, with the routines that families of
// tweens provide bound through TweenRoutines.h; the hooks, coroutines and stepping in
// TweenLifecycle.cpp, the one behaviour that runs every tween's frame hooks in TweenStepper.h; the class-wide list of
// live tables in TweenRegistry.h. The way in: the argument tables and the launch in TweenLaunch.cpp, the entry
// operations in TweenEntries.cpp. The families: move and path targets in MoveTargets.cpp over the path curve of
// PathSpline.*, scale targets in ScaleTargets.cpp, rotation and look targets in RotationTargets.cpp, all by the rules
// of TweenTargetRules.h; their per-frame steps in TransformSteps.cpp, with the rigid-body hand-over and the look-target
// freeze in TransformHandOver.h. The families that hold their targets and steps in one file: values in
// ValueTargets.cpp, object colours in ColorTargets.cpp, sound and clip playback in AudioTargets.cpp, shakes in
// ShakeTargets.cpp, punches in PunchTargets.cpp. Control from outside (pause, resume, stop, count) in TweenControl.cpp;
// the handlers called by name in TweenMessages.cpp; the debug drawing of paths in PathDrawing.cpp; the screen-fade
// object in ScreenFade.cpp; the colour entries in ColourEntries.cpp and the from-entries in FromEntries.cpp. Main
// thread only.

#include <cstdint>

#include "Game/Tween/EaseCurves.h"
#include "Game/Tween/TweenEnums.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace VantoEngine
{
class AudioClip;
class AudioSource;
class GameObject;
class Texture2D;
} // namespace VantoEngine

namespace Game
{
class PathSpline;
class TweenEngine;

// The handlers a tween calls by name (TweenMessages.cpp).
enum class TweenMessage : uint8_t
{
    Start,    // "on_start": the tween starts running
    Update,   // "on_update": after each step
    Complete, // "on_complete": the tween reached its end
    Count,
};

// The per-frame apply routine bound to a tween: it writes the value for the tween's current
// percentage into the object. Always called with the tween that holds it.
using ApplyStep = void (*)(TweenEngine& tween);

class TweenEngine : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TweenEngine)
public:
    scriptrt::String* id = nullptr;
    scriptrt::String* type = nullptr;   // tween type name ("move", "value", ...)
    scriptrt::String* method = nullptr; // method name within the type ("to", "by", ...)
    EaseKind easeKind = EaseKind::Linear;
    float duration = 0.0f; // seconds from start to end; a generator may set it from a speed
    float delay = 0.0f;    // seconds waited before each (re)start; a pause during the wait reduces it
    LoopKind loopKind = LoopKind::None;
    bool isRunning = false;
    bool isPaused = false;
    scriptrt::String* name = nullptr; // caller-chosen; read by the stop by name
    float runningTime = 0.0f;         // seconds since the (re)start
    float percentage = 0.0f;          // progress, from 1 down to 0 while reversed; not clamped
    float delayStartedAt = 0.0f;      // game time at which the current delay wait began
    bool useLocal = false;            // work in the parent's coordinates
    bool loopStarted = false;         // set before a loop restart: no conflict rule, no new targets
    bool reversed = false;            // direction of a ping-pong loop
    bool delayResumed = false;        // a pause during the delay ended: the delay coroutine starts the tween
    // The delay coroutine is waiting; one stopped by a pause leaves it set, so the resume still starts the
    // tween when the pauses took off all that was left of the delay.
    bool delayWaiting = false;
    bool usesPhysics = false;                             // the object had a Rigidbody on waking: steps in FixedUpdate
    scriptrt::Hashtable* arguments = nullptr;             // the very table that sits in the registry; null: idle
    VantoEngine::Space space = VantoEngine::Space::World; // space of relative moves and rotations
    EaseFunction easeFunction = nullptr;                  // absent for Jolt and kinds outside the curves
    ApplyStep applyFunction = nullptr;                    // bound by DispatchTween
    // The targets, each array made by the generation routine of the tween's family: entry 0 the start,
    // 1 the end (the amount for shakes and punches), 2 the current value, further entries as the family
    // states. Colours hold one row per colour slot, of start, end and current.
    VantoEngine::AudioSource* audioSource = nullptr;
    scriptrt::TypedArray<VantoEngine::Vector3>* vectorTargets = nullptr;
    scriptrt::TypedArray<VantoEngine::Vector2>* pairTargets = nullptr;
    scriptrt::TypedArray<scriptrt::TypedArray<VantoEngine::Color>*>* colourTargets = nullptr;
    scriptrt::TypedArray<float>* numberTargets = nullptr;
    scriptrt::TypedArray<VantoEngine::Rect>* rectTargets = nullptr;
    PathSpline* pathSpline = nullptr; // the curve of a path move, over its own copy of the control points
    // The world position (or world Euler angles) before and after a transform step: the pose a rigid
    // body is handed (TransformHandOver.h).
    VantoEngine::Vector3 poseBefore;
    VantoEngine::Vector3 poseAfter;
    ColorProperty colorProperty = ColorProperty::Color;
    float lastRealTime = 0.0f; // real time at the last advance
    bool useRealTime = false;
    VantoEngine::Transform* cachedTransform = nullptr;
    // Set by the first disposal: the component is on its way out (its destruction comes later in the
    // frame) and must neither step, count as running, nor be disposed again.
    bool isDisposed = false;
    // One bit per TweenMessage whose handler was found missing and reported: once per tween.
    int32_t reportedMissingHandlers = 0;
    // The place in the stepper's list (TweenStepper.h), or −1 while the tween does not step.
    int32_t stepperSlot = -1;
    // What each frame asks of the table, read from it again whenever it has changed since (its version):
    // one bit per TweenMessage whose handler the table names (none for a child's copy), and whether it
    // holds a look target. The steps then ask no table of a tween without handlers or look target. And
    // the main thread's count of dictionary writes when the answer was last found current: while no
    // dictionary has changed since, the table's version is not even read.
    int32_t resolvedVersion = -1;
    uint64_t resolvedAtWrites = UINT64_MAX;
    int32_t handlerBits = 0;
    bool facesTarget = false;

    // Class-wide: the argument tables of the live tweens, newest first (TweenRegistry.h); the five
    // 3-vectors FaceApproach keeps between calls; the type-name index of the dispatcher. Each is made on
    // first use.
    static scriptrt::List<scriptrt::Hashtable*>* registry;
    static scriptrt::TypedArray<VantoEngine::Vector3>* scratchVectors;
    static scriptrt::Dictionary<scriptrt::String*, int32_t>* typeIndex;
    // The screen-fade object, or null; a destroyed one stays here and tests as absent (ScreenFade.cpp).
    static VantoEngine::GameObject* screenFadeObject;

    // ---- Engine hooks (TweenLifecycle.cpp) ------------------------------------------------------------
    // Update, FixedUpdate and LateUpdate are run by the stepper (TweenStepper.h) while the tween is
    // enabled on an active object; the others by the engine.
    void Awake();
    scriptrt::ManagedObject* Start(); // the start sequence, run as a coroutine
    void Update();
    void FixedUpdate();
    void LateUpdate();
    void OnEnable();
    // Leaves the stepper: a disabled tween, or one on an inactive object, takes no steps.
    void OnDisable();
    // The object went away with the tween still registered (its game object destroyed): its table
    // leaves the registry, which would otherwise keep it for ever.
    void OnDestroy();
    // The delay coroutine, started and stopped by this name; a fresh coroutine on each start.
    scriptrt::ManagedObject* RunDelay();

    // ---- Arguments (TweenEngine.cpp) ------------------------------------------------------------------
    // Finds the table of this component's object in the registry and fills the fields from it; with no
    // table the component stays idle. Raises the runtime's invalid-cast error for a value of the wrong
    // kind, leaving the later fields at their initial values.
    void ReadArguments();
    // Binds easeFunction from easeKind; leaves it unchanged for Jolt and values outside the curves.
    void SelectEaseFunction();
    // What the apply steps ease through: the value between start and end at the current percentage.
    // Without a curve (Jolt, or a kind outside the curves) it raises the runtime's invalid-operation
    // error, which ends that frame's step, rather than call a curve that is not there.
    // Inline: a move eases three times a step.
    float Ease(float start, float end) const { return Ease(start, end, percentage); }
    // The same at another fraction than the current percentage.
    float Ease(float start, float end, float fraction) const
    {
        if (easeFunction == nullptr)
            RaiseWithoutCurve();
        return easeFunction(start, end, fraction);
    }
    // A random version-4 identifier, 36 lower-case characters grouped 8-4-4-4-12.
    static scriptrt::String* GenerateId();
    // The invalid-operation error of an ease without a curve.
    [[noreturn]] void RaiseWithoutCurve() const;

    // ---- Lifecycle (TweenLifecycle.cpp) ---------------------------------------------------------------
    void StartTween();
    void ResolveConflicts();
    void StepTween();
    void AdvanceProgress();
    void CompleteTween();
    void LoopTween();
    void ResumeDelay();
    // Pauses this tween: what is left of its delay is kept and the delay coroutine stopped, and the
    // component is disabled until it is enabled again (OnEnable goes on from there).
    void PauseTween();
    // Whether the tween may go on: not disposed, and neither it nor its object destroyed.
    bool IsStillRunnable();

    // ---- Handlers by name (TweenMessages.cpp) ---------------------------------------------------------
    // Calls the message's handler when the arguments name one; false when that ended the tween (a
    // handler that is not text disposes it; a handler may stop or destroy it).
    bool SendHandlerMessage(TweenMessage message);
    // Whether the table names the message's handler (a child's copy names none); whether it holds a look
    // target. Each reads the table only when it has changed since the last answer.
    bool NamesHandler(TweenMessage message);
    bool FacesTarget();

    // ---- Control of running tweens (TweenControl.cpp) -------------------------------------------------
    // By object, by object and its descendants (parent first), by a type filter (the start of type and
    // method joined, in any letter case), by name (exact), or for the target of every registry entry.
    // A null target or filter is the null-reference error.
    static void Pause(VantoEngine::GameObject* target);
    static void Pause(VantoEngine::GameObject* target, bool includeChildren);
    static void Pause(VantoEngine::GameObject* target, scriptrt::String* type);
    static void Pause(VantoEngine::GameObject* target, scriptrt::String* type, bool includeChildren);
    static void PauseAll();
    static void PauseAllOfType(scriptrt::String* type);
    static void Resume(VantoEngine::GameObject* target);
    static void Resume(VantoEngine::GameObject* target, bool includeChildren);
    static void Resume(VantoEngine::GameObject* target, scriptrt::String* type);
    static void Resume(VantoEngine::GameObject* target, scriptrt::String* type, bool includeChildren);
    static void ResumeAll();
    static void ResumeAllOfType(scriptrt::String* type);
    static void Stop(VantoEngine::GameObject* target);
    static void Stop(VantoEngine::GameObject* target, bool includeChildren);
    static void Stop(VantoEngine::GameObject* target, scriptrt::String* type);
    static void Stop(VantoEngine::GameObject* target, scriptrt::String* type, bool includeChildren);
    // Every tween of the registry disposed, then the registry emptied.
    static void StopAll();
    static void StopAllOfType(scriptrt::String* type);
    static void StopNamed(VantoEngine::GameObject* target, scriptrt::String* tweenName);
    static void StopNamed(VantoEngine::GameObject* target, scriptrt::String* tweenName, bool includeChildren);
    static void StopAllNamed(scriptrt::String* tweenName);
    static int32_t CountAll();
    static int32_t CountAllOfType(scriptrt::String* type);
    static int32_t Count(VantoEngine::GameObject* target);
    static int32_t Count(VantoEngine::GameObject* target, scriptrt::String* type);

    // ---- Shakes and punches (PunchTargets.cpp) --------------------------------------------------------
    // amplitude · 2^(−10 t) · sin(t · 2π / 0.3); exactly 0 at t = 0 and t = 1.
    static float PunchCurve(float amplitude, float t);

    // ---- Dispatch and disposal (TweenDispatch.cpp) ----------------------------------------------------
    // Generates the targets of the type and method and binds the apply step, or does nothing for a
    // pair the dispatcher does not list.
    void DispatchTween();
    // Removes the first registry table whose id is this tween's and destroys the component. Once only.
    void DisposeTween();

    // ---- Argument tables and the launch (TweenLaunch.cpp) ---------------------------------------------
    // A table from keys at even positions and each key's value after it; an empty list gives an empty
    // table. An odd length logs an error and gives null; a repeated key is the runtime's argument error,
    // a null key its null-argument error.
    static scriptrt::Hashtable* MakeArgs(scriptrt::TypedArray<scriptrt::ManagedObject*>* list);
    // A new table of the same values under the keys' texts in lower case. The given table itself has
    // its 32-bit whole numbers and doubles turned into floats (its keys stay as they were). Two keys
    // that differ only in letter case are the runtime's argument error.
    static scriptrt::Hashtable* NormalizeArgs(scriptrt::Hashtable* table);
    // Gives the table an id and its target unless it holds them, puts it in front of the registry and
    // adds the component that runs it. Null table or target: the null-reference error, nothing entered.
    static TweenEngine* Launch(VantoEngine::GameObject* target, scriptrt::Hashtable* table);

    // ---- Entry operations (TweenEntries.cpp) ------------------------------------------------------------
    // Each table form normalises the table, prepares it, writes the tween's type and method and launches
    // it on the object; each positional form builds the table from its arguments ("time" the seconds).
    // TranslateTo, ResizeTo and TurnTo fix a destination given as a transform at the call.
    static void TweenValue(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void SoundFrom(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void SoundFrom(VantoEngine::GameObject* target, float volume, float pitch, float time);
    static void SoundTo(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void SoundTo(VantoEngine::GameObject* target, float volume, float pitch, float time);
    static void PlayClip(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void PlayClip(VantoEngine::GameObject* target, VantoEngine::AudioClip* clip, float delay);
    static void FaceTo(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void FaceTo(VantoEngine::GameObject* target, VantoEngine::Vector3 lookPoint, float time);
    static void TranslateTo(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void TranslateTo(VantoEngine::GameObject* target, VantoEngine::Vector3 position, float time);
    static void TranslateOffset(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void TranslateOffset(VantoEngine::GameObject* target, VantoEngine::Vector3 amount, float time);
    static void TranslateFactor(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void TranslateFactor(VantoEngine::GameObject* target, VantoEngine::Vector3 amount, float time);
    static void ResizeTo(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void ResizeTo(VantoEngine::GameObject* target, VantoEngine::Vector3 scale, float time);
    static void ResizeOffset(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void ResizeOffset(VantoEngine::GameObject* target, VantoEngine::Vector3 amount, float time);
    static void ResizeFactor(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void ResizeFactor(VantoEngine::GameObject* target, VantoEngine::Vector3 amount, float time);
    static void TurnTo(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void TurnTo(VantoEngine::GameObject* target, VantoEngine::Vector3 angles, float time);
    static void TurnOffset(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void TurnOffset(VantoEngine::GameObject* target, VantoEngine::Vector3 amount, float time);
    static void TurnFactor(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void TurnFactor(VantoEngine::GameObject* target, VantoEngine::Vector3 amount, float time);
    static void JitterPosition(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void JitterPosition(VantoEngine::GameObject* target, VantoEngine::Vector3 amount, float time);
    static void JitterScale(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void JitterScale(VantoEngine::GameObject* target, VantoEngine::Vector3 amount, float time);
    static void JitterRotation(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void JitterRotation(VantoEngine::GameObject* target, VantoEngine::Vector3 amount, float time);
    static void JoltPosition(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void JoltPosition(VantoEngine::GameObject* target, VantoEngine::Vector3 amount, float time);
    static void JoltRotation(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void JoltRotation(VantoEngine::GameObject* target, VantoEngine::Vector3 amount, float time);
    static void JoltScale(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void JoltScale(VantoEngine::GameObject* target, VantoEngine::Vector3 amount, float time);
    // The colour entries (ColourEntries.cpp): the object and, unless "include_children" is false, each
    // of its descendants; a from form sets the start colour at once and tweens back to the present one.
    // The alpha forms are the tint forms with an alpha; the screen fades tint the screen-fade object,
    // and log an error without one.
    static void TintFrom(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void TintFrom(VantoEngine::GameObject* target, VantoEngine::Color colour, float time);
    static void TintTo(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void TintTo(VantoEngine::GameObject* target, VantoEngine::Color colour, float time);
    static void AlphaFrom(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void AlphaFrom(VantoEngine::GameObject* target, float alpha, float time);
    static void AlphaTo(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void AlphaTo(VantoEngine::GameObject* target, float alpha, float time);
    static void ScreenFadeFrom(scriptrt::Hashtable* table);
    static void ScreenFadeFrom(float amount, float time);
    static void ScreenFadeTo(scriptrt::Hashtable* table);
    static void ScreenFadeTo(float amount, float time);
    // The from-entries (FromEntries.cpp): the object takes the start state at once and a tween brings it
    // back; a face-from turns it to the target at once and rotates it back.
    static void FaceFrom(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void FaceFrom(VantoEngine::GameObject* target, VantoEngine::Vector3 lookPoint, float time);
    static void TranslateFrom(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void TranslateFrom(VantoEngine::GameObject* target, VantoEngine::Vector3 position, float time);
    static void ResizeFrom(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void ResizeFrom(VantoEngine::GameObject* target, VantoEngine::Vector3 scale, float time);
    static void TurnFrom(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void TurnFrom(VantoEngine::GameObject* target, VantoEngine::Vector3 angles, float time);
    // A move by nothing in no time: one registry table and one component, the object unmoved.
    static void StartEmptyTween(VantoEngine::GameObject* target);

    // ---- Path splines (PathSpline.cpp) ------------------------------------------------------------------
    // The path's n points between two made-up ends: each end mirrors its neighbouring segment, or, for a
    // closed path (first point equal to the last), wraps to the point beyond the joint.
    static scriptrt::TypedArray<VantoEngine::Vector3>*
    BuildSplinePoints(scriptrt::TypedArray<VantoEngine::Vector3>* path);
    // The uniform Catmull-Rom curve through control points 1 to m − 2 at fraction t (each segment an
    // equal share; not clamped). A t below 0 or fewer than four points: the index-out-of-range error.
    static VantoEngine::Vector3 SplinePoint(scriptrt::TypedArray<VantoEngine::Vector3>* controlPoints, float t);
    // The curve's length through the path, summed over 20 chords per point of the given array.
    static float MeasurePath(scriptrt::TypedArray<VantoEngine::Vector3>* points);
    static float MeasurePath(scriptrt::TypedArray<VantoEngine::Transform*>* path);
    static VantoEngine::Vector3 PathPointAt(scriptrt::TypedArray<VantoEngine::Vector3>* path, float t);
    static VantoEngine::Vector3 PathPointAt(scriptrt::TypedArray<VantoEngine::Transform*>* path, float t);
    // Sets the object's world position to the path's point at t.
    static void PlaceOnPath(VantoEngine::GameObject* target, scriptrt::TypedArray<VantoEngine::Vector3>* path, float t);
    static void PlaceOnPath(VantoEngine::GameObject* target, scriptrt::TypedArray<VantoEngine::Transform*>* path,
                            float t);
    static void PlaceOnPath(VantoEngine::Transform* target, scriptrt::TypedArray<VantoEngine::Vector3>* path, float t);
    static void PlaceOnPath(VantoEngine::Transform* target, scriptrt::TypedArray<VantoEngine::Transform*>* path,
                            float t);

    // ---- The screen-fade object (ScreenFade.cpp) --------------------------------------------------------
    // "ScreenFader" at (0.5, 0.5, depth) with a GUI texture of the texture (black at the screen's size
    // when none is given), mid-grey and transparent; null, with nothing changed, while one lives.
    static VantoEngine::GameObject* AddScreenFadeObject(VantoEngine::Texture2D* texture, int32_t depth);
    static VantoEngine::GameObject* AddScreenFadeObject(VantoEngine::Texture2D* texture);
    static VantoEngine::GameObject* AddScreenFadeObject();
    // Each does nothing without a live screen-fade object.
    static void SetScreenFadeTexture(VantoEngine::Texture2D* texture);
    static void SetScreenFadeDepth(int32_t depth);
    static void RemoveScreenFadeObject();
    // An ARGB32 texture of the screen's size without mipmaps, every pixel the colour, uploaded.
    static VantoEngine::Texture2D* MakeSolidScreenTexture(VantoEngine::Color colour);

    // ---- Debug drawing of paths (PathDrawing.cpp) -----------------------------------------------------
    // As gizmo lines in the drawing colour (white unless given), which stays set: straight segments
    // between the points, or the path's curve in 20 chords per point. The editor forms log an error per
    // segment instead (the player has no editor drawing). A null array is the null-reference error; an
    // empty one draws nothing and sets no colour.
    static void DrawPolylineUsing(scriptrt::TypedArray<VantoEngine::Vector3>* points, VantoEngine::Color colour,
                                  scriptrt::String* mode);
    static void DrawSplineUsing(scriptrt::TypedArray<VantoEngine::Vector3>* points, VantoEngine::Color colour,
                                scriptrt::String* mode);
    static void DrawPolyline(scriptrt::TypedArray<VantoEngine::Vector3>* points);
    static void DrawPolyline(scriptrt::TypedArray<VantoEngine::Vector3>* points, VantoEngine::Color colour);
    static void DrawPolyline(scriptrt::TypedArray<VantoEngine::Transform*>* path);
    static void DrawPolyline(scriptrt::TypedArray<VantoEngine::Transform*>* path, VantoEngine::Color colour);
    static void DrawPolylineGizmo(scriptrt::TypedArray<VantoEngine::Vector3>* points);
    static void DrawPolylineGizmo(scriptrt::TypedArray<VantoEngine::Vector3>* points, VantoEngine::Color colour);
    static void DrawPolylineGizmo(scriptrt::TypedArray<VantoEngine::Transform*>* path);
    static void DrawPolylineGizmo(scriptrt::TypedArray<VantoEngine::Transform*>* path, VantoEngine::Color colour);
    static void DrawPolylineEditor(scriptrt::TypedArray<VantoEngine::Vector3>* points);
    static void DrawPolylineEditor(scriptrt::TypedArray<VantoEngine::Vector3>* points, VantoEngine::Color colour);
    static void DrawPolylineEditor(scriptrt::TypedArray<VantoEngine::Transform*>* path);
    static void DrawPolylineEditor(scriptrt::TypedArray<VantoEngine::Transform*>* path, VantoEngine::Color colour);
    static void DrawSpline(scriptrt::TypedArray<VantoEngine::Vector3>* points);
    static void DrawSpline(scriptrt::TypedArray<VantoEngine::Vector3>* points, VantoEngine::Color colour);
    static void DrawSpline(scriptrt::TypedArray<VantoEngine::Transform*>* path);
    static void DrawSpline(scriptrt::TypedArray<VantoEngine::Transform*>* path, VantoEngine::Color colour);
    static void DrawSplineGizmo(scriptrt::TypedArray<VantoEngine::Vector3>* points);
    static void DrawSplineGizmo(scriptrt::TypedArray<VantoEngine::Vector3>* points, VantoEngine::Color colour);
    static void DrawSplineGizmo(scriptrt::TypedArray<VantoEngine::Transform*>* path);
    static void DrawSplineGizmo(scriptrt::TypedArray<VantoEngine::Transform*>* path, VantoEngine::Color colour);
    static void DrawSplineEditor(scriptrt::TypedArray<VantoEngine::Vector3>* points);
    static void DrawSplineEditor(scriptrt::TypedArray<VantoEngine::Vector3>* points, VantoEngine::Color colour);
    static void DrawSplineEditor(scriptrt::TypedArray<VantoEngine::Transform*>* path);
    static void DrawSplineEditor(scriptrt::TypedArray<VantoEngine::Transform*>* path, VantoEngine::Color colour);

    // ---- Immediate functions ----------------------------------------------------------------------------
    // Turns the object a damped step toward the table's "look_target" (a point or a transform); without
    // that key nothing changes (FaceApproach.cpp). The positional form's time has no effect.
    static void FaceApproach(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void FaceApproach(VantoEngine::GameObject* target, VantoEngine::Vector3 point, float time);
    // One damped step of a property toward its target, to be called once a frame (PropertyApproach.cpp):
    // the colour of the object and, unless "include_children" is false, of its descendants first; the
    // alpha alone; the volume and pitch of its audio source; its Euler angles, local scale, position.
    // With a rigid body, turns and moves are handed to the body. The positional forms build their table.
    static void TintApproach(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void TintApproach(VantoEngine::GameObject* target, VantoEngine::Color colour, float time);
    static void AlphaApproach(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void AlphaApproach(VantoEngine::GameObject* target, float alpha, float time);
    static void SoundApproach(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void SoundApproach(VantoEngine::GameObject* target, float volume, float pitch, float time);
    static void TurnApproach(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void TurnApproach(VantoEngine::GameObject* target, VantoEngine::Vector3 angles, float time);
    static void ResizeApproach(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void ResizeApproach(VantoEngine::GameObject* target, VantoEngine::Vector3 scale, float time);
    static void TranslateApproach(VantoEngine::GameObject* target, scriptrt::Hashtable* table);
    static void TranslateApproach(VantoEngine::GameObject* target, VantoEngine::Vector3 position, float time);
    // current + (target − current) · speed · delta time: a fraction `speed` of the remaining difference
    // per second (LinearApproach.cpp).
    static float FloatToward(float current, float target, float speed);
    static VantoEngine::Vector2 Vector2Toward(VantoEngine::Vector2 current, VantoEngine::Vector2 target, float speed);
    static VantoEngine::Vector3 Vector3Toward(VantoEngine::Vector3 current, VantoEngine::Vector3 target, float speed);
    static VantoEngine::Rect RectToward(VantoEngine::Rect current, VantoEngine::Rect target, float speed);

private:
    scriptrt::Enumerator StartSequence();
    scriptrt::Enumerator DelayWait();
    scriptrt::Enumerator RestartSequence();
    // The frame step of Update or FixedUpdate, whichever the tween steps in.
    void FrameStep();
    // Runs the apply step; false when it ended the tween (disposed it, or destroyed the component or
    // its object), so the caller stops.
    bool Apply();
};
} // namespace Game
