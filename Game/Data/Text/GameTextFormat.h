#pragma once

// Composite formatting of a text that comes from game data. A data text may carry a placeholder its
// caller does not fill ("{1}" where one argument is given) or a lone brace: such a text is shown as it
// stands instead of throwing out of whatever step shows it, and the caller learns why so that it can
// log it (once, not each frame it shows the text).

#include <string>

#include "Shims/ScriptRuntime/ManagedObject.h"

namespace Game
{
// The formatted text, or `format` itself when it cannot be formatted with `arguments`; `failure` is
// set to the formatter's message then and cleared otherwise. A null format gives the empty text.
scriptrt::String* FormatGameText(scriptrt::String* format, const scriptrt::Array* arguments, std::string& failure);

// The log line for a text that could not be formatted: what it is, the text and the formatter's message.
std::string UnformattableTextLine(const char* what, scriptrt::String* format, const std::string& failure);
} // namespace Game
