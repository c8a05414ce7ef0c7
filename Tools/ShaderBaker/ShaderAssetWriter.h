#pragma once

#include <cstdint>
#include <vector>

struct SerializedShader;

// The stored per-platform blobs of a shader asset: one LZ4 block per entry, back to back.
struct ShaderBlobTableDesc
{
    std::vector<uint32_t> platforms;
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> compressedLengths;
    std::vector<uint32_t> decompressedLengths;
    std::vector<uint8_t> compressedBlob;
};

struct ShaderPlatformEntryDesc
{
    uint32_t platform = 0;
    std::vector<uint8_t> programBlob; // as WriteProgramBlob makes it
};

// Compresses each entry's program blob into the table, in order.
ShaderBlobTableDesc CompressShaderPlatformEntries(const std::vector<ShaderPlatformEntryDesc>& entries);

// A shader of the same file that a baked shader names (a dependency or its fallback), by local identifier.
struct ShaderAssetDependency
{
    int64_t localIdentifier = 0;
};

// The stream form of a Shader object: its name, the parsed form (each pass's name table rebuilt), the blob
// table, the shaders of its own file it names (a baked shader finds them only there), and the baked flag.
std::vector<uint8_t> WriteShaderAsset(const char* name, SerializedShader& parsedForm, const ShaderBlobTableDesc& table,
                                      bool baked, const std::vector<ShaderAssetDependency>& dependencies = {});
