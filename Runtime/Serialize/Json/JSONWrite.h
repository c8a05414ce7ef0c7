#pragma once

#include <cstdint>
#include <type_traits>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/Json/JSONWriteRecord.h"

// The transfer kind that turns transfer calls into a JSON document: every named field becomes a member
// of the current object, in transfer order, every structure a nested object and every container an
// array. The document is built in memory and printed at the end; printing does not change it, and
// writing after printing appends to the same document.
//
// The document is held as a flat record of the values in document order (a key before each member, a
// start and an end around each object and array) with the text of names and strings beside it, so that
// building it appends to two records and printing walks it once.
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
    // An object reference inside an engine value type: {"instanceID": identifier}, whatever the flags.
    void TransferInstanceID(int32_t instanceID, const char* name, uint32_t metaFlags = 0);
    template <typename Reference>
    void TransferInstanceIDReference(const Reference& reference, const char* name, uint32_t metaFlags = 0)
    {
        TransferInstanceID(reference.GetInstanceID(), name, metaFlags);
    }
    // The text form has no padding.
    void Align() {}
    // Adds flags to the meta flags of the value being written.
    void AddMetaFlag(uint32_t flags) { m_Frames.back().metaFlags |= flags; }

    // Adds "serializedVersion" as a string of decimal digits; value types call it before their fields.
    void SetVersion(int version);

    // Compact: no white space at all. Pretty: 4-space indentation, one member or element per line.
    // Text that is not valid UTF-8 was written with one U+FFFD for each invalid sequence, so the
    // output is always valid JSON text apart from the words NaN, Infinity and -Infinity.
    void OutputToString(EngineString& out, bool pretty = false) const;

    using Entry = JSONWriteEntry;

private:
    // What the value being written has become so far; a value starts as an empty object.
    enum class NodeKind : uint8_t
    {
        Pending,
        Object,
        Array,
        Scalar,
    };
    struct Frame
    {
        Entry* placeholder; // entry that becomes the value's start or the scalar itself
        size_t begin;       // first entry of the member (its key), for dropping it
        uint32_t metaFlags; // the value's own flags or-ed with those of every enclosing value
        NodeKind kind;
        bool orphan; // its parent cannot hold members: dropped when finished
    };

    void BeginValue(const char* name, uint32_t metaFlags);
    void EndValue();
    // Prepares the current value to receive one more member or element; false when it is a scalar.
    bool OpenChild(const char* name);
    uint32_t CurrentMetaFlags() const { return m_Frames.back().metaFlags; }
    Entry& Placeholder() { return *m_Frames.back().placeholder; }
    void SetScalar(uint8_t kind, uint64_t bits);
    void AppendText(uint8_t kind, const char* text, size_t length);
    void AppendKey(const char* name);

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

    uint32_t m_Flags;
    dynamic_array<Frame> m_Frames{kMemTempAlloc};
    JSONWriteRecord m_Entries;
    dynamic_array<char> m_Text{kMemTempAlloc};
};

template <typename T> void JSONWrite::Transfer(T& data, const char* name, uint32_t metaFlags)
{
    if ((metaFlags & kMetaFlagSkippable) != 0 && IsFlagSet(kSkipFlaggedFields))
        return;
    BeginValue(name, metaFlags);
    WriteValue(data);
    EndValue();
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
