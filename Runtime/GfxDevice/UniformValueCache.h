#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

struct GpuProgramParameters;

// The last uploaded value of every parameter of one program, so that an unchanged value is not
// uploaded again. Offsets (in floats) run over the loose values in order, then over the values of
// each constant buffer in order.
struct UniformValueCache
{
    dynamic_array<uint32_t> offsets{kMemDynamicArray};
    dynamic_array<float> values{kMemDynamicArray};

    // Lays the cache out for params; new value slots hold a quiet NaN so the first comparison with any
    // real value differs and forces an upload.
    static void Build(UniformValueCache& cache, const GpuProgramParameters& params);
};
