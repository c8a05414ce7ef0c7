/*
 * Turns numbers into the texts shown for modules and action effects. The formatters that take a
 * display mode have the runtime write the number with a fixed count of decimals, then place it,
 * with or without a sign, into a template chosen by the mode. No state is kept between calls. They
 * differ in when the positive sign appears: FormatEffectText gives none for 0, the line formatters
 * can, and FormatValueText adds none itself.
 */
#include "Game/Modules/ModuleFormat.h"

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Modules/ModuleKind.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextFormatting.h"

namespace Game
{
namespace
{
std::u16string NumberFormatUnits(int32_t decimals)
{
    std::u16string format(1, Keys::kNumberFormatLetter);
    // Clamped to 15, the count needs at most two digits, written one by one: 12 becomes '1' then
    // '2', -2 becomes 0 and 20 becomes 15.
    const int32_t digits = std::clamp(decimals, 0, 15);
    if (digits >= 10)
        format += static_cast<char16_t>(u'0' + digits / 10);
    format += static_cast<char16_t>(u'0' + digits % 10);
    return format;
}

std::u16string FormattedUnits(double amount, int32_t decimals)
{
    std::u16string out;
    scriptrt::AppendFormattedNumber(out, amount, false, NumberFormatUnits(decimals));
    return out;
}

std::u16string Utf16(const char* ascii)
{
    // Widens byte by byte, which is right for ASCII only.
    return std::u16string(ascii, ascii + std::char_traits<char>::length(ascii));
}

// Replaces "{0}" and "{1}" of an ASCII template; the templates hold no other braces.
scriptrt::String* Place(const char* pattern, const std::u16string& first, const std::u16string& second)
{
    const std::u16string text = Utf16(pattern);
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == u'{' && i + 2 < text.size() && text[i + 2] == u'}' &&
            (text[i + 1] == u'0' || text[i + 1] == u'1'))
        {
            // The inserted text is not scanned again, since the loop walks the pattern and not the
            // output; braces inside a value stay as they are. Adding 2 here and 1 in the loop
            // steps over the whole slot.
            out += text[i + 1] == u'0' ? first : second;
            i += 2;
        }
        else
            out += text[i];
    }
    return scriptrt::StringNewUTF16(out.data(), out.size());
}
} // namespace

scriptrt::String* NumberFormat(int32_t decimals)
{
    const std::u16string format = NumberFormatUnits(decimals);
    return scriptrt::StringNewUTF16(format.data(), format.size());
}

scriptrt::String* FormatNumber(double amount, int32_t decimals)
{
    const std::u16string number = FormattedUnits(amount, decimals);
    return scriptrt::StringNewUTF16(number.data(), number.size());
}

scriptrt::String* FormatEffectText(int32_t displayMode, int32_t decimals, int32_t operation, bool negate, float amount)
{
    // Negated before the sign is chosen, so the sign fits the number shown: adding 0.25 in percent
    // mode gives the positive sign and 25, while negated it gives no sign and -25.
    if (negate)
        amount = -amount;
    std::u16string sign;
    if (amount > 0.0f && operation != kModifierSet)
        sign = Utf16(Keys::kPositiveSign);
    if (displayMode == kDisplayPercent)
        return Place(Keys::kPercentForm, sign, FormattedUnits(static_cast<double>(amount) * 100.0, decimals));
    if (displayMode == kDisplayOnePart)
        return Place(Keys::kOnePartForm, FormattedUnits(amount, decimals), {});
    return Place(Keys::kSignedForm, sign, FormattedUnits(amount, decimals));
}

scriptrt::String* FormatValueText(int32_t displayMode, int32_t decimals, double value)
{
    if (displayMode == kDisplayPercent)
        return Place(Keys::kValuePercentText, FormattedUnits(value * 100.0, decimals), {});
    if (displayMode == kDisplayOnePart)
        return Place(Keys::kValueSuffixedText, FormattedUnits(value, decimals), {});
    return FormatNumber(value, decimals);
}

scriptrt::String* FormatLineValueText(int32_t displayMode, int32_t decimals, double value)
{
    if (displayMode == kDisplayOnePart)
        return FormatValueText(displayMode, decimals, value);
    const std::u16string sign = value >= 0.0 ? Utf16(Keys::kPositiveSign) : std::u16string();
    if (displayMode == kDisplayPercent)
        return Place(Keys::kPercentForm, sign, FormattedUnits(value * 100.0, decimals));
    return Place(Keys::kSignedForm, sign, FormattedUnits(value, decimals));
}

scriptrt::String* FormatActionLineValueText(int32_t displayMode, int32_t decimals, double value)
{
    if (displayMode != kDisplayOnePart)
        return FormatLineValueText(displayMode, decimals, value);
    // The suffixed text keeps the sign here, unlike a module line's.
    const std::u16string sign = value >= 0.0 ? Utf16(Keys::kPositiveSign) : std::u16string();
    // Two passes: the number goes into the suffixed text, and that whole text then becomes the
    // second part of the signed form, so the sign is added around the finished text.
    const scriptrt::String* suffixed = FormatValueText(displayMode, decimals, value);
    return Place(Keys::kSignedForm, sign, std::u16string(suffixed->Chars(), static_cast<size_t>(suffixed->Length())));
}

std::string FormatValueRow(const std::string& title, const std::string& value)
{
    return title + ": " + value;
}
} // namespace Game
