// The shader's global keywords and its own level-of-detail limit through the API against the engine's natives:
// what the API switches on reads back as on, and a shader's limit reads back as set; and the device's inverted
// culling that mirrored renders switch through GL.

#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"

namespace shadernativestests
{
// Runs the API against a null graphics device and a live shader pass context. The context is a
// global, so the fixture makes one only when none exists and later destroys only the one it made.
class ShaderNativesTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    ShaderNativesTest() : ScriptingApiEngineTest("ShaderNativesTests.dll") {}
    void SetUp() override
    {
        ScriptingApiEngineTest::SetUp();
        // Noted before the creation below, because afterwards the pointer no longer tells whose
        // context it is.
        m_OwnsContext = gShaderPassContext == nullptr;
        if (m_OwnsContext)
            ShaderPassContext::CreateGlobal();
    }
    void TearDown() override
    {
        // Reverse of SetUp: an owned context goes before the base engine fixture it was created on
        // top of.
        if (m_OwnsContext)
            ShaderPassContext::DestroyGlobal();
        ScriptingApiEngineTest::TearDown();
    }
    static scriptrt::String* Text(const char* text) { return scriptrt::StringNew(text); }

    NullGfxDevice m_Device;
    // Declared after m_Device because members are destroyed in reverse order: the swap ends while
    // the device it was given still exists.
    ScopedGfxDeviceTestSwap m_Swap{m_Device};
    bool m_OwnsContext = false;
};

TEST_F(ShaderNativesTest, AGlobalKeywordReadsBackAsItWasSwitched)
{
    EXPECT_FALSE(VantoEngine::Shader::IsKeywordEnabled(Text("NATIVES_TEST_NEVER_SET")));
    VantoEngine::Shader::EnableKeyword(Text("NATIVES_TEST_ON"));
    EXPECT_TRUE(VantoEngine::Shader::IsKeywordEnabled(Text("NATIVES_TEST_ON")));
    // The other keyword still reads off, so the true above is not an answer given to every name.
    EXPECT_FALSE(VantoEngine::Shader::IsKeywordEnabled(Text("NATIVES_TEST_NEVER_SET")));
    VantoEngine::Shader::DisableKeyword(Text("NATIVES_TEST_ON"));
    EXPECT_FALSE(VantoEngine::Shader::IsKeywordEnabled(Text("NATIVES_TEST_ON")));
}

TEST_F(ShaderNativesTest, AShadersOwnLimitReadsBackAsSetAndMinusOneBefore)
{
    std::string error;
    ::Shader* shader = LoadAuthoredShader("Water", error);
    ASSERT_NE(nullptr, shader) << error;
    // The global ::Shader is the engine's object; the API class of the same name is its scripting
    // wrapper.
    auto* api = static_cast<VantoEngine::Shader*>(GetOrCreateScriptingWrapper(shader));
    EXPECT_EQ(-1, api->get_maximumLOD());
    // The limit goes down from 301 to 201 and then up to 501, so one that could move only one way
    // would fail.
    for (int32_t lod : {301, 201, 501})
    {
        api->set_maximumLOD(lod);
        EXPECT_EQ(lod, api->get_maximumLOD());
    }
    DestroyAndFreeObject(shader);
}
TEST_F(ShaderNativesTest, RevertBackfacingSwitchesTheDevicesCullingWindingOnAndOff)
{
    // Checks the starting state, so that the true below can only come from the call.
    EXPECT_FALSE(m_Device.GetUserBackfaceMode());
    VantoEngine::GL::SetRevertBackfacing(true);
    EXPECT_TRUE(m_Device.GetUserBackfaceMode());
    VantoEngine::GL::SetRevertBackfacing(false);
    EXPECT_FALSE(m_Device.GetUserBackfaceMode());
}
} // namespace shadernativestests
