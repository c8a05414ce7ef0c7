#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The platform's font descriptors: the attributes of an installed font, found by family and
// traits. Underneath is fontconfig.
namespace osshim
{
inline constexpr uint32_t kFontItalicTrait = 1u << 0;
inline constexpr uint32_t kFontBoldTrait = 1u << 1;

// The attributes a descriptor may carry; an absent one is nothing.
struct FontDescriptor
{
    std::optional<std::string> name;       // the full name, "DejaVu Sans Bold"
    std::optional<std::string> familyName; // "DejaVu Sans"
    std::optional<std::string> styleName;  // "Bold"
    std::optional<std::string> filePath;   // the font file
    std::optional<uint32_t> symbolicTraits;
};

// The installed font of the family (matched without regard to case) that best fits the traits.
// The family is mandatory: nothing when no installed font has it, never a substitute.
std::optional<FontDescriptor> MatchInstalledFont(std::string_view family, uint32_t symbolicTraits);
// The family of some installed font, or nothing when none is installed (tests).
std::optional<std::string> AnyInstalledFontFamily();
} // namespace osshim
