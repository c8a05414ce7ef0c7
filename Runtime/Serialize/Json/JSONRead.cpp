#include "Runtime/Serialize/Json/JSONRead.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Strings/HexConversion.h"
#include "Runtime/Core/Strings/NumberConversion.h"
#include "Runtime/Core/Strings/StringUtility.h"
#include "Runtime/Serialize/AllowNameConversionTable.h"
#include "Runtime/Serialize/Json/JSONDocument.h"
#include "Runtime/Serialize/Json/JSONParseError.h"
#include "Runtime/Serialize/TransferFlags.h"

namespace
{
constexpr size_t kPoolChunkSize = 64 * 1024;
constexpr size_t kParseStackCapacity = 1024;
constexpr size_t kReservedStackEntries = 64;

// NaN and the infinities are the writer's own forms, so the reader takes them back. The text is always
// parsed in place (the copying constructor parses a copy), so that strings are not copied one by one;
// numbers arrive as their text and are converted here, doubles correctly rounded.
constexpr unsigned kBaseParseFlags =
    rapidjson::kParseNanAndInfFlag | rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;
// The text may come from anywhere, and nesting depth must not grow the call stack without bound: the
// faster recursive parser runs only while the nesting stays shallow, else the iterative one.
constexpr unsigned kRecursiveParseFlags = kBaseParseFlags;
constexpr unsigned kIterativeParseFlags = kBaseParseFlags | rapidjson::kParseIterativeFlag;
constexpr unsigned kMaxRecursiveDepth = 128;

// Out of the double range after a syntax check by the parser: an overflow when the first significant
// digit stands at a positive power of ten, an underflow otherwise.
bool DecimalOverflows(const char* text, const char* end)
{
    const char* p = text;
    if (p != end && *p == '-')
        ++p;
    // Decimal exponent of the first significant digit, plus one.
    int64_t position = 0;
    bool significant = false;
    for (; p != end && *p >= '0' && *p <= '9'; ++p)
    {
        if (significant || *p != '0')
        {
            significant = true;
            ++position;
        }
    }
    if (p != end && *p == '.')
    {
        for (++p; p != end && *p >= '0' && *p <= '9'; ++p)
        {
            if (significant)
                continue;
            if (*p == '0')
                --position;
            else
                significant = true;
        }
    }
    int64_t exponent = 0;
    bool negative = false;
    if (p != end && (*p == 'e' || *p == 'E'))
    {
        ++p;
        if (p != end && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
        for (; p != end && *p >= '0' && *p <= '9' && exponent < 1000000; ++p)
            exponent = exponent * 10 + (*p - '0');
    }
    return significant && position + (negative ? -exponent : exponent) > 0;
}

double ToDouble(const char* text, const char* end, bool minus)
{
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(text, end, value);
    if (result.ec == std::errc::result_out_of_range)
    {
        value = DecimalOverflows(text, end) ? std::numeric_limits<double>::infinity() : 0.0;
        if (minus)
            value = -value;
    }
    return value;
}

// The powers of ten the product path takes, 10^-27 to 10^27: past them a 128-bit power no longer
// decides every rounding.
constexpr int kProductExponentLimit = 27;

__extension__ typedef unsigned __int128 UInt128;

// 5^q for q in -27..27, scaled by a power of two so that bit 127 is its leading one: exact for q >= 0;
// for q < 0 the quotient of a power of two by 5^-q, truncated and raised by one.
struct PowerOfFive
{
    uint64_t high;
    uint64_t low;
};

constexpr PowerOfFive MakePowerOfFive(int q)
{
    UInt128 value = 0;
    if (q >= 0)
    {
        value = 1;
        for (int i = 0; i < q; ++i)
            value *= 5;
        while ((value >> 127) == 0)
            value <<= 1;
    }
    else
    {
        uint64_t divisor = 1;
        for (int i = 0; i < -q; ++i)
            divisor *= 5;
        int width = 0;
        while (width < 64 && (uint64_t(1) << width) < divisor)
            ++width;
        // floor(2^(width + 127) / divisor) by long division; the remainder stays below the divisor.
        uint64_t remainder = 1;
        for (int i = 0; i < width + 127; ++i)
        {
            remainder <<= 1;
            value <<= 1;
            if (remainder >= divisor)
            {
                remainder -= divisor;
                value |= 1;
            }
        }
        value += 1;
    }
    return {static_cast<uint64_t>(value >> 64), static_cast<uint64_t>(value)};
}

constexpr auto kPowersOfFive = []
{
    std::array<PowerOfFive, 2 * kProductExponentLimit + 1> powers{};
    for (int q = -kProductExponentLimit; q <= kProductExponentLimit; ++q)
        powers[static_cast<size_t>(q + kProductExponentLimit)] = MakePowerOfFive(q);
    return powers;
}();

// significand * 10^exponent, correctly rounded, for a nonzero significand and |exponent| <= 27: the
// significand, shifted up to 64 bits, times the 128-bit power of five gives the leading bits of the
// exact product (the power of two goes into the exponent). Within these powers the 128 bits decide every
// rounding, and an exact halfway point, which only powers from 10^-4 to 10^23 can give, is seen as the
// dropped bits being zero and rounds to even.
double ProductToDouble(uint64_t significand, int exponent)
{
    const PowerOfFive& power = kPowersOfFive[static_cast<size_t>(exponent + kProductExponentLimit)];
    const int leadingZeros = std::countl_zero(significand);
    const uint64_t shifted = significand << leadingZeros;
    UInt128 product = static_cast<UInt128>(shifted) * power.high;
    uint64_t high = static_cast<uint64_t>(product >> 64);
    uint64_t low = static_cast<uint64_t>(product);
    // Only when the bits below the 54 kept are all ones can the low word of the power carry into them.
    constexpr uint64_t kBelowKept = UINT64_MAX >> 55;
    if ((high & kBelowKept) == kBelowKept)
    {
        const uint64_t carry = static_cast<uint64_t>((static_cast<UInt128>(shifted) * power.low) >> 64);
        low += carry;
        if (low < carry)
            ++high;
    }
    const int upperBit = static_cast<int>(high >> 63);
    const int shift = upperBit + 9;
    uint64_t mantissa = high >> shift;
    // floor(exponent * log2(10)) + 63, and the double's exponent bias.
    int binaryExponent = ((217706 * exponent) >> 16) + 63 + upperBit - leadingZeros + 1023;
    if (low <= 1 && exponent >= -4 && exponent <= 23 && (mantissa & 3) == 1 && (mantissa << shift) == high)
        mantissa &= ~uint64_t(1);
    mantissa += mantissa & 1;
    mantissa >>= 1;
    if (mantissa >= (uint64_t(2) << 52))
    {
        mantissa = uint64_t(1) << 52;
        ++binaryExponent;
    }
    const uint64_t bits = (mantissa & ~(uint64_t(1) << 52)) | (static_cast<uint64_t>(binaryExponent) << 52);
    return std::bit_cast<double>(bits);
}

// Whether the eight bytes at text are all decimal digits, and if so their value.
inline bool EightDigits(const char* text, uint32_t& value)
{
    uint64_t chunk;
    std::memcpy(&chunk, text, sizeof(chunk));
    if (((chunk & 0xF0F0F0F0F0F0F0F0) | (((chunk + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) !=
        0x3333333333333333)
        return false;
    if constexpr (std::endian::native == std::endian::big)
        chunk = __builtin_bswap64(chunk);
    // The first digit in the lowest byte: pairs, then fours, then the eight combined by multiplication.
    chunk -= 0x3030303030303030;
    chunk = (chunk * 10) + (chunk >> 8);
    constexpr uint64_t kMask = 0x000000FF000000FF;
    constexpr uint64_t kMul1 = 100 + (1000000ull << 32);
    constexpr uint64_t kMul2 = 1 + (10000ull << 32);
    value = static_cast<uint32_t>((((chunk & kMask) * kMul1) + (((chunk >> 16) & kMask) * kMul2)) >> 32);
    return true;
}

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The part of the library's bound on a positive exponent that the fraction digits make: its own
// conversion counts the digits it accumulates, and the bound is 308 plus that count. Only a written
// exponent above 308 needs it.
int FractionExponent(uint64_t integer, int significantDigits, const char* p)
{
    constexpr uint64_t kFastPathLimit = (uint64_t(1) << 53) - 1;
    int exponent = 0;
    for (; IsDigit(*p) && integer <= kFastPathLimit; ++p)
    {
        integer = integer * 10 + static_cast<unsigned>(*p - '0');
        --exponent;
        if (integer != 0)
            ++significantDigits;
    }
    double value = static_cast<double>(integer);
    for (; IsDigit(*p); ++p)
    {
        if (significantDigits >= 17)
            continue;
        value = value * 10.0 + (*p - '0');
        --exponent;
        if (value > 0.0)
            ++significantDigits;
    }
    return exponent;
}

// The library's number grammar and errors, with the conversion in the same pass, at text (a NUL ends
// the text at textEnd). On success p is the number's end, else the error's position. The number kinds
// are those of the library's own conversion: an integer literal is held as the first of signed 32-bit
// (negative) or unsigned 32-bit (otherwise), signed 64-bit or unsigned 64-bit that holds it; anything
// else, or a larger integer, as a double. Integers and the decimals of up to 19 digits convert as they
// are read, through one 128-bit product while the power of ten stays within 10^+-27; the rest go to
// the general conversion.
rapidjson::ParseErrorCode ReadNumber(JSONDocument& document, const char* const text, const char* const textEnd,
                                     const char*& p)
{
    // Below this, ten times the significand plus a digit still fits 64 bits.
    constexpr uint64_t kRoomForADigit = UINT64_MAX / 10;
    p = text;
    const bool minus = *p == '-';
    if (minus)
        ++p;
    uint64_t magnitude = 0;
    // Integer digits after the first, which the library's exponent bound counts.
    int significantDigits = 0;
    // Past 64 bits, or with too many digits for the product: the general conversion.
    bool general = false;
    bool bigInteger = false;
    bool special = false;
    if (*p == '0')
        ++p;
    else if (IsDigit(*p))
    {
        // The library's integers end at 2^63 for a negative literal and at 2^64 - 1 otherwise.
        const uint64_t room = minus ? 0x0CCCCCCCCCCCCCCCull : 0x1999999999999999ull;
        const unsigned lastDigit = minus ? 8 : 5;
        const char* const first = p;
        for (; IsDigit(*p); ++p)
        {
            const unsigned digit = static_cast<unsigned>(*p - '0');
            if (magnitude >= room && (magnitude > room || digit > lastDigit))
            {
                // Beyond them the library accumulates in double and refuses what passes DBL_MAX / 10.
                for (double value = static_cast<double>(magnitude); IsDigit(*p); ++p)
                {
                    if (value >= 1.7976931348623157e307)
                    {
                        p = text;
                        return rapidjson::kParseErrorNumberTooBig;
                    }
                    value = value * 10 + (*p - '0');
                }
                bigInteger = true;
                general = true;
                break;
            }
            magnitude = magnitude * 10 + digit;
        }
        significantDigits = static_cast<int>(p - first) - 1;
    }
    else if (*p == 'N' || *p == 'I')
    {
        // Spelled as the library checks it; the value is told by the first letter.
        special = true;
        const auto consume = [&p](char c)
        {
            if (*p != c)
                return false;
            ++p;
            return true;
        };
        const bool spelled =
            (consume('N') && consume('a') && consume('N')) ||
            (consume('I') && consume('n') && consume('f') &&
             (*p != 'i' || (consume('i') && consume('n') && consume('i') && consume('t') && consume('y'))));
        if (!spelled)
            return rapidjson::kParseErrorValueInvalid;
    }
    else
        return rapidjson::kParseErrorValueInvalid;
    const uint64_t integer = special ? 0 : magnitude;
    const char* fraction = nullptr;
    int exponent = 0;
    if (*p == '.')
    {
        ++p;
        if (!IsDigit(*p))
            return rapidjson::kParseErrorNumberMissFraction;
        fraction = p;
        if (!general && !special)
        {
            // Eight digits at a time while the significand has room for them: the same value as one by
            // one.
            constexpr uint64_t kRoomForEightDigits = 100000000000ull;
            for (uint32_t eight; textEnd - p >= 8 && magnitude < kRoomForEightDigits && EightDigits(p, eight); p += 8)
            {
                magnitude = magnitude * 100000000 + eight;
                exponent -= 8;
            }
            for (; IsDigit(*p); ++p)
            {
                if (magnitude >= kRoomForADigit)
                {
                    general = true;
                    break;
                }
                magnitude = magnitude * 10 + static_cast<unsigned>(*p - '0');
                --exponent;
            }
        }
        while (IsDigit(*p))
            ++p;
    }
    const bool isInteger = fraction == nullptr && *p != 'e' && *p != 'E';
    if (*p == 'e' || *p == 'E')
    {
        ++p;
        bool negative = false;
        if (*p == '+')
            ++p;
        else if (*p == '-')
        {
            negative = true;
            ++p;
        }
        if (!IsDigit(*p))
            return rapidjson::kParseErrorNumberMissExponent;
        constexpr int64_t kExponentCap = int64_t(1) << 40;
        int64_t written = 0;
        for (; IsDigit(*p); ++p)
        {
            if (written < kExponentCap)
                written = written * 10 + (*p - '0');
        }
        if (!negative && written > 308 &&
            written >
                308 - (fraction == nullptr || bigInteger ? 0 : FractionExponent(integer, significantDigits, fraction)))
        {
            p = text;
            return rapidjson::kParseErrorNumberTooBig;
        }
        if (written > 400)
            general = true;
        else
            exponent += static_cast<int>(negative ? -written : written);
    }
    const char* const end = p;
    bool added = false;
    if (special)
        added = document.Double(text[minus ? 1 : 0] == 'N' ? std::numeric_limits<double>::quiet_NaN()
                                : minus                    ? -std::numeric_limits<double>::infinity()
                                                           : std::numeric_limits<double>::infinity());
    else if (general || (magnitude != 0 && (exponent < -kProductExponentLimit || exponent > kProductExponentLimit)))
        added = document.Double(ToDouble(text, end, minus));
    else if (isInteger)
    {
        if (minus)
            added = magnitude <= 0x80000000ull
                        ? document.Int(static_cast<int32_t>(~static_cast<uint32_t>(magnitude) + 1))
                        : document.Int64(static_cast<int64_t>(~magnitude + 1));
        else
            added =
                magnitude <= UINT32_MAX ? document.Uint(static_cast<uint32_t>(magnitude)) : document.Uint64(magnitude);
    }
    else
    {
        const double value = magnitude != 0 ? ProductToDouble(magnitude, exponent) : 0.0;
        added = document.Double(minus ? -value : value);
    }
    if (added)
        return rapidjson::kParseErrorNone;
    p = text;
    return rapidjson::kParseErrorTermination;
}

// Builds the document from the parser's events; its number step reads numbers straight into the
// document through ReadNumber. With a depth limit, stops the parse when the nesting goes deeper.
struct DocumentBuilder
{
    JSONDocument& document;
    // The text's terminating NUL.
    const char* textEnd;
    unsigned depthLimit;
    unsigned depth = 0;
    bool tooDeep = false;

    bool Enter()
    {
        if (++depth <= depthLimit)
            return true;
        tooDeep = true;
        return false;
    }

    bool Null() { return document.Null(); }
    bool Bool(bool b) { return document.Bool(b); }
    bool String(const char* text, rapidjson::SizeType length, bool copy) { return document.String(text, length, copy); }
    bool StartObject() { return Enter() && document.StartObject(); }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return document.Key(text, length, copy); }
    bool EndObject(rapidjson::SizeType count)
    {
        --depth;
        return document.EndObject(count);
    }
    bool StartArray() { return Enter() && document.StartArray(); }
    bool EndArray(rapidjson::SizeType count)
    {
        --depth;
        return document.EndArray(count);
    }
};

// Numbers that are not held as the field's 32-bit kind go through double: truncated toward zero and
// clamped to 0..4294967295, then narrowed to the field like the direct case.
uint32_t DoubleToClampedUInt32(double value)
{
    if (!(value > 0.0))
        return 0;
    if (value >= 4294967295.0)
        return 4294967295u;
    return static_cast<uint32_t>(value);
}

template <typename T> T DoubleToClampedInteger(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    // 2^63 and 2^64 are exact doubles; anything at or above the bound saturates.
    if (value >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

template <typename T> T ReadSmallInteger(const JSONValue& value)
{
    constexpr bool kSigned = std::is_signed_v<T>;
    if (kSigned ? value.IsInt() : value.IsUint())
        return kSigned ? static_cast<T>(value.GetInt()) : static_cast<T>(value.GetUint());
    if (value.IsNumber())
        return static_cast<T>(DoubleToClampedUInt32(value.GetDouble()));
    if (value.IsString())
        return static_cast<T>(StringToInt(value.GetString()));
    return 0;
}

template <typename T> T ReadLargeInteger(const JSONValue& value, uint32_t metaFlags)
{
    if ((metaFlags & JSONRead::kMetaFlagHex64) != 0 && value.IsString())
    {
        // A short or malformed text fills the bytes it spells; the rest stay 0.
        uint8_t bytes[sizeof(T)] = {};
        static_cast<void>(
            HexStringToBytes(std::string_view(value.GetString(), value.GetStringLength()), sizeof(T), bytes));
        T result;
        std::memcpy(&result, bytes, sizeof(T));
        return result;
    }
    if (value.IsInt64())
        return static_cast<T>(value.GetInt64());
    if (value.IsUint64())
        return static_cast<T>(value.GetUint64());
    if (value.IsNumber())
        return DoubleToClampedInteger<T>(value.GetDouble());
    if (value.IsString())
    {
        if constexpr (std::is_signed_v<T>)
            return StringToInt(value.GetString());
        else
            return StringToUInt64(value.GetString());
    }
    return 0;
}

template <typename T> T ReadFloatingPoint(const JSONValue& value)
{
    if (value.IsNumber())
        return static_cast<T>(value.GetDouble());
    if (value.IsString())
        return StringToFloat(value.GetString());
    return 0;
}

// Whether the member name (length bytes, possibly holding zeros) equals the zero-terminated name.
// Names are short and most differ in their first byte: a loop beats strlen and memcmp, and it stops at
// the name's terminator so it never reads past it.
inline bool IsName(const char* member, size_t length, const char* name)
{
    for (size_t i = 0; i < length; ++i)
    {
        if (member[i] != name[i] || name[i] == '\0')
            return false;
    }
    return name[length] == '\0';
}

// The first member of an object called name, or null.
inline const JSONValue* FindMember(const JSONValue& node, const char* name)
{
    const rapidjson::SizeType count = node.MemberCount();
    if (count == 0)
        return nullptr;
    const auto* members = &*node.MemberBegin();
    for (rapidjson::SizeType i = 0; i < count; ++i)
    {
        if (IsName(members[i].name.GetString(), members[i].name.GetStringLength(), name))
            return &members[i].value;
    }
    return nullptr;
}

bool IsDecimalDigits(const char* text, size_t length)
{
    if (length == 0)
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

// Reads the number at the stream and moves past it; else the error and its offset.
rapidjson::ParseErrorCode ReadNumberInPlace(rapidjson::InsituStringStream& is, DocumentBuilder& handler,
                                            size_t& errorOffset)
{
    const char* end = is.src_;
    const rapidjson::ParseErrorCode code = ReadNumber(handler.document, is.src_, handler.textEnd, end);
    if (code != rapidjson::kParseErrorNone)
        errorOffset = static_cast<size_t>(end - is.head_);
    else
        is.src_ += end - is.src_;
    return code;
}
} // namespace

using JSONReader = rapidjson::GenericReader<rapidjson::UTF8<char>, rapidjson::UTF8<char>, JSONAllocator>;

// Numbers are read by ReadNumber in one pass: the library's own scan would accumulate every digit once
// more before the conversion reads them again.
template <>
template <>
void JSONReader::ParseNumber<kRecursiveParseFlags>(rapidjson::InsituStringStream& is, DocumentBuilder& handler)
{
    size_t errorOffset = 0;
    if (const rapidjson::ParseErrorCode code = ReadNumberInPlace(is, handler, errorOffset))
        SetParseError(code, errorOffset);
}

template <>
template <>
void JSONReader::ParseNumber<kIterativeParseFlags>(rapidjson::InsituStringStream& is, DocumentBuilder& handler)
{
    size_t errorOffset = 0;
    if (const rapidjson::ParseErrorCode code = ReadNumberInPlace(is, handler, errorOffset))
        SetParseError(code, errorOffset);
}

struct JSONRead::Storage
{
    JSONAllocator base;
    JSONPoolAllocator pool{kPoolChunkSize, &base};
    JSONDocument document{&pool, kParseStackCapacity, &base};
};

JSONRead::JSONRead(const char* text, uint32_t options, MemLabelIdentifier label) : m_Options(options), m_Label(label)
{
    InitializeState();
    ParseCopy(text, std::strlen(text) + 1);
}

JSONRead::JSONRead(char* text, uint32_t options, MemLabelIdentifier label, bool inPlace)
    : m_Options(options), m_Label(label)
{
    InitializeState();
    if (inPlace)
        ParseInPlace(text);
    else
        ParseCopy(text, std::strlen(text) + 1);
}

void JSONRead::InitializeState()
{
    m_Storage = VANTO_NEW(Storage, kMemTempAlloc)();
    m_Entries.reserve(kReservedStackEntries);
    m_Entries.push_back({-1, 0, 0});
}

void JSONRead::ParseCopy(const char* text, size_t size)
{
    // One copy of the whole text in the document's pool, parsed in place, costs less than copying
    // each string on its own; the strings then live as long as the document.
    char* copy = static_cast<char*>(m_Storage->pool.Malloc(size));
    std::memcpy(copy, text, size);
    if (Parse<kRecursiveParseFlags>(copy, size - 1, kMaxRecursiveDepth))
        return;
    // Deeper than the recursive parser may go: again from a fresh copy, since parsing in place
    // changed it.
    std::memcpy(copy, text, size);
    Parse<kIterativeParseFlags>(copy, size - 1, UINT_MAX);
}

void JSONRead::ParseInPlace(char* text)
{
    // The caller's buffer cannot be parsed twice.
    Parse<kIterativeParseFlags>(text, std::strlen(text), UINT_MAX);
}

template <unsigned kFlags> bool JSONRead::Parse(char* text, size_t length, unsigned depthLimit)
{
    Storage& storage = *m_Storage;
    JSONReader reader(&storage.base, kParseStackCapacity);
    rapidjson::InsituStringStream stream(text);
    DocumentBuilder builder{storage.document, text + length, depthLimit};
    int errorCode = 0;
    auto generate = [&](JSONDocument&)
    {
        errorCode = static_cast<int>(reader.Parse<kFlags>(stream, builder).Code());
        return errorCode == 0;
    };
    storage.document.Populate(generate);
    m_ParseErrorCode = errorCode;
    m_CurrentNode = &storage.document;
    return !builder.tooDeep;
}

JSONRead::~JSONRead()
{
    VantoDelete(m_Storage, kMemTempAlloc);
}

bool JSONRead::IsRootObject() const
{
    return m_Storage->document.IsObject();
}

const JSONValue* JSONRead::FindNode(const JSONValue& node, const char* name)
{
    if (node.IsArray())
    {
        uint32_t& position = m_Entries.back().arrayPosition;
        if (position >= node.Size())
            return nullptr;
        return &node[position++];
    }
    if (!node.IsObject() || name == nullptr)
        return nullptr;
    return FindMember(node, name);
}

const JSONValue* JSONRead::FindNodeWithConversion(const JSONValue& node, const char* name)
{
    if (const JSONValue* found = FindNode(node, name))
        return found;
    if (m_CurrentTypeName == nullptr || name == nullptr)
        return nullptr;
    return FindOldName(node, name);
}

const JSONValue* JSONRead::FindOldName(const JSONValue& node, const char* name)
{
    const AllowNameConversionTable* tables[] = {m_NameConversion, GetAllowNameConversionTable()};
    for (const AllowNameConversionTable* table : tables)
    {
        if (table == nullptr)
            continue;
        const AllowNameConversionTable::OldNames* oldNames = table->Find(m_CurrentTypeName, name);
        if (oldNames == nullptr)
            continue;
        for (const char* oldName : *oldNames)
        {
            if (const JSONValue* found = FindNode(node, oldName))
                return found;
        }
    }
    return nullptr;
}

const JSONValue* JSONRead::HasNode(const char* name)
{
    return m_CurrentNode != nullptr ? FindNode(*m_CurrentNode, name) : nullptr;
}

bool JSONRead::BeginField(const char* name, const char* typeName, uint32_t metaFlags, FieldState& state)
{
    m_DidReadLastProperty = false;
    if ((metaFlags & kMetaFlagSkippable) != 0 && IsFlagSet(kSkipFlaggedFields))
        return false;
    const JSONValue* node = m_CurrentNode;
    if (node == nullptr)
        return false;
    const JSONValue* member;
    if (name != nullptr)
    {
        // The common case, without the general lookup's detours.
        if (!node->IsObject())
            return false;
        member = FindMember(*node, name);
        if (member == nullptr && m_CurrentTypeName != nullptr)
            member = FindOldName(*node, name);
    }
    else
        member = FindNode(*node, nullptr);
    if (member == nullptr)
        return false;
    state.node = m_CurrentNode;
    state.typeName = m_CurrentTypeName;
    m_CurrentNode = member;
    m_CurrentTypeName = typeName;
    PushEntry(metaFlags);
    return true;
}

int64_t JSONRead::BeginArray() const
{
    if (m_CurrentNode->IsNull())
        return -1;
    if (!m_CurrentNode->IsArray())
    {
        ErrorString("Unexpected node type.");
        return -2;
    }
    return m_CurrentNode->Size();
}

void JSONRead::EnterElement(const JSONValue* array, size_t index, const char* typeName)
{
    m_CurrentNode = &(*array)[static_cast<rapidjson::SizeType>(index)];
    m_CurrentTypeName = typeName;
    PushEntry(0);
}

void JSONRead::TransferInstanceID(int32_t& instanceID, const char* name, uint32_t metaFlags)
{
    FieldState state;
    if (!BeginField(name, nullptr, metaFlags, state))
        return;
    // Finds nothing unless the member is an object holding "instanceID".
    int32_t value = 0;
    Transfer(value, "instanceID");
    instanceID = DidReadLastProperty() ? value : 0;
    EndField(state);
}

int JSONRead::GetDataVersion()
{
    Entry& top = m_Entries.back();
    if (top.dataVersion != -1)
        return top.dataVersion;
    int version = 1;
    if (const JSONValue* member = HasNode("serializedVersion"))
    {
        if (member->IsInt())
            version = member->GetInt();
        else if (member->IsString() && IsDecimalDigits(member->GetString(), member->GetStringLength()))
        {
            const int64_t spelled = StringToInt(member->GetString());
            if (spelled <= std::numeric_limits<int32_t>::max())
                version = static_cast<int>(spelled);
        }
    }
    top.dataVersion = version;
    return version;
}

void JSONRead::ReadScalar(bool& data)
{
    const JSONValue& value = *m_CurrentNode;
    if (value.IsBool())
        data = value.GetBool();
    else if (value.IsString())
        data = StrICmp(value.GetString(), "true") == 0;
    else if (value.IsNumber())
        data = value.GetDouble() != 0.0;
    else
        data = false;
}

void JSONRead::ReadScalar(int8_t& data)
{
    data = ReadSmallInteger<int8_t>(*m_CurrentNode);
}

void JSONRead::ReadScalar(uint8_t& data)
{
    const JSONValue& value = *m_CurrentNode;
    if ((CurrentMetaFlags() & kMetaFlagBooleanByte) != 0 && value.IsBool())
        data = value.GetBool() ? 1 : 0;
    else
        data = ReadSmallInteger<uint8_t>(value);
}

void JSONRead::ReadScalar(int16_t& data)
{
    data = ReadSmallInteger<int16_t>(*m_CurrentNode);
}

void JSONRead::ReadScalar(uint16_t& data)
{
    data = ReadSmallInteger<uint16_t>(*m_CurrentNode);
}

void JSONRead::ReadScalar(int32_t& data)
{
    data = ReadSmallInteger<int32_t>(*m_CurrentNode);
}

void JSONRead::ReadScalar(uint32_t& data)
{
    data = ReadSmallInteger<uint32_t>(*m_CurrentNode);
}

void JSONRead::ReadScalar(int64_t& data)
{
    data = ReadLargeInteger<int64_t>(*m_CurrentNode, CurrentMetaFlags());
}

void JSONRead::ReadScalar(uint64_t& data)
{
    data = ReadLargeInteger<uint64_t>(*m_CurrentNode, CurrentMetaFlags());
}

void JSONRead::ReadScalar(float& data)
{
    data = ReadFloatingPoint<float>(*m_CurrentNode);
}

void JSONRead::ReadScalar(double& data)
{
    data = ReadFloatingPoint<double>(*m_CurrentNode);
}

void JSONRead::ReadScalar(EngineString& data)
{
    const JSONValue& value = *m_CurrentNode;
    if (value.IsString())
        data.assign(value.GetString(), value.GetStringLength());
    else if (value.IsBool())
        data = value.GetBool() ? "true" : "false";
    else if (value.IsInt())
        data = IntToString(value.GetInt());
    else if (value.IsUint())
        data = UIntToString(value.GetUint());
    else if (value.IsInt64())
        data = Int64ToString(value.GetInt64());
    else if (value.IsUint64())
        data = UInt64ToString(value.GetUint64());
    else if (value.IsNumber())
        data = DoubleToString(value.GetDouble());
    else
        data.clear();
}

JSONRead* CreateJSONReaderForScripting(char* text, EngineString& error, uint32_t options)
{
    JSONRead* reader =
        VANTO_NEW(JSONRead, kMemTempAlloc)(text, options | TransferFlags::IgnoreGameObjectLink, kMemDefault, true);
    if (reader->GetParseErrorCode() != 0)
    {
        error = Format("JSON parse error: %s", GetJSONParseErrorMessage(reader->GetParseErrorCode()));
        DestroyJSONReader(reader);
        return nullptr;
    }
    if (!reader->IsRootObject())
    {
        error = "JSON must represent an object type.";
        DestroyJSONReader(reader);
        return nullptr;
    }
    return reader;
}

void DestroyJSONReader(JSONRead* reader)
{
    VantoDelete(reader, kMemTempAlloc);
}
