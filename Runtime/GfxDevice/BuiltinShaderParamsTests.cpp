/*
 * Checks the built-in parameter tables and the shader source text helpers, mostly through lists of
 * cases run by one loop. The parameter tests call neither Init nor Cleanup: the name tables must
 * already exist when they start, which the first test asserts. Output arguments are preset to
 * values that a correct result would not leave or produce, so a missing or unwanted write shows
 * up. The literal indices guard the order of the name lists, which the compile-time size checks
 * cannot do.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderSourceUtility.h"

namespace
{
using BuiltinFinder = bool (*)(const char*, int*);

// Runs all four finders over primary names, aliases, array names without a digit and near misses
// such as a wrong case, a cut-off name or an element past the end.
TEST(BuiltinShaderParams, LookupsFindNamesAliasesAndArrayNames)
{
    ASSERT_TRUE(BuiltinParamNames::Exist());
    struct Case
    {
        BuiltinFinder find;
        const char* name;
        int index; // -1: not found
    };
    const Case cases[] = {
        {FindBuiltinVectorParam, "vanto_LightColor0", 0},
        {FindBuiltinVectorParam, "vanto_StereoEyeIndex", 109},
        {FindBuiltinVectorParam, "_ProjectionParams", 38},
        {FindBuiltinVectorParam, "glstate_light3_spotDirection", 19},
        {FindBuiltinVectorParam, "vanto_CameraWorldClipPlanes", 85},
        {FindBuiltinVectorParam, "_ShadowOffsets", 45},
        {FindBuiltinVectorParam, "vanto_lightcolor0", -1}, // exact case only
        {FindBuiltinVectorParam, "vanto_LightColor", 0},
        {FindBuiltinVectorParam, "vanto_LightColor8", -1},
        {FindBuiltinVectorParam, "", -1},
        {FindBuiltinMatrixParam, "glstate_matrix_projection", 0},
        {FindBuiltinMatrixParam, "vanto_WorldToShadow", 6},
        {FindBuiltinMatrixParam, "_World2Shadow", 6},
        {FindBuiltinMatrixParam, "vanto_World2Shadow3", 9},
        {FindBuiltinMatrixParam, "_LightMatrix0", 15},
        {FindBuiltinMatrixParam, "vanto_ProbeVolumeWorldToObject", 18},
        {FindBuiltinMatrixParam, "glstate_matrix_mvp", -1}, // a per-instance matrix, not a block matrix
        {FindBuiltinTextureParam, "white", 0},
        {FindBuiltinTextureParam, "greyscaleRamp", 6},
        {FindBuiltinTextureParam, "vanto_ProbeVolumeSH", 21},
        {FindBuiltinTextureParam, "whit", -1},
        {FindBuiltinInstanceMatrixParam, "_Object2World", 2},
        {FindBuiltinInstanceMatrixParam, "glstate_matrix_invtrans_modelview0", 5},
    };
    for (const Case& c : cases)
    {
        // -7 is neither a valid index nor the not-found mark of the cases, so finding it again
        // proves that a failed lookup left the variable alone.
        int index = -7;
        EXPECT_EQ(c.index >= 0, c.find(c.name, &index)) << c.name;
        EXPECT_EQ(c.index >= 0 ? c.index : -7, index) << c.name;
    }
    // A null index pointer asks only whether the name exists.
    EXPECT_TRUE(FindBuiltinVectorParam("_Time", nullptr));
}

TEST(BuiltinShaderParams, ArrayEntriesSetTheSizeAtTheirFirstIndex)
{
    int index = -1;
    ASSERT_TRUE(FindBuiltinMatrixParam("vanto_WorldToShadow", &index));
    EXPECT_EQ(4, GetBuiltinMatrixArraySize(index));
    // Index 7 lies inside the array that starts at 6, yet answers 1: the size belongs to the first
    // element alone. Vector index 1 below is the same case.
    EXPECT_EQ(1, GetBuiltinMatrixArraySize(7));
    EXPECT_EQ(8, GetBuiltinVectorArraySize(0));
    EXPECT_EQ(8, GetBuiltinVectorArraySize(24));
    EXPECT_EQ(4, GetBuiltinVectorArraySize(45));
    EXPECT_EQ(4, GetBuiltinVectorArraySize(53));
    EXPECT_EQ(6, GetBuiltinVectorArraySize(85));
    EXPECT_EQ(1, GetBuiltinVectorArraySize(1));
    EXPECT_EQ(1, GetBuiltinVectorArraySize(109));
}

// Tests both sides of each upper limit, such as 109 and 110 for vectors, and -1 for the lower one.
TEST(BuiltinShaderParams, NamesByIndexAnswerNoninitOutsideTheirTable)
{
    EXPECT_STREQ("<noninit>", GetBuiltinMatrixParamName(19));
    EXPECT_STREQ("<noninit>", GetBuiltinMatrixParamName(-1));
    EXPECT_STREQ("vanto_ProbeVolumeWorldToObject", GetBuiltinMatrixParamName(18));
    EXPECT_STREQ("vanto_StereoEyeIndex", GetBuiltinVectorParamName(109));
    EXPECT_STREQ("<noninit>", GetBuiltinVectorParamName(110));
    EXPECT_STREQ("glstate_matrix_mvp", GetBuiltinInstanceMatrixParamName(0));
    EXPECT_STREQ("<noninit>", GetBuiltinInstanceMatrixParamName(6));
    EXPECT_STREQ("vanto_ProbeVolumeSH", GetBuiltinTexEnvParamName(21));
    EXPECT_STREQ("<noninit>", GetBuiltinTexEnvParamName(22));
}

// Goes from index to name and back. It would fail if an alias or array entry reused a primary name
// for another index, or if the sort and the search disagreed on the order.
TEST(BuiltinShaderParams, EveryPrimaryNameFindsItsOwnIndex)
{
    for (int i = 0; i < kBuiltinVectorCount; ++i)
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinVectorParam(GetBuiltinVectorParamName(i), &index));
        EXPECT_EQ(i, index);
    }
    for (int i = 0; i < kBuiltinMatrixCount; ++i)
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinMatrixParam(GetBuiltinMatrixParamName(i), &index));
        EXPECT_EQ(i, index);
    }
    for (int i = 0; i < kBuiltinTextureCount; ++i)
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinTextureParam(GetBuiltinTexEnvParamName(i), &index));
        EXPECT_EQ(i, index);
    }
}

TEST(BuiltinShaderParams, RegisteringAPerInstanceMatrixFillsOnlyItsSlot)
{
    BuiltinMatrixParam records[kBuiltinInstanceMatrixCount];
    // The name is an alias of slot 3, while 12 is the index to be stored, so mixing up the two
    // would be noticed.
    EXPECT_TRUE(RegisterBuiltinInstanceMatrixParam(records, "_World2Object", 12, 4, 4, 0x400003, true));
    EXPECT_EQ(12, records[kBuiltinInstanceMatrixWorldToObject].index);
    EXPECT_EQ(4, records[kBuiltinInstanceMatrixWorldToObject].rows);
    EXPECT_EQ(4, records[kBuiltinInstanceMatrixWorldToObject].cols);
    EXPECT_EQ(0x400003, records[kBuiltinInstanceMatrixWorldToObject].constantBufferKey);
    EXPECT_TRUE(records[kBuiltinInstanceMatrixWorldToObject].asVectorArray);
    // vanto_MatrixV is a built-in matrix but not a per-instance one, so it is refused.
    EXPECT_FALSE(RegisterBuiltinInstanceMatrixParam(records, "vanto_MatrixV", 1, 4, 4, 0, false));
    for (int slot = 0; slot < kBuiltinInstanceMatrixCount; ++slot)
    {
        // Slot 3 alone may be taken. This also shows that a new record starts out free and that
        // the refused call wrote nothing.
        EXPECT_EQ(slot != kBuiltinInstanceMatrixWorldToObject, records[slot].IsFree()) << slot;
    }
}

TEST(ShaderSourceUtility, ArrayUniformNamesNeedFourCharactersOrAnArraySize)
{
    struct Case
    {
        const char* name;
        int arraySize;
        bool result;
        bool endsWithIndex0;
    };
    // "a[0]" has the four characters needed to count as an array by its suffix, while "[0]" has
    // three and passes only with an array size above 1. Even then it is not reported as ending
    // with index 0.
    const Case cases[] = {
        {"a[0]", 1, true, true},   {"[0]", 1, false, false},     {"[0]", 2, true, false},
        {"a[1]", 1, false, false}, {"lights[0]", 0, true, true}, {"a", 4, true, false},
    };
    for (const Case& c : cases)
    {
        // Starts as the opposite of the expected value, so the check passes only if the function
        // writes the flag, including when it returns false.
        bool endsWithIndex0 = !c.endsWithIndex0;
        EXPECT_EQ(c.result,
                  IsArrayUniformName(c.name, static_cast<int>(std::strlen(c.name)), c.arraySize, &endsWithIndex0))
            << c.name;
        EXPECT_EQ(c.endsWithIndex0, endsWithIndex0) << c.name;
    }
    EXPECT_TRUE(IsArrayUniformName("b[0]", 4, 1, nullptr));
}

// A body starts directly after the symbol, so it keeps that line's newline, and it ends before the
// matching #endif. The newline after #endif goes with the block: "A\n#ifdef
// VERTEX\nv();\n#endif\nB\n" leaves "A\nB\n". Several bodies are joined in source order. Nested
// #if, #ifdef and #ifndef are counted so that their #endif does not close the block, and a block
// without an end stays in the remainder.
TEST(ShaderSourceUtility, ExtractIfdefBlocksTakesTopLevelBlocksOfTheSymbolOnly)
{
    struct Case
    {
        const char* label;
        const char* symbol;
        std::string source;
        std::string body;
        std::string remainder;
    };
    const Case cases[] = {
        {"missing symbol", "VERTEX", "#version 100\nvoid main(){}\n", "", "#version 100\nvoid main(){}\n"},
        {"one block", "VERTEX", "A\n#ifdef VERTEX\nv();\n#endif\nB\n", "\nv();\n", "A\nB\n"},
        {"longer name with the same prefix", "VERTEX", "#ifdef VERTEXLIT\nx\n#endif\n", "",
         "#ifdef VERTEXLIT\nx\n#endif\n"},
        {"longer name first, then the symbol", "VERTEX", "#ifdef VERTEXLIT\nx\n#endif\n#ifdef VERTEX\ny\n#endif\n",
         "\ny\n", "#ifdef VERTEXLIT\nx\n#endif\n"},
        {"symbol at the very end", "VERTEX", "code\n#ifdef VERTEX", "", "code\n#ifdef VERTEX"},
        {"nested conditionals stay in the body", "VERTEX", "#ifdef VERTEX\n#if A\na\n#else\nb\n#endif\nc\n#endif\nz",
         "\n#if A\na\n#else\nb\n#endif\nc\n", "z"},
        {"nested ifdef and ifndef", "VERTEX", "#ifdef VERTEX\n#ifdef A\n#ifndef B\n#endif\n#endif\n#endif\nrest",
         "\n#ifdef A\n#ifndef B\n#endif\n#endif\n", "rest"},
        {"two blocks", "F", "p\n#ifdef F\n1\n#endif\nq\n#ifdef F\t2\n#endif\nr", "\n1\n\t2\n", "p\nq\nr"},
        {"unterminated block is not taken", "F", "p\n#ifdef F\n1\n", "", "p\n#ifdef F\n1\n"},
        {"blocks back to back", "F", "#ifdef F\n1\n#endif#ifdef F\n2\n#endif\n", "\n1\n\n2\n", ""},
        {"empty source", "F", "", "", ""},
    };
    for (const Case& c : cases)
    {
        // The old text must be replaced even when nothing remains, as with an empty source.
        EngineString remainder = "stale";
        const EngineString body = ExtractIfdefBlocks(c.symbol, c.source, &remainder);
        EXPECT_EQ(c.body, std::string(body)) << c.label;
        EXPECT_EQ(c.remainder, std::string(remainder)) << c.label;
        // Passing null for the remainder must not change the extracted body.
        EXPECT_EQ(c.body, std::string(ExtractIfdefBlocks(c.symbol, c.source, nullptr))) << c.label;
    }
}

TEST(ShaderSourceUtility, ToUpperChangesOnlyAsciiLetters)
{
    // The last two bytes are one non-ASCII character in UTF-8; changing either of them would
    // damage it, so bytes outside a to z pass through as they are.
    EXPECT_EQ("ABC_XYZ 09\xC3\xA9", std::string(ToUpper("abc_XyZ 09\xC3\xA9")));
    EXPECT_EQ("", std::string(ToUpper("")));
}
} // namespace
