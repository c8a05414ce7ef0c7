#pragma once

// Composite formatting ("{index[,alignment][:format]}", "{{" and "}}" for braces) with the standard
// numeric formats (C, D, E, F, G, N, P, R, X with an optional precision of up to two digits) in the
// invariant culture. Floats keep 7 significant digits and doubles 15 before a format rounds them
// (half away from zero); R gives the shortest text that reads back as the same value.

#include <string>
#include <string_view>

#include "Shims/ScriptRuntime/ManagedObject.h"

namespace scriptrt
{
// String.Format(format, args): ArgumentNullException for a null format or array, FormatException for a
// malformed item, an index past the arguments, or a format the argument's type does not take. A null
// argument formats as nothing; other objects as their ToString (ToString(format) when they have one
// and the item gives a format).
String* FormatComposite(const String* format, const Array* args);

// One value as a format item places it (before alignment); `format` empty for the default.
void AppendFormattedValue(std::u16string& out, ManagedObject* value, std::u16string_view format);
void AppendFormattedNumber(std::u16string& out, double value, bool single, std::u16string_view format);
void AppendFormattedInteger(std::u16string& out, int64_t value, int bits, bool isUnsigned, std::u16string_view format);

// The messages of the FormatException this raises.
constexpr const char* kFormatBadInput = "Input string was not in a correct format.";
constexpr const char* kFormatBadIndex =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
constexpr const char* kFormatBadSpecifier = "Format specifier was invalid.";
} // namespace scriptrt
