#pragma once

// The game's own sections of the credits, read from the text table: each section's title key and the
// key of its names, which the table holds as one text with the names between bars ("A|B|C").

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class CreditsSectionRecord;

namespace CreditsData
{
struct SectionKeys
{
    const char* title;
    const char* names;
};
inline constexpr SectionKeys kSections[] = {
    {"credits.design", "credits.design.names"},
    {"credits.programming", "credits.programming.names"},
    {"credits.art", "credits.art.names"},
    {"credits.thanks", "credits.thanks.names"},
};
inline constexpr char16_t kNameSeparator = u'|';

// The sections in order (titles by key, not yet resolved); none without a text table to read.
scriptrt::List<CreditsSectionRecord*>* GameSections();
} // namespace CreditsData
} // namespace Game
