// System.Decimal's conversions from a single (through its default text) and to a double.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Shims/ScriptRuntime/Decimal.h"
#include "Shims/ScriptRuntime/TextFormatting.h"

namespace scriptrt
{
namespace
{
using Wide = unsigned __int128;
constexpr Wide kDecimalLimit = static_cast<Wide>(1) << 96;

[[noreturn]] void RaiseDecimalOverflow()
{
    RaiseCoreException("OverflowException", "Value was either too large or too small for a Decimal.");
}

Decimal MakeDecimal(Wide integer, int scale, bool negative)
{
    Decimal result;
    result.lo = static_cast<uint64_t>(integer);
    result.hi = static_cast<uint32_t>(integer >> 64);
    result.flags = static_cast<uint32_t>(scale) << 16;
    if (negative && integer != 0)
        result.flags |= 0x80000000u;
    return result;
}
} // namespace

Decimal Decimal::FromText(const char* text)
{
    const char* p = text;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    Wide integer = 0;
    int scale = 0;               // digits after the point kept in `integer`
    int dropped = 0;             // whole-number digits that did not fit (each a factor of ten)
    bool droppedNonZero = false; // fraction digits that did not fit: they still decide a tie
    bool anyDigit = false;
    bool afterPoint = false;
    for (;; ++p)
    {
        if (*p == '.' && !afterPoint)
        {
            afterPoint = true;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            break;
        anyDigit = true;
        const Wide digit = static_cast<Wide>(*p - '0');
        if (integer < kDecimalLimit)
        {
            integer = integer * 10 + digit;
            if (afterPoint)
                ++scale;
        }
        else if (!afterPoint)
            ++dropped;
        else
            droppedNonZero = droppedNonZero || digit != 0;
    }
    if (!anyDigit)
        RaiseCoreException("FormatException", "%s", kFormatBadInput);
    // The exponent is read by hand: the C reader skips blanks, takes an empty one and overflows to
    // LONG_MIN, whose negation is undefined. Beyond a thousand the value is zero or too large anyway.
    long exponent = 0;
    if (*p == 'E' || *p == 'e')
    {
        ++p;
        bool exponentNegative = false;
        if (*p == '-' || *p == '+')
            exponentNegative = *p++ == '-';
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            RaiseCoreException("FormatException", "%s", kFormatBadInput);
        for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
            exponent = std::min(exponent * 10 + (*p - '0'), 1000L);
        if (exponentNegative)
            exponent = -exponent;
    }
    if (*p != '\0')
        RaiseCoreException("FormatException", "%s", kFormatBadInput);
    if (dropped > 0)
        RaiseDecimalOverflow();
    long power = exponent - scale; // value = integer * 10^power
    while (power > 0 && integer != 0)
    {
        integer *= 10;
        if (integer >= kDecimalLimit)
            RaiseDecimalOverflow();
        --power;
    }
    if (power > 0)
        power = 0; // zero stays zero
    long newScale = -power;
    // Too many places or too many digits: divide down and round once, half to even, on every digit
    // removed (rounding digit by digit would round 1.49 up through 1.5).
    bool removed = false;
    Wide lastDigit = 0;
    bool belowNonZero = droppedNonZero;
    while (newScale > kMaxScale || integer >= kDecimalLimit)
    {
        if (newScale == 0)
            RaiseDecimalOverflow();
        if (removed)
            belowNonZero = belowNonZero || lastDigit != 0;
        lastDigit = integer % 10;
        integer /= 10;
        removed = true;
        --newScale;
    }
    if (removed && (lastDigit > 5 || (lastDigit == 5 && (belowNonZero || (integer & 1) != 0))))
    {
        ++integer;
        if (integer >= kDecimalLimit) // carried up to 2^96: one place fewer
        {
            if (newScale == 0)
                RaiseDecimalOverflow();
            integer = (integer + 5) / 10;
            --newScale;
        }
    }
    return MakeDecimal(integer, static_cast<int>(newScale), negative);
}

Decimal Decimal::FromSingle(float value)
{
    if (std::isnan(value) || std::isinf(value) || std::fabs(static_cast<double>(value)) >= 0x1p96)
        RaiseDecimalOverflow();
    std::u16string text;
    AppendFormattedNumber(text, value, true, u"");
    std::string ascii;
    for (char16_t unit : text)
        ascii.push_back(static_cast<char>(unit)); // the number's text is ASCII
    return FromText(ascii.c_str());
}

double Decimal::ToDouble() const
{
    Wide integer = (static_cast<Wide>(hi) << 64) | lo;
    std::string digits;
    do
    {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(integer % 10)));
        integer /= 10;
    } while (integer != 0);
    std::string text = IsNegative() ? "-" : "";
    text += digits;
    text += "e-" + std::to_string(Scale());
    return std::strtod(text.c_str(), nullptr);
}
} // namespace scriptrt
