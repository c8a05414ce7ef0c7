#pragma once

// Text helpers the screens share: managed texts as UTF-16, and the fixed format texts filled in.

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

// The text's characters (none for null).
inline std::u16string_view Chars(const scriptrt::String* text)
{
    return text != nullptr ? std::u16string_view(text->Chars(), static_cast<size_t>(text->Length()))
                           : std::u16string_view();
}

// The ASCII format with "{0}", "{1}" and "{2}" replaced (each at most once).
inline scriptrt::String* Fill(std::string_view format, std::u16string_view first, std::u16string_view second = {},
                              std::u16string_view third = {})
{
    std::u16string text = Utf16(format);
    if (const size_t at = text.find(u"{0}"); at != std::u16string::npos)
        text.replace(at, 3, first);
    if (const size_t at = text.find(u"{1}"); at != std::u16string::npos)
        text.replace(at, 3, second);
    if (const size_t at = text.find(u"{2}"); at != std::u16string::npos)
        text.replace(at, 3, third);
    return scriptrt::StringNewUTF16(text.data(), text.size());
}
} // namespace Game::ScreenText
