#pragma once

#include <cstdint>
#include <thread>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/GfxDevice/GLES/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLESTranslation.h"

struct GraphicsCaps;

// The native context handle of "no context".
inline constexpr uint64_t kGLESNoContext = 0xdeaddeaddeaddeadull;
// The name GL gets for an object of another context: GL rejects the call instead of touching an
// object of the current context that has the same name.
inline constexpr uint32_t kGLESInvalidName = 0xFFFFFFFFu;
// The context of a handle that belongs to no context in particular.
inline constexpr uint64_t kGLESAnyContext = ~0ull;

// Framebuffer and vertex-array names are per context: they travel with their context.
struct GLESHandle
{
    uint32_t name = 0;
    uint64_t context = kGLESAnyContext;

    bool operator==(const GLESHandle&) const = default;
};

// What the wrapper needs of a context (the context table keeps one per context).
struct GLESContextRecord
{
    GLESHandle defaultFramebuffer;
    GLESHandle defaultVertexArray;
};

struct StencilStateGLES;

// Engine capability indices of Enable and Disable.
enum GLESCapability : int32_t
{
    kGLESCapBlend = 0,
    kGLESCapCullFace = 1,
    kGLESCapDebugOutput = 2,
    kGLESCapDebugOutputSynchronous = 3,
    kGLESCapDepthTest = 4,
    kGLESCapDither = 5,
    kGLESCapFramebufferSRGB = 6,
    kGLESCapLineSmooth = 7,
    kGLESCapMultisample = 8,
    kGLESCapPolygonOffsetFill = 9,
    kGLESCapPolygonOffsetLine = 10,
    kGLESCapRasterizerDiscard = 11,
    kGLESCapAlphaToCoverage = 12,
    kGLESCapScissorTest = 13,
    kGLESCapStencilTest = 14,
    kGLESCapSeamlessCubeMap = 15,
    kGLESCapProgramPointSize = 16,
};

// Buffer target kinds; 6 to 9 are the indexed targets.
enum GLESBufferTarget : int32_t
{
    kGLESBufferElementArray = 0,
    kGLESBufferArray = 1,
    kGLESBufferCopyWrite = 2,
    kGLESBufferCopyRead = 3,
    kGLESBufferDispatchIndirect = 4,
    kGLESBufferDrawIndirect = 5,
    kGLESBufferPlainTargetCount = 6,
};

// Every OpenGL ES call of the back-end goes through here: the entry points resolved by name, the
// translation tables, and a shadow of the binding and enable state that skips calls whose effect is
// already in place. Used only on the thread that owns the GL context.
class ApiGLES
{
public:
    static constexpr int kUniformBufferBindings = 64;
    static constexpr int kTransformFeedbackBindings = 4;
    static constexpr int kShaderStorageBindings = 24;
    static constexpr int kAtomicCounterBindings = 8;
    static constexpr int kVertexAttributes = 15;
    static constexpr int kTextureUnits = 32;

    GLESEntryPoints gl;
    GLTranslationGLES translate;

    ApiGLES();
    ApiGLES(const ApiGLES&) = delete;
    ApiGLES& operator=(const ApiGLES&) = delete;
    ~ApiGLES();

    // Lifecycle and context.
    // Loads the entry points for `level`, fills the capabilities (which may lower the level, written
    // back), builds the translation tables and probes the render-texture formats.
    void Init(int32_t& level);
    void Init(int32_t& level, const GLESSymbolLookup& lookup);
    void LoadEntryPoints(int32_t level, const GLESSymbolLookup& lookup);
    bool SetContext(uint64_t context);
    void ResetState(const GLESContextRecord& context);
    uint64_t GetContext() const { return m_CurrentContext; }
    GLESHandle GetFramebufferBinding(int index) const { return m_Framebuffers[index]; }
    int32_t GetLevel() const { return m_Level; }

    // Queries.
    GLint GetInteger(GLenum name) const;
    const char* GetString(int index) const;
    bool HasExtension(const char* name) const;
    EngineString GetExtensionString() const;
    void Submit(int mode) const;

    // Shaders and programs. Names are 0 for none and kGLESInvalidName once deleted; the deleting and
    // checking operations set the name they are given to kGLESInvalidName.
    GLuint CompileShader(int stage, const char* source);
    // True when the compile succeeded; else prints the source and log, deletes the shader, false.
    bool CheckShader(GLuint& shader);
    void DeleteShader(GLuint& shader);
    GLuint CreateProgram(GLuint vertex, GLuint control, GLuint evaluation, GLuint geometry, GLuint fragment);
    GLuint CreateComputeProgram(GLuint compute);
    GLuint CreateProgramObject();
    void LinkProgram(GLuint program);
    // True when the link succeeded; else reports the log, deletes the program, false.
    bool CheckProgram(GLuint& program);
    void DeleteProgram(GLuint& program);

    // Programs.
    void UseProgram(GLuint program, bool usesPatches);
    GLuint GetCurrentProgram() const { return m_Program; }

    // Framebuffers and renderbuffers.
    GLESHandle GenFramebuffer();
    void BindFramebuffer(int index, GLESHandle handle);
    void DeleteFramebuffer(GLESHandle& handle, GLESHandle replacement);
    GLuint CreateRenderbuffer(int samples, int formatIndex, int width, int height);
    void DeleteRenderbuffer(GLuint& name);
    void DrawBuffers(int count, const GLenum* buffers);
    void BlitFramebuffer(GLESHandle source, int readAttachment, GLESHandle destination, GLESHandle intermediate,
                         int srcX, int srcY, int srcWidth, int srcHeight, int dstX, int dstY, int dstWidth,
                         int dstHeight, int maskKind);
    void ResolveFramebuffer(GLESHandle source, int readAttachment, GLESHandle destination, int width, int height,
                            int maskKind);

    // Vertex arrays and vertex input.
    GLESHandle GenVertexArray();
    bool IsVertexArray(GLESHandle handle) const;
    void BindVertexArray(GLESHandle handle);
    void VertexAttribPointer(int index, GLuint buffer, int kind, int components, int format, int stride,
                             uintptr_t offset);
    void DisableVertexAttrib(int index);

    // Buffers.
    GLenum BindBuffer(GLuint name, int targetKind);
    void UnbindBuffer(int targetKind);
    void BindIndexBuffer(GLuint name);
    void BindUniformBuffer(int index, GLuint name);
    void BindTransformFeedbackBuffer(int index, GLuint name);
    void BindShaderStorageBuffer(int index, GLuint name);
    void BindAtomicCounterBuffer(int index, GLuint name);
    GLuint CreateBuffer(int targetKind, GLsizeiptr size, const void* data, GLenum usage);
    void BufferData(GLuint name, int targetKind, GLsizeiptr size, const void* data, GLenum usage);
    void BufferSubData(GLuint name, int targetKind, GLintptr offset, GLsizeiptr size, const void* data);
    void* MapBufferRange(GLuint name, int targetKind, GLintptr offset, GLsizeiptr length, GLbitfield access);
    void UnmapBuffer(GLuint name, int targetKind);
    void FlushMappedBufferRange(GLuint name, int targetKind, GLintptr offset, GLsizeiptr length);
    void CopyBufferSubData(GLuint source, GLuint destination, GLintptr sourceOffset, GLintptr destinationOffset,
                           GLsizeiptr size);
    void ClearBuffer(GLuint name, int targetKind, GLintptr offset, GLintptr end);
    void DeleteBuffer(GLuint& name);
    // The device's dirty bits that an index-buffer change sets (bits 0-2); none until the device sets it.
    void SetDeviceDirtyBits(uint32_t* bits) { m_DeviceDirtyBits = bits; }

    // Textures and samplers.
    void ActiveTexture(int unit);
    void BindTexture(GLuint name, int dimension);
    void ActiveTextureAndBind(int unit, GLuint name, int dimension);
    GLuint GenTexture();
    void DeleteTexture(GLuint& name);
    void BindSampler(int unit, GLuint sampler);
    // What the active unit has bound, as recorded.
    GLuint GetActiveUnitTexture() const { return m_Units[m_ActiveUnit < 0 ? 0 : m_ActiveUnit].texture; }
    int GetActiveUnitDimension() const { return m_Units[m_ActiveUnit < 0 ? 0 : m_ActiveUnit].dimension; }

    // Fixed-function state.
    void Enable(int capability);
    void Disable(int capability);
    bool IsEnabled(int capability) const { return (m_EnabledCapabilities & (1u << capability)) != 0; }
    void SetCullMode(int mode);
    void SetWireframe(bool on);
    void SetPatchVertices(int count);
    // Applies the whole state unless the same object and reference are in effect.
    void SetStencilState(const StencilStateGLES* state, int reference);

    // Clear and draws.
    void Clear(GLbitfield mask, const float color[4], bool alphaOnly, int stencil, float depth);
    void DrawArrays(int topology, int first, int count, int instances);
    void DrawElements(int topology, uintptr_t byteOffset, int count, int baseVertex, int instances);
    void DrawArraysIndirect(int topology, GLuint buffer, uintptr_t offset);
    void DrawElementsIndirect(int topology, GLuint buffer, uintptr_t offset);
    void DispatchComputeIndirect(GLuint buffer, GLintptr offset);
    void DrawCapture(int topology, int count);

    // Object labels (with the debug-label extension only).
    void ObjectLabel(int kind, GLuint name, GLsizei length, const char* text);
    void GetObjectLabel(int kind, GLuint name, GLsizei capacity, GLsizei* length, char* text);

private:
    struct VertexAttribute
    {
        uintptr_t offset = 0;
        int32_t stride = 0;
        GLuint buffer = 0;
        uint8_t typeKey = 0;
    };
    struct TextureUnit
    {
        GLuint texture = 0;
        int32_t dimension = 2;
        GLuint sampler = 0;
    };

    // A driver without the query entry points reports no extension rather than crashing the loader.
    bool ExtensionQueryLoaded() const;
    // Skips a call only while the cache is valid and the record already holds the value.
    bool Cached(bool recordedEqual) const { return m_CacheValid && recordedEqual; }
    // The name GL receives for a handle: -1 for another context's object, 0 unchanged.
    GLuint NameForContext(GLESHandle handle) const;
    GLenum Topology(int topology) const;
    void BindIndexedBuffer(GLenum target, GLuint* records, int index, GLuint name);

    int32_t m_Level = 0;
    GLuint m_Program = 0;
    uint32_t m_ProgramUsesPatches = 0;
    GLESHandle m_Framebuffers[2];
    GLuint m_Buffers[kGLESBufferPlainTargetCount] = {};
    GLuint m_UniformBuffers[kUniformBufferBindings] = {};
    GLuint m_TransformFeedbackBuffers[kTransformFeedbackBindings] = {};
    GLuint m_ShaderStorageBuffers[kShaderStorageBindings] = {};
    GLuint m_AtomicCounterBuffers[kAtomicCounterBindings] = {};
    GLESHandle m_VertexArray;
    VertexAttribute m_VertexAttributes[kVertexAttributes];
    GLESHandle m_DefaultVertexArray;
    uint32_t m_EnabledVertexAttributes = 0;
    int32_t m_CullMode = 0;
    int32_t m_PatchVertices = 0;
    const StencilStateGLES* m_Stencil = nullptr;
    int32_t m_StencilReference = 0;
    uint32_t m_EnabledCapabilities = 0;
    bool m_Wireframe = false;
    int32_t m_ActiveUnit = 0;
    TextureUnit m_Units[kTextureUnits];
    uint64_t m_CurrentContext = kGLESNoContext;
    std::thread::id m_OwningThread;
    bool m_CacheValid = false;
    uint32_t* m_DeviceDirtyBits = nullptr;
};

// The current wrapper: the capability, format and texture code reach the wrapper through it.
// Written only by ApiGLES::Init.
extern ApiGLES* gGL;

// The native context current on the calling thread (kGLESNoContext when none).
uint64_t GetCurrentGLESNativeContext();
