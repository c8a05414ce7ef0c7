/*
 * Moves font assets between file and memory and answers glyph queries against a sorted lookup.
 * Transfer fills m_CharacterRects and the font settings, AwakeFromLoad then settles the pixel
 * scale and copies the entries into m_CharacterLookup, and the query methods search that set with
 * a key built by MakeKey. A freshly loaded table is therefore not searchable until AwakeFromLoad
 * has run. For a dynamic font the stored table stays empty, and waking loads the font data and
 * resets the cached texture instead. FontImpl reads the font size, texture and line spacing back
 * from its owning Font.
 */
#include "Runtime/TextRendering/Font.h"

#include <type_traits>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/StoredForms.h"
#include "Runtime/Serialize/StringElement.h"
#include "Runtime/Serialize/TransferKindTraits.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Time/TimeManager.h"

namespace TextRendering
{
namespace
{
constexpr int kFontVersion = 5;
constexpr int kCharacterInfoVersion = 2;

// The built-in font's identifier once found: a font loaded again gets another one, so it is looked up
// again when this one no longer resolves.
int32_t s_BuiltinFontInstanceID = 0;

// Per-character kerning of old grid fonts.
struct GridKerning
{
    int32_t first = 0;
    float second = 0.0f;
    static const char* GetTypeString() { return "pair"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

// Expands an old grid description into one CharacterInfo per cell. Sizes are left in cell units,
// since the texture's width is not looked up here; AwakeFromLoad converts them to pixels.
void ReadOldGridFont(TypeTreeSafeReader& transfer, FontImpl& impl)
{
    bool gridFont = false;
    transfer.Transfer(gridFont, "m_GridFont");
    if (!gridFont)
        return;
    int32_t countX = 0, countY = 0;
    transfer.Transfer(countX, "m_FontCountX");
    transfer.Transfer(countY, "m_FontCountY");
    dynamic_array<GridKerning> kerning(kMemTempAlloc);
    transfer.TransferSTLStyleArray(kerning, "m_PerCharacterKerning");
    // A corrupt grid is not walked: the cells are counted in 64 bits and bounded.
    if (countX <= 0 || countY <= 0 || int64_t(countX) * countY > 65536)
        return;
    // The negative sign marks the scale as unresolved and carries the column count to
    // AwakeFromLoad.
    impl.m_PixelScale = -static_cast<float>(countX);
    const int32_t cells = countX * countY;
    for (int32_t i = 0; i < cells; ++i)
    {
        const auto x = static_cast<int16_t>(i % countX);
        const auto y = static_cast<int16_t>(i / countX);
        CharacterInfo info;
        info.index = i;
        // Row 0 is the top of the texture while v grows upwards, hence the flip. In a 16 by 16
        // grid, cell 17 is column 1, row 1 and gets u 0.0625 and v 1 - 2 / 16 = 0.875.
        info.uv = Rectf{static_cast<float>(x) / countX, 1.0f - static_cast<float>(y + 1) / countY, 1.0f / countX,
                        1.0f / countY};
        info.vert = Rectf{0.0f, 0.0f, 1.0f, -1.0f};
        info.advance = 1.0f;
        for (const GridKerning& entry : kerning)
        {
            // Kerning is keyed by character code, cells by position: with a start offset of 32,
            // code 65 sets the advance of cell 33. The last matching entry wins.
            if (entry.first - impl.m_AsciiStartOffset == i)
                info.advance = entry.second;
        }
        impl.m_CharacterRects.push_back(info);
    }
}
} // namespace

// Size, style, scale and the last used frame are not stored. A loaded entry keeps their defaults
// until RebuildCharacterLookup replaces a zero size with the font's own.
template <typename TransferFunction> void CharacterInfo::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kCharacterInfoVersion);
    // The index is stored unsigned, so -1 travels as 4294967295 and is turned back after the call.
    auto storedIndex = static_cast<uint32_t>(index);
    transfer.Transfer(storedIndex, "index");
    index = static_cast<int32_t>(storedIndex);
    transfer.Transfer(uv, "uv");
    transfer.Transfer(vert, "vert");
    transfer.Transfer(advance, "advance");
    transfer.Transfer(flipped, "flipped");
    transfer.Align();
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        // Data of another version takes its advance from the glyph rectangle's width.
        if (!transfer.IsVersion(kCharacterInfoVersion))
            advance = vert.width;
    }
}

// The template's body is in this source file, so the kinds of transfer used elsewhere have to be
// instantiated here.
template void CharacterInfo::Transfer(StreamWriter&);
template void CharacterInfo::Transfer(StreamReader&);
template void CharacterInfo::Transfer(SwappedStreamReader&);
template void CharacterInfo::Transfer(TypeTreeGenerator&);
template void CharacterInfo::Transfer(TypeTreeSafeReader&);
template void CharacterInfo::Transfer(ReferenceRemapper&);

FontImpl::FontImpl(MemLabelIdentifier label, Font& owner)
    : m_CharacterRects(label), m_FontData(label), m_Owner(&owner), m_FaceCache(VANTO_NEW(FontFaceCache, kMemFont)())
{
    ResetPacker();
}

FontImpl::~FontImpl()
{
    // Faces opened from memory read the font data in place: they go first.
    VantoDelete(m_FaceCache, kMemFont);
    m_FaceCache = nullptr;
}

void FontImpl::Reset()
{
    m_Tracking = 1.0f;
    m_AsciiStartOffset = 0;
    m_ConvertCase = 0;
}

// Maps a character code to the index used in the lookup. Mode 1 raises ASCII letters and mode 2
// lowers them; both keep just the low byte, sign-extended. Other modes, the dynamic one included,
// keep the whole code. With mode 1 and a start offset of 32, 'a' (97) becomes 65 and then 33.
int32_t FontImpl::ConvertCharacter(uint32_t code) const
{
    int32_t converted = static_cast<int32_t>(code);
    if (m_ConvertCase == 1 || m_ConvertCase == 2)
    {
        const auto low = static_cast<uint8_t>(code & 0xFF);
        converted = static_cast<int8_t>(low);
        if (m_ConvertCase == 2 && low >= 'A' && low <= 'Z')
            converted += 32;
        else if (m_ConvertCase == 1 && low >= 'a' && low <= 'z')
            converted -= 32;
    }
    return converted - m_AsciiStartOffset;
}

void FontImpl::LimitRequest(int32_t& size, int32_t& style, uint32_t* flags) const
{
    // A dynamic font can rasterise other sizes and styles, so its request passes through
    // unchanged. A static font has its one baked size and style 0.
    if (IsDynamic())
        return;
    if (size != m_Owner->m_FontSize)
    {
        size = m_Owner->m_FontSize;
        // Bits are only added, so the caller has to start with cleared flags.
        if (flags != nullptr)
            *flags |= kSizeOverridden;
    }
    if (style != 0)
    {
        style = 0;
        if (flags != nullptr)
            *flags |= kStyleOverridden;
    }
}

namespace
{
CharacterInfo MakeKey(const FontImpl& impl, uint32_t character, int32_t size, int32_t style, uint32_t* flags,
                      float scale)
{
    CharacterInfo key;
    key.index = impl.ConvertCharacter(character);
    // Zero asks for the font's own size. It is filled in before LimitRequest compares sizes, so
    // that leaving the size out does not count as an override.
    if (size == 0)
        size = impl.GetOwner().m_FontSize;
    if (size > kMaxFontSize)
        size = kMaxFontSize;
    // Runs after the cap, so a static font ends up with its own size even when that is above
    // kMaxFontSize.
    impl.LimitRequest(size, style, flags);
    key.size = size;
    key.style = style;
    key.scale = scale;
    return key;
}
} // namespace

const CharacterInfo* FontImpl::FindCharacter(uint32_t character, int32_t size, int32_t style, uint32_t* flags,
                                             float scale) const
{
    const auto found = m_CharacterLookup.find(MakeKey(*this, character, size, style, flags, scale));
    // The pointer refers to an element of the set: insertions leave it valid, but it dangles once
    // that element is erased or RebuildCharacterLookup clears the set.
    return found != m_CharacterLookup.end() ? &*found : nullptr;
}

void FontImpl::GetCharacterRenderInfo(uint32_t character, int32_t size, int32_t style, Rectf& vert, Rectf& uv,
                                      bool& flipped, uint32_t* flags, float scale) const
{
    const CharacterInfo* found = FindCharacter(character, size, style, flags, scale);
    if (found == nullptr)
    {
        // A missing character still writes each output, giving empty rectangles instead of
        // leftovers from an earlier call.
        vert = Rectf();
        uv = Rectf();
        flipped = false;
        return;
    }
    vert = found->vert;
    uv = found->uv;
    flipped = found->flipped;
}

bool FontImpl::HasCharacterInTexture(uint32_t character, int32_t size, int32_t style, uint32_t* flags, float scale)
{
    const auto found = m_CharacterLookup.find(MakeKey(*this, character, size, style, flags, scale));
    if (found == m_CharacterLookup.end())
        return false;
    // The stamp is not part of the key, so the set's order is untouched.
    const_cast<CharacterInfo&>(*found).lastUsedFrame = GetTextFrameCount();
    return true;
}

bool FontImpl::HasCharacter(uint32_t character, int32_t size, int32_t style)
{
    // A dynamic font accepts any code from 32 up without checking that a glyph exists or is
    // cached. A static font needs an entry in its table.
    if (IsDynamic())
        return character >= 32;
    return HasCharacterInTexture(character, size, style, nullptr, 1.0f);
}

float FontImpl::GetCharacterAdvance(uint32_t character, int32_t size, int32_t style, uint32_t* flags, float scale) const
{
    const CharacterInfo* found = FindCharacter(character, size, style, flags, scale);
    return found != nullptr ? AdvanceOf(*found) : 0.0f;
}

// The set holds copies, so later edits to m_CharacterRects stay invisible to queries until this
// runs again.
void FontImpl::RebuildCharacterLookup()
{
    m_CharacterLookup.clear();
    for (size_t i = 0; i < m_CharacterRects.size(); ++i)
    {
        CharacterInfo& info = m_CharacterRects[i];
        // An index of -1 means the entry's position in the table is its index.
        if (info.index == -1)
            info.index = static_cast<int32_t>(i);
        if (info.size == 0)
            info.size = m_Owner->m_FontSize;
        // Of entries with an equal key the first is kept, as a set ignores later duplicates.
        m_CharacterLookup.insert(info);
    }
}

void FontImpl::AwakeFromLoad(int32_t awakeMode)
{
    // A negative scale comes from an old grid and still needs the texture's width. With 16 columns
    // and a 256 wide texture it becomes 16 / 256 = 0.0625, so a cell of one unit turns into 1 /
    // 0.0625 = 16 pixels. The result is positive, which keeps a second awake from scaling again.
    if (m_PixelScale < 0.0f)
    {
        Object* object = ResolvePPtr(m_Owner->GetTexture());
        auto* texture = object != nullptr ? static_cast<Texture*>(object) : nullptr;
        // Without a usable texture the scale falls back to 1, which also keeps the divisions below
        // away from zero.
        m_PixelScale = texture != nullptr && texture->GetDataWidth() != 0
                           ? -m_PixelScale / static_cast<float>(texture->GetDataWidth())
                           : 1.0f;
        for (CharacterInfo& info : m_CharacterRects)
        {
            info.vert = Rectf{0.0f, 0.0f, 1.0f / m_PixelScale, -1.0f / m_PixelScale};
            info.advance /= m_PixelScale;
        }
        m_Owner->m_LineSpacing /= m_PixelScale;
    }
    // Has to follow the rescaling, because the lookup copies the rectangles and advances.
    RebuildCharacterLookup();
    if (IsDynamic())
    {
        // The list gets a family name before LoadFontData runs, so a dynamic font does not reach
        // it with an empty list.
        if (m_FontNames.empty())
        {
            ErrorString("Font does not contain font names!");
            m_FontNames.emplace_back("Arial");
        }
        LoadFontData();
        ResetCachedTexture();
        // Mode 0 both announces the texture here and rebuilds the text meshes below; a mode with
        // bit 0 set does the first alone.
        if (awakeMode == 0 || (awakeMode & 1) != 0)
            InvokeTextureRebuilt();
    }
    if ((awakeMode & 1) == 0)
        RebuildAllTextMeshes();
}

int32_t GetTextFrameCount()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

Font* GetBuiltinFont()
{
    if (s_BuiltinFontInstanceID != 0)
    {
        // The identifier is remembered instead of a pointer, so a font that has been unloaded is
        // noticed here and looked up again.
        if (Font* font = ResolveFont(PPtr<Font>(s_BuiltinFontInstanceID)))
            return font;
    }
    BuiltinResourceManager* resources = GetBuiltinResourceManager();
    Object* object = resources != nullptr ? resources->GetResource(&TypeOf::Font, "Arial.ttf") : nullptr;
    Font* font = object != nullptr && object->IsDerivedFrom(&TypeOf::Font) ? static_cast<Font*>(object) : nullptr;
    // A failed lookup stores 0, so the next call tries again.
    s_BuiltinFontInstanceID = font != nullptr ? font->GetInstanceID() : 0;
    return font;
}

Font::Font(MemLabelIdentifier label) : NamedObject(label), m_Impl(VANTO_NEW(FontImpl, label)(label, *this)) {}

Font::~Font()
{
    VantoDelete(m_Impl, GetMemoryLabel());
}

const TypeRecord* Font::GetType() const
{
    return &TypeOf::Font;
}

void Font::AwakeFromLoad(int32_t awakeMode)
{
    // The base class wakes first, then the glyph data.
    NamedObject::AwakeFromLoad(awakeMode);
    m_Impl->AwakeFromLoad(awakeMode);
}

void Font::Reset()
{
    NamedObject::Reset();
    m_Impl->Reset();
    m_LineSpacing = 0.1f;
}

int32_t Font::GetTexture() const
{
    // References of a corrupt file may name objects of another class: each is checked before use.
    Object* texture = ResolvePPtr(m_Texture.GetInstanceID());
    if (texture != nullptr && texture->IsDerivedFrom(&TypeOf::Texture))
        return texture->GetInstanceID();
    Object* object = ResolvePPtr(m_DefaultMaterial.GetInstanceID());
    if (object != nullptr && object->IsDerivedFrom(&TypeOf::Material))
    {
        auto* material = static_cast<Material*>(object);
        static const FastPropertyName kMainTex("_MainTex");
        // The material's texture is the second choice, used when m_Texture does not resolve to a
        // texture.
        if (Texture* texture = material->GetTexture(kMainTex))
            return texture->GetInstanceID();
    }
    return 0;
}

// Reads, writes or remaps the asset, depending on the transfer type. The order of the calls is the
// stored layout for plain streams, so moving one changes the format. Several steps also rely on
// values read earlier, such as the convert case and line spacing.
template <class TransferFunction> void Font::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.SetVersion(kFontVersion);
    constexpr bool kReading = kIsReadingTransfer<TransferFunction>;
    constexpr bool kSafeRead = std::is_same_v<TransferFunction, TypeTreeSafeReader>;
    FontImpl& impl = *m_Impl;

    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    if constexpr (kSafeRead)
    {
        // Version 1 spacing is stored one lower: 0.2 in the file becomes 1.2.
        if (transfer.IsVersion(1))
            m_LineSpacing += 1.0f;
    }
    // Held as an integer, stored as a float.
    auto storedSize = static_cast<float>(m_FontSize);
    transfer.Transfer(storedSize, "m_FontSize", 1);
    if constexpr (kReading)
    {
        // Converting a float outside the integer's range is undefined behaviour. NaN fails both
        // comparisons and ends up as 0 too.
        if (storedSize > -2147483648.0f && storedSize < 2147483648.0f)
            m_FontSize = static_cast<int32_t>(storedSize);
        else
            m_FontSize = 0;
    }
    transfer.Transfer(m_Texture, "m_Texture", 1);
    transfer.Align();
    transfer.Transfer(impl.m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(impl.m_Tracking, "m_Tracking");
    transfer.Transfer(impl.m_CharacterSpacing, "m_CharacterSpacing");
    transfer.Transfer(impl.m_CharacterPadding, "m_CharacterPadding");
    transfer.Transfer(impl.m_ConvertCase, "m_ConvertCase");
    {
        // Dynamic fonts keep their glyphs out of the file: they depend on the device's texture.
        dynamic_array<CharacterInfo> none(kMemTempAlloc);
        const bool dynamicBefore = impl.IsDynamic();
        if constexpr (kReading)
        {
            transfer.TransferSTLStyleArray(impl.m_CharacterRects, "m_CharacterRects");
            // m_ConvertCase has been read above, so IsDynamic already answers for the incoming
            // font. The stored table is still consumed first to keep the stream in step.
            if (impl.IsDynamic())
                impl.m_CharacterRects.clear();
        }
        else
            transfer.TransferSTLStyleArray(dynamicBefore ? none : impl.m_CharacterRects, "m_CharacterRects");
    }
    {
        StoredListNamed<std::vector<KerningValue>, kStoredMapTypeString> kerning{impl.m_KerningValues};
        transfer.Transfer(kerning, "m_KerningValues", 1);
    }
    transfer.Transfer(impl.m_PixelScale, "m_PixelScale", 1);
    transfer.Align();
    // Faces opened from memory read the old font data in place: they go before it is replaced, and
    // loading opens them again over the new data.
    if constexpr (kReading)
        impl.GetFaceCache().Clear();
    transfer.TransferSTLStyleArray(impl.m_FontData, "m_FontData", 1);
    transfer.Align();
    transfer.Transfer(impl.m_Ascent, "m_Ascent", 1);
    bool readDescent = true;
    if constexpr (kSafeRead)
        readDescent = !transfer.IsVersionAtMost(4);
    if (readDescent)
        transfer.Transfer(impl.m_Descent, "m_Descent", 1);
    else
        impl.m_Descent = impl.m_Ascent - m_LineSpacing;
    transfer.Transfer(impl.m_DefaultStyle, "m_DefaultStyle", 1);
    {
        StringElements names;
        if constexpr (!kReading)
        {
            for (const EngineString& name : impl.m_FontNames)
                names.push_back(StringElement{name});
        }
        transfer.TransferSTLStyleArray(names, "m_FontNames", 1);
        if constexpr (kReading)
        {
            impl.m_FontNames.clear();
            for (StringElement& element : names)
                impl.m_FontNames.push_back(element.text);
        }
    }
    {
        dynamic_array<PPtr<Font>> fallbacks(kMemTempAlloc);
        // Remapping is not a reading transfer, so the current references are copied in here and
        // the changed ones are copied back below.
        if constexpr (!kReading)
            fallbacks.assign(impl.m_FallbackFonts.data(), impl.m_FallbackFonts.data() + impl.m_FallbackFonts.size());
        transfer.TransferSTLStyleArray(fallbacks, "m_FallbackFonts", 1);
        if constexpr (kReading || std::is_same_v<TransferFunction, ReferenceRemapper>)
            impl.m_FallbackFonts.assign(fallbacks.begin(), fallbacks.end());
    }
    transfer.Align();
    transfer.Transfer(impl.m_FontRenderingMode, "m_FontRenderingMode");
    if constexpr (kSafeRead)
    {
        // Comes last because the grid needs the start offset read above and overwrites the pixel
        // scale.
        if (transfer.IsVersionAtMost(3))
            ReadOldGridFont(transfer, impl);
    }
}

VANTO_IMPLEMENT_TRANSFERS(Font);

// The font engine's start and stop are registered with the class instead of being tied to the life
// of a single font.
VANTO_REGISTER_CLASS_WITH_CALLBACKS(
    Font, Font, []() { InitializeFontEngine(); }, []() { CleanupFontEngine(); });
} // namespace TextRendering
