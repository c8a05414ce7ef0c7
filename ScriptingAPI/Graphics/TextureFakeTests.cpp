// Textures and render textures over fake natives: the defaults each overload fills in, the mip size
// rule, values passed by address, the fixed size of plain textures and the render texture's set-up.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/RenderTextureFakeEngine.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Graphics/Texture3D.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace texturefaketests
{
using scriptingapifakes::s_FakeEngine;
using scriptingapitests::Raised;
using scriptrt::TypedArray;
using VantoEngine::Color;
using VantoEngine::Color32;
using VantoEngine::Rect;
using VantoEngine::RenderBuffer;
using VantoEngine::RenderTexture;
using VantoEngine::RenderTextureFormat;
using VantoEngine::RenderTextureReadWrite;
using VantoEngine::Texture;
using VantoEngine::Texture2D;
using VantoEngine::Texture3D;
using VantoEngine::TextureFormat;

// What the fakes answer and saw, per test. Calls are noted as "name(arguments)".
struct TextureFakeState
{
    // In call order. TakeCalls empties it, so an expectation covers only what happened since the
    // last take.
    std::vector<std::string> calls;
    int32_t width = 0, height = 0; // what the size natives answer
    // Keyed by (x, y) and filled by the SetPixel fake; a missing key makes the GetPixel fake write
    // nothing.
    std::map<std::pair<int32_t, int32_t>, Color> pixels;
    Rect readSource;
};
// Global because the natives are plain function pointers and have no way to reach the fixture.
// SetUp and TearDown both reset it, so nothing leaks from one test into the next.
TextureFakeState s_TextureFake;

// These overloads must stay above TextureFakeNote: for int, bool and pointer arguments a template
// finds only the functions declared before it.
std::string TextureFakeText(int32_t value)
{
    return std::to_string(value);
}
// Without this overload a bool would promote to int32_t and be noted as 1 or 0.
std::string TextureFakeText(bool value)
{
    return value ? "true" : "false";
}
// Addresses change from run to run, so a pointer is noted only as null or not.
std::string TextureFakeText(const void* value)
{
    return value == nullptr ? "null" : "pointer";
}
// Enums are noted by number, so TextureFormat{5} reads as "5" in the expected strings.
template <class E>
requires std::is_enum_v<E> std::string TextureFakeText(E value)
{
    return std::to_string(static_cast<int32_t>(value));
}
template <class... A> void TextureFakeNote(const char* name, A... arguments)
{
    // The fold runs left to right and puts a comma before each argument except the first, when the
    // text is still empty: 16, 4, true gives "16,4,true". With no arguments the note is "name()".
    std::string text;
    ((text += (text.empty() ? "" : ",") + TextureFakeText(arguments)), ...);
    s_TextureFake.calls.push_back(std::string(name) + "(" + text + ")");
}

void FakeTexture2DCreate(Texture2D*, int32_t width, int32_t height, TextureFormat format, bool mipmap, bool linear,
                         void* native)
{
    TextureFakeNote("Internal_Create", width, height, format, mipmap, linear, native);
}
// Writing x alone lets a test see whether the caller zeroed the value before the call.
void FakeTextureGetTexelSize(Texture*, VantoEngine::Vector2* size)
{
    size->x = 0.25f; // y left as the caller made it
}
// The colour is copied at once, because the pointer belongs to the caller and need not outlive the
// call.
void FakeTexture2DSetPixel(Texture2D*, int32_t x, int32_t y, const Color* color)
{
    s_TextureFake.pixels[{x, y}] = *color;
}
// An unwritten pixel leaves *color untouched, so the test sees whatever the caller had put there.
void FakeTexture2DGetPixel(Texture2D*, int32_t x, int32_t y, Color* color)
{
    const auto found = s_TextureFake.pixels.find({x, y});
    if (found != s_TextureFake.pixels.end())
        *color = found->second;
}
// The array is left out of the note, which is why tests can pass null and still check the block
// and level.
void FakeTexture2DSetPixels(Texture2D*, int32_t x, int32_t y, int32_t w, int32_t h, TypedArray<Color>*, int32_t level)
{
    TextureFakeNote("SetPixels", x, y, w, h, level);
}
// The empty array does not match the block asked for; the tests look only at the noted arguments.
TypedArray<Color>* FakeTexture2DGetPixels(Texture2D*, int32_t x, int32_t y, int32_t w, int32_t h, int32_t level)
{
    TextureFakeNote("GetPixels", x, y, w, h, level);
    return scriptrt::NewArray<Color>(0);
}
void FakeTexture2DSetAllPixels32(Texture2D*, TypedArray<Color32>*, int32_t level)
{
    TextureFakeNote("SetAllPixels32", level);
}
void FakeTexture2DSetBlockOfPixels32(Texture2D*, int32_t x, int32_t y, int32_t w, int32_t h, TypedArray<Color32>*,
                                     int32_t level)
{
    TextureFakeNote("SetBlockOfPixels32", x, y, w, h, level);
}
// Stands in for decoding: null or empty data fails, anything else counts as an image.
bool FakeTexture2DLoadImage(Texture2D*, TypedArray<uint8_t>* data, bool markNonReadable)
{
    TextureFakeNote("LoadImage", markNonReadable);
    return data != nullptr && data->Length() > 0;
}
void FakeTexture2DApply(Texture2D*, bool updateMipmaps, bool makeNoLongerReadable)
{
    TextureFakeNote("Apply", updateMipmaps, makeNoLongerReadable);
}
void FakeTexture2DReadPixels(Texture2D*, const Rect* source, int32_t x, int32_t y, bool mipmap)
{
    // Kept by value for the test to inspect after ReadPixels has returned and the caller's Rect
    // may be gone.
    s_TextureFake.readSource = *source;
    TextureFakeNote("ReadPixels", x, y, mipmap);
}
// The "Texture3D." prefix keeps these notes apart from the Texture2D natives of the same names,
// since both go into one list.
void FakeTexture3DCreate(Texture3D*, int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipmap)
{
    TextureFakeNote("Texture3D.Internal_Create", width, height, depth, format, mipmap);
}
void FakeTexture3DSetPixels(Texture3D*, TypedArray<Color>*, int32_t level)
{
    TextureFakeNote("Texture3D.SetPixels", level);
}
void FakeTexture3DApply(Texture3D*, bool updateMipmaps, bool makeNoLongerReadable)
{
    TextureFakeNote("Texture3D.Apply", updateMipmaps, makeNoLongerReadable);
}

void FakeRenderTextureCreate(RenderTexture*)
{
    TextureFakeNote("Internal_CreateRenderTexture");
}
// A native has nowhere to carry a name at run time, so the name is a template argument and each
// instantiation is a separate function. One body thus serves four setters.
template <const char* kName> void FakeRenderTextureSetInt(RenderTexture*, int32_t value)
{
    TextureFakeNote(kName, value);
}
// Named arrays with static storage, because a string literal cannot be a template argument for a
// const char* parameter.
constexpr char kFakeRenderTextureSetWidth[] = "Internal_SetWidth";
constexpr char kFakeRenderTextureSetHeight[] = "Internal_SetHeight";
constexpr char kFakeRenderTextureSetDepth[] = "set_depth";
constexpr char kFakeRenderTextureSetFormat[] = "set_format";
// Noting the read as well lets a test prove that the width came from this native and not from the
// plain texture's.
int32_t FakeRenderTextureGetWidth(RenderTexture*)
{
    TextureFakeNote("Internal_GetWidth");
    return s_TextureFake.width;
}
void FakeRenderTextureSetSRGB(RenderTexture*, bool sRGB)
{
    TextureFakeNote("Internal_SetSRGBReadWrite", sRGB);
}
RenderTexture* FakeRenderTextureGetTemporary(int32_t width, int32_t height, int32_t depth, RenderTextureFormat format,
                                             RenderTextureReadWrite readWrite, int32_t antiAliasing)
{
    TextureFakeNote("GetTemporary", width, height, depth, format, readWrite, antiAliasing);
    // Callers get null back, so tests of GetTemporary can check only the arguments.
    return nullptr;
}

class TextureFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        ScriptingApiFakeTest::SetUp();
        // The generic parameter accepts a pointer to any function type, and the cast then drops
        // that type. The compiler therefore cannot compare a fake with the signature its binding
        // declares; the two must be kept in step by hand.
        const auto add = [](const char* name, auto function)
        { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
        // Shared with other fake tests that make textures: it forwards to this file's fake.
        scriptingapifakes::s_FakeEngine.texture2DCreate = &FakeTexture2DCreate;
        add("VantoEngine.Texture::INTERNAL_get_texelSize", &FakeTextureGetTexelSize);
        add("VantoEngine.Texture2D::INTERNAL_CALL_SetPixel", &FakeTexture2DSetPixel);
        add("VantoEngine.Texture2D::INTERNAL_CALL_GetPixel", &FakeTexture2DGetPixel);
        add("VantoEngine.Texture2D::SetPixels", &FakeTexture2DSetPixels);
        add("VantoEngine.Texture2D::GetPixels", &FakeTexture2DGetPixels);
        add("VantoEngine.Texture2D::SetAllPixels32", &FakeTexture2DSetAllPixels32);
        add("VantoEngine.Texture2D::SetBlockOfPixels32", &FakeTexture2DSetBlockOfPixels32);
        add("VantoEngine.Texture2D::LoadImage", &FakeTexture2DLoadImage);
        add("VantoEngine.Texture2D::Apply", &FakeTexture2DApply);
        add("VantoEngine.Texture2D::INTERNAL_CALL_ReadPixels", &FakeTexture2DReadPixels);
        add("VantoEngine.Texture3D::Internal_Create", &FakeTexture3DCreate);
        add("VantoEngine.Texture3D::SetPixels", &FakeTexture3DSetPixels);
        add("VantoEngine.Texture3D::Apply", &FakeTexture3DApply);
        add("VantoEngine.RenderTexture::Internal_CreateRenderTexture", &FakeRenderTextureCreate);
        add("VantoEngine.RenderTexture::Internal_SetWidth", &FakeRenderTextureSetInt<kFakeRenderTextureSetWidth>);
        add("VantoEngine.RenderTexture::Internal_SetHeight", &FakeRenderTextureSetInt<kFakeRenderTextureSetHeight>);
        add("VantoEngine.RenderTexture::set_depth", &FakeRenderTextureSetInt<kFakeRenderTextureSetDepth>);
        add("VantoEngine.RenderTexture::set_format", &FakeRenderTextureSetInt<kFakeRenderTextureSetFormat>);
        add("VantoEngine.RenderTexture::Internal_GetWidth", &FakeRenderTextureGetWidth);
        add("VantoEngine.RenderTexture::Internal_SetSRGBReadWrite", &FakeRenderTextureSetSRGB);
        add("VantoEngine.RenderTexture::GetTemporary", &FakeRenderTextureGetTemporary);
        rendertexturefakes::InstallRenderTextureBufferFakes();
        // Comes after the registrations, so each test starts with an empty call list and no
        // pixels.
        s_TextureFake = TextureFakeState{};
    }
    void TearDown() override
    {
        s_TextureFake = TextureFakeState{};
        ScriptingApiFakeTest::TearDown();
    }
    // Returns the noted calls and leaves an empty list. Tests also call it just to drop the notes
    // of their own set-up.
    static std::vector<std::string> TakeCalls() { return std::exchange(s_TextureFake.calls, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(TextureFakeTest, ConstructorsFillInFormatMipmapsAndLinear)
{
    // Only the size is given, so format 4 (kDefaultFormat), mipmaps on and linear off are filled
    // in: "16,4,4,true,false". The last noted argument is the native pointer, null in every form.
    Texture2D::New(16, 4);
    Texture2D::New(8, 2, TextureFormat{5}, false);
    Texture2D::New(8, 2, TextureFormat{5}, true, true);
    EXPECT_EQ(TakeCalls(), (Calls{"Internal_Create(16,4,4,true,false,null)", "Internal_Create(8,2,5,false,false,null)",
                                  "Internal_Create(8,2,5,true,true,null)"}));

    // The constructors the runtime calls for script code are the same.
    auto* made = scriptrt::ObjectNew(Texture2D::StaticClass());
    int32_t width = 32, height = 16;
    // The runtime takes the address of each value argument, so width and height must stay alive
    // until the invoke is done.
    void* arguments[] = {&width, &height};
    scriptrt::ManagedObject* exception = nullptr;
    // The 2 is the parameter count, which picks the (width, height) constructor from the three
    // registered as ".ctor".
    scriptrt::RuntimeInvoke(scriptrt::ClassGetMethodFromName(Texture2D::StaticClass(), ".ctor", 2), made, arguments,
                            &exception);
    ASSERT_EQ(nullptr, exception);
    EXPECT_EQ(TakeCalls(), Calls{"Internal_Create(32,16,4,true,false,null)"});

    Texture3D* volume = Texture3D::New(4, 4, 2, TextureFormat{20}, false);
    volume->SetPixels(nullptr);
    volume->Apply();
    EXPECT_EQ(TakeCalls(), (Calls{"Texture3D.Internal_Create(4,4,2,20,false)", "Texture3D.SetPixels(0)",
                                  "Texture3D.Apply(true,false)"}));
}

// Each level's block: both sides shifted right by the level's low five bits, then raised to 1.
TEST_F(TextureFakeTest, WholeLevelFormsAddressTheMipLevelsBlock)
{
    struct MipCase
    {
        int32_t width, height, level;
        const char* getPixels;
    };
    // Level 3 of 16x4 gives 16 >> 3 = 2 and 4 >> 3 = 0, raised to 1. The low five bits turn 33
    // into 1 (8x2), 49 into 17 (1 << 20 becomes 8) and -1 into 31 (1x1). INT32_MAX >> 30 is 1
    // without any raising, and a 0x0 texture still asks for a 1x1 block. In each case the native
    // receives the level as the caller gave it.
    const MipCase cases[] = {
        {16, 4, 0, "GetPixels(0,0,16,4,0)"},
        {16, 4, 3, "GetPixels(0,0,2,1,3)"},
        {16, 4, 33, "GetPixels(0,0,8,2,33)"}, // as level 1; the level itself goes on unchanged
        {16, 4, 5, "GetPixels(0,0,1,1,5)"},
        {16, 4, -1, "GetPixels(0,0,1,1,-1)"},
        {1, 1, 31, "GetPixels(0,0,1,1,31)"},
        {0, 0, 0, "GetPixels(0,0,1,1,0)"},
        {1 << 20, 4, 17, "GetPixels(0,0,8,1,17)"},
        {1 << 20, 4, 49, "GetPixels(0,0,8,1,49)"},
        {INT32_MAX, INT32_MAX, 30, "GetPixels(0,0,1,1,30)"},
    };
    // The 1x1 made here plays no part in the results: the block is worked out from the size the
    // fake engine answers, which the loop changes for each case.
    Texture2D* texture = Texture2D::New(1, 1);
    TakeCalls();
    for (const MipCase& mip : cases)
    {
        s_FakeEngine.textureWidth = mip.width;
        s_FakeEngine.textureHeight = mip.height;
        texture->GetPixels(mip.level);
        EXPECT_EQ(TakeCalls(), Calls{mip.getPixels}) << mip.width << "x" << mip.height << " level " << mip.level;
    }

    // The loop leaves both sides at INT32_MAX, so a known size is put back first. The whole-level
    // forms then derive their block from it, while the block form passes 1,2,3,4 and level 5 on
    // without any shifting.
    s_FakeEngine.textureWidth = 16;
    s_FakeEngine.textureHeight = 4;
    texture->GetPixels();
    texture->SetPixels(nullptr);
    texture->SetPixels(nullptr, 3);
    texture->SetPixels(1, 2, 3, 4, nullptr, 5);
    EXPECT_EQ(TakeCalls(), (Calls{"GetPixels(0,0,16,4,0)", "SetPixels(0,0,16,4,0)", "SetPixels(0,0,2,1,3)",
                                  "SetPixels(1,2,3,4,5)"}));
}

TEST_F(TextureFakeTest, ShortOverloadsPassTheirDefaults)
{
    Texture2D* texture = Texture2D::New(2, 2);
    TakeCalls();
    // The whole-level forms use a native that takes no block, so unlike SetPixels their notes
    // carry the level alone.
    texture->SetPixels32(nullptr);
    texture->SetPixels32(nullptr, 2);
    texture->SetPixels32(1, 1, 1, 1, nullptr);
    texture->SetPixels32(1, 1, 1, 1, nullptr, 1);
    // The zero-length array makes the fake answer false, which checks that the result is passed
    // back; the note shows markNonReadable defaulting to false.
    EXPECT_FALSE(texture->LoadImage(scriptrt::NewArray<uint8_t>(0)));
    texture->Apply();
    EXPECT_EQ(TakeCalls(), (Calls{"SetAllPixels32(0)", "SetAllPixels32(2)", "SetBlockOfPixels32(1,1,1,1,0)",
                                  "SetBlockOfPixels32(1,1,1,1,1)", "LoadImage(false)", "Apply(true,false)"}));

    // The texel size is the engine's answer written into a zeroed value.
    const VantoEngine::Vector2 texel = texture->get_texelSize();
    EXPECT_EQ(0.25f, texel.x);
    // The fake never touches y, so this zero can only come from the caller's own initial value.
    EXPECT_EQ(0.0f, texel.y);
}

// The flag painting: a texture of a format without mipmaps, pixels written, read back and uploaded.
TEST_F(TextureFakeTest, PixelsTravelByAddressBothWays)
{
    Texture2D* flag = Texture2D::New(4, 2, TextureFormat{5}, false);
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    // (3, 1) is the far corner of a 4x2 texture, so swapped coordinates would not go unnoticed in
    // the pixel map's key.
    flag->SetPixel(3, 1, red);
    flag->Apply();
    EXPECT_EQ(red, flag->GetPixel(3, 1));
    EXPECT_EQ(Color{}, flag->GetPixel(0, 0)); // a native that writes nothing leaves zero, never garbage
    // The pixel fakes note nothing, so only the creation and the upload appear.
    EXPECT_EQ(TakeCalls(), (Calls{"Internal_Create(4,2,5,false,false,null)", "Apply(true,false)"}));
}

TEST_F(TextureFakeTest, ReadPixelsAlwaysAsksForMipmaps)
{
    Texture2D* capture = Texture2D::New(64, 32);
    TakeCalls();
    // ReadPixels has no mipmap parameter, so the true in the note is supplied by the method
    // itself.
    capture->ReadPixels(Rect::New(1.0f, 2.0f, 64.0f, 32.0f), 5, 6);
    EXPECT_EQ(TakeCalls(), Calls{"ReadPixels(5,6,true)"});
    // Two different fields are compared to show that the Rect arrived whole through its address.
    EXPECT_EQ(64.0f, s_TextureFake.readSource.get_width());
    EXPECT_EQ(2.0f, s_TextureFake.readSource.get_y());
}

TEST_F(TextureFakeTest, PlainTextureSizesCannotBeSet)
{
    Texture2D* texture = Texture2D::New(16, 4);
    TakeCalls();
    // The expected text is the exception's full type name, a colon and the message; both setters
    // share one message.
    const std::string expected = std::string("System.Exception: ") + VantoEngine::kTextureSizeIsReadOnly;
    EXPECT_EQ(expected, Raised([&] { texture->set_width(8); }));
    EXPECT_EQ(expected, Raised([&] { texture->set_height(8); }));
    // The setters raise before any native is reached.
    EXPECT_TRUE(TakeCalls().empty());

    // Through the runtime's virtual call, as script code sets it: the same for a plain texture, the
    // engine's setter for a render texture.
    const scriptrt::Method* setWidth = scriptrt::ClassGetMethodFromName(Texture::StaticClass(), "set_width", 1);
    int32_t width = 8;
    void* arguments[] = {&width};
    scriptrt::ManagedObject* exception = nullptr;
    // setWidth was looked up on the base class; ObjectGetVirtualMethod resolves it against the
    // object's own class, so the same handle serves both textures.
    scriptrt::RuntimeInvoke(scriptrt::ObjectGetVirtualMethod(texture, setWidth), texture, arguments, &exception);
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ("Exception", scriptrt::ObjectGetClass(exception)->name);

    // Allocated without running a constructor, so none of the render texture's set-up calls get
    // into the list checked below.
    auto* target = static_cast<RenderTexture*>(scriptrt::ObjectNew(RenderTexture::StaticClass()));
    // The failed set above left an exception here; without the reset the next check could not tell
    // an old one from a new one.
    exception = nullptr;
    scriptrt::RuntimeInvoke(scriptrt::ObjectGetVirtualMethod(target, setWidth), target, arguments, &exception);
    EXPECT_EQ(nullptr, exception);
    // The fake setter only notes its value and stores nothing, so the width to be read back is set
    // by hand.
    s_TextureFake.width = 8;
    // The cast to the base shows that get_width is virtual: the call still ends in the render
    // texture's own native.
    EXPECT_EQ(8, static_cast<Texture*>(target)->get_width());
    EXPECT_EQ(TakeCalls(), (Calls{"Internal_SetWidth(8)", "Internal_GetWidth()"}));
}

// Created first, then width, height, depth, format and the colour-space flag, in that order.
TEST_F(TextureFakeTest, RenderTextureSetUpOrderAndColourSpace)
{
    s_FakeEngine.activeColorSpace = 0;
    // With no format given, 7 is filled in, and colour space 0 leaves the sRGB flag false.
    RenderTexture::New(256, 128, 24);
    EXPECT_EQ(TakeCalls(), (Calls{"Internal_CreateRenderTexture()", "Internal_SetWidth(256)", "Internal_SetHeight(128)",
                                  "set_depth(24)", "set_format(7)", "Internal_SetSRGBReadWrite(false)"}));
    // Space 1 turns the flag on although no read-write mode was passed, so the default mode
    // follows the active colour space.
    s_FakeEngine.activeColorSpace = 1;
    RenderTexture::New(64, 64, 0, RenderTextureFormat{2});
    EXPECT_EQ(TakeCalls(), (Calls{"Internal_CreateRenderTexture()", "Internal_SetWidth(64)", "Internal_SetHeight(64)",
                                  "set_depth(0)", "set_format(2)", "Internal_SetSRGBReadWrite(true)"}));
    s_FakeEngine.activeColorSpace = -1; // not known yet: no conversion
    RenderTexture::New(1, 1, 0);
    // The flag is set last, so back() is enough to find it.
    EXPECT_EQ("Internal_SetSRGBReadWrite(false)", TakeCalls().back());
}

TEST_F(TextureFakeTest, GetTemporaryDefaults)
{
    // Each call gives more arguments than the one before, which shows the defaults one by one:
    // depth 0, format 7, read-write mode 0 and anti-aliasing 1.
    RenderTexture::GetTemporary(256, 128);
    RenderTexture::GetTemporary(256, 128, 16);
    RenderTexture::GetTemporary(256, 128, 16, RenderTextureFormat{0});
    RenderTexture::GetTemporary(256, 128, 16, RenderTextureFormat{0}, RenderTextureReadWrite{2}, 4);
    EXPECT_EQ(TakeCalls(), (Calls{"GetTemporary(256,128,0,7,0,1)", "GetTemporary(256,128,16,7,0,1)",
                                  "GetTemporary(256,128,16,0,0,1)", "GetTemporary(256,128,16,0,2,4)"}));
}

TEST_F(TextureFakeTest, RenderBufferIsTheEnginesRecordOrZero)
{
    // Only allocated, never constructed. The buffer fake writes nothing until writeBuffers is set,
    // so the first record must come back as zeros.
    auto* dead = static_cast<RenderTexture*>(scriptrt::ObjectNew(RenderTexture::StaticClass()));
    const RenderBuffer none = dead->get_colorBuffer();
    EXPECT_EQ(0, none.m_RenderTextureInstanceID);
    EXPECT_EQ(nullptr, none.m_BufferPtr);

    rendertexturefakes::s_RenderTextureFakeBuffers.writeBuffers = true;
    // The address of s_TextureFake is just a recognisable non-null pointer, and the negative id
    // shows that the sign survives.
    rendertexturefakes::s_RenderTextureFakeBuffers.colorBuffer = {-1234, &s_TextureFake};
    const RenderBuffer live = dead->get_colorBuffer();
    EXPECT_EQ(-1234, live.m_RenderTextureInstanceID);
    EXPECT_EQ(&s_TextureFake, live.m_BufferPtr);
    // The engine fills this record through its address, so its layout matters: a four-byte id,
    // four bytes of padding and an eight-byte pointer make 16 in a 64-bit build.
    EXPECT_EQ(16u, RenderBuffer::StaticClass()->ValueSize());
}
} // namespace texturefaketests
