#pragma once

#include <cstdint>

#include "Runtime/Core/Math/AnimationCurveTpl.h"

// How a curve continues before its first key and after its last; any other value repeats.
constexpr int32_t kWrapPingPong = 0;
constexpr int32_t kWrapRepeat = 1;
constexpr int32_t kWrapClamp = 2;

// The float curve: audio roll-off, particle curves, clips' float curves and the scripting API's curve.
// Repeat and clamp keep their evaluations cacheable; ping-pong evaluates without the cache every time.
class AnimationCurve : public AnimationCurveTpl<float>
{
public:
    AnimationCurve() = default;

    static const char* GetTypeString() { return "AnimationCurve"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);

    // Inserts in time order and returns the key's index, or -1 (nothing inserted) when a key with exactly
    // that time exists. Invalidates the caches either way.
    int AddKey(const Keyframe& key);
    // Removes the key at index and adds key; a time within 1e-5 of another key's keeps the old time.
    // Returns the new index or -1.
    int MoveKey(int index, const Keyframe& key);
    // Keys as scripts hand them over: in any order, equal times allowed. Keys with an infinite or NaN
    // time or value are dropped, the rest sorted by time (equal times in no defined order). Invalidates
    // the caches.
    void AssignUnordered(const Keyframe* first, const Keyframe* last);
    // Erases the keys in [first, last) and invalidates the caches.
    void RemoveKeys(int first, int last);
    // Erases the keys whose time or value is infinite or NaN. The caches are left as they are: call
    // InvalidateCache before evaluating again.
    void RemoveNonFiniteKeys();
    // Times scale by factor, slopes by its inverse, so the shape is kept. Invalidates the caches.
    void ScaleTime(float factor);
    // Each segment becomes a straight line (both slopes of a segment set to its gradient). The caches are
    // left as they are: call InvalidateCache before evaluating again.
    void SetLinearSlopes();

    // The value with the wrap modes; null uses the curve's evaluation cache.
    float Evaluate(float time, Cache* cache = nullptr) const;

    int32_t GetPreInfinity() const { return m_PreInfinity; }
    void SetPreInfinity(int32_t mode) { m_PreInfinity = mode; }
    int32_t GetPostInfinity() const { return m_PostInfinity; }
    void SetPostInfinity(int32_t mode) { m_PostInfinity = mode; }
    // Euler order (0 to 5) of curves that hold rotations as Euler angles.
    int32_t GetRotationOrder() const { return m_RotationOrder; }
    void SetRotationOrder(int32_t order) { m_RotationOrder = order; }

private:
    float WrapTime(float time) const;
    float EvaluateWithoutCache(float time) const;

    int32_t m_PreInfinity = kWrapClamp;
    int32_t m_PostInfinity = kWrapClamp;
    int32_t m_RotationOrder = 4;
};
