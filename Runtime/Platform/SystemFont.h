#pragma once

// Installed fonts for the text-rendering module: when a font a text asset names is not among the
// engine's own font files, the module asks here for an installed font of that family and style and
// loads it from the file path it gets back.

#include "Runtime/Core/Containers/EngineString.h"

namespace osshim
{
struct FontDescriptor;
}

struct SystemFontInfo
{
    EngineString fontName;
    EngineString familyName;
    EngineString styleName;
    EngineString filePath; // at most 255 bytes; empty when the font has no usable path
    bool bold = false;
    bool italic = false;
};

// The installed font of the family closest to the style; four empty texts and false flags when no
// font of that family is installed.
SystemFontInfo FindSystemFont(const char* familyName, bool bold, bool italic);
SystemFontInfo DescribeFontDescriptor(const osshim::FontDescriptor& descriptor);

// Longest file path a lookup hands back, in bytes.
inline constexpr size_t kMaxSystemFontPathLength = 255;

// The installed families text falls back to, DejaVu first, then those of the shell's fallback list that
// are installed; a null entry ends it. Built on the first call.
const char* const* GetPlatformFallbackFontNames();
