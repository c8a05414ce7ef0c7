/*
 * Checks how dynamic fonts place rendered glyphs in their texture, from the first 256 by 256
 * texels through growth, the size limit and a reset. A test makes a font with the fixture,
 * requests text with Cache, reads the stored entry with Find and compares it with what the
 * recording device kept. Stored uv rectangles have a negative height, so uv.y is the larger edge.
 * The graphics caps are global state that some tests change; the fixture sets them again before
 * each test. The last test reaches the cache through the module slot and the device callbacks.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"

#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FontTestSupport.h"
#include "Runtime/TextRendering/TextFormat.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/TextRendering/TextRenderingModule.h"
#include "Testing/LogCapture.h"

namespace TextRendering
{
namespace
{
// Size 0 stands for the font's own size: a request with 0 on a font of 16 leaves entries of size
// 16. The result is false when the characters do not fit into the largest allowed texture. Without
// `changes` the whole text has one format.
bool Cache(Font& font, const std::u16string& text, int32_t size = 0, int32_t style = 0,
           const dynamic_array<TextFormatChange>* changes = nullptr)
{
    return font.GetImpl().CacheFontForText(text.data(), static_cast<int32_t>(text.size()), size, style, changes, 1.0f);
}

// Compares the size as stored, so callers pass 16 here even where they passed 0 to Cache. The
// pointer leads into the font's lookup and must not be used after a reset, which empties it.
const CharacterInfo* Find(const Font& font, uint32_t character, int32_t size, int32_t style)
{
    for (const CharacterInfo& info : font.GetImpl().GetCharacterLookup())
    {
        if (info.index == static_cast<int32_t>(character) && info.size == size && info.style == style)
            return &info;
    }
    return nullptr;
}

// The last upload of the glyph `info` describes (its padded rectangle's corner plus the padding of 1).
const FontTextureDevice::SubUpload* UploadOf(const FontTextureDevice& device, const Font& font,
                                             const CharacterInfo& info)
{
    const FontImpl& impl = font.GetImpl();
    // Rounding is needed because the product of a float uv and the texture size can land just
    // beside the whole texel.
    const long x = std::lround(info.uv.x * float(impl.GetTextureWidth())) + 1;
    // The height is negative, so the sum gives the smaller edge. With uv.y at 20/256 and a height
    // of -12/256 the rectangle starts at 8 and the glyph itself at 9.
    const long y = std::lround((info.uv.y + info.uv.height) * float(impl.GetTextureHeight())) + 1;
    // Searches from the newest upload back, since a corner can be used again once the texture has
    // grown or was reset.
    for (auto upload = device.subUploads.rbegin(); upload != device.subUploads.rend(); ++upload)
    {
        if (upload->x == x && upload->y == y)
            return &*upload;
    }
    // Null when no sub-image starts at that corner. That is also the result under CPU updates,
    // which send whole images and record no sub-images.
    return nullptr;
}
} // namespace

class FontGlyphCacheTest : public FontTest
{
};

TEST_F(FontGlyphCacheTest, ANewDynamicFontGetsItsFirstTextureAndBlock)
{
    Font& font = MakeDynamicFont(16);
    const FontImpl& impl = font.GetImpl();
    EXPECT_EQ(256u, impl.GetTextureWidth());
    EXPECT_EQ(256u, impl.GetTextureHeight());
    // Blocks are smaller than the texture: a side of 128 leaves room for 2 by 2 of them in 256 by
    // 256, and filling starts at block 0.
    EXPECT_EQ(128u, impl.GetBlockSide());
    EXPECT_EQ(0u, impl.GetBlockIndex());
    // Looks at what the device received, so the font's own idea of the size is checked against the
    // real upload.
    const FontTextureDevice::Image& image = TextureImage(font);
    EXPECT_EQ(256, image.width);
    EXPECT_EQ(256, image.height);
}

TEST_F(FontGlyphCacheTest, GrowthDoublesHeightFirstThenWidth)
{
    Font& font = MakeDynamicFont(16);
    FontImpl& impl = font.GetImpl();
    // A square texture grows in height. Four times 10 gives 64 as a power of two, which is below
    // the present block side, so 128 stays.
    impl.GrowTexture(10);
    EXPECT_EQ(256u, impl.GetTextureWidth());
    EXPECT_EQ(512u, impl.GetTextureHeight());
    EXPECT_EQ(128u, impl.GetBlockSide());
    impl.GrowTexture(100); // four times the glyph, as a power of two, capped by the width
    // The height was ahead, so now the width catches up. Four times 100 is 400, rounded up to 512,
    // and this block side is possible only because the cap uses the new width and not the old 256.
    EXPECT_EQ(512u, impl.GetTextureWidth());
    EXPECT_EQ(512u, impl.GetTextureHeight());
    EXPECT_EQ(512u, impl.GetBlockSide());
}

TEST_F(FontGlyphCacheTest, WideGlyphsLieTurnedAndKeepTheirPixels)
{
    Font& font = MakeDynamicFont(40);
    RenderedGlyph glyph;
    const uint8_t* source = RenderGlyph(font.GetImpl(), glyph, '-', 40, 1.0f, 0);
    ASSERT_NE(nullptr, source);
    // The hyphen serves here because it is wider than tall. A glyph that is not would be stored
    // upright and the checks below would not apply.
    ASSERT_LT(glyph.rows, glyph.width);
    // Copied row by row because the pitch may be larger than the width, and kept apart from the
    // renderer's memory because Cache renders again before the comparison.
    std::vector<uint8_t> original;
    for (int r = 0; r < glyph.rows; ++r)
        original.insert(original.end(), source + r * glyph.pitch, source + r * glyph.pitch + glyph.width);
    const int width = glyph.width, rows = glyph.rows;

    // Forgets earlier uploads, so that UploadOf can match only those made by the following
    // request.
    m_Device.subUploads.clear();
    ASSERT_TRUE(Cache(font, u"-"));
    const CharacterInfo* info = Find(font, '-', 40, 0);
    ASSERT_NE(nullptr, info);
    EXPECT_TRUE(info->flipped);
    const FontTextureDevice::SubUpload* placed = UploadOf(m_Device, font, *info);
    ASSERT_NE(nullptr, placed);
    const FontTextureDevice::SubUpload& upload = *placed;
    // A turned glyph swaps its sides: the upload is as wide as the source has rows.
    EXPECT_EQ(rows, upload.width);
    EXPECT_EQ(width, upload.height);
    const FontTextureDevice::Image& image = TextureImage(font);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < width; ++c)
        {
            // Both axes are swapped and reversed. For a source 5 wide with 2 rows, the pixel at
            // row 0, column 0 lands at row 4, column 1 of the upload, and the one at row 1, column
            // 4 lands at row 0, column 0.
            const int row = upload.y + (width - 1 - c);
            const int column = upload.x + (rows - 1 - r);
            ASSERT_EQ(original[r * width + c], image.pixels[row * image.width + column]) << r << "," << c;
        }
}

TEST_F(FontGlyphCacheTest, PaddingSurroundsEachGlyphInItsRectangleAndUv)
{
    Font& font = MakeDynamicFont(16);
    for (const uint32_t character : {uint32_t('i'), uint32_t('M'), uint32_t('g')})
    {
        RenderedGlyph glyph;
        ASSERT_NE(nullptr, RenderGlyph(font.GetImpl(), glyph, character, 16, 1.0f, 0));
        // Holds the test to glyphs that are at least as tall as wide, because only those stay
        // upright and keep width and rows in place.
        ASSERT_GE(glyph.rows, glyph.width);
        ASSERT_TRUE(Cache(font, std::u16string(1, char16_t(character))));
        const CharacterInfo* info = Find(font, character, 16, 0);
        ASSERT_NE(nullptr, info);
        const FontTextureDevice::SubUpload* placed = UploadOf(m_Device, font, *info);
        ASSERT_NE(nullptr, placed);
        const FontTextureDevice::SubUpload& upload = *placed;
        EXPECT_EQ(glyph.width, upload.width);
        EXPECT_EQ(glyph.rows, upload.height);
        // The rectangle's corner plus the padding, and uv over the padded rectangle.
        EXPECT_FLOAT_EQ(float(upload.x - 1) / 256.0f, info->uv.x);
        // With upload.y at 9 and 10 rows, the padded rectangle runs from 8 to 20. So uv.y is
        // 20/256 and the height is -12/256.
        EXPECT_FLOAT_EQ(float(upload.y - 1 + glyph.rows + 2) / 256.0f, info->uv.y);
        EXPECT_FLOAT_EQ(float(glyph.width + 2) / 256.0f, info->uv.width);
        EXPECT_FLOAT_EQ(-float(glyph.rows + 2) / 256.0f, info->uv.height);
        // The quad grows by the same texel on each side as the uv rectangle. If only one of them
        // grew, the glyph would be drawn at a wrong scale.
        EXPECT_FLOAT_EQ(glyph.vert.x - 1.0f, info->vert.x);
        EXPECT_FLOAT_EQ(glyph.vert.y + 1.0f, info->vert.y);
        EXPECT_FLOAT_EQ(glyph.vert.width + 2.0f, info->vert.width);
        EXPECT_FALSE(info->flipped);
    }
    // No two glyph rectangles overlap.
    const auto& lookup = font.GetImpl().GetCharacterLookup();
    // Compares each pair in the lookup once, including glyphs that were cached beside the three
    // requested ones.
    for (auto a = lookup.begin(); a != lookup.end(); ++a)
        for (auto b = std::next(a); b != lookup.end(); ++b)
        {
            // Two rectangles are apart when one ends where the other starts, or before, on either
            // axis. Vertically a rectangle spans from uv.y + uv.height up to uv.y, hence the
            // unusual form of the last two terms.
            const bool apart = a->uv.x + a->uv.width <= b->uv.x || b->uv.x + b->uv.width <= a->uv.x ||
                               a->uv.y <= b->uv.y + b->uv.height || b->uv.y <= a->uv.y + a->uv.height;
            EXPECT_TRUE(apart);
        }
}

TEST_F(FontGlyphCacheTest, ControlCharactersAreNeverCached)
{
    Font& font = MakeDynamicFont(16);
    // Control characters in the text are passed over and do not make the request fail.
    ASSERT_TRUE(Cache(font, u"a\tb\nc\r"));
    for (const CharacterInfo& info : font.GetImpl().GetCharacterLookup())
        EXPECT_GE(info.index, 32);
    EXPECT_EQ(nullptr, Find(font, '\t', 16, 0));
    EXPECT_EQ(nullptr, Find(font, '\n', 16, 0));
    // Code 31 and code 32 are the two sides of the border: the space counts as a character
    // although it has no ink.
    EXPECT_FALSE(font.GetImpl().HasCharacter(31, 0, 0));
    EXPECT_TRUE(font.GetImpl().HasCharacter(32, 0, 0));
}

TEST_F(FontGlyphCacheTest, BoldMarkupCachesItsCharactersBold)
{
    Font& font = MakeDynamicFont(16);
    // "x<b>\u0100</b>z": the tags occupy 3 and 4 characters; U+0100 lies outside the common set.
    const std::u16string text = u"x<b>\u0100</b>z";
    dynamic_array<TextFormatChange> changes(kMemTest);
    TextFormatChange open;
    // Positions count the raw text with its tags: x is 0, the opening tag 1 to 3, U+0100 is 4, the
    // closing tag 5 to 8 and z is 9.
    open.position = 1;
    open.length = 3;
    open.flags = TextFormatChange::kBold;
    TextFormatChange close;
    close.position = 5;
    close.length = 4;
    close.flags = TextFormatChange::kBold | TextFormatChange::kClosing;
    changes.push_back(open);
    changes.push_back(close);
    ASSERT_TRUE(Cache(font, text, 0, 0, &changes));
    EXPECT_NE(nullptr, Find(font, 'x', 16, 0));
    EXPECT_NE(nullptr, Find(font, 0x100, 16, 1));
    // This character is placed only on demand, so an entry without style could come only from a
    // request that ignored the markup.
    EXPECT_EQ(nullptr, Find(font, 0x100, 16, 0));
    EXPECT_NE(nullptr, Find(font, 'z', 16, 0));
    // Catches stray entries, such as one stored with the unresolved size 0 or one whose style was
    // added up twice.
    for (const CharacterInfo& info : font.GetImpl().GetCharacterLookup())
    {
        EXPECT_EQ(16, info.size);
        EXPECT_TRUE(info.style == 0 || info.style == 1) << info.style;
    }
}

TEST_F(FontGlyphCacheTest, GlyphsLieWhereTheyLieWhicheverTextAskedFirst)
{
    // Two fonts asked for the same texts in opposite orders, and German letters after a first English text.
    const std::vector<std::u16string> texts{u"Aster 12", u"Brena", u"Gr\u00fc\u00dfe \u00c4\u00f6", u"x\u2026"};
    Font& forward = MakeDynamicFont(16);
    Font& backward = MakeDynamicFont(16);
    // Size 14 differs from the font's 16, so the order must not matter for requested sizes either.
    for (const std::u16string& text : texts)
        ASSERT_TRUE(Cache(forward, text, 14));
    for (auto text = texts.rbegin(); text != texts.rend(); ++text)
        ASSERT_TRUE(Cache(backward, *text, 14));
    for (const std::u16string& text : texts)
        for (const char16_t character : text)
        {
            // Codes above 0xFF such as U+2026 take the next free place when they are first asked
            // for, so their position does depend on the order.
            if (character > 0xFF)
                continue; // outside the common set: placed on demand
            const CharacterInfo* a = Find(forward, character, 14, 0);
            const CharacterInfo* b = Find(backward, character, 14, 0);
            // The space in "Aster 12" passes through here too, so a character without ink still
            // needs an entry.
            ASSERT_NE(nullptr, a);
            ASSERT_NE(nullptr, b);
            // Exact comparison is intended: the same place in a texture of the same size gives the
            // same float.
            EXPECT_EQ(a->uv.x, b->uv.x) << int(character);
            EXPECT_EQ(a->uv.y, b->uv.y) << int(character);
        }
    EXPECT_NE(nullptr, Find(forward, 0x2026, 14, 0));
}

TEST_F(FontGlyphCacheTest, TheFormatStackKeepsItsFirstEntry)
{
    TextFormatStack stack(0xFF00FF00u, 12, 2);
    TextFormatChange size;
    size.flags = TextFormatChange::kSize | TextFormatChange::kColor;
    size.size = 30;
    size.color = 0x11223344u;
    // An opening change pushes a copy of the top entry and replaces only the flagged fields. Style
    // 2 is therefore inherited from the first entry.
    stack.Apply(size);
    EXPECT_EQ(30, stack.Top().size);
    EXPECT_EQ(0x11223344u, stack.Top().color);
    EXPECT_EQ(2, stack.Top().style);
    TextFormatChange close;
    close.flags = TextFormatChange::kClosing;
    // One opening is followed by two closings. The first removes the pushed entry; the second
    // finds only the base entry and must leave it, so Top stays valid with unbalanced markup.
    stack.Apply(close);
    stack.Apply(close);
    EXPECT_EQ(1u, stack.Depth());
    EXPECT_EQ(12, stack.Top().size);
}

TEST_F(FontGlyphCacheTest, CharacterCountFittingStopsAtTheWidthOrAMissingAdvance)
{
    Font& font = MakeDynamicFont(16);
    const std::u16string text = u"abcdef";
    FontImpl& impl = font.GetImpl();
    // No Cache call comes before these calls, so counting has to work on a font that was not yet
    // asked for a text.
    EXPECT_EQ(0, impl.GetCharacterCountFitting(text.data(), 6, 16, 0, 0));
    EXPECT_EQ(0, impl.GetCharacterCountFitting(text.data(), 0, 16, 0, 100));
    EXPECT_EQ(6, impl.GetCharacterCountFitting(text.data(), 6, 16, 0, 100000));
    const float ab = impl.GetCharacterAdvance('a', 16, 0) + impl.GetCharacterAdvance('b', 16, 0);
    // A width that is used up exactly still counts: the advances of a and b admit both, and c no
    // longer fits.
    EXPECT_EQ(2, impl.GetCharacterCountFitting(text.data(), 6, 16, 0, static_cast<int32_t>(ab)));
    const std::u16string missing = u"a\xFFFF";
    // A character without an advance gives -1 and not the 1 character before it, so callers can
    // tell it from a narrow width.
    EXPECT_EQ(-1, impl.GetCharacterCountFitting(missing.data(), 2, 16, 0, 100000));
}

TEST_F(FontGlyphCacheTest, AFullTextureGrowsAndEveryGlyphIsPlacedAgain)
{
    Font& font = MakeDynamicFont(16);
    std::u16string text;
    // Runs from 0x21 to 0x7E, which makes 94 visible characters without the space.
    for (char16_t c = 0x21; c < 0x7F; ++c)
        text.push_back(c);
    ASSERT_TRUE(Cache(font, text, 16));
    // A texture of 65536 texels leaves about 697 for each of 94 glyphs, roughly 26 by 26, which is
    // too little at size 60. This request forces growth.
    ASSERT_TRUE(Cache(font, text, 60));
    const FontImpl& impl = font.GetImpl();
    EXPECT_GT(uint64_t(impl.GetTextureWidth()) * impl.GetTextureHeight(), 256u * 256u);
    const FontTextureDevice::Image& image = TextureImage(font);
    EXPECT_EQ(int(impl.GetTextureWidth()), image.width);
    EXPECT_EQ(int(impl.GetTextureHeight()), image.height);
    // The request that caused the growth must be complete afterwards. Nothing here depends on
    // whether the glyphs of size 16 are still stored.
    for (char16_t c = 0x21; c < 0x7F; ++c)
        EXPECT_NE(nullptr, Find(font, c, 60, 0)) << char(c);
}

TEST_F(FontGlyphCacheTest, AfterTheSizeLimitNothingIsWrittenOutsideTheRealTexture)
{
    for (const bool cpuUpdates : {false, true})
    {
        SCOPED_TRACE(cpuUpdates);
        // Set before the font is made and again in each round, because both update paths have to
        // meet the same limit.
        GetGraphicsCaps().maxTextureSize = 512;
        GetGraphicsCaps().usesCPUFontTextureUpdates = cpuUpdates;
        Font& font = MakeDynamicFont(16);
        FontImpl& impl = font.GetImpl();
        std::u16string many;
        for (char16_t c = 0x4E00; c < 0x4E00 + 400; ++c)
            many.push_back(c);
        // These alone exceed the limit at size 120: 512 by 512 texels leave 2788 for each of 94
        // glyphs, about 53 by 53.
        for (char16_t c = 0x21; c < 0x7F; ++c)
            many.push_back(c);
        LogCapture log;
        EXPECT_FALSE(Cache(font, many, 120));
        // Exactly one message, however many attempts at growing and placing came before it.
        EXPECT_EQ(1u, log.CountOf("Failed to update dynamic font (test font) texture; all the needed characters do "
                                  "not fit onto a single texture (max size 512). Try using less text or a smaller "
                                  "font size."));
        auto* texture = static_cast<Texture2D*>(FindObjectInRegistry(font.GetTexture()));
        // A failed attempt must not leave the font with a larger size than its texture. Later uv
        // values and upload positions are computed from the font's numbers and would point
        // outside.
        EXPECT_EQ(texture->GetDataWidth(), int(impl.GetTextureWidth()));
        EXPECT_EQ(texture->GetDataHeight(), int(impl.GetTextureHeight()));
        EXPECT_LE(impl.GetBlockSide(), impl.GetTextureWidth());

        // A small request afterwards works inside the texture as it is.
        EXPECT_TRUE(Cache(font, u"small text", 14));
        EXPECT_NE(nullptr, Find(font, 's', 14, 0));
        for (const CharacterInfo& info : impl.GetCharacterLookup())
        {
            EXPECT_GE(info.uv.x, 0.0f);
            EXPECT_LE(info.uv.x + info.uv.width, 1.0f);
            // With a negative height, uv.y is the edge to hold below 1 and the sum in the next
            // check is the edge to hold above 0.
            EXPECT_LE(info.uv.y, 1.0f);
            EXPECT_GE(info.uv.y + info.uv.height, 0.0f);
        }
        // The device checks the bounds of sub-images itself, but CPU updates send none. There this
        // message is the sign of a misplaced glyph.
        EXPECT_EQ(0u, log.CountOf("Dynamic font glyph lies outside its texture; it is not written"));
    }
}

TEST_F(FontGlyphCacheTest, CPUUpdatesWriteGlyphsIntoTheImage)
{
    GetGraphicsCaps().usesCPUFontTextureUpdates = true;
    Font& font = MakeDynamicFont(16);
    ASSERT_TRUE(Cache(font, u"O"));
    const CharacterInfo* info = Find(font, 'O', 16, 0);
    ASSERT_NE(nullptr, info);
    auto* texture = static_cast<Texture2D*>(FindObjectInRegistry(font.GetTexture()));
    // The device got the whole image with the glyph in it.
    const FontTextureDevice::Image& image = m_Device.images[texture->GetTextureID()];
    // One letter leaves the texture at its first size, so 256 can be used directly.
    const int x0 = int(std::lround(info->uv.x * 256.0f));
    const int y0 = int(std::lround((info->uv.y + info->uv.height) * 256.0f));
    // Counts pixels that are not zero inside the padded rectangle. The bound of 10 asks for a
    // drawn shape without tying the test to exact rendering.
    int ink = 0;
    for (int y = y0; y < y0 + int(std::lround(-info->uv.height * 256.0f)); ++y)
        for (int x = x0; x < x0 + int(std::lround(info->uv.width * 256.0f)); ++x)
            ink += image.pixels[y * image.width + x] != 0;
    EXPECT_GT(ink, 10);
    EXPECT_TRUE(m_Device.subUploads.empty());
}

TEST_F(FontGlyphCacheTest, ResettingAllDynamicFontsDropsTheirGlyphs)
{
    Font& font = MakeDynamicFont(16);
    ASSERT_TRUE(Cache(font, u"abc"));
    // May be more than three, since common characters are placed along with a request. The count
    // is compared again after the reset.
    const size_t placed = font.GetImpl().GetCharacterLookup().size();
    ASSERT_NE(nullptr, Find(font, 'a', 16, 0));
    ResetAllDynamicFonts();
    EXPECT_TRUE(font.GetImpl().GetCharacterLookup().empty());
    EXPECT_TRUE(font.GetImpl().m_CharacterRects.empty());
    ASSERT_TRUE(Cache(font, u"abc"));
    EXPECT_EQ(placed, font.GetImpl().GetCharacterLookup().size());
}

TEST_F(FontGlyphCacheTest, TheRunningModuleAnswersThroughItsSlotAndResetsFontsWhenTheDeviceReloads)
{
    // The slot must start empty, or the answers below could come from a module that was started
    // elsewhere.
    ASSERT_EQ(nullptr, GetITextRendering());
    TextRenderingModule::Initialize();
    ITextRendering* module = GetITextRendering();
    ASSERT_NE(nullptr, module);
    Font& font = MakeDynamicFont(16);
    const std::u16string text = u"ab";
    EXPECT_EQ(2, module->GetCharacterCountFitting(font, text.data(), 2, 16, 0, 100000));
    ASSERT_NE(nullptr, Find(font, 'b', 16, 0));
    // Requests the same text each time, so that one entry is the expected count after any number
    // of calls.
    const auto generate = [&]
    { return module->GetTextMeshGenerator(text.data(), 2, &font.GetImpl(), TextMeshSettings()) != nullptr; };
    ASSERT_TRUE(generate());
    ASSERT_EQ(1u, TextMeshGenerator::GetEntryCount());
    // The device re-created its textures: the glyphs are gone and the generated texts flushed.
    GetGfxDeviceRenderTargetsReloadCallbacks().Invoke();
    EXPECT_TRUE(font.GetImpl().GetCharacterLookup().empty());
    EXPECT_EQ(0u, TextMeshGenerator::GetEntryCount());
    ASSERT_TRUE(generate());
    // The callback for a destroyed device has to flush the generated texts on its own, without a
    // reload before it.
    GetGfxDeviceDestroyedCallbacks().Invoke();
    EXPECT_EQ(0u, TextMeshGenerator::GetEntryCount());

    ASSERT_TRUE(generate());
    TextRenderingModule::Cleanup();
    EXPECT_EQ(nullptr, GetITextRendering());
    EXPECT_EQ(0u, TextMeshGenerator::GetEntryCount());
    // Has no expectation of its own: it runs the callbacks after Cleanup, where a handler that was
    // still registered would act for a module that has ended.
    GetGfxDeviceRenderTargetsReloadCallbacks().Invoke();
}
} // namespace TextRendering
