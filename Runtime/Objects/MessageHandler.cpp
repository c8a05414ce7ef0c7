/*
 * Numbers messages by name, gathers the callbacks of each class and dispatches a message by class
 * index and message number. Initialize comes first, since it assigns the numbers that
 * RegisterMessageCallback uses as array indices. Once the classes have registered,
 * ResolveCallbacks copies inherited callbacks down to subclasses and builds a bit table of which
 * class supports which message. HasMessageCallback and InvokeMessage then read the class entries
 * directly, without walking the base classes.
 */
#include "Runtime/Objects/MessageHandler.h"

#include <algorithm>
#include <cstdio>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Init/RuntimeStatic.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Utilities/BitWordCount.h"
#include "Runtime/Objects/TypeRegistry.h"

namespace
{
RuntimeStatic<MessageHandler> s_MessageHandler("Objects", "MessageHandler", kRuntimeStaticCreateAtInit, 0,
                                               kMemPermanent);

bool SameText(const char* a, const char* b)
{
    // Two nulls count as equal and a null never equals a text; strcmp must not be given a null.
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::strcmp(a, b) == 0;
}

void ReportConflictingDefinitions(const char* name)
{
    EngineString message("There are conflicting definitions of the message: ");
    message += name;
    message += ". The parameter of one message has to be the same across all definitions of that message.";
    ErrorString(message.c_str());
}

void ReportConflictingOptions(const char* name)
{
    EngineString message("There are conflicting options of the message: ");
    message += name;
    ErrorString(message.c_str());
}

// An ID the registry can't find goes to GetUnregisteredType instead of becoming null, because null
// already means that the message takes no parameter.
const TypeRecord* ResolveParameterType(TypeRegistry& registry, int32_t persistentTypeID)
{
    if (persistentTypeID == kNoMessageParameterType)
        return nullptr;
    if (const TypeRecord* type = registry.FindTypeByPersistentID(persistentTypeID))
        return type;
    return registry.GetUnregisteredType(persistentTypeID);
}
} // namespace

MessageHandler::MessageHandler() : m_SupportBits(kMemPermanent) {}

MessageHandler::~MessageHandler() = default;

void MessageHandler::Initialize(TypeRegistry& registry, const TypeRecord* baseClass, MessageIdentifierList& identifiers)
{
    m_Registry = &registry;
    m_BaseClass = baseClass;

    using Collected = std::map<const char*, const MessageIdentifier*, NameLess,
                               stl_allocator<std::pair<const char* const, const MessageIdentifier*>, kMemPermanent>>;
    // Keyed by name, so identifiers that define the same message in several places share one
    // entry. Message numbers follow the order of this map, not the order of the identifier list.
    Collected collected;
    for (const MessageIdentifier* identifier = identifiers.GetFirst(); identifier != nullptr;
         identifier = identifier->GetNext())
    {
        if ((identifier->options & kMessageNotNumbered) != 0)
            continue;
        // The first definition of a name is kept. Later ones are compared with it and conflicts
        // are reported, but they never replace it.
        const auto [found, inserted] = collected.emplace(identifier->name, identifier);
        if (inserted)
            continue;
        const MessageIdentifier& first = *found->second;
        if (first.parameterTypeID != identifier->parameterTypeID)
            ReportConflictingDefinitions(identifier->name);
        if (!SameText(first.scriptParameterClassName, identifier->scriptParameterClassName))
            ReportConflictingDefinitions(identifier->name);
        if (first.options != identifier->options)
            ReportConflictingOptions(identifier->name);
    }

    m_Messages.clear();
    m_NameIndex.clear();
    m_Messages.reserve(collected.size());
    for (const auto& [name, identifier] : collected)
    {
        // The number is the record's position in m_Messages, so it can index that array directly:
        // three distinct names get 0, 1 and 2.
        const int messageID = static_cast<int>(m_Messages.size());
        m_Messages.push_back({identifier->name, identifier->scriptParameterClassName, messageID,
                              ResolveParameterType(registry, identifier->parameterTypeID), identifier->options});
        m_NameIndex.emplace(identifier->name, messageID);
    }

    // Covers duplicates and the identifiers skipped above as well. All identifiers with one name
    // receive the same number; a skipped one gets kUnnumberedMessageID unless a numbered
    // identifier shares its name.
    for (MessageIdentifier* identifier = identifiers.GetFirst(); identifier != nullptr;
         identifier = const_cast<MessageIdentifier*>(identifier->GetNext()))
        identifier->messageID = FindMessageID(identifier->name);
}

int MessageHandler::FindMessageID(const char* name) const
{
    const auto found = m_NameIndex.find(name);
    return found != m_NameIndex.end() ? found->second : kUnnumberedMessageID;
}

// Entries are indexed by runtime type index. Don't hold on to the returned pointer, as a later
// call may resize m_Classes.
MessageHandler::ClassEntry* MessageHandler::GetOrCreateClassEntry(const TypeRecord* type)
{
    VANTO_ASSERT(m_BaseClass != nullptr && type->runtimeTypeIndex != kRuntimeTypeIndexUnset);
    // Makes room for the whole base class range at once, then for a type beyond it. With a base
    // index of 10 and 5 descendants the size is 15; a type at index 20 raises it to 21.
    size_t needed = static_cast<size_t>(m_BaseClass->runtimeTypeIndex) + m_BaseClass->descendantCount;
    if (type->runtimeTypeIndex >= needed)
        needed = static_cast<size_t>(type->runtimeTypeIndex) + 1;
    if (m_Classes.size() < needed)
        m_Classes.resize(needed);
    return &m_Classes[type->runtimeTypeIndex];
}

void MessageHandler::RegisterMessageCallback(const TypeRecord* type, const MessageIdentifier& identifier,
                                             MessageCallback callback, const TypeRecord* parameterType)
{
    const int messageID = identifier.messageID;
    // An identifier without a number has no place in the arrays, so its registration is silently
    // dropped.
    if (messageID < 0)
        return;
    ClassEntry& entry = *GetOrCreateClassEntry(type);
    // Number 5 needs six elements. The gaps are filled with null, which means no callback, and
    // both arrays grow alike so that one index serves both.
    const size_t needed = static_cast<size_t>(messageID) + 1;
    if (entry.callbacks.size() < needed)
        entry.callbacks.resize(needed, nullptr);
    if (entry.parameterTypes.size() < needed)
        entry.parameterTypes.resize(needed, nullptr);
    // Registering the same message again for a class replaces the earlier callback.
    entry.callbacks[messageID] = callback;
    entry.parameterTypes[messageID] = parameterType;
}

void MessageHandler::SetGenericMessageHandler(const TypeRecord* type, MessageCallback handler,
                                              CanHandleMessageCallback canHandle)
{
    ClassEntry& entry = *GetOrCreateClassEntry(type);
    entry.genericHandler = handler;
    entry.canHandle = canHandle;
}

// Fills only what `into` lacks, so a class's own callbacks win over inherited ones. A callback
// travels with its parameter type, and a generic handler with its canHandle, so that no pair is
// mixed from two classes.
void MessageHandler::MergeClassEntry(ClassEntry& into, const ClassEntry& from)
{
    if (into.callbacks.size() < from.callbacks.size())
    {
        into.callbacks.resize(from.callbacks.size(), nullptr);
        into.parameterTypes.resize(from.callbacks.size(), nullptr);
    }
    for (size_t i = 0; i < from.callbacks.size(); ++i)
    {
        if (into.callbacks[i] == nullptr)
        {
            into.callbacks[i] = from.callbacks[i];
            into.parameterTypes[i] = from.parameterTypes[i];
        }
    }
    if (into.genericHandler == nullptr)
    {
        into.genericHandler = from.genericHandler;
        into.canHandle = from.canHandle;
    }
}

void MessageHandler::SetSupportBit(size_t bit, bool value)
{
    // The upper part of the index picks a 32-bit word and the low five bits the place in it: bit
    // 37 is bit 5 of word 1.
    if (value)
        m_SupportBits[bit >> 5] |= 1u << (bit & 31);
    else
        m_SupportBits[bit >> 5] &= ~(1u << (bit & 31));
}

// Run this after the last registration: a callback added later reaches neither the subclasses nor
// the support bits until it runs again.
void MessageHandler::ResolveCallbacks()
{
    VANTO_ASSERT(m_Registry != nullptr);
    // Ascending indices visit a base before its subclasses; the nearest base's callback wins.
    for (size_t i = 0; i < m_Classes.size(); ++i)
    {
        const TypeRecord* type = m_Registry->GetTypeByRuntimeTypeIndex(static_cast<uint32_t>(i));
        if (type == nullptr)
            continue;
        for (const TypeRecord* base = type->base; base != nullptr; base = base->base)
        {
            // A base whose index lies past the end of m_Classes has no entry, so there is nothing
            // to inherit from it.
            if (base->runtimeTypeIndex < m_Classes.size())
                MergeClassEntry(m_Classes[i], m_Classes[base->runtimeTypeIndex]);
        }
    }

    m_ClassCount = static_cast<uint32_t>(m_Classes.size());
    const size_t messageCount = m_Messages.size();
    m_SupportBitCount = static_cast<size_t>(m_ClassCount) * messageCount;
    m_SupportBits.resize_initialized(BitWordCount(m_SupportBitCount), 0u, true);
    std::fill(m_SupportBits.begin(), m_SupportBits.end(), 0u);

    for (uint32_t classIndex = 0; classIndex < m_ClassCount; ++classIndex)
    {
        const ClassEntry& entry = m_Classes[classIndex];
        for (size_t messageID = 0; messageID < messageCount; ++messageID)
        {
            const MessageRecord& message = m_Messages[messageID];
            const bool hasCallback = messageID < entry.callbacks.size() && entry.callbacks[messageID] != nullptr;
            // A generic handler counts just for messages flagged kMessageSendToScripts. There is
            // no receiver here to pass to canHandle, so a set bit means that the class may handle
            // the message, not that every instance does.
            bool supported =
                hasCallback || (entry.genericHandler != nullptr && (message.options & kMessageSendToScripts) != 0);
            const TypeRecord* classParameterType =
                messageID < entry.parameterTypes.size() ? entry.parameterTypes[messageID] : nullptr;
            // A callback registered with a null parameter type is accepted for any message. A
            // non-null type must be the very same record as the message's, otherwise the mismatch
            // is reported and the bit stays off.
            if (classParameterType != nullptr && classParameterType != message.parameterType)
            {
                char text[4096];
                std::snprintf(text, sizeof(text),
                              "The message: %s in the class with type index: %d uses a parameter type that is "
                              "different from the message's parameter type: %s != %s.",
                              message.name, static_cast<int>(classIndex), classParameterType->className,
                              message.parameterType != nullptr ? message.parameterType->className : "null");
                ErrorString(text);
                supported = false;
            }
            // Bits are grouped by message, one per class in each group: with 100 classes, class 7
            // and message 2 use bit 207.
            SetSupportBit(classIndex + static_cast<size_t>(m_ClassCount) * messageID, supported);
        }
    }
}

// Leaves the class and message arrays empty, so HasMessageCallback returns false and InvokeMessage
// does nothing afterwards. Identifiers keep the numbers they were given until Initialize runs
// again.
void MessageHandler::Cleanup()
{
    m_Registry = nullptr;
    m_BaseClass = nullptr;
    m_SupportBits.clear_dealloc();
    m_SupportBitCount = 0;
    m_ClassCount = 0;
    m_Classes.clear();
    m_Messages.clear();
    m_NameIndex.clear();
}

bool MessageHandler::HasMessageCallback(uint32_t classIndex, Object* receiver,
                                        const MessageIdentifier& identifier) const
{
    const int messageID = identifier.messageID;
    if (messageID < 0 || static_cast<size_t>(messageID) >= m_Messages.size() || classIndex >= m_Classes.size())
        return false;
    const ClassEntry& entry = m_Classes[classIndex];
    if (static_cast<size_t>(messageID) < entry.callbacks.size() && entry.callbacks[messageID] != nullptr)
        return true;
    if (entry.genericHandler == nullptr || (m_Messages[messageID].options & kMessageSendToScripts) == 0)
        return false;
    // The generic handler's filter is asked about this particular receiver and gets an empty
    // MessageData, so it has to decide without the payload. A null filter accepts every flagged
    // message.
    return entry.canHandle == nullptr || entry.canHandle(receiver, messageID, MessageData());
}

void MessageHandler::InvokeMessage(Object* receiver, uint32_t classIndex, int messageID, const MessageData& data) const
{
    if (messageID < 0 || classIndex >= m_Classes.size())
        return;
    const ClassEntry& entry = m_Classes[classIndex];
    MessageCallback callback =
        static_cast<size_t>(messageID) < entry.callbacks.size() ? entry.callbacks[messageID] : nullptr;
    // The fallback checks neither kMessageSendToScripts nor canHandle; a caller that depends on
    // those conditions has to ask HasMessageCallback first. With no handler at all the message is
    // dropped without an error.
    if (callback == nullptr)
        callback = entry.genericHandler;
    if (callback != nullptr)
        callback(receiver, messageID, data);
}

MessageHandler& GetMessageHandler()
{
    MessageHandler* handler = s_MessageHandler.Get();
    // The handler is created by the runtime static at initialisation, so calling this earlier
    // trips the assertion.
    VANTO_ASSERT(handler != nullptr);
    return *handler;
}
