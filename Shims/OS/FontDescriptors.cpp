/*
 * Finds an installed font by family and traits through fontconfig and copies its attributes into a
 * FontDescriptor. Both public functions share one configuration, loaded on first use, and give
 * nothing when it could not be loaded. A lookup builds a request pattern, lets fontconfig complete
 * it, takes the best match and then rejects it unless it carries the asked family.
 */
#include "Shims/OS/FontDescriptors.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <strings.h>

namespace osshim
{
namespace
{
struct PatternDeleter
{
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// fontconfig's default configuration is built once; its queries are then safe from any thread. It is
// destroyed at exit: fontconfig holds some of its blocks in ways the leak checker cannot follow, so a
// configuration left alive reads as a leak.
struct FontDescriptorsConfig
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    FontDescriptorsConfig() = default;
    // The object owns the configuration, so a copy would destroy it a second time.
    FontDescriptorsConfig(const FontDescriptorsConfig&) = delete;
    FontDescriptorsConfig& operator=(const FontDescriptorsConfig&) = delete;
    ~FontDescriptorsConfig()
    {
        if (config != nullptr)
            FcConfigDestroy(config);
    }
};

FcConfig* Configuration()
{
    // Built by the first call; the language makes concurrent first callers wait for it. The
    // pointer handed out stays owned here and may be null, which callers have to check.
    static const FontDescriptorsConfig s_FontDescriptorsConfig;
    return s_FontDescriptorsConfig.config;
}

std::optional<std::string> StringOf(FcPattern* pattern, const char* object)
{
    // The text belongs to the pattern, so it is copied before the caller destroys the pattern.
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(value));
}

bool HasFamily(FcPattern* pattern, std::string_view family)
{
    const std::string wanted(family);
    FcChar8* value = nullptr;
    // A font can list several family names, for example one per language, so every index is tried
    // until fontconfig reports no further value.
    for (int index = 0; FcPatternGetString(pattern, FC_FAMILY, index, &value) == FcResultMatch; ++index)
        if (value != nullptr && strcasecmp(reinterpret_cast<const char*>(value), wanted.c_str()) == 0)
            return true;
    return false;
}
} // namespace

std::optional<FontDescriptor> MatchInstalledFont(std::string_view family, uint32_t symbolicTraits)
{
    FcConfig* config = Configuration();
    if (config == nullptr || family.empty())
        return std::nullopt;
    Pattern request(FcPatternCreate());
    if (!request)
        return std::nullopt;
    // A string_view need not end in a zero byte, which fontconfig and strcasecmp both rely on.
    const std::string familyText(family);
    FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(familyText.c_str()));
    // Both properties are set even when no trait is asked: traits of kFontBoldTrait alone request
    // bold and roman, and 0 requests regular and roman.
    FcPatternAddInteger(request.get(), FC_WEIGHT,
                        (symbolicTraits & kFontBoldTrait) != 0 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(request.get(), FC_SLANT,
                        (symbolicTraits & kFontItalicTrait) != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions must come before the match, which expects a request completed by the
    // configuration's rules and the defaults.
    FcConfigSubstitute(config, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config, request.get(), &result));
    // fontconfig always offers some font; only one of the asked family counts as found.
    if (!match || !HasFamily(match.get(), family))
        return std::nullopt;

    FontDescriptor descriptor;
    descriptor.familyName = familyText;
    // Prefer the font's own spelling: a request for "dejavu sans" reports "DejaVu Sans".
    FcChar8* matchedFamily = nullptr;
    for (int index = 0; FcPatternGetString(match.get(), FC_FAMILY, index, &matchedFamily) == FcResultMatch; ++index)
    {
        if (matchedFamily != nullptr &&
            strcasecmp(reinterpret_cast<const char*>(matchedFamily), familyText.c_str()) == 0)
        {
            descriptor.familyName = std::string(reinterpret_cast<const char*>(matchedFamily));
            break;
        }
    }
    descriptor.name = StringOf(match.get(), FC_FULLNAME);
    if (!descriptor.name)
        descriptor.name = StringOf(match.get(), FC_POSTSCRIPT_NAME);
    descriptor.styleName = StringOf(match.get(), FC_STYLE);
    descriptor.filePath = StringOf(match.get(), FC_FILE);
    // Traits are read back from the match and not copied from the request, since the best font of
    // the family may lack a style that was asked for.
    uint32_t traits = 0;
    // The starting value stands in when the font states no weight. Bold and anything heavier
    // counts as bold; a semi-bold font does not.
    int weight = FC_WEIGHT_REGULAR;
    if (FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight) == FcResultMatch && weight >= FC_WEIGHT_BOLD)
        traits |= kFontBoldTrait;
    // Any slant other than roman sets the trait, so oblique fonts count as italic too.
    int slant = FC_SLANT_ROMAN;
    if (FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant) == FcResultMatch && slant != FC_SLANT_ROMAN)
        traits |= kFontItalicTrait;
    descriptor.symbolicTraits = traits;
    return descriptor;
}

std::optional<std::string> AnyInstalledFontFamily()
{
    FcConfig* config = Configuration();
    if (config == nullptr)
        return std::nullopt;
    // A pattern without properties matches every installed font.
    Pattern pattern(FcPatternCreate());
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(config, pattern.get(), objects);
    FcObjectSetDestroy(objects);
    std::optional<std::string> family;
    if (fonts != nullptr)
    {
        // Stops at the first font that has a family; the text is already a copy when the set is
        // destroyed below.
        for (int i = 0; i < fonts->nfont && !family; ++i)
            family = StringOf(fonts->fonts[i], FC_FAMILY);
        FcFontSetDestroy(fonts);
    }
    return family;
}
} // namespace osshim
