#pragma once

#include <cstdint>

#include "Runtime/Core/Math/AnimationCurveTpl.h"

// The float curve: audio roll-off, particle curves, clips' float curves and the scripting API's curve.
// Repeat and clamp keep their evaluations cacheable; ping-pong evaluates without the cache every time.
class AnimationCurve : public AnimationCurveTpl<float>
{
public:
    AnimationCurve() = default;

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
    // InvalidateCache before evaluating again (the curve has no version until then).
    void RemoveNonFiniteKeys();
    // Times scale by factor, slopes by its inverse, so the shape is kept. Invalidates the caches.
    void ScaleTime(float factor);
    // Each segment becomes a straight line (both slopes of a segment set to its gradient). The caches are
    // left as they are: call InvalidateCache before evaluating again (the curve has no version until then).
    void SetLinearSlopes();

    // The value with the wrap modes; null uses the curve's evaluation cache.
    float Evaluate(float time, Cache* cache = nullptr) const;

private:
    float WrapTime(float time) const;
    float EvaluateWithoutCache(float time) const;
};
