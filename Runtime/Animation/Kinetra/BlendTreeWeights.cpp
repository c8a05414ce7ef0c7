#include "Runtime/Animation/Kinetra/BlendTreeWeights.h"

namespace kinetra
{
void GetDirectBlendWeights(const BlendDirectDataConstant& data, const ValueArrayConstant& parameters,
                           const ValueArray& values, float* weights)
{
    float sum = 0.0f;
    for (uint32_t child = 0; child < data.m_ChildCount; ++child)
    {
        float weight = 0.0f;
        const uint32_t id = data.m_ChildBlendEventIDArray[child];
        const int32_t found = id != kNoBlendParameter ? FindValueIndex(parameters, id) : -1;
        if (found >= 0)
        {
            const ValueConstant& slot = parameters.m_ValueArray[found];
            if (slot.m_Type == kFloatType && slot.m_Index < values.m_FloatCount)
                weight = values.m_FloatValues[slot.m_Index];
        }
        weights[child] = weight > 0.0f ? weight : 0.0f;
        sum += weights[child];
    }
    if (data.m_NormalizedBlendValues && sum > 1.0f)
    {
        for (uint32_t child = 0; child < data.m_ChildCount; ++child)
            weights[child] /= sum;
    }
}
} // namespace kinetra
