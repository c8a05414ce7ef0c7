#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"

// Everything a compiled program reads, by property id. Filled by the shader code from stored
// parameter lists or by a back-end while it links a program, then MakeReady sorts and sizes it once;
// afterwards it is read-only and drives the application of shader properties on every draw.

enum ValueParameterFlags : uint8_t
{
    kValueParameterMatrix = 1 << 0,
    // A matrix declared as an array of column vectors by a cross-compiler.
    kValueParameterMatrixAsVectorArray = 1 << 1,
};

struct ValueParameter
{
    int32_t nameId;
    int32_t index;     // uniform location, or byte offset inside the constant buffer
    int32_t arraySize; // 0 for a plain value (one element)
    int32_t type;      // element type code, handed on: 0 float, 1 int, 2 bool, 5 unsigned int
    uint8_t rows;
    uint8_t cols;
    uint8_t flags;

    bool IsMatrix() const { return (flags & kValueParameterMatrix) != 0; }
};

struct TextureParameter
{
    int32_t nameId;
    int32_t index;        // texture unit
    int32_t samplerIndex; // -1 without a separate sampler
    int32_t dimension;
};

struct UAVParameter
{
    int32_t nameId;
    int32_t index;
    int32_t secondIndex;
};

struct BufferParameter
{
    int32_t nameId;
    int32_t index;
    // The back-end's own pair (a GL buffer's counter), -1 and -1 when none.
    int32_t value1;
    int32_t value2;
};

// An image uniform of a GL program and the unit it is bound to.
struct ImageBinding
{
    int32_t nameId;
    int32_t unit;
};

using ValueParameterArray = dynamic_array<ValueParameter>;

// The most elements one array parameter may have: an applied block counts them in 16 bits.
inline constexpr int32_t kMaxParameterArraySize = 0xFFFF;

enum ConstantBufferUsage : int32_t
{
    kConstantBufferOrdinary = 0,
    kConstantBufferInstancing = 1,
    kConstantBufferStereo = 2,
};

struct ConstantBuffer
{
    int32_t nameId = -1;
    ValueParameterArray values{kMemDynamicArray}; // index = byte offset in the buffer
    int32_t size = 0;
    int32_t bindIndex = -1;
    int32_t usage = kConstantBufferOrdinary;
    int32_t floatCount = 0;
    int32_t vectorCount = 0;
    int32_t matrixCount = 0;
};

// A per-instance built-in matrix slot (one per BuiltinInstanceMatrixParam).
struct BuiltinMatrixParam
{
    int32_t index = -1; // -1 while free
    int16_t rows = 0;
    int16_t cols = 0;
    // Owning constant buffer: its name id in the low 16 bits, its size above; 0 for a loose uniform.
    int32_t constantBufferKey = 0;
    void* backEndData = nullptr;
    bool asVectorArray = false;

    bool IsFree() const { return index < 0; }
};

struct GpuProgramParameters
{
public:
    using NameIdList = std::vector<int32_t>;

    GpuProgramParameters() = default;

    // The adds turn `name` into its property id and, when outNames is given, insert the id into it
    // (kept sorted and unique) unless it is a built-in id. constantBufferIndex < 0 adds a loose value.
    void AddVectorParam(const char* name, int index, int arraySize, int type, int dimension, int constantBufferIndex,
                        NameIdList* outNames);
    // A per-instance built-in matrix name (or alias) only fills its built-in slot.
    void AddValueParam(const char* name, int index, int arraySize, int type, int rows, int cols,
                       int constantBufferIndex, uint8_t flags, NameIdList* outNames);
    void AddMatrixParam(const char* name, int index, int arraySize, int type, int rows, int cols,
                        int constantBufferIndex, NameIdList* outNames);
    void AddTextureParam(const char* name, int index, int samplerIndex, int dimension, NameIdList* outNames);
    void AddUAVParam(const char* name, int index, int secondIndex, NameIdList* outNames);
    void AddBufferParam(const char* name, int index, NameIdList* outNames, int value1, int value2);
    // Returns the new buffer's index for the adds above.
    int AddConstantBuffer(const char* name, int size, int bindIndex, ConstantBufferUsage usage, NameIdList* outNames);

    // Sorts every value list (rows, then columns, then non-matrices first), counts its classes and
    // computes valuesSize. Called once after the last add. False, with every value list emptied (nothing
    // left to apply), when an array size is negative or above kMaxParameterArraySize or the sizes add up
    // past what valuesSize can count.
    bool MakeReady();

    const ValueParameterArray& GetValueParams() const { return m_Values; }
    const std::vector<TextureParameter>& GetTextureParams() const { return m_Textures; }
    const std::vector<UAVParameter>& GetUAVParams() const { return m_UAVs; }
    const dynamic_array<BufferParameter>& GetBufferParams() const { return m_Buffers; }
    const std::vector<ConstantBuffer>& GetConstantBuffers() const { return m_ConstantBuffers; }
    std::vector<ConstantBuffer>& GetConstantBuffers() { return m_ConstantBuffers; }
    const BuiltinMatrixParam& GetBuiltinMatrixParam(int slot) const { return m_BuiltinMatrices[slot]; }
    BuiltinMatrixParam& GetBuiltinMatrixParam(int slot) { return m_BuiltinMatrices[slot]; }
    dynamic_array<ImageBinding>& GetImageBindings() { return m_ImageBindings; }
    std::vector<int32_t>& GetAtomicCounterBindings() { return m_AtomicCounterBindings; }
    const std::vector<int32_t>& GetAtomicCounterBindings() const { return m_AtomicCounterBindings; }

    int32_t GetFloatCount() const { return m_FloatCount; }
    int32_t GetVectorCount() const { return m_VectorCount; }
    int32_t GetMatrixCount() const { return m_MatrixCount; }
    // Bytes to reserve for one application of every parameter; a hint, not an exact size.
    int32_t GetValuesSize() const { return m_ValuesSize; }

private:
    ValueParameterArray& ValueListFor(int constantBufferIndex);

    int32_t m_FloatCount = 0;
    int32_t m_VectorCount = 0;
    int32_t m_MatrixCount = 0;
    int32_t m_ValuesSize = 0;
    ValueParameterArray m_Values{kMemDynamicArray};
    std::vector<TextureParameter> m_Textures;
    std::vector<UAVParameter> m_UAVs;
    dynamic_array<BufferParameter> m_Buffers{kMemDynamicArray};
    std::vector<ConstantBuffer> m_ConstantBuffers;
    dynamic_array<ImageBinding> m_ImageBindings{kMemDynamicArray};
    std::vector<int32_t> m_AtomicCounterBindings;
    BuiltinMatrixParam m_BuiltinMatrices[kBuiltinInstanceMatrixCount];
};
