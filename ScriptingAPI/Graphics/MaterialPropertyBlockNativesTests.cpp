// The material property block through the API against the engine's natives: the values set on a block
// reach a mesh renderer as its overrides when the block is set on it, and a cleared block set again
// takes them away.

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/MaterialPropertyBlock.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"

namespace materialpropertyblocknativestests
{
class MaterialPropertyBlockNativesTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    // The name given to the base fixture belongs to this suite alone in the code here, so a copied
    // fixture needs its own.
    MaterialPropertyBlockNativesTest() : ScriptingApiEngineTest("MaterialPropertyBlockNativesTests.dll") {}

    void SetUp() override
    {
        ScriptingApiEngineTest::SetUp();
        ::Renderer::InitializeClass();
        ::MeshFilter::InitializeClass();
        ::MeshRenderer::InitializeClass();
        // Message callbacks are resolved last, once the base fixture is up and the three component
        // classes are initialised, so the pass runs with those classes in place.
        GetMessageHandler().ResolveCallbacks();
    }
    void TearDown() override
    {
        ScriptingApiEngineTest::TearDown();
        ::Renderer::ProcessPendingRenderers(true);
    }

    static int32_t Id(const char* name) { return VantoEngine::Shader::PropertyToID(scriptrt::StringNew(name)); }
};

TEST_F(MaterialPropertyBlockNativesTest, ABlocksValuesBecomeTheRenderersOverridesAndAClearedBlockRemovesThem)
{
    GameObject& drawn = CreateGameObject("drawn", {"Transform", "MeshFilter", "MeshRenderer"});
    Track(drawn);
    // The query is made by the concrete MeshRenderer type, and its result is cast unchecked to the
    // common renderer base that the property block calls need.
    auto* renderer = static_cast<::Renderer*>(drawn.QueryComponentByType(&TypeOf::MeshRenderer));
    auto* api = static_cast<VantoEngine::Renderer*>(GetOrCreateScriptingWrapper(renderer));
    VantoEngine::MaterialPropertyBlock* block = VantoEngine::MaterialPropertyBlock::New();
    block->SetColor(Id("_Color"), VantoEngine::Color{0.1f, 0.2f, 0.3f, 0.4f});
    block->SetFloat(Id("_Glow"), 0.5f);
    api->SetPropertyBlock(block);

    const ShaderPropertySheet* sheet = renderer->GetPropertyBlock();
    ASSERT_NE(nullptr, sheet);
    const int colour = sheet->FindPropertyIndex(FastPropertyName("_Color"), kShaderPropVector);
    // A lookup answers a negative index for a property the sheet lacks, so the index is asserted
    // before it is used to read a value.
    ASSERT_GE(colour, 0);
    EXPECT_EQ(Vector4f(0.1f, 0.2f, 0.3f, 0.4f), sheet->GetVectorAt(colour));
    const int glow = sheet->FindPropertyIndex(FastPropertyName("_Glow"), kShaderPropFloat);
    ASSERT_GE(glow, 0);
    EXPECT_EQ(0.5f, sheet->GetFloatAt(glow));

    // The block is changed but not set on the renderer again, so the renderer's sheet still reads
    // 0.5 and the index found earlier stays usable.
    block->SetFloat(Id("_Glow"), 0.75f);
    EXPECT_EQ(0.5f, renderer->GetPropertyBlock()->GetFloatAt(glow)) << "the renderer holds a copy";

    block->Clear();
    api->SetPropertyBlock(block);
    // Setting an emptied block leaves the renderer with a sheet that has no _Color. Only setting
    // null, below, takes the sheet itself away.
    ASSERT_NE(nullptr, renderer->GetPropertyBlock());
    EXPECT_LT(renderer->GetPropertyBlock()->FindPropertyIndex(FastPropertyName("_Color"), kShaderPropVector), 0);
    api->SetPropertyBlock(nullptr);
    EXPECT_EQ(nullptr, renderer->GetPropertyBlock());
}
} // namespace materialpropertyblocknativestests
