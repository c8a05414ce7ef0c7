#pragma once

// VantoEngine.Experimental.Director.Playable: a node of the engine's playable graph as a small value,
// the node's address and the generation it was made for. Every operation is a static native taking
// the value by address; the engine decides whether a value still names a live node.
// VantoEngine.Experimental.Director.Playables holds the same operations as statics over a playable.

#include <cstddef>
#include <cstdint>

#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine::Experimental::Director
{
// VantoEngine.Experimental.Director.PlayState, passed through to the engine, which numbers it.
enum class PlayState : int32_t
{
};

// Declared first so the array names this value and not the engine's node class where both headers are seen.
struct Playable;
using PlayableArray = scriptrt::TypedArray<Playable>;

struct Playable
{
    SCRIPTRT_MANAGED_CLASS(Playable)
    void* m_Handle = nullptr;
    int32_t m_Version = 0;

    bool IsValid() const;
    void Destroy() const;
    int32_t get_inputCount() const;
    int32_t get_outputCount() const;
    PlayState get_state() const;
    void set_state(PlayState value) const;
    double get_time() const;
    void set_time(double value) const;
    double get_duration() const;
    void set_duration(double value) const;
    // A new array of the inputs on every call.
    PlayableArray* GetInputs() const;
    Playable GetInput(int32_t inputPort) const;
    Playable GetOutput(int32_t outputPort) const;
    float GetInputWeight(int32_t index) const;
    // Checks the index first (IndexOutOfRangeException); true.
    bool SetInputWeight(int32_t inputIndex, float weight) const;
    // True, or IndexOutOfRangeException: below zero (but -1 when acceptAny), or at or past the input count.
    bool CheckInputBounds(int32_t inputIndex) const;
    bool CheckInputBounds(int32_t inputIndex, bool acceptAny) const;
    // The engine's result; a port of -1 lets it choose (for the target: a new input).
    static bool Connect(Playable source, Playable target, int32_t sourceOutputPort, int32_t targetInputPort);
    static void Disconnect(Playable target, int32_t inputPort);
    // True for any object whose hash code equals this value's, false for null.
    bool Equals(scriptrt::ManagedObject* other) const;
    // The node address's hash, exclusive-or the version.
    int32_t GetHashCode() const;

    // The natives behind the members, by address.
    static bool IsValidInternal(const Playable* playable);
    static PlayState GetPlayStateInternal(const Playable* playable);
    static void SetPlayStateInternal(const Playable* playable, PlayState playState);
    static double GetTimeInternal(const Playable* playable);
    static void SetTimeInternal(const Playable* playable, double time);
    static double GetDurationInternal(const Playable* playable);
    static void SetDurationInternal(const Playable* playable, double duration);
    static int32_t GetInputCountInternal(const Playable* playable);
    static int32_t GetOutputCountInternal(const Playable* playable);
    static void GetInputInternal(const Playable* playable, int32_t index, Playable* input);
    static void GetOutputInternal(const Playable* playable, int32_t index, Playable* output);
    static void SetInputWeightFromIndexInternal(const Playable* playable, int32_t index, float weight);
    static float GetInputWeightInternal(const Playable* playable, int32_t index);
};
static_assert(sizeof(Playable) == 16 && offsetof(Playable, m_Version) == 8);

class Playables final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Playables)
public:
    static bool IsValid(Playable playable);
    static int32_t GetInputCount(Playable playable);
    static int32_t GetOutputCount(Playable playable);
    static Playable GetInput(Playable playable, int32_t inputPort);
    static Playable GetOutput(Playable playable, int32_t outputPort);
    static float GetInputWeight(Playable playable, int32_t index);
    static bool SetInputWeight(Playable playable, int32_t inputIndex, float weight);
    static PlayState GetPlayState(Playable playable);
    static void SetPlayState(Playable playable, PlayState playState);
    static double GetTime(Playable playable);
    static void SetTime(Playable playable, double time);
    static double GetDuration(Playable playable);
    static void SetDuration(Playable playable, double duration);
    static bool CheckInputBounds(Playable playable, int32_t inputIndex);
    static bool Equals(Playable playable, scriptrt::ManagedObject* other);

    // The scripting object of `type` for a node and version.
    static scriptrt::ManagedObject* CastToInternal(scriptrt::ManagedObject* type, void* handle, int32_t version);
    static void InternalDestroy(const Playable* playable);
    static bool ConnectInternal(const Playable* source, const Playable* target, int32_t sourceOutputPort,
                                int32_t targetInputPort);
    static void DisconnectInternal(const Playable* target, int32_t inputPort);
};

// IntPtr's hash: the 64-bit value's, its two halves exclusive-or'd.
int32_t PlayableHandleHash(const void* handle);
} // namespace VantoEngine::Experimental::Director

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::Experimental::Director::PlayState)
