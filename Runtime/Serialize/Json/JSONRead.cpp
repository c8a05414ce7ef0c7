#include "Runtime/Serialize/Json/JSONRead.h"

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

// Iterative: the text may come from anywhere, and nesting depth must not grow the call stack.
// NaN and the infinities are the writer's own forms, so the reader takes them back.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNanAndInfFlag;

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
} // namespace

struct JSONRead::Storage
{
    JSONAllocator base;
    JSONPoolAllocator pool{kPoolChunkSize, &base};
    JSONDocument document{&pool, kParseStackCapacity, &base};
};

JSONRead::JSONRead(const char* text, uint32_t options, MemLabelIdentifier label) : m_Options(options), m_Label(label)
{
    InitializeState();
    m_Storage->document.Parse<kParseFlags>(text);
    FinishParse();
}

JSONRead::JSONRead(char* text, uint32_t options, MemLabelIdentifier label, bool inPlace)
    : m_Options(options), m_Label(label)
{
    InitializeState();
    if (inPlace)
        m_Storage->document.ParseInsitu<kParseFlags>(text);
    else
        m_Storage->document.Parse<kParseFlags>(text);
    FinishParse();
}

void JSONRead::InitializeState()
{
    m_Storage = VANTO_NEW(Storage, kMemTempAlloc)();
    m_MetaFlags.reserve(kReservedStackEntries);
    m_MetaFlags.push_back({-1, 0});
}

void JSONRead::FinishParse()
{
    m_ParseErrorCode = static_cast<int>(m_Storage->document.GetParseError());
    m_CurrentNode = &m_Storage->document;
}

JSONRead::~JSONRead()
{
    VantoDelete(m_Storage, kMemTempAlloc);
}

bool JSONRead::IsRootObject() const
{
    return m_Storage->document.IsObject();
}

const JSONValue* JSONRead::FindNode(const JSONValue& node, const char* name) const
{
    if (!node.IsObject())
        return nullptr;
    const size_t length = std::strlen(name);
    for (auto member = node.MemberBegin(); member != node.MemberEnd(); ++member)
    {
        if (member->name.GetStringLength() == length && std::memcmp(member->name.GetString(), name, length) == 0)
            return &member->value;
    }
    return nullptr;
}

const JSONValue* JSONRead::FindNodeWithConversion(const JSONValue& node, const char* name) const
{
    if (const JSONValue* found = FindNode(node, name))
        return found;
    if (m_CurrentTypeName == nullptr)
        return nullptr;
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

const JSONValue* JSONRead::HasNode(const char* name) const
{
    return m_CurrentNode != nullptr ? FindNode(*m_CurrentNode, name) : nullptr;
}

bool JSONRead::BeginField(const char* name, const char* typeName, uint32_t metaFlags, FieldState& state)
{
    VANTO_ASSERT(name != nullptr);
    m_DidReadLastProperty = false;
    if ((metaFlags & kMetaFlagSkippable) != 0 && IsFlagSet(kSkipFlaggedFields))
        return false;
    if (m_CurrentNode == nullptr || !m_CurrentNode->IsObject())
        return false;
    const JSONValue* member = FindNodeWithConversion(*m_CurrentNode, name);
    if (member == nullptr)
        return false;
    state.node = m_CurrentNode;
    state.typeName = m_CurrentTypeName;
    m_CurrentNode = member;
    m_CurrentTypeName = typeName;
    PushMetaFlags(metaFlags);
    return true;
}

void JSONRead::EndField(const FieldState& state)
{
    m_DidReadLastProperty = true;
    PopMetaFlags();
    m_CurrentNode = state.node;
    m_CurrentTypeName = state.typeName;
}

void JSONRead::PushMetaFlags(uint32_t metaFlags)
{
    m_MetaFlags.push_back({-1, metaFlags | CurrentMetaFlags()});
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
    PushMetaFlags(0);
}

int JSONRead::GetDataVersion()
{
    MetaFlagEntry& top = m_MetaFlags.back();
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
