#pragma once

// The font asset. A static font carries a baked character table and a ready texture; a dynamic one
// (convert case -2) carries a font file and family names, and rasterises characters on demand into its
// growing 8-bit alpha texture.

#include <cstdint>
#include <set>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/TextRendering/FontEngine.h"
#include "Runtime/TextRendering/TextFormat.h"

class Material;
class Texture;
class Texture2D;

namespace TextRendering
{
inline constexpr int32_t kDynamicFontConvertCase = -2;
inline constexpr int32_t kMaxFontSize = 500;
// LimitRequest flags: the size or the style of a static font request was overridden.
inline constexpr uint32_t kSizeOverridden = 1;
inline constexpr uint32_t kStyleOverridden = 2;

struct CharacterInfo
{
    int32_t index = 0;
    Rectf uv;
    Rectf vert;
    float advance = 0.0f;
    int32_t size = 0;
    int32_t style = 0;
    float scale = 1.0f;
    int32_t lastUsedFrame = 0;
    bool flipped = false;

    static const char* GetTypeString() { return "CharacterInfo"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);
};

// Lookup order: index and style compared unsigned (style descending), size signed, then scale.
struct CharacterInfoKeyLess
{
    bool operator()(const CharacterInfo& a, const CharacterInfo& b) const
    {
        if (a.index != b.index)
            return static_cast<uint32_t>(a.index) < static_cast<uint32_t>(b.index);
        if (a.size != b.size)
            return a.size < b.size;
        if (a.style != b.style)
            return static_cast<uint32_t>(a.style) > static_cast<uint32_t>(b.style);
        return a.scale < b.scale;
    }
};
using CharacterLookup = std::set<CharacterInfo, CharacterInfoKeyLess>;

struct KerningCodes
{
    uint16_t first = 0;
    uint16_t second = 0;
    static const char* GetTypeString() { return "pair"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};
struct KerningValue
{
    KerningCodes first;
    float second = 0.0f;
    static const char* GetTypeString() { return "pair"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

struct PackedRect
{
    int32_t x, y, width, height;
};
struct PackerPoint
{
    int32_t x, y;
    bool operator<(const PackerPoint& other) const
    {
        const int64_t a = int64_t(x) + y, b = int64_t(other.x) + other.y;
        return a != b ? a < b : x < other.x;
    }
};

class Font;

class FontImpl
{
public:
    FontImpl(MemLabelIdentifier label, Font& owner);
    ~FontImpl();
    FontImpl(const FontImpl&) = delete;
    FontImpl& operator=(const FontImpl&) = delete;

    void Reset();
    void AwakeFromLoad(int32_t awakeMode);
    void LoadFontData();
    bool IsDynamic() const { return m_ConvertCase == kDynamicFontConvertCase; }

    int32_t ConvertCharacter(uint32_t code) const;
    void LimitRequest(int32_t& size, int32_t& style, uint32_t* flags) const;
    // The request's entry (flags as LimitRequest sets them), null when the font holds no such character.
    const CharacterInfo* FindCharacter(uint32_t character, int32_t size, int32_t style, uint32_t* flags = nullptr,
                                       float scale = 1.0f) const;
    float AdvanceOf(const CharacterInfo& info) const { return info.advance * m_Tracking; }
    void GetCharacterRenderInfo(uint32_t character, int32_t size, int32_t style, Rectf& vert, Rectf& uv, bool& flipped,
                                uint32_t* flags = nullptr, float scale = 1.0f) const;
    bool HasCharacterInTexture(uint32_t character, int32_t size, int32_t style, uint32_t* flags = nullptr,
                               float scale = 1.0f);
    bool HasCharacter(uint32_t character, int32_t size, int32_t style);
    float GetCharacterAdvance(uint32_t character, int32_t size, int32_t style, uint32_t* flags = nullptr,
                              float scale = 1.0f) const;
    void RebuildCharacterLookup();

    // The dynamic glyph cache.
    bool CacheFontForText(const char16_t* text, int32_t count, int32_t size, int32_t style,
                          const dynamic_array<TextFormatChange>* changes, float scale);
    bool ResetCachedTexture();
    bool AddCharacterToTexture(uint32_t character, int32_t size, int32_t style, float scale);
    void AddCharacterInfo(const Rectf& uv, const Rectf& vert, uint32_t character, bool flipped, int32_t size,
                          int32_t style, float advance, float scale);
    void GrowTexture(int32_t glyphSize);
    void ResetPacker();
    bool RectFits(const PackedRect& rect) const;
    void InvokeTextureRebuilt();
    int32_t GetCharacterCountFitting(const char16_t* text, int32_t count, int32_t size, int32_t style, int32_t width);
    static Texture2D* GetTexture2D(int32_t textureInstanceID);

    Font& GetOwner() const { return *m_Owner; }
    const CharacterLookup& GetCharacterLookup() const { return m_CharacterLookup; }
    FontFaceCache& GetFaceCache() { return *m_FaceCache; }
    uint32_t GetTextureWidth() const { return m_TexWidth; }
    uint32_t GetTextureHeight() const { return m_TexHeight; }
    uint32_t GetBlockSide() const { return m_BlockSide; }
    uint32_t GetBlockIndex() const { return m_BlockIndex; }

    std::vector<KerningValue> m_KerningValues; // sorted by first code, then second
    float m_Tracking = 1.0f;
    int32_t m_CharacterSpacing = 0;
    int32_t m_CharacterPadding = 1;
    int32_t m_AsciiStartOffset = 0;
    int32_t m_ConvertCase = 0;
    float m_PixelScale = 0.1f;
    dynamic_array<CharacterInfo> m_CharacterRects;
    dynamic_array<char> m_FontData;
    FontNames m_FontNames;
    FallbackFonts m_FallbackFonts;
    uint32_t m_DefaultStyle = 0;
    float m_Ascent = 0.0f;
    float m_Descent = 0.0f;
    int32_t m_FontRenderingMode = 0;

private:
    // Walks the characters with the format stack and collects the keys a text needs.
    void CollectNeededKeys(const char16_t* text, int32_t count, int32_t size, int32_t style,
                           const dynamic_array<TextFormatChange>* changes, float scale, CharacterLookup& needed,
                           double& neededArea, int32_t& maxSize) const;
    // Every glyph the text needs is in the texture (each found one stamped as used this frame).
    bool AllCharactersInTexture(const char16_t* text, int32_t count, int32_t size, int32_t style,
                                const dynamic_array<TextFormatChange>* changes, float scale);
    // Adds to `needed` the common characters of every size and style in it not yet placed since the reset.
    void AddCommonCharacterKeys(CharacterLookup& needed, double& neededArea, int32_t& maxSize);
    bool WriteGlyph(const uint8_t* bitmap, int32_t x, int32_t y, int32_t width, int32_t rows);

    Font* m_Owner;
    CharacterLookup m_CharacterLookup;
    // The sizes, styles and scales (index 0) whose common characters are placed.
    CharacterLookup m_CommonSetGroups;
    bool m_OutgrewTexture = false;
    std::vector<PackedRect> m_PlacedRects;
    std::set<PackerPoint> m_Corners;
    std::set<PackerPoint>::iterator m_ScanPosition;
    uint32_t m_TexWidth = 256;
    uint32_t m_TexHeight = 256;
    uint32_t m_BlockSide = 1;
    uint32_t m_BlockIndex = 0;
    FontFaceCache* m_FaceCache;
};

class Font final : public NamedObject
{
public:
    explicit Font(MemLabelIdentifier label);
    ~Font() override;
    const TypeRecord* GetType() const override;
    static const char* GetClassStringStatic() { return "Font"; }

    void AwakeFromLoad(int32_t awakeMode) override;
    void Reset() override;

    // The texture's instance identifier: m_Texture, else the default material's "_MainTex", else 0.
    int32_t GetTexture() const;
    PPtr<Material> GetDefaultMaterial() const { return m_DefaultMaterial; }
    float GetAscent() const { return m_Impl->m_Ascent; }
    FontImpl& GetImpl() { return *m_Impl; }
    const FontImpl& GetImpl() const { return *m_Impl; }

    float m_LineSpacing = 0.0f;
    int32_t m_FontSize = 0;
    PPtr<Material> m_DefaultMaterial;
    PPtr<Texture> m_Texture;

    VANTO_DECLARE_TRANSFERS;

private:
    FontImpl* m_Impl;
};

// The generated text meshes are dropped and every text mesh rebuilds against the font textures as they are.
void RebuildAllTextMeshes();
// Every loaded dynamic font throws its glyphs away (the device lost its textures), then texts rebuild.
void ResetAllDynamicFonts();
// The built-in "Arial.ttf", remembered once found; null while the built-in resources hold none.
Font* GetBuiltinFont();
// The time manager's frame count (0 without one): when glyphs and generated texts were last used.
int32_t GetTextFrameCount();
} // namespace TextRendering
