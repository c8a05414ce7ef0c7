// The material property block over the engine's natives: a colour is converted to linear space when the
// project renders in linear space, a missing texture is refused before the block is looked at, a block
// whose native went raises "GetRef", and the finaliser releases the native once.

#include <gtest/gtest.h>

#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/GfxDevice/ColorSpaceTestSupport.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "ScriptingAPI/Graphics/MaterialPropertyBlock.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/ScriptingApiTestSupport.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace propertyblockapitests
{
using scriptingapitests::Raised;
using VantoEngine::MaterialPropertyBlock;

class MaterialPropertyBlockApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime comes up before the internal calls are registered. Both must be done before
        // a block is made, since its constructor and setters go through natives.
        scriptrt::Initialize();
        RegisterAllInternalCalls();
    }
    static ShaderPropertySheet& Sheet(MaterialPropertyBlock* block)
    {
        // Valid only while m_Ptr is set: after Finish the pointer is null, so tests must read the
        // sheet before finishing the block.
        return *static_cast<ShaderPropertySheet*>(block->m_Ptr);
    }
    static int32_t Id(const char* name) { return VantoEngine::Shader::PropertyToID(scriptrt::StringNew(name)); }
    // Finalises the block now, so that nothing is left for the collector.
    static void Finish(MaterialPropertyBlock* block)
    {
        // The managed object itself outlives this call with a null m_Ptr, which the tests below
        // use to reach the path of a block without native.
        block->Finalize();
        scriptrt::GCSuppressFinalize(block);
    }
};

TEST_F(MaterialPropertyBlockApiTest, AColourIsStoredInTheRenderingColourSpace)
{
    struct Case
    {
        int32_t colorSpace;
        float stored; // of a gamma-space 0.5
    };
    // The first case expects 0.5 back unchanged, the second expects the engine's own conversion of
    // 0.5, so the test follows that function instead of a copied constant.
    for (const Case c : {Case{0, 0.5f}, Case{1, GammaToLinearSpace(0.5f)}})
    {
        // The colour space must be active before SetColor runs, because the conversion happens
        // when the value is stored and not when it is read back.
        const ScopedActiveColorSpace space(c.colorSpace);
        MaterialPropertyBlock* block = MaterialPropertyBlock::New();
        block->SetColor(Id("_Color"), VantoEngine::Color{0.5f, 0.5f, 0.5f, 0.5f});
        const int offset = Sheet(block).FindVector(FastPropertyName::FromIndex(Id("_Color")));
        ASSERT_GE(offset, 0) << "colour space " << c.colorSpace;
        const Vector4f value = Sheet(block).GetVectorValueAt(offset);
        EXPECT_FLOAT_EQ(c.stored, value.x) << "colour space " << c.colorSpace;
        EXPECT_FLOAT_EQ(0.5f, value.w) << "alpha is never converted";
        Finish(block);
    }
}

TEST_F(MaterialPropertyBlockApiTest, AMissingTextureIsRefusedBeforeTheBlock)
{
    MaterialPropertyBlock* block = MaterialPropertyBlock::New();
    EXPECT_EQ("System.ArgumentException: texture is null", Raised([&] { block->SetTexture(Id("_MainTex"), nullptr); }));
    // The refusal must come before any write, so the sheet has no entry for the name, not even an
    // empty one.
    EXPECT_LT(Sheet(block).FindTexture(FastPropertyName::FromIndex(Id("_MainTex"))), 0) << "nothing was added";
    Finish(block);
    // With the native gone, looking at the block first would raise GetRef, so getting the same
    // argument error again proves that the texture is tested first.
    EXPECT_EQ("System.ArgumentException: texture is null", Raised([&] { block->SetTexture(Id("_MainTex"), nullptr); }))
        << "also on a block without native";
}

TEST_F(MaterialPropertyBlockApiTest, ABlockWithoutNativeRaisesGetRefAndTheFinaliserReleasesOnce)
{
    MaterialPropertyBlock* block = MaterialPropertyBlock::New();
    block->SetFloat(Id("_Fill"), 0.25f);
    // One reference means the block is the sole owner, so the release in the finaliser is the last
    // one and the sheet must not be touched afterwards.
    ASSERT_EQ(1, Sheet(block).GetRefCount());
    Finish(block);
    EXPECT_EQ(nullptr, block->m_Ptr);
    EXPECT_EQ("System.NullReferenceException: GetRef", Raised([&] { block->SetFloat(Id("_Fill"), 1.0f); }));
    EXPECT_EQ("System.NullReferenceException: GetRef",
              Raised(
                  [&] {
                      block->SetColor(Id("_Color"), VantoEngine::Color{1.0f, 1.0f, 1.0f, 1.0f});
                  }));
    EXPECT_EQ("System.NullReferenceException: GetRef", Raised([&] { block->Clear(); }));
    // The first run left m_Ptr null, and a second run must accept that quietly, unlike the setters
    // and Clear, which raise on it.
    EXPECT_EQ("nothing raised", Raised([&] { block->Finalize(); })) << "a second destroy releases nothing";
}

TEST_F(MaterialPropertyBlockApiTest, ClearEmptiesTheBlock)
{
    MaterialPropertyBlock* block = MaterialPropertyBlock::New();
    block->SetFloat(Id("_Fill"), 0.25f);
    block->SetColor(Id("_Color"), VantoEngine::Color{1.0f, 0.0f, 0.0f, 1.0f});
    block->Clear();
    // The sheet can still be read here because Clear drops the values but keeps the native block,
    // which leaves m_Ptr set and the block ready for new values.
    EXPECT_LT(Sheet(block).FindFloat(FastPropertyName::FromIndex(Id("_Fill"))), 0);
    EXPECT_LT(Sheet(block).FindVector(FastPropertyName::FromIndex(Id("_Color"))), 0);
    Finish(block);
}
} // namespace propertyblockapitests
