#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "Shims/OS/PropertyList.h"

// The XML form of a property list, as the platform's property-list reader takes it: a "plist" root
// element (or one bare value) holding dict, array, key, string, data (base64), date (ISO 8601 in
// UTC, "2026-12-17T05:30:00Z"), integer, real, true and false elements, in UTF-8. The XML
// declaration, a DOCTYPE, comments and processing instructions are skipped; strings keep their
// whitespace (line ends read as "\n"), the other elements may be surrounded by whitespace; the five
// named entities, character references and CDATA sections are read in text.
//
// Values become: string and key texts Strings, data Data, date Date, integer an Int64 number, real a
// Double number, true and false Bool numbers. A later duplicate key replaces the earlier one's value.
namespace osshim
{
// Containers nested deeper than this are refused: the value model copies and frees recursively.
inline constexpr size_t kMaxXmlPropertyListDepth = 512;

// The value the document holds, or nothing when it is malformed or cut short, holds anything but
// exactly one value, an unknown element, text that is not UTF-8, bad base64, an impossible date, a
// number out of range (integers beyond 64 signed bits, reals too large or too small in magnitude for
// a double) or nesting deeper than kMaxXmlPropertyListDepth.
std::optional<PlistValue> ParseXmlPropertyList(std::string_view bytes);
} // namespace osshim
