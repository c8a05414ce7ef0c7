#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/GLESIncludes.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgram.h"

struct CreateGpuProgramOutput;
struct GpuProgramParameters;
struct GpuProgramSource;

// Program stage indices of the per-stage arrays.
enum GlslStage : int
{
    kGlslStageNone = 0,
    kGlslStageVertex = 1,
    kGlslStageFragment = 2,
    kGlslStageGeometry = 3,
    kGlslStageHull = 4,
    kGlslStageDomain = 5,
    kGlslStageCount = 6,
};

// An OpenGL ES program built from one text holding every stage in "#ifdef VERTEX" / "#ifdef FRAGMENT"
// (and geometry, hull, domain) blocks, the text outside them common to all. Attributes are bound by
// name; what the program reads comes from GL's reflection of the linked program.
class GlslGpuProgramGLES : public GpuProgram
{
public:
    static constexpr int kProgramTag = 6;

    // Never fails: a failed build leaves the program unsupported. An empty text makes a supported
    // program without a GL program, which draws nothing.
    GlslGpuProgramGLES(std::string_view text, CreateGpuProgramOutput& output);
    ~GlslGpuProgramGLES() override;

    // Moves an applied parameter block into GL: loose uniforms (skipping unchanged values), uniform
    // block members into the constant-buffer cache, textures to the device. Nothing without a program.
    void ApplyGpuProgram(const GpuProgramParameters& params, const uint8_t* block);

    GLuint GetGLProgram() const { return m_Program; }
    // False for an empty text or a failed build: such a program draws nothing.
    bool HasGLProgram() const { return m_Program != 0 && m_Program != kGLESInvalidName; }
    GLuint GetShader(int stage) const { return m_Shaders[stage]; }
    bool HasStage(int stage) const { return m_HasStage[stage]; }
    bool UsesPatches() const { return m_HasStage[kGlslStageHull] || m_HasStage[kGlslStageDomain]; }
    int GetPatchVertices() const { return m_PatchVertices; }
    // The vertex channels the program reads, one bit each; their attributes sit at consecutive locations.
    uint32_t GetInputMask() const { return m_InputMask; }
    GfxPrimitiveType GetGeometryInputPrimitive() const { return m_GeometryInputPrimitive; }
    const dynamic_array<int32_t>& GetValueOffsets() const { return m_ValueOffsets; }
    dynamic_array<uint32_t>& GetValueShadow() { return m_ValueShadow; }

    // Creates the constant-buffer cache entries of the parameters after reflecting them.
    static void InitParams(GLuint program, GpuProgramParameters& params, std::vector<int32_t>* names);

private:
    bool Create(std::string_view text, int32_t& inputMask);
    bool CompileAndLink(const EngineString (&sources)[kGlslStageCount], int32_t& inputMask);
    void LayOutValueShadow(const GpuProgramParameters& params);

    dynamic_array<int32_t> m_ValueOffsets{kMemShader};
    dynamic_array<uint32_t> m_ValueShadow{kMemShader};
    GLuint m_Shaders[kGlslStageCount] = {};
    bool m_HasStage[kGlslStageCount] = {};
    GLuint m_Program = 0;
    GfxPrimitiveType m_GeometryInputPrimitive = kPrimitiveTriangles;
    int32_t m_PatchVertices = 0;
    uint32_t m_InputMask = 0;
};

// The stage's code of a program text: every "#ifdef <stage>" block, concatenated; remainder receives
// the text without them.
EngineString ExtractDefineSection(std::string_view stage, std::string_view text, EngineString& remainder);
// Leading white space and "#version"/"#extension" lines; the header may be empty.
void SplitShaderHeader(std::string_view source, EngineString& header, EngineString& rest);
// The fragment source as compiled: a default precision line on ES levels when it states none, and the
// Adreno define on Adreno.
EngineString PatchFragmentShaderSource(std::string_view source);
// The Adreno define, right after the header.
EngineString AddAdrenoDefine(std::string_view source);
// Binds every attribute name the vertex source mentions at consecutive locations in table order and
// sets the bit of its channel in the input mask; false when the device has too few attributes.
bool BindAttributeLocations(std::string_view vertexSource, int32_t& inputMask, GLuint program);
// Fills the parameters from the linked program (current) and makes them ready.
void FillParamsFromGLProgram(GLuint program, GpuProgramParameters& params, std::vector<int32_t>* names);

// The GLSL program factory of the OpenGL ES device kinds.
GpuProgram* CreateGlslGpuProgramGLES(int type, const GpuProgramSource* source, CreateGpuProgramOutput* output);
