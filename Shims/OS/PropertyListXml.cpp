#include "Shims/OS/PropertyListXml.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Shims/OS/Utf8.h"

namespace
{
using osshim::PlistValue;

bool IsXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsXmlNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
           c == '.' || c == '-';
}

std::string_view TrimXmlSpace(std::string_view text)
{
    while (!text.empty() && IsXmlSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsXmlSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Well-formed UTF-8: no overlong forms, no encoded surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size())
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t extra;
        char32_t value;
        char32_t minimum;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0)
            extra = 1, value = lead & 0x1F, minimum = 0x80;
        else if ((lead & 0xF0) == 0xE0)
            extra = 2, value = lead & 0x0F, minimum = 0x800;
        else if ((lead & 0xF8) == 0xF0)
            extra = 3, value = lead & 0x07, minimum = 0x10000;
        else
            return false;
        if (text.size() - i <= extra)
            return false;
        for (size_t k = 1; k <= extra; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3F);
        }
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

int Base64Digit(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Whitespace may stand anywhere; the padding may be left out, but a last group of one digit, a
// character outside the alphabet or anything after the padding is refused.
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    uint32_t pending = 0;
    int pendingBits = 0;
    size_t digits = 0;
    size_t padding = 0;
    for (char c : text)
    {
        if (IsXmlSpace(c))
            continue;
        if (c == '=')
        {
            ++padding;
            continue;
        }
        const int digit = Base64Digit(c);
        if (digit < 0 || padding > 0)
            return std::nullopt;
        ++digits;
        pending = ((pending << 6) | static_cast<uint32_t>(digit)) & 0xFFFF;
        pendingBits += 6;
        if (pendingBits >= 8)
        {
            pendingBits -= 8;
            bytes.push_back(static_cast<uint8_t>(pending >> pendingBits));
        }
    }
    const size_t lastGroup = digits % 4;
    if (lastGroup == 1 || (padding > 0 && lastGroup + padding != 4))
        return std::nullopt;
    return bytes;
}

// Optional sign, then decimal digits or "0x" and hexadecimal digits; the value must fit 64 signed bits.
std::optional<int64_t> ParseXmlInteger(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
    {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty() || text.front() == '-' || text.front() == '+')
        return std::nullopt;
    uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    constexpr uint64_t kLargest = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (magnitude > kLargest + (negative ? 1 : 0))
        return std::nullopt;
    if (negative)
        return magnitude == kLargest + 1 ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(magnitude);
    return static_cast<int64_t>(magnitude);
}

// Decimal or exponent form with an optional sign, or nan / inf / infinity. Beyond a double's range,
// too large or too small to tell from zero, is refused.
std::optional<double> ParseXmlReal(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day)
{
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// "YYYY-MM-DDTHH:MM:SSZ", as seconds since the platform's reference date.
std::optional<double> ParseXmlDate(std::string_view text)
{
    constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != kShape.size())
        return std::nullopt;
    for (size_t i = 0; i < kShape.size(); ++i)
    {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i])
            return std::nullopt;
    }
    const auto number = [&](size_t at, size_t length)
    {
        int64_t value = 0;
        for (size_t i = at; i < at + length; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    const int64_t year = number(0, 4);
    const int64_t month = number(5, 2);
    const int64_t day = number(8, 2);
    const int64_t hour = number(11, 2);
    const int64_t minute = number(14, 2);
    const int64_t second = number(17, 2);
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    if (day > kMonthDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return std::nullopt;
    const int64_t unixSeconds = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return static_cast<double>(unixSeconds - osshim::kReferenceDateUnixSeconds);
}

// Reads the document front to back with its open containers on a heap stack, so that nesting
// costs no native stack.
class XmlPropertyListReader
{
public:
    explicit XmlPropertyListReader(std::string_view text) : m_Text(text) {}

    std::optional<PlistValue> Read()
    {
        if (m_Text.starts_with("\xEF\xBB\xBF"))
            m_Pos = 3;
        if (!SkipProlog())
            return std::nullopt;
        while (true)
        {
            if (!SkipMisc())
                return std::nullopt;
            if (m_Pos == m_Text.size())
                break;
            if (m_Text[m_Pos] != '<')
                return std::nullopt; // text between elements
            Tag tag;
            if (!ReadTag(tag))
                return std::nullopt;
            if (!(tag.closing ? CloseContainer(tag.name) : Open(tag)))
                return std::nullopt;
        }
        if (!m_Open.empty() || !m_Root)
            return std::nullopt;
        return std::move(m_Root);
    }

private:
    enum class ContainerKind
    {
        Plist,
        Dictionary,
        Array,
    };

    struct Container
    {
        Container(ContainerKind containerKind, PlistValue containerValue)
            : kind(containerKind), value(std::move(containerValue))
        {
        }

        ContainerKind kind;
        PlistValue value; // the dictionary or array; for the plist element, its one value
        bool hasValue = false;
        std::optional<std::string> key; // read and waiting for its value
        std::unordered_map<std::string, size_t> keyIndex;
    };

    struct Tag
    {
        std::string_view name;
        bool closing = false;
        bool empty = false; // "<name/>"
    };

    bool StartsWithHere(std::string_view text) const { return m_Text.substr(m_Pos).starts_with(text); }

    // Moves past the next `terminator` at or after `from`; false when there is none.
    bool SkipPast(size_t from, std::string_view terminator)
    {
        const size_t found = m_Text.find(terminator, from);
        if (found == std::string_view::npos)
            return false;
        m_Pos = found + terminator.size();
        return true;
    }

    // Whitespace, comments and processing instructions (the XML declaration among them).
    bool SkipMisc()
    {
        while (true)
        {
            while (m_Pos < m_Text.size() && IsXmlSpace(m_Text[m_Pos]))
                ++m_Pos;
            if (StartsWithHere("<!--"))
            {
                if (!SkipPast(m_Pos + 4, "-->"))
                    return false;
            }
            else if (StartsWithHere("<?"))
            {
                if (!SkipPast(m_Pos + 2, "?>"))
                    return false;
            }
            else
                return true;
        }
    }

    // Before the root element: at most one DOCTYPE among the skipped parts. Its quoted identifiers
    // and internal subset may hold '>'.
    bool SkipProlog()
    {
        if (!SkipMisc())
            return false;
        if (!StartsWithHere("<!DOCTYPE"))
            return true;
        char quote = 0;
        int brackets = 0;
        for (size_t i = m_Pos + 9; i < m_Text.size(); ++i)
        {
            const char c = m_Text[i];
            if (quote != 0)
                quote = c == quote ? 0 : quote;
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '[')
                ++brackets;
            else if (c == ']')
                brackets -= brackets > 0 ? 1 : 0;
            else if (c == '>' && brackets == 0)
            {
                m_Pos = i + 1;
                return true;
            }
        }
        return false;
    }

    // At '<': a start, empty or end tag; attributes are checked for shape and ignored.
    bool ReadTag(Tag& tag)
    {
        ++m_Pos;
        tag.closing = m_Pos < m_Text.size() && m_Text[m_Pos] == '/';
        m_Pos += tag.closing ? 1 : 0;
        const size_t nameStart = m_Pos;
        while (m_Pos < m_Text.size() && IsXmlNameChar(m_Text[m_Pos]))
            ++m_Pos;
        tag.name = m_Text.substr(nameStart, m_Pos - nameStart);
        if (tag.name.empty())
            return false;
        while (true)
        {
            const size_t beforeSpace = m_Pos;
            while (m_Pos < m_Text.size() && IsXmlSpace(m_Text[m_Pos]))
                ++m_Pos;
            if (m_Pos == m_Text.size())
                return false;
            if (m_Text[m_Pos] == '>')
            {
                ++m_Pos;
                return true;
            }
            if (tag.closing)
                return false;
            if (StartsWithHere("/>"))
            {
                m_Pos += 2;
                tag.empty = true;
                return true;
            }
            // name = "value", separated from what came before by whitespace
            const size_t attributeStart = m_Pos;
            while (m_Pos < m_Text.size() && IsXmlNameChar(m_Text[m_Pos]))
                ++m_Pos;
            if (m_Pos == attributeStart || beforeSpace == attributeStart)
                return false;
            while (m_Pos < m_Text.size() && IsXmlSpace(m_Text[m_Pos]))
                ++m_Pos;
            if (m_Pos == m_Text.size() || m_Text[m_Pos] != '=')
                return false;
            ++m_Pos;
            while (m_Pos < m_Text.size() && IsXmlSpace(m_Text[m_Pos]))
                ++m_Pos;
            if (m_Pos == m_Text.size() || (m_Text[m_Pos] != '"' && m_Text[m_Pos] != '\''))
                return false;
            const size_t close = m_Text.find(m_Text[m_Pos], m_Pos + 1);
            if (close == std::string_view::npos)
                return false;
            m_Pos = close + 1;
        }
    }

    // At '&': one named entity or character reference, appended as UTF-8.
    bool ReadReference(std::string& text)
    {
        const size_t end = m_Text.find(';', m_Pos);
        // The longest reference is "&#x10FFFF;" with a few leading zeros at most.
        if (end == std::string_view::npos || end - m_Pos > 16)
            return false;
        const std::string_view name = m_Text.substr(m_Pos + 1, end - m_Pos - 1);
        m_Pos = end + 1;
        static constexpr std::pair<std::string_view, char> kNamed[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& [entity, character] : kNamed)
        {
            if (name == entity)
            {
                text.push_back(character);
                return true;
            }
        }
        if (name.size() < 2 || name[0] != '#')
            return false;
        const bool hex = name[1] == 'x';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        uint32_t code = 0;
        const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
        if (digits.empty() || error != std::errc() || stop != digits.data() + digits.size())
            return false;
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        osshim::AppendUtf8(text, code);
        return true;
    }

    // Appends raw text, reading each line end (CR LF or a lone CR) as LF.
    static void AppendLines(std::string& text, std::string_view raw)
    {
        for (size_t i = 0; i < raw.size(); ++i)
        {
            if (raw[i] != '\r')
                text.push_back(raw[i]);
            else
            {
                text.push_back('\n');
                i += i + 1 < raw.size() && raw[i + 1] == '\n' ? 1 : 0;
            }
        }
    }

    // The text of an element up to its end tag: references and CDATA read, comments and processing
    // instructions skipped; no element may stand inside.
    bool ReadText(std::string_view element, std::string& text)
    {
        while (m_Pos < m_Text.size())
        {
            const size_t special = m_Text.find_first_of("<&", m_Pos);
            if (special == std::string_view::npos)
                return false;
            AppendLines(text, m_Text.substr(m_Pos, special - m_Pos));
            m_Pos = special;
            if (m_Text[m_Pos] == '&')
            {
                if (!ReadReference(text))
                    return false;
            }
            else if (StartsWithHere("<!--"))
            {
                if (!SkipPast(m_Pos + 4, "-->"))
                    return false;
            }
            else if (StartsWithHere("<?"))
            {
                if (!SkipPast(m_Pos + 2, "?>"))
                    return false;
            }
            else if (StartsWithHere("<![CDATA["))
            {
                const size_t start = m_Pos + 9;
                if (!SkipPast(start, "]]>"))
                    return false;
                AppendLines(text, m_Text.substr(start, m_Pos - 3 - start));
            }
            else
            {
                Tag tag;
                return ReadTag(tag) && tag.closing && tag.name == element && IsValidUtf8(text);
            }
        }
        return false;
    }

    std::optional<PlistValue> ReadLeaf(const Tag& tag)
    {
        std::string text;
        if (!tag.empty && !ReadText(tag.name, text))
            return std::nullopt;
        if (tag.name == "string")
            return PlistValue::String(text);
        const std::string_view trimmed = TrimXmlSpace(text);
        if (tag.name == "true" || tag.name == "false")
        {
            if (!trimmed.empty())
                return std::nullopt;
            return PlistValue::Bool(tag.name == "true");
        }
        if (tag.name == "data")
        {
            std::optional<std::vector<uint8_t>> bytes = DecodeBase64(text);
            return bytes ? std::optional<PlistValue>(PlistValue::Data(std::move(*bytes))) : std::nullopt;
        }
        if (tag.name == "integer")
        {
            const std::optional<int64_t> value = ParseXmlInteger(trimmed);
            return value ? std::optional<PlistValue>(PlistValue::Int64(*value)) : std::nullopt;
        }
        if (tag.name == "real")
        {
            const std::optional<double> value = ParseXmlReal(trimmed);
            return value ? std::optional<PlistValue>(PlistValue::Double(*value)) : std::nullopt;
        }
        if (tag.name == "date")
        {
            const std::optional<double> value = ParseXmlDate(trimmed);
            return value ? std::optional<PlistValue>(PlistValue::Date(*value)) : std::nullopt;
        }
        return std::nullopt; // no element of a property list
    }

    // Hands a finished value to the container it stands in, or makes it the document's value.
    bool Place(PlistValue value)
    {
        if (m_Open.empty())
        {
            if (m_Root)
                return false;
            m_Root = std::move(value);
            return true;
        }
        Container& container = m_Open.back();
        switch (container.kind)
        {
        case ContainerKind::Plist:
            if (container.hasValue)
                return false;
            container.value = std::move(value);
            container.hasValue = true;
            return true;
        case ContainerKind::Array:
            container.value.elements.push_back(std::move(value));
            return true;
        case ContainerKind::Dictionary:
        {
            if (!container.key)
                return false;
            std::vector<osshim::PlistEntry>& entries = container.value.entries;
            const auto [found, added] = container.keyIndex.try_emplace(std::move(*container.key), entries.size());
            if (added)
                entries.push_back(osshim::PlistEntry{PlistValue::String(found->first), std::move(value)});
            else
                entries[found->second].value = std::move(value);
            container.key.reset();
            return true;
        }
        }
        return false;
    }

    bool Open(const Tag& tag)
    {
        if (m_Open.empty() && m_Root)
            return false; // a second value after the document's one
        if (tag.name == "plist")
        {
            if (!m_Open.empty() || tag.empty)
                return false;
            m_Open.emplace_back(ContainerKind::Plist, PlistValue());
            return true;
        }
        if (tag.name == "key")
        {
            if (m_Open.empty() || m_Open.back().kind != ContainerKind::Dictionary || m_Open.back().key)
                return false;
            std::string key;
            if (!tag.empty && !ReadText(tag.name, key))
                return false;
            m_Open.back().key = std::move(key);
            return true;
        }
        if (!m_Open.empty() && m_Open.back().kind == ContainerKind::Dictionary && !m_Open.back().key)
            return false; // a value without its key
        const bool dictionary = tag.name == "dict";
        if (dictionary || tag.name == "array")
        {
            PlistValue container = dictionary ? PlistValue::Dictionary() : PlistValue::Array();
            if (tag.empty)
                return Place(std::move(container));
            if (m_Depth == osshim::kMaxXmlPropertyListDepth)
                return false;
            ++m_Depth;
            m_Open.emplace_back(dictionary ? ContainerKind::Dictionary : ContainerKind::Array, std::move(container));
            return true;
        }
        std::optional<PlistValue> leaf = ReadLeaf(tag);
        return leaf && Place(std::move(*leaf));
    }

    bool CloseContainer(std::string_view name)
    {
        if (m_Open.empty())
            return false;
        Container& container = m_Open.back();
        static constexpr std::string_view kNames[] = {"plist", "dict", "array"};
        if (name != kNames[static_cast<int>(container.kind)] || container.key)
            return false;
        if (container.kind == ContainerKind::Plist && !container.hasValue)
            return false;
        if (container.kind != ContainerKind::Plist)
            --m_Depth;
        PlistValue value = std::move(container.value);
        m_Open.pop_back();
        return Place(std::move(value));
    }

    std::string_view m_Text;
    size_t m_Pos = 0;
    std::vector<Container> m_Open;
    size_t m_Depth = 0; // open dictionaries and arrays
    std::optional<PlistValue> m_Root;
};
} // namespace

std::optional<osshim::PlistValue> osshim::ParseXmlPropertyList(std::string_view bytes)
{
    return XmlPropertyListReader(bytes).Read();
}
