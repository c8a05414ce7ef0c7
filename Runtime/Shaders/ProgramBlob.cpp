/*
 * Decodes a binary table of compiled shader sub-programs into SerializedSubProgram records.
 * ProgramBlob checks the table and finds the byte range of an entry, and ReadBlobSubProgram walks
 * that range in stored order through a BlobEntryCursor. The cursor's failure flag sticks, so the
 * parser can read several fields and test once before using them. A refused entry yields null, and
 * LoadBlobSubProgram turns that into a logged error naming the shader. The blob and the string
 * views point into the caller's bytes, which must stay alive while they are in use.
 */
#include "Runtime/Shaders/ProgramBlob.h"

#include <cstring>
#include <string_view>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"

namespace
{
// Words after the program type that are stepped over without being interpreted.
constexpr size_t kBlobSkippedWords = 4;
// Words following each parameter's name, in order: value type, row count, dimension, matrix flag,
// array size, index.
constexpr size_t kBlobParameterWords = 6;

// Does no bounds check: the caller must have made sure of four bytes. Reading byte by byte also
// means the address needs no alignment.
uint32_t ReadBlobWord(const uint8_t* at)
{
    // Little-endian whatever the host.
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

size_t PaddedToFour(uint64_t length)
{
    // 5 becomes 8 and 8 stays 8. The addition is done in 64 bits, so a length near the 32-bit
    // limit does not wrap to a small one.
    return static_cast<size_t>((length + 3) & ~uint64_t(3));
}

// A bounded cursor over one entry: every read checks the bytes left first, and a shortfall sticks.
class BlobEntryCursor
{
public:
    // The end must not lie before the beginning, or the unsigned count of bytes left would become
    // huge.
    BlobEntryCursor(const uint8_t* begin, const uint8_t* end) : m_At(begin), m_Left(static_cast<size_t>(end - begin)) {}

    bool Failed() const { return m_Failed; }
    // A value read whole but out of its range refuses the entry as a shortfall does.
    void Refuse() { m_Failed = true; }

    uint32_t Word()
    {
        if (m_Failed || m_Left < 4)
        {
            m_Failed = true;
            // Zero is also a legal stored value, so callers must ask Failed() before they act on a
            // result.
            return 0;
        }
        const uint32_t value = ReadBlobWord(m_At);
        Advance(4);
        return value;
    }

    void Skip(size_t bytes)
    {
        if (m_Failed || m_Left < bytes)
        {
            m_Failed = true;
            return;
        }
        Advance(bytes);
    }

    // A length, the bytes and zero padding to a multiple of 4, all inside the entry.
    std::string_view Bytes()
    {
        // If this read fails it returns 0, and the flag tested next stops the call. A length of 5
        // takes 12 bytes in all: the length word, five characters and three of padding. The
        // padding is skipped without checking that it is zero.
        const uint32_t length = Word();
        if (m_Failed || PaddedToFour(length) > m_Left)
        {
            m_Failed = true;
            return {};
        }
        // The view borrows the entry's bytes and has no terminator, so users copy it by data and
        // size.
        const std::string_view bytes(reinterpret_cast<const char*>(m_At), length);
        Advance(PaddedToFour(length));
        return bytes;
    }

    // A count of items taking at least minimumBytes each: a count the rest cannot hold fails at once,
    // so no loop runs on a damaged count.
    uint32_t Count(size_t minimumBytes)
    {
        // With 20 bytes left and items of at least 8, a count of 3 needs 24 and fails. The product
        // is formed in 64 bits so that a large count cannot wrap past the test.
        const uint32_t count = Word();
        if (!m_Failed && uint64_t(count) * minimumBytes > m_Left)
            m_Failed = true;
        return m_Failed ? 0 : count;
    }

private:
    // Callers check the length first; the two members move together so that m_At plus m_Left
    // remains the end of the entry.
    void Advance(size_t bytes)
    {
        m_At += bytes;
        m_Left -= bytes;
    }

    const uint8_t* m_At;
    size_t m_Left;
    bool m_Failed = false;
};

// Sorts one parameter into the matrix or vector list by its matrix flag. A matrix keeps the row
// count and drops the dimension; a vector does the opposite.
void AddBlobParameter(std::string_view name, const uint32_t (&words)[kBlobParameterWords],
                      ShaderRecordVector<SerializedVectorParameter>& vectors,
                      ShaderRecordVector<SerializedMatrixParameter>& matrices)
{
    const int32_t valueType = static_cast<int32_t>(words[0]);
    const int32_t rowCount = static_cast<int32_t>(words[1]);
    const int32_t dimension = static_cast<int32_t>(words[2]);
    const bool matrix = words[3] != 0;
    const int32_t arraySize = static_cast<int32_t>(words[4]);
    const int32_t index = static_cast<int32_t>(words[5]);
    if (matrix)
    {
        SerializedMatrixParameter& parameter = matrices.emplace_back();
        parameter.m_Name.assign(name.data(), name.size());
        parameter.m_Index = index;
        parameter.m_ArraySize = arraySize;
        parameter.m_Type = valueType;
        parameter.m_RowCount = static_cast<uint8_t>(rowCount);
    }
    else
    {
        SerializedVectorParameter& parameter = vectors.emplace_back();
        parameter.m_Name.assign(name.data(), name.size());
        parameter.m_Index = index;
        parameter.m_ArraySize = arraySize;
        parameter.m_Type = valueType;
        parameter.m_Dim = static_cast<uint8_t>(dimension);
    }
}

// The meaning of extra depends on the kind: packed dimension and sampler for a texture, original
// index for a UAV, unused for buffers. An unknown kind is dropped without refusing the entry.
void AddBlobBinding(SerializedSubProgram& program, std::string_view name, uint32_t kind, int32_t index, uint32_t extra)
{
    switch (kind)
    {
    case kBlobBindingTexture:
    {
        SerializedTextureParameter& texture = program.m_TextureParams.emplace_back();
        texture.m_Name.assign(name.data(), name.size());
        texture.m_Index = index;
        texture.m_Dim = static_cast<int32_t>(extra & 0xFFu);
        // The low byte is the dimension and the upper 24 bits the sampler: 0x00000302 gives
        // dimension 2 and sampler 3. Upper bits all set mean no sampler, stored as -1.
        texture.m_SamplerIndex = extra >= 0xFFFFFF00u ? -1 : static_cast<int32_t>(extra >> 8);
        break;
    }
    case kBlobBindingConstantBuffer:
    case kBlobBindingBuffer:
    {
        auto& list = kind == kBlobBindingConstantBuffer ? program.m_ConstantBufferBindings : program.m_BufferParams;
        BufferBinding& buffer = list.emplace_back();
        buffer.m_Name.assign(name.data(), name.size());
        buffer.m_Index = index;
        break;
    }
    case kBlobBindingUAV:
    {
        SerializedUAVParameter& uav = program.m_UAVParams.emplace_back();
        uav.m_Name.assign(name.data(), name.size());
        uav.m_Index = index;
        uav.m_OriginalIndex = static_cast<int32_t>(extra);
        break;
    }
    default:
        break;
    }
}
} // namespace

// The data starts with a count word, followed by one row of two words, offset and length, per
// entry.
ProgramBlob::ProgramBlob(const uint8_t* data, size_t size) : m_Data(data), m_Size(size)
{
    if (size < 4)
        return;
    m_StoredCount = ReadBlobWord(data);
    // Dividing the space avoids multiplying an unchecked count. In 20 bytes there is room for two
    // rows, so a count of 3 is not taken over as m_EntryCount, while m_StoredCount still remembers
    // it.
    if (m_StoredCount <= (size - 4) / 8)
        m_EntryCount = m_StoredCount;
}

bool ProgramBlob::GetEntry(uint32_t index, const uint8_t*& begin, const uint8_t*& end) const
{
    if (index >= m_EntryCount)
        return false;
    const uint8_t* row = m_Data + 4 + size_t(index) * 8;
    const uint64_t offset = ReadBlobWord(row);
    const uint64_t length = ReadBlobWord(row + 4);
    // Both values come from 32-bit words, so their 64-bit sum cannot wrap. On failure begin and
    // end are left unchanged.
    if (offset + length > m_Size)
        return false;
    begin = m_Data + offset;
    end = begin + length;
    return true;
}

// Registers the entry's keywords in the process-wide map; the other overload lets the caller
// supply one.
std::unique_ptr<SerializedSubProgram> ReadBlobSubProgram(const uint8_t* entry, const uint8_t* entryEnd)
{
    return ReadBlobSubProgram(entry, entryEnd, GetShaderKeywordMap());
}

std::unique_ptr<SerializedSubProgram> ReadBlobSubProgram(const uint8_t* entry, const uint8_t* entryEnd,
                                                         ShaderKeywordMap& keywordMap)
{
    BlobEntryCursor cursor(entry, entryEnd);
    if (cursor.Word() != kBlobSubProgramMagic || cursor.Failed())
        return nullptr;
    auto program = std::make_unique<SerializedSubProgram>();
    program->m_GpuProgramType = static_cast<int32_t>(cursor.Word());
    cursor.Skip(kBlobSkippedWords * 4);

    // Keywords are registered only once the whole entry has been read, so a refused entry leaves no
    // names behind in the process-wide registry.
    const uint32_t keywordCount = cursor.Count(4);
    // These views point into the entry, which therefore has to stay alive until the keywords are
    // registered at the end.
    ShaderRecordVector<std::string_view> keywords;
    keywords.reserve(keywordCount);
    for (uint32_t i = 0; i < keywordCount && !cursor.Failed(); ++i)
        keywords.push_back(cursor.Bytes());

    const std::string_view code = cursor.Bytes();
    program->m_Code.assign(code.begin(), code.end());

    program->m_Channels.m_SourceMap |= cursor.Word();
    const uint32_t channelCount = cursor.Count(8);
    ChannelBindingAdder channels(program->m_Channels);
    for (uint32_t i = 0; i < channelCount && !cursor.Failed(); ++i)
    {
        const int32_t source = static_cast<int32_t>(cursor.Word());
        const int32_t target = static_cast<int32_t>(cursor.Word());
        // Tested after both words, so a pair cut off halfway is not added.
        if (!cursor.Failed())
            channels.Add(source, target);
    }

    // Block 0 is the global block: its parameters are the sub-program's own.
    const uint32_t blockCount = cursor.Count(12);
    // A block takes at least 12 bytes: name length, size and parameter count. The name and size of
    // block 0 are still read, to keep the cursor in step, and then ignored.
    for (uint32_t block = 0; block < blockCount && !cursor.Failed(); ++block)
    {
        const std::string_view blockName = cursor.Bytes();
        const int32_t size = static_cast<int32_t>(cursor.Word());
        SerializedConstantBuffer* buffer = nullptr;
        if (block != 0 && !cursor.Failed())
        {
            // This pointer is used only within the current pass, since adding the next block may
            // move the buffers.
            buffer = &program->m_ConstantBuffers.emplace_back();
            buffer->m_Name.assign(blockName.data(), blockName.size());
            buffer->m_Size = size;
        }
        auto& vectors = buffer != nullptr ? buffer->m_VectorParams : program->m_VectorParams;
        auto& matrices = buffer != nullptr ? buffer->m_MatrixParams : program->m_MatrixParams;
        // The smallest parameter is 28 bytes: an empty name's length word and six value words.
        const uint32_t parameterCount = cursor.Count(4 + kBlobParameterWords * 4);
        for (uint32_t i = 0; i < parameterCount && !cursor.Failed(); ++i)
        {
            const std::string_view name = cursor.Bytes();
            // The array size is compared as unsigned below, so a stored negative value such as
            // 0xFFFFFFFF counts as too large.
            uint32_t words[kBlobParameterWords];
            for (uint32_t& word : words)
                word = cursor.Word();
            // An array no applied block can count: refused here, before anything is sized by it.
            if (words[4] > static_cast<uint32_t>(kMaxParameterArraySize))
                cursor.Refuse();
            if (!cursor.Failed())
                AddBlobParameter(name, words, vectors, matrices);
        }
    }

    // At least 16 bytes each: name length, kind, index and extra.
    const uint32_t bindingCount = cursor.Count(16);
    for (uint32_t i = 0; i < bindingCount && !cursor.Failed(); ++i)
    {
        const std::string_view name = cursor.Bytes();
        const uint32_t kind = cursor.Word();
        const int32_t index = static_cast<int32_t>(cursor.Word());
        const uint32_t extra = cursor.Word();
        if (!cursor.Failed())
            AddBlobBinding(*program, name, kind, index, extra);
    }
    // Everything gathered so far is discarded with the program, so callers do not see a partly
    // filled one.
    if (cursor.Failed())
        return nullptr;

    for (const std::string_view keyword : keywords)
        program->m_KeywordSet.Enable(keywordMap.Create(keyword));
    return program;
}

// Reads the type without parsing the rest, so a non-zero answer does not promise that the entry
// will load. Zero is returned for a short entry or a wrong magic word.
int32_t PeekBlobProgramType(const uint8_t* entry, const uint8_t* entryEnd)
{
    if (entryEnd - entry < 8 || ReadBlobWord(entry) != kBlobSubProgramMagic)
        return 0;
    return static_cast<int32_t>(ReadBlobWord(entry + 4));
}

std::unique_ptr<SerializedSubProgram> LoadBlobSubProgram(const ProgramBlob& blob, uint32_t index,
                                                         const char* shaderName)
{
    // An index beyond the stored count is answered with null and no message. An index the blob
    // claims to have, but whose row or contents cannot be read, logs the error below.
    if (index >= blob.GetStoredEntryCount())
        return nullptr;
    const uint8_t* begin = nullptr;
    const uint8_t* end = nullptr;
    std::unique_ptr<SerializedSubProgram> program;
    if (blob.GetEntry(index, begin, end))
        program = ReadBlobSubProgram(begin, end);
    if (program == nullptr)
        ErrorString(Format("Failed to load GpuProgram from binary shader data in '%s'.", shaderName).c_str());
    return program;
}
