#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Serialize/Json/JSONTypes.h"

class AllowNameConversionTable;

// The transfer kind that fills values from JSON text. The whole text is parsed into a document first;
// then every named field looks up the member of that name in the current JSON object and converts it to
// the field's type, every structure steps into a nested object and every container reads an array. A
// member that is absent leaves its field untouched.
class JSONRead
{
public:
    // Option bit: fields carrying kMetaFlagSkippable are left out.
    static constexpr uint32_t kSkipFlaggedFields = 0x2;
    static constexpr uint32_t kMetaFlagSkippable = 0x80000;
    // Meta flag of an 8-bit integer that stands for a boolean.
    static constexpr uint32_t kMetaFlagBooleanByte = 0x100;
    // Meta flag of a 64-bit integer written as 16 hexadecimal digits in memory order.
    static constexpr uint32_t kMetaFlagHex64 = 0x1000000;

    // Copies the strings of text into the document. Containers the reader creates take label.
    JSONRead(const char* text, uint32_t options, MemLabelIdentifier label);
    // With inPlace set, the text is parsed in place: the buffer is modified and string values point into
    // it, so it must stay writable and alive while the reader lives.
    JSONRead(char* text, uint32_t options, MemLabelIdentifier label, bool inPlace);
    ~JSONRead();
    JSONRead(const JSONRead&) = delete;
    JSONRead& operator=(const JSONRead&) = delete;

    // 0 after a successful parse, else the parser's error code. The constructor reports nothing: the
    // caller checks this and that the root is an object.
    int GetParseErrorCode() const { return m_ParseErrorCode; }
    bool IsRootObject() const;

    uint32_t GetFlags() const { return m_Options; }
    bool IsFlagSet(uint32_t flag) const { return (m_Options & flag) != 0; }
    MemLabelIdentifier GetMemLabel() const { return m_Label; }

    // Reads the member called name of the current object into data. With a null name the value is the
    // next element of the current node when that node is an array, and nothing is read otherwise.
    template <typename T> void Transfer(T& data, const char* name, uint32_t metaFlags = 0);
    // A container field: an array member fills it, null empties it, anything else is reported.
    template <typename Container> void TransferSTLStyleArray(Container& data, const char* name, uint32_t metaFlags = 0)
    {
        Transfer(data, name, metaFlags);
    }
    template <typename String> void TransferString(String& data, const char* name, uint32_t metaFlags = 0)
    {
        Transfer(data, name, metaFlags);
    }
    // An object reference inside an engine value type, written {"instanceID": identifier}: the identifier
    // is taken unchanged; a member that is not such an object clears the reference to 0, and an absent
    // member leaves it as it was.
    void TransferInstanceID(int32_t& instanceID, const char* name, uint32_t metaFlags = 0);
    template <typename Reference>
    void TransferInstanceIDReference(Reference& reference, const char* name, uint32_t metaFlags = 0)
    {
        int32_t instanceID = reference.GetInstanceID();
        TransferInstanceID(instanceID, name, metaFlags);
        reference.SetInstanceID(instanceID);
    }
    // The text form has no padding.
    void Align() {}
    // Adds flags to the meta flags of the value being read.
    void AddMetaFlag(uint32_t flags) { m_Entries.back().metaFlags |= flags; }

    // The version the class being read declares.
    void SetVersion(int version) { m_Version = version; }
    int GetVersion() const { return m_Version; }
    // The version of the data being read: the current object's "serializedVersion", 1 without one.
    int GetDataVersion();

    // The member of the current object with that name (or the next element when the current node is an
    // array), or null.
    const JSONValue* HasNode(const char* name);
    // Whether the last Transfer found its member; callers commit values read into temporaries by it.
    bool DidReadLastProperty() const { return m_DidReadLastProperty; }

    // For an object, the first member of that name (byte comparison); for an array, the element at the
    // current entry's array position, which then advances; null otherwise.
    const JSONValue* FindNode(const JSONValue& node, const char* name);
    // As FindNode; when nothing is found, the old names registered for (current type name, name) are
    // tried, the reader's own table before the global one.
    const JSONValue* FindNodeWithConversion(const JSONValue& node, const char* name);
    // Consulted before the global table; not owned, null for none.
    void SetNameConversionTable(const AllowNameConversionTable* table) { m_NameConversion = table; }

private:
    struct Storage;
    // One per node entered: pushed and popped together, so one stack holds them.
    struct Entry
    {
        int32_t dataVersion; // -1 until looked up
        uint32_t metaFlags;
        // The next element to read, for reads with a null name.
        uint32_t arrayPosition;
    };
    struct FieldState
    {
        const JSONValue* node;
        const char* typeName;
    };

    template <typename T> static constexpr const char* StructureTypeName()
    {
        if constexpr (requires { T::GetTypeString(); })
            return T::GetTypeString();
        else
            return nullptr;
    }

    // The old names registered for (current type name, name), looked up in order.
    const JSONValue* FindOldName(const JSONValue& node, const char* name);
    void InitializeState();
    void ParseInPlace(char* text);
    void ParseCopy(const char* text, size_t size);
    // False when the nesting went deeper than depthLimit, which stops the parse.
    // length: of the text before its terminating NUL.
    template <unsigned kFlags> bool Parse(char* text, size_t length, unsigned depthLimit);
    // Looks the member up and, when found, makes it current; false when the field is not read.
    bool BeginField(const char* name, const char* typeName, uint32_t metaFlags, FieldState& state);
    void EndField(const FieldState& state)
    {
        m_DidReadLastProperty = true;
        m_Entries.pop_back();
        m_CurrentNode = state.node;
        m_CurrentTypeName = state.typeName;
    }
    void PushEntry(uint32_t metaFlags) { m_Entries.push_back({-1, metaFlags | CurrentMetaFlags(), 0}); }
    uint32_t CurrentMetaFlags() const { return m_Entries.back().metaFlags; }

    template <typename T> void ReadValue(T& data);
    template <typename Container> void ReadArray(Container& data);
    template <typename Container> void ResizeContainer(Container& data, size_t count);

    // Array length of the current node, -1 for null and -2 (reported) for any other kind.
    int64_t BeginArray() const;
    void EnterElement(const JSONValue* array, size_t index, const char* typeName);
    void LeaveElement() { m_Entries.pop_back(); }

    void ReadScalar(bool& data);
    void ReadScalar(int8_t& data);
    void ReadScalar(uint8_t& data);
    void ReadScalar(int16_t& data);
    void ReadScalar(uint16_t& data);
    void ReadScalar(int32_t& data);
    void ReadScalar(uint32_t& data);
    void ReadScalar(int64_t& data);
    void ReadScalar(uint64_t& data);
    void ReadScalar(float& data);
    void ReadScalar(double& data);
    void ReadScalar(EngineString& data);

    Storage* m_Storage;
    uint32_t m_Options;
    MemLabelIdentifier m_Label;
    int m_Version = 1;
    int m_ParseErrorCode = 0;
    const JSONValue* m_CurrentNode = nullptr;
    const char* m_CurrentTypeName = nullptr;
    bool m_DidReadLastProperty = false;
    dynamic_array<Entry> m_Entries{kMemTempAlloc};
    const AllowNameConversionTable* m_NameConversion = nullptr;
};

// Allocates a reader over text, parsed in place (text must outlive the reader), with
// TransferFlags::IgnoreGameObjectLink added to options. Null with error set when the text does not parse
// or its root is not an object; free the reader with DestroyJSONReader.
[[nodiscard]] JSONRead* CreateJSONReaderForScripting(char* text, EngineString& error, uint32_t options);
void DestroyJSONReader(JSONRead* reader);

template <typename T> void JSONRead::Transfer(T& data, const char* name, uint32_t metaFlags)
{
    FieldState state;
    if (!BeginField(name, StructureTypeName<T>(), metaFlags, state))
        return;
    ReadValue(data);
    EndField(state);
}

template <typename T> void JSONRead::ReadValue(T& data)
{
    if constexpr (std::is_enum_v<T>)
    {
        std::underlying_type_t<T> value = static_cast<std::underlying_type_t<T>>(data);
        ReadScalar(value);
        data = static_cast<T>(value);
    }
    else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, EngineString>)
        ReadScalar(data);
    else if constexpr (requires {
                           data.begin();
                           data.size();
                           data.clear();
                           data[0];
                       })
        ReadArray(data);
    else
        data.Transfer(*this);
}

template <typename Container> void JSONRead::ReadArray(Container& data)
{
    using Element = std::remove_reference_t<decltype(data[0])>;
    const int64_t count = BeginArray();
    if (count == -1)
        data.clear();
    if (count < 0)
        return;
    ResizeContainer(data, static_cast<size_t>(count));
    const JSONValue* array = m_CurrentNode;
    const char* typeName = m_CurrentTypeName;
    for (size_t i = 0; i < static_cast<size_t>(count); ++i)
    {
        EnterElement(array, i, StructureTypeName<Element>());
        ReadValue(data[i]);
        LeaveElement();
    }
    m_CurrentNode = array;
    m_CurrentTypeName = typeName;
}

template <typename Container> void JSONRead::ResizeContainer(Container& data, size_t count)
{
    using Element = std::remove_reference_t<decltype(data[0])>;
    if constexpr (requires { data.resize_initialized(count, Element{}, true); })
    {
        if (data.capacity() == 0 && data.get_label() != m_Label)
            data = Container(m_Label);
        data.resize_initialized(count, Element{}, true);
    }
    else
    {
        // A vector that changes size ends with exactly the array's length as its capacity.
        if (data.size() == count)
            return;
        if (data.size() < count && data.capacity() == count)
        {
            data.resize(count);
            return;
        }
        Container resized(data.get_allocator());
        resized.reserve(count);
        const size_t kept = std::min(data.size(), count);
        for (size_t i = 0; i < kept; ++i)
            resized.push_back(std::move(data[i]));
        resized.resize(count);
        data.swap(resized);
    }
}
