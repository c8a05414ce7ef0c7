#pragma once

// Text helpers the screens share: managed texts as UTF-16, and the fixed format texts filled in.

#include <cstdint>
#include <string>
#include <string_view>

#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game::ScreenText
{
inline bool IsNullOrEmpty(const scriptrt::String* text)
{
    return text == nullptr || text->Length() == 0;
}

inline std::u16string Utf16(std::string_view ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

// The number in decimal as a managed text.
inline scriptrt::String* Number(int64_t value)
{
    return scriptrt::StringNew(std::to_string(value).c_str());
}

// The text's characters (none for null).
inline std::u16string_view Chars(const scriptrt::String* text)
{
    return text != nullptr ? std::u16string_view(text->Chars(), static_cast<size_t>(text->Length()))
                           : std::u16string_view();
}

// The format with "{0}", "{1}" and "{2}" replaced (each at most once) in one pass over the format, so
// braces inside an argument (a name the player typed) stay as they are. Formats from data come as UTF-16.
inline scriptrt::String* Fill(std::u16string_view format, std::u16string_view first, std::u16string_view second = {},
                              std::u16string_view third = {})
{
    const std::u16string_view arguments[] = {first, second, third};
    bool done[] = {false, false, false};
    std::u16string text;
    for (size_t i = 0; i < format.size(); ++i)
    {
        const bool marker = i + 2 < format.size() && format[i] == u'{' && format[i + 2] == u'}' &&
                            format[i + 1] >= u'0' && format[i + 1] <= u'2';
        if (marker && !done[format[i + 1] - u'0'])
        {
            const size_t index = static_cast<size_t>(format[i + 1] - u'0');
            text.append(arguments[index]);
            done[index] = true;
            i += 2;
        }
        else
            text.push_back(format[i]);
    }
    return scriptrt::StringNewUTF16(text.data(), text.size());
}

// The same with one of the game's fixed ASCII formats.
inline scriptrt::String* Fill(std::string_view format, std::u16string_view first, std::u16string_view second = {},
                              std::u16string_view third = {})
{
    return Fill(std::u16string_view(Utf16(format)), first, second, third);
}
} // namespace Game::ScreenText
