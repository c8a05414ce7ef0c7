#pragma once

#include <cstdint>
#include <type_traits>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/Json/JSONTypes.h"

// The transfer kind that turns transfer calls into a JSON document: every named field becomes a member
// of the current object, in transfer order, every structure a nested object and every container an
// array. The document is built in memory and printed at the end; printing does not change it, and
// writing after printing appends to the same document.
class JSONWrite
{
public:
    // Transfer flag: fields carrying kMetaFlagSkippable are left out.
    static constexpr uint32_t kSkipFlaggedFields = 0x2;
    static constexpr uint32_t kMetaFlagSkippable = 0x80000;
    // Meta flag of an 8-bit integer that stands for a boolean.
    static constexpr uint32_t kMetaFlagBooleanByte = 0x100;
    // Meta flag of a 64-bit integer written as 16 hexadecimal digits in memory order.
    static constexpr uint32_t kMetaFlagHex64 = 0x1000000;

    explicit JSONWrite(uint32_t flags = 0);
    ~JSONWrite();
    JSONWrite(const JSONWrite&) = delete;
    JSONWrite& operator=(const JSONWrite&) = delete;

    uint32_t GetFlags() const { return m_Flags; }
    bool IsFlagSet(uint32_t flag) const { return (m_Flags & flag) != 0; }

    // Writes data as the member called name of the current object. The name is copied.
    template <typename T> void Transfer(T& data, const char* name, uint32_t metaFlags = 0);
    template <typename Container> void TransferSTLStyleArray(Container& data, const char* name, uint32_t metaFlags = 0)
    {
        Transfer(data, name, metaFlags);
    }
    template <typename String> void TransferString(String& data, const char* name, uint32_t metaFlags = 0)
    {
        Transfer(data, name, metaFlags);
    }
    // The text form has no padding.
    void Align() {}
    // Adds flags to the meta flags of the value being written.
    void AddMetaFlag(uint32_t flags) { m_MetaFlags.back() |= flags; }

    // Adds "serializedVersion" as a string of decimal digits; value types call it before their fields.
    void SetVersion(int version);

    // Compact: no white space at all. Pretty: 4-space indentation, one member or element per line.
    void OutputToString(EngineString& out, bool pretty = false) const;

private:
    struct Storage;

    // Opens a fresh value (an empty object) as the current node; returns the node to go back to.
    JSONValue* BeginValue(uint32_t metaFlags);
    // Appends the finished value to parent under name and makes parent current again.
    void EndValue(JSONValue* parent, const char* name);
    void AppendToParent(JSONValue& parent, const char* name, JSONValue& value);
    uint32_t CurrentMetaFlags() const { return m_MetaFlags.back(); }

    template <typename T> void WriteValue(T& data);
    void BeginArray();

    void WriteScalar(bool data);
    void WriteScalar(int8_t data);
    void WriteScalar(uint8_t data);
    void WriteScalar(int16_t data);
    void WriteScalar(uint16_t data);
    void WriteScalar(int32_t data);
    void WriteScalar(uint32_t data);
    void WriteScalar(int64_t data);
    void WriteScalar(uint64_t data);
    void WriteScalar(float data);
    void WriteScalar(double data);
    void WriteScalar(const EngineString& data);

    Storage* m_Storage;
    uint32_t m_Flags;
    dynamic_array<uint32_t> m_MetaFlags{kMemTempAlloc};
    JSONValue* m_CurrentNode = nullptr;
    // One reusable value per nesting depth, filled before it is moved into its parent.
    dynamic_array<JSONValue*> m_ValuesInProgress{kMemTempAlloc};
};

template <typename T> void JSONWrite::Transfer(T& data, const char* name, uint32_t metaFlags)
{
    if ((metaFlags & kMetaFlagSkippable) != 0 && IsFlagSet(kSkipFlaggedFields))
        return;
    JSONValue* parent = BeginValue(metaFlags);
    WriteValue(data);
    EndValue(parent, name);
}

template <typename T> void JSONWrite::WriteValue(T& data)
{
    using Value = std::remove_const_t<T>;
    if constexpr (std::is_enum_v<Value>)
        WriteScalar(static_cast<std::underlying_type_t<Value>>(data));
    else if constexpr (std::is_arithmetic_v<Value> || std::is_same_v<Value, EngineString>)
        WriteScalar(data);
    else if constexpr (requires {
                           data.begin();
                           data.end();
                           data.size();
                       })
    {
        BeginArray();
        for (auto& element : data)
            Transfer(element, "data");
    }
    else
        data.Transfer(*this);
}
