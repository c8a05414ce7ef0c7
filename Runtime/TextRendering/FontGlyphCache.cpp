/*
 * Packs the glyphs of dynamic fonts into a single-channel texture on demand and records where each
 * one lies. CacheFontForText drives it: it turns a text into glyph keys, renders and packs those
 * missing, and when one finds no room it enlarges or clears the texture and places the needed set
 * again. The packer fills square blocks of the texture one after another, so its corners, placed
 * rectangles, block index and recorded texture size must change together. A rebuild moves glyphs,
 * so the text meshes are rebuilt and script listeners told before the call returns.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/ScopedDontDestroyNow.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextFormat.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "Runtime/TextRendering/TextRenderingModule.h"

namespace TextRendering
{
namespace
{
constexpr int kAlpha8Format = 1;
constexpr size_t kStackClearLimit = 2000;
// The printable ASCII and Latin-1 characters: every text table's letters.
constexpr uint32_t kCommonCharactersFirst = 32;
constexpr uint32_t kCommonCharactersLast = 126;
constexpr uint32_t kCommonLatinFirst = 160;
constexpr uint32_t kCommonLatinLast = 255;

// Counts the rebuild passes now running, shared by all fonts. CacheFontForText uses it so that a
// rebuild started from inside another one does not notify the listeners itself.
int s_TextureRebuiltNesting = 0;

// Rounds up to a power of two: 160 gives 256, 256 stays 256, and 0 gives 1. The stop at 2^31 keeps
// the result inside 32 bits and ends the loop for larger input.
uint32_t NextPowerOfTwo(uint64_t value)
{
    uint64_t power = 1;
    while (power < value && power < (1ull << 31))
        power <<= 1;
    return static_cast<uint32_t>(power);
}

bool UsesCPUUpdates()
{
    return GetGraphicsCaps().usesCPUFontTextureUpdates;
}

int UploadColorSpace(const Texture2D& texture)
{
    return GetActiveColorSpace() == 1 ? texture.GetStoredColorSpace() : 0;
}

// On these renderers ResetCachedTexture sets the texture up anew even when its size has not
// changed. Without a device the answer is false, and GetGfxDevice is not called.
bool IsDirectUploadDevice()
{
    if (!(GetUncheckedGfxDevice() != nullptr))
        return false;
    const int kind = static_cast<int>(GetGfxDevice().GetRenderer());
    return kind == 8 || kind == 11 || kind == 17 || kind == 16;
}

// Copies rows into level 0 of the texture's CPU image; false when there is no writable image.
bool BlitIntoImage(Texture2D& texture, const uint8_t* pixels, int32_t x, int32_t y, int32_t width, int32_t rows)
{
    ImageReference view;
    if (!texture.GetWritableImageReference(view, 0, 0))
        return false;
    if (x < 0 || y < 0 || x + width > view.GetWidth() || y + rows > view.GetHeight())
        return false;
    // The source rows are tightly packed, one byte per pixel, so row r starts at r * width; the
    // target uses the image's own row pointers. Only the CPU copy changes here: the caller still
    // has to call UploadTexture.
    for (int32_t row = 0; row < rows; ++row)
        std::memcpy(view.GetRowPtr(y + row) + x, pixels + static_cast<size_t>(row) * width, static_cast<size_t>(width));
    return true;
}
} // namespace

// The first entry holds the caller's color, size and style. It stays at the bottom for the life of
// the stack, so Top() has something to return even before any tag is applied.
TextFormatStack::TextFormatStack(uint32_t color, int32_t size, int32_t style) : m_Formats(kMemDynamicArray)
{
    m_Formats.reserve(1);
    TextFormat first;
    first.style = style;
    first.color = color;
    first.size = size;
    m_Formats.push_back(first);
}

void TextFormatStack::Apply(const TextFormatChange& change)
{
    if ((change.flags & TextFormatChange::kClosing) != 0)
    {
        // A closing change drops the newest format whatever tag it belongs to, and its other flags
        // are ignored. A surplus closing tag finds one entry left and changes nothing.
        if (m_Formats.size() > 1)
            m_Formats.pop_back();
        return;
    }
    // The new entry starts as a copy of the current one, so nested tags add up: a color inside
    // bold stays bold, and popping it brings back the earlier color with the bold intact.
    TextFormat format = Top();
    if ((change.flags & TextFormatChange::kBold) != 0)
        format.style |= kStyleBold;
    if ((change.flags & TextFormatChange::kItalic) != 0)
        format.style |= kStyleItalic;
    if ((change.flags & TextFormatChange::kColor) != 0)
        format.color = change.color;
    if ((change.flags & TextFormatChange::kSize) != 0)
        format.size = change.size;
    if ((change.flags & TextFormatChange::kMaterial) != 0)
        format.material = change.material;
    Push(format);
}

void RebuildAllTextMeshes()
{
    if (ITextRendering* module = GetITextRendering())
        module->FlushGeneratorCache();
    TextMesh::RebuildAll();
}

// Clears the glyph texture of each font found; fonts that are not dynamic return at once from
// ResetCachedTexture. The meshes are rebuilt once, after the loop, since they may use several of
// these fonts.
void ResetAllDynamicFonts()
{
    dynamic_array<Object*> fonts(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::Font, fonts, false);
    for (Object* object : fonts)
        static_cast<Font*>(object)->GetImpl().ResetCachedTexture();
    RebuildAllTextMeshes();
}

// Answers null both for an ID that resolves to nothing and for an object of another type, so
// callers have one check to make.
Texture2D* FontImpl::GetTexture2D(int32_t textureInstanceID)
{
    Object* object = ResolvePPtr(textureInstanceID);
    return object != nullptr && object->IsDerivedFrom(&TypeOf::Texture2D) ? static_cast<Texture2D*>(object) : nullptr;
}

// Starts an empty block whose only candidate position is its top corner (0, 0). Clearing the
// corners invalidates the scan iterator, so it has to be set again here. The block index is left
// to the caller.
void FontImpl::ResetPacker()
{
    m_Corners.clear();
    m_Corners.insert(PackerPoint{0, 0});
    m_PlacedRects.clear();
    m_ScanPosition = m_Corners.begin();
}

// Coordinates are relative to the current block, not the texture. The comparisons are strict, so
// rectangles may touch: one at x 0 with width 10 leaves x 10 free for the next.
bool FontImpl::RectFits(const PackedRect& rect) const
{
    const auto side = static_cast<int64_t>(m_BlockSide);
    if (rect.x < 0 || rect.y < 0 || int64_t(rect.x) + rect.width > side || int64_t(rect.y) + rect.height > side)
        return false;
    for (const PackedRect& placed : m_PlacedRects)
    {
        if (placed.x + placed.width > rect.x && placed.y + placed.height > rect.y && placed.x < rect.x + rect.width &&
            placed.y < rect.y + rect.height)
            return false;
    }
    return true;
}

void FontImpl::GrowTexture(int32_t glyphSize)
{
    // Doubles one side at a time, the width only while it is the smaller: 256x256 becomes 256x512,
    // then 512x512. Only the recorded size changes; the real texture follows in
    // ResetCachedTexture.
    if (m_TexWidth < m_TexHeight)
        m_TexWidth *= 2;
    else
        m_TexHeight *= 2;
    // A block has room for about four glyphs along a side: a glyph size of 40 asks for 160,
    // rounded up to 256. The block side does not shrink for small glyphs, but it may not exceed
    // the texture width.
    const uint32_t wanted = NextPowerOfTwo(static_cast<uint64_t>(std::max(glyphSize, 0)) * 4);
    m_BlockSide = std::min(m_TexWidth, std::max(m_BlockSide, wanted));
}

// Brings the real texture to the recorded size, blanks it and forgets its glyphs. True means the
// packer can start afresh, or that the font is not dynamic and has nothing to reset. After a true
// result on a dynamic font, the needed glyphs must be added again.
bool FontImpl::ResetCachedTexture()
{
    if (!IsDynamic())
        return true;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const uint32_t limit = caps.maxTextureSize > 0
                               ? std::min(static_cast<uint32_t>(caps.maxTextureSize), kFontTextureSizeCap)
                               : kFontTextureSizeCap;
    Texture2D* texture = GetTexture2D(m_Owner->GetTexture());
    // This check comes before any table is cleared, so a request that is too large leaves the
    // glyphs already placed usable.
    if (m_TexWidth > limit || m_TexHeight > limit)
    {
        ErrorString(Format("Failed to update dynamic font (%s) texture; all the needed characters do not fit onto a "
                           "single texture (max size %i). Try using less text or a smaller font size.",
                           m_Owner->GetName(), static_cast<int>(limit))
                        .c_str());
        m_OutgrewTexture = true;
        // The texture keeps its size and glyphs: the recorded size stays that of the real texture, so
        // nothing is placed outside it; the next request grows it again.
        if (texture != nullptr && texture->GetDataWidth() > 0 && texture->GetDataHeight() > 0)
        {
            m_TexWidth = static_cast<uint32_t>(texture->GetDataWidth());
            m_TexHeight = static_cast<uint32_t>(texture->GetDataHeight());
        }
        else
        {
            m_TexWidth = std::min(m_TexWidth, limit);
            m_TexHeight = std::min(m_TexHeight, limit);
        }
        return false;
    }

    // These three tables describe the old contents and go together. Emptying the common-set groups
    // makes AddCommonCharacterKeys supply the common characters again for the blank texture.
    m_CharacterRects.clear_dealloc();
    m_CharacterLookup.clear();
    m_CommonSetGroups.clear();
    if (texture == nullptr)
        return false;

    const bool cpuUpdates = UsesCPUUpdates();
    texture->SetIsReadable(cpuUpdates);
    const auto width = static_cast<int>(m_TexWidth);
    const auto height = static_cast<int>(m_TexHeight);
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height);
    // A texture of the right size that is already uploaded is reused and only overwritten with
    // zeros below.
    if (IsDirectUploadDevice() || static_cast<size_t>(texture->GetDataWidth()) * texture->GetDataHeight() != bytes ||
        !texture->IsUploaded())
    {
        if (!texture->InitTexture(width, height, kAlpha8Format, 0, 1, -1))
        {
            // The old texture stays: so does the size the packer works with.
            if (texture->GetDataWidth() > 0 && texture->GetDataHeight() > 0)
            {
                m_TexWidth = static_cast<uint32_t>(texture->GetDataWidth());
                m_TexHeight = static_cast<uint32_t>(texture->GetDataHeight());
                m_BlockSide = std::min(m_BlockSide, m_TexWidth);
            }
            return false;
        }
        texture->UploadTexture();
    }

    uint8_t stackBuffer[kStackClearLimit];
    // Small textures are cleared from the stack, larger ones from temporary memory: 32x32 needs
    // 1024 bytes and fits, 64x64 needs 4096 and is allocated. The pointer comparison further down
    // decides whether there is anything to free.
    uint8_t* zeros =
        bytes < kStackClearLimit ? stackBuffer : static_cast<uint8_t*>(VANTO_MALLOC_ALIGNED(kMemTempAlloc, bytes, 16));
    std::memset(zeros, 0, bytes);
    // Without CPU updates the zeros go straight to the device; otherwise they go into the CPU
    // image, which is then uploaded. WriteGlyph makes the same choice, so the image and the device
    // copy do not drift apart through mixed paths.
    if (!cpuUpdates)
    {
        if ((GetUncheckedGfxDevice() != nullptr))
            GetGfxDevice().UploadTextureSubData2D(texture->GetTextureID(), zeros, bytes, 0, 0, 0, width, height,
                                                  kAlpha8Format, 0, 0, UploadColorSpace(*texture));
    }
    else if (BlitIntoImage(*texture, zeros, 0, 0, width, height))
        texture->UploadTexture();
    if (zeros != stackBuffer)
        VANTO_FREE(kMemTempAlloc, zeros);

    ResetPacker();
    m_BlockIndex = 0;
    // The starting block is sized for about eight glyphs of the font's own size along a side: size
    // 20 asks for 160 and gets 256, or the texture width if that is smaller. A larger side set
    // earlier by GrowTexture is kept.
    const uint32_t wanted = NextPowerOfTwo(static_cast<uint64_t>(std::max(m_Owner->m_FontSize, 0)) * 8);
    m_BlockSide = std::min(m_TexWidth, std::max(m_BlockSide, wanted));
    return true;
}

// Expects tightly packed rows of `width` bytes, and x and y in texture pixels. On the CPU path the
// pixels reach the device only with the upload at the end of CacheFontForText, so a text with many
// new glyphs costs one upload.
bool FontImpl::WriteGlyph(const uint8_t* bitmap, int32_t x, int32_t y, int32_t width, int32_t rows)
{
    Texture2D* texture = GetTexture2D(m_Owner->GetTexture());
    if (texture == nullptr)
        return false;
    // Never write outside the texture as it really is, whatever the packer believes.
    if (x < 0 || y < 0 || int64_t(x) + width > texture->GetDataWidth() || int64_t(y) + rows > texture->GetDataHeight())
    {
        ErrorString("Dynamic font glyph lies outside its texture; it is not written");
        return false;
    }
    if (!UsesCPUUpdates())
    {
        if ((GetUncheckedGfxDevice() != nullptr))
            GetGfxDevice().UploadTextureSubData2D(texture->GetTextureID(), bitmap,
                                                  static_cast<size_t>(width) * static_cast<size_t>(rows), 0, x, y,
                                                  width, rows, kAlpha8Format, 0, 0, UploadColorSpace(*texture));
        return true;
    }
    return BlitIntoImage(*texture, bitmap, x, y, width, rows);
}

// Renders one glyph, finds it a place, writes its pixels and records it. False usually means the
// last block is full, and CacheFontForText answers it by rebuilding the texture; nothing is
// recorded for the character in that case.
bool FontImpl::AddCharacterToTexture(uint32_t character, int32_t size, int32_t style, float scale)
{
    RenderedGlyph glyph;
    const uint8_t* bitmap =
        RenderGlyph(*this, glyph, character, size, scale, style | static_cast<int32_t>(m_DefaultStyle));
    // A glyph that reports a size but delivers no pixels is treated as empty with no advance. It
    // is still packed and recorded.
    if (bitmap == nullptr && glyph.width * glyph.rows != 0)
    {
        glyph.width = 0;
        glyph.rows = 0;
        glyph.advance = 0.0f;
    }
    if (bitmap != nullptr && glyph.pitch < glyph.width)
        bitmap = nullptr; // bottom-up or malformed rows are not read

    int32_t width = glyph.width;
    int32_t rows = glyph.rows;
    bool flipped = false;
    dynamic_array<uint8_t> tight(kMemTempAlloc);
    if (rows < width)
    {
        // Wide glyphs lie turned, so the packer sees rectangles taller than wide.
        flipped = true;
        if (bitmap != nullptr)
        {
            tight.resize_uninitialized(static_cast<size_t>(width) * static_cast<size_t>(rows));
            for (int32_t r = 0; r < rows; ++r)
                for (int32_t c = 0; c < width; ++c)
                    tight[static_cast<size_t>(width - 1 - c) * rows + (rows - 1 - r)] =
                        bitmap[static_cast<size_t>(r) * glyph.pitch + c];
            bitmap = tight.data();
        }
        std::swap(width, rows);
    }
    else if (bitmap != nullptr && glyph.pitch > width)
    {
        tight.resize_uninitialized(static_cast<size_t>(width) * static_cast<size_t>(rows));
        for (int32_t r = 0; r < rows; ++r)
            std::memcpy(tight.data() + static_cast<size_t>(r) * width, bitmap + static_cast<size_t>(r) * glyph.pitch,
                        static_cast<size_t>(width));
        bitmap = tight.data();
    }

    // The padding is in texture pixels, so it is divided by the scale to match the quad: 1 pixel
    // at scale 2 is half a unit. Each edge moves outward by that much; y 10 with height -8 and a
    // pad of 1 becomes y 11 with height -10, so the edges go from 10 and 2 to 11 and 1.
    const float pad = static_cast<float>(m_CharacterPadding) / scale;
    Rectf vert = glyph.vert;
    vert.x -= pad;
    vert.y += pad;
    vert.width += 2.0f * pad;
    vert.height -= 2.0f * pad;

    // The rectangle reserves padding on both sides but the spacing once, at the far side: width
    // 10, spacing 1 and padding 2 take 15 pixels. The spacing keeps neighbours apart and is not
    // part of the recorded uv.
    PackedRect rect{0, 0, width + m_CharacterSpacing + 2 * m_CharacterPadding,
                    rows + m_CharacterSpacing + 2 * m_CharacterPadding};
    auto found = m_Corners.end();
    for (;;)
    {
        // The search resumes after the corner used last rather than trying the older ones each
        // time. If that finds nothing, it runs once more from the first corner, and only a full
        // pass without success gives up the block.
        const bool fromFirst = m_ScanPosition == m_Corners.begin();
        for (auto point = m_ScanPosition; point != m_Corners.end(); ++point)
        {
            rect.x = point->x;
            rect.y = point->y;
            if (RectFits(rect))
            {
                found = point;
                break;
            }
        }
        if (found != m_Corners.end())
            break;
        if (!fromFirst)
        {
            m_ScanPosition = m_Corners.begin();
            continue;
        }
        // Blocks are filled in order and not revisited until the texture is reset. A 256x512
        // texture with side 128 has 2 * 4 = 8 blocks, so a failure in block 7 means the texture is
        // full.
        const uint64_t blocks =
            m_BlockSide == 0 ? 0 : uint64_t(m_TexHeight / m_BlockSide) * uint64_t(m_TexWidth / m_BlockSide);
        if (uint64_t(m_BlockIndex) + 1 >= blocks)
            return false;
        ++m_BlockIndex;
        ResetPacker();
    }

    // A corner is only a starting point. The rectangle slides left and then up, pixel by pixel,
    // until the next step would overlap or leave the block, which closes gaps beside shorter
    // neighbours.
    while (rect.x > 0)
    {
        --rect.x;
        if (!RectFits(rect))
        {
            ++rect.x;
            break;
        }
    }
    while (rect.y > 0)
    {
        --rect.y;
        if (!RectFits(rect))
        {
            ++rect.y;
            break;
        }
    }
    m_PlacedRects.push_back(rect);
    // The used corner goes and up to two take its place: a 10x20 rectangle at (0, 0) adds (10, 0)
    // and (0, 20). Corners on the block's edge are left out, as nothing could start there.
    m_ScanPosition = m_Corners.erase(found);
    const auto side = static_cast<int64_t>(m_BlockSide);
    if (int64_t(rect.x) + rect.width < side)
        m_Corners.insert(PackerPoint{rect.x + rect.width, rect.y});
    if (int64_t(rect.y) + rect.height < side)
        m_Corners.insert(PackerPoint{rect.x, rect.y + rect.height});

    // Turns block coordinates into texture coordinates, with blocks numbered along each row. Block
    // 5 with side 128 in a texture 256 wide has offset 640: 640 % 256 puts it at x 128, and 640 /
    // 256 = 2 rows down puts it at y 256.
    const uint64_t offset = uint64_t(m_BlockIndex) * m_BlockSide;
    const auto x = static_cast<int32_t>(rect.x + offset % m_TexWidth);
    const auto y = static_cast<int32_t>(rect.y + uint64_t(m_BlockSide) * (offset / m_TexWidth));

    if (bitmap != nullptr && width * rows != 0 &&
        !WriteGlyph(bitmap, x + m_CharacterPadding, y + m_CharacterPadding, width, rows))
        return false;

    const float texWidth = static_cast<float>(m_TexWidth);
    const float texHeight = static_cast<float>(m_TexHeight);
    const float padding = static_cast<float>(m_CharacterPadding);
    // The uv covers the glyph with its padding, as the enlarged quad does. It starts at the far
    // row and has a negative height. For a turned glyph, width and rows are those of the turned
    // bitmap, so whoever draws it has to heed the flipped flag.
    const Rectf uv{static_cast<float>(x) / texWidth, (static_cast<float>(y + rows) + 2.0f * padding) / texHeight,
                   (static_cast<float>(width) + 2.0f * padding) / texWidth,
                   -(static_cast<float>(rows) + 2.0f * padding) / texHeight};
    AddCharacterInfo(uv, vert, character, flipped, size, style, glyph.advance, scale);
    return true;
}

void FontImpl::AddCharacterInfo(const Rectf& uv, const Rectf& vert, uint32_t character, bool flipped, int32_t size,
                                int32_t style, float advance, float scale)
{
    CharacterInfo info;
    // The index is stored relative to the font's start offset; CacheFontForText adds that offset
    // back to get the character.
    info.index = static_cast<int32_t>(character) - m_AsciiStartOffset;
    info.uv = uv;
    info.vert = vert;
    info.advance = advance;
    // Size 0 stands for the font's own size. It is resolved here as in VisitTextGlyphKeys, so
    // stored entries and requested keys carry the same number.
    info.size = size == 0 ? m_Owner->m_FontSize : size;
    info.style = style;
    info.scale = scale;
    // The frame lets a later rebuild tell the glyphs in current use from those it can drop.
    info.lastUsedFrame = GetTextFrameCount();
    info.flipped = flipped;
    m_CharacterRects.push_back(info);
    m_CharacterLookup.insert(info);
}

namespace
{
// Walks the text with the format stack, the tags' characters skipped, and hands every character with the
// key of its glyph to `visit` until that answers false.
template <class Visit>
void VisitTextGlyphKeys(const FontImpl& font, const char16_t* text, int32_t count, int32_t size, int32_t style,
                        const dynamic_array<TextFormatChange>* changes, float scale, Visit&& visit)
{
    TextFormatStack formats(0xFFFFFFFFu, size, style);
    size_t next = 0;
    for (int32_t f = 0; f < count; ++f)
    {
        // Several tags may start at the same place, so this repeats until no change is due. In a
        // bold "A" written with tags of 3 and 4 characters, position 0 jumps to 3, where the
        // letter is visited; position 4 then jumps to 8, the end of the text.
        while (changes != nullptr && next < changes->size() && (*changes)[next].position <= f)
        {
            const TextFormatChange& change = (*changes)[next++];
            formats.Apply(change);
            f += std::max(change.length, 0);
        }
        if (f >= count)
            break;
        CharacterInfo key;
        key.index = font.ConvertCharacter(text[f]);
        key.size = std::min(formats.Top().size != 0 ? formats.Top().size : font.GetOwner().m_FontSize, kMaxFontSize);
        key.style = formats.Top().style;
        key.scale = scale;
        if (!visit(text[f], key))
            return;
    }
}
} // namespace

void FontImpl::CollectNeededKeys(const char16_t* text, int32_t count, int32_t size, int32_t style,
                                 const dynamic_array<TextFormatChange>* changes, float scale, CharacterLookup& needed,
                                 double& neededArea, int32_t& maxSize) const
{
    VisitTextGlyphKeys(*this, text, count, size, style, changes, scale,
                       [&](char16_t, const CharacterInfo& key)
                       {
                           // Only the first occurrence of a key counts, so repeated letters do not
                           // inflate the area. The area is the sum of squared font sizes, a
                           // measure to compare with the cached glyphs rather than a pixel count.
                           if (needed.insert(key).second)
                           {
                               neededArea += double(key.size) * key.size;
                               maxSize = std::max(maxSize, key.size);
                           }
                           return true;
                       });
}

void FontImpl::AddCommonCharacterKeys(CharacterLookup& needed, double& neededArea, int32_t& maxSize)
{
    // Each size and style's first request places the whole common set, in one order, so where a glyph lies
    // does not depend on which texts asked first: two runs drawing the same texts in other orders draw
    // the same pixels. A font whose glyphs once outgrew the largest texture keeps its room for the glyphs
    // texts really ask for.
    if (m_OutgrewTexture)
        return;
    // The groups are collected first because the second loop inserts into `needed`, which must not
    // grow while it is being walked. With the index set to 0, keys that differ only in their
    // character fall into one group.
    CharacterLookup groups;
    for (const CharacterInfo& key : needed)
    {
        CharacterInfo group = key;
        group.index = 0;
        if (m_CommonSetGroups.insert(group).second)
            groups.insert(group);
    }
    for (const CharacterInfo& group : groups)
    {
        const auto add = [&](uint32_t first, uint32_t last)
        {
            // Up to 95 + 96 = 191 keys join for each new group. Those the text already asked for
            // are not counted again.
            for (uint32_t character = first; character <= last; ++character)
            {
                CharacterInfo key = group;
                key.index = ConvertCharacter(character);
                if (needed.insert(key).second)
                {
                    neededArea += double(key.size) * key.size;
                    maxSize = std::max(maxSize, key.size);
                }
            }
        };
        add(kCommonCharactersFirst, kCommonCharactersLast);
        add(kCommonLatinFirst, kCommonLatinLast);
    }
}

bool FontImpl::AllCharactersInTexture(const char16_t* text, int32_t count, int32_t size, int32_t style,
                                      const dynamic_array<TextFormatChange>* changes, float scale)
{
    bool present = true;
    VisitTextGlyphKeys(*this, text, count, size, style, changes, scale,
                       [&](char16_t character, const CharacterInfo& key)
                       {
                           // Characters below 32 count as present since no glyph is made for them.
                           // The first missing glyph ends the walk, and an empty text gives true.
                           present = character < 32 ||
                                     HasCharacterInTexture(character, key.size, key.style, nullptr, key.scale);
                           return present;
                       });
    return present;
}

// Makes sure the texture holds the glyphs the text needs. True may come after a rebuild, so glyph
// positions read before the call can be out of date. False means that the texture is missing or
// could not be reset or enlarged.
bool FontImpl::CacheFontForText(const char16_t* text, int32_t count, int32_t size, int32_t style,
                                const dynamic_array<TextFormatChange>* changes, float scale)
{
    if (!IsDynamic())
        return true;
    if (GetTexture2D(m_Owner->GetTexture()) == nullptr && !ResetCachedTexture())
        return false;

    // Texts drawn again find all their glyphs: no set of what they need is built.
    if (AllCharactersInTexture(text, count, size, style, changes, scale))
        return true;

    CharacterLookup needed;
    double neededArea = 0.0;
    int32_t maxSize = 0;
    CollectNeededKeys(text, count, size, style, changes, scale, needed, neededArea, maxSize);

    bool failedBefore = false;
    bool rebuilt = false;
    bool added = false;
    for (;;)
    {
        // Runs on each pass, because a reset empties the common-set groups and glyphs kept from
        // the current frame may bring in new sizes and styles.
        AddCommonCharacterKeys(needed, neededArea, maxSize);
        bool complete = true;
        for (const CharacterInfo& key : needed)
        {
            const uint32_t character = static_cast<uint32_t>(key.index + m_AsciiStartOffset) & 0xFFFFu;
            if (character < 32)
                continue;
            if (HasCharacterInTexture(character, key.size, key.style, nullptr, key.scale))
                continue;
            if (!AddCharacterToTexture(character, key.size, key.style, key.scale))
            {
                complete = false;
                break;
            }
            added = true;
        }
        if (complete)
            break;

        const uint32_t savedWidth = m_TexWidth, savedHeight = m_TexHeight, savedSide = m_BlockSide;
        const auto glyphSize = static_cast<int32_t>(std::floor(static_cast<float>(maxSize) * scale + 0.5f));
        // Only the first failure estimates the size; later ones double one side per pass. That
        // ends either with everything placed or with ResetCachedTexture refusing the size.
        if (!failedBefore)
        {
            failedBefore = true;
            double total = 0.0;
            const int32_t frame = GetTextFrameCount();
            for (const CharacterInfo& entry : m_CharacterLookup)
            {
                total += double(entry.size) * entry.size;
                // Glyphs used in this frame join the needed set, so that other texts of the frame
                // find them after the reset. Older ones are dropped, which may free enough room
                // without any growth.
                if (entry.lastUsedFrame == frame && needed.insert(entry).second)
                {
                    neededArea += double(entry.size) * entry.size;
                    maxSize = std::max(maxSize, entry.size);
                }
            }
            // Estimates how much squared font size a pixel has held so far, or takes 2 for an
            // empty cache. If a 256x256 texture held 131072, the density is 2; a needed area of
            // 200000 then wants about 110000 pixels with the tenth in reserve, and one step to
            // 256x512 = 131072 is enough.
            const double density =
                m_CharacterLookup.empty() || total <= 0.0 ? 2.0 : total / (double(m_TexWidth) * m_TexHeight);
            const double wanted = std::floor(neededArea / density * 1.1 + 0.5);
            const auto grownSize = static_cast<int32_t>(std::floor(static_cast<float>(maxSize) * scale + 0.5f));
            // Growth past the cap fails anyway; stopping there keeps the loop finite.
            while (wanted > double(m_TexWidth) * m_TexHeight &&
                   std::max(m_TexWidth, m_TexHeight) <= kFontTextureSizeCap)
                GrowTexture(grownSize);
        }
        else
            GrowTexture(glyphSize);
        if (!ResetCachedTexture())
        {
            if (GetTexture2D(m_Owner->GetTexture()) != nullptr)
            {
                // The texture did not change: neither does the packer's picture of it.
                m_TexWidth = std::min(m_TexWidth, savedWidth);
                m_TexHeight = std::min(m_TexHeight, savedHeight);
                m_BlockSide = std::min(m_BlockSide, savedSide);
            }
            return false;
        }
        rebuilt = true;
    }

    // On the CPU path the new glyphs have so far only reached the image, so they are uploaded
    // before meshes are rebuilt or listeners run.
    if (added && UsesCPUUpdates())
    {
        if (Texture2D* texture = GetTexture2D(m_Owner->m_Texture.GetInstanceID()))
            texture->UploadTexture();
    }
    if (rebuilt)
    {
        ++s_TextureRebuiltNesting;
        RebuildAllTextMeshes();
        // The count is read before it is lowered and is lowered before listeners run. A rebuild
        // during RebuildAllTextMeshes sees a count above 1 and stays silent, while one caused by a
        // listener afterwards can notify again.
        const bool outermost = s_TextureRebuiltNesting == 1;
        --s_TextureRebuiltNesting;
        if (outermost)
            InvokeTextureRebuilt();
    }
    return true;
}

// Tells script code that the texture of this font changed. It does nothing if the font has no
// script wrapper or the method is not found.
void FontImpl::InvokeTextureRebuilt()
{
    ScriptingObject* font = GetOrCreateScriptingWrapper(m_Owner);
    if (font == nullptr)
        return;
    ScriptingInvocation invocation = ScriptingInvocation::ScriptingInvocationInAssembly(
        "VantoEngine.dll", "VantoEngine", "Font", "InvokeTextureRebuilt_Internal");
    if (invocation.method.IsNull())
        return;
    invocation.arguments.AddObject(font);
    invocation.instanceID = m_Owner->GetInstanceID();
    // The caller goes on with this font after the listeners: they may not destroy it at once.
    const ScopedDontDestroyNow inUse(*m_Owner);
    ScriptingObject* exception = nullptr;
    invocation.Invoke(&exception);
}

// Counts the leading characters whose advances fit into the width. With three advances of 10 and a
// width of 25, the sum reaches 30 at index 2, so the result is 2; a sum equal to the width still
// fits. No format changes are passed, so tags are measured as plain characters.
int32_t FontImpl::GetCharacterCountFitting(const char16_t* text, int32_t count, int32_t size, int32_t style,
                                           int32_t width)
{
    CacheFontForText(text, count, size, style, nullptr, 1.0f);
    float sum = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        const float advance = GetCharacterAdvance(text[i], size, style, nullptr, 1.0f);
        // A zero advance makes the whole result -1, even if characters before it had fitted.
        if (advance == 0.0f)
            return -1;
        sum += advance;
        if (sum > static_cast<float>(width))
            return i;
    }
    return count;
}
} // namespace TextRendering
