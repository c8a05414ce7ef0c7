/*
 * Checks the font engine against FreeType driven directly: RenderGlyph and a separate library
 * render the same character, and the bitmaps and metrics are compared. Other tests fill face
 * caches by hand to pin the search order, or count platform lookups and log messages to show that
 * answers are remembered and failures reported. The lookup counter belongs to the process, so the
 * tests compare its value before and after a step and not with a fixed number.
 */
#include "Runtime/TextRendering/FontEngine.h"

#include <cstring>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FontTestSupport.h"
#include "Testing/LogCapture.h"

namespace TextRendering
{
namespace
{
// FreeType's own render of one character, for comparison byte for byte.
struct ReferenceGlyph
{
    int width = 0, rows = 0, left = 0, top = 0;
    float advance = 0.0f;
    std::vector<uint8_t> pixels;
};

// Has a FreeType library of its own, so its faces share no size or transform with the engine's. It
// holds one face at a time, and each Render replaces it.
class ReferenceRenderer
{
public:
    ReferenceRenderer() { FT_Init_FreeType(&m_Library); }
    ~ReferenceRenderer()
    {
        if (m_Face != nullptr)
            FT_Done_Face(m_Face);
        FT_Done_FreeType(m_Library);
    }

    bool Render(const char* path, uint32_t character, int size, FT_Fixed xx, FT_Fixed xy, FT_Int32 flags,
                ReferenceGlyph& out)
    {
        if (m_Face != nullptr)
            FT_Done_Face(m_Face);
        m_Face = nullptr;
        if (FT_New_Face(m_Library, path, 0, &m_Face) != 0)
            return false;
        FT_Matrix matrix{xx, xy, 0, 65536};
        FT_Set_Transform(m_Face, &matrix, nullptr);
        FT_Set_Char_Size(m_Face, 0, size * 64, 72, 72);
        // FT_LOAD_RENDER renders in the mode held in the target bits of the flags, so the engine's
        // own load flags can be passed in unchanged.
        if (FT_Load_Char(m_Face, character, flags | FT_LOAD_RENDER) != 0)
            return false;
        FT_Bitmap& bitmap = m_Face->glyph->bitmap;
        out.width = static_cast<int>(bitmap.width);
        out.rows = static_cast<int>(bitmap.rows);
        out.left = m_Face->glyph->bitmap_left;
        out.top = m_Face->glyph->bitmap_top;
        out.advance = static_cast<float>(m_Face->glyph->metrics.horiAdvance) / 64.0f;
        out.pixels.clear();
        for (int row = 0; row < out.rows; ++row)
        {
            const uint8_t* line = bitmap.buffer + row * bitmap.pitch;
            for (int column = 0; column < out.width; ++column)
            {
                // Monochrome rows hold eight pixels to a byte, highest bit first: column 10 is in
                // byte 1 at bit 7 - 2 = 5. A set bit becomes 255 to match the engine's converted
                // bitmap.
                if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                    out.pixels.push_back(((line[column / 8] >> (7 - column % 8)) & 1) != 0 ? 255 : 0);
                else
                    out.pixels.push_back(line[column]);
            }
        }
        return true;
    }

private:
    FT_Library m_Library = nullptr;
    FT_Face m_Face = nullptr;
};

// Drops the padding between rows, since the pitch can exceed the width and the reference pixels
// have none. The bitmap must not be null.
std::vector<uint8_t> Tight(const uint8_t* bitmap, const RenderedGlyph& glyph)
{
    std::vector<uint8_t> pixels;
    for (int row = 0; row < glyph.rows; ++row)
        pixels.insert(pixels.end(), bitmap + row * glyph.pitch, bitmap + row * glyph.pitch + glyph.width);
    return pixels;
}

// The tests put the face into a cache, which then owns and closes it, so it is opened from the
// engine's library and not from the reference one.
FT_Face OpenFace(const char* path)
{
    FT_Face face = nullptr;
    EXPECT_EQ(0, FT_New_Face(GetFreeTypeLibrary(), path, 0, &face));
    return face;
}
} // namespace

class FontEngineTest : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        ASSERT_NE(nullptr, GetFreeTypeLibrary());
    }
};

TEST_F(FontEngineTest, GlyphBitmapsAndMetricsEqualFreeTypesOwnRender)
{
    struct Case
    {
        uint32_t character;
        int size;
        int32_t style;
        int32_t mode;
    };
    // The columns are character, size, style and mode. Together the rows cover modes 0 to 3,
    // regular and bold, and characters outside ASCII.
    const Case cases[] = {
        {'A', 16, 0, 0}, {'g', 16, 0, 1}, {'W', 32, 0, 0},    {'@', 11, 0, 3}, {0x00E9, 24, 0, 0}, {'Q', 48, 1, 0},
        {'k', 20, 1, 1}, {'1', 9, 0, 2},  {0x0416, 18, 0, 0}, {'.', 30, 0, 0}, {'x', 64, 1, 3},    {0x03A9, 40, 0, 1},
    };
    Font& font = MakeDynamicFont(16);
    ReferenceRenderer reference;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << c.character << std::dec << " size " << c.size
                                        << " style " << c.style << " mode " << c.mode);
        font.GetImpl().m_FontRenderingMode = c.mode;
        RenderedGlyph glyph;
        const uint8_t* bitmap = RenderGlyph(font.GetImpl(), glyph, c.character, c.size, 1.0f, c.style);
        ReferenceGlyph expected;
        // Bold is expected from the real bold file with a plain matrix, so this also fails if the
        // engine stretches the regular face instead.
        ASSERT_TRUE(reference.Render(c.style == 1 ? kDejaVuSansBoldPath : kDejaVuSansPath, c.character, c.size, 65536,
                                     0, static_cast<FT_Int32>(GetLoadFlagsForRenderingMode(c.mode)), expected));
        // These assertions stop the test before Tight reads through a null pointer or with the
        // wrong dimensions.
        ASSERT_NE(nullptr, bitmap);
        ASSERT_EQ(expected.width, glyph.width);
        ASSERT_EQ(expected.rows, glyph.rows);
        EXPECT_EQ(expected.pixels, Tight(bitmap, glyph));
        EXPECT_FLOAT_EQ(static_cast<float>(expected.left), glyph.vert.x);
        EXPECT_FLOAT_EQ(static_cast<float>(expected.top), glyph.vert.y);
        EXPECT_FLOAT_EQ(static_cast<float>(expected.width), glyph.vert.width);
        EXPECT_FLOAT_EQ(-static_cast<float>(expected.rows), glyph.vert.height);
        EXPECT_FLOAT_EQ(std::floor(expected.advance + 0.5f), glyph.advance);
    }
}

TEST_F(FontEngineTest, StylesTheFaceLacksAreStretchedAndShearedAndOnlyThen)
{
    struct Case
    {
        int32_t style;
        FT_Fixed xx, xy;
    };
    Font& font = MakeDynamicFont(16, nullptr);
    FontImpl& impl = font.GetImpl();
    // With an entry for each style under this one name, the search ends in the font's own cache.
    // Each entry needs a separate face because the cache closes them one by one.
    impl.m_FontNames.assign({"Vanto Regular Only"});
    // The one family the font knows has only a regular face, entered under every style.
    for (int32_t style = 0; style < 4; ++style)
        impl.GetFaceCache().Entry({"Vanto Regular Only", style}) = OpenFace(kDejaVuSansPath);
    ReferenceRenderer reference;
    // Style 1 stretches xx to 81920 / 65536 = 1.25, style 2 shears by 16384 / 65536 = 0.25, and
    // style 3 does both.
    for (const Case c : {Case{0, 65536, 0}, Case{1, 81920, 0}, Case{2, 65536, 16384}, Case{3, 81920, 16384}})
    {
        SCOPED_TRACE(c.style);
        RenderedGlyph glyph;
        const uint8_t* bitmap = RenderGlyph(impl, glyph, 'H', 30, 1.0f, c.style);
        ReferenceGlyph expected;
        ASSERT_TRUE(reference.Render(kDejaVuSansPath, 'H', 30, c.xx, c.xy, FT_LOAD_NO_HINTING, expected));
        ASSERT_NE(nullptr, bitmap);
        EXPECT_EQ(expected.width, glyph.width);
        EXPECT_EQ(expected.pixels, Tight(bitmap, glyph));
    }

    // A bold face asked for bold is drawn as it is.
    impl.GetFaceCache().Entry({"Vanto Bold Face", 1}) = OpenFace(kDejaVuSansBoldPath);
    impl.m_FontNames.assign({"Vanto Bold Face"});
    RenderedGlyph glyph;
    const uint8_t* bitmap = RenderGlyph(impl, glyph, 'H', 30, 1.0f, 1);
    ReferenceGlyph expected;
    ASSERT_TRUE(reference.Render(kDejaVuSansBoldPath, 'H', 30, 65536, 0, FT_LOAD_NO_HINTING, expected));
    ASSERT_NE(nullptr, bitmap);
    EXPECT_EQ(expected.pixels, Tight(bitmap, glyph));
}

TEST_F(FontEngineTest, MonochromeModeGivesOnlyEmptyAndFullCoverage)
{
    Font& font = MakeDynamicFont(16);
    font.GetImpl().m_FontRenderingMode = 2;
    for (const uint32_t character : {uint32_t('a'), uint32_t('%'), uint32_t(0x00C5)})
    {
        RenderedGlyph glyph;
        // Mode 2 gives a one-bit glyph that is converted to the levels 0 and 1. Without the
        // engine's scaling by 255 the ink would be 1 and fail the check below.
        const uint8_t* bitmap = RenderGlyph(font.GetImpl(), glyph, character, 23, 1.0f, 0);
        ASSERT_NE(nullptr, bitmap);
        bool sawInk = false;
        for (const uint8_t value : Tight(bitmap, glyph))
        {
            EXPECT_TRUE(value == 0 || value == 255) << int(value);
            // Guards against a blank bitmap, which would pass the check on each value.
            sawInk = sawInk || value == 255;
        }
        EXPECT_TRUE(sawInk);
    }
}

TEST_F(FontEngineTest, ACharacterNoFaceHasYieldsNullAndLeavesTheOutputs)
{
    Font& font = MakeDynamicFont(16);
    RenderedGlyph glyph;
    // 77 is a marker that survives only if the failed call does not write to the output.
    glyph.width = 77;
    EXPECT_EQ(nullptr, RenderGlyph(font.GetImpl(), glyph, 0xFFFF, 16, 1.0f, 0));
    EXPECT_EQ(77, glyph.width);

    // A space has a glyph without ink: null, with its advance.
    EXPECT_EQ(nullptr, RenderGlyph(font.GetImpl(), glyph, ' ', 16, 1.0f, 0));
    EXPECT_EQ(0, glyph.width * glyph.rows);
    EXPECT_GT(glyph.advance, 0.0f);
}

// A glyph whose bitmap could not be placed in the largest font texture is not rendered (a broken
// font's far outline points asked for hundreds of megabytes); one that fits still is.
TEST_F(FontEngineTest, AGlyphLargerThanTheLargestFontTextureIsNotRendered)
{
    Font& font = MakeDynamicFont(16);
    RenderedGlyph glyph;
    glyph.width = 77;
    EXPECT_EQ(nullptr, RenderGlyph(font.GetImpl(), glyph, 'H', 8000, 1.0f, 0));
    EXPECT_EQ(77, glyph.width) << "the outputs are left as they were";
    // 40 * 200 = 8000 pixels, the same as the call above, so the limit applies to the scaled
    // outline and not to the asked size.
    EXPECT_EQ(nullptr, RenderGlyph(font.GetImpl(), glyph, 'H', 40, 200.0f, 0)) << "the scale counts too";
    // Large but within the cap: the limit must not refuse big glyphs as such, and the row count
    // shows that this one really is big.
    ASSERT_NE(nullptr, RenderGlyph(font.GetImpl(), glyph, 'H', 2000, 1.0f, 0));
    EXPECT_LT(glyph.rows, static_cast<int32_t>(kFontTextureSizeCap));
    EXPECT_GT(glyph.rows, 1000);
}

TEST_F(FontEngineTest, TheStyleSuffixesOfANameAreTriedAfterTheFullName)
{
    FontFaceCache cache;
    const FontNames names{"Helvetica Neue Bold Italic"};
    FT_Face derived = OpenFace(kDejaVuSansPath);
    // Style 3 is bold plus italic, the key that remains once both words are cut from the name. The
    // cache now owns the face.
    cache.Entry({"Helvetica Neue", 3}) = derived;
    // The full name with the asked style first: recorded as failed to open here.
    cache.Entry({"Helvetica Neue Bold Italic", 0}) = nullptr;
    // The null entry settles the full name without a platform lookup, and style 0 has no regular
    // retry, so the search moves on to the derived key.
    EXPECT_EQ(derived, FindFaceForCharacter(cache, names, {}, 0, 'A'));

    FontFaceCache first;
    FT_Face full = OpenFace(kDejaVuSansPath);
    first.Entry({"Helvetica Neue Bold Italic", 0}) = full;
    first.Entry({"Helvetica Neue", 3}) = OpenFace(kDejaVuSansPath);
    // Both keys have a face with the character, so only the order decides. The pointers tell them
    // apart, as both come from the same file.
    EXPECT_EQ(full, FindFaceForCharacter(first, names, {}, 0, 'A'));
}

TEST_F(FontEngineTest, AMemoryFaceOfAStyleAlsoAnswersRegularRequests)
{
    Font& font = MakeDynamicFont(16, nullptr, kDejaVuSansBoldPath);
    FontFaceCache& cache = font.GetImpl().GetFaceCache();
    FT_Face bold = nullptr;
    FT_Face regular = nullptr;
    EXPECT_TRUE(cache.Find({"DejaVu Sans", 1}, bold));
    EXPECT_TRUE(cache.Find({"DejaVu Sans", 0}, regular));
    EXPECT_NE(nullptr, bold);
    EXPECT_NE(nullptr, regular);
    // Both are opened from the same bold data, but as two faces, since the cache closes each entry
    // on its own.
    EXPECT_NE(bold, regular);
    ASSERT_FALSE(font.GetImpl().m_FontNames.empty());
    EXPECT_EQ("DejaVu Sans", font.GetImpl().m_FontNames.front());
    EXPECT_GT(font.GetAscent(), 0.0f);
    EXPECT_GT(font.m_LineSpacing, font.GetAscent());
}

TEST_F(FontEngineTest, UnreadableFontDataIsReportedAndTheFontKeepsItsNames)
{
    LogCapture log;
    Font& font = Make<Font>();
    font.m_FontSize = 12;
    FontImpl& impl = font.GetImpl();
    impl.m_ConvertCase = kDynamicFontConvertCase;
    const char junk[] = "not a font at all, just bytes";
    impl.m_FontData.assign(junk, junk + sizeof(junk));
    font.AwakeFromLoad(2);
    EXPECT_EQ(1u, log.CountOf("Failed to load font from memory"));
    EXPECT_EQ(1u, log.CountOf("Font does not contain font names!"));
    EXPECT_EQ(FontNames{"Arial"}, impl.m_FontNames);
}

TEST_F(FontEngineTest, AFamilyThePlatformMapsIsAskedForOnce)
{
    // The platform answers the family under its own spelling: both keys lead to its face.
    FontFaceCache cache;
    FT_Face face = LoadSystemFace(cache, {"dejavu sans", 0});
    ASSERT_NE(nullptr, face);
    EXPECT_STREQ("DejaVu Sans", face->family_name);
    // Taken after the first load, so the comparison below covers only the repeats. The new cache
    // holds no faces, so a steady count must come from the shared registry.
    const uint32_t asked = GetSystemFontLookupCount();
    FontFaceCache other;
    EXPECT_NE(nullptr, LoadSystemFace(other, {"dejavu sans", 0}));
    EXPECT_NE(nullptr, LoadSystemFace(other, {"DejaVu Sans", 0}));
    EXPECT_EQ(asked, GetSystemFontLookupCount());

    // An absent family is remembered as absent.
    EXPECT_EQ(nullptr, LoadSystemFace(other, {"Vanto No Such Family", 2}));
    // The first request for the absent family may ask the platform; the repeat must not.
    const uint32_t afterAbsent = GetSystemFontLookupCount();
    EXPECT_EQ(nullptr, LoadSystemFace(other, {"Vanto No Such Family", 2}));
    EXPECT_EQ(afterAbsent, GetSystemFontLookupCount());
}

TEST_F(FontEngineTest, FallbackFamiliesEndWithTheInstalledOnesAndLastResort)
{
    const FontNames& families = GetOSFallbackFonts();
    // Nine fixed names, at least one from the platform and LastResort make 11.
    ASSERT_GE(families.size(), 11u);
    EXPECT_EQ("Arial", families.front());
    EXPECT_EQ("Nirmala UI", families[8]);
    EXPECT_EQ("DejaVu Sans", families[9]);
    EXPECT_EQ("LastResort", families.back());
    EXPECT_EQ(&families, &GetOSFallbackFonts());
}

TEST_F(FontEngineTest, RenderingModesChooseTheirLoadFlags)
{
    LogCapture log;
    EXPECT_EQ(uint32_t(FT_LOAD_NO_HINTING), GetLoadFlagsForRenderingMode(0));
    EXPECT_EQ(uint32_t(FT_LOAD_DEFAULT), GetLoadFlagsForRenderingMode(1));
    EXPECT_EQ(uint32_t(FT_LOAD_TARGET_MONO), GetLoadFlagsForRenderingMode(2));
    EXPECT_EQ(uint32_t(FT_LOAD_NO_HINTING), GetLoadFlagsForRenderingMode(3));
    // The known modes must log nothing; only the unknown mode 7 below does, and it still gets
    // usable flags.
    EXPECT_EQ(0u, log.Count());
    EXPECT_EQ(uint32_t(FT_LOAD_NO_HINTING), GetLoadFlagsForRenderingMode(7));
    EXPECT_EQ(1u, log.CountOf("Unknown font rendering mode."));
}
} // namespace TextRendering
