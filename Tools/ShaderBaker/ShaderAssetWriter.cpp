/*
 * Builds the stored bytes of a Shader object in two steps. CompressShaderPlatformEntries packs the
 * platforms' program blobs into one byte array with parallel lists of platforms, offsets and
 * lengths, where one index means the same platform throughout. WriteShaderAsset then puts that
 * table, the parsed form and the references into a ShaderAssetImage, whose Transfer sets the field
 * order for WriteShaderRecord.
 */
#include "Tools/ShaderBaker/ShaderAssetWriter.h"

#include "Runtime/Files/Archive/Lz4Compression.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/ShaderBaker/ShaderRecordWriter.h"

namespace
{
// A reference in its stored form (file 0, the object's local identifier), as a PPtr<Shader> is written.
struct StoredShaderReference
{
    int32_t fileID = 0;
    int64_t pathID = 0;

    static const char* GetTypeString() { return "PPtr<Shader>"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(fileID, "m_FileID");
        transfer.Transfer(pathID, "m_PathID");
    }
};

// The Shader object's fields in stored order, with the blob arrays the runtime never writes.
struct ShaderAssetImage
{
    Shader& named;
    SerializedShader& parsedForm;
    ShaderBlobTableDesc table;
    bool baked;
    std::vector<StoredShaderReference> dependencies;

    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The qualified call picks the base class's Transfer, so the fields after it come from
        // this image and not from the Shader.
        named.NamedObject::Transfer(transfer);
        transfer.Transfer(parsedForm, "m_ParsedForm");
        transfer.TransferSTLStyleArray(table.platforms, "platforms");
        transfer.TransferSTLStyleArray(table.offsets, "offsets");
        transfer.TransferSTLStyleArray(table.compressedLengths, "compressedLengths");
        transfer.TransferSTLStyleArray(table.decompressedLengths, "decompressedLengths");
        transfer.TransferSTLStyleArray(table.compressedBlob, "compressedBlob");
        // The byte array can end off a boundary, so the stream is aligned before the next field;
        // the flag below is followed by the same step.
        transfer.Align();
        transfer.TransferSTLStyleArray(dependencies, "m_Dependencies");
        transfer.Transfer(baked, "m_ShaderIsBaked");
        transfer.Align();
    }
};
} // namespace

ShaderBlobTableDesc CompressShaderPlatformEntries(const std::vector<ShaderPlatformEntryDesc>& entries)
{
    ShaderBlobTableDesc table;
    Lz4Compressor compressor;
    for (const ShaderPlatformEntryDesc& entry : entries)
    {
        std::vector<uint8_t> compressed(compressor.MaxOutputSize(entry.programBlob.size()));
        // Goes in as the buffer's capacity and is read afterwards as the number of bytes in use,
        // so the unused tail is not copied.
        uint64_t size = compressed.size();
        if (!compressor.CompressBlock(entry.programBlob.data(), entry.programBlob.size(), compressed.data(), size, 0))
            size = 0;
        table.platforms.push_back(entry.platform);
        // Taken before the block is appended, so it is the block's start: blocks of 100 and 40
        // bytes get the offsets 0 and 100.
        table.offsets.push_back(static_cast<uint32_t>(table.compressedBlob.size()));
        table.compressedLengths.push_back(static_cast<uint32_t>(size));
        table.decompressedLengths.push_back(static_cast<uint32_t>(entry.programBlob.size()));
        table.compressedBlob.insert(table.compressedBlob.end(), compressed.begin(), compressed.begin() + size);
    }
    return table;
}

std::vector<uint8_t> WriteShaderAsset(const char* name, SerializedShader& parsedForm, const ShaderBlobTableDesc& table,
                                      bool baked, const std::vector<ShaderAssetDependency>& dependencies)
{
    Shader named(kMemShader);
    named.SetName(name);
    ShaderAssetImage image{named, parsedForm, table, baked, {}};
    for (const ShaderAssetDependency& dependency : dependencies)
        image.dependencies.push_back({0, dependency.localIdentifier});
    return WriteShaderRecord(image);
}
