// Graphics over fake natives: the defaults of the short forms, the screen as the render target of a
// null or destroyed render texture, and the compute buffer checks of the random-write target.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptingAPI/Core/ComputeBuffer.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/RenderTextureFakeEngine.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"

namespace graphicsfaketests
{
using scriptingapitests::Raised;
using VantoEngine::ComputeBuffer;
using VantoEngine::CubemapFace;
using VantoEngine::Graphics;
using VantoEngine::InternalDrawTextureArguments;
using VantoEngine::Material;
using VantoEngine::Matrix4x4;
using VantoEngine::Mesh;
using VantoEngine::RenderBuffer;
using VantoEngine::RenderTexture;
using VantoEngine::Texture;

// Log shared by all the fakes: each appends one line of text, so a test can compare the calls,
// their arguments and their order in a single assertion.
std::vector<std::string> s_GraphicsFakeCalls;

// Only the pass and the flag are logged, as those are what the C++ side chooses; the three handles
// are ignored.
void GraphicsFakeBlitMaterial(Texture*, RenderTexture*, Material*, int32_t pass, bool flag)
{
    s_GraphicsFakeCalls.push_back("BlitMaterial(" + std::to_string(pass) + "," + (flag ? "true" : "false") + ")");
}
void GraphicsFakeSetNullRT()
{
    s_GraphicsFakeCalls.push_back("SetNullRT");
}
// A buffer is identified in the log by the instance ID of its render texture, and the face by its
// number, so Unknown appears as -1.
void GraphicsFakeSetRTSimple(const RenderBuffer* color, const RenderBuffer* depth, int32_t mip, CubemapFace face,
                             int32_t slice)
{
    s_GraphicsFakeCalls.push_back("SetRTSimple(" + std::to_string(color->m_RenderTextureInstanceID) + "," +
                                  std::to_string(depth->m_RenderTextureInstanceID) + "," + std::to_string(mip) + "," +
                                  std::to_string(static_cast<int32_t>(face)) + "," + std::to_string(slice) + ")");
}
void GraphicsFakeSetRandomWriteTarget(int32_t index, ComputeBuffer*, bool preserve)
{
    s_GraphicsFakeCalls.push_back("SetRandomWriteTarget(" + std::to_string(index) + "," +
                                  (preserve ? "true" : "false") + ")");
}
// Logs one matrix element as a marker that the caller's matrix arrived. The cast to int keeps the
// text short: 7.0f becomes "7", not "7.000000".
void GraphicsFakeDrawMeshNow(Mesh*, const Matrix4x4* matrix, int32_t materialIndex)
{
    s_GraphicsFakeCalls.push_back("DrawMeshNow(" + std::to_string(materialIndex) + "," +
                                  std::to_string(static_cast<int>(matrix->m03)) + ")");
}

// Replaces the natives under test with the logging fakes on top of the shared fake engine, and
// starts each test with an empty log.
class GraphicsFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        ScriptingApiFakeTest::SetUp();
        // The conversion to void* discards the function's type, so the compiler cannot check a
        // fake against its binding. Each fake's parameters must be matched by hand to the
        // InternalCall type in Graphics.cpp. Names are registered here without their argument
        // lists.
        const auto add = [](const char* name, auto function)
        { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
        add("VantoEngine.Graphics::Internal_BlitMaterial", &GraphicsFakeBlitMaterial);
        add("VantoEngine.Graphics::Internal_SetNullRT", &GraphicsFakeSetNullRT);
        add("VantoEngine.Graphics::Internal_SetRTSimple", &GraphicsFakeSetRTSimple);
        add("VantoEngine.Graphics::Internal_SetRandomWriteTargetBuffer", &GraphicsFakeSetRandomWriteTarget);
        add("VantoEngine.Graphics::INTERNAL_CALL_Internal_DrawMeshNow2", &GraphicsFakeDrawMeshNow);
        // The tests with a live render texture need these, because SetRenderTarget asks the
        // texture for its colour and depth buffers before it calls the engine.
        rendertexturefakes::InstallRenderTextureBufferFakes();
        s_GraphicsFakeCalls.clear();
    }
    void TearDown() override
    {
        s_GraphicsFakeCalls.clear();
        ScriptingApiFakeTest::TearDown();
    }
    // Only the address matters: it serves as a non-null native pointer that makes a handle count
    // as alive. The value is not read by these tests.
    int m_Native = 0;
};

// Pairs each short form with its explicit form, so the log shows the default (-1) next to a chosen
// value (2 or 1) and proves that neither is altered on the way.
TEST_F(GraphicsFakeTest, ShortFormsPassTheirDefaults)
{
    auto* source = Handle<Texture>(&m_Native);
    auto* dest = Handle<RenderTexture>(&m_Native);
    auto* material = Handle<Material>(&m_Native);
    auto* mesh = Handle<Mesh>(&m_Native);
    Matrix4x4 matrix = Matrix4x4::get_identity();
    matrix.m03 = 7.0f;
    Graphics::Blit(source, dest, material);
    Graphics::Blit(source, dest, material, 2);
    Graphics::DrawMeshNow(mesh, matrix);
    Graphics::DrawMeshNow(mesh, matrix, 1);
    EXPECT_EQ((std::vector<std::string>{"BlitMaterial(-1,true)", "BlitMaterial(2,true)", "DrawMeshNow(-1,7)",
                                        "DrawMeshNow(1,7)"}),
              s_GraphicsFakeCalls);

    InternalDrawTextureArguments arguments{};
    Graphics::DrawTexture(&arguments);
    EXPECT_EQ(&arguments, scriptingapifakes::s_FakeEngine.drawTextureAddress); // by reference, not a copy
}

TEST_F(GraphicsFakeTest, ANullOrDestroyedRenderTextureSelectsTheScreen)
{
    Graphics::SetRenderTarget(nullptr);
    Graphics::SetRenderTarget(Handle<RenderTexture>()); // destroyed: the engine cleared its pointer
    Graphics::SetRenderTarget(nullptr, 2, CubemapFace::PositiveY, 1);
    // The IDs, mip and slice are all different numbers, so two arguments in the wrong order would
    // change the logged text.
    RenderBuffer color{};
    color.m_RenderTextureInstanceID = 11;
    RenderBuffer depth{};
    depth.m_RenderTextureInstanceID = 12;
    Graphics::SetRenderTarget(color, depth, 3, CubemapFace::Unknown, 4);
    EXPECT_EQ((std::vector<std::string>{"SetNullRT", "SetNullRT", "SetNullRT", "SetRTSimple(11,12,3,-1,4)"}),
              s_GraphicsFakeCalls);
}

// Covers the path from a texture to its buffers: IDs 21 and 22 can only come from the texture's
// getters, as the test never passes a buffer itself. The short form must log mip 0, face -1 and
// slice 0.
TEST_F(GraphicsFakeTest, ALiveRenderTextureTargetsItsOwnBuffers)
{
    auto& buffers = rendertexturefakes::s_RenderTextureFakeBuffers;
    buffers.writeBuffers = true;
    buffers.colorBuffer.m_RenderTextureInstanceID = 21;
    buffers.depthBuffer.m_RenderTextureInstanceID = 22;
    auto* target = Handle<RenderTexture>(&m_Native);
    Graphics::SetRenderTarget(target);
    Graphics::SetRenderTarget(target, 1, CubemapFace::NegativeZ, 2);
    EXPECT_EQ((std::vector<std::string>{"SetRTSimple(21,22,0,-1,0)", "SetRTSimple(21,22,1,5,2)"}), s_GraphicsFakeCalls);
}

TEST_F(GraphicsFakeTest, RandomWriteTargetsNeedALiveBuffer)
{
    EXPECT_EQ("System.ArgumentNullException: Value cannot be null.",
              Raised([] { Graphics::SetRandomWriteTarget(1, nullptr); }));
    // The message checked above does not contain the parameter name, so this block catches the
    // exception object and reads paramName from it. It also covers the three-argument overload,
    // and fails explicitly if nothing is thrown.
    try
    {
        Graphics::SetRandomWriteTarget(1, nullptr, true);
        ADD_FAILURE() << "nothing raised";
    }
    catch (const scriptrt::ManagedException& raised)
    {
        EXPECT_EQ("buffer",
                  scriptrt::StringToUTF8(static_cast<scriptrt::ArgumentException*>(raised.Object())->paramName));
    }

    ComputeBuffer* buffer = ComputeBuffer::New(4, 16);
    Graphics::SetRandomWriteTarget(1, buffer);
    Graphics::SetRandomWriteTarget(2, buffer, true);
    // Release clears the native pointer but leaves the managed object valid, which is what
    // separates the disposed error from the null one.
    buffer->Release();
    EXPECT_EQ("System.ObjectDisposedException: Cannot access a disposed object.\nObject name: 'buffer'.",
              Raised([&] { Graphics::SetRandomWriteTarget(1, buffer); }));
    // Two entries for five calls: the two null buffers and the released one were refused before
    // reaching the native.
    EXPECT_EQ((std::vector<std::string>{"SetRandomWriteTarget(1,false)", "SetRandomWriteTarget(2,true)"}),
              s_GraphicsFakeCalls);
}
} // namespace graphicsfaketests
