#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writers of the program blob the player reads (Runtime/Shaders/ProgramBlob.h): binary sub-program
// entries and the entry table around them.

struct BlobParameterDesc
{
    std::string name;
    uint32_t valueType = 0;
    uint32_t rowCount = 1;
    uint32_t dimension = 4;
    uint32_t matrixFlag = 0; // non-zero: a matrix parameter
    uint32_t arraySize = 0;
    uint32_t index = 0;
};

struct BlobConstantBufferDesc
{
    std::string name;
    uint32_t size = 0;
    std::vector<BlobParameterDesc> parameters;
};

struct BlobBindingDesc
{
    std::string name;
    uint32_t kind = 0; // BlobBindingKind
    uint32_t index = 0;
    uint32_t extra = 0; // textures: dimension | sampler << 8; random-write bindings: the original index
};

struct BlobChannelDesc
{
    uint32_t source = 0;
    uint32_t target = 0;
};

// One variant. The first constant buffer is the global block (its name and size are not read); an
// OpenGL ES variant, whose parameters the device reflects from the program, may leave every list empty.
struct BlobSubProgramDesc
{
    uint32_t gpuProgramType = 0;
    std::vector<std::string> keywords;
    std::vector<uint8_t> code;
    uint32_t sourceMask = 0;
    std::vector<BlobChannelDesc> channels;
    std::vector<BlobConstantBufferDesc> constantBuffers;
    std::vector<BlobBindingDesc> bindings;
};

// Texts are a 32-bit length, the bytes and zero padding to 4; the code is padded the same way.
std::vector<uint8_t> WriteBlobSubProgramEntry(const BlobSubProgramDesc& desc);
// The count, the (offset, length) table, then each entry starting at a multiple of 4.
std::vector<uint8_t> WriteProgramBlob(const std::vector<std::vector<uint8_t>>& entries);
