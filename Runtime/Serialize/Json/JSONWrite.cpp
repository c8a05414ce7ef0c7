#include "Runtime/Serialize/Json/JSONWrite.h"

#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Strings/HexConversion.h"
#include "Runtime/Serialize/Json/JSONDocument.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/writer.h>

namespace
{
constexpr size_t kPoolChunkSize = 64 * 1024;
constexpr size_t kReservedStackEntries = 64;

// Prints straight into the caller's string, which grows geometrically.
class EngineStringStream
{
public:
    using Ch = char;
    explicit EngineStringStream(EngineString& out) : m_Out(out) {}
    void Put(char c) { m_Out.push_back(c); }
    void Flush() {}

private:
    EngineString& m_Out;
};

template <typename Writer> void Print(const JSONDocument& document, EngineString& out)
{
    out.clear();
    EngineStringStream stream(out);
    JSONAllocator allocator;
    Writer writer(stream, &allocator);
    document.Accept(writer);
}
} // namespace

struct JSONWrite::Storage
{
    JSONAllocator base;
    JSONPoolAllocator pool{kPoolChunkSize, &base};
    JSONDocument document{&pool, 256, &base};
};

JSONWrite::JSONWrite(uint32_t flags) : m_Storage(VANTO_NEW(Storage, kMemTempAlloc)()), m_Flags(flags)
{
    m_MetaFlags.reserve(kReservedStackEntries);
    m_MetaFlags.push_back(0);
    m_Storage->document.SetObject();
    m_CurrentNode = &m_Storage->document;
}

JSONWrite::~JSONWrite()
{
    for (JSONValue* value : m_ValuesInProgress)
        VantoDelete(value, kMemTempAlloc);
    VantoDelete(m_Storage, kMemTempAlloc);
}

JSONValue* JSONWrite::BeginValue(uint32_t metaFlags)
{
    const size_t depth = m_MetaFlags.size() - 1;
    m_MetaFlags.push_back(metaFlags | CurrentMetaFlags());
    if (depth == m_ValuesInProgress.size())
        m_ValuesInProgress.push_back(VANTO_NEW(JSONValue, kMemTempAlloc)());
    JSONValue* value = m_ValuesInProgress[depth];
    value->SetObject();
    JSONValue* parent = m_CurrentNode;
    m_CurrentNode = value;
    return parent;
}

void JSONWrite::EndValue(JSONValue* parent, const char* name)
{
    AppendToParent(*parent, name, *m_CurrentNode);
    m_MetaFlags.pop_back();
    m_CurrentNode = parent;
}

void JSONWrite::AppendToParent(JSONValue& parent, const char* name, JSONValue& value)
{
    JSONPoolAllocator& pool = m_Storage->pool;
    if (parent.IsObject())
    {
        JSONValue key(name, static_cast<rapidjson::SizeType>(std::strlen(name)), pool);
        parent.AddMember(key, value, pool);
    }
    else if (parent.IsArray())
        parent.PushBack(value, pool);
    else
        ErrorString("Unexpected node type.");
}

void JSONWrite::BeginArray()
{
    m_CurrentNode->SetArray();
}

void JSONWrite::SetVersion(int version)
{
    const EngineString text = Format("%d", version);
    JSONValue value(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), m_Storage->pool);
    AppendToParent(*m_CurrentNode, "serializedVersion", value);
}

void JSONWrite::WriteScalar(bool data)
{
    m_CurrentNode->SetBool(data);
}

void JSONWrite::WriteScalar(int8_t data)
{
    m_CurrentNode->SetInt(data);
}

void JSONWrite::WriteScalar(uint8_t data)
{
    if ((CurrentMetaFlags() & kMetaFlagBooleanByte) != 0)
        m_CurrentNode->SetBool(data != 0);
    else
        m_CurrentNode->SetUint(data);
}

void JSONWrite::WriteScalar(int16_t data)
{
    m_CurrentNode->SetInt(data);
}

void JSONWrite::WriteScalar(uint16_t data)
{
    m_CurrentNode->SetUint(data);
}

void JSONWrite::WriteScalar(int32_t data)
{
    m_CurrentNode->SetInt(data);
}

void JSONWrite::WriteScalar(uint32_t data)
{
    m_CurrentNode->SetUint(data);
}

void JSONWrite::WriteScalar(int64_t data)
{
    if ((CurrentMetaFlags() & kMetaFlagHex64) != 0)
    {
        char hex[2 * sizeof(data)];
        BytesToHex(&data, sizeof(data), hex);
        m_CurrentNode->SetString(hex, sizeof(hex), m_Storage->pool);
    }
    else
        m_CurrentNode->SetInt64(data);
}

void JSONWrite::WriteScalar(uint64_t data)
{
    if ((CurrentMetaFlags() & kMetaFlagHex64) != 0)
    {
        char hex[2 * sizeof(data)];
        BytesToHex(&data, sizeof(data), hex);
        m_CurrentNode->SetString(hex, sizeof(hex), m_Storage->pool);
    }
    else
        m_CurrentNode->SetUint64(data);
}

void JSONWrite::WriteScalar(float data)
{
    m_CurrentNode->SetDouble(static_cast<double>(data));
}

void JSONWrite::WriteScalar(double data)
{
    m_CurrentNode->SetDouble(data);
}

void JSONWrite::WriteScalar(const EngineString& data)
{
    // The text ends at its first zero byte.
    const char* text = data.c_str();
    m_CurrentNode->SetString(text, static_cast<rapidjson::SizeType>(std::strlen(text)), m_Storage->pool);
}

void JSONWrite::OutputToString(EngineString& out, bool pretty) const
{
    using Encoding = rapidjson::UTF8<char>;
    if (pretty)
        Print<rapidjson::PrettyWriter<EngineStringStream, Encoding, Encoding, JSONAllocator>>(m_Storage->document, out);
    else
        Print<rapidjson::Writer<EngineStringStream, Encoding, Encoding, JSONAllocator>>(m_Storage->document, out);
}
