#pragma once

// What one designer curve answered at whole levels, kept while the curve's version is the one the
// answers were read at: a nation's day reads the same few curves at the same few levels again and
// again. A curve with no version (see VantoEngine::AnimationCurve::get_version) is evaluated every time.

#include <cstdint>

#include "ScriptingAPI/Animation/AnimationCurve.h"

namespace Game
{
class CurveLevelMemo
{
public:
    // Levels from 0 up to this (excluded) are kept; others are evaluated every time.
    static constexpr int32_t kLevelCount = 32;

    // Level L is read at L × step.
    explicit CurveLevelMemo(float step) : m_Step(step) {}

    // curve.Evaluate(level × step), bit for bit.
    float Evaluate(VantoEngine::AnimationCurve& curve, int32_t level)
    {
        // Nothing is kept under version 0, so a curve without one never finds its level kept.
        if (curve.get_version() == m_Version && static_cast<uint32_t>(level) < kLevelCount &&
            (m_Kept >> level & 1u) != 0)
            return m_Values[level];
        return EvaluateAndKeep(curve, level);
    }

private:
    float EvaluateAndKeep(VantoEngine::AnimationCurve& curve, int32_t level);

    uint64_t m_Version = 0;
    uint32_t m_Kept = 0; // bit per level
    float m_Step;
    float m_Values[kLevelCount] = {};
};
} // namespace Game
