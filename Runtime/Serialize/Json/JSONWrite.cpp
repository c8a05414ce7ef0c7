#include "Runtime/Serialize/Json/JSONWrite.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/HexConversion.h"
#include "Runtime/Serialize/Json/JSONDocument.h"
#include "Runtime/Serialize/Json/JSONUTF8.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/writer.h>

namespace
{
constexpr size_t kWriteReservedStackEntries = 64;

enum EntryKind : uint8_t
{
    kPending,
    kStartObject,
    kEndObject,
    kStartArray,
    kEndArray,
    kKey,
    kString,
    kFalse,
    kTrue,
    kInt,
    kUint,
    kInt64,
    kUint64,
    kDouble,
};

// Prints straight into the caller's string: the printer reserves room before each token and then puts
// its characters without further checks.
class EngineStringStream
{
public:
    using Ch = char;
    EngineStringStream(EngineString& out, size_t expectedSize) : m_Out(out)
    {
        m_Out.clear();
        Grow(expectedSize);
    }
    void Put(char c)
    {
        if (m_Cursor == m_End)
            Grow(1);
        *m_Cursor++ = c;
    }
    void Reserve(size_t count)
    {
        if (static_cast<size_t>(m_End - m_Cursor) < count)
            Grow(count);
    }
    void PutUnsafe(char c) { *m_Cursor++ = c; }
    // Room for count characters, written through the returned cursor and handed back to Commit.
    char* Claim(size_t count)
    {
        Reserve(count);
        return m_Cursor;
    }
    void Commit(char* cursor) { m_Cursor = cursor; }
    void Flush() {}
    void Finish() { m_Out.resize(static_cast<size_t>(m_Cursor - m_Out.data())); }

private:
    void Grow(size_t count)
    {
        const size_t used = m_Cursor != nullptr ? static_cast<size_t>(m_Cursor - m_Out.data()) : 0;
        m_Out.resize(std::max(used + count, 2 * m_Out.size()));
        m_Cursor = m_Out.data() + used;
        m_End = m_Out.data() + m_Out.size();
    }

    EngineString& m_Out;
    char* m_Cursor = nullptr;
    char* m_End = nullptr;
};

// Found by argument-dependent lookup in place of the library's one-character-at-a-time defaults.
inline void PutReserve(EngineStringStream& stream, size_t count)
{
    stream.Reserve(count);
}
inline void PutUnsafe(EngineStringStream& stream, char c)
{
    stream.PutUnsafe(c);
}

// Puts a key or a string quoted and escaped exactly as the library's writer does (a backslash before the
// quote and the backslash, short escapes or \u00XX below 0x20, every other byte as it is), through a local
// cursor: the library puts each character through the stream, which reloads its cursor after every
// character because a store of a char may alias it.
void PutEscaped(EngineStringStream& stream, const char* text, size_t length)
{
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    static constexpr char kShortEscapes[0x20] = {'u', 'u', 'u', 'u', 'u', 'u', 'u', 'u', 'b', 't', 'n',
                                                 'u', 'f', 'r', 'u', 'u', 'u', 'u', 'u', 'u', 'u', 'u',
                                                 'u', 'u', 'u', 'u', 'u', 'u', 'u', 'u', 'u', 'u'};
    char* out = stream.Claim(2 + 6 * length);
    *out++ = '"';
    for (size_t i = 0; i < length; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
        {
            *out++ = static_cast<char>(c);
            continue;
        }
        *out++ = '\\';
        if (c >= 0x20)
        {
            *out++ = static_cast<char>(c);
            continue;
        }
        *out++ = kShortEscapes[c];
        if (kShortEscapes[c] == 'u')
        {
            *out++ = '0';
            *out++ = '0';
            *out++ = kHexDigits[c >> 4];
            *out++ = kHexDigits[c & 0xF];
        }
    }
    *out++ = '"';
    stream.Commit(out);
}

// The compact writer with keys and strings put by PutEscaped.
class CompactWriter
    : public rapidjson::Writer<EngineStringStream, rapidjson::UTF8<char>, rapidjson::UTF8<char>, JSONAllocator>
{
public:
    using Base = rapidjson::Writer<EngineStringStream, rapidjson::UTF8<char>, rapidjson::UTF8<char>, JSONAllocator>;
    using Base::Base;
    bool Key(const char* text, rapidjson::SizeType length) { return String(text, length); }
    bool String(const char* text, rapidjson::SizeType length)
    {
        Prefix(rapidjson::kStringType);
        PutEscaped(*os_, text, length);
        return EndValue(true);
    }
};

template <typename Writer>
void Print(const JSONWrite::Entry* entry, const JSONWrite::Entry* end, const char* text, Writer& writer)
{
    for (; entry != end; ++entry)
    {
        switch (entry->kind)
        {
        case kStartObject:
            writer.StartObject();
            break;
        case kEndObject:
            writer.EndObject();
            break;
        case kStartArray:
            writer.StartArray();
            break;
        case kEndArray:
            writer.EndArray();
            break;
        case kKey:
            writer.Key(text + entry->offset, static_cast<rapidjson::SizeType>(entry->length));
            break;
        case kString:
            writer.String(text + entry->offset, static_cast<rapidjson::SizeType>(entry->length));
            break;
        case kFalse:
            writer.Bool(false);
            break;
        case kTrue:
            writer.Bool(true);
            break;
        case kInt:
            writer.Int(static_cast<int>(entry->i));
            break;
        case kUint:
            writer.Uint(static_cast<unsigned>(entry->u));
            break;
        case kInt64:
            writer.Int64(entry->i);
            break;
        case kUint64:
            writer.Uint64(entry->u);
            break;
        case kDouble:
            writer.Double(entry->d);
            break;
        default:
            VANTO_ASSERT(false);
            break;
        }
    }
}

template <typename Writer>
void PrintInto(EngineString& out, const JSONWriteRecord& entries, size_t end, const char* text, size_t textSize)
{
    // Most values print in a few characters beside their names and strings.
    EngineStringStream stream(out, 2 + textSize + 12 * end);
    JSONAllocator allocator;
    Writer writer(stream, &allocator);
    writer.StartObject();
    entries.ForEachRun(end, [&](const JSONWrite::Entry* first, const JSONWrite::Entry* last)
                       { Print(first, last, text, writer); });
    writer.EndObject();
    stream.Finish();
}
} // namespace

JSONWrite::JSONWrite(uint32_t flags) : m_Flags(flags)
{
    m_Frames.reserve(kWriteReservedStackEntries);
    // The root: an object from the start, with meta flags 0.
    m_Frames.push_back({nullptr, 0, 0, NodeKind::Object, false});
}

JSONWrite::~JSONWrite() = default;

bool JSONWrite::OpenChild(const char* name)
{
    Frame& parent = m_Frames.back();
    switch (parent.kind)
    {
    case NodeKind::Pending:
        parent.placeholder->kind = kStartObject;
        parent.kind = NodeKind::Object;
        [[fallthrough]];
    case NodeKind::Object:
        AppendKey(name);
        return true;
    case NodeKind::Array:
        return true;
    case NodeKind::Scalar:
        break;
    }
    return false;
}

void JSONWrite::BeginValue(const char* name, uint32_t metaFlags)
{
    const size_t begin = m_Entries.size();
    const uint32_t flags = metaFlags | CurrentMetaFlags();
    const bool orphan = !OpenChild(name);
    Entry entry;
    entry.kind = kPending;
    entry.length = 0;
    entry.u = 0;
    Entry* placeholder = &m_Entries.push_back(entry);
    m_Frames.push_back({placeholder, begin, flags, NodeKind::Pending, orphan});
}

void JSONWrite::EndValue()
{
    // Field by field: the kind was just stored as one byte, and a load of the whole frame across that
    // store would wait for it to reach the cache.
    const Frame& frame = m_Frames.back();
    const NodeKind kind = frame.kind;
    Entry* const placeholder = frame.placeholder;
    const size_t begin = frame.begin;
    const bool orphan = frame.orphan;
    m_Frames.pop_back();
    Entry end;
    end.length = 0;
    end.u = 0;
    switch (kind)
    {
    case NodeKind::Pending:
        placeholder->kind = kStartObject;
        end.kind = kEndObject;
        m_Entries.push_back(end);
        break;
    case NodeKind::Object:
        end.kind = kEndObject;
        m_Entries.push_back(end);
        break;
    case NodeKind::Array:
        end.kind = kEndArray;
        m_Entries.push_back(end);
        break;
    case NodeKind::Scalar:
        break;
    }
    if (orphan)
    {
        m_Entries.truncate(begin);
        ErrorString("Unexpected node type.");
    }
}

void JSONWrite::SetScalar(uint8_t kind, uint64_t bits)
{
    Entry& entry = Placeholder();
    entry.kind = kind;
    entry.u = bits;
    m_Frames.back().kind = NodeKind::Scalar;
}

void JSONWrite::AppendText(uint8_t kind, const char* text, size_t length)
{
    const size_t offset = m_Text.size();
    const size_t written = AppendValidUTF8(text, length, m_Text);
    VANTO_ASSERT(written <= UINT32_MAX);
    Entry entry;
    entry.kind = kind;
    entry.length = static_cast<uint32_t>(written);
    entry.offset = offset;
    m_Entries.push_back(entry);
}

void JSONWrite::AppendKey(const char* name)
{
    // Names are short ASCII words: copied in the same pass that finds their end, which saves measuring,
    // checking and copying each one apart. A long name or any other byte takes the general path.
    constexpr size_t kShortName = 32;
    const size_t offset = m_Text.size();
    if (m_Text.capacity() - offset < kShortName)
        m_Text.reserve(std::max(2 * m_Text.capacity(), offset + kShortName));
    char* out = m_Text.data() + offset;
    for (size_t i = 0; i < kShortName; ++i)
    {
        const char c = name[i];
        if (c == '\0')
        {
            m_Text.resize_uninitialized(offset + i);
            Entry entry;
            entry.kind = kKey;
            entry.length = static_cast<uint32_t>(i);
            entry.offset = offset;
            m_Entries.push_back(entry);
            return;
        }
        if ((static_cast<unsigned char>(c) & 0x80) != 0)
            break;
        out[i] = c;
    }
    AppendText(kKey, name, std::strlen(name));
}

void JSONWrite::BeginArray()
{
    Placeholder().kind = kStartArray;
    m_Frames.back().kind = NodeKind::Array;
}

void JSONWrite::SetVersion(int version)
{
    char digits[16];
    const int length = std::snprintf(digits, sizeof(digits), "%d", version);
    if (!OpenChild("serializedVersion"))
    {
        ErrorString("Unexpected node type.");
        return;
    }
    AppendText(kString, digits, static_cast<size_t>(length));
}

void JSONWrite::TransferInstanceID(int32_t instanceID, const char* name, uint32_t metaFlags)
{
    if ((metaFlags & kMetaFlagSkippable) != 0 && IsFlagSet(kSkipFlaggedFields))
        return;
    BeginValue(name, metaFlags);
    Transfer(instanceID, "instanceID");
    EndValue();
}

void JSONWrite::WriteScalar(bool data)
{
    SetScalar(data ? kTrue : kFalse, 0);
}

void JSONWrite::WriteScalar(int8_t data)
{
    WriteScalar(static_cast<int32_t>(data));
}

void JSONWrite::WriteScalar(uint8_t data)
{
    if ((CurrentMetaFlags() & kMetaFlagBooleanByte) != 0)
        WriteScalar(data != 0);
    else
        WriteScalar(static_cast<uint32_t>(data));
}

void JSONWrite::WriteScalar(int16_t data)
{
    WriteScalar(static_cast<int32_t>(data));
}

void JSONWrite::WriteScalar(uint16_t data)
{
    WriteScalar(static_cast<uint32_t>(data));
}

void JSONWrite::WriteScalar(int32_t data)
{
    SetScalar(kInt, static_cast<uint64_t>(static_cast<int64_t>(data)));
}

void JSONWrite::WriteScalar(uint32_t data)
{
    SetScalar(kUint, data);
}

void JSONWrite::WriteScalar(int64_t data)
{
    if ((CurrentMetaFlags() & kMetaFlagHex64) != 0)
    {
        char hex[2 * sizeof(data)];
        BytesToHex(&data, sizeof(data), hex);
        m_Entries.truncate(m_Entries.size() - 1);
        AppendText(kString, hex, sizeof(hex));
        m_Frames.back().kind = NodeKind::Scalar;
    }
    else
        SetScalar(kInt64, static_cast<uint64_t>(data));
}

void JSONWrite::WriteScalar(uint64_t data)
{
    if ((CurrentMetaFlags() & kMetaFlagHex64) != 0)
    {
        char hex[2 * sizeof(data)];
        BytesToHex(&data, sizeof(data), hex);
        m_Entries.truncate(m_Entries.size() - 1);
        AppendText(kString, hex, sizeof(hex));
        m_Frames.back().kind = NodeKind::Scalar;
    }
    else
        SetScalar(kUint64, data);
}

void JSONWrite::WriteScalar(float data)
{
    WriteScalar(static_cast<double>(data));
}

void JSONWrite::WriteScalar(double data)
{
    uint64_t bits;
    std::memcpy(&bits, &data, sizeof(bits));
    SetScalar(kDouble, bits);
}

void JSONWrite::WriteScalar(const EngineString& data)
{
    // The text ends at its first zero byte. The placeholder is the last entry: no member follows a
    // scalar, so the string takes its place.
    const char* text = data.c_str();
    m_Entries.truncate(m_Entries.size() - 1);
    AppendText(kString, text, std::strlen(text));
    m_Frames.back().kind = NodeKind::Scalar;
}

void JSONWrite::OutputToString(EngineString& out, bool pretty) const
{
    // A value still being written (printing from inside a transfer) is not part of the document yet.
    const size_t end = m_Frames.size() > 1 ? m_Frames[1].begin : m_Entries.size();
    using Encoding = rapidjson::UTF8<char>;
    if (pretty)
        PrintInto<rapidjson::PrettyWriter<EngineStringStream, Encoding, Encoding, JSONAllocator>>(
            out, m_Entries, end, m_Text.data(), m_Text.size());
    else
        PrintInto<CompactWriter>(out, m_Entries, end, m_Text.data(), m_Text.size());
}
