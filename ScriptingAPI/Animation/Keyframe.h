/*
 * Holds one curve key as four consecutive floats, with factories and accessors that work directly
 * on them. Because the native curve takes its address, the layout is part of the contract and the
 * asserts at the end guard it.
 */
#pragma once

// VantoEngine.Keyframe: one key of an animation curve, crossing to the native curve by address as it
// is. There is no stored tangent mode.

#include <cstddef>
#include <cstdint>

#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
struct Keyframe
{
    SCRIPTRT_MANAGED_CLASS(Keyframe)
    float m_Time = 0.0f;
    float m_Value = 0.0f;
    float m_InTangent = 0.0f;
    float m_OutTangent = 0.0f;

    // Both tangents are zero, so the key is flat on either side. The braces fill fields in
    // declaration order, so reordering the members would silently swap values.
    static constexpr Keyframe New(float time, float value) { return {time, value, 0.0f, 0.0f}; }
    static constexpr Keyframe New(float time, float value, float inTangent, float outTangent)
    {
        return {time, value, inTangent, outTangent};
    }

    float get_time() const { return m_Time; }
    void set_time(float value) { m_Time = value; }
    float get_value() const { return m_Value; }
    void set_value(float value) { m_Value = value; }
    float get_inTangent() const { return m_InTangent; }
    void set_inTangent(float value) { m_InTangent = value; }
    float get_outTangent() const { return m_OutTangent; }
    void set_outTangent(float value) { m_OutTangent = value; }
    // Reads 0 whatever was set, since the setter discards its argument.
    int32_t get_tangentMode() const { return 0; }
    void set_tangentMode(int32_t) {}
};
static_assert(sizeof(Keyframe) == 16);
static_assert(offsetof(Keyframe, m_Value) == 4 && offsetof(Keyframe, m_InTangent) == 8 &&
              offsetof(Keyframe, m_OutTangent) == 12);
} // namespace VantoEngine
