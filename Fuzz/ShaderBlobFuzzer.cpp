// The readers of a shader asset's stored program data: the input as a decompressed program blob (every
// entry the table names, read as a variant), the input as one binary entry, the input as the stream form of
// the sub-program and pass-state records, in both byte orders, and the input as a whole Shader object (its
// parsed form and the platform table whose chosen entry is decompressed), in both byte orders, and the input
// as a saved Material (tag map, keyword string, saved property maps), in both byte orders, and the input as a
// program blob of the phone GPU API (source offset, entry name, source text). The value parameters
// of every sub-program read are made ready as a variant makes them, so a stored array size of any value meets
// the sizing of the parameter blocks.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Metal/GpuProgramMetal.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ProgramBlob.h"
#include "Runtime/Shaders/SerializedShaderState.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/TestData/ShaderRecordStreams.h"

namespace
{
template <typename Vectors, typename Matrices>
bool AddFuzzedValueParameters(GpuProgramParameters& parameters, const Vectors& vectors, const Matrices& matrices,
                              int constantBuffer)
{
    bool inRange = true;
    for (const SerializedVectorParameter& vector : vectors)
    {
        parameters.AddVectorParam("_Fuzzed", vector.m_Index, vector.m_ArraySize, vector.m_Type, vector.m_Dim,
                                  constantBuffer, nullptr);
        inRange = inRange && vector.m_ArraySize >= 0 && vector.m_ArraySize <= kMaxParameterArraySize;
    }
    for (const SerializedMatrixParameter& matrix : matrices)
    {
        parameters.AddMatrixParam("_Fuzzed", matrix.m_Index, matrix.m_ArraySize, matrix.m_Type, matrix.m_RowCount, 4,
                                  constantBuffer, nullptr);
        inRange = inRange && matrix.m_ArraySize >= 0 && matrix.m_ArraySize <= kMaxParameterArraySize;
    }
    return inRange;
}

// The parameters of a read sub-program made ready as a variant makes them: ready only with every array in
// range, and then with a size of what they apply.
void CheckParameterSizes(const SerializedSubProgram& program)
{
    GpuProgramParameters parameters;
    bool inRange = AddFuzzedValueParameters(parameters, program.m_VectorParams, program.m_MatrixParams, -1);
    for (const SerializedConstantBuffer& buffer : program.m_ConstantBuffers)
    {
        const int index =
            parameters.AddConstantBuffer("_FuzzedBuffer", buffer.m_Size, -1, kConstantBufferOrdinary, nullptr);
        inRange = AddFuzzedValueParameters(parameters, buffer.m_VectorParams, buffer.m_MatrixParams, index) && inRange;
    }
    const bool ready = parameters.MakeReady();
    if (ready != inRange && ready)
        std::abort();
    if (ready ? parameters.GetValuesSize() < 8
              : parameters.GetValuesSize() != 0 || !parameters.GetValueParams().empty())
        std::abort();
}

// Each input registers its keywords in a registry of its own, so a run does not fill the engine's.
void CheckBlobVariant(const uint8_t* begin, const uint8_t* end, ShaderKeywordMap& keywords)
{
    const std::unique_ptr<SerializedSubProgram> program = ReadBlobSubProgram(begin, end, keywords);
    const int32_t type = PeekBlobProgramType(begin, end);
    if (program == nullptr)
        return;
    CheckParameterSizes(*program);
    if (program->m_GpuProgramType != type || program->m_Code.size() > static_cast<size_t>(end - begin))
        std::abort();
    for (const ShaderBindChannel& channel : program->m_Channels.m_Channels)
    {
        if (channel.target == -1)
            std::abort();
    }
    for (int index = 0; index < kMaxShaderKeywords; ++index)
    {
        if (program->m_KeywordSet.IsEnabled(index) && keywords.GetKeywordName(index).empty())
            std::abort();
    }
}

// A Shader object read from the input: what is decompressed is an entry's stated length, which an LZ4 block of
// at most the input's size can reach, or nothing.
template <typename Reader> struct FuzzedShaderAsset
{
    Shader shader{kMemShader};
    void Transfer(Reader& transfer) { ReadInto(shader, transfer); }
    static void ReadInto(Shader& target, StreamReader& transfer) { target.TransferRead(transfer); }
    static void ReadInto(Shader& target, SwappedStreamReader& transfer) { target.TransferSwappedRead(transfer); }
};

template <typename Reader> void CheckShaderAsset(const uint8_t* data, size_t size)
{
    FuzzedShaderAsset<Reader> asset;
    (void)ReadShaderRecord<Reader>(data, size, asset);
    if (asset.shader.GetProgramBlob().size() > uint64_t(size) * 255 + 64)
        std::abort();
}
template <typename Reader> struct FuzzedMaterial
{
    Material material{kMemShader};
    void Transfer(Reader& transfer) { ReadInto(material, transfer); }
    static void ReadInto(Material& target, StreamReader& transfer) { target.TransferRead(transfer); }
    static void ReadInto(Material& target, SwappedStreamReader& transfer) { target.TransferSwappedRead(transfer); }
};

// The tag map read goes through the material's block: its pairs stay sorted and unique.
template <typename Reader> void CheckMaterial(const uint8_t* data, size_t size)
{
    FuzzedMaterial<Reader> read;
    (void)ReadShaderRecord<Reader>(data, size, read);
    const SharedMaterialData* block = read.material.PeekSharedData();
    if (block == nullptr)
        return;
    for (size_t i = 1; i < block->tagMap.size(); ++i)
    {
        if (block->tagMap[i - 1].tag >= block->tagMap[i].tag)
            std::abort();
    }
    (void)read.material.ComputeCRC();
}
// A blob read whole: the name ends with its zero before the source, and the source runs to the end.
void CheckMetalProgramBlob(const uint8_t* data, size_t size)
{
    MetalProgramBlob blob;
    if (!ReadMetalProgramBlob(data, size, blob))
        return;
    const char* begin = reinterpret_cast<const char*>(data);
    if (blob.entryName != begin + 4 || blob.source <= blob.entryName || blob.source + blob.sourceLength != begin + size)
        std::abort();
    if (blob.entryName + std::strlen(blob.entryName) >= blob.source)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ShaderKeywordMap keywords;
    keywords.RegisterBuiltinKeywords();
    const ProgramBlob blob(data, size);
    for (uint32_t i = 0; i < blob.GetEntryCount(); ++i)
    {
        const uint8_t* begin = nullptr;
        const uint8_t* end = nullptr;
        if (!blob.GetEntry(i, begin, end))
            continue;
        if (begin < data || end > data + size || begin > end)
            std::abort();
        CheckBlobVariant(begin, end, keywords);
    }
    CheckBlobVariant(data, data + size, keywords);

    SerializedSubProgram program;
    (void)ReadShaderRecord<StreamReader>(data, size, program);
    CheckParameterSizes(program);
    SerializedSubProgram swapped;
    (void)ReadShaderRecord<SwappedStreamReader>(data, size, swapped);
    CheckParameterSizes(swapped);
    SerializedShaderState state;
    (void)ReadShaderRecord<StreamReader>(data, size, state);

    CheckShaderAsset<StreamReader>(data, size);
    CheckShaderAsset<SwappedStreamReader>(data, size);
    CheckMaterial<StreamReader>(data, size);
    CheckMaterial<SwappedStreamReader>(data, size);
    CheckMetalProgramBlob(data, size);
    return 0;
}
