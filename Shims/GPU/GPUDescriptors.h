/*
 * Data holders that describe passes, pipelines, textures, samplers and depth-stencil state,
 * modelled on Metal's descriptors. A caller finds a GPUClass in the bundle by name, calls
 * alloc_init, then fills in the public fields and calls the setters. Values are stored as given,
 * without checks. Objects passed to the retaining setters are kept alive by the descriptor, while
 * the getters return borrowed pointers that may go stale once it is changed or destroyed.
 */
#pragma once

#include <string>

#include "Shims/GPU/GPUObject.h"

// Declared only, since this header just passes pointers to them; the members that retain or
// release them are defined in the .cpp.
class GPUFunction;
class GPUTexture;

// The descriptor objects the engine makes through the class table. Each keeps the name of the class
// it was made from; the ones the back-end fills have their properties as plain fields.
class GPUDescriptor : public GPUObject
{
public:
    explicit GPUDescriptor(std::string className) : m_ClassName(std::move(className)) {}
    const std::string& className() const { return m_ClassName; }

private:
    std::string m_ClassName;
};

enum GPULoadAction : int
{
    kGPULoadActionDontCare = 0,
    kGPULoadActionLoad = 1,
    kGPULoadActionClear = 2,
};

enum GPUStoreAction : int
{
    kGPUStoreActionDontCare = 0,
    kGPUStoreActionStore = 1,
    kGPUStoreActionMultisampleResolve = 2,
};

struct GPUClearColor
{
    double red = 0.0, green = 0.0, blue = 0.0, alpha = 1.0;
};

// One attachment of a pass: the textures are retained by the attachment.
class GPURenderPassAttachmentDescriptor : public GPUDescriptor
{
public:
    using GPUDescriptor::GPUDescriptor;
    ~GPURenderPassAttachmentDescriptor() override;

    void setTexture(GPUTexture* texture);
    GPUTexture* texture() const { return m_Texture; }
    void setResolveTexture(GPUTexture* texture);
    GPUTexture* resolveTexture() const { return m_ResolveTexture; }

    int level = 0;
    int slice = 0;
    int depthPlane = 0;
    // Both actions default to asking for nothing, so a pass that needs the old contents loaded or
    // the new ones stored must say so.
    int loadAction = kGPULoadActionDontCare;
    int storeAction = kGPUStoreActionDontCare;
    GPUClearColor clearColor;  // colour attachments
    double clearDepth = 1.0;   // depth attachment
    unsigned clearStencil = 0; // stencil attachment

private:
    GPUTexture* m_Texture = nullptr;
    GPUTexture* m_ResolveTexture = nullptr;
};

constexpr int kGPUMaxColorAttachments = 8;

class GPURenderPassDescriptor : public GPUDescriptor
{
public:
    GPURenderPassDescriptor();
    ~GPURenderPassDescriptor() override;

    // The index must be 0 to 7; it is not checked. The pass keeps ownership, so retain the
    // attachment to use it after the pass is gone.
    GPURenderPassAttachmentDescriptor* colorAttachment(int index) const { return m_Colors[index]; }
    GPURenderPassAttachmentDescriptor* depthAttachment() const { return m_Depth; }
    GPURenderPassAttachmentDescriptor* stencilAttachment() const { return m_Stencil; }

private:
    GPURenderPassAttachmentDescriptor* m_Colors[kGPUMaxColorAttachments] = {};
    GPURenderPassAttachmentDescriptor* m_Depth = nullptr;
    GPURenderPassAttachmentDescriptor* m_Stencil = nullptr;
};

class GPUCompileOptions : public GPUDescriptor
{
public:
    GPUCompileOptions() : GPUDescriptor("MTLCompileOptions") {}
    void setFastMathEnabled(bool enabled) { m_FastMath = enabled; }
    bool fastMathEnabled() const { return m_FastMath; }

private:
    bool m_FastMath = false;
};

// What a vertex function reads: attributes (format, offset, buffer) and buffer layouts (stride, step).
class GPUVertexDescriptor : public GPUDescriptor
{
public:
    GPUVertexDescriptor() : GPUDescriptor("MTLVertexDescriptor") {}
    // Sizes both arrays below, so attribute and buffer indices alike run from 0 to 30.
    static constexpr int kMaxAttributes = 31;
    struct Attribute
    {
        int format = 0; // 0 invalid
        int offset = 0;
        int bufferIndex = 0;
    };
    struct Layout
    {
        int stride = 0;
        int stepFunction = 1; // per vertex
        int stepRate = 1;
    };
    // Attributes are indexed by attribute number, layouts by buffer index. For example, an
    // attribute with bufferIndex 1 and offset 16 takes its stride from layouts[1]: with a stride
    // of 32, vertex 3 is read at byte 3 * 32 + 16 = 112.
    Attribute attributes[kMaxAttributes];
    Layout layouts[kMaxAttributes];
};

constexpr int kGPUVertexFormatFloat4 = 31;
constexpr int kGPUVertexStepFunctionConstant = 0;
constexpr int kGPUVertexStepFunctionPerVertex = 1;

// One colour attachment's blending.
struct GPUBlendAttachment
{
    bool blendingEnabled = false;
    int rgbBlendOperation = 0, alphaBlendOperation = 0;
    // In Metal's numbering factor 1 is one, factor 0 is zero and operation 0 is add, so the
    // defaults give source * 1 + destination * 0, the source unchanged. Turning blending on has no
    // visible effect until the factors are set.
    int sourceRGBBlendFactor = 1, destinationRGBBlendFactor = 0;
    int sourceAlphaBlendFactor = 1, destinationAlphaBlendFactor = 0;
    // One bit a channel: red 8, green 4, blue 2, alpha 1. 15 writes all four, and 14 would leave
    // alpha alone.
    int writeMask = 15;
};

// A pipeline's description: the functions and the vertex descriptor are retained by it.
// What a compute pipeline is built from: its function.
class GPUComputePipelineDescriptor : public GPUDescriptor
{
public:
    GPUComputePipelineDescriptor() : GPUDescriptor("MTLComputePipelineDescriptor") {}
    ~GPUComputePipelineDescriptor() override;
    void setComputeFunction(GPUFunction* function);
    GPUFunction* computeFunction() const { return m_Function; }

private:
    GPUFunction* m_Function = nullptr;
};

class GPURenderPipelineDescriptor : public GPUDescriptor
{
public:
    GPURenderPipelineDescriptor() : GPUDescriptor("MTLRenderPipelineDescriptor") {}
    ~GPURenderPipelineDescriptor() override;
    void setVertexFunction(GPUFunction* function);
    void setFragmentFunction(GPUFunction* function);
    void setVertexDescriptor(GPUVertexDescriptor* descriptor);
    GPUFunction* vertexFunction() const { return m_Vertex; }
    GPUFunction* fragmentFunction() const { return m_Fragment; }
    std::string label;
    // Entry i here and entry i of blend describe the same colour attachment. The 8 is written out,
    // so change it together with kGPUMaxColorAttachments.
    int colorPixelFormat[8] = {};
    GPUBlendAttachment blend[8];
    int depthAttachmentPixelFormat = 0;
    int stencilAttachmentPixelFormat = 0;
    int sampleCount = 1;
    bool alphaToCoverageEnabled = false;
    GPUVertexDescriptor* vertexDescriptor() const { return m_VertexDescriptor; }

private:
    GPUFunction* m_Vertex = nullptr;
    GPUFunction* m_Fragment = nullptr;
    GPUVertexDescriptor* m_VertexDescriptor = nullptr;
};

enum GPUTextureType : int
{
    kGPUTextureType2D = 2,
    kGPUTextureType2DArray = 3,
    kGPUTextureType2DMultisample = 4,
    kGPUTextureTypeCube = 5,
    kGPUTextureTypeCubeArray = 6,
    kGPUTextureType3D = 7,
};

class GPUTextureDescriptor : public GPUDescriptor
{
public:
    GPUTextureDescriptor() : GPUDescriptor("MTLTextureDescriptor") {}
    int textureType = kGPUTextureType2D;
    int pixelFormat = 0;
    int width = 1;
    int height = 1;
    int depth = 1;
    // Not derived from the size: a full chain for a 256 x 256 texture has to be set here as 9.
    int mipmapLevelCount = 1;
    int sampleCount = 1;
    int arrayLength = 1;
};

// Two sets of values share this enum, so numbers repeat: 1 is linear for min and mag but nearest
// for mip. Pick the name by the field it goes into; one switch cannot have cases for both.
enum GPUSamplerFilter : int
{
    kGPUSamplerMinMagFilterNearest = 0,
    kGPUSamplerMinMagFilterLinear = 1,
    kGPUSamplerMipFilterNotMipmapped = 0,
    kGPUSamplerMipFilterNearest = 1,
    kGPUSamplerMipFilterLinear = 2,
};

enum GPUSamplerAddressMode : int
{
    kGPUSamplerAddressModeClampToEdge = 0,
    kGPUSamplerAddressModeRepeat = 2,
};

class GPUSamplerDescriptor : public GPUDescriptor
{
public:
    GPUSamplerDescriptor() : GPUDescriptor("MTLSamplerDescriptor") {}
    int minFilter = kGPUSamplerMinMagFilterNearest;
    int magFilter = kGPUSamplerMinMagFilterNearest;
    int mipFilter = kGPUSamplerMipFilterNotMipmapped;
    int maxAnisotropy = 1;
    int sAddressMode = kGPUSamplerAddressModeClampToEdge;
    int tAddressMode = kGPUSamplerAddressModeClampToEdge;
    int rAddressMode = kGPUSamplerAddressModeClampToEdge;
    std::string label;
};

// A face's stencil test, and the depth-stencil state's description (the faces retained by it).
class GPUStencilDescriptor : public GPUDescriptor
{
public:
    GPUStencilDescriptor() : GPUDescriptor("MTLStencilDescriptor") {}
    int stencilCompareFunction = 7; // always
    // Operation 0 is Metal's keep, so with the compare above a default face passes every pixel and
    // leaves the stencil buffer as it was.
    int stencilFailureOperation = 0, depthFailureOperation = 0, depthStencilPassOperation = 0;
    unsigned readMask = 0xFF, writeMask = 0xFF;
};

class GPUDepthStencilDescriptor : public GPUDescriptor
{
public:
    GPUDepthStencilDescriptor() : GPUDescriptor("MTLDepthStencilDescriptor") {}
    ~GPUDepthStencilDescriptor() override;
    void setFrontFaceStencil(GPUStencilDescriptor* face);
    void setBackFaceStencil(GPUStencilDescriptor* face);
    GPUStencilDescriptor* frontFaceStencil() const { return m_Front; }
    GPUStencilDescriptor* backFaceStencil() const { return m_Back; }
    int depthCompareFunction = 7; // always
    // With the always compare, a default state neither rejects a pixel by depth nor changes the
    // depth buffer.
    bool depthWriteEnabled = false;
    std::string label;

private:
    GPUStencilDescriptor* m_Front = nullptr;
    GPUStencilDescriptor* m_Back = nullptr;
};

// A class of the framework, found by name; `alloc_init` makes a new instance (retain count 1).
class GPUClass
{
public:
    virtual ~GPUClass() = default;
    virtual const char* name() const = 0;
    // The caller owns the returned reference and must release it. Cast the result only to the type
    // its name has in the .cpp table: MTLTextureDescriptor gives a GPUTextureDescriptor, but
    // MTLSamplerDescriptor gives a plain GPUDescriptor with no sampler fields.
    virtual GPUDescriptor* alloc_init() const = 0;
};

// The framework bundle: its class table holds the sixteen descriptor classes.
class GPUBundle : public GPUObject
{
public:
    // Null for a name the framework does not have.
    const GPUClass* classNamed(const char* name) const;
};
