/*
 * Calls the sprite natives the way script does, by registered name through the script runtime, and
 * checks their results and the exceptions they raise. The managed classes declared first give the
 * runtime an Object, Sprite, Texture2D and VantoException to work with. The fixture opens their
 * assembly, ties the native types to them and registers the internal calls; only then can a test
 * resolve a native and wrap sprites or textures to pass to it. Raised turns the outcome of a call
 * into text, so type and message are compared together.
 */
#include <gtest/gtest.h>

#include <limits>

#include <string>

#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Graphics/Sprites/SpriteTestSupport.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingExceptionTestSupport.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace spritebindtests
{
// Base of the managed sprite and texture, which inherit its pointer field just as their
// registrations below name it as parent.
class ManagedSpriteObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedSpriteObject)
public:
    // Known to the runtime as the private field m_CachedPtr, through the AddField call below.
    void* cachedPtr = nullptr;
};
class ManagedSprite : public ManagedSpriteObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedSprite)
};
class ManagedSpriteTexture : public ManagedSpriteObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedSpriteTexture)
};
// Derives from the runtime's exception class, not from ManagedSpriteObject, so it has no cached
// pointer. Its registered namespace and name form the "VantoEngine.VantoException" prefix that the
// packing test expects.
class ManagedSpriteException : public scriptrt::Exception
{
    SCRIPTRT_MANAGED_CLASS(ManagedSpriteException)
};
} // namespace spritebindtests

using spritebindtests::ManagedSprite;
using spritebindtests::ManagedSpriteException;
using spritebindtests::ManagedSpriteObject;
using spritebindtests::ManagedSpriteTexture;

// The assembly name must be the one SetUp opens, and the same in all four registrations; namespace
// and class name are what the runtime knows the class by, whatever the C++ name.
SCRIPTRT_CLASS(ManagedSpriteObject, "SpriteBindingsTests.dll", "VantoEngine", "Object", ::scriptrt::ManagedObject)
{
    c.AddField("m_CachedPtr", &ManagedSpriteObject::cachedPtr, ::scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(ManagedSprite, "SpriteBindingsTests.dll", "VantoEngine", "Sprite", ManagedSpriteObject) {}
SCRIPTRT_CLASS(ManagedSpriteTexture, "SpriteBindingsTests.dll", "VantoEngine", "Texture2D", ManagedSpriteObject) {}
SCRIPTRT_CLASS(ManagedSpriteException, "SpriteBindingsTests.dll", "VantoEngine", "VantoException",
               ::scriptrt::Exception)
{
}

namespace
{
using scriptingtests::Raised;

// `Signature` must be exactly that of the registered function: the cast checks nothing, and
// calling through a wrong type is undefined behaviour.
template <class Signature> Signature* SpriteNative(const char* name)
{
    return reinterpret_cast<Signature*>(scriptrt::ResolveInternalCall(name));
}

class SpriteBindingsTest : public SpriteTestBase
{
protected:
    void SetUp() override
    {
        SpriteTestBase::SetUp();
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly("SpriteBindingsTests.dll");
        // A fatal failure here leaves SetUp at once, and the test body is then skipped, so no test
        // runs without its managed classes.
        ASSERT_NE(nullptr, image);
        SetLoadedScriptingImages(&image, 1);
        // Ties each native type used here to its managed class, which the wrappers made in the
        // tests depend on.
        SetScriptingClassForNativeType(TypeOf::Object, ManagedSpriteObject::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Sprite, ManagedSprite::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Texture2D, ManagedSpriteTexture::StaticClass());
        // Makes the tables of the bindings resolvable by name; SpriteNative depends on it.
        RegisterAllInternalCalls();
    }
    void TearDown() override
    {
        // The base fixture is torn down while the scripting assemblies are still loaded, the
        // reverse of the order in SetUp.
        SpriteTestBase::TearDown();
        ClearLoadedScriptingAssemblies();
    }
};

// Only a sprite packed tightly (packed, not by rectangles) has no valid texture rectangle.
TEST_F(SpriteBindingsTest, TheTextureRectangleGettersRefuseOnlyTightlyPackedSprites)
{
    const auto getRect = SpriteNative<void(ScriptingObject*, Rectf*)>("VantoEngine.Sprite::INTERNAL_get_textureRect");
    const auto getOffset =
        SpriteNative<void(ScriptingObject*, Vector2f*)>("VantoEngine.Sprite::Internal_GetTextureRectOffset");
    const auto packed = SpriteNative<bool(ScriptingObject*)>("VantoEngine.Sprite::get_packed");
    // Bit 0 is packed and bit 1 is rectangle-packed, so 0 to 3 covers every combination of the
    // two.
    for (uint32_t bits : {0u, 1u, 2u, 3u})
    {
        // A new sprite for each combination, so that nothing carries over from the previous pass.
        Sprite& sprite = NewSprite();
        sprite.GetRenderData().settingsRaw = bits;
        sprite.GetRenderData().textureRect = Rectf(1, 2, 3, 4);
        sprite.GetRenderData().textureRectOffset = Vector2f(5, 6);
        ScriptingObject* self = GetOrCreateScriptingWrapper(&sprite);
        Rectf rect;
        Vector2f offset;
        const std::string rectRaised = Raised([&] { getRect(self, &rect); });
        const std::string offsetRaised = Raised([&] { getOffset(self, &offset); });
        // Packed without the rectangle bit is the one refused case; the messages differ only in
        // the property name each getter passes.
        if (bits == 1)
        {
            EXPECT_EQ("VantoEngine.VantoException: Sprite is not rectangle-packed. TextureRect is invalid.",
                      rectRaised);
            EXPECT_EQ("VantoEngine.VantoException: Sprite is not rectangle-packed. TextureRectOffset is invalid.",
                      offsetRaised);
        }
        else
        {
            EXPECT_EQ("nothing raised", rectRaised) << bits;
            EXPECT_EQ(Rectf(1, 2, 3, 4), rect) << bits;
            EXPECT_EQ(Vector2f(5, 6), offset) << bits;
        }
        // get_packed looks at bit 0 alone: true for 1 and 3, although the getters refuse only 1.
        EXPECT_EQ((bits & 1) != 0, packed(self)) << bits;
    }
}

TEST_F(SpriteBindingsTest, CreateChecksTheRectangleThenTheScaleAndAwakesTheSprite)
{
    using Create =
        ScriptingObject*(ScriptingObject*, const Rectf*, const Vector2f*, float, uint32_t, int32_t, const Vector4f*);
    const auto create = SpriteNative<Create>("VantoEngine.Sprite::INTERNAL_CALL_Create");
    Texture2D& texture = NewTexture(64, 64);
    ScriptingObject* managedTexture = GetOrCreateScriptingWrapper(&texture);
    const Vector2f pivot(0.5f, 0.5f);
    const Vector4f border(1, 2, 3, 4);
    const Rectf whole(0, 0, 64, 64);
    // As large as the texture but shifted by one pixel: 1 + 64 = 65 passes the far edge at 64.
    const Rectf beyond(1, 0, 64, 64);
    // A null texture is answered with null before the rectangle or the scale is looked at.
    EXPECT_EQ(nullptr, create(nullptr, &whole, &pivot, 100.0f, 0, 0, &border));
    // The scale of 0 is invalid too, so getting the rectangle's message proves which check comes
    // first.
    EXPECT_EQ("System.ArgumentException: Could not create sprite (1.000000, 0.000000, 64.000000, 64.000000) from a "
              "64x64 texture.",
              Raised([&] { create(managedTexture, &beyond, &pivot, 0.0f, 0, 0, &border); }))
        << "the rectangle is checked before the scale";
    EXPECT_EQ("System.ArgumentException: PixelToUnits must be set to a positive non-zero value.",
              Raised([&] { create(managedTexture, &whole, &pivot, 0.0f, 0, 0, &border); }));

    ScriptingObject* made = create(managedTexture, &whole, &pivot, 32.0f, 0, 0, &border);
    auto* sprite = static_cast<Sprite*>(ScriptingObjectToNativePtr(made));
    ASSERT_NE(nullptr, sprite);
    EXPECT_FALSE(sprite->GetRenderData().IsUVDirty()) << "awoken: texture coordinates computed";
    // Mesh type 0 gives the four-vertex rectangle. It spans the whole 64-pixel width, so a vertex
    // on its right edge has u = 64 / 64 = 1.
    EXPECT_EQ(1.0f, SpriteMesh(*sprite).vertices[1].uv.x);
    EXPECT_EQ(32.0f, SpriteNative<float(ScriptingObject*)>("VantoEngine.Sprite::get_pixelsPerUnit")(made));
    // The getter must return the very wrapper made above, not a second managed object for the same
    // texture.
    EXPECT_EQ(managedTexture,
              SpriteNative<ScriptingObject*(ScriptingObject*)>("VantoEngine.Sprite::get_texture")(made));
    Vector4f readBorder;
    SpriteNative<void(ScriptingObject*, Vector4f*)>("VantoEngine.Sprite::INTERNAL_get_border")(made, &readBorder);
    EXPECT_EQ(border, readBorder);
    // This sprite came from the native and not from NewSprite, so the test frees it itself.
    DestroyAndFreeObject(sprite);
}

TEST_F(SpriteBindingsTest, TheLeastSizeKeepsBothBordersOfEachAxisAndAMissingSpriteIsRefused)
{
    using Create =
        ScriptingObject*(ScriptingObject*, const Rectf*, const Vector2f*, float, uint32_t, int32_t, const Vector4f*);
    const auto create = SpriteNative<Create>("VantoEngine.Sprite::INTERNAL_CALL_Create");
    const auto minSize =
        SpriteNative<void(ScriptingObject*, Vector2f*)>("VantoEngine.Sprites.DataUtility::Internal_GetMinSize");
    Texture2D& texture = NewTexture(64, 64);
    const Rectf whole(0, 0, 64, 64);
    const Vector2f pivot(0.5f, 0.5f);
    // Four different values, so that adding the wrong pair shows: left + right is 10, whereas left
    // + bottom would be 9.
    const Vector4f border(4, 5, 6, 7); // left, bottom, right, top
    ScriptingObject* made = create(GetOrCreateScriptingWrapper(&texture), &whole, &pivot, 100.0f, 0, 0, &border);
    Vector2f size;
    minSize(made, &size);
    EXPECT_EQ(Vector2f(10, 12), size);
    // The null is refused by RequireNativeObject, before the border is read or `size` written.
    EXPECT_EQ("System.NullReferenceException: ", Raised([&] { minSize(nullptr, &size); }));
    DestroyAndFreeObject(ScriptingObjectToNativePtr(made));
}

TEST_F(SpriteBindingsTest, CreateRefusesANegativeOrNaNRectangleWithTheRectangleMessage)
{
    using Create =
        ScriptingObject*(ScriptingObject*, const Rectf*, const Vector2f*, float, uint32_t, int32_t, const Vector4f*);
    const auto create = SpriteNative<Create>("VantoEngine.Sprite::INTERNAL_CALL_Create");
    Texture2D& texture = NewTexture(64, 64);
    ScriptingObject* managedTexture = GetOrCreateScriptingWrapper(&texture);
    const Vector2f pivot(0.5f, 0.5f);
    const Vector4f border(0, 0, 0, 0);
    // Comparisons with NaN are false, so a test for the far edge alone would accept such a
    // rectangle.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case spoils one field. The negative sizes keep the far edge inside the texture, 20 - 10
    // = 10 and 20 - 4 = 16, so only the sign check can refuse them. `numbers` is the rectangle as
    // %f prints it, with six decimals.
    const struct
    {
        Rectf rect;
        const char* numbers;
    } cases[] = {
        {Rectf(-1, 0, 10, 10), "-1.000000, 0.000000, 10.000000, 10.000000"},
        {Rectf(0, -8, 10, 10), "0.000000, -8.000000, 10.000000, 10.000000"},
        {Rectf(20, 0, -10, 10), "20.000000, 0.000000, -10.000000, 10.000000"},
        {Rectf(0, 20, 10, -4), "0.000000, 20.000000, 10.000000, -4.000000"},
        {Rectf(nan, 0, 10, 10), "nan, 0.000000, 10.000000, 10.000000"},
        {Rectf(0, 0, 10, nan), "0.000000, 0.000000, 10.000000, nan"},
    };
    // The scale of 100 is valid, so an exception can only come from the rectangle.
    for (const auto& c : cases)
        EXPECT_EQ(std::string("System.ArgumentException: Could not create sprite (") + c.numbers +
                      ") from a 64x64 texture.",
                  Raised([&] { create(managedTexture, &c.rect, &pivot, 100.0f, 0, 0, &border); }))
            << c.numbers;
    // The far edges exactly on the texture's are still accepted.
    const Rectf corner(32, 32, 32, 32);
    // 32 + 32 = 64 equals the texture's size and is not greater, so the sprite is made; a >= in
    // the check would fail here.
    ScriptingObject* made = create(managedTexture, &corner, &pivot, 100.0f, 0, 0, &border);
    ASSERT_NE(nullptr, ScriptingObjectToNativePtr(made));
    DestroyAndFreeObject(ScriptingObjectToNativePtr(made));
}
} // namespace
