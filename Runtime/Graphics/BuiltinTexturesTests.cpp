/*
 * Checks the built-in textures byte by byte, along with their object settings, published default
 * ids and shader name bindings, against a null graphics device. A parameterised fixture swaps that
 * device in, writes the capabilities under test and only then creates a private set, because
 * creation reads them. Its teardown destroys the set before it puts the shared default ids and the
 * device back. A separate test covers the engine-wide set: it runs in a child process, because it
 * ends with process exit and static destruction.
 */
#include "Runtime/Graphics/BuiltinTextures.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/DefaultTextureIDs.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/CubemapArray.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture2DArray.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"

namespace
{
// The device capabilities a test asks for; the built-ins read them when they are made.
struct BuiltinTexturesCaps
{
    // r16 selects the 16-bit lookup tables, threeD the default volume and the 3D dither mask, and
    // arrays switches 2D arrays and cube arrays together.
    bool r16, threeD, arrays;
};

// Gives each test its own device and set, so the random generator starts from its initial state
// every time and the first pixel can be predicted.
class BuiltinTexturesTest : public ::testing::TestWithParam<BuiltinTexturesCaps>
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        // The default ids are shared by the whole process. Create overwrites them and the set's
        // destructor zeroes them, so they are saved here for other tests.
        for (int dimension = 0; dimension < BuiltinTextures::kDimensionCount; ++dimension)
            m_SavedDefaults[dimension] = GetDefaultTextureID(dimension);
        m_DeviceSwap.Install(m_Device);
        // Written after the device swap and before Made, since Create looks at the capabilities
        // once and later changes have no effect on the set.
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.npotSupport = 2;
        caps.maxTextureSize = 4096;
        caps.maxTextureArraySlices = 256;
        caps.supportsTextureFormat[kTexFormatR16] = GetParam().r16;
        caps.supports3DTextures = GetParam().threeD;
        caps.supports2DArrayTextures = GetParam().arrays;
        caps.supportsCubeArrayTextures = GetParam().arrays;
    }
    void TearDown() override
    {
        // Must come first: the destructor sets the default ids to 0, so restoring them earlier
        // would lose them again. It also destroys the textures while the test device is still
        // installed.
        m_Set.reset();
        for (int dimension = 0; dimension < BuiltinTextures::kDimensionCount; ++dimension)
            SetDefaultTextureID(dimension, m_SavedDefaults[dimension]);
        m_DeviceSwap.Restore();
    }

    // The reference stays valid until TearDown or the next call, which replaces the set. Pixels
    // needs this to have run first.
    BuiltinTextures& Made()
    {
        m_Set = std::make_unique<BuiltinTextures>();
        m_Set->Create();
        return *m_Set;
    }

    // Failures are recorded without stopping the test, so null can come back; callers that read
    // many pixels assert on the pointer first. The bytes belong to the texture and last only as
    // long as the set does.
    const uint8_t* Pixels(const char* name)
    {
        auto* texture = dynamic_cast<Texture2D*>(m_Set->FindTexture(name));
        EXPECT_NE(texture, nullptr) << name;
        EXPECT_NE(texture != nullptr ? texture->GetImage() : nullptr, nullptr) << name;
        return texture != nullptr && texture->GetImage() != nullptr ? texture->GetImage()->GetBytes() : nullptr;
    }

    NullGfxDevice m_Device;
    std::unique_ptr<BuiltinTextures> m_Set;

private:
    GfxDeviceTestSwap m_DeviceSwap;
    TextureID m_SavedDefaults[BuiltinTextures::kDimensionCount] = {};
};

// Looks the index up by shader name, independently of the enumeration the textures are registered
// with, so a mismatch between the two shows up as a wrong id.
int BuiltinTextureIndex(const char* name)
{
    int index = -1;
    EXPECT_TRUE(FindBuiltinTextureParam(name, &index)) << name;
    return index;
}

// The index counts pixels, not bytes. memcpy avoids reading a 16-bit value through a byte pointer.
uint16_t BuiltinPixel16(const uint8_t* pixels, int index)
{
    uint16_t value;
    std::memcpy(&value, pixels + 2 * index, 2);
    return value;
}
} // namespace

// Mixes recomputed formulas with literal results: the formulas show where a value comes from, and
// the literals catch a change made to both sides at once.
TEST_P(BuiltinTexturesTest, PixelsFollowTheirFormulasExactly)
{
    const BuiltinTextures& set = Made();

    // The first draw of xorshift128 from (0, 1, 0x6C078966, 0x714ACB3F).
    uint32_t t = 0u ^ (0u << 11);
    // The first state word is 0, so t is 0 and only the last word counts: 0x714ACB3F ^ 0xE29 =
    // 0x714AC516.
    const uint32_t w = 0x714ACB3Fu ^ (0x714ACB3Fu >> 19) ^ t ^ (t >> 8);
    // The low 23 bits are 0x4AC516, or 4900118, which is about 0.584 of a turn or 3.67 radians.
    const float angle = static_cast<float>(w & 0x7FFFFFu) / 8388607.0f * 6.2831855f;
    // Needs no clamp, because every input is already within 0..1.
    auto store = [](float v) { return static_cast<uint8_t>(static_cast<int>(v * 255.0f + 0.5f)); };
    const uint8_t rotation[4] = {store(0.5f * std::cos(angle) + 0.5f), store(0.5f - 0.5f * std::sin(angle)),
                                 store(0.5f * std::sin(angle) + 0.5f), store(0.5f * std::cos(angle) + 0.5f)};
    const uint8_t* random = Pixels("VantoRandomRotation");
    ASSERT_NE(random, nullptr);
    EXPECT_EQ(0, std::memcmp(random, rotation, 4));
    // For that angle the cosine is about -0.863 and the sine about -0.504. Red is therefore 0.068
    // * 255 + 0.5, cut to 17, while green and blue come to 192 and 63.
    const uint8_t firstPixel[4] = {17, 192, 63, 17};
    EXPECT_EQ(0, std::memcmp(random, firstPixel, 4));
    // The first two draws differ only in bits the angle hardly sees; the third turns far.
    EXPECT_NE(0, std::memcmp(random, random + 8, 4)) << "each pixel draws anew";

    const uint8_t* halo = Pixels("VantoHalo");
    ASSERT_NE(halo, nullptr);
    // The centre lies between these four pixels. Each has a squared distance of 2 / 64², so 254.88
    // rounds to 255.
    for (const auto& [x, y] : {std::pair{31, 31}, {32, 31}, {31, 32}, {32, 32}})
        EXPECT_EQ(halo[y * 64 + x], 255) << x << "," << y;
    // One column further left the value is about 254.38, which rounds to 254.
    EXPECT_LT(halo[31 * 64 + 30], 255);
    // In the corners the squared distance is about 1.94; it is limited to 1, which leaves 0.
    for (const auto& [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}})
        EXPECT_EQ(halo[y * 64 + x], 0) << x << "," << y;

    const uint8_t* attenuation = Pixels("VantoAttenuation");
    ASSERT_NE(attenuation, nullptr);
    if (GetParam().r16)
    {
        EXPECT_EQ(set.GetAttenuationTexture()->GetImage()->GetFormat(), kTexFormatR16);
        EXPECT_EQ(BuiltinPixel16(attenuation, 0), 65535);
        // The same curve value as in the 8-bit branch: 63973 / 65535 is about 0.976, and times 255
        // it rounds to 249.
        EXPECT_EQ(BuiltinPixel16(attenuation, 1), 63973);
        EXPECT_EQ(BuiltinPixel16(attenuation, 1023), 7);
    }
    else
    {
        EXPECT_EQ(set.GetAttenuationTexture()->GetImage()->GetFormat(), kTexFormatAlpha8);
        EXPECT_EQ(attenuation[0], 255);
        EXPECT_EQ(attenuation[1], 249);
        EXPECT_EQ(attenuation[1023], 0);
    }

    // Dither tiles: 0-7 and 9-16 set pixels, never 8.
    const uint8_t* dither = Pixels("VantoDitherMask2D");
    ASSERT_NE(dither, nullptr);
    // Counts only bytes that are exactly 255.
    auto setPixels = [&](int tile)
    {
        int count = 0;
        for (int j = 0; j < 16; ++j)
            count += dither[16 * tile + j] == 255 ? 1 : 0;
        return count;
    };
    EXPECT_EQ(setPixels(0), 0);
    EXPECT_EQ(setPixels(7), 7);
    // Tile 8 is the complement of tile 7, hence 16 - 7 = 9.
    EXPECT_EQ(setPixels(8), 9);
    EXPECT_EQ(setPixels(15), 16);
    // Null when volumes are unsupported; whether the texture should exist is checked in the next
    // test.
    if (auto* dither3D = dynamic_cast<Texture3D*>(set.FindTexture("VantoDitherMask3D")))
    {
        EXPECT_EQ(0, std::memcmp(dither3D->GetData(), dither, 256));
    }

    // Alpha of the constants.
    EXPECT_EQ(Pixels("VantoBlack")[3], 0);
    EXPECT_EQ(Pixels("VantoRed")[3], 0);
    EXPECT_EQ(Pixels("VantoRed")[0], 255);
    EXPECT_EQ(Pixels("VantoWhite")[3], 255);
    // Pixel 15 is the last of the 4 × 4 texture, so the fill reached the end.
    EXPECT_EQ(Pixels("VantoWhite")[15 * 4], 255);
    const uint8_t bump[4] = {127, 127, 255, 127};
    // Pixel 5 is column 1 of row 1, which shows that the fill goes on correctly into the second
    // row.
    EXPECT_EQ(0, std::memcmp(Pixels("VantoNormalMap") + 4 * 5, bump, 4));
    EXPECT_EQ(Pixels("VantoGrayscaleRamp")[4 * 200 + 2], 200);
    // Column 17 of the second row; both rows must hold the same ramp.
    EXPECT_EQ(Pixels("VantoGrayscaleRamp")[4 * (256 + 17)], 17);
    // The roughness table is 0 at N·H 0 and at its full value in the last column of the rough rows.
    const uint8_t* roughness = Pixels("VantoNHxRoughness");
    ASSERT_NE(roughness, nullptr);
    // Scales the pixel index to a byte offset, so the same checks serve both formats. With 16 bits
    // they read the first byte of the entry.
    const int bytes = GetParam().r16 ? 2 : 1;
    EXPECT_EQ(roughness[(10 * 256) * bytes], 0);
    // Row 0 has roughness 0, so the clamped value 1 is multiplied by 0 / 0.05.
    EXPECT_EQ(roughness[(0 * 256 + 255) * bytes], 0) << "the smoothest row of the last column fades to 0";
}

// Lists only textures that exist under both capability sets; the optional ones are checked for
// presence further down.
TEST_P(BuiltinTexturesTest, TexturesCarryTheirNamesFlagsAndSamplers)
{
    const BuiltinTextures& set = Made();
    struct Row
    {
        const char* name;
        uint32_t hideFlags;
        int colorSpace;
        int wrapMode;
    };
    // Hide flags are 61 for the cubes and the dither mask and 125 for the rest. Wrap mode is 1
    // exactly where creation asks for clamping.
    const Row rows[] = {
        {"VantoNormalMap", 125, 0, 0},   {"VantoWhite", 125, 1, 0},         {"VantoBlack", 125, 1, 0},
        {"VantoRed", 125, 1, 0},         {"VantoGrayscaleRamp", 125, 0, 1}, {"VantoHalo", 125, 0, 1},
        {"VantoAttenuation", 125, 0, 1}, {"VantoBlackCube", 61, 1, 1},      {"VantoDefault2D", 125, 1, 0},
        {"VantoDefaultCube", 61, 1, 1},  {"VantoDitherMask2D", 61, 0, 0},   {"VantoNHxRoughness", 125, 0, 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const Texture* texture = set.FindTexture(row.name);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetHideFlags(), row.hideFlags);
        EXPECT_EQ(texture->GetStoredColorSpace(), row.colorSpace);
        EXPECT_EQ(texture->GetWrapMode(), row.wrapMode);
    }
    EXPECT_EQ(set.FindTexture("VantoWhite")->GetAnisoLevel(), 0);
    EXPECT_EQ(set.FindTexture("VantoDitherMask2D")->GetFilterMode(), 0);
    // Sizes 4, 2 and 1 make three levels.
    EXPECT_EQ(set.FindTexture("VantoRed")->GetMipmapCount(), 3);
    EXPECT_EQ(set.GetBlackCubeTexture()->GetDimension(), 4);
    // Byte 23 is the alpha of the sixth face, so all faces must have been filled, not just the
    // first.
    EXPECT_EQ(set.GetBlackCubeTexture()->GetImage()->GetBytes()[5 * 4 + 3], 0);
    EXPECT_EQ(static_cast<const Cubemap*>(set.FindTexture("VantoDefaultCube"))->GetImage()->GetBytes()[5 * 4], 128);
    // Each optional texture must exist exactly when its capability was on, so this fails both for
    // one that is missing and for one made without support.
    EXPECT_EQ(set.FindTexture("VantoDefault3D") != nullptr, GetParam().threeD);
    EXPECT_EQ(set.FindTexture("VantoDitherMask3D") != nullptr, GetParam().threeD);
    EXPECT_EQ(set.FindTexture("VantoDefault2DArray") != nullptr, GetParam().arrays);
    if (auto* cubes = dynamic_cast<CubemapArray*>(set.FindTexture("VantoDefaultCubeArray")))
    {
        for (int face = 0; face < 6; ++face)
            EXPECT_EQ(cubes->GetData()[4 * face + 3], 128) << face;
    }
}

// Checks three places that must agree: the set's own table, the shared default ids and what the
// device was told per shader name.
TEST_P(BuiltinTexturesTest, DefaultsAndShaderNamesFollowTheDeviceSupport)
{
    BuiltinTextures& set = Made();
    const TextureID default2D = set.FindTexture("VantoDefault2D")->GetTextureID();
    const TextureID defaultCube = set.FindTexture("VantoDefaultCube")->GetTextureID();
    // Dimension 0 has no texture, and dimension 1 reuses the one of dimension 2.
    EXPECT_EQ(set.GetDefaultTextureID(0), 0);
    EXPECT_EQ(set.GetDefaultTextureID(1), default2D);
    EXPECT_EQ(set.GetDefaultTextureID(2), default2D);
    EXPECT_EQ(set.GetDefaultTextureID(4), defaultCube);
    const Texture* default3D = set.FindTexture("VantoDefault3D");
    // Without volume support the id must be 0 and not that of some substitute.
    EXPECT_EQ(set.GetDefaultTextureID(3), default3D != nullptr ? default3D->GetTextureID() : 0);
    EXPECT_EQ(set.GetDefaultTextureID(5) != 0, GetParam().arrays);
    EXPECT_EQ(set.GetDefaultTextureID(6) != 0, GetParam().arrays);
    for (int dimension = 0; dimension < BuiltinTextures::kDimensionCount; ++dimension)
    {
        SCOPED_TRACE(dimension);
        EXPECT_EQ(GetDefaultTextureID(dimension), set.GetDefaultTextureID(dimension)) << "published to the device";
        EXPECT_EQ(set.GetDefaultTexEnv(dimension).dimension, dimension);
        // Dimension 1's value was set before it got the 2D id.
        EXPECT_EQ(set.GetDefaultTexEnv(dimension).textureID,
                  dimension == 1 ? 0 : static_cast<int32_t>(set.GetDefaultTextureID(dimension)));
    }

    struct Row
    {
        const char* name;
        const Texture* texture;
    };
    // A null texture stands for id 0 and dimension 0. The 3D dither mask row becomes null without
    // volume support, and the last name is one that creation never registers.
    const Row rows[] = {
        {"white", set.GetWhiteTexture()},
        {"black", set.GetBlackTexture()},
        {"vanto_DynamicNormal", set.GetBlackTexture()},
        {"red", set.FindTexture("VantoRed")},
        {"grey", set.FindTexture("VantoGrey")},
        {"greyscaleRamp", set.FindTexture("VantoGrayscaleRamp")},
        {"bump", set.FindTexture("VantoNormalMap")},
        {"vanto_SpecCube0", set.GetBlackCubeTexture()},
        {"_DitherMaskLOD", set.FindTexture("VantoDitherMask3D")},
        {"_DitherMaskLOD2D", set.FindTexture("VantoDitherMask2D")},
        {"vanto_RandomRotation16", set.FindTexture("VantoRandomRotation")},
        {"vanto_NHxRoughness", set.FindTexture("VantoNHxRoughness")},
        {"vanto_SpecCube1", nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const int index = BuiltinTextureIndex(row.name);
        EXPECT_EQ(m_Device.GetBuiltinTextureID(index), row.texture != nullptr ? row.texture->GetTextureID() : 0);
        EXPECT_EQ(m_Device.GetBuiltinTextureDimension(index), row.texture != nullptr ? row.texture->GetDimension() : 0);
    }
    EXPECT_EQ(set.GetBlackTextureID(), set.GetBlackTexture()->GetTextureID());
    EXPECT_EQ(set.GetBlackCubeTextureID(), set.GetBlackCubeTexture()->GetTextureID());

    // A second creation makes nothing and changes no id.
    const Texture* white = set.GetWhiteTexture();
    set.Create();
    EXPECT_EQ(set.GetWhiteTexture(), white);
    EXPECT_EQ(set.GetDefaultTextureID(2), default2D);
    EXPECT_EQ(m_Device.GetBuiltinTextureID(BuiltinTextureIndex("white")), white->GetTextureID());
}

// Runs each test with every optional capability on and again with all of them off. The suffix can
// be taken from r16 alone because the three flags agree in both sets.
INSTANTIATE_TEST_SUITE_P(Caps, BuiltinTexturesTest,
                         ::testing::Values(BuiltinTexturesCaps{true, true, true},
                                           BuiltinTexturesCaps{false, false, false}),
                         [](const ::testing::TestParamInfo<BuiltinTexturesCaps>& info)
                         { return info.param.r16 ? std::string("AllSupported") : std::string("NoneOptional"); });

namespace
{
// What the child of the lifetime test found wrong, reported on stderr; static destruction runs afterwards.
std::string s_BuiltinLifetimeFindings;

// Collects text instead of using test assertions, because a failure recorded in the child process
// would not reach the parent; only the exit code and stderr do.
void CheckBuiltinLifetime(bool condition, const char* what)
{
    if (!condition)
        s_BuiltinLifetimeFindings += std::string(what) + "\n";
}

// Engine clean-up releases the engine's set, and the next use makes a new empty one; a set still holding textures when
// the process ends, after the engine's object sweep and the init table's clean-up took the object registry, touches
// nothing at static destruction.
[[noreturn]] void BuiltinTexturesReleaseAndStaticDestruction()
{
    EnsureAllTypesInitialized();
    {
        NullGfxDevice device;
        GfxDeviceTestSwap swap;
        swap.Install(device);
        BuiltinTextures& first = GetBuiltinTextures();
        first.Create();
        // Keeps the id, not the pointer, so the registry can still be asked about the object after
        // it has been destroyed.
        const int32_t white = first.GetWhiteTexture()->GetInstanceID();
        const TextureID default2D = first.GetDefaultTextureID(2);
        first.Create();
        CheckBuiltinLifetime(first.GetWhiteTexture()->GetInstanceID() == white &&
                                 first.GetDefaultTextureID(2) == default2D,
                             "a second creation changed the set");

        ReleaseBuiltinTextures();
        // Covers both halves of the destructor: objects destroyed, and default ids withdrawn.
        CheckBuiltinLifetime(FindObjectInRegistry(white) == nullptr, "the release left the white texture alive");
        CheckBuiltinLifetime(GetDefaultTextureID(2) == 0, "the release left the 2D default published");
        // The first call here allocates the replacement set, which must hold nothing until Create
        // runs.
        CheckBuiltinLifetime(!GetBuiltinTextures().IsCreated() && GetBuiltinTextures().GetWhiteTexture() == nullptr,
                             "the set after the release is not empty");

        // A restarted engine makes a new set; the process then ends without the class clean-up.
        GetBuiltinTextures().Create();
        CheckBuiltinLifetime(GetBuiltinTextures().GetWhiteTexture() != nullptr, "the new set made no textures");
        dynamic_array<Object*> textures(kMemTempAlloc);
        // Gathers the textures into a list before destroying them, so the search is finished when
        // objects start to disappear. The set now holds ids and pointers of objects that no longer
        // exist.
        Object::FindObjectsOfType(&TypeOf::Texture, textures, false);
        for (Object* texture : textures)
            DestroyAndFreeObject(texture);
        // Has to happen before the scope ends and the local device is destroyed.
        swap.Restore();
    }
    RunCleanupCallbacks();
    // Prints nothing when no check failed, which is what the parent's pattern requires.
    std::fputs(s_BuiltinLifetimeFindings.c_str(), stderr);
    std::fflush(nullptr);
    // Unlike an abrupt termination, std::exit runs the static destructors, and that is the step
    // under test; a crash there would change the exit status.
    std::exit(s_BuiltinLifetimeFindings.empty() ? 0 : 1);
}
} // namespace

TEST(BuiltinTexturesLifetime, EngineCleanupReleasesThemAndStaticDestructionTouchesNoObject)
{
    // This style starts the test program anew for the child instead of just forking, so the child
    // does not inherit state left by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Passes only with exit code 0 and completely empty stderr.
    EXPECT_EXIT(BuiltinTexturesReleaseAndStaticDestruction(), testing::ExitedWithCode(0), "^$");
}
