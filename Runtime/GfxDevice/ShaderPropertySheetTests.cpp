/*
 * Checks ShaderPropertySheet and the DynamicPropertySheet derived from it, one behaviour per test,
 * with no sheet shared between tests. Most tests set values by name, turn the name into a value
 * offset or a property index through a lookup, and then read back either the raw stored bytes or
 * the value converted by a Get...At reader. The difference matters for gamma colours, whose stored
 * form is linear. Tests of reported errors open a LogCapture before the call and count messages
 * after it. The serialization tests write a sheet into a buffer of 32-bit words and let a second
 * sheet view those bytes, so the buffer has to stay alive while that sheet is used.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/ColorSpaceTestSupport.h"
#include "Runtime/GfxDevice/DynamicPropertySheet.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Testing/LogCapture.h"

namespace
{
FastPropertyName SheetName(const char* name)
{
    return FastPropertyName(name);
}

// Reads the stored value by offset, so a gamma colour comes back in its linear form, unlike
// GetVectorAt. A missing vector is recorded as a failure and answered with a default vector,
// because offset -1 would point before the value buffer. It uses EXPECT since the ASSERT macros
// can't be used in a function that returns a value.
Vector4f SheetVectorAt(const ShaderPropertySheet& sheet, const char* name)
{
    const int offset = sheet.FindVector(SheetName(name));
    EXPECT_GE(offset, 0) << name;
    return offset < 0 ? Vector4f{} : sheet.GetVectorValueAt(offset);
}

// A failure is reported at the lines in here and not at the call, so the label is what tells the
// reader which check went wrong. The comparison accepts four float steps of difference; use
// EXPECT_EQ where an exact value matters.
void ExpectSheetVector(const Vector4f& expected, const Vector4f& actual, const char* label)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x) << label;
    EXPECT_FLOAT_EQ(expected.y, actual.y) << label;
    EXPECT_FLOAT_EQ(expected.z, actual.z) << label;
    EXPECT_FLOAT_EQ(expected.w, actual.w) << label;
}

// Floats are the first section, so adding one moves the start of each later section. Auxiliary
// indices count from the start of the vector section and therefore stay right without being
// rewritten.
TEST(ShaderPropertySheet, AddingAFloatMovesLaterSectionsAndKeepsTextureAuxIndices)
{
    ShaderPropertySheet sheet(kMemTest);
    sheet.SetVector(SheetName("_SheetColor"), {1, 2, 3, 4}, 0);
    sheet.SetTexture2DByID(SheetName("_SheetTex"), 7, 64, 32, 1.0f / 64, 1.0f / 32);
    sheet.SetTextureScaleOffset(SheetName("_SheetTex"), 2, 3, 0.5f, 0.25f);
    sheet.SetMatrix(SheetName("_SheetMatrix"), Matrix4x4f(), 0);
    sheet.SetBuffer(SheetName("_SheetBuffer"), 99, 0);
    // No float exists yet, so this is 0, and the vectors are expected to start at 1 after the
    // float is added.
    const int vectorsBefore = sheet.GetSectionStart(kShaderPropVector);

    sheet.SetFloat(SheetName("_SheetGloss"), 0, 0.75f);
    EXPECT_EQ(0, sheet.GetSectionStart(kShaderPropFloat));
    EXPECT_EQ(vectorsBefore + 1, sheet.GetSectionStart(kShaderPropVector));
    EXPECT_EQ(5, sheet.GetSectionStart(kShaderPropMatrix)); // colour + three auxiliary vectors
    EXPECT_EQ(6, sheet.GetSectionStart(kShaderPropTexture));
    EXPECT_EQ(7, sheet.GetSectionStart(kShaderPropBuffer));
    EXPECT_EQ(8, sheet.GetPropertyCount());

    // The reference points into the sheet's value buffer. Use it before adding another property,
    // as growth may move the buffer.
    const ShaderTextureValue& texture = sheet.GetTextureValueAt(sheet.FindTexture(SheetName("_SheetTex")));
    EXPECT_EQ(7, texture.textureID);
    EXPECT_EQ(kTexDim2D, texture.dimension);
    // An auxiliary index is relative, so the section start has to be added before it can be used
    // with GetNameAt or GetDescriptorAt.
    const int vectorStart = sheet.GetSectionStart(kShaderPropVector);
    EXPECT_EQ(GetPropertyID("_SheetTex_ST"), sheet.GetNameAt(vectorStart + texture.stIndex));
    EXPECT_EQ(GetPropertyID("_SheetTex_TexelSize"), sheet.GetNameAt(vectorStart + texture.texelSizeIndex));
    EXPECT_EQ(GetPropertyID("_SheetTex_HDR"), sheet.GetNameAt(vectorStart + texture.hdrIndex));
    ExpectSheetVector({2, 3, 0.5f, 0.25f}, SheetVectorAt(sheet, "_SheetTex_ST"), "_ST");
    ExpectSheetVector({1.0f / 64, 1.0f / 32, 64, 32}, SheetVectorAt(sheet, "_SheetTex_TexelSize"), "_TexelSize");
    // Only vectors made for a texture carry the auxiliary mark; the plain colour in the same
    // section must not have it.
    EXPECT_NE(0u, sheet.GetDescriptorAt(vectorStart + texture.stIndex) & kShaderPropDescTextureAux);
    EXPECT_EQ(0u, sheet.GetDescriptorAt(sheet.FindPropertyIndex(SheetName("_SheetColor"), kShaderPropVector)) &
                      kShaderPropDescTextureAux);

    // A later write goes through the cached index to the same vector.
    sheet.SetTextureScaleOffset(SheetName("_SheetTex"), 4, 4, 1, 1);
    ExpectSheetVector({4, 4, 1, 1}, SheetVectorAt(sheet, "_SheetTex_ST"), "_ST rewritten");
    EXPECT_FLOAT_EQ(0.75f, sheet.GetFloatAt(sheet.FindPropertyIndex(SheetName("_SheetGloss"), kShaderPropFloat)));
    // A buffer property stores just its 32-bit id, and the sheet has no typed reader for it, so
    // the id is read from the raw bytes at the looked-up offset.
    EXPECT_EQ(99,
              *reinterpret_cast<const int32_t*>(sheet.GetValueData() + sheet.FindBuffer(SheetName("_SheetBuffer"))));
}

TEST(ShaderPropertySheet, GammaColoursAreStoredLinearInLinearSpaceAndReadBack)
{
    ScopedActiveColorSpace linear(1);
    ShaderPropertySheet sheet(kMemTest);
    sheet.SetVector(SheetName("_SheetTint"), {0.5f, 0.5f, 0.5f, 0.5f}, kShaderPropFlagSRGB);
    // The sRGB curve turns 0.5 into ((0.5 + 0.055) / 1.055)^2.4, about 0.2140411. Alpha is not a
    // colour channel and is stored as given.
    ExpectSheetVector({0.2140411f, 0.2140411f, 0.2140411f, 0.5f}, SheetVectorAt(sheet, "_SheetTint"), "stored");
    // GetVectorAt takes a property index, not a value offset, because it needs the descriptor's
    // gamma mark to know whether to convert back.
    const Vector4f readBack = sheet.GetVectorAt(sheet.FindPropertyIndex(SheetName("_SheetTint"), kShaderPropVector));
    EXPECT_NEAR(0.5f, readBack.x, 1e-6f);
    EXPECT_NEAR(0.5f, readBack.z, 1e-6f);
    EXPECT_EQ(0.5f, readBack.w);

    struct Case
    {
        float given;
        float stored;
    };
    // One value for each stretch of the curve: above 1 it is a plain 2.2 power (2 is stored as
    // about 4.59), 1 maps to itself, 0.04045 is the top of the linear stretch and becomes about
    // 0.00313, and negative input follows the same division by 12.92.
    const Case cases[] = {
        {2.0f, std::pow(2.0f, 2.2f)}, {1.0f, 1.0f}, {0.04045f, 0.04045f / 12.92f},
        {-0.5f, -0.5f / 12.92f},      {0.0f, 0.0f},
    };
    // The first pass adds the float and the later ones overwrite it. A nonzero flag makes
    // StorePlainInPlace decline, so each pass goes through SetFloatSlow, where the conversion
    // happens.
    for (const Case& c : cases)
    {
        sheet.SetFloat(SheetName("_SheetGammaFloat"), kShaderPropFlagSRGB, c.given);
        const int index = sheet.FindPropertyIndex(SheetName("_SheetGammaFloat"), kShaderPropFloat);
        EXPECT_FLOAT_EQ(c.stored, *reinterpret_cast<const float*>(sheet.GetValueData() +
                                                                  ShaderPropOffset(sheet.GetDescriptorAt(index))))
            << c.given;
        // Reading back does not restore negative values: -0.5 is stored as about -0.0387 but read
        // as 0, hence the clamp on the expected side. The tolerance covers the rounding of the two
        // power functions.
        EXPECT_NEAR(std::max(c.given, 0.0f), sheet.GetFloatAt(index), 1e-5f) << c.given;
    }

    // Without the mark, and in gamma space, values are stored as given.
    sheet.SetFloat(SheetName("_SheetPlainFloat"), 0, 0.5f);
    EXPECT_FLOAT_EQ(0.5f, sheet.GetFloatAt(sheet.FindPropertyIndex(SheetName("_SheetPlainFloat"), kShaderPropFloat)));
    ScopedActiveColorSpace gamma(0);
    sheet.SetVector(SheetName("_SheetTint"), {0.5f, 0.5f, 0.5f, 0.5f}, kShaderPropFlagSRGB);
    // The property was marked as gamma by the earlier linear-space set, yet the value is now
    // stored unconverted: the colour space active at the time of the set decides.
    ExpectSheetVector({0.5f, 0.5f, 0.5f, 0.5f}, SheetVectorAt(sheet, "_SheetTint"), "gamma space");
}

TEST(ShaderPropertySheet, VectorComponentsStartFromTheDefaultAndConvertWhenMarked)
{
    ScopedActiveColorSpace linear(1);
    ShaderPropertySheet sheet(kMemTest);
    // The vector doesn't exist, so it starts as the default with component 1 replaced, {0.5, 1, 1,
    // 0.5}, and is then converted as a whole colour. That turns x into 0.2140411 and leaves w at
    // 0.5.
    sheet.SetVectorComponent(SheetName("_SheetComponent"), 1, {0.5f, 0.25f, 1, 0.5f}, kShaderPropFlagSRGB, 1.0f);
    ExpectSheetVector({0.2140411f, 1.0f, 1.0f, 0.5f}, SheetVectorAt(sheet, "_SheetComponent"), "default converted");
    // The vector exists now, so the empty default is ignored, and the mark on the property counts
    // although no flag is passed. Component 3 is converted here, while a whole-vector set keeps w
    // as given.
    sheet.SetVectorComponent(SheetName("_SheetComponent"), 3, {}, 0, 0.5f); // the mark converts any component
    EXPECT_FLOAT_EQ(0.2140411f, SheetVectorAt(sheet, "_SheetComponent").w);
    sheet.SetVectorComponent(SheetName("_SheetPlainComponent"), 2, {1, 2, 3, 4}, 0, 9.0f);
    ExpectSheetVector({1, 2, 9, 4}, SheetVectorAt(sheet, "_SheetPlainComponent"), "plain");
}

// Lookups scan one section only, so a name identifies a property only together with its type.
TEST(ShaderPropertySheet, AFloatAndAVectorOfOneNameAreTwoProperties)
{
    ShaderPropertySheet sheet(kMemTest);
    sheet.SetFloat(SheetName("_SheetTwice"), 0, 3.0f);
    sheet.SetVector(SheetName("_SheetTwice"), {1, 1, 1, 1}, 0);
    // Finds the float in its own section and overwrites it, so the count below stays at 2 and the
    // vector of the same name is not touched.
    sheet.SetFloat(SheetName("_SheetTwice"), 0, 4.0f);
    EXPECT_EQ(2, sheet.GetPropertyCount());
    EXPECT_GE(sheet.FindFloat(SheetName("_SheetTwice")), 0);
    EXPECT_GE(sheet.FindVector(SheetName("_SheetTwice")), 0);
    EXPECT_EQ(-1, sheet.FindMatrix(SheetName("_SheetTwice")));
    EXPECT_TRUE(sheet.HasProperty(SheetName("_SheetTwice")));
    EXPECT_FALSE(sheet.HasProperty(SheetName("_SheetAbsent")));
    EXPECT_FLOAT_EQ(4.0f, sheet.GetFloatAt(sheet.FindPropertyIndex(SheetName("_SheetTwice"), kShaderPropFloat)));
}

// The first set fixes an array's size. Later sets may write fewer elements but can't enlarge it,
// which keeps its offset and byte range fixed.
TEST(ShaderPropertySheet, ArraysAreCappedAt1023AndNeverGrow)
{
    ShaderPropertySheet sheet(kMemTest);
    std::vector<Vector4f> big(2000);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = {static_cast<float>(i), 0, 0, 0};
    const FastPropertyName name = SheetName("_SheetArray");
    const char* const kCapped = "Property (_SheetArray) exceeds maximum allowed array size (2000). Cap to (1023).";
    const char* const kPrevious =
        "Property (_SheetArray) exceeds previous array size (2000 vs 1023). Cap to previous size.";
    {
        // Each step has its own scope and capture, so a count covers only the messages of that
        // step.
        LogCapture log;
        EXPECT_GE(sheet.SetArrayProperty(name, kShaderPropVector, big.data(), sizeof(Vector4f), big.size()), 0);
        EXPECT_EQ(1u, log.CountOf(kCapped));
        EXPECT_EQ(1u, log.Count());
    }
    // The index holds while nothing is added to the vector section or to the float section before
    // it. The float arrays added further down would shift it, and it isn't used after them.
    const int index = sheet.FindPropertyIndex(name, kShaderPropVector);
    EXPECT_EQ(1023, sheet.GetArrayAt(index).second);
    // Each element's x is its own index, so 1022 in the last slot shows that the first 1023
    // elements were kept in order.
    EXPECT_EQ(1022.0f, sheet.GetVectorArrayAt(index)[1022].x);
    EXPECT_EQ(1023u * 16, sheet.GetValueBytes());

    std::vector<Vector4f> small(10, Vector4f{-1, -1, -1, -1});
    {
        LogCapture log;
        sheet.SetArrayProperty(name, kShaderPropVector, small.data(), sizeof(Vector4f), small.size());
        EXPECT_EQ(0u, log.Count());
    }
    // A shorter set replaces only the elements it brings: slots 0 to 9 become -1 while slot 10
    // still has its old value, and the array still counts 1023 elements.
    EXPECT_EQ(-1.0f, sheet.GetVectorArrayAt(index)[9].x);
    EXPECT_EQ(10.0f, sheet.GetVectorArrayAt(index)[10].x);
    {
        LogCapture log;
        sheet.SetArrayProperty(name, kShaderPropVector, big.data(), sizeof(Vector4f), big.size());
        // The limit is now the size stored at the first set, so 2000 is compared with 1023 and the
        // message names the previous size.
        EXPECT_EQ(1u, log.CountOf(kPrevious));
    }
    EXPECT_EQ(1022.0f, sheet.GetVectorArrayAt(index)[1022].x);
    EXPECT_EQ(1023u * 16, sheet.GetValueBytes());

    // A count of zero stores nothing and adds no property, which the caller sees as -1.
    EXPECT_EQ(-1, sheet.SetArrayProperty(SheetName("_SheetEmptyArray"), kShaderPropFloat, nullptr, 4, 0));
    sheet.SetArrayProperty(SheetName("_SheetZeroArray"), kShaderPropFloat, nullptr, 4, 3);
    const int zeroes = sheet.FindPropertyIndex(SheetName("_SheetZeroArray"), kShaderPropFloat);
    EXPECT_EQ(0.0f, sheet.GetFloatArrayAt(zeroes)[2]);
    sheet.SetFloat(SheetName("_SheetSingle"), 0, 1.0f);
    // A single value has array size 0 in its descriptor, so GetArrayAt answers (null, 0). Callers
    // use this to tell a plain value from an array.
    const auto single = sheet.GetArrayAt(sheet.FindPropertyIndex(SheetName("_SheetSingle"), kShaderPropFloat));
    EXPECT_EQ(nullptr, single.first);
    EXPECT_EQ(0, single.second);

    LogCapture log;
    sheet.AddArrayProperty(SheetName("_SheetDeclared"), kShaderPropMatrix, 1500);
    EXPECT_EQ(1u, log.CountOf("Property (_SheetDeclared) exceeds maximum allowed array size (1500). Cap to (1023)."));
    const int declared = sheet.FindPropertyIndex(SheetName("_SheetDeclared"), kShaderPropMatrix);
    EXPECT_EQ(1023, sheet.GetArrayAt(declared).second);
    sheet.AddArrayProperty(SheetName("_SheetDeclared"), kShaderPropMatrix, 4); // exists: nothing
    EXPECT_EQ(1023, sheet.GetArrayAt(declared).second);
}

TEST(ShaderPropertySheet, AnArraySetWithWiderElementsStaysInsideItsBytes)
{
    ShaderPropertySheet sheet(kMemTest);
    const float floats[2] = {1, 2};
    sheet.SetArrayProperty(SheetName("_SheetNarrow"), kShaderPropFloat, floats, sizeof(float), 2);
    sheet.SetFloat(SheetName("_SheetNeighbour"), 0, 5.0f);
    const Vector4f wide[2] = {{9, 9, 9, 9}, {9, 9, 9, 9}};
    // The array owns 8 bytes, but the source holds 2 * 16 = 32. The copy has to be limited by the
    // array's own range, as otherwise 24 bytes would run over what follows; the float added just
    // before is there to catch that.
    sheet.SetArrayProperty(SheetName("_SheetNarrow"), kShaderPropFloat, wide, sizeof(Vector4f), 2);
    EXPECT_FLOAT_EQ(5.0f, sheet.GetFloatAt(sheet.FindPropertyIndex(SheetName("_SheetNeighbour"), kShaderPropFloat)));
}

TEST(ShaderPropertySheet, NullTexturesGetTheDefaultAuxiliaryVectors)
{
    ShaderPropertySheet sheet(kMemTest);
    // A null binding still adds the texture property with id 0 and creates all three auxiliary
    // vectors, so shaders reading them find neutral values.
    sheet.SetTextureFromID(SheetName("_SheetNullTex"), nullptr);
    const ShaderTextureValue& value = sheet.GetTextureValueAt(sheet.FindTexture(SheetName("_SheetNullTex")));
    EXPECT_EQ(0, value.textureID);
    EXPECT_EQ(0, value.dimension);
    EXPECT_EQ(kTexDimAny, value.declaredDimension);
    EXPECT_EQ(-1, value.defaultTextureName);
    ExpectSheetVector({1, 1, 0, 0}, SheetVectorAt(sheet, "_SheetNullTex_ST"), "_ST");
    ExpectSheetVector({1, 1, 1, 1}, SheetVectorAt(sheet, "_SheetNullTex_TexelSize"), "_TexelSize");
    ExpectSheetVector({1, 1, 0, 0}, SheetVectorAt(sheet, "_SheetNullTex_HDR"), "_HDR");

    // Clearing a set texture restores the texel size and decode vectors but leaves "_ST".
    const TextureBinding binding{12, kTexDimCube, 1, {0.5f, 0.5f, 2, 2}, {2, 1, 0, 0}};
    sheet.SetTextureFromID(SheetName("_SheetNullTex"), &binding);
    sheet.SetTextureScaleOffset(SheetName("_SheetNullTex"), 3, 3, 0, 0);
    ExpectSheetVector({0.5f, 0.5f, 2, 2}, SheetVectorAt(sheet, "_SheetNullTex_TexelSize"), "bound texel size");
    // With id 0 the size arguments are ignored: the texel size becomes {1, 1, 1, 1} and not {1, 1,
    // 8, 8}.
    sheet.SetTexture2DByID(SheetName("_SheetNullTex"), 0, 8, 8, 1, 1);
    EXPECT_EQ(0, sheet.GetTextureValueAt(sheet.FindTexture(SheetName("_SheetNullTex"))).textureID);
    ExpectSheetVector({1, 1, 1, 1}, SheetVectorAt(sheet, "_SheetNullTex_TexelSize"), "cleared texel size");
    ExpectSheetVector({1, 1, 0, 0}, SheetVectorAt(sheet, "_SheetNullTex_HDR"), "cleared decode");
    ExpectSheetVector({3, 3, 0, 0}, SheetVectorAt(sheet, "_SheetNullTex_ST"), "kept _ST");
    // Three auxiliary vectors and one texture: setting, clearing and scaling the same name again
    // reuses them.
    EXPECT_EQ(3 + 1, sheet.GetPropertyCount());
}

TEST(ShaderPropertySheet, ScaleOffsetSnapsValuesWithinAMillionth)
{
    ShaderPropertySheet sheet(kMemTest);
    sheet.SetTextureScaleOffset(SheetName("_SheetSnap"), 1.0000005f, 1, 0, 0.0000001f);
    const Vector4f snapped = SheetVectorAt(sheet, "_SheetSnap_ST");
    // The exact comparison is needed. 1.0000005f lies four float steps above 1, which
    // EXPECT_FLOAT_EQ would accept even if the value had not been snapped.
    EXPECT_EQ(1.0f, snapped.x);
    EXPECT_EQ(1.0f, snapped.y);
    EXPECT_EQ(0.0f, snapped.z);
    EXPECT_EQ(0.0f, snapped.w);
    // Component 2 is the x offset. The other three components keep their stored values.
    sheet.SetTextureScaleOffsetComponent(SheetName("_SheetSnap"), 2, 0.5f);
    ExpectSheetVector({1, 1, 0.5f, 0}, SheetVectorAt(sheet, "_SheetSnap_ST"), "component");
    sheet.SetTextureScaleOffset(SheetName("_SheetSnap"), 1.00001f, 1, 0, 0);
    // 1.00001 is ten times further from 1 than the snapping distance, so it must be kept exactly.
    EXPECT_EQ(1.00001f, SheetVectorAt(sheet, "_SheetSnap_ST").x);

    // A bare texture property has no "_ST" yet: the component starts from (1, 1, 0, 0).
    sheet.SetTextureProperty(SheetName("_SheetBare"), 3, kTexDim2D, 0);
    // SetTextureProperty adds the texture alone, so the lookup finds no vector until the component
    // setter below creates one and links it.
    EXPECT_EQ(-1, sheet.FindVector(SheetName("_SheetBare_ST")));
    sheet.SetTextureScaleOffsetComponent(SheetName("_SheetBare"), 0, 2.0f);
    ExpectSheetVector({2, 1, 0, 0}, SheetVectorAt(sheet, "_SheetBare_ST"), "bare");
}

TEST(ShaderPropertySheet, AMismatchedTextureDimensionIsReportedAndStored)
{
    ShaderPropertySheet sheet(kMemTest);
    const ShaderTextureDefault declared{kTexDimCube, GetPropertyID("white")};
    const int offset = sheet.AddTextureProperty(SheetName("_SheetCube"), &declared);
    EXPECT_EQ(static_cast<int32_t>(0xC0000000u), sheet.GetTextureValueAt(offset).defaultTextureName);
    LogCapture log;
    sheet.SetTexture2DByID(SheetName("_SheetCube"), 5, 4, 4, 0.25f, 0.25f);
    EXPECT_EQ(1u, log.CountOf("Error assigning 2D texture to cubemap texture property '_SheetCube': Dimensions must "
                              "match"));
    // The mismatch is only reported; the id is stored all the same, so callers can't take the
    // error as a refusal.
    EXPECT_EQ(5, sheet.GetTextureValueAt(offset).textureID);
    // The total stays at 1, so clearing can't pass on the 2D dimension: against a declared cubemap
    // that would be reported even with id 0, as the next test's table shows.
    sheet.SetTexture2DByID(SheetName("_SheetCube"), 0, 4, 4, 0.25f, 0.25f);
    EXPECT_EQ(1u, log.Count()); // no texture never mismatches
}

TEST(ShaderPropertySheet, TextureDimensionChecksFollowTheDeclaredDimension)
{
    struct Case
    {
        int32_t declared;
        int32_t id;
        int32_t dimension;
        const char* message; // null: silent
    };
    // The check looks at the dimension and not at the id: id 0 with a 2D dimension is reported
    // against a cubemap property, while id 0 with kTexDimNone is silent. A property declared
    // kTexDimAny accepts the dimensions tried here.
    const Case cases[] = {
        {kTexDim2D, 9, kTexDimCube,
         "Error assigning cubemap texture to 2D texture property '_SheetDimCheck': "
         "Dimensions must match"},
        {kTexDim3D, 9, kTexDimCubeArray,
         "Error assigning cubearray texture to 3D texture property '_SheetDimCheck': "
         "Dimensions must match"},
        {kTexDimCube, 0, kTexDim2D,
         "Error assigning 2D texture to cubemap texture property '_SheetDimCheck': "
         "Dimensions must match"},
        {kTexDim2D, 0, kTexDimNone, nullptr},
        {kTexDimCube, 0, kTexDimNone, nullptr},
        {kTexDim2D, 9, kTexDim2D, nullptr},
        {kTexDimAny, 9, kTexDimCube, nullptr},
        {kTexDimAny, 9, kTexDim3D, nullptr},
        {kTexDimAny, 9, kTexDim2DArray, nullptr},
    };
    for (const Case& c : cases)
    {
        ShaderTextureValue value;
        value.declaredDimension = c.declared;
        LogCapture log;
        // Set is static and works on a bare value, so the check can be tried without a sheet. The
        // name is used for the message.
        ShaderTextureValue::Set(value, c.id, c.dimension, 3, SheetName("_SheetDimCheck"));
        if (c.message != nullptr)
        {
            EXPECT_EQ(1u, log.CountOf(c.message)) << c.message;
            EXPECT_EQ(1u, log.Count());
        }
        else
        {
            EXPECT_EQ(0u, log.Count()) << c.declared << " " << c.dimension;
        }
        // Stored whatever the check says.
        EXPECT_EQ(c.id, value.textureID);
        EXPECT_EQ(c.dimension, value.dimension);
        // Set must leave the declared dimension alone, as later sets are checked against it.
        EXPECT_EQ(c.declared, value.declaredDimension);
        EXPECT_EQ(3, value.vrUsage);
    }
}

// The answer depends on entries waiting to be committed, not on names: the plain sheet holds a
// name that the dynamic sheet uses for a built-in and still answers false.
TEST(ShaderPropertySheet, OnlyADynamicSheetWithPendingEntriesHasBuiltinEntries)
{
    ShaderPropertySheet plain(kMemTest);
    plain.SetVector(SheetName("vanto_LODFade"), {1, 1, 0, 0}, 0);
    EXPECT_FALSE(plain.HasBuiltinEntries());

    DynamicPropertySheet dynamic(kMemTest);
    // Calling through the base type checks that the override is reached by virtual dispatch, as in
    // code that only knows ShaderPropertySheet.
    const ShaderPropertySheet& asBase = dynamic;
    EXPECT_FALSE(asBase.HasBuiltinEntries());
    const Vector4f fade{0.5f, 0.5f, 0, 0};
    ASSERT_TRUE(dynamic.AddDynamicEntry(kShaderPropVector, SheetName("vanto_LODFade"), &fade, sizeof fade));
    EXPECT_TRUE(asBase.HasBuiltinEntries());
    dynamic.ClearAll();
    EXPECT_FALSE(asBase.HasBuiltinEntries());
    EXPECT_EQ(0, dynamic.GetPropertyCount());
    EXPECT_EQ(0u, dynamic.GetValueBytes());
}

TEST(ShaderPropertySheet, HashesFollowContentAndOrder)
{
    ShaderPropertySheet empty(kMemTest);
    EXPECT_EQ(0u, empty.ComputeHash());
    EXPECT_EQ(0u, empty.GetLayoutHash());

    ShaderPropertySheet a(kMemTest);
    ShaderPropertySheet b(kMemTest);
    a.SetFloat(SheetName("_SheetHashA"), 0, 1.0f);
    a.SetVector(SheetName("_SheetHashB"), {1, 2, 3, 4}, 0);
    b.SetFloat(SheetName("_SheetHashA"), 0, 1.0f);
    b.SetVector(SheetName("_SheetHashB"), {1, 2, 3, 4}, 0);
    EXPECT_NE(0u, a.ComputeHash());
    EXPECT_EQ(a.ComputeHash(), b.ComputeHash());
    // GetLayoutHash returns a cached value, so this comparison is meaningful only because
    // ComputeHash ran on both sheets just above.
    EXPECT_EQ(a.GetLayoutHash(), b.GetLayoutHash());

    b.SetVector(SheetName("_SheetHashB"), {1, 2, 3, 5}, 0);
    EXPECT_EQ(a.GetHash(), b.GetHash()); // stale until recomputed
    EXPECT_NE(a.GetHash(), b.ComputeHash());
    // Only a value changed, from 4 to 5, so the content hash differs while the layout hash stays
    // equal.
    EXPECT_EQ(a.GetLayoutHash(), b.GetLayoutHash());

    ShaderPropertySheet reordered(kMemTest);
    reordered.SetVector(SheetName("_SheetHashB"), {1, 2, 3, 4}, 0);
    reordered.SetFloat(SheetName("_SheetHashA"), 0, 1.0f);
    // Both sheets list the float before the vector, as sections have a fixed order, but values lie
    // in the order they were added. In the first sheet the float is at offset 0 and the vector at
    // 4; here the vector is at 0 and the float at 16. Equal content added in another order
    // therefore hashes differently.
    EXPECT_NE(a.GetHash(), reordered.ComputeHash());

    a.Clear(true);
    // Clear resets both cached hashes itself, so no ComputeHash is needed to get 0 for an emptied
    // sheet.
    EXPECT_EQ(0u, a.GetHash());
    EXPECT_EQ(0u, a.GetLayoutHash());
    EXPECT_EQ(0, a.GetPropertyCount());
    EXPECT_EQ(-1, a.FindFloat(SheetName("_SheetHashA")));
}

TEST(ShaderPropertySheet, CopiesAreIndependentAndShareNothing)
{
    // Created on the heap because its lifetime is counted: it starts with one reference, AddRef
    // makes two, and the two Release calls at the end give them back. No explicit delete may
    // follow.
    ShaderPropertySheet* shared = VANTO_NEW(ShaderPropertySheet, kMemTest)(kMemTest);
    shared->SetVector(SheetName("_SheetShared"), {1, 1, 1, 1}, 0);
    shared->ComputeHash();
    shared->AddRef();
    EXPECT_EQ(2, shared->GetRefCount());

    ShaderPropertySheet copy(kMemTest, *shared);
    // The reference count belongs to the object and is not copied: the source has 2, the copy
    // starts at 1. The cached hash is copied, so it is equal without being recomputed.
    EXPECT_EQ(1, copy.GetRefCount());
    EXPECT_EQ(shared->GetHash(), copy.GetHash());
    copy.SetVector(SheetName("_SheetShared"), {2, 2, 2, 2}, 0);
    ExpectSheetVector({1, 1, 1, 1}, SheetVectorAt(*shared, "_SheetShared"), "source");
    ExpectSheetVector({2, 2, 2, 2}, SheetVectorAt(copy, "_SheetShared"), "copy");
    shared->Release();
    shared->Release();
}

TEST(ShaderPropertySheet, SerializedFormIsReadInPlaceWithEqualLookupsAndHashes)
{
    ShaderPropertySheet source(kMemTest);
    source.SetFloat(SheetName("_SheetWireFloat"), 0, 0.5f);
    source.SetVector(SheetName("_SheetWireVector"), {1, 2, 3, 4}, 0);
    source.SetTexture2DByID(SheetName("_SheetWireTex"), 3, 16, 16, 1.0f / 16, 1.0f / 16);
    source.SetMatrix(SheetName("_SheetWireMatrix"), Matrix4x4f(), 0);
    const float floats[3] = {7, 8, 9};
    source.SetArrayProperty(SheetName("_SheetWireArray"), kShaderPropFloat, floats, 4, 3);
    source.ComputeHash();

    // The stream is 24 bytes of section starts, 8 bytes per property for its name and descriptor,
    // the values, and 8 bytes for the two hashes. Words are used as storage so that the reader
    // gets 4-byte aligned memory.
    std::vector<uint32_t> stream(source.GetSerializedSize() / 4 + 1);
    ASSERT_EQ(0u, source.GetSerializedSize() % 4);
    source.WriteSerialized(stream.data());

    ShaderPropertySheet worker(kMemTest);
    worker.SetFloat(SheetName("_SheetWorkerOwn"), 0, 1.0f); // owned memory is freed first
    // The sheet now points into the stream instead of owning a copy, so the stream must neither be
    // resized nor destroyed while the sheet is in use.
    ASSERT_TRUE(worker.ReadSerializedInPlace(stream.data(), source.GetSerializedSize()));
    EXPECT_EQ(source.GetPropertyCount(), worker.GetPropertyCount());
    EXPECT_EQ(source.GetHash(), worker.GetHash());
    EXPECT_EQ(source.GetLayoutHash(), worker.GetLayoutHash());
    // The hash read from the stream was only taken over; recomputing it over the viewed arrays
    // shows that they hold the same content.
    EXPECT_EQ(source.GetHash(), worker.ComputeHash());
    EXPECT_EQ(-1, worker.FindFloat(SheetName("_SheetWorkerOwn")));
    for (const char* name : {"_SheetWireFloat", "_SheetWireArray"})
        EXPECT_EQ(source.FindFloat(SheetName(name)), worker.FindFloat(SheetName(name))) << name;
    ExpectSheetVector({1, 2, 3, 4}, SheetVectorAt(worker, "_SheetWireVector"), "vector");
    EXPECT_EQ(3, worker.GetTextureValueAt(worker.FindTexture(SheetName("_SheetWireTex"))).textureID);
    const int array = worker.FindPropertyIndex(SheetName("_SheetWireArray"), kShaderPropFloat);
    EXPECT_EQ(9.0f, worker.GetFloatArrayAt(array)[2]);
    // The worker's values are the stream's bytes.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(stream.data()) + 24 + 8 * worker.GetPropertyCount(),
              worker.GetValueData());
    // Lets go of the view. The bytes belong to the stream, so the sheet must not free them.
    worker.Clear(false);
}

TEST(ShaderPropertySheet, InconsistentSerializedBytesAreRefused)
{
    ShaderPropertySheet source(kMemTest);
    source.SetVector(SheetName("_SheetBadVector"), {1, 2, 3, 4}, 0);
    std::vector<uint32_t> good(source.GetSerializedSize() / 4);
    source.WriteSerialized(good.data());
    const size_t size = source.GetSerializedSize();

    struct Case
    {
        const char* label;
        size_t wordIndex; // which word to damage (size: none)
        uint32_t value;
        size_t size;
    };
    // The good stream has 14 words (56 bytes): 0 to 5 are section starts, 6 the name, 7 the
    // descriptor, 8 to 11 the vector, 12 and 13 the hashes. A total of 1000 properties would need
    // 8000 bytes for names and descriptors alone. Offset 4 makes the 16-byte vector end at 20 of
    // 16 value bytes, and an array size of 2 at offset 0 asks for 32.
    const Case cases[] = {
        {"empty", 0, 0, 0},
        {"cut short", 0, 0, 28},
        {"first start not zero", 0, 1, size},
        {"starts going down", 2, 0, size},
        {"count beyond the bytes", 5, 1000, size},
        {"value past the end", 7, 4, size},
        {"array past the end", 7, 2u << 20, size},
    };
    for (const Case& c : cases)
    {
        std::vector<uint32_t> bytes = good;
        // Only cases with the full length damage a word. The two short ones keep the bytes intact
        // and fail through the length passed in.
        if (c.size == size)
            bytes[c.wordIndex] = c.value;
        ShaderPropertySheet worker(kMemTest);
        EXPECT_FALSE(worker.ReadSerializedInPlace(bytes.data(), c.size)) << c.label;
        EXPECT_EQ(0, worker.GetPropertyCount()) << c.label;
    }
    ShaderPropertySheet worker(kMemTest);
    // The undamaged stream is accepted, so the refusals above come from the damage alone.
    EXPECT_TRUE(worker.ReadSerializedInPlace(good.data(), size));

    // A value inside the bytes but off its 4-byte alignment would be read through a misaligned float.
    ShaderPropertySheet floats(kMemTest);
    floats.SetFloat(SheetName("_SheetBadFloatA"), 0, 1.0f);
    floats.SetFloat(SheetName("_SheetBadFloatB"), 0, 2.0f);
    std::vector<uint32_t> misaligned(floats.GetSerializedSize() / 4);
    floats.WriteSerialized(misaligned.data());
    // Words 6 and 7 are the two names, so word 8 is the first descriptor. A float at offset 2 ends
    // at byte 6 of 8, so a range check alone would let it pass.
    misaligned[6 + 2] = 2; // the first descriptor: offset 2 of 8 value bytes
    EXPECT_FALSE(worker.ReadSerializedInPlace(misaligned.data(), floats.GetSerializedSize()));
    // The sheet was viewing the good stream before, so a refused read also has to drop what was
    // there.
    EXPECT_EQ(0, worker.GetPropertyCount());

    // Value bytes that are not whole words would put the next property added off its alignment.
    std::vector<uint8_t> written(floats.GetSerializedSize());
    floats.WriteSerialized(written.data());
    // The last 8 bytes are the hashes, so inserting in front of them makes the value section 10
    // bytes long while both descriptors remain valid.
    written.insert(written.end() - 8, {0, 0});
    // Rounds 58 bytes up to 15 words, so the copy is aligned and the refusal can only be due to
    // the odd length.
    std::vector<uint32_t> ragged((written.size() + 3) / 4);
    std::memcpy(ragged.data(), written.data(), written.size());
    EXPECT_FALSE(worker.ReadSerializedInPlace(ragged.data(), written.size()));
}

TEST(ShaderPropertySheet, ANewArrayOfNarrowElementsHoldsWholeElementsAndTravels)
{
    ShaderPropertySheet sheet(kMemTest);
    const float three[3] = {1, 2, 3};
    // Three floats given as a vector array of 3, and a float array given a zero element size.
    sheet.SetArrayProperty(SheetName("_SheetNarrowVectors"), kShaderPropVector, three, sizeof(float), 3);
    sheet.SetArrayProperty(SheetName("_SheetZeroSized"), kShaderPropFloat, three, 0, 2);
    sheet.SetFloat(SheetName("_SheetAfterNarrow"), 0, 5.0f);
    // Storage follows the section's element size and not the one passed in: three vectors take 48
    // bytes although only 12 were supplied, two floats take 8, and the single float 4, which makes
    // 60.
    EXPECT_EQ(3u * 16 + 2 * 4 + 4, sheet.GetValueBytes());
    for (int i = 0; i < sheet.GetPropertyCount(); ++i)
        EXPECT_EQ(0u, ShaderPropOffset(sheet.GetDescriptorAt(i)) % 4) << i;
    const int vectors = sheet.FindPropertyIndex(SheetName("_SheetNarrowVectors"), kShaderPropVector);
    // The 12 source bytes fill x, y and z of the first element; the rest of the array is zeroed so
    // that no undefined bytes reach the hash or the stream.
    ExpectSheetVector({1, 2, 3, 0}, sheet.GetVectorArrayAt(vectors)[0], "first element");
    ExpectSheetVector({0, 0, 0, 0}, sheet.GetVectorArrayAt(vectors)[2], "last element");
    sheet.ComputeHash();

    std::vector<uint32_t> stream(sheet.GetSerializedSize() / 4);
    sheet.WriteSerialized(stream.data());
    ShaderPropertySheet worker(kMemTest);
    ASSERT_TRUE(worker.ReadSerializedInPlace(stream.data(), sheet.GetSerializedSize()));
    EXPECT_EQ(sheet.GetHash(), worker.ComputeHash());
    EXPECT_FLOAT_EQ(5.0f,
                    worker.GetFloatAt(worker.FindPropertyIndex(SheetName("_SheetAfterNarrow"), kShaderPropFloat)));
    worker.Clear(false);
}

TEST(ShaderPropertySheet, GrowthPastOneMebibyteIsRefusedAndLeavesTheSheetAsItWas)
{
    ShaderPropertySheet sheet(kMemTest);
    // 16 arrays of 1023 matrices (65472 bytes each) fill 1047552 of the 1048576 bytes.
    for (int i = 0; i < 16; ++i)
    {
        const std::string name = "_SheetFull" + std::to_string(i);
        sheet.AddArrayProperty(SheetName(name.c_str()), kShaderPropMatrix, 1023);
    }
    ASSERT_EQ(1047552u, sheet.GetValueBytes());
    // 1048576 - 1047552 leaves 1024 bytes, which 256 floats fill exactly. The limit is inclusive,
    // so this must still succeed.
    sheet.SetArrayProperty(SheetName("_SheetLast"), kShaderPropFloat, nullptr, 4, 256); // exactly 1 MiB
    ASSERT_EQ(1u << 20, sheet.GetValueBytes());
    const uint32_t hash = sheet.ComputeHash();
    const int count = sheet.GetPropertyCount();

    LogCapture log;
    sheet.SetFloat(SheetName("_SheetOneTooMany"), 0, 1.0f);
    sheet.SetTexture2DByID(SheetName("_SheetTooManyTex"), 1, 1, 1, 1, 1);
    EXPECT_EQ(-1, sheet.SetArrayProperty(SheetName("_SheetTooManyArray"), kShaderPropFloat, nullptr, 4, 2));
    // Three refused calls give three messages. The texture setter must therefore stop once the
    // property itself doesn't fit, without trying and reporting its auxiliary vectors too.
    EXPECT_EQ(3u, log.Count());
    EXPECT_EQ(1u, log.CountOf("Property (_SheetOneTooMany) does not fit: a shader property sheet holds at most 1 MiB "
                              "of values (1048576 in use, 4 more asked for)."));
    EXPECT_EQ(count, sheet.GetPropertyCount());
    EXPECT_EQ(1u << 20, sheet.GetValueBytes());
    // Recomputed, not read from the cache, so an entry or value left behind by a refused call
    // would show up here.
    EXPECT_EQ(hash, sheet.ComputeHash());
    EXPECT_EQ(-1, sheet.FindFloat(SheetName("_SheetOneTooMany")));

    // Writes to existing properties still work.
    const float one = 1.0f;
    // Overwriting needs no new bytes, so a full sheet still accepts it. One element is written
    // into the existing array of 256.
    sheet.SetArrayProperty(SheetName("_SheetLast"), kShaderPropFloat, &one, 4, 1);
    EXPECT_EQ(1.0f, sheet.GetFloatArrayAt(sheet.FindPropertyIndex(SheetName("_SheetLast"), kShaderPropFloat))[0]);
}

TEST(ShaderPropertySheet, CopyingATextureBringsItsAuxiliaryVectors)
{
    ScopedActiveColorSpace linear(1);
    ShaderPropertySheet source(kMemTest);
    source.SetTexture2DByID(SheetName("_SheetGrab"), 21, 128, 64, 1.0f / 128, 1.0f / 64);
    source.SetTextureScaleOffset(SheetName("_SheetGrab"), 1, -1, 0, 1);

    ShaderPropertySheet global(kMemTest);
    // The target already has one of the auxiliary vectors, with a gamma mark, so the copy has to
    // find and overwrite it by name instead of adding another.
    global.SetVector(SheetName("_SheetGrab_HDR"), {0.5f, 0.5f, 0.5f, 0.5f}, kShaderPropFlagSRGB);
    global.CopyTextureProperty(SheetName("_SheetGrab"), source);
    const ShaderTextureValue& copied = global.GetTextureValueAt(global.FindTexture(SheetName("_SheetGrab")));
    EXPECT_EQ(21, copied.textureID);
    EXPECT_EQ(kTexDim2D, copied.dimension);
    ExpectSheetVector({1, -1, 0, 1}, SheetVectorAt(global, "_SheetGrab_ST"), "_ST");
    ExpectSheetVector({1.0f / 128, 1.0f / 64, 128, 64}, SheetVectorAt(global, "_SheetGrab_TexelSize"), "_TexelSize");
    // Stored values are copied as stored, not converted a second time.
    ExpectSheetVector({1, 1, 0, 0}, SheetVectorAt(global, "_SheetGrab_HDR"), "_HDR");
    // Cached auxiliary indices refer to the source's vector section. Here \"_HDR\" was added
    // first, so the positions differ, and a copied index could send this write to the wrong
    // vector. The indices have to be resolved again by name.
    global.SetTextureScaleOffset(SheetName("_SheetGrab"), 2, 2, 0, 0);
    ExpectSheetVector({2, 2, 0, 0}, SheetVectorAt(global, "_SheetGrab_ST"), "relinked by name");
    EXPECT_EQ(4, global.GetPropertyCount());
}

TEST(ShaderPropertySheet, DynamicEntriesJoinTheEndOfTheirSectionsInOrder)
{
    DynamicPropertySheet sheet(kMemTest);
    sheet.SetFloat(SheetName("_SheetDynF"), 0, 1.0f);
    sheet.SetVector(SheetName("_SheetDynV"), {1, 1, 1, 1}, 0);
    sheet.SetMatrix(SheetName("_SheetDynM"), Matrix4x4f(), 0);
    sheet.SetBuffer(SheetName("_SheetDynB"), 4, 0);
    EXPECT_FALSE(sheet.HasBuiltinEntries());

    const Vector4f v1{2, 2, 2, 2};
    const Vector4f v2{3, 3, 3, 3};
    const float f = 5.0f;
    EXPECT_TRUE(sheet.AddDynamicEntry(kShaderPropVector, SheetName("vanto_SHAr"), &v1, sizeof v1));
    EXPECT_TRUE(sheet.AddDynamicEntry(kShaderPropFloat, SheetName("_SheetDynF2"), &f, sizeof f));
    EXPECT_TRUE(sheet.AddDynamicEntry(kShaderPropVector, SheetName("vanto_SHAg"), &v2, sizeof v2));
    // Textures can't be added as dynamic entries; the call refuses and leaves nothing pending, as
    // the count of 7 after the commit confirms.
    EXPECT_FALSE(sheet.AddDynamicEntry(kShaderPropTexture, SheetName("_SheetDynT"), &v2, sizeof v2));
    EXPECT_TRUE(sheet.HasBuiltinEntries());
    // Pending entries are not part of the sections yet, so lookups can't see them before the
    // commit.
    EXPECT_EQ(-1, sheet.FindVector(SheetName("vanto_SHAr")));

    // Moves each pending entry to the end of its type's section, keeping the order in which
    // entries of one type were added, and leaves none pending.
    sheet.CommitDynamicEntries();
    EXPECT_FALSE(sheet.HasBuiltinEntries());
    EXPECT_EQ(7, sheet.GetPropertyCount());
    // Two floats put the vectors at 2, three vectors put the matrix at 5, and one matrix with no
    // textures puts the buffers at 6.
    EXPECT_EQ(2, sheet.GetSectionStart(kShaderPropVector));
    EXPECT_EQ(5, sheet.GetSectionStart(kShaderPropMatrix));
    EXPECT_EQ(6, sheet.GetSectionStart(kShaderPropBuffer));
    const int32_t expected[] = {GetPropertyID("_SheetDynF"), GetPropertyID("_SheetDynF2"), GetPropertyID("_SheetDynV"),
                                GetPropertyID("vanto_SHAr"), GetPropertyID("vanto_SHAg"),  GetPropertyID("_SheetDynM"),
                                GetPropertyID("_SheetDynB")};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(expected[i], sheet.GetNameAt(i)) << i;
    ExpectSheetVector(v2, SheetVectorAt(sheet, "vanto_SHAg"), "committed");
    EXPECT_FLOAT_EQ(5.0f, sheet.GetFloatAt(1));
    // The commit shifted the buffer's index from 3 to 6, and the lookup must still lead to its own
    // value.
    EXPECT_EQ(4, *reinterpret_cast<const int32_t*>(sheet.GetValueData() + sheet.FindBuffer(SheetName("_SheetDynB"))));
}
// A built-in set twice before the sheet goes to the device (a loop's zero ambient, then a node's) must reach the
// device with its last value: lookups take a name's first entry, so the second value replaces the first in place.
TEST(ShaderPropertySheet, ADynamicEntrySetAgainBeforeTheCommitKeepsItsLastValue)
{
    DynamicPropertySheet sheet(kMemTest);
    const Vector4f zero{0, 0, 0, 0};
    const Vector4f lit{0.65f, 0.1f, 0.2f, 1.0f};
    const Vector4f other{7, 7, 7, 7};
    EXPECT_TRUE(sheet.SetDynamicEntry(kShaderPropVector, SheetName("vanto_SHAr"), &zero, sizeof zero));
    EXPECT_TRUE(sheet.SetDynamicEntry(kShaderPropVector, SheetName("vanto_SHAg"), &other, sizeof other));
    // Another entry was added in between, so the value has to be replaced in the entry with this
    // name and not simply in the latest one.
    EXPECT_TRUE(sheet.SetDynamicEntry(kShaderPropVector, SheetName("vanto_SHAr"), &lit, sizeof lit));
    // The pending value has 16 bytes and 4 are offered. A size that doesn't match is refused, and
    // the earlier value stays.
    EXPECT_FALSE(sheet.SetDynamicEntry(kShaderPropVector, SheetName("vanto_SHAr"), &lit, sizeof(float)));
    sheet.CommitDynamicEntries();
    // Two entries for three accepted sets: the repeated name must not be committed twice, since a
    // lookup would stop at the first, stale one.
    EXPECT_EQ(2, sheet.GetPropertyCount());
    ExpectSheetVector(lit, SheetVectorAt(sheet, "vanto_SHAr"), "set twice");
    ExpectSheetVector(other, SheetVectorAt(sheet, "vanto_SHAg"), "set once");
}
} // namespace
