/*
 * Evaluates the curve on a miss and keeps the answer for the inline Evaluate to find.
 */
#include "Game/Model/Base/CurveLevelMemo.h"

namespace Game
{
float CurveLevelMemo::EvaluateAndKeep(VantoEngine::AnimationCurve& curve, int32_t level)
{
    const uint64_t version = curve.get_version();
    const float value = curve.Evaluate(static_cast<float>(level) * m_Step);
    // A negative level becomes a huge unsigned number, so one comparison refuses both ends.
    if (version == 0 || static_cast<uint32_t>(level) >= kLevelCount)
        return value;
    if (version != m_Version)
    {
        m_Version = version;
        // Clearing the bits is enough: a stale value is not read while its bit is 0.
        m_Kept = 0;
    }
    m_Values[level] = value;
    m_Kept |= 1u << level;
    return value;
}
} // namespace Game
