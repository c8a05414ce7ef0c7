/*
 * Finds a FreeType face for a family, style and character, and turns characters into 8-bit
 * coverage bitmaps with their metrics. The search goes from the font's own cache through those of
 * its fallback fonts to the registry, which asks the platform about an unknown key and remembers
 * the answer, even a failure. The library, the registry and the fallback family list are
 * process-wide, while opened faces belong to a font's cache. InitializeFontEngine must run before
 * a face is opened, and faces must be closed before CleanupFontEngine destroys their library.
 */
#include "Runtime/TextRendering/FontEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_MODULE_H
#include FT_OUTLINE_H

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Platform/SystemFont.h"
#include "Runtime/Serialize/AllowNameConversionTable.h"
#include "Runtime/TextRendering/Font.h"

namespace TextRendering
{
namespace
{
FT_Library s_Library = nullptr;
// Must outlive the library, which allocates and frees through these hooks even while it is being
// destroyed.
FT_Memory s_LibraryMemory = nullptr;
bool s_LibraryReady = false;
FT_Bitmap s_ConversionBitmap;
bool s_ConversionBitmapReady = false;
FontNames* s_FallbackFamilies = nullptr;
using FontFileRegistry = std::map<FontKey, FontFileRef>;
using ScannedFontFiles = std::set<EngineString>;
FontFileRegistry* s_FontFileRegistry = nullptr;
ScannedFontFiles* s_ScannedFontFiles = nullptr;
uint32_t s_SystemLookups = 0;

constexpr FT_Fixed kBoldStretch = 81920; // 1.25 in 16.16
constexpr FT_Fixed kItalicShear = 16384; // 0.25
constexpr FT_Fixed kOne = 65536;

void* FreeTypeAlloc(FT_Memory, long size)
{
    return VANTO_MALLOC_ALIGNED(kMemFont, static_cast<size_t>(size), 16);
}

void FreeTypeFree(FT_Memory, void* block)
{
    VANTO_FREE(kMemFont, block);
}

void* FreeTypeRealloc(FT_Memory, long, long newSize, void* block)
{
    return VANTO_REALLOC(kMemFont, block, static_cast<size_t>(newSize), 16);
}

FT_Error CreateFreeTypeLibrary(FT_Library& library, const FT_MemoryRec_& hooks)
{
    auto* memory = static_cast<FT_Memory>(VANTO_MALLOC_ALIGNED(kMemFont, sizeof(FT_MemoryRec_), 16));
    if (memory == nullptr)
    {
        ErrorString("FT_Init_FreeType: cannot allocate memory manager");
        return FT_Err_Out_Of_Memory;
    }
    *memory = hooks;
    const FT_Error error = FT_New_Library(memory, &library);
    if (error != 0)
    {
        VANTO_FREE(kMemFont, memory);
        return error;
    }
    // FT_New_Library starts without font drivers or renderers, so without this call no font could
    // be opened.
    FT_Add_Default_Modules(library);
    s_LibraryMemory = memory;
    return 0;
}

FT_Error DestroyFreeTypeLibrary(FT_Library library)
{
    if (library == nullptr)
        return 0;
    // The library frees its own memory through the hooks in s_LibraryMemory, so that record can go
    // only afterwards.
    FT_Done_Library(library);
    VANTO_FREE(kMemFont, s_LibraryMemory);
    s_LibraryMemory = nullptr;
    return 0;
}

// Creates both containers together, so code that uses s_ScannedFontFiles must call this first.
FontFileRegistry& Registry()
{
    if (s_FontFileRegistry == nullptr)
    {
        s_FontFileRegistry = VANTO_NEW(FontFileRegistry, kMemFont)();
        s_ScannedFontFiles = VANTO_NEW(ScannedFontFiles, kMemFont)();
    }
    return *s_FontFileRegistry;
}

// Engine style bits from FreeType's style flags: italic (1) becomes 2, bold (2) becomes 1.
int32_t EngineStyleOf(FT_Long styleFlags)
{
    return ((styleFlags & FT_STYLE_FLAG_ITALIC) != 0 ? kStyleItalic : 0) |
           ((styleFlags & FT_STYLE_FLAG_BOLD) != 0 ? kStyleBold : 0);
}

struct FaceInfo
{
    EngineString family;
    EngineString style;
    FT_Long styleFlags = 0;
    FT_Long faceFlags = 0;
};

// Returns false when the face cannot be opened or has no family name. In the second case faceCount
// is still updated, so the caller's loop goes on past a nameless face.
bool ReadFaceInfo(const char* path, int32_t index, FT_Long& faceCount, FaceInfo& info)
{
    FT_Face face = nullptr;
    if (s_Library == nullptr || FT_New_Face(s_Library, path, index, &face) != 0)
        return false;
    faceCount = face->num_faces;
    const bool named = face->family_name != nullptr;
    if (named)
    {
        info.family = face->family_name;
        info.style = face->style_name != nullptr ? face->style_name : "";
        info.styleFlags = face->style_flags;
        info.faceFlags = face->face_flags;
    }
    FT_Done_Face(face);
    return named;
}

void RegisterFontFace(const FontKey& key, const FontFileRef& ref)
{
    // An existing entry is kept, so the first file registered for a family and style wins.
    Registry().emplace(key, ref);
}

void ScanFontFile(const char* path)
{
    // Starts at 1 so that face 0 is tried; ReadFaceInfo then puts in the real count. A file that
    // cannot be opened leaves it at 1, which ends the loop.
    FT_Long faceCount = 1;
    for (FT_Long index = 0; index < faceCount; ++index)
    {
        FaceInfo info;
        if (!ReadFaceInfo(path, static_cast<int32_t>(index), faceCount, info))
            continue;
        if ((info.faceFlags & FT_FACE_FLAG_SCALABLE) != 0)
            RegisterFontFace({info.family, EngineStyleOf(info.styleFlags)}, {path, static_cast<int32_t>(index)});
    }
}

bool FindRegistered(const FontKey& key, FontFileRef& ref)
{
    const auto found = Registry().find(key);
    if (found == Registry().end())
        return false;
    ref = found->second;
    return true;
}

bool EndsWithFace(FT_Face face, uint32_t character)
{
    return face != nullptr && FT_Get_Char_Index(face, character) != 0;
}

} // namespace

bool FontFaceCache::Find(const FontKey& key, FT_FaceRec_*& face) const
{
    const auto found = m_Faces.find(key);
    if (found == m_Faces.end())
        return false;
    face = found->second;
    return true;
}

// Closes the faces, so it has to run while the library that opened them still exists.
void FontFaceCache::Clear()
{
    for (auto& entry : m_Faces)
    {
        if (entry.second != nullptr)
            FT_Done_Face(entry.second);
    }
    m_Faces.clear();
}

void InitializeFontEngine()
{
    if (s_LibraryReady)
        return;
    if (s_FallbackFamilies == nullptr)
        s_FallbackFamilies = VANTO_NEW(FontNames, kMemFont)();
    FT_MemoryRec_ hooks{};
    hooks.user = nullptr;
    hooks.alloc = &FreeTypeAlloc;
    hooks.free = &FreeTypeFree;
    hooks.realloc = &FreeTypeRealloc;
    if (CreateFreeTypeLibrary(s_Library, hooks) != 0)
    {
        s_Library = nullptr;
        ErrorString("Could not initialize FreeType");
    }
    // Set after a failure as well, so start-up is not tried again. Code that opens faces therefore
    // tests s_Library and not this flag.
    s_LibraryReady = true;
    RegisterAllowNameConversion("CharacterInfo", "width", "advance");
}

void CleanupFontEngine()
{
    // The buffer is freed through the library, so this has to come before the library is
    // destroyed.
    if (s_ConversionBitmapReady)
    {
        FT_Bitmap_Done(s_Library, &s_ConversionBitmap);
        s_ConversionBitmapReady = false;
    }
    if (s_LibraryReady)
    {
        DestroyFreeTypeLibrary(s_Library);
        s_Library = nullptr;
        s_LibraryReady = false;
    }
    if (s_FontFileRegistry != nullptr)
    {
        VantoDelete(s_FontFileRegistry, kMemFont);
        VantoDelete(s_ScannedFontFiles, kMemFont);
        s_FontFileRegistry = nullptr;
        s_ScannedFontFiles = nullptr;
    }
    if (s_FallbackFamilies != nullptr)
    {
        VantoDelete(s_FallbackFamilies, kMemFont);
        s_FallbackFamilies = nullptr;
    }
}

FT_LibraryRec_* GetFreeTypeLibrary()
{
    return s_Library;
}

Font* ResolveFont(const PPtr<Font>& reference)
{
    Object* object = ResolvePPtr(reference.GetInstanceID());
    return object != nullptr && object->IsDerivedFrom(&TypeOf::Font) ? static_cast<Font*>(object) : nullptr;
}

uint32_t GetSystemFontLookupCount()
{
    return s_SystemLookups;
}

// Resolves the key to a file through the registry, then opens the face into the given cache. If
// "dejavu sans" is answered as "DejaVu Sans", scanning the file registers the second name and the
// first is given the same path, so neither spelling needs another platform lookup.
FT_FaceRec_* LoadSystemFace(FontFaceCache& cache, const FontKey& key)
{
    auto& registry = Registry();
    FontFileRef ref;
    if (!FindRegistered(key, ref))
    {
        ++s_SystemLookups;
        const SystemFontInfo info =
            FindSystemFont(key.name.c_str(), (key.style & kStyleBold) != 0, (key.style & kStyleItalic) != 0);
        // The empty path records the absence, so the platform is not asked about this key again.
        if (info.filePath.empty())
            registry[key] = FontFileRef();
        else
        {
            const bool scannedBefore = s_ScannedFontFiles->count(info.filePath) != 0;
            if (!scannedBefore)
            {
                ScanFontFile(info.filePath.c_str());
                s_ScannedFontFiles->insert(info.filePath);
            }
            if (info.familyName == key.name)
            {
                // A file scanned earlier has already registered its faces, and the first lookup
                // did not find the key among them. A fresh scan can lack it too, for instance when
                // the file has no bold face.
                if (scannedBefore || !FindRegistered(key, ref))
                    registry[key] = FontFileRef();
            }
            else
            {
                // The platform answered another family: both names lead to that family's face.
                const FontKey matched{info.familyName, (info.bold ? kStyleBold : 0) | (info.italic ? kStyleItalic : 0)};
                if (FindRegistered(matched, ref))
                    registry[key] = ref;
                else
                {
                    registry[matched] = FontFileRef();
                    registry[key] = FontFileRef();
                }
            }
        }
    }
    if (ref.path.empty() || s_Library == nullptr)
        return nullptr;
    // Entry makes a null slot when there is none, and std::map keeps the reference valid. After a
    // failed open the slot stays null, which FindFace then takes as the answer.
    FT_Face& face = cache.Entry(key);
    if (face == nullptr && FT_New_Face(s_Library, ref.path.c_str(), ref.faceIndex, &face) != 0)
        face = nullptr;
    return face;
}

FT_FaceRec_* FindFace(FontFaceCache& cache, const FontKey& key, const FallbackFonts& fallbacks)
{
    FT_Face face = nullptr;
    // A cached null is an answer too: it ends the search without asking the fallback fonts or the
    // platform.
    if (cache.Find(key, face))
        return face;
    for (const PPtr<Font>& reference : fallbacks)
    {
        Font* font = ResolveFont(reference);
        // A face found here stays owned by the fallback font's cache, so it must not be stored in
        // this one or closed by the caller.
        if (font != nullptr && font->GetImpl().GetFaceCache().Find(key, face))
            return face;
    }
    return LoadSystemFace(cache, key);
}

FT_FaceRec_* FindFaceWithCharacter(FontFaceCache& cache, const FontKey& key, const FallbackFonts& fallbacks,
                                   uint32_t character)
{
    FT_Face face = FindFace(cache, key, fallbacks);
    if (EndsWithFace(face, character))
        return face;
    if (key.style != 0)
    {
        // A regular face is accepted for a styled request because RenderGlyph makes up the bold or
        // italic it lacks.
        face = FindFace(cache, {key.name, 0}, fallbacks);
        if (EndsWithFace(face, character))
            return face;
    }
    return nullptr;
}

// Tries each name in order, first in full and then with its style words moved into the style bits,
// and after them the system-wide fallback families. The first face that has the character wins.
FT_FaceRec_* FindFaceForCharacter(FontFaceCache& cache, const FontNames& names, const FallbackFonts& fallbacks,
                                  int32_t style, uint32_t character)
{
    for (const EngineString& name : names)
    {
        if (FT_Face face = FindFaceWithCharacter(cache, {name, style}, fallbacks, character))
            return face;
        // "Helvetica Neue Bold Italic" with style 0 loses " Bold" (5 characters) and then "
        // Italic" (7), which leaves "Helvetica Neue" with style 1 | 2 = 3.
        FontKey derived{name, style};
        bool changed = false;
        if (const size_t bold = derived.name.find(" Bold"); bold != EngineString::npos)
        {
            derived.name.erase(bold, 5);
            derived.style |= kStyleBold;
            changed = true;
        }
        if (const size_t italic = derived.name.find(" Italic"); italic != EngineString::npos)
        {
            derived.name.erase(italic, 7);
            derived.style |= kStyleItalic;
            changed = true;
        }
        if (changed)
        {
            if (FT_Face face = FindFaceWithCharacter(cache, derived, fallbacks, character))
                return face;
        }
    }
    for (const EngineString& family : GetOSFallbackFonts())
    {
        if (FT_Face face = FindFaceWithCharacter(cache, {family, style}, fallbacks, character))
            return face;
    }
    return nullptr;
}

const FontNames& GetOSFallbackFonts()
{
    if (s_FallbackFamilies == nullptr)
        s_FallbackFamilies = VANTO_NEW(FontNames, kMemFont)();
    if (s_FallbackFamilies->empty())
    {
        for (const char* name : {"Arial", "Arial Unicode MS", "Helvetica Neue", "Microsoft Sans Serif",
                                 "Microsoft YaHei", "Gulim", "Malgun Gothic", "MS Gothic", "Nirmala UI"})
            s_FallbackFamilies->emplace_back(name);
        for (const char* const* platform = GetPlatformFallbackFontNames(); *platform != nullptr; ++platform)
            s_FallbackFamilies->emplace_back(*platform);
        s_FallbackFamilies->emplace_back("LastResort");
    }
    return *s_FallbackFamilies;
}

uint32_t GetLoadFlagsForRenderingMode(int32_t mode)
{
    switch (mode)
    {
    case 0:
    case 3:
        return FT_LOAD_NO_HINTING;
    case 1:
        return FT_LOAD_DEFAULT;
    case 2:
        // This flag carries the monochrome render mode in bits 16 to 19, where RenderGlyph reads
        // it back. The other flags leave those bits zero, which means normal 8-bit grey.
        return FT_LOAD_TARGET_MONO;
    default:
        ErrorString("Unknown font rendering mode.");
        return FT_LOAD_NO_HINTING;
    }
}

namespace
{
// A broken font can place outline points far away: its bitmap would take hundreds of megabytes and
// could never be placed in a font texture anyway.
bool OutlineFitsFontTexture(const FT_Outline& outline)
{
    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    // Outline coordinates count 64 units to a pixel, and widening first keeps far-apart points
    // from overflowing the subtraction. A box 262144 units wide is 4096 pixels and is refused,
    // because the comparison is strict.
    const int64_t width = (static_cast<int64_t>(box.xMax) - box.xMin) / 64;
    const int64_t rows = (static_cast<int64_t>(box.yMax) - box.yMin) / 64;
    return width < kFontTextureSizeCap && rows < kFontTextureSizeCap;
}
} // namespace

const uint8_t* RenderGlyph(FontImpl& font, RenderedGlyph& out, uint32_t character, int32_t size, float scale,
                           int32_t style)
{
    Font& owner = font.GetOwner();
    if (size == 0)
        size = owner.m_FontSize;
    FT_Face face = FindFaceForCharacter(font.GetFaceCache(), font.m_FontNames, font.m_FallbackFonts, style, character);
    if (face == nullptr)
    {
        Font* builtin = GetBuiltinFont();
        if (builtin == nullptr)
            return nullptr;
        FontImpl& impl = builtin->GetImpl();
        face = FindFaceForCharacter(impl.GetFaceCache(), impl.m_FontNames, impl.m_FallbackFonts, style, character);
        if (face == nullptr)
            return nullptr;
    }

    // Styles the face lacks are made up: a wider bold and a sheared italic.
    FT_Matrix matrix;
    matrix.xx = (style & kStyleBold) != 0 && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0 ? kBoldStretch : kOne;
    matrix.xy = (style & kStyleItalic) != 0 && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0 ? kItalicShear : 0;
    matrix.yx = 0;
    matrix.yy = kOne;
    // A face keeps the transform of its last use, so the matrix is set for each render, even when
    // it is the identity.
    FT_Set_Transform(face, &matrix, nullptr);
    // At 72 dpi a point is a pixel, and the size is given in 1/64 pixel: 16 at scale 1.5 becomes
    // 1536. A width of 0 means the same as the height.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(static_cast<float>(size) * scale * 64.0f), 72, 72);

    const FT_UInt glyph = FT_Get_Char_Index(face, character);
    if (glyph == 0)
        return nullptr;
    const uint32_t flags = GetLoadFlagsForRenderingMode(font.m_FontRenderingMode);
    if (FT_Load_Glyph(face, glyph, static_cast<FT_Int32>(flags)) != 0)
        return nullptr;
    FT_GlyphSlot slot = face->glyph;
    // Has to come before FT_Render_Glyph, which allocates the bitmap.
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && !OutlineFitsFontTexture(slot->outline))
        return nullptr;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, static_cast<FT_Render_Mode>((flags >> 16) & 15)) != 0)
        return nullptr;

    const FT_Bitmap* bitmap = &slot->bitmap;
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY)
    {
        if (!s_ConversionBitmapReady)
        {
            FT_Bitmap_Init(&s_ConversionBitmap);
            s_ConversionBitmapReady = true;
        }
        // Rows are padded to a multiple of 4 bytes, so readers must step by the pitch and not by
        // the width.
        if (FT_Bitmap_Convert(s_Library, bitmap, &s_ConversionBitmap, 4) != 0)
            return nullptr;
        // The conversion keeps the raw grey levels. Monochrome has 2, so the factor is 255 and a
        // set pixel becomes 255; with 4 levels the factor is 85 and level 3 becomes 255. The
        // second test avoids dividing by zero.
        if (s_ConversionBitmap.num_grays != 256 && s_ConversionBitmap.num_grays > 1)
        {
            const float factor = 1.0f / static_cast<float>(s_ConversionBitmap.num_grays - 1) * 255.0f;
            const size_t bytes =
                static_cast<size_t>(s_ConversionBitmap.rows) * static_cast<size_t>(std::abs(s_ConversionBitmap.pitch));
            // A broken font can leave levels above its grey count: they saturate instead of wrapping.
            for (size_t i = 0; i < bytes; ++i)
                s_ConversionBitmap.buffer[i] =
                    static_cast<uint8_t>(std::min(255.0f, factor * static_cast<float>(s_ConversionBitmap.buffer[i])));
        }
        bitmap = &s_ConversionBitmap;
    }

    out.width = static_cast<int32_t>(bitmap->width);
    out.rows = static_cast<int32_t>(bitmap->rows);
    out.pitch = bitmap->pitch;
    // The glyph was rasterised at size times scale, so dividing by scale returns to unscaled
    // units. The height is negative because the rectangle runs down from its top edge: 12 rows at
    // scale 2 give -6.
    out.vert = Rectf{static_cast<float>(slot->bitmap_left) / scale, static_cast<float>(slot->bitmap_top) / scale,
                     static_cast<float>(out.width) / scale, -static_cast<float>(out.rows) / scale};
    // Rounds to the nearest whole unit: 1000 / 64 = 15.625 becomes floor(16.125) = 16. The
    // transform does not change these metrics, so a made-up bold keeps the regular advance.
    out.advance = std::floor(static_cast<float>(slot->metrics.horiAdvance) / 64.0f / scale + 0.5f);
    return out.width * out.rows != 0 ? bitmap->buffer : nullptr;
}

bool GetFaceMetrics(FontFaceCache& cache, const FontNames& names, int32_t pixelSize, const FallbackFonts& fallbacks,
                    float& ascent, float& lineSpacing)
{
    for (const EngineString& name : names)
    {
        FT_Face face = FindFace(cache, {name, 0}, fallbacks);
        if (face == nullptr)
            continue;
        // This changes the size held in the cached face, so RenderGlyph has to set its own size
        // before it loads a glyph.
        FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(pixelSize), 0);
        const float ppem = face->size != nullptr ? static_cast<float>(face->size->metrics.y_ppem) : 0.0f;
        const float unitsPerEm = face->units_per_EM != 0 ? static_cast<float>(face->units_per_EM) : 1.0f;
        // Scales font design units to pixels: an ascender of 1536 at 16 pixels per em and 2048
        // units per em gives 1536 * 16 / 2048 = 12.
        ascent = static_cast<float>(face->ascender) * ppem / unitsPerEm;
        lineSpacing = static_cast<float>(face->height) * ppem / unitsPerEm;
        return true;
    }
    return false;
}

void FontImpl::LoadFontData()
{
    FontFaceCache& cache = GetFaceCache();
    if (!m_FontData.empty() && cache.Empty() && s_Library != nullptr)
    {
        const auto* bytes = reinterpret_cast<const FT_Byte*>(m_FontData.data());
        const auto size = static_cast<FT_Long>(m_FontData.size());
        FT_Face face = nullptr;
        // FreeType reads from this buffer without copying it, so m_FontData must not change or be
        // freed while the faces are open.
        if (FT_New_Memory_Face(s_Library, bytes, size, 0, &face) != 0)
            ErrorString("Failed to load font from memory");
        else
        {
            const EngineString family = face->family_name != nullptr ? face->family_name : "Unreadeable font name.";
            // Puts the embedded family first so that the search reaches its face before an
            // installed family. The test on the front name avoids adding it again.
            if (m_FontNames.empty() || m_FontNames.front() != family)
                m_FontNames.insert(m_FontNames.begin(), family);
            const int32_t style = EngineStyleOf(face->style_flags);
            FT_Face& entry = cache.Entry({family, style});
            if (entry != nullptr)
                FT_Done_Face(entry);
            entry = face;
            // A bold or italic font also answers regular requests.
            if (style != 0)
            {
                FT_Face regular = nullptr;
                // Opened a second time because the cache closes each of its entries: one pointer
                // stored under both keys would be closed twice.
                if (FT_New_Memory_Face(s_Library, bytes, size, 0, &regular) == 0)
                {
                    FT_Face& slot = cache.Entry({family, 0});
                    if (slot != nullptr)
                        FT_Done_Face(slot);
                    slot = regular;
                }
            }
        }
    }
    if (m_Ascent == 0.0f)
    {
        Font& owner = GetOwner();
        // Each source is used only when the one before found no face: the font's own names, the
        // system-wide fallback families, then the numbers of the built-in font.
        if (!GetFaceMetrics(cache, m_FontNames, owner.m_FontSize, m_FallbackFonts, m_Ascent, owner.m_LineSpacing) &&
            !GetFaceMetrics(cache, GetOSFallbackFonts(), owner.m_FontSize, m_FallbackFonts, m_Ascent,
                            owner.m_LineSpacing))
        {
            if (Font* builtin = GetBuiltinFont(); builtin != nullptr && builtin != &owner)
            {
                m_Ascent = builtin->GetImpl().m_Ascent;
                owner.m_LineSpacing = builtin->m_LineSpacing;
            }
        }
    }
}
} // namespace TextRendering
