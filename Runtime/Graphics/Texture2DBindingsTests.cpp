/*
 * Calls the Texture2D natives the way a script would: by registered name, with managed wrappers
 * and arrays, on top of a null graphics device. A small set of managed classes is declared first
 * and registered under engine names; the fixture then ties them to the native types and registers
 * the natives. The tests check refusals as much as results: exception texts, logged messages,
 * unchanged pixels and no texture left over after a failed creation. Textures made in a test are
 * listed in the fixture, which destroys them before it puts the previous device back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingExceptionTestSupport.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace tex2dbindtests
{
// Root of the managed classes here. The pointer field sits in this class so that the 2D and 3D
// texture wrappers inherit it.
class ManagedTexObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedTexObject)
public:
    void* cachedPtr = nullptr;
};
class ManagedTex2D : public ManagedTexObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedTex2D)
};
class ManagedTex3D : public ManagedTexObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedTex3D)
};
class ManagedTexException : public scriptrt::Exception
{
    SCRIPTRT_MANAGED_CLASS(ManagedTexException)
};
// Arrays of this class are created with sizeof(ColorRGBAf) and read back as ColorRGBAf, so its
// four floats have to keep the size and order of the native colour.
struct TexColor
{
    SCRIPTRT_MANAGED_CLASS(TexColor)
    float r = 0, g = 0, b = 0, a = 0;
};
// The same rule as for TexColor, with ColorRGBA32: four single bytes in the order r, g, b, a.
struct TexColor32
{
    SCRIPTRT_MANAGED_CLASS(TexColor32)
    uint8_t r = 0, g = 0, b = 0, a = 0;
};
} // namespace tex2dbindtests

using tex2dbindtests::ManagedTex2D;
using tex2dbindtests::ManagedTex3D;
using tex2dbindtests::ManagedTexException;
using tex2dbindtests::ManagedTexObject;
using tex2dbindtests::TexColor;
using tex2dbindtests::TexColor32;

SCRIPTRT_CLASS(ManagedTexObject, "Texture2DBindingsTests.dll", "VantoEngine", "Object", ::scriptrt::ManagedObject)
{
    c.AddField("m_CachedPtr", &ManagedTexObject::cachedPtr, ::scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(ManagedTex2D, "Texture2DBindingsTests.dll", "VantoEngine", "Texture2D", ManagedTexObject) {}
SCRIPTRT_CLASS(ManagedTex3D, "Texture2DBindingsTests.dll", "VantoEngine", "Texture3D", ManagedTexObject) {}
// The namespace and name given here open the expected exception texts, as in
// "VantoEngine.VantoException: ...".
SCRIPTRT_CLASS(ManagedTexException, "Texture2DBindingsTests.dll", "VantoEngine", "VantoException",
               ::scriptrt::Exception)
{
}

SCRIPTRT_VALUE_TYPE(TexColor, "Texture2DBindingsTests.dll", "VantoEngine", "Color") {}
SCRIPTRT_VALUE_TYPE(TexColor32, "Texture2DBindingsTests.dll", "VantoEngine", "Color32") {}

namespace
{
using scriptingtests::Raised;

// The creation test takes this count before and after a failed attempt. It asks for the base type
// because one count serves both the 2D and the 3D texture.
size_t LiveTextureCount()
{
    dynamic_array<Object*> found(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::Texture, found, false);
    return found.size();
}

// The resolved address carries no type, so the signature a test spells out has to match the native
// exactly. The colours and rectangles of the INTERNAL_CALL natives, for instance, go by pointer.
template <class Signature> Signature* Texture2DNative(const char* name)
{
    return reinterpret_cast<Signature*>(scriptrt::ResolveInternalCall(name));
}

// A null device whose read-back writes the block's row number (counted from the first row read) into every
// byte of that row.
class ReadbackRowsDevice : public NullGfxDevice
{
public:
    // The source position is ignored, since the tests care only about row order. Pixels are taken
    // as four bytes wide, which fits the RGBA32 textures MakeTexture creates. Reading four rows
    // fills them with 10, 11, 12 and 13, so a row's first byte tells which row it was.
    bool ReadbackImage(ImageReference& image, int, int, int width, int height, int destinationX,
                       int destinationY) override
    {
        for (int row = 0; row < height; ++row)
            std::fill_n(image.GetRowPtr(destinationY + row) + destinationX * 4, width * 4, uint8_t(10 + row));
        return true;
    }
};

class Texture2DBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first because the steps below refer to registered types.
        EnsureAllTypesInitialized();
        m_DeviceSwap.Install(m_Device);
        GetGraphicsCaps().npotSupport = 2;
        // The creation test asks for a width of 16385, one more than this limit.
        GetGraphicsCaps().maxTextureSize = 16384;
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly("Texture2DBindingsTests.dll");
        // An ASSERT leaves SetUp at once, as the mapping below cannot work without the assembly.
        ASSERT_NE(nullptr, image);
        SetLoadedScriptingImages(&image, 1);
        // The mapping has to stand before MakeTexture asks for a wrapper, since it names the
        // managed class that belongs to a native type.
        SetScriptingClassForNativeType(TypeOf::Object, ManagedTexObject::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Texture2D, ManagedTex2D::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Texture3D, ManagedTex3D::StaticClass());
        // Texture2DNative looks natives up by name, so they are registered before a test body
        // runs.
        RegisterAllInternalCalls();
        // The colour arrays GetPixels makes take the script side's colour class.
        CommonScriptingClasses::Destroy();
        // Takes in whatever is logged while the common classes are built anew on the next line.
        LogCapture missing;
        GetCommonScriptingClasses()->color = TexColor::StaticClass();
    }
    void TearDown() override
    {
        CommonScriptingClasses::Destroy();
        // The textures are destroyed while m_Device is still installed and the assembly still
        // loaded, so their clean-up meets the same surroundings they were made in.
        for (Texture2D* texture : m_Textures)
            DestroyAndFreeObject(texture);
        ClearLoadedScriptingAssemblies();
        m_DeviceSwap.Restore();
    }

    // A readable 4x4 RGBA32 texture with mip maps and its managed wrapper.
    ScriptingObject* MakeTexture(const char* name, bool readable = true)
    {
        auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
        // Listed straight away, so TearDown frees the texture even when a later step of the test
        // fails.
        m_Textures.push_back(texture);
        EXPECT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipMaps));
        texture->SetName(name);
        // Set after InitTexture, so a locked texture still has its pixels, and a refusal can come
        // only from the flag.
        texture->SetIsReadable(readable);
        return GetOrCreateScriptingWrapper(texture);
    }
    static Texture2D& Native(ScriptingObject* wrapper) { return *RequireNativeObject<Texture2D>(wrapper); }

    // Declared before m_DeviceSwap, hence destroyed after it: the device outlives the object that
    // installed it.
    ReadbackRowsDevice m_Device;
    std::vector<Texture2D*> m_Textures;

private:
    GfxDeviceTestSwap m_DeviceSwap;
};

// The arguments fit the 4x4 texture (level 0, blocks of 4x4, arrays of 16), so the readable flag
// is the one thing wrong with each call. LoadImage and Compress are absent because they do not
// make this check.
TEST_F(Texture2DBindingsTest, EveryPixelAccessOfANonReadableTextureRaisesBeforeAnythingHappens)
{
    ScriptingObject* self = MakeTexture("Locked", false);
    const std::string expected =
        "VantoEngine.VantoException: Texture 'Locked' is not readable, the texture memory can not be accessed "
        "from scripts. You can make the texture readable in the Texture Import Settings.";
    ScriptingArray* colors32 = CreateScriptingArray(TexColor32::StaticClass(), sizeof(ColorRGBA32), 16);
    ScriptingArray* colors = CreateScriptingArray(TexColor::StaticClass(), sizeof(ColorRGBAf), 16);
    const ColorRGBAf red(1, 0, 0, 1);
    ColorRGBAf out;
    const Rectf rect{0, 0, 2, 2};
    struct Case
    {
        const char* name;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"SetPixel",
         [&]
         {
             Texture2DNative<void(ScriptingObject*, int, int, const ColorRGBAf*)>(
                 "VantoEngine.Texture2D::INTERNAL_CALL_SetPixel")(self, 0, 0, &red);
         }},
        {"GetPixel",
         [&]
         {
             Texture2DNative<void(ScriptingObject*, int, int, ColorRGBAf*)>(
                 "VantoEngine.Texture2D::INTERNAL_CALL_GetPixel")(self, 0, 0, &out);
         }},
        {"GetPixelBilinear",
         [&]
         {
             Texture2DNative<void(ScriptingObject*, float, float, ColorRGBAf*)>(
                 "VantoEngine.Texture2D::INTERNAL_CALL_GetPixelBilinear")(self, 0, 0, &out);
         }},
        {"SetPixels",
         [&]
         {
             Texture2DNative<void(ScriptingObject*, int, int, int, int, ScriptingArray*, int)>(
                 "VantoEngine.Texture2D::SetPixels")(self, 0, 0, 4, 4, colors, 0);
         }},
        {"SetAllPixels32",
         [&]
         {
             Texture2DNative<void(ScriptingObject*, ScriptingArray*, int)>("VantoEngine.Texture2D::SetAllPixels32")(
                 self, colors32, 0);
         }},
        {"SetBlockOfPixels32",
         [&]
         {
             Texture2DNative<void(ScriptingObject*, int, int, int, int, ScriptingArray*, int)>(
                 "VantoEngine.Texture2D::SetBlockOfPixels32")(self, 0, 0, 4, 4, colors32, 0);
         }},
        {"GetPixels",
         [&]
         {
             Texture2DNative<ScriptingArray*(ScriptingObject*, int, int, int, int, int)>(
                 "VantoEngine.Texture2D::GetPixels")(self, 0, 0, 4, 4, 0);
         }},
        {"Apply", [&]
         { Texture2DNative<void(ScriptingObject*, bool, bool)>("VantoEngine.Texture2D::Apply")(self, false, false); }},
        {"ReadPixels",
         [&]
         {
             Texture2DNative<void(ScriptingObject*, const Rectf*, int, int, bool)>(
                 "VantoEngine.Texture2D::INTERNAL_CALL_ReadPixels")(self, &rect, 0, 0, false);
         }},
        {"EncodeToPNG",
         [&] { Texture2DNative<ScriptingArray*(ScriptingObject*)>("VantoEngine.Texture2D::EncodeToPNG")(self); }},
    };
    // The full text is compared, including the texture's name, and the case name in the failure
    // output tells which native differed.
    for (const Case& c : cases)
        EXPECT_EQ(expected, Raised(c.call)) << c.name;
}

TEST_F(Texture2DBindingsTest, Pixels32SettersRefuseBadMipLevelsAndShortArrays)
{
    ScriptingObject* self = MakeTexture("Open");
    Texture2D& texture = Native(self);
    // Also the lowest level that does not exist, as levels count from 0; the cases below use it
    // for that.
    const int mipCount = texture.CountMipmaps();
    const ColorRGBAf before = texture.GetPixel(0, 1, 1);
    auto* setAll =
        Texture2DNative<void(ScriptingObject*, ScriptingArray*, int)>("VantoEngine.Texture2D::SetAllPixels32");
    auto* setBlock = Texture2DNative<void(ScriptingObject*, int, int, int, int, ScriptingArray*, int)>(
        "VantoEngine.Texture2D::SetBlockOfPixels32");
    ScriptingArray* sixteen = CreateScriptingArray(TexColor32::StaticClass(), sizeof(ColorRGBA32), 16);
    ScriptingArray* fifteen = CreateScriptingArray(TexColor32::StaticClass(), sizeof(ColorRGBA32), 15);
    struct Case
    {
        std::function<void()> call;
        std::string message;
    };
    const std::string badMip =
        "SetPixels32 failed: invalid miplevel, must be between 0 and " + std::to_string(mipCount);
    // The cases cover a level past either end of the range, an array one colour short, and a block
    // whose area is 0 in 32-bit arithmetic and so checks that the native multiplies in 64 bits.
    const Case cases[] = {
        {[&] { setAll(self, sixteen, mipCount); }, badMip},
        {[&] { setAll(self, sixteen, -1); }, badMip},
        {[&] { setBlock(self, 0, 0, 4, 4, sixteen, mipCount); }, badMip},
        {[&] { setBlock(self, 0, 0, 4, 4, fifteen, 0); },
         "SetPixels32 failed: array of size 15 cannot contain 4x4 area"},
        {[&] { setBlock(self, 0, 0, 65536, 65536, sixteen, 0); },
         "SetPixels32 failed: array of size 16 cannot contain 65536x65536 area"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        // These refusals are only logged, so a script calling the native goes on running.
        EXPECT_EQ("nothing raised", Raised(c.call));
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        EXPECT_EQ(before.r, texture.GetPixel(0, 1, 1).r) << c.message;
    }
    // The counter-check: the array used in the refused calls goes through once level and block
    // fit. Its elements were never set, so the pixel comes back with an alpha of 0.
    setBlock(self, 0, 0, 4, 4, sixteen, 0);
    EXPECT_EQ(0.0f, texture.GetPixel(0, 1, 1).a) << "a whole array writes";
}

// The script's block size is checked against the texture before its array is made: 65536 x 65536 colours
// would be 64 GiB.
TEST_F(Texture2DBindingsTest, ABlockLargerThanTheTextureIsReportedWithoutMakingItsArray)
{
    ScriptingObject* self = MakeTexture("Huge");
    auto* getPixels =
        Texture2DNative<ScriptingArray*(ScriptingObject*, int, int, int, int, int)>("VantoEngine.Texture2D::GetPixels");
    LogCapture log;
    ScriptingArray* block = getPixels(self, 0, 0, 65536, 65536, 0);
    ASSERT_NE(nullptr, block);
    // The script gets an empty array, not null. The message below names the edge that failed: x 0
    // plus width 65536 against the texture's width of 4.
    EXPECT_EQ(0u, GetScriptingArrayLength(block));
    EXPECT_TRUE(log.Contains("Texture rectangle is out of bounds (0 + 65536 > 4)"));
}

TEST_F(Texture2DBindingsTest, CreationWithBadSizesRaisesAndLeavesNoTexture)
{
    auto* create = Texture2DNative<void(ScriptingObject*, int, int, int, bool, bool, void*)>(
        "VantoEngine.Texture2D::Internal_Create");
    const size_t before = LiveTextureCount();
    // A managed object without a native one, the state a script's texture is in while its
    // constructor runs.
    ScriptingObject* mono = scriptrt::ObjectNew(ManagedTex2D::StaticClass());
    {
        LogCapture log;
        EXPECT_EQ("VantoEngine.VantoException: Failed to create texture because of invalid parameters.",
                  Raised([&] { create(mono, 16385, 4, kTexFormatRGBA32, false, false, nullptr); }));
    }
    EXPECT_EQ(before, LiveTextureCount()) << "the half-made texture is gone";
    // The wrapper was not connected before the failure, so it holds no pointer to the destroyed
    // texture.
    EXPECT_EQ(nullptr, ScriptingObjectToNativePtr(mono));

    auto* create3D =
        Texture2DNative<void(ScriptingObject*, int, int, int, int, bool)>("VantoEngine.Texture3D::Internal_Create");
    ScriptingObject* mono3D = scriptrt::ObjectNew(ManagedTex3D::StaticClass());
    {
        LogCapture log;
        // The 4x4x4 size is fine here; the format 9999 is what gets refused.
        EXPECT_EQ("VantoEngine.VantoException: Failed to create texture because of invalid parameters.",
                  Raised([&] { create3D(mono3D, 4, 4, 4, 9999, false); }));
    }
    EXPECT_EQ(before, LiveTextureCount());

    // The wrapper of the failed attempt is used again, which works because that attempt left it
    // unconnected.
    create(mono, 8, 4, kTexFormatRGBA32, true, true, nullptr);
    Texture2D* made = dynamic_cast<Texture2D*>(ScriptingObjectToNativePtr(mono));
    ASSERT_NE(nullptr, made);
    // This texture was made by the native and not by MakeTexture, so it has to be listed by hand
    // for TearDown to free it.
    m_Textures.push_back(made);
    EXPECT_EQ(8, made->GetDataWidth());
    EXPECT_GT(made->CountMipmaps(), 1);
}

// Rows come back the way they were drawn: a render texture drawn with the projection inverted is turned back,
// the back buffer and a texture drawn upright are not.
TEST_F(Texture2DBindingsTest, ReadPixelsFlipsOnlyWhatTheActiveTargetHoldsUpsideDown)
{
    ScriptingObject* self = MakeTexture("ReadBack");
    auto* readPixels = Texture2DNative<void(ScriptingObject*, const Rectf*, int32_t, int32_t, bool)>(
        "VantoEngine.Texture2D::INTERNAL_CALL_ReadPixels");
    GetGraphicsCaps().maxRenderTextureSize = 256;
    // With each format switched on, Create does not depend on the format Reset leaves in the
    // target.
    for (bool& supported : GetGraphicsCaps().supportsRenderTextureFormat)
        supported = true;
    GetGraphicsCaps().renderTargetKeepsRowOrder = false;
    // Paired with CleanupSurfaceMap at the end; the render texture is made and destroyed between
    // the two.
    RenderTexture::InitializeSurfaceMap();
    auto* target =
        static_cast<RenderTexture*>(Object::AssignNewInstanceID(VANTO_NEW(RenderTexture, kMemTest)(kMemTest)));
    target->Reset();
    target->SetWidth(4);
    target->SetHeight(4);
    target->AwakeFromLoad(0);
    ASSERT_TRUE(target->Create());
    struct Case
    {
        RenderTexture* active;
        bool flipProjection;
        bool keepsRowOrder;
        uint8_t firstRow;
    };
    // An upright read puts 10 in the first row, a flipped one 13. Just the second case flips: a
    // target is active, its projection is inverted and the device does not keep the row order.
    // Each of the other cases takes away one of these three conditions.
    const Case cases[] = {
        {nullptr, true, false, 10}, {target, true, false, 13}, {target, false, false, 10}, {target, true, true, 10}};
    const Rectf rect(0, 0, 4, 4);
    for (const Case& c : cases)
    {
        target->SetFlipProjection(c.flipProjection);
        GetGraphicsCaps().renderTargetKeepsRowOrder = c.keepsRowOrder;
        RenderTexture::SetActive(c.active);
        {
            LogCapture outsideFrame;
            readPixels(self, &rect, 0, 0, false);
        }
        EXPECT_EQ(c.firstRow, Native(self).GetImage()->GetBytes()[0]) << (c.active != nullptr) << c.flipProjection;
        // A row is four pixels of four bytes, so the last of the four rows starts at byte 3 * 16 =
        // 48. The outer rows hold 10 and 13 in either order, which add up to 23; checking both
        // ends shows the rows were turned round and not merely overwritten.
        EXPECT_EQ(23 - c.firstRow, Native(self).GetImage()->GetBytes()[3 * 16]);
    }
    // The target is made inactive before it is destroyed, so no freed render texture stays active
    // for later tests.
    RenderTexture::SetActive(nullptr);
    DestroyAndFreeObject(target);
    RenderTexture::CleanupSurfaceMap();
}

TEST_F(Texture2DBindingsTest, PixelsRoundTripThroughTheNatives)
{
    ScriptingObject* self = MakeTexture("RoundTrip");
    const ColorRGBAf colour(1, 0, 0, 1);
    Texture2DNative<void(ScriptingObject*, int, int, const ColorRGBAf*)>(
        "VantoEngine.Texture2D::INTERNAL_CALL_SetPixel")(self, 2, 1, &colour);
    ColorRGBAf read;
    Texture2DNative<void(ScriptingObject*, int, int, ColorRGBAf*)>("VantoEngine.Texture2D::INTERNAL_CALL_GetPixel")(
        self, 2, 1, &read);
    // The values 1 and 0 are stored as the bytes 255 and 0 and convert back exactly, so the
    // comparison needs no tolerance.
    EXPECT_EQ(1.0f, read.r);
    EXPECT_EQ(0.0f, read.g);
    ScriptingArray* block = Texture2DNative<ScriptingArray*(ScriptingObject*, int, int, int, int, int)>(
        "VantoEngine.Texture2D::GetPixels")(self, 0, 0, 4, 2, 0);
    ASSERT_EQ(8u, GetScriptingArrayLength(block));
    // The block starts at the origin and is four pixels wide, so the pixel at x 2, y 1 is element
    // 1 * 4 + 2 = 6.
    EXPECT_EQ(1.0f, GetScriptingArrayStart<ColorRGBAf>(block)[4 + 2].r);
    ScriptingArray* png =
        Texture2DNative<ScriptingArray*(ScriptingObject*)>("VantoEngine.Texture2D::EncodeToPNG")(self);
    ASSERT_NE(nullptr, png);
    // A PNG opens with an eight-byte signature whose first byte is 0x89, so a real image has to be
    // longer than eight bytes.
    ASSERT_GT(GetScriptingArrayLength(png), 8u);
    EXPECT_EQ(0x89, GetScriptingArrayStart<uint8_t>(png)[0]);
}
} // namespace
