/*
 * Gives different devices the same fixed sequence of calls. The constructor prepares the programs,
 * parameter tables, property sheets and raw bytes; Drive only reads them and makes and deletes its
 * own buffers and texture, so it can be repeated. Shaders reach the device through the m_Stages
 * pointers, which lead to Stage members and from there to the programs and parameters.
 * DestroyPrograms comes after the last Drive, because the stages keep their program pointers.
 */
#pragma once

// One frame of a small scene as the renderer sends it to a device: two meshes' buffers made and filled, the
// camera's matrices, render states, a pass's shaders with material and global values, a texture, three draws
// (one of two ranges) and the clean-up. Driven through a client in either mode, or through anything else that
// takes sub-programs.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/DeviceStateDescs.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"

class MetalSampleFrame
{
public:
    static constexpr TextureID kTexture = 9601;

    MetalSampleFrame() : m_Vertex(NewProgram(1, "vmain")), m_Fragment(NewProgram(2, "fmain"))
    {
        m_Fragment->SetName("SampleLit");
        // The index is the vertex channel and the value its attribute; -1 means the channel is not
        // fed. Only channel 0 is used.
        const int32_t inputs[GpuProgram::kVertexChannelCount] = {0, -1, -1, -1, -1, -1, -1, -1};
        m_Vertex->SetChannelInputs(inputs);
        // The matrix takes bytes 16 to 79 and the four-float tint bytes 80 to 95, which ends
        // exactly at the buffer's 96.
        const int globals = m_VertexParams.AddConstantBuffer("VGlobals", 96, 0, kConstantBufferOrdinary, nullptr);
        m_VertexParams.AddMatrixParam("glstate_matrix_mvp", 16, 0, 0, 4, 4, globals, nullptr);
        m_VertexParams.AddVectorParam("_SampleTint", 80, 0, 0, 4, globals, nullptr);
        m_VertexParams.MakeReady();
        m_FragmentParams.AddTextureParam("_SampleTex", 0, -1, kTexDim2D, nullptr);
        m_FragmentParams.MakeReady();
        m_VertexStage.Set(m_Vertex, &m_VertexParams);
        m_FragmentStage.Set(m_Fragment, &m_FragmentParams);
        m_Stages[kShaderStageVertex] = &m_VertexStage;
        m_Stages[kShaderStageFragment] = &m_FragmentStage;
        // The tint comes from the material sheet and the texture from the global one, so both
        // sheets are needed to resolve the parameters declared above.
        m_Material.SetVector(FastPropertyName("_SampleTint"), {1, 0.5f, 0.25f, 1}, 0);
        m_Globals.SetTextureProperty(FastPropertyName("_SampleTex"), kTexture, kTexDim2D, 0);
        m_Pixels.assign(8 * 8 * 4, 0x7F);
        // 64 vertices of 12 bytes. The cast wraps, so i = 37 gives 259 - 256 = 3; the pattern is
        // the same on each run. The shaders read no input, so the values need not form a mesh.
        m_Vertices.assign(12 * 64, 0);
        for (size_t i = 0; i < m_Vertices.size(); ++i)
            m_Vertices[i] = static_cast<uint8_t>(i * 7);
    }
    // The programs go through the device that drew with them, which lets go of what it built for them.
    void DestroyPrograms(GfxDevice& device)
    {
        device.DestroyGpuProgram(m_Vertex);
        device.DestroyGpuProgram(m_Fragment);
        m_Vertex = m_Fragment = nullptr;
    }
    // A copy's stage pointers would still lead into the original object, so copying is ruled out.
    MetalSampleFrame(const MetalSampleFrame&) = delete;
    MetalSampleFrame& operator=(const MetalSampleFrame&) = delete;

    // The frame's calls, from BeginFrame to the clean-up; the caller ends and presents the frame.
    void Drive(GfxDevice& device) const
    {
        device.BeginFrame();
        GfxBuffer* vertices = device.CreateVertexBuffer();
        device.UpdateBuffer(vertices, 0, 0, m_Vertices.size(), m_Vertices.data(), false);
        device.SetBufferName(vertices, "SampleVertices");
        GfxBuffer* indices = device.CreateIndexBuffer();
        // Borrows the first 96 bytes of the vertex pattern as index data.
        device.UpdateBuffer(indices, 0, 0, 96, m_Vertices.data(), false);
        device.SetBufferName(indices, "SampleIndices");
        ChannelInfoArray layout{};
        // Position is the only channel, and its three components fill the 12-byte stride of the
        // stream below.
        layout[kVertexChannelPosition] = {0, 0, 0, 3};
        VertexDeclaration* declaration = device.GetVertexDeclaration(layout);

        device.UploadTexture2D(kTexture, 2, m_Pixels.data(), m_Pixels.size(), 8, 8, 4, 1, 0, 0, 0);
        device.SetTextureName(kTexture, "SampleGrass");
        device.SetViewport(RectInt{0, 0, 64, 32});
        Matrix4x4f view = Matrix4x4f::identity;
        view[12] = 2.0f;
        device.SetViewMatrix(view);
        device.SetProjectionMatrix(Matrix4x4f::identity);
        DepthStateDesc depth;
        depth.depthFunc = 4;
        device.SetDepthState(device.CreateDepthState(depth));
        RasterStateDesc raster;
        raster.cullMode = 2;
        device.SetRasterState(device.CreateRasterState(raster));

        const VertexStreamSource streams[] = {{vertices, 12}};
        for (int object = 0; object < 2; ++object)
        {
            Matrix4x4f world = Matrix4x4f::identity;
            // Element 13 is 0 for the first object and 1 for the second, so the two draws differ
            // in their world matrix. It is set before the shaders and the draw.
            world[13] = static_cast<float>(object);
            device.SetWorldMatrix(world);
            device.SetShadersMainThread(m_Stages, &m_Material, &m_Globals);
            DrawBuffersRange range;
            range.vertexCount = 3;
            // No index buffer is passed, so the draw goes by vertexCount alone.
            device.DrawBuffers(nullptr, streams, 1, &range, 1, declaration, nullptr);
        }
        BlendStateDesc added;
        added.rt[0] = {15, 1, 1, 1, 1, 0, 0, 0};
        // Set after the two plain draws, so within the frame it applies to the last call only.
        device.SetBlendState(device.CreateBlendState(added));
        device.SetShadersMainThread(m_Stages, &m_Material, &m_Globals);
        DrawBuffersRange ranges[2];
        for (DrawBuffersRange& range : ranges)
            range.indexCount = 6, range.vertexCount = 4;
        // The first range keeps its defaults for these fields, while the second changes all three,
        // so a device that reused the first range's offsets would differ. Vertices 10 to 13 still
        // lie within the 64.
        ranges[1].firstIndex = 12, ranges[1].baseVertex = 10, ranges[1].instanceCount = 2;
        device.DrawBuffers(indices, streams, 1, ranges, 2, declaration, nullptr);

        // Deletion waits until the last draw that refers to these has been sent.
        device.DeleteTexture(kTexture);
        device.DeleteBuffer(vertices);
        device.DeleteBuffer(indices);
    }

private:
    static constexpr char kSource[] =
        "vertex float4 vmain() { return float4(0); }\nfragment half4 fmain() { return half4(0); }\n";

    // Holds borrowed pointers only. Set must come before GetParameters, which dereferences a
    // pointer that starts null.
    struct Stage final : SubProgram
    {
        void Set(GpuProgram* gpuProgram, const GpuProgramParameters* gpuParameters)
        {
            program = gpuProgram;
            parameters = gpuParameters;
        }
        GpuProgram* GetGpuProgram() const override { return program; }
        const GpuProgramParameters& GetParameters() const override { return *parameters; }
        GpuProgram* program = nullptr;
        const GpuProgramParameters* parameters = nullptr;
    };

    static GpuProgramMetal* NewProgram(int stage, const char* entry)
    {
        GpuProgramMetal* program = VANTO_NEW(GpuProgramMetal, kMemGfxDevice)();
        // Both programs load the same source and differ by stage and entry name. The length leaves
        // out the terminating zero.
        program->LoadProgram(stage, kSource, sizeof(kSource) - 1, entry);
        return program;
    }

    GpuProgramMetal* m_Vertex;
    GpuProgramMetal* m_Fragment;
    GpuProgramParameters m_VertexParams, m_FragmentParams;
    Stage m_VertexStage, m_FragmentStage;
    // Stages other than vertex and fragment stay null.
    SubProgram* m_Stages[kShaderStageCount] = {};
    ShaderPropertySheet m_Material{kMemTempAlloc};
    ShaderPropertySheet m_Globals{kMemTempAlloc};
    std::vector<uint8_t> m_Pixels;
    std::vector<uint8_t> m_Vertices;
};
