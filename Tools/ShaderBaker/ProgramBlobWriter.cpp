/*
 * Lays out program blobs as little-endian 32-bit words and length-prefixed, zero-padded byte runs.
 * WriteBlobSubProgramEntry turns one description into an entry, with a count before each list, and
 * WriteProgramBlob joins finished entries behind a table of their places. Nothing in the bytes
 * names a field, so the order of the calls is the format: a reader has to take the fields in the
 * same order.
 */
#include "Tools/ShaderBaker/ProgramBlobWriter.h"

#include "Runtime/Shaders/ProgramBlob.h"

namespace
{
// Appends to a vector it only refers to, so a caller may add bytes to that vector between calls,
// as WriteProgramBlob does.
class BlobBytesWriter
{
public:
    explicit BlobBytesWriter(std::vector<uint8_t>& bytes) : m_Bytes(bytes) {}

    void Word(uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            m_Bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
    void Bytes(const void* data, size_t size)
    {
        // The stored length is the unpadded one: 5 bytes are written as the length 5, the bytes
        // and 3 zeros, 12 bytes in all.
        Word(static_cast<uint32_t>(size));
        const uint8_t* begin = static_cast<const uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), begin, begin + size);
        Pad();
    }
    void Text(const std::string& text) { Bytes(text.data(), text.size()); }
    void Pad()
    {
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
    }

private:
    std::vector<uint8_t>& m_Bytes;
};
} // namespace

std::vector<uint8_t> WriteBlobSubProgramEntry(const BlobSubProgramDesc& desc)
{
    std::vector<uint8_t> bytes;
    BlobBytesWriter out(bytes);
    out.Word(kBlobSubProgramMagic);
    out.Word(desc.gpuProgramType);
    for (int i = 0; i < 4; ++i)
        out.Word(0);
    out.Word(static_cast<uint32_t>(desc.keywords.size()));
    for (const std::string& keyword : desc.keywords)
        out.Text(keyword);
    out.Bytes(desc.code.data(), desc.code.size());
    out.Word(desc.sourceMask);
    out.Word(static_cast<uint32_t>(desc.channels.size()));
    for (const BlobChannelDesc& channel : desc.channels)
    {
        out.Word(channel.source);
        out.Word(channel.target);
    }
    out.Word(static_cast<uint32_t>(desc.constantBuffers.size()));
    for (const BlobConstantBufferDesc& buffer : desc.constantBuffers)
    {
        out.Text(buffer.name);
        out.Word(buffer.size);
        out.Word(static_cast<uint32_t>(buffer.parameters.size()));
        for (const BlobParameterDesc& parameter : buffer.parameters)
        {
            out.Text(parameter.name);
            out.Word(parameter.valueType);
            out.Word(parameter.rowCount);
            out.Word(parameter.dimension);
            out.Word(parameter.matrixFlag);
            out.Word(parameter.arraySize);
            out.Word(parameter.index);
        }
    }
    out.Word(static_cast<uint32_t>(desc.bindings.size()));
    for (const BlobBindingDesc& binding : desc.bindings)
    {
        out.Text(binding.name);
        out.Word(binding.kind);
        out.Word(binding.index);
        out.Word(binding.extra);
    }
    return bytes;
}

std::vector<uint8_t> WriteProgramBlob(const std::vector<std::vector<uint8_t>>& entries)
{
    std::vector<uint8_t> bytes;
    BlobBytesWriter out(bytes);
    out.Word(static_cast<uint32_t>(entries.size()));
    size_t offset = 4 + entries.size() * 8;
    for (const std::vector<uint8_t>& entry : entries)
    {
        // This rounding has to match the Pad() in the loop below, or the table would point beside
        // the entries. With two entries of 10 and 8 bytes the first starts at 4 + 2 * 8 = 20 and
        // the second at 30, rounded up to 32.
        offset = (offset + 3) & ~size_t(3);
        out.Word(static_cast<uint32_t>(offset));
        out.Word(static_cast<uint32_t>(entry.size()));
        offset += entry.size();
    }
    for (const std::vector<uint8_t>& entry : entries)
    {
        out.Pad();
        bytes.insert(bytes.end(), entry.begin(), entry.end());
    }
    return bytes;
}
