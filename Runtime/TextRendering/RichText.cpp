/*
 * Scans UTF-16 text for tags and lists them as TextFormatChange records in text order, leaving the
 * text itself untouched. A '<' counts only if RichTextNameAt finds a known name followed by an
 * accepted delimiter; the value after '=' goes through RichTextValue to 8-bit text and then to a
 * colour or number parser. A quad reads several attributes and adds its own closing record.
 * Balance is judged once at the end, and one mismatch empties the whole list.
 */
#include "Runtime/TextRendering/RichText.h"

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Math/HtmlColor.h"
#include "Runtime/Core/Strings/NumberConversion.h"

namespace TextRendering
{
namespace
{
// Tag kinds in the order their names are tried; the quad's attributes use the same list.
enum RichTextTag : int
{
    // The values index kRichTextTagNames and, up to the quad, kRichTextTagBits, so the three must
    // change together. Entries after the quad are attributes with no tag bit.
    kRichTextBold,
    kRichTextItalic,
    kRichTextColor,
    kRichTextSize,
    kRichTextMaterial,
    kRichTextQuad,
    kRichTextX,
    kRichTextY,
    kRichTextWidth,
    kRichTextHeight,
    kRichTextTagCount,
};
// Names must be lower-case ASCII, since only the text is folded before comparing.
constexpr const char* kRichTextTagNames[kRichTextTagCount] = {"b",    "i", "color", "size",  "material",
                                                              "quad", "x", "y",     "width", "height"};
constexpr uint32_t kRichTextTagBits[kRichTextQuad + 1] = {TextFormatChange::kBold,     TextFormatChange::kItalic,
                                                          TextFormatChange::kColor,    TextFormatChange::kSize,
                                                          TextFormatChange::kMaterial, TextFormatChange::kQuad};

// A character that can be part of no name, number or colour: stands for everything above U+00FF.
constexpr char kRichTextForeignCharacter = '\x7f';

char16_t FoldAsciiCase(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

// True when the text at `at` spells the name and a character follows it; `end` is that character's index.
bool RichTextNameAt(const char16_t* text, int32_t length, int32_t at, const char* name, int32_t& end)
{
    // This is a prefix test, so "bold" matches "b"; callers reject it by looking at the character
    // at `end`, which is written only on success.
    int32_t i = at;
    for (const char* n = name; *n != '\0'; ++n, ++i)
    {
        if (i >= length || FoldAsciiCase(text[i]) != static_cast<char16_t>(*n))
            return false;
    }
    if (i >= length)
        return false;
    end = i;
    return true;
}

// The value in [begin, end) as 8-bit text, a pair of enclosing quotes removed.
EngineString RichTextValue(const char16_t* text, int32_t begin, int32_t end)
{
    // A value of two quotes alone is left as it is; "red" in matching quotes becomes red, and
    // unequal quotes stay.
    if (end - begin > 2 && text[begin] == text[end - 1] && (text[begin] == u'\'' || text[begin] == u'"'))
    {
        ++begin;
        --end;
    }
    EngineString value;
    value.reserve(static_cast<size_t>(end - begin));
    for (int32_t i = begin; i < end; ++i)
    {
        const char16_t c = text[i];
        // A plain cast would turn U+0131 into 0x31, the digit 1, and a zero would cut the text
        // short at c_str().
        value.push_back(c != 0 && c <= 0xFF ? static_cast<char>(c) : kRichTextForeignCharacter);
    }
    return value;
}

uint32_t RichTextColor(const EngineString& value)
{
    ColorRGBA32 color;
    static_cast<void>(ParseHtmlColor(value.c_str(), color)); // white when invalid
    return color.GetUInt32();
}

int32_t RichTextInteger(const EngineString& value)
{
    return static_cast<int32_t>(StringToInt(value.c_str()));
}

int32_t FindTagEnd(const char16_t* text, int32_t length, int32_t from)
{
    while (from < length && text[from] != u'>')
        ++from;
    return from;
}

// Reads the attributes after "quad" into the change; returns the index where the tag ends.
int32_t ParseQuadAttributes(const char16_t* text, int32_t length, int32_t at, TextFormatChange& change)
{
    // Each step moves forward, by one character or past a whole value, up to '>' or the end of the
    // text. A value ends at the first space, even inside quotes. A repeated attribute overwrites
    // the earlier one.
    while (at < length && text[at] != u'>')
    {
        int attribute = -1;
        int32_t nameEnd = 0;
        for (int kind = 0; kind < kRichTextTagCount; ++kind)
        {
            if (RichTextNameAt(text, length, at, kRichTextTagNames[kind], nameEnd) && text[nameEnd] == u'=')
            {
                attribute = kind;
                break;
            }
        }
        if (attribute < 0)
        {
            ++at;
            continue;
        }
        int32_t valueEnd = nameEnd + 1;
        while (valueEnd < length && text[valueEnd] != u' ' && text[valueEnd] != u'>')
            ++valueEnd;
        const EngineString value = RichTextValue(text, nameEnd + 1, valueEnd);
        switch (attribute)
        {
        case kRichTextColor:
            // The quad's record carries these extra bits beside kQuad, so its closing twin must
            // carry the same ones to balance.
            change.flags |= TextFormatChange::kColor;
            change.color = RichTextColor(value);
            break;
        case kRichTextSize:
            change.flags |= TextFormatChange::kSize;
            change.size = RichTextInteger(value);
            break;
        case kRichTextMaterial:
            change.flags |= TextFormatChange::kMaterial;
            change.material = RichTextInteger(value);
            break;
        case kRichTextX:
            change.quad.x = StringToFloat(value.c_str());
            break;
        case kRichTextY:
            change.quad.y = StringToFloat(value.c_str());
            break;
        case kRichTextWidth:
            change.quad.width = StringToFloat(value.c_str());
            break;
        case kRichTextHeight:
            change.quad.height = StringToFloat(value.c_str());
            break;
        default:
            break;
        }
        at = valueEnd;
    }
    return at;
}

// Every closing change matches the opening one on top of the stack, and nothing stays open.
bool RichTextIsBalanced(const dynamic_array<TextFormatChange>& changes)
{
    dynamic_array<uint32_t> open(kMemTempAlloc);
    for (const TextFormatChange& change : changes)
    {
        if ((change.flags & TextFormatChange::kClosing) == 0)
        {
            open.push_back(change.flags);
            continue;
        }
        // The whole flag set must agree. In <b><i></b></i> the closing bold meets the open italic
        // and fails; a bare kClosing leaves 0 after the mask, which no opening record has.
        if (open.empty() || open.back() != (change.flags & ~TextFormatChange::kClosing))
            return false;
        open.pop_back();
    }
    return open.empty();
}
} // namespace

void ParseRichTextFormat(const char16_t* text, int32_t length, dynamic_array<TextFormatChange>& changes)
{
    changes.clear();
    for (int32_t i = 0; i + 1 < length; ++i)
    {
        if (text[i] != u'<')
            continue;
        const bool closing = text[i + 1] == u'/';
        const int32_t nameStart = i + (closing ? 2 : 1);
        int kind = -1;
        int32_t nameEnd = 0;
        for (int candidate = 0; candidate < kRichTextTagCount; ++candidate)
        {
            int32_t end = 0;
            if (!RichTextNameAt(text, length, nameStart, kRichTextTagNames[candidate], end))
                continue;
            const char16_t next = text[end];
            // A closing tag cannot take '=', and only a quad may be followed by a space: <b >
            // stays plain text and has no effect on balance.
            if (next == u'>' || (!closing && next == u'=') || (candidate == kRichTextQuad && next == u' '))
            {
                kind = candidate;
                nameEnd = end;
                break;
            }
        }
        if (kind < 0)
            continue;

        TextFormatChange change;
        change.position = i;
        int32_t stop = text[nameEnd] == u'>' ? nameEnd : FindTagEnd(text, length, nameEnd);
        // Checked first, because kRichTextTagBits ends at the quad and a larger kind would read
        // past it.
        if (kind > kRichTextQuad)
            change.flags = TextFormatChange::kClosing; // a quad attribute outside a quad: never balanced
        else if (closing)
            change.flags = kRichTextTagBits[kind] | TextFormatChange::kClosing;
        else
        {
            change.flags = kRichTextTagBits[kind];
            const bool hasValue = text[nameEnd] == u'=';
            switch (kind)
            {
            case kRichTextColor:
                // Here the value runs to '>', so unlike in a quad it may hold spaces.
                change.color = RichTextColor(hasValue ? RichTextValue(text, nameEnd + 1, stop) : EngineString());
                break;
            case kRichTextSize:
                change.size = hasValue ? RichTextInteger(RichTextValue(text, nameEnd + 1, stop)) : 0;
                break;
            case kRichTextMaterial:
                change.material = hasValue ? RichTextInteger(RichTextValue(text, nameEnd + 1, stop)) : 0;
                break;
            case kRichTextQuad:
                stop = ParseQuadAttributes(text, length, nameEnd, change);
                break;
            default:
                break;
            }
        }
        // Both delimiters count: "<b>hi</b>" gives position 0 with length 3 and position 5 with
        // length 4.
        change.length = stop - i + 1;
        changes.push_back(change);
        // A written </quad> can never match, because each opening quad is closed by the record
        // added here.
        if ((change.flags & (TextFormatChange::kQuad | TextFormatChange::kClosing)) == TextFormatChange::kQuad)
        {
            // A quad closes itself right away.
            TextFormatChange twin = change;
            twin.flags |= TextFormatChange::kClosing;
            // Both records share a position; zero length keeps the tag's characters from being
            // counted twice.
            twin.length = 0;
            changes.push_back(twin);
        }
        // Resumes after the tag, so a '<' within its value starts no other tag.
        i = stop;
    }
    // All or nothing: an unclosed <b> also discards every well-formed tag in the text.
    if (!RichTextIsBalanced(changes))
        changes.clear();
}
} // namespace TextRendering
