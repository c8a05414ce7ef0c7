/*
 * Gathers the parameters a GPU program reads, then orders and measures them so their values can be
 * written as one block. The Add methods turn names into ids and append to the lists, with value
 * parameters going to the loose list or to a constant buffer. A constant buffer has to be added
 * first, because its returned index is what the value parameters refer to. MakeReady comes last:
 * it sorts the value lists and sets counts and size, which go stale if value parameters, textures
 * or buffers are added afterwards.
 */
#include "Runtime/GfxDevice/GpuProgramParameters.h"

#include <algorithm>
#include <cstdint>

#include "Runtime/Core/Containers/SortedIntVector.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"

namespace
{
// The id is returned in either case, but built-in properties are kept out of the caller's name
// list, which may be null.
int32_t GpuProgramParamNameId(const char* name, GpuProgramParameters::NameIdList* outNames)
{
    const int32_t id = FastPropertyName(name).index;
    if (outNames != nullptr && !IsBuiltinShaderPropertyId(id))
        SortedIntVector::InsertUnique(*outNames, id);
    return id;
}

struct ValueListCounts
{
    int32_t floats = 0;
    int32_t vectors = 0;
    int32_t matrices = 0;
    // In 64 bits: stored array sizes of any 32-bit value must not wrap the sum.
    int64_t bytes = 0;
    // Starts true and is only ever cleared, so one bad array size marks the whole list.
    bool arraySizesInRange = true;
};

// Bytes one parameter of `elementBytes` per element takes in the applied block: its header word and
// its elements (a plain value is one).
int64_t AppliedParameterBytes(int32_t arraySize, int64_t elementBytes, ValueListCounts& counts)
{
    if (arraySize < 0 || arraySize > kMaxParameterArraySize)
        counts.arraySizesInRange = false;
    // An array size of 0 means a plain value and counts as one element. A float takes 4 + 4 = 8
    // bytes, and an array of 3 vectors takes 4 + 3 * 16 = 52. The 64-bit maximum keeps the product
    // from being computed in 32 bits.
    return 4 + elementBytes * std::max<int64_t>(arraySize, 1);
}

// Sorts one list into its float, vector and matrix runs and sizes its applied block.
ValueListCounts SortAndCountValueList(ValueParameterArray& values)
{
    // The loops below walk the list once and stop each run at the first entry that does not
    // belong, so their counts depend on this order. Plain values of a 4x4 matrix, a 1x4 vector and
    // a 1x1 float sort to float, vector, matrix, and give 8 + 20 + 68 + 4 = 100 bytes. Entries of
    // equal shape may end up in any order.
    std::sort(values.begin(), values.end(),
              [](const ValueParameter& a, const ValueParameter& b)
              {
                  if (a.rows != b.rows)
                      return a.rows < b.rows;
                  if (a.cols != b.cols)
                      return a.cols < b.cols;
                  return !a.IsMatrix() && b.IsMatrix();
              });
    ValueListCounts counts;
    size_t i = 0;
    while (i < values.size() && values[i].cols == 1)
    {
        ++counts.floats;
        counts.bytes += AppliedParameterBytes(values[i].arraySize, 4, counts);
        ++i;
    }
    // A vector element takes 16 bytes whatever its column count, so two components cost as much as
    // four.
    while (i < values.size() && !values[i].IsMatrix())
    {
        ++counts.vectors;
        counts.bytes += AppliedParameterBytes(values[i].arraySize, 16, counts);
        ++i;
    }
    // Whatever remains counts as a matrix at 64 bytes per element, including smaller ones such as
    // 3x3.
    for (; i < values.size(); ++i)
    {
        ++counts.matrices;
        counts.bytes += AppliedParameterBytes(values[i].arraySize, 64, counts);
    }
    counts.bytes += 4; // the list's end marker
    return counts;
}
} // namespace

ValueParameterArray& GpuProgramParameters::ValueListFor(int constantBufferIndex)
{
    // A negative index selects the loose list. Any other value must be an index AddConstantBuffer
    // returned, as it is used without a range check.
    if (constantBufferIndex < 0)
        return m_Values;
    return m_ConstantBuffers[static_cast<size_t>(constantBufferIndex)].values;
}

void GpuProgramParameters::AddVectorParam(const char* name, int index, int arraySize, int type, int dimension,
                                          int constantBufferIndex, NameIdList* outNames)
{
    const int32_t id = GpuProgramParamNameId(name, outNames);
    // Stored as one row with `dimension` columns and no flags, so a dimension of 1 is later
    // counted among the floats and 4 among the vectors.
    ValueListFor(constantBufferIndex).push_back({id, index, arraySize, type, 1, static_cast<uint8_t>(dimension), 0});
}

void GpuProgramParameters::AddValueParam(const char* name, int index, int arraySize, int type, int rows, int cols,
                                         int constantBufferIndex, uint8_t flags, NameIdList* outNames)
{
    int32_t constantBufferKey = 0;
    if (constantBufferIndex >= 0)
    {
        const ConstantBuffer& buffer = m_ConstantBuffers[static_cast<size_t>(constantBufferIndex)];
        // Packs the low 16 bits of the name id below the low 16 bits of the size: id 5 and size 64
        // give 0x00400005. Shifting as unsigned avoids signed overflow. A loose parameter keeps
        // the key 0.
        constantBufferKey = static_cast<int32_t>((static_cast<uint32_t>(buffer.nameId) & 0xFFFFu) |
                                                 (static_cast<uint32_t>(buffer.size) << 16));
    }
    // A matrix accepted here is held in m_BuiltinMatrices instead. Returning early keeps it out of
    // the name list, the value lists and therefore the counts and size.
    if (RegisterBuiltinInstanceMatrixParam(m_BuiltinMatrices, name, index, static_cast<int16_t>(rows),
                                           static_cast<int16_t>(cols), constantBufferKey,
                                           (flags & kValueParameterMatrixAsVectorArray) != 0))
        return;
    const int32_t id = GpuProgramParamNameId(name, outNames);
    ValueListFor(constantBufferIndex)
        .push_back({id, index, arraySize, type, static_cast<uint8_t>(rows), static_cast<uint8_t>(cols), flags});
}

void GpuProgramParameters::AddMatrixParam(const char* name, int index, int arraySize, int type, int rows, int cols,
                                          int constantBufferIndex, NameIdList* outNames)
{
    AddValueParam(name, index, arraySize, type, rows, cols, constantBufferIndex, kValueParameterMatrix, outNames);
}

void GpuProgramParameters::AddTextureParam(const char* name, int index, int samplerIndex, int dimension,
                                           NameIdList* outNames)
{
    m_Textures.push_back({GpuProgramParamNameId(name, outNames), index, samplerIndex, dimension});
}

void GpuProgramParameters::AddUAVParam(const char* name, int index, int secondIndex, NameIdList* outNames)
{
    m_UAVs.push_back({GpuProgramParamNameId(name, outNames), index, secondIndex});
}

void GpuProgramParameters::AddBufferParam(const char* name, int index, NameIdList* outNames, int value1, int value2)
{
    m_Buffers.push_back({GpuProgramParamNameId(name, outNames), index, value1, value2});
}

int GpuProgramParameters::AddConstantBuffer(const char* name, int size, int bindIndex, ConstantBufferUsage usage,
                                            NameIdList* outNames)
{
    ConstantBuffer& buffer = m_ConstantBuffers.emplace_back();
    buffer.nameId = GpuProgramParamNameId(name, outNames);
    buffer.size = size;
    buffer.bindIndex = bindIndex;
    buffer.usage = usage;
    // Buffers are appended without looking for an equal name, so adding a name twice gives two
    // buffers with separate indices.
    return static_cast<int>(m_ConstantBuffers.size() - 1);
}

// Counts and size are recomputed from the lists, so calling this again after more adds is fine. On
// false the value lists are emptied, while textures, buffers and built-in matrices stay.
bool GpuProgramParameters::MakeReady()
{
    const ValueListCounts loose = SortAndCountValueList(m_Values);
    m_FloatCount = loose.floats;
    m_VectorCount = loose.vectors;
    m_MatrixCount = loose.matrices;
    int64_t bytes = loose.bytes;
    bool inRange = loose.arraySizesInRange;
    for (ConstantBuffer& buffer : m_ConstantBuffers)
    {
        // Runs before the range flag is combined, so each buffer is sorted and counted even when
        // an earlier list was out of range.
        const ValueListCounts counts = SortAndCountValueList(buffer.values);
        buffer.floatCount = counts.floats;
        buffer.vectorCount = counts.vectors;
        buffer.matrixCount = counts.matrices;
        bytes += counts.bytes;
        inRange = inRange && counts.arraySizesInRange;
    }
    // The sizes are widened before multiplying. With no values or constant buffers, one texture
    // and one buffer give 4 + 12 + 20 + 8 = 44, where the 4 is the empty loose list's end marker.
    bytes += 12 * static_cast<int64_t>(m_Textures.size()) + 20 * static_cast<int64_t>(m_Buffers.size()) + 8;
    // The byte limit cannot stand in for the range flag: a negative array size is summed as a
    // single element and would pass it.
    if (inRange && bytes <= INT32_MAX)
    {
        m_ValuesSize = static_cast<int32_t>(bytes);
        return true;
    }
    // The size reserves the space values are written into; one that wrapped would size it short.
    m_Values.clear();
    // The buffers themselves remain, so indices handed out by AddConstantBuffer still refer to the
    // same entries.
    for (ConstantBuffer& buffer : m_ConstantBuffers)
    {
        buffer.values.clear();
        buffer.floatCount = buffer.vectorCount = buffer.matrixCount = 0;
    }
    m_FloatCount = m_VectorCount = m_MatrixCount = 0;
    m_ValuesSize = 0;
    return false;
}
