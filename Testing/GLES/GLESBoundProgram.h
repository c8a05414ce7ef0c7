#pragma once

#include <cstring>

#include "Runtime/GfxDevice/ApplyShaderProperties.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"

// A program placing positions by the model-view-projection matrix and drawing each vertex's colour.
inline constexpr const char* kGLESVertexColourText = R"(#version 100
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute vec4 in_COLOR0;
uniform mat4 glstate_matrix_mvp;
varying vec4 vColor;
void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; vColor = in_COLOR0; }
#endif
#ifdef FRAGMENT
varying lowp vec4 vColor;
void main() { gl_FragColor = vColor; }
#endif
)";

// A GLSL program compiled on a test's OpenGL ES device for its level, bound for the test's draws with the values
// of `sheet` and the device's built-in ones as they are when Bind() is called; unbound and destroyed at the end.
class GLESBoundProgram
{
public:
    // No program without text.
    GLESBoundProgram(GfxDeviceGLES& gfx, const char* text) : m_Gfx(gfx)
    {
        if (text == nullptr)
            return;
        const GpuProgramSource source{text, std::strlen(text)};
        m_Program = static_cast<GlslGpuProgramGLES*>(
            gfx.CreateGpuProgram(gfx.GetBackendLevel() == 1 ? 5 : 4, &source, &m_Output));
    }
    ~GLESBoundProgram()
    {
        m_Gfx.SetShadersThreadable(nullptr, nullptr, nullptr);
        if (m_Program != nullptr)
            m_Gfx.DestroyGpuProgram(m_Program);
        ReleaseCreateGpuProgramOutput(m_Output);
    }
    GLESBoundProgram(const GLESBoundProgram&) = delete;
    GLESBoundProgram& operator=(const GLESBoundProgram&) = delete;

    bool Valid() const { return m_Program != nullptr && m_Program->IsSupported(); }

    void Bind()
    {
        m_Block.clear();
        ApplyShaderProperties(m_Gfx, m_Output.GetOrCreateParams(), &sheet, &sheet, m_Block, 0, nullptr, nullptr);
        GpuProgram* programs[kShaderStageCount] = {nullptr, m_Program};
        const GpuProgramParameters* params[kShaderStageCount] = {nullptr, &m_Output.GetOrCreateParams()};
        const uint8_t* data[kShaderStageCount] = {nullptr, m_Block.data()};
        m_Gfx.SetShadersThreadable(programs, params, data);
    }

    ShaderPropertySheet sheet{kMemTempAlloc};

private:
    GfxDeviceGLES& m_Gfx;
    CreateGpuProgramOutput m_Output;
    GlslGpuProgramGLES* m_Program = nullptr;
    AppliedParameterBlock m_Block{kMemTempAlloc};
};
