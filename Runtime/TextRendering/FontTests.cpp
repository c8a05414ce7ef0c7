/*
 * Covers fonts as stored assets: lookups in static fonts, case conversion, saving and loading, and
 * the upgrade of an old grid layout. Most of these tests fill the public fields of a font by hand
 * and then call the step under test, so the lookup must be rebuilt or the font awakened before
 * glyphs are asked for. WriteFont and ReadFont carry a font through a byte buffer.
 * GridFontVersion3 writes data in the old layout, which the type-tree reader then turns into a
 * current font.
 */
#include "Runtime/TextRendering/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Serialize/BasicTypeConverters.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/FontTestSupport.h"

namespace TextRendering
{
namespace
{
dynamic_array<uint8_t> WriteFont(Font& font)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    MemoryCacheWriter cache(bytes);
    StreamWriter writer(0);
    writer.GetCachedWriter().InitWrite(cache);
    font.TransferWrite(writer);
    // Completes the buffered writing; the byte array is to be used only after this.
    EXPECT_TRUE(writer.GetCachedWriter().CompleteWriting());
    return bytes;
}

// Only fills the fields and does not wake the font. Callers that need glyphs or faces do that
// themselves.
void ReadFont(Font& font, const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader cache(bytes);
    StreamReader reader(0, kMemTest);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    font.TransferRead(reader);
    // The reader must stop exactly at the end. A field that is written but not read, or the
    // reverse, shows up here even if no test compares its value.
    EXPECT_EQ(bytes.size(), reader.GetCachedReader().End());
}

// Leaves size and style at their defaults. RebuildCharacterLookup fills in the font's size.
CharacterInfo Glyph(int32_t index, float x, float advance)
{
    CharacterInfo info;
    info.index = index;
    info.uv = Rectf{x, 0.5f, 0.1f, -0.2f};
    info.vert = Rectf{0.0f, 1.0f, 8.0f, -10.0f};
    info.advance = advance;
    return info;
}

// The layout of version 3 with a grid: the fields up to the rendering mode, then the grid.
class GridFontVersion3 : public NamedObject
{
public:
    explicit GridFontVersion3(MemLabelIdentifier label) : NamedObject(label) {}
    // Presents itself as a Font, so the stored object is taken for one when it is read.
    const TypeRecord* GetType() const override { return &TypeOf::Font; }
    int32_t countX = 16, countY = 16, asciiStart = 32;
    std::vector<std::pair<int32_t, float>> kerning;

    struct KerningPair
    {
        int32_t first = 0;
        float second = 0.0f;
        // Together with the field names first and second, this describes the entry in the type
        // tree as a pair.
        static const char* GetTypeString() { return "pair"; }
        template <typename T> void Transfer(T& transfer)
        {
            transfer.Transfer(first, "first");
            transfer.Transfer(second, "second");
        }
    };

    template <class T> void Transfer(T& transfer)
    {
        NamedObject::Transfer(transfer);
        transfer.SetVersion(3);
        float lineSpacing = 64.0f, fontSize = 0.0f, tracking = 1.0f, pixelScale = 0.1f, ascent = 0.0f;
        int32_t zero = 0, padding = 1, style = 0;
        PPtr<Material> material;
        PPtr<Texture> texture;
        transfer.Transfer(lineSpacing, "m_LineSpacing");
        transfer.Transfer(material, "m_DefaultMaterial");
        transfer.Transfer(fontSize, "m_FontSize", 1);
        transfer.Transfer(texture, "m_Texture", 1);
        transfer.Align();
        transfer.Transfer(asciiStart, "m_AsciiStartOffset");
        transfer.Transfer(tracking, "m_Tracking");
        transfer.Transfer(zero, "m_CharacterSpacing");
        transfer.Transfer(padding, "m_CharacterPadding");
        transfer.Transfer(zero, "m_ConvertCase");
        // Stored empty on purpose for this layout: the reader has to build the glyphs from the
        // grid counts further down.
        dynamic_array<CharacterInfo> rects(kMemTempAlloc);
        transfer.TransferSTLStyleArray(rects, "m_CharacterRects");
        transfer.Transfer(pixelScale, "m_PixelScale", 1);
        transfer.Align();
        transfer.Transfer(ascent, "m_Ascent", 1);
        transfer.Transfer(style, "m_DefaultStyle", 1);
        transfer.Transfer(zero, "m_FontRenderingMode");
        bool grid = true;
        transfer.Transfer(grid, "m_GridFont");
        transfer.Transfer(countX, "m_FontCountX");
        transfer.Transfer(countY, "m_FontCountY");
        dynamic_array<KerningPair> pairs(kMemTempAlloc);
        // The keys are character codes that include the start offset, not cell numbers.
        for (const auto& [first, second] : kerning)
            pairs.push_back(KerningPair{first, second});
        transfer.TransferSTLStyleArray(pairs, "m_PerCharacterKerning");
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }
    // Runs the same Transfer as the writer, so the described layout and the written bytes cannot
    // drift apart.
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "Font", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }
};
} // namespace

class FontAssetTest : public FontTest
{
};

TEST_F(FontAssetTest, AStaticFontAnswersOnlyAtItsSizeWithoutStyleAndSaysSo)
{
    Font& font = Make<Font>();
    font.m_FontSize = 16;
    FontImpl& impl = font.GetImpl();
    impl.m_CharacterRects.push_back(Glyph('a', 0.25f, 9.0f));
    // The lookup is built from the stored rectangles, so a glyph added by hand cannot be found
    // before this call.
    impl.RebuildCharacterLookup();
    struct Case
    {
        int32_t size, style;
        uint32_t flags;
    };
    // Size 0 means the font's own size and so counts as no override, the same as 16. A different
    // size and a style each set their own flag, and the last case sets both.
    for (const Case c : {Case{0, 0, 0}, Case{16, 0, 0}, Case{20, 0, kSizeOverridden}, Case{16, 1, kStyleOverridden},
                         Case{600, 3, kSizeOverridden | kStyleOverridden}})
    {
        SCOPED_TRACE(testing::Message() << c.size << "/" << c.style);
        uint32_t flags = 0;
        Rectf vert, uv;
        // Starts as true so that the check below proves the call wrote it.
        bool flipped = true;
        impl.GetCharacterRenderInfo('a', c.size, c.style, vert, uv, flipped, &flags);
        EXPECT_EQ(c.flags, flags);
        EXPECT_FLOAT_EQ(0.25f, uv.x);
        EXPECT_FLOAT_EQ(8.0f, vert.width);
        EXPECT_FALSE(flipped);
        // The advance is returned as stored and not scaled: a request for size 20 still gets 9,
        // because a static font has only one size.
        EXPECT_FLOAT_EQ(9.0f, impl.GetCharacterAdvance('a', c.size, c.style));
        EXPECT_TRUE(impl.HasCharacter('a', c.size, c.style));
    }
    // Filled with ones to show that a missing character clears both rectangles and does not leave
    // the old values.
    Rectf vert{1, 1, 1, 1}, uv{1, 1, 1, 1};
    bool flipped = true;
    impl.GetCharacterRenderInfo('b', 16, 0, vert, uv, flipped);
    EXPECT_FLOAT_EQ(0.0f, vert.width);
    EXPECT_FLOAT_EQ(0.0f, uv.x);
    EXPECT_FALSE(flipped);
    EXPECT_FLOAT_EQ(0.0f, impl.GetCharacterAdvance('b', 16, 0));
}

TEST_F(FontAssetTest, CaseConversionMapsCodesBeforeTheStartOffset)
{
    Font& font = Make<Font>();
    FontImpl& impl = font.GetImpl();
    impl.m_AsciiStartOffset = 32;
    impl.m_ConvertCase = 2;
    // Mode 2 converts to lower case and then subtracts the offset: A becomes a, which is 97, and
    // 97 - 32 gives 65.
    EXPECT_EQ(65, impl.ConvertCharacter('A'));
    EXPECT_EQ(65, impl.ConvertCharacter('a'));
    EXPECT_EQ(0, impl.ConvertCharacter(' '));
    impl.m_ConvertCase = 1;
    // Mode 1 converts to upper case: a becomes A, and 65 - 32 gives 33.
    EXPECT_EQ('A' - 32, impl.ConvertCharacter('a'));
    EXPECT_EQ('Z' - 32, impl.ConvertCharacter('Z'));
    impl.m_ConvertCase = 0;
    // Without conversion the full code is kept: 0x416 is 1046 and gives 1014.
    EXPECT_EQ(0x416 - 32, impl.ConvertCharacter(0x416));
    // Only the low byte counts under conversion, taken as signed.
    impl.m_ConvertCase = 2;
    // 0x1E9 is cut to 0xE9, which is -23 as a signed byte, so the result is -55. Callers must
    // expect negative results.
    EXPECT_EQ(int8_t(0xE9) - 32, impl.ConvertCharacter(0x1E9));
}

TEST_F(FontAssetTest, StoredIndexMinusOneTakesTheEntrysPosition)
{
    Font& font = Make<Font>();
    font.m_FontSize = 12;
    FontImpl& impl = font.GetImpl();
    impl.m_CharacterRects.push_back(Glyph(-1, 0.0f, 5.0f));
    impl.m_CharacterRects.push_back(Glyph(-1, 0.1f, 6.0f));
    impl.m_CharacterRects.push_back(Glyph(40, 0.2f, 7.0f));
    impl.m_CharacterRects.push_back(Glyph(1, 0.3f, 8.0f)); // same key as entry 1: the first stays
    impl.RebuildCharacterLookup();
    EXPECT_EQ(0, impl.m_CharacterRects[0].index);
    EXPECT_EQ(1, impl.m_CharacterRects[1].index);
    // The stored size of an entry gives way to the font's own, so requests for size 0 can find it.
    EXPECT_EQ(12, impl.m_CharacterRects[0].size);
    // Four rectangles give three keys, 0, 1 and 40. The repeated key 1 adds nothing, and its
    // advance stays 6 and not 8.
    EXPECT_EQ(3u, impl.GetCharacterLookup().size());
    EXPECT_FLOAT_EQ(6.0f, impl.GetCharacterAdvance(1, 0, 0));
    impl.m_Tracking = 2.0f;
    // Tracking is a factor and not an added distance: 7 * 2 gives 14.
    EXPECT_FLOAT_EQ(14.0f, impl.GetCharacterAdvance(40, 0, 0));
}

TEST_F(FontAssetTest, StaticFontsRoundTripAndDynamicFontsSaveNoGlyphs)
{
    Font& written = Make<Font>();
    written.SetName("round trip");
    written.m_FontSize = 21;
    written.m_LineSpacing = 24.5f;
    FontImpl& impl = written.GetImpl();
    impl.m_CharacterRects.push_back(Glyph('x', 0.5f, 11.0f));
    impl.m_CharacterRects.push_back(Glyph('y', 0.6f, 12.0f));
    // The key is a pair of characters in reading order, and the value is the change in distance
    // between them.
    impl.m_KerningValues.push_back(KerningValue{{'A', 'V'}, -1.5f});
    impl.m_FontNames.assign({"First", "Second"});
    impl.m_Ascent = 17.0f;
    impl.m_Descent = -4.0f;
    impl.m_DefaultStyle = 2;
    impl.m_FontRenderingMode = 1;
    const dynamic_array<uint8_t> bytes = WriteFont(written);

    Font& read = Make<Font>();
    ReadFont(read, bytes);
    EXPECT_STREQ("round trip", read.GetName());
    EXPECT_EQ(21, read.m_FontSize);
    EXPECT_FLOAT_EQ(24.5f, read.m_LineSpacing);
    const FontImpl& back = read.GetImpl();
    ASSERT_EQ(2u, back.m_CharacterRects.size());
    EXPECT_EQ('y', back.m_CharacterRects[1].index);
    EXPECT_FLOAT_EQ(12.0f, back.m_CharacterRects[1].advance);
    ASSERT_EQ(1u, back.m_KerningValues.size());
    EXPECT_EQ('V', back.m_KerningValues[0].first.second);
    EXPECT_FLOAT_EQ(-1.5f, back.m_KerningValues[0].second);
    EXPECT_EQ((FontNames{"First", "Second"}), back.m_FontNames);
    EXPECT_FLOAT_EQ(-4.0f, back.m_Descent);
    EXPECT_EQ(2u, back.m_DefaultStyle);
    EXPECT_EQ(1, back.m_FontRenderingMode);

    // Only the mode changes and the two glyphs stay in the font, so the writer itself has to leave
    // them out.
    impl.m_ConvertCase = kDynamicFontConvertCase;
    const dynamic_array<uint8_t> dynamicBytes = WriteFont(written);
    // Two stored glyphs of 44 bytes each are left out.
    EXPECT_EQ(bytes.size() - 2 * 44, dynamicBytes.size());
    Font& dynamicRead = Make<Font>();
    ReadFont(dynamicRead, dynamicBytes);
    EXPECT_TRUE(dynamicRead.GetImpl().IsDynamic());
    EXPECT_TRUE(dynamicRead.GetImpl().m_CharacterRects.empty());
}

TEST_F(FontAssetTest, ReadingAFontAgainDropsTheFacesOpenedOverItsOldFontData)
{
    // Faces opened from memory read the font data in place: a new read replaces that data.
    Font& font = MakeDynamicFont(16, nullptr, kDejaVuSansBoldPath);
    Font& source = MakeDynamicFont(16, nullptr, kDejaVuSansPath);
    // Replaces the bold data with the regular file's. Faces opened over the old buffer would now
    // refer to freed or overwritten memory.
    ReadFont(font, WriteFont(source));
    font.AwakeFromLoad(2);

    FontImpl& impl = font.GetImpl();
    FontFaceCache& cache = impl.GetFaceCache();
    FT_Face regular = nullptr;
    ASSERT_TRUE(cache.Find({"DejaVu Sans", 0}, regular));
    ASSERT_NE(nullptr, regular);
    EXPECT_EQ(0, regular->style_flags & FT_STYLE_FLAG_BOLD);
    // The stream has to start at the font's present data. This shows that the face was opened
    // after the read and works in place, without a copy.
    EXPECT_EQ(reinterpret_cast<const FT_Byte*>(impl.m_FontData.data()), regular->stream->base);
    FT_Face bold = nullptr;
    // A face found here could only stem from the old bold data, as the new data holds just the
    // regular one.
    EXPECT_FALSE(cache.Find({"DejaVu Sans", 1}, bold));
    EXPECT_TRUE(impl.CacheFontForText(u"Ag", 2, 16, 0, nullptr, 1.0f));
}

TEST_F(FontAssetTest, Version3GridFontsTileTheTextureTopRowFirst)
{
    RegisterBasicTypeConversions();
    auto* old =
        static_cast<GridFontVersion3*>(Object::AssignNewInstanceID(VANTO_NEW(GridFontVersion3, kMemTest)(kMemTest)));
    m_Objects.push_back(old);
    // Code 37 belongs to cell 5. Code 332 would be cell 300, beyond the 256 cells of a 16 by 16
    // grid, and must be skipped without a write past the array.
    old->kerning = {{32 + 5, 0.5f}, {32 + 300, 2.0f}};
    TypeTree tree(kMemTest);
    // The tree comes from the same object that is written next, so it describes exactly these
    // bytes.
    GenerateTypeTree(*old, tree, 0);
    dynamic_array<uint8_t> bytes(kMemTest);
    {
        MemoryCacheWriter cache(bytes);
        StreamWriter writer(0);
        writer.GetCachedWriter().InitWrite(cache);
        old->TransferWrite(writer);
        ASSERT_TRUE(writer.GetCachedWriter().CompleteWriting());
    }
    Font& font = Make<Font>();
    MemoryCacheReader cache(bytes);
    TypeTreeSafeReader reader(0, kMemTest, cache, 0, bytes.size(), tree.Root());
    ASSERT_TRUE(reader.ReadObject(font));
    FontImpl& impl = font.GetImpl();
    ASSERT_EQ(256u, impl.m_CharacterRects.size());
    // Between reading and waking, this field holds the negated grid count. Waking replaces it with
    // the real scale.
    EXPECT_FLOAT_EQ(-16.0f, impl.m_PixelScale);
    const CharacterInfo& first = impl.m_CharacterRects[0];
    EXPECT_FLOAT_EQ(0.0f, first.uv.x);
    EXPECT_FLOAT_EQ(1.0f - 1.0f / 16.0f, first.uv.y); // the top row of the texture
    EXPECT_FLOAT_EQ(1.0f / 16.0f, first.uv.width);
    // Row 2, column 3, which is cell 35: u is 3/16 = 0.1875, and v is 1 - 3/16 = 0.8125 because
    // rows count down from the top edge.
    const CharacterInfo& cell = impl.m_CharacterRects[16 * 2 + 3];
    EXPECT_FLOAT_EQ(3.0f / 16.0f, cell.uv.x);
    EXPECT_FLOAT_EQ(1.0f - 3.0f / 16.0f, cell.uv.y);
    // In this layout the kerning list holds an advance for each listed character. Cell 6 is not
    // listed and keeps the default of 1.
    EXPECT_FLOAT_EQ(0.5f, impl.m_CharacterRects[5].advance);
    EXPECT_FLOAT_EQ(1.0f, impl.m_CharacterRects[6].advance);
    // Descent comes from ascent and line spacing before version 5.
    EXPECT_FLOAT_EQ(-64.0f, impl.m_Descent);

    // Awake scales the cells by the grid (no texture: pixel scale 1).
    font.AwakeFromLoad(2);
    EXPECT_FLOAT_EQ(1.0f, impl.m_PixelScale);
    EXPECT_FLOAT_EQ(1.0f, impl.m_CharacterRects[0].vert.width);
    // Takes the character code and not the cell: 72 minus the start offset 32 is cell 40.
    EXPECT_TRUE(impl.HasCharacter(32 + 40, 0, 0));
}
} // namespace TextRendering
