/*
 * Gives a program's value parameters places in one flat float array. A running total supplies each
 * parameter's start offset, first through the loose values and then on through the constant
 * buffers.
 */
#include "Runtime/GfxDevice/UniformValueCache.h"

#include <algorithm>
#include <bit>

#include "Runtime/GfxDevice/GpuProgramParameters.h"

namespace
{
void AppendUniformValueOffsets(UniformValueCache& cache, const ValueParameterArray& values, uint32_t& total)
{
    for (const ValueParameter& value : values)
    {
        cache.offsets.push_back(total);
        // An array size of 0 counts as one element: 4 rows by 4 columns then take 16 floats.
        total += static_cast<uint32_t>(value.rows) * value.cols * static_cast<uint32_t>(std::max(value.arraySize, 1));
    }
}
} // namespace

void UniformValueCache::Build(UniformValueCache& cache, const GpuProgramParameters& params)
{
    cache.offsets.clear();
    uint32_t total = 0;
    AppendUniformValueOffsets(cache, params.GetValueParams(), total);
    for (const ConstantBuffer& buffer : params.GetConstantBuffers())
        AppendUniformValueOffsets(cache, buffer.values, total);
    cache.values.resize_initialized(total, std::bit_cast<float>(0x7FC00000u), true);
}
