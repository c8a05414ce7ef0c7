// Sprites over a fake native sprite: the defaults of the short Create form and the value-type getters
// that return exactly what the engine wrote (zeros when it wrote nothing).

#include <gtest/gtest.h>

#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"

namespace spritefaketests
{
using VantoEngine::Color;
using VantoEngine::Rect;
using VantoEngine::Sprite;
using VantoEngine::SpriteMeshType;
using VantoEngine::SpriteRenderer;
using VantoEngine::Texture2D;
using VantoEngine::Vector2;
using VantoEngine::Vector4;
using VantoEngine::Sprites::DataUtility;

// What the fake sprite was made with; the getters answer it.
struct SpriteFakeState
{
    Texture2D* texture = nullptr;
    Rect rect;
    Vector2 pivot;
    // From here to border the starting values differ from what the short Create sends: -1 against
    // 100, 99 against 0, FullRect against Tight, nines against zeros. A check for a default can
    // therefore pass only if the fake really received it.
    float pixelsPerUnit = -1.0f;
    uint32_t extrude = 99;
    SpriteMeshType meshType = SpriteMeshType::FullRect;
    Vector4 border{9.0f, 9.0f, 9.0f, 9.0f};
    // The sprite the last create call returned, kept so a test can compare it with what the API
    // handed back.
    Sprite* made = nullptr;
    Color rendererColor;
};
SpriteFakeState s_SpriteFake;
// Only its address is used, as a non-null native pointer for every handle in these tests; the
// number is never read.
int s_SpriteFakeNative = 0;

// Records all seven arguments and answers with a new managed sprite, so a test can check both what
// crossed and what came back.
Sprite* SpriteFakeCreate(Texture2D* texture, const Rect* rect, const Vector2* pivot, float pixelsPerUnit,
                         uint32_t extrude, SpriteMeshType meshType, const Vector4* border)
{
    s_SpriteFake.texture = texture;
    // Copies the values, not the pointers: the short Create passes addresses of its own parameters
    // and local, which are gone once it returns.
    s_SpriteFake.rect = *rect;
    s_SpriteFake.pivot = *pivot;
    s_SpriteFake.pixelsPerUnit = pixelsPerUnit;
    s_SpriteFake.extrude = extrude;
    s_SpriteFake.meshType = meshType;
    s_SpriteFake.border = *border;
    s_SpriteFake.made = static_cast<Sprite*>(scriptrt::ObjectNew(Sprite::StaticClass()));
    // Gives the new object a native pointer, as a sprite made by the engine would have.
    s_SpriteFake.made->m_NativePtr = &s_SpriteFakeNative;
    return s_SpriteFake.made;
}
float SpriteFakePixelsPerUnit(Sprite*)
{
    return s_SpriteFake.pixelsPerUnit;
}
void SpriteFakeBorder(Sprite*, Vector4* out)
{
    *out = s_SpriteFake.border;
}
void SpriteFakeRect(Sprite*, Rect* out)
{
    *out = s_SpriteFake.rect;
}
// The untyped out parameter lets one function stand in for natives that fill a Rect, a Vector2 or
// a Vector4.
void SpriteFakeWritesNothing(Sprite*, void*) {}
void SpriteFakeInnerUV(Sprite*, Vector4* out)
{
    *out = {0.25f, 0.125f, 0.75f, 0.875f};
}
void SpriteFakeMinSize(Sprite*, Vector2* out)
{
    *out = {12.0f, 34.0f};
}
void SpriteFakeRendererSetColor(SpriteRenderer*, const Color* color)
{
    s_SpriteFake.rendererColor = *color;
}
void SpriteFakeRendererGetColor(SpriteRenderer*, Color* out)
{
    *out = s_SpriteFake.rendererColor;
}

// Installs the fakes before each test and clears the recorded state on both sides of it, so
// neither test sees what the other left.
class SpriteFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        ScriptingApiFakeTest::SetUp();
        // The cast to void* drops the function's type, so the compiler cannot check a fake against
        // its binding; its parameters must be matched by hand.
        const auto add = [](const char* name, auto function)
        { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
        // The names are given without the parameter list that the bindings in Sprite.cpp carry.
        add("VantoEngine.Sprite::INTERNAL_CALL_Create", &SpriteFakeCreate);
        add("VantoEngine.Sprite::get_pixelsPerUnit", &SpriteFakePixelsPerUnit);
        add("VantoEngine.Sprite::INTERNAL_get_border", &SpriteFakeBorder);
        add("VantoEngine.Sprite::INTERNAL_get_rect", &SpriteFakeRect);
        add("VantoEngine.Sprite::INTERNAL_get_textureRect", &SpriteFakeWritesNothing);
        add("VantoEngine.Sprite::Internal_GetTextureRectOffset", &SpriteFakeWritesNothing);
        add("VantoEngine.Sprites.DataUtility::INTERNAL_CALL_GetInnerUV", &SpriteFakeInnerUV);
        add("VantoEngine.Sprites.DataUtility::INTERNAL_CALL_GetPadding", &SpriteFakeWritesNothing);
        add("VantoEngine.Sprites.DataUtility::Internal_GetMinSize", &SpriteFakeMinSize);
        add("VantoEngine.SpriteRenderer::INTERNAL_set_color", &SpriteFakeRendererSetColor);
        add("VantoEngine.SpriteRenderer::INTERNAL_get_color", &SpriteFakeRendererGetColor);
        s_SpriteFake = SpriteFakeState{};
    }
    void TearDown() override
    {
        // Also drops the pointers to the texture and sprite, so they do not outlast the test that
        // made them.
        s_SpriteFake = SpriteFakeState{};
        ScriptingApiFakeTest::TearDown();
    }
};

// Sends a texture, rect and pivot through the short form, then checks the omitted options both in
// the record and through the getters.
TEST_F(SpriteFakeTest, TheShortCreateFormFixesItsDefaults)
{
    auto* texture = Handle<Texture2D>(&s_SpriteFakeNative);
    Sprite* sprite = Sprite::Create(texture, Rect::New(1.0f, 2.0f, 30.0f, 40.0f), {0.5f, 0.25f});
    // The object the native made must come back itself, not a copy or a second wrapper.
    ASSERT_EQ(s_SpriteFake.made, sprite);
    EXPECT_EQ(texture, s_SpriteFake.texture);
    EXPECT_EQ(30.0f, s_SpriteFake.rect.m_Width);
    EXPECT_EQ(0.25f, s_SpriteFake.pivot.y);
    EXPECT_EQ(0u, s_SpriteFake.extrude);
    EXPECT_EQ(SpriteMeshType::Tight, s_SpriteFake.meshType);
    // Answered from the record, so 100 shows the default went out through Create and came back
    // through the getter.
    EXPECT_EQ(100.0f, sprite->get_pixelsPerUnit());
    const Vector4 border = sprite->get_border();
    EXPECT_TRUE(border.x == 0.0f && border.y == 0.0f && border.z == 0.0f && border.w == 0.0f);
    EXPECT_EQ(40.0f, sprite->get_rect().m_Height);
}

// Covers the three value sizes: a Rect, a Vector2 and a Vector4 left unwritten, then a Vector4 and
// a Vector2 that the fakes fill.
TEST_F(SpriteFakeTest, GettersReturnWhatTheEngineWroteAndZerosWhenItWroteNothing)
{
    auto* sprite = Handle<Sprite>(&s_SpriteFakeNative);
    // The fake leaves the out value alone, so these zeros come from the getter's own initial
    // value.
    const Rect textureRect = sprite->get_textureRect();
    EXPECT_TRUE(textureRect.m_XMin == 0.0f && textureRect.m_YMin == 0.0f && textureRect.m_Width == 0.0f &&
                textureRect.m_Height == 0.0f);
    const Vector2 offset = sprite->get_textureRectOffset();
    EXPECT_TRUE(offset.x == 0.0f && offset.y == 0.0f);
    const Vector4 padding = DataUtility::GetPadding(sprite);
    EXPECT_TRUE(padding.x == 0.0f && padding.y == 0.0f && padding.z == 0.0f && padding.w == 0.0f);
    const Vector4 inner = DataUtility::GetInnerUV(sprite);
    // Quarters and eighths are exact in binary floating point, so plain equality is enough; four
    // different numbers also reveal swapped components.
    EXPECT_TRUE(inner.x == 0.25f && inner.y == 0.125f && inner.z == 0.75f && inner.w == 0.875f);
    EXPECT_EQ(34.0f, DataUtility::GetMinSize(sprite).y);

    auto* renderer = Handle<SpriteRenderer>(&s_SpriteFakeNative);
    // Set and get meet only in the fake's record, so reading 0.75 back proves both directions.
    renderer->set_color({0.5f, 0.25f, 1.0f, 0.75f});
    EXPECT_EQ(0.75f, renderer->get_color().a);
}
} // namespace spritefaketests
