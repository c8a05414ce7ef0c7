/*
 * Tests the shader pass context: a copy shares no state with its source, the global instance
 * starts from defaults after a recreate, and binding a texture resets its scale and offset. The
 * global test replaces the process's instance, so values set on it earlier are lost.
 */
#include <gtest/gtest.h>

#include "Runtime/Graphics/TestData/SheetTestTexture.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
TEST(ShaderPassContext, ACopyIsIndependentOfItsSource)
{
    const FastPropertyName tint("_PassContextTint");
    ShaderPassContext source;
    source.keywords.Enable(kShaderKeywordFogExp);
    source.properties.SetFloat(tint, 0, 1.5f);
    source.applyPassStencil = false;

    ShaderPassContext copy;
    copy.CopyFrom(source);
    // The source changes after the copy, so a shared keyword set or sheet would show bit 40 or the
    // value 7.0 in the copy instead of 1.5.
    source.keywords.Enable(40);
    source.properties.SetFloat(tint, 0, 7.0f);
    EXPECT_TRUE(copy.keywords.IsEnabled(kShaderKeywordFogExp));
    EXPECT_FALSE(copy.keywords.IsEnabled(40));
    EXPECT_FLOAT_EQ(1.5f, copy.properties.GetFloatAt(copy.properties.FindPropertyIndex(tint, kShaderPropFloat)));
    EXPECT_FALSE(copy.applyPassStencil);

    // The same check in the other direction: changes to the copy must not reach the source.
    copy.keywords.Disable(kShaderKeywordFogExp);
    copy.properties.SetFloat(FastPropertyName("_PassContextOnlyInCopy"), 0, 2.0f);
    EXPECT_TRUE(source.keywords.IsEnabled(kShaderKeywordFogExp));
    EXPECT_FALSE(source.properties.HasProperty(FastPropertyName("_PassContextOnlyInCopy")));
}

TEST(ShaderPassContext, TheGlobalInstanceIsFreshAfterARecreate)
{
    // Kept only to know whether an instance existed. The next line destroys that object, so the
    // pointer is compared with null and never followed.
    ShaderPassContext* const before = gShaderPassContext;
    ShaderPassContext::DestroyGlobal();
    EXPECT_EQ(nullptr, gShaderPassContext);
    // The second call covers the path where there is no instance to destroy.
    ShaderPassContext::DestroyGlobal();
    EXPECT_EQ(nullptr, gShaderPassContext);

    ShaderPassContext::CreateGlobal();
    ASSERT_NE(nullptr, gShaderPassContext);
    gShaderPassContext->keywords.Enable(kShaderKeywordFogLinear);
    gShaderPassContext->keywords.Enable(kShaderKeywordFogLinear);
    EXPECT_EQ(1, gShaderPassContext->keywords.Count());
    // This differs from the default of true, as do the keyword and the property set here, so a
    // value surviving the recreate would be noticed.
    gShaderPassContext->applyPassStencil = false;
    gShaderPassContext->properties.SetFloat(FastPropertyName("_PassContextGlobal"), 0, 1.0f);
    ShaderPassContext::DestroyGlobal();

    ShaderPassContext::CreateGlobal();
    ASSERT_NE(nullptr, gShaderPassContext);
    EXPECT_TRUE(gShaderPassContext->applyPassStencil);
    EXPECT_FALSE(gShaderPassContext->jobifiedRendering);
    EXPECT_TRUE(gShaderPassContext->keywords.IsEmpty());
    EXPECT_EQ(0, gShaderPassContext->properties.GetPropertyCount());
    // Leaves a global instance behind only if there was one at the start.
    if (before == nullptr)
        ShaderPassContext::DestroyGlobal();
}

TEST(ShaderPassContext, ATextureSetAsShaderTextureResetsItsScaleAndOffset)
{
    const FastPropertyName name("_PassContextGrabbed");
    SheetTestTexture& texture = SheetTestTexture::Make();
    ShaderPassContext context;
    // Starts from a scale and offset that differ from 1 and 0, so the reset can be seen.
    context.properties.SetTextureWithScaleOffset(name, &texture, Vector2f(2.0f, 3.0f), Vector2f(0.5f, 0.25f));
    texture.SetAsShaderTexture(name, context);
    const ShaderPropertySheet& sheet = context.properties;
    ShaderPropertySheet bound(kMemTest);
    bound.SetTexture(name, &texture);
    // A second sheet bound with plain SetTexture supplies the expected texture identifier, so the
    // test need not know its value.
    EXPECT_EQ(bound.GetTextureValueAt(bound.FindTexture(name)).textureID,
              sheet.GetTextureValueAt(sheet.FindTexture(name)).textureID);
    // The vector named with _ST holds the scale in x and y and the offset in z and w.
    const Vector4f st = sheet.GetVectorValueAt(sheet.FindVector(FastPropertyName("_PassContextGrabbed_ST")));
    EXPECT_EQ(Vector4f(1.0f, 1.0f, 0.0f, 0.0f), st);
    DestroyAndFreeObject(&texture);
}
} // namespace
