#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

class GfxDevice;
class GpuProgram;
class ShaderPropertySheet;
struct GpuProgramParameters;
struct SubProgram;

// The applied parameter block: what a program reads, packed in its parameter order as 32-bit words
// and raw values (4-byte aligned at most).
//   value lists: the loose one, then one per constant buffer; each record is a header word
//     (element count << 16 | position in its list) and count × 4, 16 or 64 bytes (float, vector,
//     matrix); a list ends with 0xFFFF
//   textures: a count word and count records {unit, sampler index, texture id}
//   buffers: pairs {position in the buffer list, handle}, ending with -1
using AppliedParameterBlock = dynamic_array<uint8_t>;

constexpr uint32_t kAppliedBlockListEnd = 0xFFFFu;
constexpr int32_t kAppliedBlockBuffersEnd = -1;

// Where a value of a recorded block came from, so that a later replay can refresh it.
struct ParameterPatch
{
    int32_t sourceIndex; // within the fallback sheet's section, or the built-in index; -1 for a default
    int32_t nameId;
    int64_t offset; // base offset + position of the data in the block
    int32_t unit;
    int16_t count;
    int16_t sampler;
};
static_assert(sizeof(ParameterPatch) == 24);

struct ParameterPatchInfo
{
    dynamic_array<ParameterPatch> floats{kMemGfxDevice};
    dynamic_array<ParameterPatch> vectors{kMemGfxDevice};
    dynamic_array<ParameterPatch> matrices{kMemGfxDevice};
    dynamic_array<ParameterPatch> textures{kMemGfxDevice};
    dynamic_array<ParameterPatch> buffers{kMemGfxDevice};
    int64_t floatElements = 0;
    int64_t vectorElements = 0;
    int64_t matrixElements = 0;
    int64_t textureCount = 0;
    int64_t bufferCount = 0;
};

// Appends the complete block of `params`: values from the device's built-ins, the local sheet, then
// the fallback sheet, else defaults (0, the identity matrix, the dimension's default texture). Both
// sheets may be null only for a program without sheet-backed parameters.
void ApplyShaderProperties(const GfxDevice& device, const GpuProgramParameters& params,
                           const ShaderPropertySheet* localSheet, const ShaderPropertySheet* fallbackSheet,
                           AppliedParameterBlock& block, int64_t baseOffset, ParameterPatchInfo* patchInfo,
                           bool* outUsedDefaultTexture);

// For the six shader stages: appends the block of each stage whose sub-program has a GPU program, one after
// the other, and gives every stage its program, parameters and block (null for the other stages).
void ApplyPropertiesToPrograms(const GfxDevice& device, AppliedParameterBlock& block, GpuProgram** outPrograms,
                               const GpuProgramParameters** outParameters, const uint8_t** outData,
                               SubProgram* const* stages, const ShaderPropertySheet* localSheet,
                               const ShaderPropertySheet* fallbackSheet);

// Hands a pass's shaders to `device`: a threadable device takes the programs with their applied values, any
// other device the sub-programs and sheets.
void HandShadersToDevice(GfxDevice& device, SubProgram* const* stages, const ShaderPropertySheet* localSheet,
                         const ShaderPropertySheet* fallbackSheet);

// Appends a block of only what `sheet` itself defines, element counts as stored (no zero fill).
void ApplyPropertySheetValues(const GpuProgramParameters& params, const ShaderPropertySheet& sheet,
                              AppliedParameterBlock& block);

// Hands the texture section at `position` to the device's SetTextures; returns the position behind it.
const uint8_t* SetTexturesFromParameterBlock(const uint8_t* position, GfxDevice& device, int stage);
