#pragma once

#include <cstddef>
#include <cstdint>

class RenderTexture;
class Shader;
class SharedMaterialData;
class Texture;
struct RenderSurfaceBase;

// The byte stream of a rendering command buffer: a 32-bit code at a 4-byte boundary, then the command's payload.
// Payloads holding pointers start at the next 8-byte boundary and are padded to a multiple of 8; the others follow
// the code at once. Pointer fields are written by Prepare (and Execute for surfaces); a recorder leaves them null.
namespace CommandBufferStream
{
enum Code : int32_t
{
    kDrawRenderer = 0,
    kDrawMesh = 1,
    kDrawProcedural = 2,
    kDrawProceduralIndirect = 3,
    kDrawMeshInstanced = 4,
    kSetRenderTarget = 5,
    kSetMultipleRenderTargets = 6,
    kBlit = 7,
    kClearTarget = 8,
    kGetTemporaryTarget = 9,
    kReleaseTemporaryTarget = 10,
    kSetGlobalFloat = 11,
    kSetGlobalVector = 12,
    kSetGlobalMatrix = 13,
    kSetGlobalTexture = 14,
    kSetGlobalBuffer = 15,
    kSetGlobalFloatArray = 16,
    kSetGlobalVectorArray = 17,
    kSetGlobalMatrixArray = 18,
    kSetShadowSampling = 19,
    kPluginCallback = 20,
    kCodeCount = 21,
};
// The previous-command value before the first command.
constexpr int32_t kNoPreviousCommand = 21;
// The pass value of a DrawRenderer that draws every pass.
constexpr uint32_t kAllPasses = 0xFFFF;

// How a command names a texture: an explicit texture, a built-in target type (1 to 15) or a temporary.
struct RenderTargetRef
{
    int32_t instanceID = 0;
    int32_t type = 0;
    int32_t nameID = -1;
};

struct DrawRenderer
{
    int32_t rendererID;
    int32_t materialID;
    uint32_t subMeshAndPass; // low 16 bits the signed sub-mesh, high 16 bits the pass
    Shader* shader;
    SharedMaterialData* material;
    int32_t nodeIndex;
};
struct DrawMesh
{
    float matrix[16];
    int32_t meshID;
    int32_t materialID;
    int16_t subMesh;
    int16_t pass;
    int32_t propertyBlock;
    Shader* shader;
    SharedMaterialData* material;
    int32_t nodeIndex;
};
struct DrawProcedural
{
    float matrix[16];
    int32_t materialID;
    int32_t pass;
    int32_t topology;
    int32_t vertexCount;
    int32_t instanceCount;
    int32_t propertyBlock;
    Shader* shader;
    SharedMaterialData* material;
};
struct DrawProceduralIndirect
{
    float matrix[16];
    int32_t materialID;
    int32_t pass;
    int32_t topology;
    int32_t argumentBuffer;
    int32_t argumentOffset;
    int32_t propertyBlock;
    Shader* shader;
    SharedMaterialData* material;
};
struct DrawMeshInstanced
{
    int32_t meshID;
    int32_t materialID;
    int16_t subMesh;
    int16_t pass;
    int32_t propertyBlock;
    Shader* shader;
    SharedMaterialData* material;
    int32_t nodeIndex;
};
struct SetRenderTarget
{
    RenderTargetRef target;
    int32_t mipLevel;
    int32_t cubeFace;
    int32_t depthSlice;
    RenderTexture* texture;
};
struct SetMultipleRenderTargets
{
    int32_t colorCount;
    int32_t colorIDs[8];
    int32_t colorTypes[8];
    int32_t colorNameIDs[8];
    RenderTargetRef depth;
    int32_t mipLevel;
    int32_t cubeFace;
    int32_t depthSlice;
    RenderTexture* colorTextures[8];
    RenderTexture* depthTexture;
    RenderSurfaceBase* colorSurfaces[8];
    RenderSurfaceBase* depthSurface;
};
struct Blit
{
    RenderTargetRef source;
    RenderTargetRef destination;
    int32_t materialID;
    int32_t pass;
    Texture* sourceTexture;
    RenderTexture* destinationTexture;
    Shader* shader;
    SharedMaterialData* material;
    uint32_t flags;
};
struct ClearTarget
{
    float color[4];
    uint32_t flags;
    float depth;
    int32_t stencil;
};
struct GetTemporaryTarget
{
    int32_t nameID;
    int32_t width;
    int32_t height;
    int32_t format;
    int32_t depthBits;
    int32_t filterMode;
    int32_t readWrite;
    int32_t antiAliasing;
    RenderTexture* texture;
};
struct ReleaseTemporaryTarget
{
    int32_t nameID;
};
struct SetGlobalFloat
{
    int32_t nameID;
    float value;
};
struct SetGlobalVector
{
    int32_t nameID;
    float value[4];
};
struct SetGlobalMatrix
{
    int32_t nameID;
    float value[16];
};
struct SetGlobalTexture
{
    int32_t nameID;
    RenderTargetRef texture;
    Texture* resolved;
};
struct SetGlobalBuffer
{
    int32_t nameID;
    int32_t buffer;
};
// Followed by count elements of 1, 4 or 16 floats.
struct SetGlobalArray
{
    int32_t nameID;
    int32_t count;
};
struct SetShadowSampling
{
    RenderTargetRef shadowMap;
    int32_t mode;
    RenderTexture* texture;
};
using PluginCallbackFunction = void (*)(int eventID);
struct PluginCallback
{
    PluginCallbackFunction callback;
    int32_t eventID;
};

static_assert(sizeof(DrawRenderer) == 40 && sizeof(DrawMesh) == 104 && sizeof(DrawProcedural) == 104);
static_assert(sizeof(DrawProceduralIndirect) == 104 && sizeof(DrawMeshInstanced) == 40);
static_assert(sizeof(SetRenderTarget) == 32 && sizeof(SetMultipleRenderTargets) == 272 && sizeof(Blit) == 72);
static_assert(sizeof(ClearTarget) == 28 && sizeof(GetTemporaryTarget) == 40 && sizeof(ReleaseTemporaryTarget) == 4);
static_assert(sizeof(SetGlobalFloat) == 8 && sizeof(SetGlobalVector) == 20 && sizeof(SetGlobalMatrix) == 68);
static_assert(sizeof(SetGlobalTexture) == 24 && sizeof(SetGlobalBuffer) == 8 && sizeof(SetGlobalArray) == 8);
static_assert(sizeof(SetShadowSampling) == 24 && sizeof(PluginCallback) == 16);

// Whether the payload of the code holds pointers (and so starts at an 8-byte boundary).
bool IsAligned(int32_t code);
// Payload bytes of a fixed-size code; arrays add their elements (ArrayElementBytes).
size_t PayloadSize(int32_t code);
// Bytes of one element of a global array command; 0 for other codes.
size_t ArrayElementBytes(int32_t code);

// One command as the walker finds it.
struct Command
{
    int32_t code;
    uint8_t* payload;
    size_t end; // offset of the next command
};
enum class WalkResult
{
    kCommand,
    kEnd,
    kUnknownCode,
    kTruncated,
};
// The command at `offset` of the stream, checked against the stream's size: an unknown code or a payload running
// past the end is reported, never read.
WalkResult ReadCommand(uint8_t* stream, size_t size, size_t offset, Command& command);
} // namespace CommandBufferStream
