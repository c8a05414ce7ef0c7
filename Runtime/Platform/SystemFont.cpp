/*
 * Looks up installed fonts through the OS layer and turns the descriptor it finds into engine
 * strings and style flags. Attributes the descriptor lacks become empty strings or false flags, so
 * callers test for an empty field instead of handling an error. The fallback list is built on the
 * same lookup and keeps only families that yield a file path.
 */
#include "Runtime/Platform/SystemFont.h"

#include <optional>
#include <string>
#include <vector>

#include "Runtime/Platform/ShellPaths.h"
#include "Shims/OS/FontDescriptors.h"

namespace
{
EngineString CopyFontAttributeString(const std::optional<std::string>& attribute)
{
    if (!attribute)
        return EngineString();
    return EngineString(attribute->data(), attribute->size());
}
} // namespace

SystemFontInfo FindSystemFont(const char* familyName, bool bold, bool italic)
{
    if (familyName == nullptr)
        return SystemFontInfo();
    // Both flags may be set together; with neither, the mask is 0.
    const uint32_t traits = (italic ? osshim::kFontItalicTrait : 0u) | (bold ? osshim::kFontBoldTrait : 0u);
    const std::optional<osshim::FontDescriptor> match = osshim::MatchInstalledFont(familyName, traits);
    if (!match)
        return SystemFontInfo();
    return DescribeFontDescriptor(*match);
}

SystemFontInfo DescribeFontDescriptor(const osshim::FontDescriptor& descriptor)
{
    SystemFontInfo info;
    // A path that does not fit the 256-byte buffer of the file-system representation gives none.
    if (descriptor.filePath && !descriptor.filePath->empty() && descriptor.filePath->size() <= kMaxSystemFontPathLength)
        info.filePath = CopyFontAttributeString(descriptor.filePath);
    info.familyName = CopyFontAttributeString(descriptor.familyName);
    info.fontName = CopyFontAttributeString(descriptor.name);
    info.styleName = CopyFontAttributeString(descriptor.styleName);
    if (descriptor.symbolicTraits)
    {
        info.bold = (*descriptor.symbolicTraits & osshim::kFontBoldTrait) != 0;
        info.italic = (*descriptor.symbolicTraits & osshim::kFontItalicTrait) != 0;
    }
    return info;
}

const char* const* GetPlatformFallbackFontNames()
{
    // Allocated once and never freed, so the returned pointer stays valid for the rest of the
    // process. The vector is not changed after this initializer, which keeps data() stable.
    static const std::vector<const char*>* const s_Names = []
    {
        auto* names = new std::vector<const char*>();
        for (const char* family : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"})
        {
            // An empty path rules out both a missing family and a font whose path is longer than
            // the limit.
            if (!FindSystemFont(family, false, false).filePath.empty())
                names->push_back(family);
        }
        for (const char* const* shell = GetFallbackFontNames(); *shell != nullptr; ++shell)
        {
            // The pointer is stored, not the text, so the shell's strings must outlive this list.
            if (!FindSystemFont(*shell, false, false).filePath.empty())
                names->push_back(*shell);
        }
        // Callers stop at this entry; with no family installed it is the only one.
        names->push_back(nullptr);
        return names;
    }();
    return s_Names->data();
}
