#pragma once

#include <cstdint>
#include <map>
#include <type_traits>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Serialize/TransferKindTraits.h"
#include "Runtime/Shaders/ShaderKeywords.h"

template <typename T> using ShaderRecordVector = std::vector<T, stl_allocator<T, kMemShader>>;

constexpr uint32_t kNoBlobEntry = 0xFFFFFFFFu;
// A variant of this tier or above serves every hardware tier.
constexpr int kShaderHardwareTierAny = 3;
constexpr int kNoNameIndex = -1;

// A value kept in memory as a 32-bit number and stored as one signed byte (sign-extended on read, cut on
// write).
template <typename TransferFunction, typename T>
void TransferAsSignedByte(TransferFunction& transfer, T& value, const char* name)
{
    int8_t stored = static_cast<int8_t>(value);
    transfer.Transfer(stored, name);
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        if (DidReadLastField(transfer))
            value = static_cast<T>(stored);
    }
}

struct ShaderBindChannel
{
    int32_t source = -1; // the vertex data channel
    int32_t target = -1; // the shader input it feeds

    static const char* GetTypeString() { return "ShaderBindChannel"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferAsSignedByte(transfer, source, "source");
        TransferAsSignedByte(transfer, target, "target");
    }
    friend bool operator==(const ShaderBindChannel&, const ShaderBindChannel&) = default;
};

struct ParserBindChannels
{
    ShaderRecordVector<ShaderBindChannel> m_Channels;
    uint32_t m_SourceMap = 0; // bit s set when source channel s is bound

    static const char* GetTypeString() { return "ParserBindChannels"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(m_Channels, "m_Channels");
        transfer.Align();
        transfer.Transfer(m_SourceMap, "m_SourceMap");
    }
    friend bool operator==(const ParserBindChannels&, const ParserBindChannels&) = default;
};

// Binds source to target (at most one binding per target; target -1 only marks the source as bound).
void AddChannelBinding(ParserBindChannels& bindings, int32_t source, int32_t target);

// Adds many bindings as AddChannelBinding does, finding each target's binding through an index: a blob
// entry may hold as many bindings as its bytes allow, and scanning the list for each would be quadratic.
class ChannelBindingAdder
{
public:
    explicit ChannelBindingAdder(ParserBindChannels& bindings);
    void Add(int32_t source, int32_t target);

private:
    ParserBindChannels& m_Bindings;
    std::map<int32_t, size_t, std::less<int32_t>, stl_allocator<std::pair<const int32_t, size_t>, kMemShader>>
        m_SlotByTarget;
};

struct SerializedVectorParameter
{
    EngineString m_Name; // from the pass's name table, not stored here
    int32_t m_NameIndex = kNoNameIndex;
    int32_t m_Index = 0;
    int32_t m_ArraySize = 0;
    int32_t m_Type = 0;
    uint8_t m_Dim = 0;

    static const char* GetTypeString() { return "VectorParameter"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NameIndex, "m_NameIndex");
        transfer.Transfer(m_Index, "m_Index");
        transfer.Transfer(m_ArraySize, "m_ArraySize");
        TransferAsSignedByte(transfer, m_Type, "m_Type");
        TransferAsSignedByte(transfer, m_Dim, "m_Dim");
        transfer.Align();
    }
    friend bool operator==(const SerializedVectorParameter&, const SerializedVectorParameter&) = default;
};

struct SerializedMatrixParameter
{
    EngineString m_Name;
    int32_t m_NameIndex = kNoNameIndex;
    int32_t m_Index = 0;
    int32_t m_ArraySize = 0;
    int32_t m_Type = 0;
    uint8_t m_RowCount = 0;

    static const char* GetTypeString() { return "MatrixParameter"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NameIndex, "m_NameIndex");
        transfer.Transfer(m_Index, "m_Index");
        transfer.Transfer(m_ArraySize, "m_ArraySize");
        TransferAsSignedByte(transfer, m_Type, "m_Type");
        TransferAsSignedByte(transfer, m_RowCount, "m_RowCount");
        transfer.Align();
    }
    friend bool operator==(const SerializedMatrixParameter&, const SerializedMatrixParameter&) = default;
};

struct SerializedTextureParameter
{
    EngineString m_Name;
    int32_t m_NameIndex = kNoNameIndex;
    int32_t m_Index = 0;
    int32_t m_SamplerIndex = -1; // -1: no sampler
    int32_t m_Dim = 0;           // texture dimension

    static const char* GetTypeString() { return "TextureParameter"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NameIndex, "m_NameIndex");
        transfer.Transfer(m_Index, "m_Index");
        transfer.Transfer(m_SamplerIndex, "m_SamplerIndex");
        TransferAsSignedByte(transfer, m_Dim, "m_Dim");
        transfer.Align();
    }
    friend bool operator==(const SerializedTextureParameter&, const SerializedTextureParameter&) = default;
};

struct BufferBinding
{
    EngineString m_Name;
    int32_t m_NameIndex = kNoNameIndex;
    int32_t m_Index = 0;

    static const char* GetTypeString() { return "BufferBinding"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NameIndex, "m_NameIndex");
        transfer.Transfer(m_Index, "m_Index");
    }
    friend bool operator==(const BufferBinding&, const BufferBinding&) = default;
};

struct SerializedUAVParameter
{
    EngineString m_Name;
    int32_t m_NameIndex = kNoNameIndex;
    int32_t m_Index = 0;
    int32_t m_OriginalIndex = 0;

    static const char* GetTypeString() { return "UAVParameter"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NameIndex, "m_NameIndex");
        transfer.Transfer(m_Index, "m_Index");
        transfer.Transfer(m_OriginalIndex, "m_OriginalIndex");
    }
    friend bool operator==(const SerializedUAVParameter&, const SerializedUAVParameter&) = default;
};

struct SerializedConstantBuffer
{
    EngineString m_Name;
    int32_t m_NameIndex = kNoNameIndex;
    ShaderRecordVector<SerializedMatrixParameter> m_MatrixParams; // stored before the vectors
    ShaderRecordVector<SerializedVectorParameter> m_VectorParams;
    int32_t m_Size = 0; // bytes

    static const char* GetTypeString() { return "ConstantBuffer"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NameIndex, "m_NameIndex");
        transfer.TransferSTLStyleArray(m_MatrixParams, "m_MatrixParams");
        transfer.TransferSTLStyleArray(m_VectorParams, "m_VectorParams");
        transfer.Transfer(m_Size, "m_Size");
    }
    friend bool operator==(const SerializedConstantBuffer&, const SerializedConstantBuffer&) = default;
};

// One compiled variant of a program: told apart by keywords, hardware tier and GPU program type. Its
// binding tables are stored here or come from its entry in the program blob (ProgramBlob.h).
struct SerializedSubProgram
{
    static constexpr int kVersion = 2;

    uint32_t m_BlobIndex = kNoBlobEntry;
    ParserBindChannels m_Channels;
    ShaderRecordVector<uint16_t> m_KeywordIndices;
    int32_t m_ShaderHardwareTier = kShaderHardwareTierAny;
    int32_t m_GpuProgramType = 0;
    ShaderRecordVector<SerializedVectorParameter> m_VectorParams;
    ShaderRecordVector<SerializedMatrixParameter> m_MatrixParams;
    ShaderRecordVector<SerializedTextureParameter> m_TextureParams;
    ShaderRecordVector<BufferBinding> m_BufferParams;
    ShaderRecordVector<SerializedConstantBuffer> m_ConstantBuffers;
    ShaderRecordVector<BufferBinding> m_ConstantBufferBindings;
    ShaderRecordVector<SerializedUAVParameter> m_UAVParams;

    // In memory only: the code (from a blob entry) and the keyword set (from the name table or the entry).
    ShaderRecordVector<uint8_t> m_Code;
    ShaderKeywordSet m_KeywordSet;

    // Out of line: a record owns many lists, and destroying them is the engine's work, not each caller's.
    SerializedSubProgram();
    SerializedSubProgram(const SerializedSubProgram&);
    SerializedSubProgram(SerializedSubProgram&&) noexcept;
    SerializedSubProgram& operator=(const SerializedSubProgram&);
    SerializedSubProgram& operator=(SerializedSubProgram&&) noexcept;
    ~SerializedSubProgram();

    // Tiers 0..2 (and negative ones) serve only their own tier; 3 and above serve every tier.
    bool ServesHardwareTier(int tier) const
    {
        return m_ShaderHardwareTier >= kShaderHardwareTierAny || m_ShaderHardwareTier == tier;
    }

    static const char* GetTypeString() { return "SerializedSubProgram"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(kVersion);
        transfer.Transfer(m_BlobIndex, "m_BlobIndex");
        transfer.Transfer(m_Channels, "m_Channels");
        // No alignment after the indices: the two bytes below may start 2 past a multiple of 4.
        transfer.TransferSTLStyleArray(m_KeywordIndices, "m_KeywordIndices");
        TransferAsSignedByte(transfer, m_ShaderHardwareTier, "m_ShaderHardwareTier");
        TransferAsSignedByte(transfer, m_GpuProgramType, "m_GpuProgramType");
        transfer.Align();
        transfer.TransferSTLStyleArray(m_VectorParams, "m_VectorParams");
        transfer.TransferSTLStyleArray(m_MatrixParams, "m_MatrixParams");
        transfer.TransferSTLStyleArray(m_TextureParams, "m_TextureParams");
        transfer.TransferSTLStyleArray(m_BufferParams, "m_BufferParams");
        transfer.TransferSTLStyleArray(m_ConstantBuffers, "m_ConstantBuffers");
        transfer.TransferSTLStyleArray(m_ConstantBufferBindings, "m_ConstantBufferBindings");
        transfer.TransferSTLStyleArray(m_UAVParams, "m_UAVParams");
    }
};

struct SerializedProgram
{
    ShaderRecordVector<SerializedSubProgram> m_SubPrograms;

    static const char* GetTypeString() { return "SerializedProgram"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(m_SubPrograms, "m_SubPrograms");
    }
};
