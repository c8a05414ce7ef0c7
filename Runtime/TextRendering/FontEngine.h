#pragma once

// The font engine under every font asset: one FreeType library for the process, the registry of
// installed font files by family and style, per-font caches of opened faces, the search for a face
// that can draw a character, and rasterising one character into an 8-bit coverage bitmap.
// Main thread only.

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Serialize/PPtr.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace TextRendering
{
class Font;
class FontImpl;

enum FontStyleBits : int32_t
{
    kStyleBold = 1,
    kStyleItalic = 2,
};

struct FontKey
{
    EngineString name;
    int32_t style = 0;

    bool operator<(const FontKey& other) const
    {
        const int order = name.compare(other.name);
        return order != 0 ? order < 0 : style < other.style;
    }
};

struct FontFileRef
{
    EngineString path; // empty: no face exists for the key
    int32_t faceIndex = 0;
};

// Opened faces by key; an entry without a face records a failed open, so it is not tried again.
class FontFaceCache
{
public:
    FontFaceCache() = default;
    FontFaceCache(const FontFaceCache&) = delete;
    FontFaceCache& operator=(const FontFaceCache&) = delete;
    ~FontFaceCache() { Clear(); }

    // Null `found` when the key has no entry.
    bool Find(const FontKey& key, FT_FaceRec_*& face) const;
    FT_FaceRec_*& Entry(const FontKey& key) { return m_Faces[key]; }
    bool Empty() const { return m_Faces.empty(); }
    size_t Size() const { return m_Faces.size(); }
    void Clear();

private:
    std::map<FontKey, FT_FaceRec_*> m_Faces;
};

using FontNames = std::vector<EngineString>;
using FallbackFonts = std::vector<PPtr<Font>>;

// Class start-up and shutdown of the font class.
void InitializeFontEngine();
void CleanupFontEngine();
// Null when the library could not be created or the engine is not running.
FT_LibraryRec_* GetFreeTypeLibrary();

FT_FaceRec_* LoadSystemFace(FontFaceCache& cache, const FontKey& key);
FT_FaceRec_* FindFace(FontFaceCache& cache, const FontKey& key, const FallbackFonts& fallbacks);
FT_FaceRec_* FindFaceWithCharacter(FontFaceCache& cache, const FontKey& key, const FallbackFonts& fallbacks,
                                   uint32_t character);
FT_FaceRec_* FindFaceForCharacter(FontFaceCache& cache, const FontNames& names, const FallbackFonts& fallbacks,
                                  int32_t style, uint32_t character);
// Built once per process: the fixed family list, the platform's fallbacks, then "LastResort".
const FontNames& GetOSFallbackFonts();
bool GetFaceMetrics(FontFaceCache& cache, const FontNames& names, int32_t pixelSize, const FallbackFonts& fallbacks,
                    float& ascent, float& lineSpacing);
uint32_t GetLoadFlagsForRenderingMode(int32_t mode);

// The largest side of a font texture; a glyph that does not fit in it is never rendered.
constexpr uint32_t kFontTextureSizeCap = 4096;

struct RenderedGlyph
{
    int32_t width = 0;
    int32_t rows = 0;
    int32_t pitch = 0;
    Rectf vert;
    float advance = 0.0f;
};
// The coverage bitmap (owned by FreeType, valid until the next render) or null; null also for a glyph
// with an empty bitmap, which still fills `out`. Every other failure leaves `out` untouched.
const uint8_t* RenderGlyph(FontImpl& font, RenderedGlyph& out, uint32_t character, int32_t size, float scale,
                           int32_t style);

// Null unless the reference resolves to a font.
Font* ResolveFont(const PPtr<Font>& reference);

// How often the platform font lookup was asked since start-up (tests check that results are cached).
uint32_t GetSystemFontLookupCount();
} // namespace TextRendering
