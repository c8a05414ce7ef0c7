#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageIdentifier.h"

class Object;
class TypeRegistry;
struct TypeRecord;

// Native receiver of one message, or a class's generic handler (receiver, message ID, data).
using MessageCallback = void (*)(Object* receiver, int messageID, const MessageData& data);
// Whether this particular object handles the message; asked with empty data.
using CanHandleMessageCallback = bool (*)(Object* receiver, int messageID, const MessageData& data);

// A numbered message as the handler keeps it.
struct MessageRecord
{
    const char* name;
    const char* scriptParameterClassName;
    int32_t messageID;
    const TypeRecord* parameterType; // null for no data
    int32_t options;
};

// Routes messages to the classes that handle them. After ResolveCallbacks one bit per
// (class, message) says whether instances of the class handle it, so a send costs one bit
// test per receiver. Registration, resolution and sending run on the main thread.
// Negative message IDs (messages left out of the numbering) are never used as an index:
// they are not registered, not supported and not sent.
class MessageHandler
{
public:
    MessageHandler();
    ~MessageHandler();
    MessageHandler(const MessageHandler&) = delete;
    MessageHandler& operator=(const MessageHandler&) = delete;

    // Numbers the identifiers of the list by name and builds the message records.
    void Initialize(TypeRegistry& registry, const TypeRecord* baseClass,
                    MessageIdentifierList& identifiers = GetMessageIdentifierList());
    void RegisterMessageCallback(const TypeRecord* type, const MessageIdentifier& identifier, MessageCallback callback,
                                 const TypeRecord* parameterType);
    void SetGenericMessageHandler(const TypeRecord* type, MessageCallback handler, CanHandleMessageCallback canHandle);
    // Merges inherited callbacks and fixes the support bits; run once after every class registered.
    void ResolveCallbacks();
    void Cleanup();

    int GetMessageCount() const { return static_cast<int>(m_Messages.size()); }
    uint32_t GetClassCount() const { return m_ClassCount; }
    const char* GetMessageName(int messageID) const { return m_Messages[messageID].name; }
    const TypeRecord* GetMessageParameterType(int messageID) const { return m_Messages[messageID].parameterType; }
    const MessageRecord& GetMessageRecord(int messageID) const { return m_Messages[messageID]; }
    // -1 when no numbered message has the name.
    int FindMessageID(const char* name) const;

    bool HasMessageCallback(uint32_t classIndex, Object* receiver, const MessageIdentifier& identifier) const;
    void InvokeMessage(Object* receiver, uint32_t classIndex, int messageID, const MessageData& data) const;

    // The support bit of (class, message).
    bool IsSupported(uint32_t classIndex, int messageID) const
    {
        if (messageID < 0 || classIndex >= m_ClassCount)
            return false;
        const size_t bit = classIndex + static_cast<size_t>(m_ClassCount) * static_cast<size_t>(messageID);
        return bit < m_SupportBitCount && (m_SupportBits[bit >> 5] & (1u << (bit & 31))) != 0;
    }

    // Sets or clears the support bit of (class, message) after resolution, so that a class stops hearing
    // a message for a while and hears it again; nothing out of range. The next resolution recomputes it.
    void SetSupported(uint32_t classIndex, int messageID, bool supported)
    {
        if (messageID < 0 || classIndex >= m_ClassCount)
            return;
        const size_t bit = classIndex + static_cast<size_t>(m_ClassCount) * static_cast<size_t>(messageID);
        if (bit < m_SupportBitCount)
            SetSupportBit(bit, supported);
    }

    // Object::SendMessageIfSupported: invokes only when the class's bit is set.
    void SendMessageIfSupported(Object* receiver, uint32_t classIndex, const MessageIdentifier& identifier,
                                const MessageData& data) const
    {
        if (IsSupported(classIndex, identifier.messageID))
            InvokeMessage(receiver, classIndex, identifier.messageID, data);
    }

    // GameObject::SendMessageAny over a list of component entries, each with the cached class
    // index `typeIndex` and the `component`. Handlers may add or remove entries: the count is
    // read again after every call and the entry is copied before it, so the walk never reads
    // past the end nor through storage the handler reallocated. A handler may also destroy the
    // list's owner: `ownerAlive` is asked after every call and the walk stops once it says no.
    template <class ComponentList, class OwnerAlive>
    void SendMessageToComponents(ComponentList& components, const MessageIdentifier& identifier,
                                 const MessageData& data, const OwnerAlive& ownerAlive) const
    {
        const int messageID = identifier.messageID;
        if (messageID < 0)
            return;
        for (size_t i = 0; i < components.size(); ++i)
        {
            const auto entry = components[i];
            const uint32_t classIndex = static_cast<uint32_t>(entry.typeIndex);
            if (!IsSupported(classIndex, messageID))
                continue;
            InvokeMessage(entry.component, classIndex, messageID, data);
            if (!ownerAlive())
                return;
        }
    }
    template <class ComponentList>
    void SendMessageToComponents(ComponentList& components, const MessageIdentifier& identifier,
                                 const MessageData& data) const
    {
        SendMessageToComponents(components, identifier, data, [] { return true; });
    }

    // GameObject::WillHandleMessage: whether some component of the list handles the message.
    template <class ComponentList>
    bool WillComponentsHandleMessage(const ComponentList& components, const MessageIdentifier& identifier) const
    {
        for (size_t i = 0; i < components.size(); ++i)
        {
            const auto entry = components[i];
            const uint32_t classIndex = static_cast<uint32_t>(entry.typeIndex);
            if (IsSupported(classIndex, identifier.messageID) &&
                HasMessageCallback(classIndex, entry.component, identifier))
                return true;
        }
        return false;
    }

private:
    template <class T> using PermanentVector = std::vector<T, stl_allocator<T, kMemPermanent>>;

    struct ClassEntry
    {
        PermanentVector<MessageCallback> callbacks;        // by message ID, null = none
        PermanentVector<const TypeRecord*> parameterTypes; // by message ID
        MessageCallback genericHandler = nullptr;
        CanHandleMessageCallback canHandle = nullptr;
    };

    struct NameLess
    {
        bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
    };
    using NameIndex =
        std::map<const char*, int, NameLess, stl_allocator<std::pair<const char* const, int>, kMemPermanent>>;

    ClassEntry* GetOrCreateClassEntry(const TypeRecord* type);
    static void MergeClassEntry(ClassEntry& into, const ClassEntry& from);
    void SetSupportBit(size_t bit, bool value);

    TypeRegistry* m_Registry = nullptr;
    const TypeRecord* m_BaseClass = nullptr;
    dynamic_array<uint32_t> m_SupportBits;
    size_t m_SupportBitCount = 0;
    uint32_t m_ClassCount = 0;
    PermanentVector<ClassEntry> m_Classes;     // by runtime type index
    PermanentVector<MessageRecord> m_Messages; // by message ID
    NameIndex m_NameIndex;
};

// The process-wide handler; exists between the runtime's init and cleanup.
MessageHandler& GetMessageHandler();
