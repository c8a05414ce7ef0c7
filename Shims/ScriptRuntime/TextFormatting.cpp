/*
 * Turns numbers, enums and other managed values into UTF-16 text and expands composite formats
 * such as "{0,-8:F2}". FormatComposite parses the items and passes each argument to
 * AppendFormattedValue, which chooses by class between plain text, enum names, the number
 * formatters and the object's own ToString. Most number formats first reduce the value to a
 * DecimalNumber, round it in decimal and then lay out its digits, so integers and floats share the
 * same code. The helpers append to the caller's string and keep no state between calls apart from
 * one cached method lookup. Malformed formats raise FormatException.
 */
#include "Shims/ScriptRuntime/TextFormatting.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace scriptrt
{
namespace
{
// A decimal value: 0.d1 d2 ... dn × 10^exponent, no trailing zero digits; no digits is zero.
struct DecimalNumber
{
    // Kept even when the digits are zero, so the layout code has to test count as well before it
    // writes a minus sign.
    bool negative = false;
    // ASCII digits without a terminator. A uint64_t needs at most 20 and a shortest double at most
    // 17. For example, 1234.5 is stored as "12345" with exponent 4.
    char digits[24] = {};
    int count = 0;
    int exponent = 0;

    void TrimTrailingZeros()
    {
        // Zeros at the end do not change the value, since the exponent counts from the front:
        // "1200" with exponent 4 becomes "12" with exponent 4. Zero ends with no digits and
        // exponent 0, its one normal form.
        while (count > 0 && digits[count - 1] == '0')
            --count;
        if (count == 0)
            exponent = 0;
    }

    // Keeps `keep` significant digits, rounding half away from zero.
    void RoundTo(int keep)
    {
        if (count <= keep)
            return;
        // The rounding position lies more than one place in front of the first digit, so the value
        // is below half a unit: 0.05 to no decimals has keep -1 and becomes zero.
        if (keep < 0)
        {
            count = 0;
            exponent = 0;
            return;
        }
        // With keep 0 this reads the first digit, so 0.5 to no decimals still rounds up to 1
        // through the carry branch below.
        const bool up = digits[keep] >= '5';
        count = keep;
        if (up)
        {
            int i = keep - 1;
            while (i >= 0 && digits[i] == '9')
                --i;
            // Every kept digit was 9. 9.99 to one decimal keeps "99", carries past the front and
            // becomes "1" with exponent 2, that is 10. Callers must therefore read the exponent
            // after rounding.
            if (i < 0)
            {
                digits[0] = '1';
                count = 1;
                ++exponent;
                return;
            }
            ++digits[i];
            // The nines behind the raised digit would turn to zeros, so they are dropped: 1.996 to
            // two decimals goes from "199" to "2".
            count = i + 1;
        }
        TrimTrailingZeros();
    }

    // Positions outside the stored digits read as '0'. The layout code relies on this for zeros
    // after the point, for the end of 1200 stored as "12", and for negative positions in small
    // values such as 0.01.
    char DigitAt(int index) const { return index >= 0 && index < count ? digits[index] : '0'; }
};

// 10^n: the least whole number of more than n significant digits.
constexpr double kWholeDigitsBelow[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Gets the digits by printing the magnitude in scientific form and reading them back. A positive
// `significant` asks for that many digits; zero asks for the shortest text that reads back as the
// same double. NaN and infinity have no such form and must be handled by the caller.
DecimalNumber FromDouble(double value, int significant)
{
    DecimalNumber number;
    number.negative = std::signbit(value);
    char text[48];
    // The precision of the scientific form counts digits after the point, hence one less than the
    // significant digits.
    const std::to_chars_result written =
        significant > 0
            ? std::to_chars(text, text + sizeof(text), std::fabs(value), std::chars_format::scientific, significant - 1)
            : std::to_chars(text, text + sizeof(text), std::fabs(value), std::chars_format::scientific);
    const char* end = written.ptr;
    const char* exponentMark = static_cast<const char*>(std::memchr(text, 'e', static_cast<size_t>(end - text)));
    for (const char* p = text; p < exponentMark && number.count < static_cast<int>(sizeof(number.digits)); ++p)
        if (*p != '.')
            number.digits[number.count++] = *p;
    int exponent = 0;
    // from_chars accepts a minus sign but no plus sign, so only the plus is stepped over.
    std::from_chars(exponentMark + (exponentMark[1] == '+' ? 2 : 1), end, exponent);
    // Scientific form has one digit before the point, while DecimalNumber has none: 1.2345e+03
    // becomes 0.12345 with exponent 4.
    number.exponent = exponent + 1;
    number.TrimTrailingZeros();
    return number;
}

// Works on the float itself, because the shortest digits depend on the type: 0.1f gives "1" here,
// but widened to double it would give 0.10000000149011612.
DecimalNumber FromFloatShortest(float value)
{
    DecimalNumber number;
    number.negative = std::signbit(value);
    char text[48];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof(text), std::fabs(value), std::chars_format::scientific);
    const char* end = written.ptr;
    const char* exponentMark = static_cast<const char*>(std::memchr(text, 'e', static_cast<size_t>(end - text)));
    for (const char* p = text; p < exponentMark; ++p)
        if (*p != '.')
            number.digits[number.count++] = *p;
    int exponent = 0;
    std::from_chars(exponentMark + (exponentMark[1] == '+' ? 2 : 1), end, exponent);
    number.exponent = exponent + 1;
    number.TrimTrailingZeros();
    return number;
}

// Takes sign and magnitude apart, so that the most negative int64_t, whose magnitude does not fit
// its own type, can be passed.
DecimalNumber FromInteger(uint64_t magnitude, bool negative)
{
    DecimalNumber number;
    number.negative = negative;
    char text[24];
    const std::to_chars_result written = std::to_chars(text, text + sizeof(text), magnitude);
    number.count = static_cast<int>(written.ptr - text);
    std::memcpy(number.digits, text, static_cast<size_t>(number.count));
    // All digits stand before the point, so the exponent is the digit count before trimming: 1200
    // has exponent 4 although only "12" remains.
    number.exponent = number.count;
    number.TrimTrailingZeros();
    return number;
}

// FromDouble(value, significant) for significant > 0. A whole number of at most that many digits is
// exact in them, so its integer digits are the same number without the costly scientific conversion
// (game texts format whole values all day).
DecimalNumber FromSignificant(double value, int significant)
{
    const double magnitude = std::fabs(value);
    // `significant` indexes the table and so must be at most 15. Below that limit the magnitude
    // also fits uint64_t, which makes the cast exact.
    if (magnitude < kWholeDigitsBelow[significant] && magnitude == std::floor(magnitude))
        return FromInteger(static_cast<uint64_t>(magnitude), std::signbit(value));
    return FromDouble(value, significant);
}

void AppendAscii(std::u16string& out, const char* text)
{
    for (; *text != '\0'; ++text)
        out.push_back(static_cast<char16_t>(*text));
}

void AppendDigits(std::u16string& out, const DecimalNumber& number, int from, int to)
{
    for (int i = from; i < to; ++i)
        out.push_back(static_cast<char16_t>(number.DigitAt(i)));
}

// The integer part with group separators every three digits when `grouped`, then the decimals.
void AppendFixed(std::u16string& out, DecimalNumber number, int decimals, bool grouped)
{
    // The digits to keep are those before the point plus the decimals. 2.675 arrives as "2675"
    // with exponent 1, keeps three for two decimals and prints 2.68.
    number.RoundTo(number.exponent + decimals);
    // The count is tested after rounding, so -0.001 with two decimals prints 0.00 without a sign.
    if (number.negative && number.count > 0)
        out.push_back(u'-');
    if (number.exponent <= 0)
    {
        out.push_back(u'0');
    }
    else
    {
        for (int i = 0; i < number.exponent; ++i)
        {
            // A separator goes where a multiple of three digits remains: with exponent 7, before
            // positions 1 and 4, giving 1,234,567.
            if (grouped && i > 0 && (number.exponent - i) % 3 == 0)
                out.push_back(u',');
            out.push_back(static_cast<char16_t>(number.DigitAt(i)));
        }
    }
    if (decimals > 0)
    {
        out.push_back(u'.');
        // Starts at the exponent, which is negative for small values: 0.01 has exponent -1, so
        // positions -1 and 0 give "01".
        AppendDigits(out, number, number.exponent, number.exponent + decimals);
    }
}

void AppendExponent(std::u16string& out, int exponent, char16_t mark, int minimumDigits)
{
    out.push_back(mark);
    out.push_back(exponent < 0 ? u'-' : u'+');
    char text[8];
    const std::to_chars_result written = std::to_chars(text, text + sizeof(text), std::abs(exponent));
    // Pads after the sign, so an exponent of 5 becomes +005 with three digits and +05 with two.
    for (int pad = static_cast<int>(written.ptr - text); pad < minimumDigits; ++pad)
        out.push_back(u'0');
    for (const char* p = text; p < written.ptr; ++p)
        out.push_back(static_cast<char16_t>(*p));
}

void AppendScientific(std::u16string& out, DecimalNumber number, int decimals, char16_t mark)
{
    number.RoundTo(decimals + 1);
    if (number.negative && number.count > 0)
        out.push_back(u'-');
    out.push_back(static_cast<char16_t>(number.DigitAt(0)));
    if (decimals > 0)
    {
        out.push_back(u'.');
        AppendDigits(out, number, 1, decimals + 1);
    }
    // The exponent drops by one because a digit now stands before the point. Zero has no leading
    // digit to scale and would otherwise show an exponent of -1.
    AppendExponent(out, number.count > 0 ? number.exponent - 1 : 0, mark, 3);
}

// General: fixed notation while the exponent lies in [-4, precision), otherwise scientific with at
// least two exponent digits; no trailing zeros in either.
void AppendGeneral(std::u16string& out, DecimalNumber number, int precision, char16_t mark)
{
    // Rounding comes before the choice of notation, since a carry can move the exponent: 999.9 to
    // three digits becomes 1000 and prints as 1E+03.
    number.RoundTo(precision);
    if (number.count == 0)
    {
        out.push_back(u'0');
        return;
    }
    if (number.negative)
        out.push_back(u'-');
    const int scientificExponent = number.exponent - 1;
    if (scientificExponent > -5 && scientificExponent < precision)
    {
        if (number.exponent <= 0)
        {
            out.push_back(u'0');
            out.push_back(u'.');
            // 0.0001 is "1" with exponent -3, so three zeros follow the point. 0.00001 is already
            // outside the range and prints 1E-05.
            out.append(static_cast<size_t>(-number.exponent), u'0');
            AppendDigits(out, number, 0, number.count);
            return;
        }
        // Reads past the stored digits when the value ends in zeros, so "12" with exponent 4
        // prints 1200.
        AppendDigits(out, number, 0, number.exponent);
        if (number.count > number.exponent)
        {
            out.push_back(u'.');
            AppendDigits(out, number, number.exponent, number.count);
        }
        return;
    }
    out.push_back(static_cast<char16_t>(number.digits[0]));
    if (number.count > 1)
    {
        out.push_back(u'.');
        AppendDigits(out, number, 1, number.count);
    }
    AppendExponent(out, scientificExponent, mark, 2);
}

struct FormatSpecifier
{
    char16_t letter = u'G'; // upper case
    bool lower = false;
    int precision = -1; // -1: the format's default
};

// Reads a letter with up to two digits, so a precision lies between 0 and 99. An empty format
// gives the defaults. Only the shape is checked here; whether the letter suits the value is for
// the callers to decide.
FormatSpecifier ParseSpecifier(std::u16string_view format)
{
    FormatSpecifier specifier;
    if (format.empty())
        return specifier;
    const char16_t first = format[0];
    const bool isLetter = (first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z');
    if (!isLetter || format.size() > 3)
        RaiseCoreException("FormatException", "%s", kFormatBadSpecifier);
    specifier.lower = first >= u'a';
    specifier.letter = specifier.lower ? static_cast<char16_t>(first - (u'a' - u'A')) : first;
    if (format.size() > 1)
    {
        // Leaves the default marker as soon as digits follow, so that "F0" means no decimals while
        // "F" means the usual two.
        specifier.precision = 0;
        for (size_t i = 1; i < format.size(); ++i)
        {
            if (format[i] < u'0' || format[i] > u'9')
                RaiseCoreException("FormatException", "%s", kFormatBadSpecifier);
            specifier.precision = specifier.precision * 10 + (format[i] - u'0');
        }
    }
    return specifier;
}

// The formats both integers and floats take; false for the rest.
bool AppendCommonFormat(std::u16string& out, const DecimalNumber& number, const FormatSpecifier& specifier,
                        int generalPrecision)
{
    const char16_t mark = specifier.lower ? u'e' : u'E';
    switch (specifier.letter)
    {
    case u'C':
    {
        // The amount is formatted without its sign because a negative amount is shown in
        // parentheses: -1234.5 gives (¤1,234.50).
        DecimalNumber magnitude = number;
        magnitude.negative = false;
        std::u16string amount;
        AppendFixed(amount, magnitude, specifier.precision >= 0 ? specifier.precision : 2, true);
        // Repeats the rounding that AppendFixed did on its own copy, to learn whether anything is
        // left. An amount that rounds to zero gets no parentheses.
        DecimalNumber rounded = number;
        rounded.RoundTo(number.exponent + (specifier.precision >= 0 ? specifier.precision : 2));
        const bool negative = number.negative && rounded.count > 0;
        if (negative)
            out.push_back(u'(');
        out.push_back(u'\u00A4');
        out += amount;
        if (negative)
            out.push_back(u')');
        return true;
    }
    case u'E':
        AppendScientific(out, number, specifier.precision >= 0 ? specifier.precision : 6, mark);
        return true;
    case u'F':
        AppendFixed(out, number, specifier.precision >= 0 ? specifier.precision : 2, false);
        return true;
    case u'N':
        AppendFixed(out, number, specifier.precision >= 0 ? specifier.precision : 2, true);
        return true;
    case u'P':
    {
        DecimalNumber percent = number;
        // Multiplies by 100 by moving the point, so no binary error enters: 0.256 prints 25.60 %.
        // Zero keeps exponent 0, as otherwise it would print two integer digits.
        if (percent.count > 0)
            percent.exponent += 2;
        AppendFixed(out, percent, specifier.precision >= 0 ? specifier.precision : 2, true);
        out += u" %";
        return true;
    }
    case u'G':
        // A precision of zero counts as not given, so "G0" behaves like "G".
        AppendGeneral(out, number, specifier.precision > 0 ? specifier.precision : generalPrecision, mark);
        return true;
    default:
        return false;
    }
}

void AppendHex(std::u16string& out, uint64_t bits, int width, const FormatSpecifier& specifier)
{
    // Drops the sign extension of narrow types, so -1 as an 8-bit value prints FF. A shift by 64
    // is undefined in C++, so full width skips the mask.
    if (width < 64)
        bits &= (uint64_t{1} << width) - 1;
    const char* alphabet = specifier.lower ? "0123456789abcdef" : "0123456789ABCDEF";
    char text[16];
    int length = 0;
    // Digits come out lowest first and are written in reverse below. The body runs at least once
    // so that zero prints 0; 64 bits fill exactly the 16 places.
    do
    {
        text[length++] = alphabet[bits & 0xF];
        bits >>= 4;
    } while (bits != 0);
    for (int pad = length; pad < specifier.precision; ++pad)
        out.push_back(u'0');
    while (length > 0)
        out.push_back(static_cast<char16_t>(text[--length]));
}

// The managed ToString of an object (ToString(format) when it has one and a format is given).
void AppendObjectText(std::u16string& out, ManagedObject* value, std::u16string_view format)
{
    // Uses the nearest ToString in the class chain that takes a string, if a format was given, and
    // otherwise the object's virtual ToString without arguments, which then ignores the format. A
    // null result appends nothing.
    const Class* klass = value->GetClass();
    const Method* method = nullptr;
    void* argument = nullptr;
    String* formatText = nullptr;
    if (!format.empty())
    {
        for (const Class* current = klass; current != nullptr && method == nullptr; current = current->parent)
            if (const Method* found = ClassGetMethodFromName(current, "ToString", 1);
                found != nullptr && found->parameters[0]->klass == ClassFor<String*>() && found->invoker != nullptr)
                method = found;
        if (method != nullptr)
        {
            formatText = StringNewUTF16(format.data(), format.size());
            argument = formatText;
        }
    }
    if (method == nullptr)
    {
        static const Method* const toString = ClassGetMethodFromName(ClassFor<ManagedObject*>(), "ToString", 0);
        method = ObjectGetVirtualMethod(value, toString);
    }
    // Decided by the class that declares the method, not by the object's class: a method of a
    // value type expects the bare value, while one inherited from a reference class expects the
    // boxed object.
    void* self = method->klass->IsValueType() ? ObjectUnbox(value) : value;
    void* args[1] = {argument};
    const auto* text = static_cast<const String*>(method->invoker(method, self, args));
    if (text != nullptr)
        out.append(text->Chars(), static_cast<size_t>(text->Length()));
}

const Field* FindEnumMember(const Class* klass, int64_t value)
{
    // When members share a value, the first in field order gives the name. Fields that are not
    // literals are passed over.
    for (const Field* field : klass->fields)
        if ((field->flags & kFieldLiteral) != 0 && field->literalValue == value)
            return field;
    return nullptr;
}

// A flags value is the members it is made of, the largest taken first, printed from the smallest
// up and joined by ", "; a value that is not wholly made of members has no name.
bool AppendFlagsNames(std::u16string& out, const Class* klass, int64_t value)
{
    std::vector<const Field*> members;
    // Members with value zero are left out because they match every value and would be listed each
    // time.
    for (const Field* field : klass->fields)
        if ((field->flags & kFieldLiteral) != 0 && field->literalValue != 0)
            members.push_back(field);
    // Compared as unsigned, so a member using the top bit counts as the largest. The stable sort
    // keeps members of equal value in field order.
    std::stable_sort(members.begin(), members.end(),
                     [](const Field* a, const Field* b)
                     { return static_cast<uint64_t>(a->literalValue) > static_cast<uint64_t>(b->literalValue); });
    uint64_t left = static_cast<uint64_t>(value);
    std::vector<const Field*> used;
    for (const Field* member : members)
    {
        const auto bits = static_cast<uint64_t>(member->literalValue);
        // A member is taken only if all its bits are still left. With A=1, B=2, AB=3 and D=4, the
        // value 7 takes D, then AB, and nothing remains for B or A; the text is "AB, D".
        if ((left & bits) == bits)
        {
            used.push_back(member);
            left &= ~bits;
        }
    }
    // Checked before anything is appended, so a failed attempt leaves `out` untouched for the
    // number that the caller prints instead.
    if (left != 0 || used.empty())
        return false;
    for (size_t i = used.size(); i-- > 0;)
    {
        AppendAscii(out, used[i]->name.c_str());
        if (i != 0)
            out += u", ";
    }
    return true;
}

bool AppendEnumName(std::u16string& out, const Class* klass, int64_t value)
{
    // An exact match goes first, so a member that combines several flags is printed by its own
    // name.
    if (const Field* member = FindEnumMember(klass, value))
    {
        AppendAscii(out, member->name.c_str());
        return true;
    }
    // A zero without a member of its own has no name, even for a flags enum, and is printed as a
    // number.
    return value != 0 && ClassHasAttribute(klass, FlagsAttribute::StaticClass()) && AppendFlagsNames(out, klass, value);
}

// T must have the size of the boxed value; callers choose it by type code. The copy avoids reading
// the payload through a pointer of another type.
template <class T> T Read(ManagedObject* boxed)
{
    T value;
    std::memcpy(&value, ObjectUnbox(boxed), sizeof(T));
    return value;
}
} // namespace

// `single` says that the value came from a float, which lowers the default precision to 7 digits.
// The specifier is parsed before NaN and infinity are handled, so a malformed format raises for
// them too.
void AppendFormattedNumber(std::u16string& out, double value, bool single, std::u16string_view format)
{
    const FormatSpecifier specifier = ParseSpecifier(format);
    const int precision = single ? 7 : 15;
    if (specifier.letter == u'D' || specifier.letter == u'X')
        RaiseCoreException("FormatException", "%s", kFormatBadSpecifier);
    if (std::isnan(value))
    {
        out += u"NaN";
        return;
    }
    if (std::isinf(value))
    {
        out += value < 0 ? u"-Infinity" : u"Infinity";
        return;
    }
    if (specifier.letter == u'R')
    {
        // The precisions passed on are the most digits a shortest float or double can have, so no
        // digit is lost; they only set where scientific notation begins.
        const DecimalNumber shortest = single ? FromFloatShortest(static_cast<float>(value)) : FromDouble(value, 0);
        AppendGeneral(out, shortest, single ? 9 : 17, specifier.lower ? u'e' : u'E');
        return;
    }
    if (!AppendCommonFormat(out, FromSignificant(value, precision), specifier, precision))
        RaiseCoreException("FormatException", "%s", kFormatBadSpecifier);
}

// `value` carries the bits of every integer type; `isUnsigned` tells how to read them and `bits`
// gives the width for hexadecimal.
void AppendFormattedInteger(std::u16string& out, int64_t value, int bits, bool isUnsigned, std::u16string_view format)
{
    const FormatSpecifier specifier = ParseSpecifier(format);
    const uint64_t raw = static_cast<uint64_t>(value);
    const bool negative = !isUnsigned && value < 0;
    // Negating in unsigned arithmetic is defined for every input, so the smallest int64_t gives
    // 9223372036854775808.
    const uint64_t magnitude = negative ? uint64_t{0} - raw : raw;
    const DecimalNumber number = FromInteger(magnitude, negative);
    switch (specifier.letter)
    {
    case u'D':
    {
        if (negative)
            out.push_back(u'-');
        char text[24];
        const std::to_chars_result written = std::to_chars(text, text + sizeof(text), magnitude);
        // Precision counts digits and not the sign: -42 with "D5" prints -00042.
        for (int pad = static_cast<int>(written.ptr - text); pad < specifier.precision; ++pad)
            out.push_back(u'0');
        for (const char* p = text; p < written.ptr; ++p)
            out.push_back(static_cast<char16_t>(*p));
        return;
    }
    case u'X':
        AppendHex(out, raw, bits, specifier);
        return;
    case u'R':
        RaiseCoreException("FormatException", "%s", kFormatBadSpecifier);
    default:
        // The default precision is the number's own digit count, so a plain integer stays in fixed
        // notation: 1200 has precision 4 and prints 1200. Zero has exponent 0 and needs the 1. An
        // explicit "G2" still turns 1234 into 1.2E+03.
        if (!AppendCommonFormat(out, number, specifier, number.count > 0 ? number.exponent : 1))
            RaiseCoreException("FormatException", "%s", kFormatBadSpecifier);
    }
}

// Null appends nothing, and a string is copied as it is, whatever the format.
void AppendFormattedValue(std::u16string& out, ManagedObject* value, std::u16string_view format)
{
    if (value == nullptr)
        return;
    const Class* klass = value->GetClass();
    if (klass == ClassFor<String*>())
    {
        const auto* text = static_cast<const String*>(value);
        out.append(text->Chars(), static_cast<size_t>(text->Length()));
        return;
    }
    // Enums are read and printed through their underlying integer class, so "D" or "X" on an enum
    // formats the number instead of the name.
    const Class* numeric = klass->kind == ClassKind::Enum ? klass->elementClass : klass;
    if (klass->kind == ClassKind::Enum && (format.empty() || format == u"G" || format == u"g"))
    {
        int64_t enumValue = 0;
        // The read must match the stored width and sign, so that the widened value equals the
        // member's 64-bit literal.
        switch (numeric->byValue.code)
        {
        case kTypeU1:
            enumValue = Read<uint8_t>(value);
            break;
        case kTypeI1:
            enumValue = Read<int8_t>(value);
            break;
        case kTypeU2:
            enumValue = Read<uint16_t>(value);
            break;
        case kTypeI2:
            enumValue = Read<int16_t>(value);
            break;
        case kTypeU4:
            enumValue = Read<uint32_t>(value);
            break;
        case kTypeI4:
            enumValue = Read<int32_t>(value);
            break;
        default:
            enumValue = Read<int64_t>(value);
            break;
        }
        if (AppendEnumName(out, klass, enumValue))
            return;
        // No name was found, so the number is printed in the default format.
        format = {};
    }
    if (numeric != nullptr && numeric->IsValueType())
    {
        switch (numeric->byValue.code)
        {
        case kTypeBoolean:
            out += Read<bool>(value) ? u"True" : u"False";
            return;
        case kTypeChar:
            out.push_back(Read<char16_t>(value));
            return;
        case kTypeI1:
            AppendFormattedInteger(out, Read<int8_t>(value), 8, false, format);
            return;
        case kTypeU1:
            AppendFormattedInteger(out, Read<uint8_t>(value), 8, true, format);
            return;
        case kTypeI2:
            AppendFormattedInteger(out, Read<int16_t>(value), 16, false, format);
            return;
        case kTypeU2:
            AppendFormattedInteger(out, Read<uint16_t>(value), 16, true, format);
            return;
        case kTypeI4:
            AppendFormattedInteger(out, Read<int32_t>(value), 32, false, format);
            return;
        case kTypeU4:
            AppendFormattedInteger(out, Read<uint32_t>(value), 32, true, format);
            return;
        case kTypeI8:
        case kTypeI:
            AppendFormattedInteger(out, Read<int64_t>(value), 64, false, format);
            return;
        case kTypeU8:
        case kTypeU:
            // The cast only carries the bits; the unsigned flag restores the value, so the largest
            // 64-bit number does not print as -1.
            AppendFormattedInteger(out, static_cast<int64_t>(Read<uint64_t>(value)), 64, true, format);
            return;
        case kTypeR4:
            AppendFormattedNumber(out, Read<float>(value), true, format);
            return;
        case kTypeR8:
            AppendFormattedNumber(out, Read<double>(value), false, format);
            return;
        default:
            break;
        }
    }
    AppendObjectText(out, value, format);
}

// Scans the format once with `i` at the next unread unit. Each item is checked in full before its
// index is compared with the arguments, so a malformed item is reported as bad input even when its
// index is also too large.
String* FormatComposite(const String* format, const Array* args)
{
    if (format == nullptr)
        Raise(ArgumentNullException("format"));
    if (args == nullptr)
        Raise(ArgumentNullException("args"));
    const std::u16string_view text(format->Chars(), static_cast<size_t>(format->Length()));
    const size_t argumentCount = args->Length();
    std::u16string out;
    out.reserve(text.size() + 16 * argumentCount);
    std::u16string itemFormat;
    std::u16string item;
    // Raises and does not return; the code after each call relies on that and reads the text
    // without testing again.
    const auto bad = [] { RaiseCoreException("FormatException", "%s", kFormatBadInput); };
    size_t i = 0;
    while (i < text.size())
    {
        const char16_t ch = text[i++];
        if (ch == u'}')
        {
            if (i < text.size() && text[i] == u'}')
            {
                out.push_back(u'}');
                ++i;
                continue;
            }
            bad();
        }
        if (ch != u'{')
        {
            out.push_back(ch);
            continue;
        }
        if (i < text.size() && text[i] == u'{')
        {
            out.push_back(u'{');
            ++i;
            continue;
        }
        // {index[,alignment][:format]}
        if (i >= text.size() || text[i] < u'0' || text[i] > u'9')
            bad();
        size_t index = 0;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
        {
            index = index * 10 + static_cast<size_t>(text[i++] - u'0');
            // The limit stops the number before it can overflow. An index below it but past the
            // arguments gets its own message later.
            if (index >= 1000000)
                bad();
        }
        while (i < text.size() && text[i] == u' ')
            ++i;
        int alignment = 0;
        if (i < text.size() && text[i] == u',')
        {
            ++i;
            while (i < text.size() && text[i] == u' ')
                ++i;
            const bool left = i < text.size() && text[i] == u'-';
            if (left)
                ++i;
            if (i >= text.size() || text[i] < u'0' || text[i] > u'9')
                bad();
            while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            {
                alignment = alignment * 10 + (text[i++] - u'0');
                if (alignment >= 1000000)
                    bad();
            }
            // A negative alignment means left-aligned. The limit above keeps the value small
            // enough to negate.
            if (left)
                alignment = -alignment;
            while (i < text.size() && text[i] == u' ')
                ++i;
        }
        itemFormat.clear();
        if (i < text.size() && text[i] == u':')
        {
            ++i;
            for (;;)
            {
                if (i >= text.size())
                    bad();
                const char16_t f = text[i++];
                if (f == u'}' || f == u'{')
                {
                    // A doubled brace inside the format part is one literal brace, so the first
                    // "}}" after the colon does not end the item.
                    if (i < text.size() && text[i] == f)
                    {
                        itemFormat.push_back(f);
                        ++i;
                        continue;
                    }
                    if (f == u'{')
                        bad();
                    // Steps back so that the check for the closing brace below serves items with
                    // and without a format.
                    --i;
                    break;
                }
                itemFormat.push_back(f);
            }
        }
        if (i >= text.size() || text[i] != u'}')
            bad();
        ++i;
        if (index >= argumentCount)
            RaiseCoreException("FormatException", "%s", kFormatBadIndex);
        item.clear();
        AppendFormattedValue(item, args->At<ManagedObject*>(index), itemFormat);
        // The width is a minimum: longer text is never cut. A null argument gives empty text and
        // is still padded, so "{0,5}" yields five spaces.
        const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        const size_t padding = item.size() < width ? width - item.size() : 0;
        if (alignment > 0)
            out.append(padding, u' ');
        out += item;
        if (alignment < 0)
            out.append(padding, u' ');
    }
    return StringNewUTF16(out.data(), out.size());
}
} // namespace scriptrt
