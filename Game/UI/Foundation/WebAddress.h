#pragma once

// Which addresses the game opens in the browser. An address comes with data (a link in a text, a button's
// setting): only secure web addresses open, the scheme in any case; file, script and other schemes never.

#include <string_view>

#include "Game/UI/Foundation/ScreenText.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
inline bool IsOpenableWebAddress(const scriptrt::String* address)
{
    constexpr std::u16string_view kScheme = u"https://";
    const std::u16string_view chars = ScreenText::Chars(address);
    if (chars.size() < kScheme.size())
        return false;
    for (size_t i = 0; i < kScheme.size(); ++i)
    {
        const char16_t c = chars[i];
        if ((c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c) != kScheme[i])
            return false;
    }
    return true;
}
} // namespace Game
