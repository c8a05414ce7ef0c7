#pragma once

#include "Runtime/Animation/Kinetra/BlendTreeConstant.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"

namespace kinetra
{
// The children's weights of a direct node, one per child into `weights`: each child's own float
// parameter, negative values taken as 0; no parameter (or one the table lacks) gives 0. With
// m_NormalizedBlendValues, weights summing to more than 1 are divided by their sum.
void GetDirectBlendWeights(const BlendDirectDataConstant& data, const ValueArrayConstant& parameters,
                           const ValueArray& values, float* weights);
} // namespace kinetra
