/*
 * Reference counting for the descriptor objects, and the lookup that makes them by Metal class
 * name. A descriptor owns one reference for each object it holds: the setters swap that reference
 * and the destructors give it up. classNamed searches a constant table of DescriptorClass objects,
 * and alloc_init on the result makes the descriptor.
 */
#include "Shims/GPU/GPUDescriptors.h"

#include <cstring>

#include "Shims/GPU/GPUResources.h"

GPURenderPassAttachmentDescriptor::~GPURenderPassAttachmentDescriptor()
{
    GPURelease(m_Texture);
    GPURelease(m_ResolveTexture);
}

void GPURenderPassAttachmentDescriptor::setTexture(GPUTexture* texture)
{
    // Retain comes first because the new texture may be the one already held: at a count of 1,
    // releasing first would destroy it before it is stored again.
    GPURetain(texture);
    GPURelease(m_Texture);
    m_Texture = texture;
}

void GPURenderPassAttachmentDescriptor::setResolveTexture(GPUTexture* texture)
{
    GPURetain(texture);
    GPURelease(m_ResolveTexture);
    m_ResolveTexture = texture;
}

GPURenderPassDescriptor::GPURenderPassDescriptor() : GPUDescriptor("MTLRenderPassDescriptor")
{
    // The loop variable refers to the array slot itself, so each new object lands in m_Colors.
    // With depth and stencil that makes ten attachments a pass, all present before any texture is
    // set.
    for (GPURenderPassAttachmentDescriptor*& color : m_Colors)
        color = new GPURenderPassAttachmentDescriptor("MTLRenderPassColorAttachmentDescriptor");
    m_Depth = new GPURenderPassAttachmentDescriptor("MTLRenderPassDepthAttachmentDescriptor");
    m_Stencil = new GPURenderPassAttachmentDescriptor("MTLRenderPassStencilAttachmentDescriptor");
}

GPURenderPassDescriptor::~GPURenderPassDescriptor()
{
    for (GPURenderPassAttachmentDescriptor*& color : m_Colors)
        GPURelease(color);
    GPURelease(m_Depth);
    GPURelease(m_Stencil);
}

GPUComputePipelineDescriptor::~GPUComputePipelineDescriptor()
{
    GPURelease(m_Function);
}

void GPUComputePipelineDescriptor::setComputeFunction(GPUFunction* function)
{
    GPURetain(function);
    GPURelease(m_Function);
    m_Function = function;
}

GPURenderPipelineDescriptor::~GPURenderPipelineDescriptor()
{
    GPURelease(m_Vertex);
    GPURelease(m_Fragment);
    GPURelease(m_VertexDescriptor);
}

void GPURenderPipelineDescriptor::setVertexDescriptor(GPUVertexDescriptor* descriptor)
{
    GPURetain(descriptor);
    GPURelease(m_VertexDescriptor);
    m_VertexDescriptor = descriptor;
}

void GPURenderPipelineDescriptor::setVertexFunction(GPUFunction* function)
{
    GPURetain(function);
    GPURelease(m_Vertex);
    m_Vertex = function;
}

void GPURenderPipelineDescriptor::setFragmentFunction(GPUFunction* function)
{
    GPURetain(function);
    GPURelease(m_Fragment);
    m_Fragment = function;
}

namespace
{
// Adapts one descriptor type to GPUClass. The name is kept in the object because one T can serve
// several names, as the pass attachment type does for four.
template <typename T> class DescriptorClass final : public GPUClass
{
public:
    explicit DescriptorClass(const char* name) : m_Name(name) {}
    const char* name() const override { return m_Name; }
    GPUDescriptor* alloc_init() const override
    {
        // These two types take the name they are to report, so s_PassDepth makes an object whose
        // className() is MTLRenderPassDepthAttachmentDescriptor; the others set their own. The
        // test must be constexpr, since the branch not taken would not compile for T.
        if constexpr (std::is_same_v<T, GPUDescriptor> || std::is_same_v<T, GPURenderPassAttachmentDescriptor>)
            return new T(m_Name);
        else
            return new T();
    }

private:
    // Not copied, so it must point to storage that outlives this object, as the string literals
    // below do.
    const char* m_Name;
};

// The classes whose properties no caller reads yet keep only their name.
const DescriptorClass<GPUDescriptor> s_DepthStencil("MTLDepthStencilDescriptor");
const DescriptorClass<GPUDescriptor> s_Stencil("MTLStencilDescriptor");
const DescriptorClass<GPURenderPipelineDescriptor> s_RenderPipeline("MTLRenderPipelineDescriptor");
const DescriptorClass<GPUComputePipelineDescriptor> s_ComputePipeline("MTLComputePipelineDescriptor");
const DescriptorClass<GPUDescriptor> s_PipelineColor("MTLRenderPipelineColorAttachmentDescriptor");
const DescriptorClass<GPURenderPassDescriptor> s_RenderPass("MTLRenderPassDescriptor");
const DescriptorClass<GPURenderPassAttachmentDescriptor> s_PassAttachment("MTLRenderPassAttachmentDescriptor");
const DescriptorClass<GPURenderPassAttachmentDescriptor> s_PassColor("MTLRenderPassColorAttachmentDescriptor");
const DescriptorClass<GPURenderPassAttachmentDescriptor> s_PassDepth("MTLRenderPassDepthAttachmentDescriptor");
const DescriptorClass<GPURenderPassAttachmentDescriptor> s_PassStencil("MTLRenderPassStencilAttachmentDescriptor");
const DescriptorClass<GPUDescriptor> s_Sampler("MTLSamplerDescriptor");
const DescriptorClass<GPUVertexDescriptor> s_Vertex("MTLVertexDescriptor");
const DescriptorClass<GPUDescriptor> s_VertexAttribute("MTLVertexAttributeDescriptor");
const DescriptorClass<GPUDescriptor> s_VertexLayout("MTLVertexBufferLayoutDescriptor");
const DescriptorClass<GPUTextureDescriptor> s_Texture("MTLTextureDescriptor");
const DescriptorClass<GPUCompileOptions> s_CompileOptions("MTLCompileOptions");

// classNamed sees only what is listed here: a new class needs its object above and its address in
// this array.
const GPUClass* const s_Classes[] = {
    &s_DepthStencil,    &s_Stencil,      &s_RenderPipeline, &s_ComputePipeline, &s_PipelineColor, &s_RenderPass,
    &s_PassAttachment,  &s_PassColor,    &s_PassDepth,      &s_PassStencil,     &s_Sampler,       &s_Vertex,
    &s_VertexAttribute, &s_VertexLayout, &s_Texture,        &s_CompileOptions,
};
} // namespace

const GPUClass* GPUBundle::classNamed(const char* name) const
{
    for (const GPUClass* type : s_Classes)
    {
        // An exact, case-sensitive match. A null name fails this test for each entry, without
        // reaching strcmp, and ends at the null return.
        if (name != nullptr && std::strcmp(type->name(), name) == 0)
            return type;
    }
    return nullptr;
}

GPUDepthStencilDescriptor::~GPUDepthStencilDescriptor()
{
    GPURelease(m_Front);
    GPURelease(m_Back);
}

void GPUDepthStencilDescriptor::setFrontFaceStencil(GPUStencilDescriptor* face)
{
    // Each side holds its own reference, so one object may be both front and back: it is retained
    // twice, and the destructor's two releases balance that.
    GPURetain(face);
    GPURelease(m_Front);
    m_Front = face;
}

void GPUDepthStencilDescriptor::setBackFaceStencil(GPUStencilDescriptor* face)
{
    GPURetain(face);
    GPURelease(m_Back);
    m_Back = face;
}
